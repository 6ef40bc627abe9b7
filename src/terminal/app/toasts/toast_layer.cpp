#include "terminal/app/toasts/toast_layer.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"

namespace tarnwick::app::toast {
namespace {

constexpr int kPad = 12;
constexpr int kGap = 10;
constexpr int kIcon = 16;
constexpr int kTitleLine = 20;
constexpr int kBodyLine = 16;
constexpr int kBodyLines = 4;
constexpr int kActionPadX = 10;
constexpr int kActionPadY = 3;

const theme::UiPalette& ui_palette() { return *ui::look::current().palette; }

QString qs(const std::string& s) { return QString::fromStdString(s); }

int action_width(const Toast& t) {
  if (!t.notice.action) return 0;
  QFontMetrics fm(ui::text_font(ui::TextKind::Small));
  return fm.horizontalAdvance(qs(t.notice.action->label)) + 2 * kActionPadX;
}

int text_width(const Toast& t) {
  int w = CARD_WIDTH - 2 * kPad - kIcon - kGap;
  if (t.notice.action) w -= action_width(t) + kGap;
  return std::max(0, w);
}

}  // namespace

// A line feed of the body ends its line: a text layout alone would take it for a space and run
// the next line into this one, which then drew both lines over each other in one line's height.
std::vector<QString> body_lines(const Notice& notice, int width) {
  std::vector<QString> out;
  const QString body = qs(notice.body);
  if (body.isEmpty()) return out;
  for (QString paragraph : body.split(QLatin1Char('\n'))) {
    if (out.size() >= static_cast<std::size_t>(kBodyLines)) break;
    if (paragraph.endsWith(QLatin1Char('\r'))) paragraph.chop(1);
    if (paragraph.isEmpty()) {
      out.push_back(paragraph);
      continue;
    }
    QTextLayout layout(paragraph, ui::text_font(ui::TextKind::Small));
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    while (out.size() < static_cast<std::size_t>(kBodyLines)) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width);
      out.push_back(paragraph.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
  }
  while (!out.empty() && out.back().isEmpty()) out.pop_back();
  return out;
}

namespace {

std::vector<QString> body_lines(const Toast& t) { return body_lines(t.notice, text_width(t)); }

}  // namespace

ToastLayer::ToastLayer(QWidget* window, std::uint64_t window_id, std::function<bool()> is_current,
                       Toasts& list)
    : QWidget(window), window_id_(window_id), is_current_(std::move(is_current)), list_(list) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Widgets added to the window later must not cover the notices.
  new ui::popup::FollowParent(
      this, [this] { place(); }, true);
  observation_ = list_.observe([this] { refresh(); });
  refresh();
}

std::vector<Card*> ToastLayer::cards() const {
  std::vector<Card*> out;
  for (const auto& c : cards_) {
    if (c) out.push_back(c);
  }
  return out;
}

void ToastLayer::refresh() {
  // A card may be the one handling the click that changed the list: never delete it in place.
  for (const auto& c : cards_) {
    if (!c) continue;
    c->hide();
    c->deleteLater();
  }
  cards_.clear();
  const bool current = is_current_ ? is_current_() : false;
  int y = 0;
  for (const Toast* t : list_.for_window(window_id_, current)) {
    auto* card = new Card(*t, window_id_, list_, this);
    const QSize size = card->sizeHint();
    card->setGeometry(0, y, size.width(), size.height());
    card->show();
    cards_.push_back(card);
    y += size.height() + CARD_SPACING;
  }
  const int height = y > 0 ? y - CARD_SPACING : 0;
  resize(CARD_WIDTH, height);
  setVisible(height > 0);
  place();
  raise();
}

void ToastLayer::place() {
  auto* window = parentWidget();
  if (!window) return;
  move(window->width() - RIGHT_GAP - width(), window->height() - BOTTOM_GAP - height());
}

Card::Card(Toast toast, std::uint64_t window_id, Toasts& list, QWidget* parent)
    : QWidget(parent), toast_(std::move(toast)), window_id_(window_id), list_(list) {
  setCursor(Qt::PointingHandCursor);
  setObjectName(QStringLiteral("toast%1").arg(toast_.id));
}

int Card::body_height() const { return static_cast<int>(body_lines(toast_).size()) * kBodyLine; }

QSize Card::sizeHint() const {
  const int body = body_height();
  const int text = kTitleLine + (body > 0 ? 2 + body : 0);
  const int action = toast_.notice.action ? kBodyLine + 2 * kActionPadY : 0;
  return {CARD_WIDTH, 2 * kPad + std::max({kIcon, text, action})};
}

void Card::paintEvent(QPaintEvent*) {
  const auto& pal = ui_palette();
  const bool warn = toast_.notice.warning;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  ui::paint_frame(p, QRectF(rect()),
                  ui::Frame{pal.surface, warn ? pal.danger : pal.border_strong, 8});
  ui::controls::paint_icon(p, QRectF(kPad, kPad, kIcon, kIcon),
                           ui::controls::icon_path(icon_name(toast_.notice.icon)),
                           warn ? pal.danger : pal.text_secondary, kIcon);
  const int x = kPad + kIcon + kGap;
  const int w = text_width(toast_);
  p.setFont(ui::text_font(ui::TextKind::Label));
  p.setPen(ui::qcolor(pal.text));
  QFontMetrics title_fm(p.font());
  p.drawText(QRect(x, kPad, w, kTitleLine), Qt::AlignLeft | Qt::AlignVCenter,
             title_fm.elidedText(qs(toast_.notice.title), Qt::ElideRight, w));
  p.setFont(ui::text_font(ui::TextKind::Small));
  p.setPen(ui::qcolor(pal.text_secondary));
  int y = kPad + kTitleLine + 2;
  for (const QString& line : body_lines(toast_)) {
    p.drawText(QRect(x, y, w, kBodyLine), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += kBodyLine;
  }
  if (toast_.notice.action) {
    const int aw = action_width(toast_);
    QRectF box(width() - kPad - aw, kPad, aw, kBodyLine + 2 * kActionPadY);
    ui::paint_rounded(p, box, 6, pal.active);
    p.setPen(ui::qcolor(pal.text));
    p.drawText(box, Qt::AlignCenter, qs(toast_.notice.action->label));
  }
}

void Card::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  // The card is rebuilt (and this object deleted) by the dismissal: keep what is needed.
  auto action = toast_.notice.action;
  const auto window = window_id_;
  list_.dismiss(toast_.id);
  if (action && action->run && *action->run) (*action->run)(window);
}

}  // namespace tarnwick::app::toast
