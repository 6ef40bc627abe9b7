/*
 * Lets the user enter a login credential and reports the result as events. The text inputs, the
 * key picker and the secret field are created once with the form, while render builds a card
 * around them and keeps pointers to the parts that change. State changes such as a new kind or an
 * error are stored in members first, and refresh then writes them into the card in place. submit
 * checks the input and sends the outcome through send, as do cancelling and the picker's requests.
 */
#include "terminal/dialogs/credential_form.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/secret_field.hpp"
#include "terminal/ui/segmented.hpp"

namespace tarnwick::dialogs::credential_form {

namespace {

using config::CredentialKind;
using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 520;
constexpr int kBodyGap = 14;
constexpr int kPairGap = 12;
constexpr int kKeyGap = 6;
constexpr int kSecretGap = 8;

// A missing input reads as empty, so in submit it fails the same check as a blank one.
std::string trimmed(const QLineEdit* input) {
  return input ? input->text().trimmed().toStdString() : std::string();
}

// A small text that acts as a link.
class Link : public ui::controls::Text {
 public:
  Link(std::string label, ui::Color color, std::function<void()> on_click)
      : Text(std::move(label), ui::TextKind::Small, color), on_click_(std::move(on_click)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  // Accepting the press keeps it from passing on to the parent widget.
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  // The click counts on release and only inside the text, so dragging off before letting go
  // cancels it.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) on_click_();
  }

