/*
 * Takes one typed name from a line edit to a subclass. Enter or the confirming button runs
 * `submit`, which has `check` judge the text and then does nothing, shows a message or calls
 * `submitted`. The error is kept apart from the line that shows it, so it can be set before
 * `render` has built a card. `wire` has to run after construction, since the handlers reach the
 * prompt through `weak_from_this`.
 */
#include "terminal/dialogs/one_name_prompt.hpp"

#include <QLineEdit>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs {

namespace {
constexpr int kGap = 10;
}

OneNamePrompt::OneNamePrompt(OneNameLook look, const std::string& initial)
    : look_(std::move(look)), name_(input(initial, "")) {
  name_->setObjectName(look_.field_id);
}

OneNamePrompt::~OneNamePrompt() {
  // Never shown: the field was never given to a card.
  if (name_ && !name_->parentWidget()) delete name_.data();
}

void OneNamePrompt::wire() {
  // Weak, because the prompt's own field keeps the handler: a strong pointer there would keep the
  // prompt alive through its own field.
  std::weak_ptr<OneNamePrompt> weak = weak_from_this();
  on_input(
      name_.data(), name_.data(),
      [weak] {
        if (auto self = weak.lock()) self->submit();
      },
      [] {});
}

void OneNamePrompt::submit() {
  // Held while it reports: the owner may drop the prompt in its handler.
  auto keep = weak_from_this().lock();
  // A field already destroyed reads as an empty name, which `check` still gets to judge.
  NameVerdict v = check(name_ ? name_->text().toStdString() : std::string());
  switch (v.kind) {
    case NameVerdict::Kind::Nothing: return;
    case NameVerdict::Kind::Wrong: return set_error(std::move(v.text));
    case NameVerdict::Kind::Name: return submitted(std::move(v.text));
  }
}

void OneNamePrompt::escape() {
  auto keep = weak_from_this().lock();
  cancelled();
}

void OneNamePrompt::set_error(std::string text) {
  error_ = std::move(text);
  refresh();
}

void OneNamePrompt::focus() {
  if (name_) dialogs::focus(name_.data());
}

void OneNamePrompt::refresh() {
  // Before `render` there is no line to update; `render` reads `error_` itself when it makes one.
  if (!error_line_) return;
  error_line_->set_text(error_.value_or(""));
  error_line_->setVisible(error_.has_value());
}

QWidget* OneNamePrompt::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<OneNamePrompt> weak = weak_from_this();
  // The locked pointer also holds the prompt while `cancelled` runs, as `submit` and `escape` do.
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->cancelled();
  };
  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kGap);
  column->addWidget(
      ui::controls::field(look_.label, ui::controls::input_box(name_.data(), look_.mono), p));
  auto* line = dialog::error_line(error_.value_or(""), p);
  line->setObjectName(look_.error_id);
  line->setVisible(error_.has_value());
  error_line_ = line;
  column->addWidget(line);

  dialog::DialogParts parts;
  parts.title = look_.title;
  parts.body = body;
  parts.width = look_.width;
  auto* quiet = ui::controls::button("cancel", ui::Btn::Ghost,
                                     std::string(i18n::t(i18n::Key::form_cancel)), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  auto* ok = ui::controls::button(look_.ok_id.toStdString(), ui::Btn::Primary, look_.action, p);
  QObject::connect(ok, &ui::controls::Button::clicked, ok, [weak] {
    if (auto self = weak.lock()) self->submit();
  });
  parts.right = {quiet, ok};
  return dialog::dialog(std::move(parts), p, cancel);
}

}  // namespace tarnwick::dialogs
