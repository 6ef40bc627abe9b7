/*
 * Runs a password prompt whose fields outlive any one call: make() creates the object and wires
 * the password field, and render() later sets that field into a card. Clicks and field callbacks
 * reach submit(), cancel() or type_instead(), which send the answer out as one MasterEvent. The
 * owner replies through set_busy(), set_error() or need_recovery(); these change busy_ and error_
 * and finish in refresh(), which updates the widgets that exist.
 */
#include "terminal/dialogs/master_prompt.hpp"

#include <QLineEdit>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/dialogs/vault_parts.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::dialogs::vaults {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 420;
constexpr int kRowGap = 10;

// The search also finds nothing in an empty string, so "" and " \t" are both blank, while " A " is
// not.
bool blank(std::string_view s) {
  return s.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

}  // namespace

std::shared_ptr<MasterPrompt> MasterPrompt::make(std::string title, std::string subtitle,
                                                 std::string ok_label, bool allow_type_instead) {
  std::shared_ptr<MasterPrompt> d(new MasterPrompt(std::move(title), std::move(subtitle),
                                                   std::move(ok_label), allow_type_instead));
  // Wired here and not in the constructor, because a weak pointer can only be taken once a
  // shared_ptr owns the object. A strong capture would let the field's callback keep the prompt
  // alive.
  std::weak_ptr<MasterPrompt> weak = d;
  wire_fields(
      {d->password_.data()}, d->password_.data(), [] {},
      [weak] {
        if (auto self = weak.lock()) self->submit();
      });
  return d;
}

MasterPrompt::MasterPrompt(std::string title, std::string subtitle, std::string ok_label,
                           bool type_instead)
    : title_(std::move(title)),
      subtitle_(std::move(subtitle)),
      ok_label_(std::move(ok_label)),
      password_(new ui::SecretField()),
      allow_type_instead_(type_instead) {
  password_->setObjectName(QStringLiteral("password"));
}

// A field with a parent widget is deleted by that parent; one that never reached a card has to be
// deleted here. The row goes before the input: if the input is its child it dies with it,
// recovery_ turns null and the last test skips it.
MasterPrompt::~MasterPrompt() {
  if (password_ && !password_->parentWidget()) delete password_.data();
  if (recovery_row_ && !recovery_row_->parentWidget()) delete recovery_row_.data();
  if (recovery_ && !recovery_->parentWidget()) delete recovery_.data();
}

// A listener may drop the last owner while it handles the event; the local lock keeps events_
// alive until the send returns.
void MasterPrompt::send(MasterEvent e) {
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

// Leaves busy_ alone: the owner must call set_busy(true) to block a second submit while its job
// runs.
void MasterPrompt::submit() {
  if (busy_ || !password_ || password_->text().empty()) return;
  master_event::Submit s{base::SecretBytes(password_->text()), std::nullopt};
  if (recovery_) {
    const QByteArray typed = recovery_->text().toUtf8();
    const std::string_view code(typed.constData(), static_cast<std::size_t>(typed.size()));
    // Blankness is only tested, nothing is trimmed: a code typed with a space at each end is sent
    // with both.
    if (!blank(code)) s.recovery = base::SecretBytes(code);
  }
  send(std::move(s));
}

void MasterPrompt::cancel() {
  // Nothing can be called back while the job runs; the shell ends it with its result.
  if (busy_) return;
  send(master_event::Cancel{});
}

void MasterPrompt::type_instead() {
  if (busy_) return;
  send(master_event::TypeInstead{});
}

void MasterPrompt::set_error(std::string message) {
  busy_ = false;
  error_ = std::move(message);
  if (password_) password_->clear();
  refresh();
}

// Unlike set_error() this keeps the typed password, so only the code has to be added. A second
// call reuses the existing input and its text.
void MasterPrompt::need_recovery() {
  busy_ = false;
  error_ = text(Key::vault_device_missing);
  if (!recovery_) {
    recovery_ = dialogs::input({}, "TRN1-XXXX-XXXX-\u2026");
    recovery_->setObjectName(QStringLiteral("recovery"));
    place_recovery();
  }
  refresh();
}

// Called from need_recovery() for a card already built and from render() for one built later.
// Whichever comes first, the row is added once, as soon as both the input and the column exist.
void MasterPrompt::place_recovery() {
  if (!recovery_ || recovery_row_ || !column_) return;
  const ui::UiPalette& p = *ui::look::current().palette;
  recovery_row_ = ui::controls::field(text(Key::vault_recovery_code),
                                      ui::controls::input_box(recovery_.data(), true), p);
  column_->addWidget(recovery_row_);
}

void MasterPrompt::set_busy(bool on) {
  busy_ = on;
  refresh();
}

void MasterPrompt::focus() {
  if (password_) password_->setFocus(Qt::OtherFocusReason);
}

// Replaces the base version, which would render a new card; updating in place leaves the typed
// text and the focus alone.
void MasterPrompt::refresh() {
  show_error(error_line_, error_);
  if (ok_) ok_->set_second(busy_);
}

QWidget* MasterPrompt::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<MasterPrompt> weak = weak_from_this();
  // The card can outlive the prompt, since ~Dialog leaves it to deleteLater(); the lock then fails
  // and a click does nothing.
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->cancel();
  };

  auto* body = new QWidget();
  column_ = new QVBoxLayout(body);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(kRowGap);
  error_line_ = error_line(p);
  error_line_->set_wrap_width(static_cast<int>(kWidth) - 2 * dialog::kBodySide);
  column_->addWidget(error_line_);
  password_->set_palette(p);
  column_->addWidget(ui::controls::field(text(Key::vault_master_password), password_.data(), p));
  place_recovery();

  dialog::DialogParts parts;
  parts.title = title_;
  parts.subtitle = subtitle_;
  parts.body = body;
  parts.width = kWidth;
  if (allow_type_instead_) {
    auto* manual =
        ui::controls::button("manual", ui::Btn::Ghost, text(Key::vault_type_manually), p);
    QObject::connect(manual, &ui::controls::Button::clicked, manual, [weak] {
      if (auto self = weak.lock()) self->type_instead();
    });
    parts.left = {manual};
  }
  auto* quiet = ui::controls::button("cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  ok_ = new TwoStateButton("ok", ui::Btn::Primary, ok_label_, text(Key::vault_working), 0.6f, p,
                           [weak] {
                             if (auto self = weak.lock()) self->submit();
                           });
  parts.right = {quiet, ok_.data()};
  QWidget* card = dialog::dialog(std::move(parts), p, cancel);
  // Shows state set before the card existed, such as an early set_busy(true), so it has to follow
  // the creation of error_line_ and ok_.
  refresh();
  return card;
}

}  // namespace tarnwick::dialogs::vaults
