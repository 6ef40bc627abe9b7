/*
 * Shows the notices of one window as a stack of cards near its bottom right corner. Each change of
 * the list rebuilds the cards: the layer asks for the toasts of its window, lets each card measure
 * itself, stacks them and then finds a spot for the whole stack. Placing also runs when the
 * window, an open dialog card or that card's parent moves or changes, through a posted layout
 * request. Measuring and painting a card wrap the same text to the same width, so they must change
 * together. A left click on a card dismisses its toast and then runs its action.
 */
#include "terminal/app/toasts/toast_layer.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "terminal/ui/fit.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/notice_room.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"

namespace tarnwick::app::toast {
namespace {

// These sizes feed the measuring, the text rectangles and the painting of a card alike; a number
// written straight into one of them would shift text away from the room kept for it.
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

// Zero without an action; the gap before the button is added by chrome_width, so it too falls away
// then.
int action_width(const Toast& t) {
  if (!t.notice.action) return 0;
  QFontMetrics fm(ui::text_font(ui::TextKind::Small));
  return fm.horizontalAdvance(qs(t.notice.action->label)) + 2 * kActionPadX;
}

// Everything of a card beside its text column.
int chrome_width(const Toast& t) {
  // Without an action this is 24 + 16 + 10 = 50; a label 40 wide makes a button of 60 and a total
  // of 50 + 60 + 10 = 120.
  return 2 * kPad + kIcon + kGap + (t.notice.action ? action_width(t) + kGap : 0);
}

// The width the card's texts take on lines of their own: the title, and each line of the body.
int natural_width(const Toast& t) {
  qreal w = QFontMetricsF(ui::text_font(ui::TextKind::Label)).horizontalAdvance(qs(t.notice.title));
  const QFontMetricsF small(ui::text_font(ui::TextKind::Small));
  for (const QString& line : qs(t.notice.body).split(QLatin1Char('\n')))
    w = std::max(w, small.horizontalAdvance(line));
  // Rounded up, since a column a fraction too narrow would wrap a text that should fit on its
  // line.
  return chrome_width(t) + static_cast<int>(std::ceil(w));
}

}  // namespace

// A line feed of the body ends its line: a text layout alone would take it for a space and run
// the next line into this one, which then drew both lines over each other in one line's height.
std::vector<QString> body_lines(const Notice& notice, int width) {
  std::vector<QString> out;
  const QString body = qs(notice.body);
  if (body.isEmpty()) return out;
  for (QString paragraph : body.split(QLatin1Char('\n'))) {
    // The cap counts rows over the whole body, not per paragraph, so it is checked here and again
    // while a paragraph wraps.
    if (out.size() >= static_cast<std::size_t>(kBodyLines)) break;
    if (paragraph.endsWith(QLatin1Char('\r'))) paragraph.chop(1);
    if (paragraph.isEmpty()) {
      // A blank line inside the body keeps a row of its own, while blank rows at the end are
      // dropped below: "a\n\nb\n" gives the three rows "a", "" and "b".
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

ToastLayer::ToastLayer(QWidget* window, std::uint64_t window_id, std::function<bool()> is_current,
                       Toasts& list)
    : QWidget(window), window_id_(window_id), is_current_(std::move(is_current)), list_(list) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Claims no room until the first refresh knows whether there is a card to show.
  ui::notice_room::want(*this, std::nullopt);
  // Widgets added to the window later must not cover the notices.
  new ui::popup::FollowParent(
      this, [this] { place(); }, true);
  // A dialog opened later: its card is placed once the window has taken it in.
  window->installEventFilter(this);
  // Observing comes before the first refresh; from then on each change of the list rebuilds the
  // stack.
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
    // Hidden at once because deleteLater waits for the event loop, and the old card would
    // otherwise show among the new ones until then.
    c->hide();
    c->deleteLater();
  }
  cards_.clear();
  const bool current = is_current_ ? is_current_() : false;
  const QWidget* window = parentWidget();
  const int room = window ? window->width() - RIGHT_GAP - ui::kWindowMargin : CARD_MAX_WIDTH;
  // A narrow window still gets CARD_WIDTH: the lower bound wins over the room there is.
  const int most = std::clamp(room, CARD_WIDTH, CARD_MAX_WIDTH);
  int y = 0, wide = CARD_WIDTH;
  std::vector<std::pair<Card*, QSize>> made;
  // Two passes are needed: the right-aligned x of a card depends on the widest one, known only
  // once all are measured.
  for (const Toast* t : list_.for_window(window_id_, current)) {
    auto* card = new Card(*t, window_id_, list_, most, this);
    const QSize size = card->sizeHint();
    made.emplace_back(card, size);
    wide = std::max(wide, size.width());
  }
  // Aligned to the right edge, whatever width each took.
  for (auto [card, size] : made) {
    card->setGeometry(wide - size.width(), y, size.width(), size.height());
    // Children added to a parent that is already visible stay hidden until shown.
    card->show();
    cards_.push_back(card);
    y += size.height() + CARD_SPACING;
  }
  // y ends one spacing past the last card, so that is taken off; with no cards the height is 0 and
  // the layer hides.
  const int height = y > 0 ? y - CARD_SPACING : 0;
  // Size and visibility must be set before place(), which reads both to work out the spot and
  // whether to claim room.
  resize(wide, height);
  setVisible(height > 0);
  place();
  raise();
}

void ToastLayer::place() {
  auto* window = parentWidget();
  if (!window) return;
  const QRect wanted(
      QPoint(window->width() - RIGHT_GAP - width(), window->height() - BOTTOM_GAP - height()),
      size());
  // The claim is the spot wanted, not the one finally taken to avoid a dialog card.
  ui::notice_room::want(*this, isHidden() ? std::nullopt : std::optional<QRect>(wanted));
  // Must run before wanted_ is compared below, as a newly found card resets it and so gets its
  // layout request.
  watch_card();
  QRect spot = wanted;
  if (watched_card_) {
    // Where no place is clear of the card, the card makes room under itself (modals/layer.cpp):
    // asked again once it has.
    const QRect card(watched_card_->mapTo(window, QPoint()), watched_card_->size());
    spot = ui::notice_room::clear_of(wanted, card, window->rect()).value_or(wanted);
    // Asked only when the wanted place changed: the card's own move or resize leads back here, and
    // asking each time could go round without end.
    if (wanted != wanted_)
      QCoreApplication::postEvent(watched_card_, new QEvent(QEvent::LayoutRequest));
  }
  wanted_ = wanted;
  move(spot.topLeft());
}

void ToastLayer::watch_card() {
  auto* window = parentWidget();
  QWidget* card = window ? ui::notice_room::open_card(*window) : nullptr;
  // The same card keeps its filters; installing them anew on each placement is not needed.
  if (card == watched_card_) return;
  if (watched_card_) {
    watched_card_->removeEventFilter(this);
    if (auto* layer = watched_card_->parentWidget()) layer->removeEventFilter(this);
  }
  // Stored even when null, so a closed dialog is forgotten and the next one counts as new.
  watched_card_ = card;
  if (!card) return;
  card->installEventFilter(this);
  card->parentWidget()->installEventFilter(this);
  // A new card has not seen where the notices want to be.
  wanted_ = QRect();
}

// The layer has its cards placed by hand, so a layout request serves here as the signal to place
// the stack again.
bool ToastLayer::event(QEvent* e) {
  if (e->type() == QEvent::LayoutRequest) place();
  return QWidget::event(e);
}

bool ToastLayer::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ChildAdded:
      // Posted rather than placed directly: a filter runs before the watched object handles the
      // event, so its new state may not be in force yet.
      if (watched != this) QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
      break;
    default: break;
  }
  // Only listens; the watched objects still get their events.
  return false;
}

