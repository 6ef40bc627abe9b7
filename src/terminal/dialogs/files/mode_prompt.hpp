#pragma once

// The permissions dialog of the files tab: the nine access bits as a grid of boxes, the same
// value as an octal number and as "rwxr-xr-x". Both editors change one mode; the bits above
// 0777 survive ticking and are replaced only by a typed four-digit value. It reports the mode
// or a cancel; its owner closes it and applies the mode.

#include <cstdint>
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
class Checkbox;
class Text;
}  // namespace tarnwick::ui::controls

namespace tarnwick::dialogs::files {

namespace mode_event {
struct Apply {
  std::uint32_t mode = 0;
};
struct Cancel {};
}  // namespace mode_event
using ModeEvent = std::variant<mode_event::Apply, mode_event::Cancel>;

// An octal number below 010000 ("+644", " 0755 ", "4755"); none for anything else.
std::optional<std::uint32_t> parse_octal_mode(const std::string& typed);
// The nine low bits as three octal digits: 0644 gives "644", 7 gives "007".
std::string octal_text(std::uint32_t mode);

class ModePrompt final : public Dialog, public std::enable_shared_from_this<ModePrompt> {
 public:
  // `note`, when given, is shown under the title (the item is a link: what it leads to changes).
  static std::shared_ptr<ModePrompt> make(std::string name, std::uint32_t mode,
                                          std::optional<std::string> note = std::nullopt);
  ~ModePrompt() override;

  content::Emitter<ModeEvent>& events() { return events_; }
  void toggle(std::uint32_t bit);
  void apply();
  std::uint32_t mode() const { return mode_; }
  const std::optional<std::string>& note() const { return note_; }
  QLineEdit* octal_input() const { return octal_.data(); }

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
  ModePrompt(std::string name, std::uint32_t mode, std::optional<std::string> note);
  void send(ModeEvent e);
  void typed();

  std::string name_;
  std::uint32_t mode_;
  std::optional<std::string> note_;
  QPointer<QLineEdit> octal_;
  std::vector<QPointer<ui::controls::Checkbox>> boxes_;
  QPointer<ui::controls::Text> letters_;
  content::Emitter<ModeEvent> events_;
};

}  // namespace tarnwick::dialogs::files
