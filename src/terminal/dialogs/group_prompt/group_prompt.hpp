#pragma once

// The small dialog that asks for the name of a group: a new group of saved connections, or a
// new or renamed group of snippets. It only checks the name against the existing ones and
// reports it; whoever opened it stores the name and removes the prompt.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QPointer>

#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

class QLineEdit;

namespace tarnwick::ui::controls {
class Text;
}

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

class GroupPrompt final : public Dialog, public std::enable_shared_from_this<GroupPrompt> {
 public:
  using Event = GroupEvent;

  static std::shared_ptr<GroupPrompt> make(std::vector<std::string> existing_names);
  ~GroupPrompt() override;

  // Another title and confirm label (the snippets' openers); before the prompt is shown.
  GroupPrompt& titled(std::string title, std::string button);
  // Renaming the group `current`: its name stands in the field.
  GroupPrompt& renaming(const std::string& current);

  content::Emitter<GroupEvent>& events() { return events_; }
  void submit();

  QLineEdit* name_input() const;
  const std::optional<std::string>& error_text() const { return error_; }
  const std::string& title() const { return title_; }
  const std::string& button_label() const { return button_; }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  explicit GroupPrompt(std::vector<std::string> existing_names);
  void send(GroupEvent e);

  std::vector<std::string> existing_;
  std::optional<std::string> renaming_;
  std::string title_, button_;
  std::optional<std::string> error_;
  QPointer<QLineEdit> name_;
  QPointer<ui::controls::Text> error_line_;
  content::Emitter<GroupEvent> events_;
};

}  // namespace tarnwick::dialogs::group_prompt

namespace tarnwick::dialogs {
using group_prompt::GroupEvent;
using group_prompt::GroupPrompt;
}  // namespace tarnwick::dialogs
