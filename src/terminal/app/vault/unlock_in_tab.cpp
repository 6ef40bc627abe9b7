// The vault's lock asked for by a connect that needs a saved secret. A reconnect or a restored
// tab runs behind whatever the user looks at: its unlock waits for its tab, as its password
// would, rather than taking the keys of the tab in front.

#include <memory>
#include <optional>

#include "base/log.hpp"
#include "session/credentials/credentials.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/vault/then.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

void Shell::unlock_for_connect(connect::Pending pending,
                               std::function<vaults::Then(connect::Pending)> then, WindowId win) {
  auto cell = std::make_shared<std::optional<connect::Pending>>(std::move(pending));
  auto q = connect::question_of(cell);
  q.dropped = [cell](Shell& s) {
    if (!*cell) return;
    connect::Pending p = std::move(**cell);
    cell->reset();
    log::info("connect: {} no longer waits for the vault: its tab went", p.connection.id);
    s.abandon(std::move(p));
  };
  q.ask = [cell, then = std::move(then)](Shell& s, WindowId at, const connect::TabQuestion&) {
    if (!*cell) return;
    connect::Pending p = std::move(**cell);
    cell->reset();
    // Another tab's unlock may have opened the vault meanwhile: that serves this one too.
    auto* broker = s.services().credentials();
    if (broker && broker->unlocked()) return s.run_then(then(std::move(p)), at);
    s.open_master(vaults::master_for::Unlock{then(std::move(p))}, at);
  };
  ask_in_tab(std::move(q), win);
}

}  // namespace tarnwick::app