namespace {

// What a card draws, where.
std::vector<ui::fit::Shown> drawn(const Toast& toast, const std::vector<QString>& title,
                                  const std::vector<QString>& body, int text_width) {
  // The text column starts at 12 + 16 + 10 = 38, as in paintEvent.
  const int x = kPad + kIcon + kGap;
  const int title_height = static_cast<int>(title.size()) * kTitleLine;
  std::vector<ui::fit::Shown> out{{qs(toast.notice.title), title,
                                   ui::text_font(ui::TextKind::Label),
                                   QRect(x, kPad, text_width, title_height)}};
  if (!body.empty())
    out.push_back(
        {qs(toast.notice.body), body, ui::text_font(ui::TextKind::Small),
         QRect(x, kPad + title_height + 2, text_width, static_cast<int>(body.size()) * kBodyLine)});
  return out;
}

}  // namespace

// The width is fixed here for the card's life and is computed from toast_, so toast_ must be
// declared before width_ in the class.
Card::Card(Toast toast, std::uint64_t window_id, Toasts& list, int most, QWidget* parent)
    : QWidget(parent),
      toast_(std::move(toast)),
      width_(ui::fit::grown(natural_width(toast_), CARD_WIDTH, most)),
      window_id_(window_id),
      list_(list) {
  setCursor(Qt::PointingHandCursor);
  setObjectName(QStringLiteral("toast%1").arg(toast_.id));
  ui::fit::follow(*this,
                  [this] { return drawn(toast_, title_lines(), body_lines(), text_width()); });
}

