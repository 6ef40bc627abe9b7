/*
 * Builds the frames of the two scheme dialogs from data their constructors move into members. Each
 * `render` hands the frame a title, the current palette and a callback that leads through `escape`
 * to a Cancel event on the dialog's emitter.
 */
#include "terminal/schemes/dialogs/scheme_dialogs.hpp"

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::schemes {

SchemeImport::SchemeImport(std::vector<FoundScheme> found, Failed failed,
                           std::set<std::size_t> ticked, ClashFn clash)
    : found_(std::move(found)),
      failed_(std::move(failed)),
      ticked_(std::move(ticked)),
      clash_(std::move(clash)) {}

QWidget* SchemeImport::render() {
  dialogs::dialog::DialogParts parts;
  parts.title = std::string(i18n::t(i18n::Key::scheme_import_title));
  // The callback holds only a weak pointer, so it does nothing once the dialog is gone. The dialog
  // must be owned by a shared_ptr, or `weak` is empty from the start.
  std::weak_ptr<SchemeImport> weak = weak_from_this();
  return dialogs::dialog::dialog(std::move(parts), *ui::look::current().palette, [weak] {
    if (auto self = weak.lock()) self->escape();
  });
}

SchemeEditor::SchemeEditor(UserScheme scheme, std::optional<std::string> previous, TakenFn taken)
    : scheme_(std::move(scheme)), previous_(std::move(previous)), taken_(std::move(taken)) {}

QWidget* SchemeEditor::render() {
  dialogs::dialog::DialogParts parts;
  parts.title =
      std::string(i18n::t(previous_ ? i18n::Key::scheme_edit_title : i18n::Key::scheme_new_title));
  std::weak_ptr<SchemeEditor> weak = weak_from_this();
  return dialogs::dialog::dialog(std::move(parts), *ui::look::current().palette, [weak] {
    if (auto self = weak.lock()) self->escape();
  });
}

}  // namespace tarnwick::schemes
