/*
 * Runs the common part of dialogs that set a new password: field ownership, the check of both
 * entries, the busy state and the card's frame. A subclass fills the body through fill() and gets
 * the results through submitted(), cancelled() and refreshed(). wire() must be called once a
 * shared_ptr owns the object. While busy_ is set, submit() and cancel() do nothing; set_error() or
 * set_busy(false) opens them again.
 */
#include "terminal/dialogs/new_password_dialog.hpp"

#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs::vaults {

namespace {
constexpr float kWidth = 460;
constexpr int kRowGap = 10;
}  // namespace

ui::SecretField* secret_field(const char* object_name) {
  auto* f = new ui::SecretField();
  f->setObjectName(QString::fromLatin1(object_name));
  return f;
}

// The list must hold password and again too, because wiring and cleanup go through fields_ alone.
// It must not be empty, since wire() takes its front, and its first entry gets the focus.
NewPasswordDialog::NewPasswordDialog(Words words, std::vector<ui::SecretField*> fields,
                                     ui::SecretField* password, ui::SecretField* again)
    : words_(std::move(words)), password_(password), again_(again) {
  for (auto* f : fields) fields_.emplace_back(f);
}

NewPasswordDialog::~NewPasswordDialog() {
  // Never shown: the fields were never given to a card, and they hold what was typed.
  for (auto& f : fields_)
    if (f && !f->parentWidget()) delete f.data();
}

void NewPasswordDialog::wire() {
  std::vector<ui::SecretField*> fields;
  for (auto& f : fields_) fields.push_back(f.data());
  std::weak_ptr<NewPasswordDialog> weak = weak_from_this();
  wire_fields(
      fields, fields.front(),
      [weak] {
        if (auto self = weak.lock()) self->refresh();
      },
      [weak] {
        if (auto self = weak.lock()) self->submit();
      });
}

void NewPasswordDialog::submit() {
  if (busy_ || !password_ || !again_ || !ready()) return;
  // Taken once, so the value that was checked is the very one handed on.
  base::SecretBytes next(password_->text());
  error_ = new_password_problem(next.view(), again_->text());
  // Runs whether or not the check passed, so an old message also goes when a retry succeeds.
  refresh();
  // submitted() may lead a listener to drop the last owner; this holds the dialog until the call
  // returns.
  auto keep = weak_from_this().lock();
  if (!error_) submitted(std::move(next));
}

void NewPasswordDialog::cancel() {
  if (busy_) return;
  auto keep = weak_from_this().lock();
  cancelled();
}

// The fields keep their text, so the user can correct an entry.
void NewPasswordDialog::set_error(std::string message) {
  busy_ = false;
  error_ = std::move(message);
  refresh();
}

void NewPasswordDialog::set_busy(bool on) {
  busy_ = on;
  refresh();
}

void NewPasswordDialog::focus() {
  if (!fields_.empty() && fields_.front()) fields_.front()->setFocus(Qt::OtherFocusReason);
}

// Updates the existing widgets where the base version would render a new card and disturb the
// typing. The field callback from wire() leads here too, which keeps the meter in step; error_ is
// only shown, not cleared.
void NewPasswordDialog::refresh() {
  if (meter_ && password_) meter_->show_for(password_->text());
  show_error(error_line_, error_);
  refreshed();
  if (button_) button_->set_second(busy_);
}

void NewPasswordDialog::add_new_password(QVBoxLayout* column, const std::string& label, int wrap,
                                         const ui::UiPalette& p) {
  // The qualifier picks the free function; the bare name would find this member.
  meter_ = vaults::add_new_password(column, label, password_.data(), again_.data(), wrap, p);
}

void NewPasswordDialog::add_error_line(QVBoxLayout* column, int wrap, const ui::UiPalette& p) {
  error_line_ = error_line(p);
  error_line_->set_wrap_width(wrap);
  column->addWidget(error_line_);
}

QWidget* NewPasswordDialog::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<NewPasswordDialog> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->cancel();
  };
  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kRowGap);
  // Creates the meter and error line that refresh() uses. The wrap width is 460 less the side
  // padding, taken twice.
  fill(column, static_cast<int>(kWidth) - 2 * dialog::kBodySide, p);

  dialog::DialogParts parts;
  parts.title = words_.title;
  parts.subtitle = words_.subtitle;
  parts.body = body;
  parts.width = kWidth;
  auto* quiet = ui::controls::button("cancel", ui::Btn::Secondary,
                                     std::string(i18n::t(i18n::Key::form_cancel)), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  button_ = new TwoStateButton(words_.button_id, ui::Btn::Primary, words_.button, words_.working,
                               0.6f, p, [weak] {
                                 if (auto self = weak.lock()) self->submit();
                               });
  parts.right = {quiet, button_.data()};
  QWidget* card = dialog::dialog(std::move(parts), p, cancel);
  // Brings earlier state onto the new card. This must be the override: Dialog::refresh() would
  // call render() again.
  refresh();
  return card;
}

}  // namespace tarnwick::dialogs::vaults
