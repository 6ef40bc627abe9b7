#pragma once

// A question a connection asks on behalf of one of its tabs (a password, a second factor, a
// host key, a proxy's certificate). It comes up only in the window that holds the tab, while
// that tab is on screen there and no dialog of any kind is open in that window: never over
// other work, never stacked on another question. Until then it waits, and it comes up as soon
// as its tab is shown or the last dialog there closes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "layout/ids.hpp"
#include "terminal/app/win.hpp"

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::app::connect {

struct Pending;

struct TabQuestion {
  std::uint64_t workspace = 0;  // the asking tab's; 0 for a question without a tab
  layout::TabId tab;
  // Other tabs whose logins wait for the same answer (`Shell::also_ask_for`): it comes up
  // where the first of them all is shown.
  struct Also {
    std::uint64_t workspace = 0;
    layout::TabId tab;
  };
  std::vector<Also> also;
  // Both are given the question as it stands: a tab moved meanwhile to another workspace or
  // window has its new workspace and TabId there.
  // False once nobody waits for the answer (the login went, the tab closed or reconnected).
  std::function<bool(const Shell&, const TabQuestion&)> awaited;
  // Puts the question on the window's stack, now that its tab is shown there.
  std::function<void(Shell&, WindowId, const TabQuestion&)> ask;
  // Told when its tab moved and the question with it: what the asker keeps about the tab (a
  // reconnect it serves) goes along.
  std::function<void(Shell&, const TabQuestion&)> followed;
  // Told when the question will never be asked.
  std::function<void(Shell&)> dropped;
  // Answers the question without the user once its answer is known by other means, while it
  // waits; true when it did, and the question is forgotten.
  std::function<bool(Shell&)> settled;
  // The dialog it puts up, when that is made before it is asked: closing the dialog while the
  // question waits drops the question, so that a question its asker took back never comes up.
  std::uint64_t view = 0;
};

// The question a connect still to be made asks before it goes on (a proxy password, the vault's
// unlock), held in `cell` until answered. A reconnect runs behind whatever the user looks at: it
// asks in its tab once that is shown, and follows the tab when it moves. Any other connect is the
// user's own, asked for just now in the window in front. The caller adds `ask` and `dropped`.
TabQuestion question_of(const std::shared_ptr<std::optional<Pending>>& cell);

}  // namespace tarnwick::app::connect
