#pragma once

// The small dialog of the files tab that asks for one file or folder name: a new file, a new
// folder, or the new name of an item. It trims and checks the name and reports it; its owner
// runs the remote work, then closes it or shows the failure inside it with `set_error`.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <QPointer>

#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

class QLineEdit;

namespace tarnwick::ui::controls {
class Text;
}

namespace tarnwick::dialogs::files {

namespace name_event {
struct Submit {
  std::string name;  // trimmed and checked
};
struct Cancel {};
}  // namespace name_event
using NameEvent = std::variant<name_event::Submit, name_event::Cancel>;

// What a submit of `typed` comes to: nothing (blank), the bad-name error, a name holding a
// control character, or the name.
struct NameCheck {
  enum class Kind { Nothing, Bad, Control, Name } kind = Kind::Nothing;
  std::string name;
};
NameCheck check_name(const std::string& typed);

// Whether the text holds a C0 or C1 control character or DEL. A line edit shows a pasted line
// break as a space, so a name holding one would not be the name the user saw.
bool has_control(std::string_view text);

class NamePrompt final : public Dialog, public std::enable_shared_from_this<NamePrompt> {
 public:
  static std::shared_ptr<NamePrompt> make(std::string title, std::string action,
                                          std::string initial);
  ~NamePrompt() override;

  content::Emitter<NameEvent>& events() { return events_; }
  void submit();
  void set_error(std::string text);

  QLineEdit* name_input() const { return name_.data(); }
  const std::optional<std::string>& error_text() const { return error_; }
  const std::string& title() const { return title_; }
  const std::string& action() const { return action_; }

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
  NamePrompt(std::string title, std::string action, std::string initial);
  void send(NameEvent e);

  std::string title_, action_;
  std::optional<std::string> error_;
  QPointer<QLineEdit> name_;
  QPointer<ui::controls::Text> error_line_;
  content::Emitter<NameEvent> events_;
};

}  // namespace tarnwick::dialogs::files
