/*
 * Attaches tooltips to widgets and paints them. A hidden child object of the target watches its
 * events, starts a timer when the pointer enters and creates a Tip in the top-level window when it
 * fires; leaving, pressing, scrolling or hiding takes the tip away again. The target owns that
 * child, and the functions at the end find it by object name, so a widget has one at a time. Tip
 * measures and paints with the same constants and styles, which must stay in step.
 */
#include "terminal/ui/tip.hpp"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"

namespace tarnwick::ui::motion {
namespace {

constexpr int kWrapperPad = 4;  // left and top, around the box
// The lowest shadow layer ends 5 px below the box, moved by 4 and extended by 1, so it fits in
// these 6.
constexpr int kShadowRoom = 6;  // right and bottom, where the shadow falls
constexpr int kGapBelow = 4;

QString qs(const std::string& s) { return QString::fromStdString(s); }

class Attachment : public QObject {
 public:
  Attachment(QWidget* target, std::vector<NoteLine> lines, bool notes,
             std::optional<QRect> area = std::nullopt)
      : QObject(target), target_(target), lines_(std::move(lines)), notes_(notes), area_(area) {
    setObjectName(QStringLiteral("tarnwick-tip"));
    timer_.setSingleShot(true);
    timer_.setInterval(kTipDelayMs);
    connect(&timer_, &QTimer::timeout, this, &Attachment::show);
    target->installEventFilter(this);
  }
  ~Attachment() override { hide(); }

  void show() {
    // Comes before the visibility check, so a call for a hidden target still removes the old tip.
    hide();
    QWidget* window = target_->window();
    if (!window || !target_->isVisible()) return;
    tip_ = new Tip(lines_, notes_, *look::current().palette, window);
    tip_->resize(tip_->sizeHint());
    const QRect part = area_.value_or(target_->rect());
    // QRect::bottom() is the last row inside, hence the + 1. For a part at y 10 and 20 high, the
    // box is asked for at 34.
    const QPoint below = target_->mapTo(window, QPoint(part.left(), part.bottom() + 1 + kGapBelow));
    // Shifts the widget so that the painted box, not its margin, lines up with the part.
    popup::place(tip_, below - QPoint(kWrapperPad, kWrapperPad));
    tip_->show();
    tip_->raise();
  }
  void hide() {
    timer_.stop();
    if (tip_) tip_->deleteLater();
    tip_ = nullptr;
  }
  Tip* tip() const { return tip_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == target_) {
      switch (e->type()) {
        case QEvent::Enter:
          // Tips with an area are shown directly by tip_at, so entering the widget must not start
          // the timer for them.
          if (!area_) timer_.start();
          break;
        case QEvent::MouseMove:
          if (area_ && !area_->contains(static_cast<QMouseEvent*>(e)->position().toPoint())) hide();
          break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::Hide:
        case QEvent::WindowDeactivate: hide(); break;
        default: break;
      }
    }
    // Only observes: the target still gets each event.
    return false;
  }

 private:
  QWidget* target_;
  std::vector<NoteLine> lines_;
  bool notes_;
  std::optional<QRect> area_;
  QTimer timer_;
  // Clears itself if the window deletes the tip first, so hide() never touches a dead one.
  QPointer<Tip> tip_;
};

// The cast rests on the name alone, so no other child of a target may use it.
Attachment* attachment(QWidget* target) {
  for (QObject* child : target->children())
    if (child->objectName() == QLatin1String("tarnwick-tip"))
      return static_cast<Attachment*>(child);
  return nullptr;
}

}  // namespace

