#pragma once
// The scheme editor: a user scheme's name, shade, four base colours and 16 ANSI colours, one of
// them current at a time and edited by its hex text or the colour picker, with a live terminal
// sample and the text-contrast verdict. It writes no file: Save and Cancel go to the shell.
// The name and hex fields, the picker and the preview are made once and kept; editing a colour
// updates the swatches, texts and preview in place, so a picker drag never loses its pop-up.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <QLineEdit>
#include <QPointer>

#include "terminal/content/terminal/preview.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/schemes/user_scheme.hpp"
#include "terminal/ui/color_picker.hpp"
#include "theme/color.hpp"
#include "theme/scheme.hpp"

namespace tarnwick::ui::controls {
class Text;
}

namespace tarnwick::schemes {

namespace scheme_editor {

// The colour being edited: a base colour, or ANSI colour `index` (0 to 7 normal, 8 to 15 bright).
struct Slot {
  enum class Kind : std::uint8_t { Background, Foreground, Cursor, Selection, Ansi };
  Kind kind = Kind::Background;
  std::uint8_t index = 0;

  static Slot ansi(std::uint8_t n) { return {Kind::Ansi, n}; }
  bool operator==(const Slot&) const = default;
};

std::uint32_t color_of(const UserScheme& scheme, Slot slot);
void set_color(UserScheme& scheme, Slot slot, std::uint32_t rgb);
// "Background", "Red · 1", "Bright Red · 9" in the interface language.
std::string label_of(Slot slot);

// The contrast of the foreground on the background, and whether it is too low to read well.
struct ContrastLine {
  std::string text;
  bool low = false;
};
ContrastLine contrast_line(const UserScheme& scheme);

}  // namespace scheme_editor

namespace editor_answer {
struct Cancel {};
struct Save {
  std::optional<std::string> previous;  // the name the scheme had, for an edited one
  UserScheme scheme;
};
}  // namespace editor_answer
using SchemeEditorEvent = std::variant<editor_answer::Cancel, editor_answer::Save>;

class EditSwatch;

class SchemeEditor final : public dialogs::Dialog,
                           public std::enable_shared_from_this<SchemeEditor> {
 public:
  using Event = SchemeEditorEvent;
  using TakenFn = std::function<bool(std::string_view)>;
  using Slot = scheme_editor::Slot;

  SchemeEditor(UserScheme scheme, std::optional<std::string> previous, TakenFn taken);
  ~SchemeEditor() override;

  const UserScheme& scheme() const { return scheme_; }
  const UserScheme& base() const { return base_; }
  const std::optional<std::string>& previous() const { return previous_; }
  Slot picked() const { return picked_; }
  const std::optional<std::string>& error() const { return error_; }
  bool taken(std::string_view name) const { return taken_ && taken_(name); }
  content::Emitter<SchemeEditorEvent>& events() { return events_; }
  QLineEdit* name_input() const { return name_input_; }
  QLineEdit* hex_input() const { return hex_input_; }
  // Whether the hex field is marked as holding no colour.
  bool hex_invalid() const { return hex_invalid_; }
  ui::ColorPicker* picker() const { return picker_; }
  // False when the engine could not make the sample terminal: swatches and contrast only.
  bool has_preview() const { return preview_.has_value(); }
  // The scheme the preview draws with, kept in step with the working copy.
  const theme::TerminalScheme& preview_scheme() const { return preview_scheme_; }

  // Makes `slot` the edited colour: its hex text and the picker show it, without reports.
  void pick(Slot slot);
  void set_light(bool light);
  // The colours, shade, based-on and source given at opening; the typed name stays.
  void restore();
  // Checks the typed name and reports Save; a blank or taken name is the error line instead.
  void save();
  void cancel() { events_.send(editor_answer::Cancel{}); }

  // The three field handlers.
  void typed_color();
  void picker_changed(std::optional<theme::Hsla> color);
  void name_changed();

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override { cancel(); }
  void enter() override {}
  // Colour edits are shown in place; the card is drawn anew only when its frame changes.
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  void show_colors();
  void show_hex_state();
  void redraw();
  void park();
  QWidget* colors();
  QWidget* swatch(const char* id, Slot slot, int size);

  UserScheme scheme_;
  UserScheme base_;
  std::optional<std::string> previous_;
  TakenFn taken_;
  Slot picked_;
  std::optional<std::string> error_;
  std::optional<terminal_view::TermPreview> preview_;
  theme::TerminalScheme preview_scheme_;

  // Kept for the dialog's life; parked here while the card is drawn anew.
  std::unique_ptr<QWidget> parking_;
  QPointer<QLineEdit> name_input_, hex_input_;
  QPointer<ui::ColorPicker> picker_;
  QPointer<terminal_view::PreviewCanvas> canvas_;
  // What a colour edit updates in place, from the last drawing.
  std::array<QPointer<EditSwatch>, 20> swatches_{};
  QPointer<ui::controls::Text> picked_label_, contrast_, hex_note_;
  QPointer<QWidget> hex_mark_;
  // The hex field holds text that is no colour: the field is marked and the note says why.
  bool hex_invalid_ = false;
  QPointer<QWidget> preview_box_;
  bool quiet_ = false;
  content::Emitter<SchemeEditorEvent> events_;
};

}  // namespace tarnwick::schemes
