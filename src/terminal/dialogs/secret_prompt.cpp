/*
 * Asks for one secret, a password or a passphrase, and reports either a Submit with it or a
 * Cancel. make builds the prompt with its texts; for_proxy, for_credential, further_step and once
 * then adjust it and can be chained. They have to run before render, which puts the texts into
 * widgets, because refresh later updates only the checkbox and the note. The secret field is
 * created with the prompt rather than with the card, so it can be reached and submitted before
 * anything is drawn.
 */
#include "terminal/dialogs/secret_prompt.hpp"

#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::dialogs::secret_prompt {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 420;
constexpr int kRowGap = 10;

}  // namespace

std::shared_ptr<SecretPrompt> SecretPrompt::make(bool passphrase, std::string name,
                                                 std::string user, bool remember,
                                                 std::optional<std::string> error) {
  std::shared_ptr<SecretPrompt> prompt(
      new SecretPrompt(passphrase, std::move(name), std::move(user), remember, std::move(error)));
  // This waits for the finished shared_ptr: a weak pointer taken inside the constructor would be
  // empty.
  std::weak_ptr<SecretPrompt> weak = prompt;
  // Enter in the field submits; a change of its text needs nothing here.
  QObject::connect(prompt->secret_.data(), &ui::SecretField::submitted, prompt->secret_.data(),
                   [weak] {
                     if (auto self = weak.lock()) self->submit();
                   });
  return prompt;
}

// `user` appears only in the password hint; a passphrase prompt ignores it.
SecretPrompt::SecretPrompt(bool passphrase, std::string name, std::string user, bool remember,
                           std::optional<std::string> error)
    : secret_(new ui::SecretField()),
      error_(std::move(error)),
      title_(text(passphrase ? Key::auth_passphrase_title : Key::auth_password_title)),
      subtitle_(std::move(name)),
      label_(text(passphrase ? Key::auth_passphrase : Key::auth_password)),
      hint_(passphrase ? text(Key::auth_passphrase_hint)
                       : i18n::tf(Key::auth_password_hint, {{"user", user}})),
      remember_note_(text(Key::auth_remember_note)),
      remember_label_(text(passphrase ? Key::auth_remember_passphrase : Key::auth_remember)),
      remember_(remember) {
  secret_->setObjectName(QStringLiteral("secret"));
}

// A field that has a parent is left alone, because Qt deletes it with that parent.
SecretPrompt::~SecretPrompt() {
  // Never shown: the field was never given to a card, and it holds what was typed.
  if (secret_ && !secret_->parentWidget()) delete secret_.data();
}

// The subtitle, the error and the remember setting stay as make set them.
SecretPrompt& SecretPrompt::for_proxy(const std::string& proxy_user) {
  title_ = text(Key::proxy_pw_title);
  label_ = text(Key::proxy_password);
  hint_ = i18n::tf(Key::proxy_pw_hint, {{"user", proxy_user}});
  remember_note_ = text(Key::proxy_pw_remember_note);
  remember_label_ = text(Key::auth_remember);
  return *this;
}

// Where both are used this has to follow for_proxy, which sets the same note.
SecretPrompt& SecretPrompt::for_credential(const std::string& credential) {
  remember_note_ = i18n::tf(Key::auth_remember_cred_note, {{"name", credential}});
  return *this;
}

SecretPrompt& SecretPrompt::further_step(const std::string& server_prompt) {
  title_ = text(Key::auth_further_title);
  // The server's own words, as its question put them (without the blanks after its colon).
  std::string words = server_prompt;
  while (!words.empty() && (words.back() == ' ' || words.back() == '\t')) words.pop_back();
  // The prompt "Code: " gives the label "Code:", while one made of blanks only falls back to the
  // password label.
  label_ = words.empty() ? text(Key::auth_password) : words;
  hint_ = text(Key::auth_further_hint);
  return once();
}

// Both flags are needed: Submit carries remember_, so hiding the box alone would still send an
// earlier true, and a false offer_remember_ keeps set_remember from raising it again.
SecretPrompt& SecretPrompt::once() {
  offer_remember_ = false;
  remember_ = false;
  return *this;
}

std::string SecretPrompt::note() const {
  if (remember_) return remember_note_;
  // Under an unticked "Remember" box a bare "not saved" reads as if the box said otherwise.
  return text(offer_remember_ ? Key::auth_once_note_box : Key::auth_once_note);
}

ui::SecretField* SecretPrompt::field() const { return secret_.data(); }

void SecretPrompt::send(SecretEvent e) {
  // A listener may let go of the prompt on Submit or Cancel; keep holds it, and events_ with it,
  // until send returns.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void SecretPrompt::submit() {
  // An empty field sends nothing and leaves the prompt as it is, for Enter and the button alike.
  if (!secret_ || secret_->text().empty()) return;
  send(Submit{base::SecretBytes(secret_->text()), remember_});
}

void SecretPrompt::set_remember(bool on) {
  remember_ = on && offer_remember_;
  refresh();
}

void SecretPrompt::focus() {
  if (secret_) secret_->setFocus(Qt::OtherFocusReason);
}

void SecretPrompt::escape() { send(Cancel{}); }

void SecretPrompt::refresh() {
  // box_ is unset when no box is offered, and both pointers are unset before render.
  if (box_) box_->set_checked(remember_);
  if (note_) note_->set_text(note());
}

QWidget* SecretPrompt::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<SecretPrompt> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(Cancel{});
  };

  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kRowGap);
  if (error_) {
    auto* line = ui::controls::small(*error_, p.danger);
    line->setObjectName(QStringLiteral("secret-error"));
    column->addWidget(line);
  }
  // The field was made in the constructor without a palette, so it gets its colours here.
  secret_->set_palette(p);
  column->addWidget(ui::controls::field(label_, secret_.data(), p));
  auto* hint = ui::controls::small(hint_, p.text_secondary);
  hint->setObjectName(QStringLiteral("secret-hint"));
  hint->set_wrap_width(static_cast<int>(kWidth) - 2 * dialog::kBodySide);
  column->addWidget(hint);
  if (offer_remember_) {
    auto* box = ui::controls::checkbox("remember", remember_, remember_label_, p);
    // The click flips remember_ rather than reading the box; refresh then brings the box and the
    // note below into line.
    QObject::connect(box, &ui::controls::Checkbox::clicked, box, [weak] {
      if (auto self = weak.lock()) self->set_remember(!self->remember_);
    });
    box_ = box;
    column->addWidget(box);
  }
  auto* note = ui::controls::small(this->note(), p.text_muted);
  note->setObjectName(QStringLiteral("secret-note"));
  note->set_wrap_width(static_cast<int>(kWidth) - 2 * dialog::kBodySide);
  note_ = note;
  column->addWidget(note);

  dialog::DialogParts parts;
  parts.title = title_;
  parts.subtitle = subtitle_;
  parts.body = body;
  parts.width = kWidth;
  auto* quiet = ui::controls::button("cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  auto* connect = ui::controls::button("connect", ui::Btn::Primary, text(Key::auth_connect), p);
  // submit reads the field itself, so this button and Enter send the same event.
  QObject::connect(connect, &ui::controls::Button::clicked, connect, [weak] {
    if (auto self = weak.lock()) self->submit();
  });
  parts.right = {quiet, connect};
  // The frame's close action sends the same Cancel as the quiet button and Escape.
  return dialog::dialog(std::move(parts), p, cancel);
}

}  // namespace tarnwick::dialogs::secret_prompt