Tip::Tip(std::vector<NoteLine> lines, bool notes, const UiPalette& palette, QWidget* parent)
    : QWidget(parent), notes_(notes), palette_(palette) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  if (!notes) {
    // Keeps one piece even for an empty list, which lets sizeHint() read front() unchecked.
    pieces_.push_back(NoteLine{lines.empty() ? std::string() : lines.front().text, false});
    return;
  }
  for (const NoteLine& line : lines) {
    size_t start = 0;
    while (true) {
      const size_t lf = line.text.find('\n', start);
      // Without a further line feed the length is huge and substr stops at the end. "a\nb" gives
      // "a" and "b", both with the warning flag of their line.
      pieces_.push_back(NoteLine{line.text.substr(start, lf - start), line.warn});
      if (lf == std::string::npos) break;
      start = lf + 1;
    }
  }
}

QSize Tip::sizeHint() const {
  const TipStyle s = tip_style(notes_, palette_);
  const QFontMetrics fm(text_font(TextKind::Small));
  const int line_h = static_cast<int>(text_style(TextKind::Small).line_px);
  int w = 0, h = 0;
  if (!notes_) {
    w = fm.horizontalAdvance(qs(pieces_.front().text));
    h = line_h;
  } else {
    const int max_text = static_cast<int>(s.max_width - 2 * s.pad_x);
    for (size_t i = 0; i < pieces_.size(); ++i) {
      const QRect r =
          fm.boundingRect(QRect(0, 0, max_text, 10000), Qt::TextWordWrap, qs(pieces_[i].text));
      w = std::max(w, r.width());
      // The gap goes between pieces, so the first adds none.
      h += std::max(line_h, r.height()) + (i ? static_cast<int>(s.gap) : 0);
    }
  }
  // A one-line tip with a 16 px line and 4 px padding is 4 + 16 + 8 + 6 = 34 high.
  return {kWrapperPad + w + 2 * static_cast<int>(s.pad_x) + kShadowRoom,
          kWrapperPad + h + 2 * static_cast<int>(s.pad_y) + kShadowRoom};
}

void Tip::paintEvent(QPaintEvent*) {
  const TipStyle s = tip_style(notes_, palette_);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(kWrapperPad, kWrapperPad, width() - kWrapperPad - kShadowRoom,
                   height() - kWrapperPad - kShadowRoom);
  // The medium shadow: two soft dark layers below the box.
  paint_rounded(p, box.translated(0, 4).adjusted(1, 1, -1, 1), 6, Color::rgba(0x0000001A));
  paint_rounded(p, box.translated(0, 2).adjusted(2, 0, -2, 0), 6, Color::rgba(0x0000001A));
  paint_frame(p, box, s.frame);
  p.setFont(text_font(TextKind::Small));
  const int line_h = static_cast<int>(text_style(TextKind::Small).line_px);
  QRectF text = box.adjusted(s.pad_x, s.pad_y, -s.pad_x, -s.pad_y);
  for (const NoteLine& piece : pieces_) {
    p.setPen(qcolor(piece.warn ? s.warn : s.text));
    const int flags = notes_ ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QRectF used = p.boundingRect(text, flags, qs(piece.text));
    p.drawText(text, flags, qs(piece.text));
    // Advances by the same step as sizeHint(); if they differed, later lines would drift out of
    // the box.
    text.setTop(text.top() + std::max<qreal>(line_h, used.height()) + s.gap);
  }
}

void tip_view(QWidget* target, std::vector<NoteLine> lines, bool notes) {
  // Deleting the old attachment also hides its tip, and deleting null does nothing.
  delete attachment(target);
  new Attachment(target, std::move(lines), notes);
}

void tip(QWidget* target, std::string text) {
  tip_view(target, {NoteLine{std::move(text), false}}, false);
}

Tip* shown_tip(QWidget* target) {
  const Attachment* a = attachment(target);
  return a ? a->tip() : nullptr;
}

void show_tip_now(QWidget* target) {
  if (Attachment* a = attachment(target)) a->show();
}

void tip_at(QWidget* target, const QRect& area, std::string text) {
  delete attachment(target);
  // Checked after the delete, which is how empty text hides the current tip.
  if (text.empty()) return;
  auto* a = new Attachment(target, {NoteLine{std::move(text), false}}, false, area);
  a->show();
}

}  // namespace tarnwick::ui::motion
