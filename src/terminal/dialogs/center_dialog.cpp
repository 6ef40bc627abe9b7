/*
 * Shows a borrowed centre widget in a card with a header and a close button, then hands it back.
 * render() puts the widget in the card, and WindowWatch calls fit() as the host window changes,
 * which sizes the card and tells the centre its width. The close button and Escape just send a
 * CloseRequest; taking the card down is up to the subscriber. give_back() has to run before the
 * card is destroyed, since Qt deletes children with their parent.
 */
#include "terminal/dialogs/center_dialog.hpp"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::dialogs::center_dialog {

namespace {

// Looked up on each call, so the paint events below use the palette that is current when they run.
const ui::UiPalette& look_palette() { return *ui::look::current().palette; }

class Card : public QWidget {
 public:
  Card() { setObjectName(QStringLiteral("center-dialog")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint_frame(p, QRectF(rect()),
                    ui::Frame{look_palette().surface, look_palette().border_strong, 12});
  }
};

class Header : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Paints the bottom pixel row as the line between the header and the centre.
    p.fillRect(0, height() - 1, width(), 1, ui::qcolor(look_palette().border));
  }
};

// Follows the size of the window the card is shown in.
class WindowWatch : public QObject {
 public:
  // The card is the parent, so the watcher is deleted with it and needs no handle elsewhere.
  WindowWatch(QWidget* card, std::function<void(int, int)> fit)
      : QObject(card), card_(card), fit_(std::move(fit)) {
    card->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    // The parent may itself not be in a window yet when the card joins it, so Show triggers
    // another look.
    if (o == card_ && (e->type() == QEvent::ParentChange || e->type() == QEvent::Show)) watch();
    if (o == window_ && e->type() == QEvent::Resize) fit_now();
    return false;
  }

 private:
  void watch() {
    QWidget* w = card_->window();
    // window() returns the card itself while it has no parent, so there is nothing to follow yet.
    // For a window already watched, a refit is enough.
    if (w == card_ || w == window_) return fit_now();
    if (window_) window_->removeEventFilter(this);
    window_ = w;
    window_->installEventFilter(this);
    fit_now();
  }
  void fit_now() {
    if (window_ && window_ != card_) fit_(window_->width(), window_->height());
  }
  QWidget* card_;
  QPointer<QWidget> window_;
  std::function<void(int, int)> fit_;
};

}  // namespace

// Leaves 64 pixels of the width and 80 of the height free, within fixed limits: 1000 × 700 gives
// 936 × 620, and 2000 × 1200 gives 1180 × 800. A window of 500 × 300 gets the minimum of 560 ×
// 360, larger than itself.
Size card_size(int w, int h) {
  return {std::clamp(w - 64, 560, 1180), std::clamp(h - 80, 360, 800)};
}

std::shared_ptr<CenterDialog> CenterDialog::make(QWidget* center,
                                                 std::function<void(QWidget*)> give_back) {
  return std::shared_ptr<CenterDialog>(new CenterDialog(center, std::move(give_back)));
}

CenterDialog::~CenterDialog() { give_back(); }

void CenterDialog::give_back() {
  // Makes a repeated call harmless, so the destructor can call this after an earlier return; a
  // centre destroyed elsewhere also reads as null.
  if (!center_) return;
  if (auto* surface = dynamic_cast<CenterSurface*>(center_.data()))
    surface->fit_width(std::nullopt);
  // Out of the card before the card goes, so it is never deleted with it.
  center_->hide();
  // From here the widget has no parent, and give_back_ is what finds it a new place.
  center_->setParent(nullptr);
  if (give_back_) give_back_(center_);
  center_ = nullptr;
}

void CenterDialog::send(CenterDialogEvent e) {
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void CenterDialog::escape() { send(CloseRequest{}); }

void CenterDialog::fit(int window_w, int window_h) {
  const Size s = card_size(window_w, window_h);
  if (card_) card_->setFixedSize(s.width, s.height);
  if (auto* surface = dynamic_cast<CenterSurface*>(center_.data())) {
    // The centre gets the clamped card width, not the window's: 936 for a window 1000 wide.
    surface->fit_width(static_cast<float>(s.width));
  }
}

QWidget* CenterDialog::render() {
  const auto& p = look_palette();
  std::weak_ptr<CenterDialog> weak = weak_from_this();
  auto* card = new Card;
  card_ = card;
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(1, 0, 1, 1);
  column->setSpacing(0);
  auto* header = new Header;
  header->setFixedHeight(44);
  auto* hl = new QHBoxLayout(header);
  hl->setContentsMargins(16, 0, 10, 0);
  hl->setSpacing(8);
  hl->addWidget(ui::controls::icon("server", p.text_secondary, 16));
  auto* title =
      ui::controls::label(std::string(i18n::t(i18n::Key::titlebar_connection_center)), p.text);
  // Ignored lets the title shrink below its text width, so a narrow header still has room for the
  // close button.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  hl->addWidget(title, 1);
  auto* close = new ui::motion::Fade(std::nullopt, p.hover, 6);
  close->setObjectName(QStringLiteral("center-dialog-close"));
  close->setFixedSize(24, 24);
  close->setCursor(Qt::PointingHandCursor);
  auto* cl = new QHBoxLayout(close);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->addWidget(ui::controls::icon("x", p.text_secondary, 16), 0, Qt::AlignCenter);
  QObject::connect(close, &ui::motion::Fade::clicked, close, [weak] {
    if (auto self = weak.lock()) self->send(CloseRequest{});
  });
  hl->addWidget(close);
  column->addWidget(header);
  if (center_) {
    column->addWidget(center_, 1);
    // Undoes an earlier explicit hide, which a layout would otherwise respect.
    center_->show();
  }
  new WindowWatch(card, [weak](int w, int h) {
    if (auto self = weak.lock()) self->fit(w, h);
  });
  // Starts at the minimum, 560 × 360, until the watcher finds a window to measure.
  const Size s = card_size(0, 0);
  card->setFixedSize(s.width, s.height);
  return card;
}

}  // namespace tarnwick::dialogs::center_dialog