// A card 320 wide without an action leaves 320 - 50 = 270 for text; the floor keeps a wide action
// label from making it negative.
int Card::text_width() const { return std::max(0, width_ - chrome_width(toast_)); }

// The title is the notice itself: it wraps rather than lose its end.
std::vector<QString> Card::title_lines() const {
  return ui::fit::wrap(ui::text_font(ui::TextKind::Label), qs(toast_.notice.title), text_width());
}

std::vector<QString> Card::body_lines() const {
  return toast::body_lines(toast_.notice, text_width());
}

// The tallest of icon, text and action sets the height. Two title lines and one body line give 40
// + 2 + 16 = 58, so 82 with padding; one title line with an action gives max(16, 20, 22) = 22, so
// 46.
QSize Card::sizeHint() const {
  const int body = static_cast<int>(body_lines().size()) * kBodyLine;
  const int title = static_cast<int>(std::max<std::size_t>(1, title_lines().size())) * kTitleLine;
  const int text = title + (body > 0 ? 2 + body : 0);
  const int action = toast_.notice.action ? kBodyLine + 2 * kActionPadY : 0;
  return {width_, 2 * kPad + std::max({kIcon, text, action})};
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
  const int w = text_width();
  p.setFont(ui::text_font(ui::TextKind::Label));
  p.setPen(ui::qcolor(pal.text));
  int y = kPad;
  for (const QString& line : title_lines()) {
    p.drawText(QRect(x, y, w, kTitleLine), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += kTitleLine;
  }
  p.setFont(ui::text_font(ui::TextKind::Small));
  p.setPen(ui::qcolor(pal.text_secondary));
  // Starts the body below the title with at least one title line counted, as sizeHint does; two
  // title lines put it at 12 + 40 + 2 = 54.
  y = kPad + std::max(kTitleLine, y - kPad) + 2;
  for (const QString& line : body_lines()) {
    p.drawText(QRect(x, y, w, kBodyLine), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += kBodyLine;
  }
  if (toast_.notice.action) {
    const int aw = action_width(toast_);
    // Sits in the strip that chrome_width keeps free of text, level with the first title line.
    QRectF box(width() - kPad - aw, kPad, aw, kBodyLine + 2 * kActionPadY);
    ui::paint_rounded(p, box, 6, pal.active);
    p.setPen(ui::qcolor(pal.text));
    p.drawText(box, Qt::AlignCenter, qs(toast_.notice.action->label));
  }
}

// The press is not tested against the action's box: a left press anywhere on the card both
// dismisses it and runs the action.
void Card::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  // The card is rebuilt (and this object deleted) by the dismissal: keep what is needed.
  auto action = toast_.notice.action;
  const auto window = window_id_;
  list_.dismiss(toast_.id);
  // The action may be absent, its run pointer null or the function it points to empty; each is
  // checked before the call.
  if (action && action->run && *action->run) (*action->run)(window);
}

}  // namespace tarnwick::app::toast
