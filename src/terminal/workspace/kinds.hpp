#pragma once

// The services the workspace takes from outside, and the names of the tab kinds' interfaces
// (beside `content::Content`) as the workspace has always spelled them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "terminal/content/kinds.hpp"
#include "terminal/model/workspace.hpp"
#include "terminal/rail/rail.hpp"

namespace tarnwick::workspace {

using content::Cmd;
using content::FilesTabApi;
using content::FileTabApi;
using content::RestoredPlan;
using content::RestoredTabApi;
using content::SnippetsTabApi;
using content::TabFactory;
using content::TerminalTabApi;

struct Profile {
  std::string id, name, icon, command, startup;
};

// The rails and flags a workspace takes from the application's look.
struct LookState {
  rail::Rails rails;
  bool left_rail = true;
  bool right_rail = true;
};

struct WindowTitle {
  std::uint64_t id = 0;
  std::string title;
};

// What the workspace reads of the application around it.
class Environment {
 public:
  virtual ~Environment() = default;
  virtual LookState look() const = 0;
  virtual std::vector<Profile> offered_profiles() const { return {}; }
  virtual std::optional<Profile> default_profile() const { return std::nullopt; }
  // The profile with that id; the default profile without one.
  virtual std::optional<Profile> find_profile(const std::optional<std::string>& id) const {
    (void)id;
    return std::nullopt;
  }
  virtual std::vector<WindowTitle> window_titles() const { return {}; }
  // Whether the workspace may take the keyboard now: it is the one its window shows and no
  // dialog is open over it. Anything that happens to a workspace out of sight (a tab opened,
  // moved or made anew) would otherwise send the user's next keys where nobody looks.
  virtual bool takes_keys(std::uint64_t workspace) const {
    (void)workspace;
    return true;
  }
};

}  // namespace tarnwick::workspace
