/*
 * Turns pasted text into a recognised private key and reports it, with a name and a checked
 * passphrase, as one event. Each edit of the text area runs `recognize`, which sets `recognized_`,
 * and then `refresh`, which derives from it what the card shows. `submit` sends a key at once when
 * it needs no check; otherwise it sets `busy_`, passes the check to the runner and finishes in
 * `done`. The input widgets exist from the constructor on and hold what was typed, while the other
 * parts are made by `render`, so `refresh` tests each pointer before use.
 */
#include "terminal/dialogs/paste_key.hpp"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/dialogs/key_picker.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::dialogs::paste_key {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 560;
constexpr int kBodyGap = 12;
constexpr int kInnerGap = 6;
constexpr int kMinRows = 6, kMaxRows = 12;
constexpr float kBusyOpacity = 0.6f;

// The index in the variant: 0 for an empty area, 1 for text that is not a key, 2 for a key. Two
// different keys are the same kind.
std::size_t kind_of(const Recognized& r) { return r.index(); }

// 6 to 12 rows, as many as the text takes.
void fit_rows(QPlainTextEdit* area) {
  if (!area) return;
  // The plain-text layout measures its document in lines, wrapped ones included.
  const int shown = static_cast<int>(area->document()->documentLayout()->documentSize().height());
  // The block count is a lower bound for when the layout reports fewer lines than the text has.
  // Three blocks wrapped into 8 lines give 8 rows, an empty area gives 6, and 40 lines give 12
  // with the rest reached by scrolling.
  const int lines = std::clamp(std::max(shown, area->document()->blockCount()), kMinRows, kMaxRows);
  const QFontMetrics fm(area->font());
  const int margins = static_cast<int>(2 * area->document()->documentMargin()) +
                      area->contentsMargins().top() + area->contentsMargins().bottom() + 4;
  area->setFixedHeight(lines * fm.lineSpacing() + margins);
}

}  // namespace

std::string summary_line(const ssh::KeySummary& key) {
  // An empty algorithm marks a key that tells nothing before it is opened, so there is no
  // fingerprint or comment to join.
  if (key.algorithm.empty()) return text(Key::form_key_encrypted_pem);
  std::string out = key_picker::algorithm_text(key.algorithm) + " \u00b7 " +
                    key_picker::fingerprint_text(key.fingerprint);
  if (!key.comment.empty()) out += " \u00b7 " + key.comment;
  if (key.encrypted) out += " \u00b7 " + text(Key::paste_key_encrypted);
  return out;
}

std::shared_ptr<PasteKey> PasteKey::make(Runner runner) {
  std::shared_ptr<PasteKey> d(new PasteKey(std::move(runner)));
  // The handlers are kept by the dialog's own inputs, so they hold it weakly; a strong pointer
  // would form a cycle and the destructor would not run. They are connected here because the
  // constructor has no weak pointer to give yet.
  std::weak_ptr<PasteKey> weak = d;
  auto submit = [weak] {
    if (auto self = weak.lock()) self->submit();
  };
  dialogs::on_input(d->name_, d->name_, submit, [] {});
  QObject::connect(d->text_.data(), &QPlainTextEdit::textChanged, d->text_.data(), [weak] {
    if (auto self = weak.lock()) {
      // Has to come before the refresh, which shows whatever `recognized_` holds.
      self->recognize();
      self->refresh();
    }
  });
  QObject::connect(d->passphrase_.data(), &ui::SecretField::submitted, d->passphrase_.data(),
                   submit);
  QObject::connect(d->passphrase_.data(), &ui::SecretField::changed, d->passphrase_.data(), [weak] {
    if (auto self = weak.lock()) {
      // Typing a passphrase leaves the kind of key as it was, so `recognize` would not clear a
      // message about the previous passphrase; it is dropped here.
      self->error_.reset();
      self->refresh();
    }
  });
  return d;
}

PasteKey::PasteKey(Runner runner)
    : runner_(std::move(runner)),
      name_(dialogs::input("", text(Key::paste_key_name_placeholder))),
      text_(new QPlainTextEdit()),
      passphrase_(new ui::SecretField()) {
  name_->setObjectName(QStringLiteral("paste-name"));
  text_->setObjectName(QStringLiteral("paste-text"));
  text_->setPlaceholderText(QString::fromStdString(text(Key::paste_key_text_placeholder)));
  text_->setFont(ui::ui_font(12, 400, true));
  // Key text is long runs without spaces: it wraps anywhere, so nothing scrolls sideways.
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_->setWordWrapMode(QTextOption::WrapAnywhere);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves on to the next field instead of putting a tab into the key.
  text_->setTabChangesFocus(true);
  passphrase_->setObjectName(QStringLiteral("paste-passphrase"));
  // Wrapped lines are known only once laid out at the area's width: the height follows them.
  QObject::connect(text_->document()->documentLayout(),
                   &QAbstractTextDocumentLayout::documentSizeChanged, text_.data(),
                   [area = text_.data()] { fit_rows(area); });
  // The signal above reports only later changes; this call sets the first height, 6 rows for the
  // empty area.
  fit_text_rows();
}

