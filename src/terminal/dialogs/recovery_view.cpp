/*
 * Builds the card that shows a recovery code and lets go of it only once saved_ is true. The Done
 * button, Escape and the frame's close action all run done(), which holds that gate; a review
 * starts with saved_ set and gets no checkbox. The checkbox and the copy button change the view's
 * own flags first, and refresh then carries them to the widgets, so the flags hold without a card.
 */
#include "terminal/dialogs/recovery_view.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/dialogs/vault_parts.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::dialogs::vaults {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 480;
constexpr int kRowGap = 10;

// The code as the vault formats it, in the monospace face, boxed.
QWidget* code_box(std::string_view code, const ui::UiPalette& p) {
  auto* box = new QWidget();
  // A rule without the #code selector would also box the label inside.
  box->setObjectName(QStringLiteral("code"));
  box->setAttribute(Qt::WA_StyledBackground);
  box->setStyleSheet(QStringLiteral("#code { background: %1; border: 1px solid %2; "
                                    "border-radius: 6px; }")
                         .arg(ui::qcolor(p.surface).name(QColor::HexArgb),
                              ui::qcolor(p.border_strong).name(QColor::HexArgb)));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 10);
  auto* line = ui::controls::mono(std::string(code), p.text);
  QFont f(QStringLiteral("JetBrains Mono"));
  f.setPixelSize(14);
  line->setFont(f);
  line->setObjectName(QStringLiteral("code-text"));
  column->addWidget(line);
  return box;
}

}  // namespace

std::shared_ptr<RecoveryView> RecoveryView::make(std::string_view code, bool review) {
  return std::shared_ptr<RecoveryView>(new RecoveryView(code, review));
}

RecoveryView::RecoveryView(std::string_view code, bool review)
    : code_(code), review_(review), saved_(review) {}

void RecoveryView::done() {
  if (!saved_) return;
  // A listener may drop the last outside reference to the view during the event; keep holds the
  // view, and events_ with it, until send returns.
  auto keep = weak_from_this().lock();
  events_.send(RecoveryEvent{});
}

void RecoveryView::copy() {
  // The one copy of the code outside wiping storage, and the user asked for it.
  if (auto* clip = QGuiApplication::clipboard())
    clip->setText(QString::fromUtf8(reinterpret_cast<const char*>(code_.data()),
                                    static_cast<qsizetype>(code_.size())));
  copied_ = true;
  refresh();
}

void RecoveryView::set_saved(bool on) {
  saved_ = on;
  refresh();
}

void RecoveryView::focus() {
  if (focus_) focus_->setFocus(Qt::OtherFocusReason);
}

void RecoveryView::refresh() {
  // Either pointer can be null: before render, after the card is deleted, and box_ also in a
  // review.
  if (box_) box_->set_checked(saved_);
  if (copy_) copy_->set_second(copied_);
  // The dimming is only a sign; the check in done() is what holds the view open.
  dim(done_, saved_ ? 1.0f : 0.5f);
}

QWidget* RecoveryView::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  // The handlers hold the view weakly, so the widgets do not keep it alive and a click after it is
  // gone does nothing.
  std::weak_ptr<RecoveryView> weak = weak_from_this();
  auto done = [weak] {
    if (auto self = weak.lock()) self->done();
  };

  auto* body = new QWidget();
  // The card has no text field, so the body itself takes the keyboard focus.
  body->setFocusPolicy(Qt::StrongFocus);
  focus_ = body;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kRowGap);
  column->addWidget(code_box(code_.view(), p));
  auto* note = ui::controls::small(text(Key::vault_recovery_note), p.text_muted);
  note->set_wrap_width(static_cast<int>(kWidth) - 2 * dialog::kBodySide);
  column->addWidget(note);
  if (!review_) {
    box_ = ui::controls::checkbox("saved", saved_, text(Key::vault_recovery_saved), p);
    // The new value comes from saved_, not from the box; set_saved then writes it back through
    // refresh.
    QObject::connect(box_, &ui::controls::Checkbox::clicked, box_, [weak] {
      if (auto self = weak.lock()) self->set_saved(!self->saved_);
    });
    column->addWidget(box_);
  }

  dialog::DialogParts parts;
  parts.title = text(Key::vault_recovery_title);
  parts.subtitle = text(Key::vault_recovery_sub);
  parts.body = body;
  parts.width = kWidth;
  copy_ = new TwoStateButton("copy", ui::Btn::Secondary, text(Key::menu_copy),
                             text(Key::vault_copied), 1.0f, p, [weak] {
                               if (auto self = weak.lock()) self->copy();
                             });
  parts.left = {copy_.data()};
  auto* finish = ui::controls::button("done", ui::Btn::Primary, text(Key::vault_done), p);
  QObject::connect(finish, &ui::controls::Button::clicked, finish, done);
  done_ = finish;
  parts.right = {finish};
  QWidget* card = dialog::dialog(std::move(parts), p, done);
  // Nothing above dims Done or passes copied_ on, so a new card needs this first pass to match the
  // flags.
  refresh();
  return card;
}

}  // namespace tarnwick::dialogs::vaults
