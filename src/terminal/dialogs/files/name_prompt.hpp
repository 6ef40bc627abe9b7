#pragma once

// The small dialog of the files tab that asks for one file or folder name: a new file, a new
// folder, or the new name of an item. It trims and checks the name and reports it; its owner
// runs the remote work, then closes it or shows the failure inside it with `set_error`.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "terminal/dialogs/one_name_prompt.hpp"
#include "terminal/model/emitter.hpp"

class QLineEdit;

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
  char32_t control = 0;  // for Control: the first control character of the name
};
NameCheck check_name(const std::string& typed);

// Whether the text holds a C0 or C1 control character or DEL. A line edit shows a pasted line
// break as a space, so a name holding one would not be the name the user saw.
bool has_control(std::string_view text);
std::optional<char32_t> first_control(std::string_view text);

// The refusal of a name holding `control`: it names that character and the picture the box
// shows for it.
std::string control_refusal(char32_t control);

// A name as the box shows it: each control character as its picture ("a\nb" as "a␊b"; a C1
// control as "␦"), which a line edit would draw as a blank. The refusal that follows then
// names what the user sees.
std::string shown_name(std::string_view name);
// What the box's text stands for: each control picture as a control character again. A name
// typed with such a picture in it is refused as one with a control character.
std::string typed_name(std::string_view shown);

// The control pictures are the monospaced face's own glyphs, two or three pixels high at the
// box's size: the box draws each two and a half times as large, bold, on the selection tint (␦,
// a symbol of a capital's height, takes the tint only), so the character
// a refusal names can be found in the name. Only the drawing changes, never the text.
void mark_pictures(QLineEdit* input);

class NamePrompt final : public OneNamePrompt {
 public:
  static std::shared_ptr<NamePrompt> make(std::string title, std::string action,
                                          std::string initial);

  content::Emitter<NameEvent>& events() { return events_; }
  const std::string& action() const { return look_.action; }

 private:
  NamePrompt(std::string title, std::string action, const std::string& initial);
  NameVerdict check(const std::string& typed) const override;
  void submitted(std::string name) override;
  void cancelled() override;
  QWidget* render() override;

  content::Emitter<NameEvent> events_;
  // The name it opened with and that name as the box shows it: a box left as it was stands for
  // that name, whose C1 controls all show as one picture.
  std::string initial_, initial_shown_;
};

}  // namespace tarnwick::dialogs::files