 private:
  std::function<void()> on_click_;
};

}  // namespace

std::shared_ptr<CredentialForm> CredentialForm::make(config::Credential credential, bool editing,
                                                     std::size_t used_by, bool saved_password,
                                                     bool saved_passphrase,
                                                     std::vector<config::StoredKey> keys) {
  // The constructor cannot hand out weak pointers to its own object, so the callbacks are wired
  // here, once a shared_ptr owns the form. They capture it weakly: the form holds the subscription
  // and the inputs, and a strong capture would keep it alive through its own members.
  std::shared_ptr<CredentialForm> f(new CredentialForm(
      std::move(credential), editing, used_by, saved_password, saved_passphrase, std::move(keys)));
  std::weak_ptr<CredentialForm> weak = f;
  auto submit = [weak] {
    if (auto self = weak.lock()) self->submit();
  };
  auto redraw = [weak] {
    if (auto self = weak.lock()) self->refresh();
  };
  for (QLineEdit* input : {f->name_.data(), f->user_.data(), f->note_input_.data()})
    dialogs::on_input(input, input, submit, redraw);
  f->subscriptions_.push_back(f->picker_->events().subscribe([weak](const KeyPickerEvent& e) {
    auto self = weak.lock();
    if (!self) return;
    if (const auto* i = std::get_if<key_picker::event::Import>(&e)) {
      self->send(event::ImportKey{i->path});
    } else if (std::holds_alternative<key_picker::event::Paste>(e)) {
      self->send(event::PasteKey{});
    } else if (const auto* p = std::get_if<key_picker::event::Passphrase>(&e)) {
      // A passphrase from the picker lands in the secret field as if typed, so submit later reads
      // it from there like any other.
      self->put_secret(p->secret);
    } else {
      self->submit();
    }
  }));
  QObject::connect(f->secret_.data(), &ui::SecretField::submitted, f->secret_.data(), submit);
  QObject::connect(f->secret_.data(), &ui::SecretField::changed, f->secret_.data(), [weak] {
    if (auto self = weak.lock()) {
      // A new secret takes back the wish to forget the saved one. The flag has to change before
      // refresh, which words the note and the link by it.
      self->forget_ = false;
      self->refresh();
    }
  });
  return f;
}

CredentialForm::CredentialForm(config::Credential credential, bool editing, std::size_t used_by,
                               bool saved_password, bool saved_passphrase,
                               std::vector<config::StoredKey> keys)
    : id_(credential.id),
      kind_(credential.kind),
      editing_(editing),
      used_by_(used_by),
      saved_password_(saved_password),
      saved_passphrase_(saved_passphrase),
      name_(dialogs::input(credential.name, "")),
      user_(dialogs::input(credential.user, "root")),
      note_input_(dialogs::input(credential.note, "")),
      picker_(new key_picker::KeyPicker(credential.key_path, credential.key_id, std::move(keys))),
      secret_(new ui::SecretField()) {
  name_->setObjectName(QStringLiteral("cred-name"));
  user_->setObjectName(QStringLiteral("cred-user"));
  note_input_->setObjectName(QStringLiteral("cred-note"));
  secret_->setObjectName(QStringLiteral("cred-secret"));
  secret_->setFocusPolicy(Qt::StrongFocus);
}

CredentialForm::~CredentialForm() {
  // Listening stops before the picker may be deleted below. Inputs that sit in a card are left to
  // their Qt parent, and a QPointer reads null once its widget is gone, so nothing is deleted
  // twice.
  subscriptions_.clear();
  // Never shown: these were never given to a card.
  for (QWidget* w : std::initializer_list<QWidget*>{name_.data(), user_.data(), note_input_.data(),
                                                    picker_.data(), secret_.data()})
    if (w && !w->parentWidget()) delete w;
}

void CredentialForm::send(CredentialFormEvent e) {
  // A listener may drop the last outside reference to the form while it handles the event. This
  // copy keeps the form, and with it events_, alive until the call returns.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void CredentialForm::put_secret(const base::SecretBytes& secret) {
  if (!secret_) return;
  // The field filters what it takes as typing does; its change report clears `forget`.
  secret_->set(ui::secret_field::filtered(secret.view()));
}

void CredentialForm::made_from(std::string connection_name,
                               std::optional<base::SecretBytes> secret) {
  // Set before the secret, because the field's change report leads to refresh, and note() words
  // its text by from_. The subtitle is only read in render, so a card already built does not pick
  // up the name.
  from_ = std::move(connection_name);
  if (secret) put_secret(*secret);
}

// Follows the kind chosen now, not the one the form opened with. With only a password saved,
// switching to a key turns this false and refresh hides the saved row.
bool CredentialForm::saved_now() const {
  return kind_ == CredentialKind::Password ? saved_password_ : saved_passphrase_;
}

std::string CredentialForm::note() const {
  // The order sets the priority: forgetting beats typed text, typed text beats a saved secret, and
  // moving a connection's secret beats keeping one. With from_ set, a password saved and a new one
  // typed, the note speaks of saving, not of moving.
  if (forget_) return text(from_ ? Key::cred_note_no_move : Key::cred_note_forget);
  if (secret_ && !secret_->text().empty()) return text(Key::cred_note_save);
  if (from_ && saved_now()) return text(Key::cred_note_move);
  if (saved_now()) return text(Key::cred_note_keep);
  return text(kind_ == CredentialKind::Password ? Key::cred_note_empty
                                                : Key::cred_note_empty_passphrase);
}

std::string CredentialForm::title() const {
  return text(editing_ ? Key::cred_edit_title : Key::cred_new_title);
}

std::string CredentialForm::subtitle() const {
  if (from_)
    return i18n::tf(Key::cred_from_sub, {{"name", *from_}}) + "\n" + text(Key::cred_from_sub_move);
  // The count appears only when editing a credential in use. Editing with 3 users shows n as 3,
  // while 0 users or a new credential falls through to the general text.
  if (editing_ && used_by_ > 0) {
    const std::string n = std::to_string(used_by_);
    return i18n::tf(Key::cred_used_by, {{"n", n}});
  }
  return text(Key::cred_sub);
}

void CredentialForm::submit() {
  const std::string name = trimmed(name_), user = trimmed(user_);
  // Both values are already trimmed, so a name made of spaces counts as missing. The first rule
  // that fails ends the check, and just its message is shown.
  if (name.empty() || user.empty()) {
    error_ = text(Key::cred_required);
    refresh();
    return;
  }
  // Stays empty for the password kind, so a key picked before switching to a password is not saved
  // with the credential.
  key_picker::Value key;
  if (kind_ == CredentialKind::Key) {
    key = picker_->value();
    // Either a stored key or a path is enough; only the lack of both is an error.
    if (!key.key_id && !key.key_path) {
      error_ = text(Key::form_key_required);
      refresh();
      return;
    }
  }
  event::Save save;
  save.credential.id = id_;
  save.credential.name = name;
  save.credential.user = user;
  save.credential.kind = kind_;
  save.credential.key_id = key.key_id;
  save.credential.key_path = key.key_path;
  save.credential.note = trimmed(note_input_);
  // An empty field leaves save.secret unset, which tells the receiver that nothing was typed
  // instead of handing it an empty secret.
  if (!secret_->text().empty()) save.secret = base::SecretBytes(secret_->text());
  save.forget = forget_;
  send(std::move(save));
}

void CredentialForm::set_kind(CredentialKind kind) {
  kind_ = kind;
  // The wish to forget was about the former kind's saved secret, and the error may come from a
  // rule the new kind does not have, so neither carries over. Text in the secret field stays.
  forget_ = false;
  error_.reset();
  refresh();
}

void CredentialForm::toggle_forget() {
  forget_ = !forget_;
  refresh();
}

void CredentialForm::escape() {
  // Esc pressed to put away the key menu must not throw away the form.
  if (picker_ && picker_->put_away_menu()) return;
  send(event::Cancel{});
}

void CredentialForm::focus() {
  if (name_) dialogs::focus(name_.data());
}

// The card's parts are null before the first render and again once a card is deleted, hence the
// test on each. This lets setters call refresh at any time, and a later render ends with its own
// call.
void CredentialForm::refresh() {
  const ui::UiPalette& p = *ui::look::current().palette;
  const bool key = kind_ == CredentialKind::Key;
  if (kinds_) {
    ui::controls::segmented<CredentialKind>(
        *kinds_,
        {{CredentialKind::Password, text(Key::form_auth_password)},
         {CredentialKind::Key, text(Key::form_auth_key)}},
        kind_, p, [weak = weak_from_this()](const CredentialKind& k) {
          if (auto self = weak.lock()) self->set_kind(k);
        });
  }
  // The block is hidden, not removed, so the picker keeps its choice while the user looks at the
  // other kind.
  if (key_block_) key_block_->setVisible(key);
  if (secret_label_) secret_label_->set_text(text(key ? Key::form_passphrase : Key::form_password));
  if (saved_row_) saved_row_->setVisible(saved_now());
  if (saved_text_) saved_text_->set_text(text(forget_ ? Key::form_saved_forget : Key::form_saved));
  if (forget_link_) forget_link_->set_text(text(forget_ ? Key::form_undo : Key::form_clear_saved));
  if (note_) note_->set_text(note());
  if (error_line_) {
    error_line_->set_text(error_.value_or(""));
    // The surrounding box is hidden along with the text, so an empty message leaves no gap in the
    // card.
    if (QWidget* box = error_line_->parentWidget()) box->setVisible(error_.has_value());
  }
}

QWidget* CredentialForm::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<CredentialForm> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(event::Cancel{});
  };
  // The width left for text between the two body margins; the note under the secret wraps at it.
  const int wrap = static_cast<int>(kWidth) - 2 * dialog::kBodySide;

  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kBodyGap);

  auto* pair = new QHBoxLayout();
  pair->setSpacing(kPairGap);
  // Putting a long-lived input into the new layout gives it a new parent, so what was typed
  // carries over from one card to the next.
  pair->addWidget(
      ui::controls::field(text(Key::cred_name), ui::controls::input_box(name_.data(), false), p),
      1);
  pair->addWidget(
      ui::controls::field(text(Key::form_user), ui::controls::input_box(user_.data(), true), p), 1);
  column->addLayout(pair);

  auto* kinds = new ui::controls::SegmentedChoice();
  kinds->setObjectName(QStringLiteral("cred-kind"));
  kinds_ = kinds;
  auto* kind_row = new QWidget();
  auto* kind_l = new QHBoxLayout(kind_row);
  kind_l->setContentsMargins(0, 0, 0, 0);
  kind_l->addWidget(kinds);
  kind_l->addStretch(1);
  column->addWidget(ui::controls::field(text(Key::form_auth), kind_row, p));

  auto* key_block = new QWidget();
  key_block->setObjectName(QStringLiteral("cred-key"));
  auto* key_col = new QVBoxLayout(key_block);
  key_col->setContentsMargins(0, 0, 0, 0);
  key_col->setSpacing(kKeyGap);
  key_col->addWidget(ui::controls::small(text(Key::form_key_path), p.text_secondary));
  key_col->addWidget(picker_.data());
  key_block_ = key_block;
  column->addWidget(key_block);

  auto* secret_block = new QWidget();
  auto* secret_col = new QVBoxLayout(secret_block);
  secret_col->setContentsMargins(0, 0, 0, 0);
  secret_col->setSpacing(kSecretGap);
  // The field outlives the cards, so it is given the current palette at each render, whereas the
  // labels around it are made anew with theirs.
  secret_->set_palette(p);
  auto* secret_field = new QWidget();
  auto* sf = new QVBoxLayout(secret_field);
  sf->setContentsMargins(0, 0, 0, 0);
  sf->setSpacing(6);
  // Created empty, like the saved text, the link and the note: refresh at the end of render fills
  // them, which keeps the choice of wording in one place.
  secret_label_ = ui::controls::small("", p.text_secondary);
  sf->addWidget(secret_label_);
  sf->addWidget(secret_.data());
  secret_col->addWidget(secret_field);
  auto* saved = new QWidget();
  saved->setObjectName(QStringLiteral("cred-saved"));
  auto* saved_l = new QHBoxLayout(saved);
  saved_l->setContentsMargins(0, 0, 0, 0);
  saved_l->setSpacing(6);
  saved_l->addWidget(ui::controls::icon("lock", p.text_muted, 12, saved), 0, Qt::AlignVCenter);
  saved_text_ = ui::controls::small("", p.text_muted, saved);
  saved_l->addWidget(saved_text_, 0, Qt::AlignVCenter);
  auto* link = new Link("", p.text_secondary, [weak] {
    if (auto self = weak.lock()) self->toggle_forget();
  });
  link->setObjectName(QStringLiteral("cred-forget"));
  forget_link_ = link;
  saved_l->addWidget(link, 0, Qt::AlignVCenter);
  saved_l->addStretch(1);
  saved_row_ = saved;
  secret_col->addWidget(saved);
  note_ = ui::controls::small("", p.text_muted);
  note_->setObjectName(QStringLiteral("cred-secret-note"));
  note_->set_wrap_width(wrap);
  secret_col->addWidget(note_);
  column->addWidget(secret_block);

  column->addWidget(ui::controls::field(text(Key::form_note),
                                        ui::controls::input_box(note_input_.data(), false), p));

  dialog::DialogParts parts;
  parts.title = title();
  parts.subtitle = subtitle();
  parts.body = body;
  parts.width = kWidth;
  // The frame's error line exists from the start, hidden while there is nothing to say, so a
  // message never rebuilds the card (and takes no focus from the field being typed in).
  parts.error = std::string();
  auto* quiet = ui::controls::button("cred-cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  auto* save = ui::controls::button("cred-save", ui::Btn::Primary, text(Key::form_save), p);
  QObject::connect(save, &ui::controls::Button::clicked, save, [weak] {
    if (auto self = weak.lock()) self->submit();
  });
  parts.right = {quiet, save};
  QWidget* card = dialog::dialog(std::move(parts), p, cancel);
  // The frame creates this text itself, so it can only be looked up by its object name after the
  // card is built. refresh has to follow, or the empty error box would not be hidden.
  error_line_ = card->findChild<ui::controls::Text*>(QStringLiteral("dialog-error"));
  refresh();
  return card;
}

}  // namespace tarnwick::dialogs::credential_form
