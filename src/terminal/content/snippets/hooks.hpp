#pragma once

// What the snippets tab needs of the layers above it: its three dialogs, each made by the app
// and handed back as the view to show, its id and the subscription that carries its answer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/snippets.hpp"
#include "terminal/content/form.hpp"

namespace tarnwick::content::snippets {

// (group id, group name) in library order.
using GroupList = std::vector<std::pair<std::uint64_t, std::string>>;

struct FormSave {
  config::Snippet snippet;
  std::uint64_t group_id = 0;
};

struct Hooks {
  // The snippet form; `answer` runs once, with the finished snippet or with none (cancelled).
  std::function<Form(config::Snippet snippet, bool editing, std::uint64_t group_id,
                     GroupList groups, std::function<void(std::optional<FormSave>)> answer)>
      open_form;
  // A destructive confirmation; `answer` runs once, true when the user accepted.
  std::function<Form(std::string title, std::optional<std::string> subtitle,
                     std::function<void(bool)> answer)>
      confirm_delete;
  // The group-name prompt over the existing names; `current` is the name of a group being
  // renamed. `answer` runs once, with the trimmed name or with none (cancelled).
  std::function<Form(std::vector<std::string> names, std::string title, std::string button,
                     std::optional<std::string> current,
                     std::function<void(std::optional<std::string>)> answer)>
      ask_group;
};

}  // namespace tarnwick::content::snippets