// An input with a parent belongs to the card and goes with it; one already destroyed has a null
// pointer. Only an input that is still there and has no parent is deleted here.
PasteKey::~PasteKey() {
  // Never shown: the inputs were never given to a card.
  if (name_ && !name_->parentWidget()) delete name_.data();
  if (text_ && !text_->parentWidget()) delete text_.data();
  if (passphrase_ && !passphrase_->parentWidget()) delete passphrase_.data();
}

void PasteKey::send(PasteKeyEvent e) {
  // A handler may drop the last outside pointer to the dialog, and `events_` is a member: the
  // dialog has to outlive the call.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

// What is checked, asked a passphrase for and stored is one text: the paste as a key file holds
// it. A key whose line breaks were lost in the paste reads as a key again.
std::string PasteKey::key_text_now() const {
  return text_ ? ssh::normalize_key_text(text_->toPlainText().toStdString()) : std::string();
}

void PasteKey::recognize() {
  const std::string key = key_text_now();
  Recognized next = recognized::Empty{};
  if (!key.empty()) {
    auto summary = ssh::summarize_key(key);
    if (summary)
      next = std::move(*summary);
    else
      next = recognized::NotAKey{};
  }
  // Compared before `recognized_` is replaced below. Going from "not a key" (1) to a key (2)
  // clears the error; replacing one key by another (2 and 2) keeps it.
  if (kind_of(next) != kind_of(recognized_)) error_.reset();
  recognized_ = std::move(next);
}

void PasteKey::submit() {
  // One check at a time: Enter in a field still arrives here while the Save button is hidden.
  if (busy_) return;
  const auto* key = std::get_if<ssh::KeySummary>(&recognized_);
  if (!key) {
    error_ = text(Key::paste_key_invalid);
    refresh();
    return;
  }
  struct Submission {
    base::SecretBytes text;
    std::optional<base::SecretBytes> passphrase;
    std::string name;
    // An encrypted OpenSSH key's comment, read once the passphrase opened it.
    std::string comment;
  };
  // Shared by `work` and `done`: what the first reads from the key, the second sends. A
  // `std::function` also needs closures that can be copied, and copies of these all refer to the
  // one record.
  auto s = std::make_shared<Submission>();
  {
    QByteArray bytes = text_->toPlainText().toUtf8();
    std::string normal = ssh::normalize_key_text(std::string_view(bytes.constData(), bytes.size()));
    s->text.assign(normal);
    // Both temporary copies are overwritten before their memory is released, and only after
    // `assign` has read the normalised one.
    base::secure_wipe(bytes.data(), bytes.size());
    base::secure_wipe(normal.data(), normal.size());
  }
  s->name = name_->text().trimmed().toStdString();
  // A passphrase typed for an earlier, encrypted key stays in the hidden field: it is not this
  // key's.
  if (!key->encrypted || passphrase_->text().empty()) {
    send(Paste{std::move(s->name), std::move(s->text), std::nullopt});
    return;
  }
  s->passphrase = base::SecretBytes(passphrase_->text());
  // Without a name of the user's, the key is named by its comment, which an encrypted OpenSSH
  // key keeps behind the passphrase.
  const bool comment_hidden = s->name.empty() && key->comment.empty();
  // Touches only the submission, not the dialog, because a runner may call it on another thread.
  // `comment_hidden` is captured as a value since `key` points into `recognized_`, which an edit
  // during the check replaces.
  std::function<bool()> work = [s, comment_hidden] {
    if (!ssh::key_passphrase_ok(s->text.view(), *s->passphrase)) return false;
    // A comment that cannot be read becomes an empty one; the passphrase has already proved right,
    // so the key is still accepted.
    if (comment_hidden) s->comment = ssh::key_comment(s->text.view(), *s->passphrase).value_or("");
    return true;
  };
  std::weak_ptr<PasteKey> weak = weak_from_this();
  std::function<void(bool)> done = [weak, s](bool ok) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before the outcomes part, so that Save works again after each of them.
    self->busy_ = false;
    // Edited while the check ran: the answer is about another text; the user saves again.
    if (self->key_text_now() != s->text.view()) {
      self->refresh();
      return;
    }
    if (!ok) {
      self->error_ = text(Key::paste_key_bad_passphrase);
      self->refresh();
      return;
    }
    self->refresh();
    // The comment is filled in only when the user gave no name and the summary showed no comment.
    // If the summary did show one, the name goes out empty.
    if (s->name.empty()) s->name = std::move(s->comment);
    self->send(Paste{std::move(s->name), std::move(s->text), std::move(s->passphrase)});
  };
  // Set before the check starts: without a runner `done` runs inside this call and clears the
  // flag, and setting it afterwards would leave the dialog busy for good.
  busy_ = true;
  refresh();
  if (runner_)
    runner_(std::move(work), std::move(done));
  else
    done(work());
}

void PasteKey::escape() { send(Cancel{}); }

void PasteKey::focus() {
  if (text_) text_->setFocus(Qt::OtherFocusReason);
}

