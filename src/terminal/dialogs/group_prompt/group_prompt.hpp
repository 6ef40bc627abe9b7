#pragma once

// The small dialog that asks for the name of a group: a new group of saved connections, or a
// new or renamed group of snippets. It only checks the name against the existing ones and
// reports it; whoever opened it stores the name and removes the prompt.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "terminal/dialogs/one_name_prompt.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::dialogs::group_prompt {

namespace event {
struct Submitted {
  std::string name;  // trimmed
};
struct Cancelled {};
}  // namespace event
using GroupEvent = std::variant<event::Submitted, event::Cancelled>;

// What a submit of `typed` comes to: nothing (a blank name), the duplicate message, or the
// name. Names compare exactly, case included; the group being renamed may keep its name.
struct Check {
  enum class Kind { Nothing, Exists, Name } kind = Kind::Nothing;
  std::string name;
};
Check check(const std::vector<std::string>& existing, const std::optional<std::string>& renaming,
            const std::string& typed);

class GroupPrompt final : public OneNamePrompt {
 public:
  using Event = GroupEvent;

  static std::shared_ptr<GroupPrompt> make(std::vector<std::string> existing_names);

  // Another title and confirm label (the snippets' openers); before the prompt is shown.
  GroupPrompt& titled(std::string title, std::string button);
  // Renaming the group `current`: its name stands in the field.
  GroupPrompt& renaming(const std::string& current);

  content::Emitter<GroupEvent>& events() { return events_; }
  const std::string& button_label() const { return look_.action; }

 private:
  explicit GroupPrompt(std::vector<std::string> existing_names);
  NameVerdict check(const std::string& typed) const override;
  void submitted(std::string name) override;
  void cancelled() override;

  std::vector<std::string> existing_;
  std::optional<std::string> renaming_;
  content::Emitter<GroupEvent> events_;
};

}  // namespace tarnwick::dialogs::group_prompt

namespace tarnwick::dialogs {
using group_prompt::GroupEvent;
using group_prompt::GroupPrompt;
}  // namespace tarnwick::dialogs