void PasteKey::fit_text_rows() { fit_rows(text_.data()); }

void PasteKey::refresh() {
  fit_text_rows();
  const auto* key = std::get_if<ssh::KeySummary>(&recognized_);
  // The next three follow the alternatives of `recognized_`, so exactly one of them is visible:
  // the formats hint, the "not a key" line or the summary.
  if (formats_) formats_->setVisible(std::holds_alternative<recognized::Empty>(recognized_));
  if (invalid_) invalid_->setVisible(std::holds_alternative<recognized::NotAKey>(recognized_));
  if (summary_row_) summary_row_->setVisible(key != nullptr);
  if (summary_ && key) summary_->set_text(summary_line(*key));
  // Hiding the block leaves the typed passphrase in its field, and it is there again when the text
  // becomes an encrypted key.
  if (passphrase_block_) passphrase_block_->setVisible(key && key->encrypted);
  if (error_line_) {
    error_line_->setVisible(error_.has_value());
    error_line_->set_text(error_.value_or(""));
  }
  // Two buttons share one place, and `busy_` decides which of them is seen.
  if (save_) save_->setVisible(!busy_);
  if (working_) working_->setVisible(busy_);
}

QWidget* PasteKey::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<PasteKey> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(Cancel{});
  };
  const int wrap = static_cast<int>(kWidth) - 2 * dialog::kBodySide;

  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kBodyGap);

  auto* key_box = new QWidget();
  auto* key_col = new QVBoxLayout(key_box);
  key_col->setContentsMargins(0, 0, 0, 0);
  key_col->setSpacing(kInnerGap);
  key_col->addWidget(text_.data());
  formats_ = ui::controls::small(text(Key::paste_key_formats), p.text_muted);
  formats_->setObjectName(QStringLiteral("paste-formats"));
  key_col->addWidget(formats_);
  invalid_ = ui::controls::small(text(Key::paste_key_invalid), p.danger);
  invalid_->setObjectName(QStringLiteral("paste-invalid"));
  key_col->addWidget(invalid_);
  auto* row = new QWidget();
  row->setObjectName(QStringLiteral("paste-recognized"));
  auto* row_l = new QHBoxLayout(row);
  row_l->setContentsMargins(0, 0, 0, 0);
  row_l->setSpacing(kInnerGap);
  row_l->addWidget(ui::controls::icon("check", p.text_secondary, 13, row), 0, Qt::AlignVCenter);
  summary_ = ui::controls::small("", p.text_secondary, row);
  summary_->setObjectName(QStringLiteral("paste-summary"));
  // A key's comment can be any length; it is cut to the row instead of widening the card.
  summary_->set_elide(true);
  row_l->addWidget(summary_, 1, Qt::AlignVCenter);
  summary_row_ = row;
  key_col->addWidget(row);
  column->addWidget(ui::controls::field(text(Key::paste_key_text), key_box, p));

  column->addWidget(ui::controls::field(text(Key::paste_key_name),
                                        ui::controls::input_box(name_.data(), false), p));

  auto* pass_box = new QWidget();
  auto* pass_col = new QVBoxLayout(pass_box);
  pass_col->setContentsMargins(0, 0, 0, 0);
  pass_col->setSpacing(kInnerGap);
  passphrase_->set_palette(p);
  pass_col->addWidget(passphrase_.data());
  auto* hint = ui::controls::small(text(Key::paste_key_passphrase_hint), p.text_muted);
  hint->set_wrap_width(wrap);
  pass_col->addWidget(hint);
  auto* pass_field = ui::controls::field(text(Key::paste_key_passphrase), pass_box, p);
  pass_field->setObjectName(QStringLiteral("paste-passphrase-block"));
  passphrase_block_ = pass_field;
  column->addWidget(pass_field);

  error_line_ = dialog::error_line("", p);
  error_line_->setObjectName(QStringLiteral("paste-error"));
  column->addWidget(error_line_);

  dialog::DialogParts parts;
  parts.title = text(Key::paste_key_title);
  parts.subtitle = text(Key::paste_key_subtitle);
  parts.body = body;
  parts.width = kWidth;
  auto* quiet = ui::controls::button("cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  save_ = ui::controls::button("save", ui::Btn::Primary, text(Key::form_save), p);
  QObject::connect(save_.data(), &ui::controls::Button::clicked, save_.data(), [weak] {
    if (auto self = weak.lock()) self->submit();
  });
  // While the passphrase is checked the button reads "Working…", dimmed, and does nothing.
  auto* working =
      ui::controls::button("save-working", ui::Btn::Primary, text(Key::vault_working), p);
  auto* dim = new QGraphicsOpacityEffect(working);
  dim->setOpacity(kBusyOpacity);
  working->setGraphicsEffect(dim);
  working_ = working;
  parts.right = {quiet, save_.data(), working};
  QWidget* card = dialog::dialog(std::move(parts), p, cancel);
  // Needs all the parts above to exist. Until it runs, nothing has hidden the rows that do not
  // apply, nor the second of the two buttons.
  refresh();
  return card;
}

}  // namespace tarnwick::dialogs::paste_key
