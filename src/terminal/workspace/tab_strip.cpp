// The tab strip of a pane: painted tabs with their machine chips and close buttons, the add
// button and, in mini mode, the area that moves the window.

#include <algorithm>
#include <numeric>

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "i18n/i18n.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tab_row.hpp"
#include "terminal/ui/tip.hpp"
#include "terminal/workspace/glyphs.hpp"
#include "terminal/workspace/widgets.hpp"

namespace tarnwick::workspace::widgets {

namespace {

// Measures the pane's tabs, lays them out in a row and stores the resulting rectangles, which
// painting, hit testing, tooltips and the mouse handlers then read. sync() is the one place that
// computes them, so it has to run after the model or the insets change. A left press is remembered
// and becomes a click on release or a drag once the pointer has moved far enough. The drop marker
// is the exception: it is placed from the view's drop geometry.
constexpr float TAB_H = 28, TAB_MIN = 64, CHIP_MIN = 18, ADD = 26, CLOSE = 14;

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TabStrip::TabStrip(WorkspaceWidget& ws, PaneId pane, QWidget* parent)
    : QWidget(parent), ws_(ws), pane_(pane) {
  // Without tracking, move events arrive just while a button is held and hover_ would not follow
  // the pointer.
  setMouseTracking(true);
}

// Stores the insets without laying out again; they take effect at the next sync().
void TabStrip::set_insets(body::StripInsets insets) { insets_ = insets; }

void TabStrip::resizeEvent(QResizeEvent*) { sync(); }

// Works in two passes: the first collects what each tab wants and its least width, the second cuts
// the widths that were granted into icon, title, chip and close button. tabs_, wants and row share
// one index, so an entry goes into all three even for a tab missing from the model.
void TabStrip::sync() {
  auto& v = ws_.view();
  const auto& m = v.model();
  tabs_.clear();
  const auto* p = m.visible().pane(pane_);
  const QFont title_font = ui::ui_font(13);
  QFontMetricsF chip_fm(ui::ui_font(12));
  // Icon, gaps, close button and padding: what a tab holds besides its name and chip.
  constexpr float FRAME = 8 + 16 + 6 + 6 + CLOSE + 6;
  struct Want {
    float title, least, chip, chip_least;
  };
  std::vector<Want> wants;
  std::vector<ui::tab_row::Want> row;
  std::optional<std::size_t> chosen;
  // Each title keeps what tells it from the others of the row; tabs whose titles are the same
  // ("Shell 1" on two machines) are told apart by their machines' labels, which then stay.
  std::vector<QString> titles;
  std::vector<const model::Machine*> machines;
  if (p) {
    for (const auto id : p->tabs) {
      auto it = m.tabs.find(id);
      // A tab missing from the model gets an empty title and no machine, so these lists keep the
      // indices of p->tabs.
      titles.push_back(it == m.tabs.end() ? QString() : qs(it->second.title));
      machines.push_back(it == m.tabs.end() ? nullptr : m.machine_of(it->second));
    }
  }
  const auto shared = ui::apart::shared(titles);
  // True when another tab of the row has the same title on a different machine. Two equal titles
  // on one machine do not count, as their labels would not tell them apart.
  auto same_title_elsewhere = [&](std::size_t i) {
    for (std::size_t j = 0; j < titles.size(); ++j)
      if (j != i && titles[j] == titles[i] && machines[j] != machines[i]) return true;
    return false;
  };
  if (p) {
    for (std::size_t i = 0; i < p->tabs.size(); ++i) {
      TabSlot s;
      s.tab = p->tabs[i];
      s.active = i == p->active;
      s.shared = shared[i];
      if (s.active) chosen = i;
      const auto* c = v.content(s.tab);
      s.unsaved = c && c->unsaved();
      s.waiting = v.waits(s.tab);
      auto it = m.tabs.find(s.tab);
      Want w{0, 0, 0, 0};
      if (it != m.tabs.end()) {
        const QString& title = titles[i];
        w.title = ui::tab_row::whole_name(title_font, title);
        w.least = ui::tab_row::least_name(title_font, title, shared[i]);
        if (auto* machine = m.machine_of(it->second)) {
          // The same offsets as painting: 6 padding, 6 dot, 5 gap, the label, 6 padding. Rounding
          // the label up keeps a full-width chip from being elided over a fraction of a pixel.
          w.chip =
              6 + 6 + 5 +
              static_cast<float>(std::ceil(chip_fm.horizontalAdvance(qs(machine->short_name)))) + 6;
        }
      }
      // The chip gives up its label, down to its dot, before the name gives up anything.
      const float chip_whole = w.chip > 0 ? 6 + w.chip : 0;
      // A label 40 wide makes a chip of 63 that may shrink to 18, or must stay at 63 when the
      // machine is what tells the tabs apart.
      w.chip_least = same_title_elsewhere(i) ? w.chip : std::min(w.chip, CHIP_MIN);
      const float chip_least = w.chip > 0 ? 6 + w.chip_least : 0;
      // With a title of 80 and a chip of 63 the whole width is 56 + 80 + 69 = 205. If the chip may
      // shrink to 18, the active tab's least width is 56 + 80 + 24 = 160, because it asks to keep
      // its full title; other tabs may go down to their least name. Neither figure drops below
      // TAB_MIN.
      row.push_back({std::max(FRAME + w.title + chip_whole, TAB_MIN),
                     std::max(FRAME + (s.active ? w.title : w.least) + chip_least, TAB_MIN)});
      wants.push_back(w);
      tabs_.push_back(s);
    }
  }
  const float room =
      std::max(static_cast<float>(width()) - insets_.left - insets_.right - 2 - ADD, 0.0f);
  const auto laid = ui::tab_row::lay(row, chosen, room, 2);
  const float y = (body::STRIP_PX - TAB_H) / 2;
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    auto& s = tabs_[i];
    const auto& w = wants[i];
    const float x = insets_.left + laid.x[i];
    const float width = laid.width[i];
    s.body = QRectF(x, y, width, TAB_H);
    float cx = x + 8;
    s.icon = QRectF(cx, y + 6, 16, 16);
    cx += 16 + 6;
    float close_x = x + width - 6 - CLOSE;
    const float chip_room = w.chip > 0 ? 6 + w.chip_least : 0;
    // The title is served first, with just the chip's least width held back; the chip then takes
    // what is left. For a tab at x 0, 180 wide, with title 80, chip 63 and least 18: cx is 30 and
    // close_x 160, so the title gets min(80, 160 - 6 - 24 - 30) = 80 and the chip 160 - 6 - 110 -
    // 6 = 38, starting at 116.
    const float title_w = std::max(std::min(w.title, close_x - 6 - chip_room - cx), 0.0f);
    float chip_w = w.chip > 0 ? std::max(close_x - 6 - (cx + title_w) - 6, 0.0f) : 0;
    chip_w = std::min(chip_w, w.chip);
    // Without a chip the title may run up to 6 pixels before the close button.
    float chip_x = w.chip > 0 ? close_x - 6 - chip_w : close_x;
    s.title = QRectF(cx, y + 4, std::max(chip_x - 6 - cx, 0.0f), 20);
    s.chip = w.chip > 0 ? QRectF(chip_x, y + 5, chip_w, 18) : QRectF();
    s.close = QRectF(close_x, y + 7, CLOSE, CLOSE);
  }
  float row_end = insets_.left + laid.shown;
  // The add button follows the visible end of the row, and its left edge also bounds where tabs
  // are painted and clicked.
  add_ = QRectF(row_end + (tabs_.empty() ? 0 : 2), (body::STRIP_PX - ADD) / 2, ADD, ADD);
  drag_area_.reset();
  if (insets_.drag_area) {
    // Whatever is free between the add button and the right inset moves the window; max() makes it
    // empty instead of negative in a narrow strip.
    float from = static_cast<float>(add_.right()) + 2;
    drag_area_ =
        QRectF(from, 0, std::max(static_cast<float>(this->width()) - insets_.right - from, 0.0f),
               body::STRIP_PX);
  }
  update();
}

// Gives an index into tabs_, or -1 when no tab is there.
int TabStrip::slot_at(QPointF p) const {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    // A tab cut off at either end of the row answers only where it shows.
    if (tabs_[i].body.contains(p) && p.x() >= insets_.left && p.x() < add_.left())
      return static_cast<int>(i);
  }
  return -1;
}

void TabStrip::paintEvent(QPaintEvent*) {
  auto& v = ws_.view();
  const auto& m = v.model();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& target = v.drop_target();
  const auto* bar = target ? std::get_if<layout::drop::TabBar>(&*target) : nullptr;
  bool drop_here = bar && bar->pane == pane_;
  p.fillRect(rect(), qcolor(drop_here ? ACCENT_SOFT : PANEL));
  const auto& pal = *ui::look::current().palette;
  // Keeps tabs cut off at the row's ends from painting over the insets or the add button.
  p.setClipRect(QRectF(insets_.left, 0, std::max(add_.left() - insets_.left, 0.0), height()));
  for (const auto& s : tabs_) {
    auto it = m.tabs.find(s.tab);
    if (it == m.tabs.end()) continue;
    bool hovered = hover_ && s.body.contains(*hover_);
    // Set for each tab, so the dragged tab's fading does not carry over to the next; it is reset
    // after the loop for the marker and the add button.
    p.setOpacity(v.dragging() == s.tab ? 0.4 : 1.0);
    if (s.active || hovered) {
      p.setPen(Qt::NoPen);
      p.setBrush(qcolor(HOVER));
      p.drawRoundedRect(s.body, 6, 6);
    }
    glyphs::paint(p, s.icon, kind_icon(it->second.kind), color(s.active ? TEXT : TEXT_DIM), 16);
    if (s.waiting) {
      // On the icon's corner, ringed in the tab's own background, so the tab keeps its width.
      p.setPen(QPen(qcolor(s.active || hovered ? HOVER : PANEL), 2));
      p.setBrush(qcolor(ACCENT));
      p.drawEllipse(QRectF(s.icon.right() - 6, s.icon.top() - 1, 8, 8));
    }
    p.setFont(ui::ui_font(13));
    p.setPen(qcolor(s.active ? TEXT : TEXT_MUTED));
    const QString title =
        ui::tab_row::fitted(p.font(), qs(it->second.title), s.title.width(), s.active, s.shared);
    p.drawText(s.title, Qt::AlignVCenter | Qt::AlignLeft, title);
    if (auto* machine = m.machine_of(it->second); machine && !s.chip.isEmpty()) {
      // The active tab's body already has this fill, so a chip background would not show on it.
      if (!s.active) {
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(HOVER));
        p.drawRoundedRect(s.chip, 4, 4);
      }
      p.setPen(Qt::NoPen);
      p.setBrush(ui::qcolor(pal.slot(20 + static_cast<std::size_t>(machine->color))));
      p.drawEllipse(QRectF(s.chip.x() + 6, s.chip.y() + 6, 6, 6));
      p.setFont(ui::ui_font(12));
      p.setPen(qcolor(TEXT_MUTED));
      // 23 is the 17 before the label plus 6 after it. A chip of 18 would give -5, which becomes 0
      // and leaves just the dot.
      QRectF label(s.chip.x() + 17, s.chip.y(), std::max(s.chip.width() - 23, 0.0), 18);
      p.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                 QFontMetricsF(p.font()).elidedText(qs(machine->short_name), Qt::ElideRight,
                                                    label.width()));
    }
    // mouseReleaseEvent tests the same condition, so a click closes a tab just where a cross or an
    // unsaved dot is drawn.
    if (s.active || s.unsaved) {
      if (hover_ && s.close.contains(*hover_)) {
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(HOVER_STRONG));
        p.drawRoundedRect(s.close, 4, 4);
      }
      if (!s.active && s.unsaved) {
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(TEXT_MUTED));
        p.drawEllipse(QRectF(s.close.center().x() - 3.5, s.close.center().y() - 3.5, 7, 7));
      } else {
        glyphs::paint(p, s.close, "x", color(TEXT_DIM), 14);
      }
    }
  }
  p.setOpacity(1.0);
  p.setClipping(false);
  if (drop_here) {
    const auto& g = v.drop_geometry();
    if (auto strip = g.strips.find(pane_); strip != g.strips.end()) {
      // Drop geometry has its own origin, so the strip's x is subtracted below: a strip at 300 and
      // a tab at 420 give a marker at 418, drawn at 118. The starting value, 4 pixels in, serves
      // an empty pane or a tab without geometry.
      float x = strip->second.x + 4;
      const auto* pane = m.visible().pane(pane_);
      std::size_t n = pane ? pane->tabs.size() : 0;
      if (bar->index < n) {
        if (auto t = g.tabs.find(pane->tabs[bar->index]); t != g.tabs.end()) x = t->second.x - 2;
      } else if (n > 0) {
        if (auto t = g.tabs.find(pane->tabs.back()); t != g.tabs.end())
          x = t->second.x + t->second.width + 1;
      }
      p.setPen(Qt::NoPen);
      p.setBrush(qcolor(ACCENT));
      // A tab cut off at the row's end puts the marker where the row ends.
      const double local = std::clamp(double(x - strip->second.x), 0.0, add_.left());
      p.drawRoundedRect(QRectF(local, 4, 2, 28), 1, 1);
    }
  }
  if (hover_ && add_.contains(*hover_)) {
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(HOVER));
    p.drawRoundedRect(add_, 6, 6);
  }
  glyphs::paint(p, add_, "plus", color(TEXT_DIM), 14);
}

void TabStrip::mousePressEvent(QMouseEvent* e) {
  QPointF at = e->position();
  int i = slot_at(at);
  if (e->button() == Qt::RightButton && i >= 0) {
    e->accept();
    ws_.view().open_menu(
        MenuTarget{MenuTarget::TabMenu{false, tabs_[static_cast<std::size_t>(i)].tab}},
        point_of(mapTo(&ws_, at.toPoint())));
    return;
  }
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  if (drag_area_ && drag_area_->contains(at)) {
    // From here the window system follows the pointer. pressed_ stays unset, so the strip sees
    // neither a click nor a drag in this.
    if (auto* h = window()->windowHandle()) h->startSystemMove();
    return;
  }
  // The first value is a tab index, -2 for the add button or -1 for empty space.
  pressed_ = std::pair{add_.contains(at) ? -2 : i, at};
}

void TabStrip::mouseMoveEvent(QMouseEvent* e) {
  hover_ = e->position();
  update();
  // Negative codes stop here, so the add button and empty space cannot start a drag.
  if (!pressed_ || !(e->buttons() & Qt::LeftButton) || pressed_->first < 0) return;
  if ((e->position() - pressed_->second).manhattanLength() < QApplication::startDragDistance())
    return;
  const auto& s = tabs_[static_cast<std::size_t>(pressed_->first)];
  // Where the tab was grabbed, relative to its corner. It uses the press position, so it has to be
  // worked out before the reset below.
  QPoint grab = (pressed_->second - s.body.topLeft()).toPoint();
  // Cleared before the drag begins, so that a later release is not taken for a click on the tab.
  pressed_.reset();
  ws_.begin_tab_drag(s.tab, grab);
}

void TabStrip::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return;
  // Copied out because the next line clears pressed_.
  auto [i, from] = *pressed_;
  pressed_.reset();
  QPointF at = e->position();
  auto& v = ws_.view();
  if (i == -2 && add_.contains(at)) {
    auto page = v.model().pages[v.model().active].id;
    v.open_menu(MenuTarget{MenuTarget::NewTabMenu{NewTabKind::Any, Place::pane(page, pane_)}},
                point_of(mapTo(&ws_, at.toPoint())));
    return;
  }
  // A click counts when press and release land on the same tab.
  if (i < 0 || slot_at(at) != i) return;
  const auto& s = tabs_[static_cast<std::size_t>(i)];
  // Checked before selecting, so closing an unsaved background tab does not first bring it
  // forward.
  if ((s.active || s.unsaved) && s.close.contains(at)) {
    v.request_close_tab(s.tab);
    return;
  }
  v.select_tab(pane_, static_cast<std::uint64_t>(i));
}

void TabStrip::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && drag_area_ && drag_area_->contains(e->position())) {
    QWidget* w = window();
    w->isMaximized() ? w->showNormal() : w->showMaximized();
    return;
  }
  // Qt sends a double click in place of the second press; passing it on lets two quick clicks on
  // tabs or the add button both count.
  mousePressEvent(e);
}

void TabStrip::leaveEvent(QEvent*) {
  hover_.reset();
  update();
}

// A title cut with an ellipsis shows whole in the tab's tooltip: tabs whose titles begin alike
// ("Local walk…") are told apart there.
bool TabStrip::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* h = static_cast<QHelpEvent*>(e);
  const int i = slot_at(h->pos());
  const auto& tabs = ws_.view().model().tabs;
  // Outside the tabs an empty tip goes with an empty rectangle.
  if (i < 0) {
    ui::motion::tip_at(this, QRect(), std::string());
    return true;
  }
  const TabSlot& s = tabs_[static_cast<std::size_t>(i)];
  auto it = tabs.find(s.tab);
  std::string tip;
  if (it != tabs.end()) {
    const QFontMetricsF m(ui::ui_font(13));
    // Compares the full title with the room the layout gave it. A waiting question is added on a
    // second line, or stands alone when the title fits.
    if (m.horizontalAdvance(qs(it->second.title)) > s.title.width()) tip = it->second.title;
  }
  if (s.waiting) {
    const std::string waits(i18n::t(i18n::Key::pane_question_waits));
    tip = tip.empty() ? waits : tip + "\n" + waits;
  }
  ui::motion::tip_at(this, s.body.toAlignedRect(), tip);
  return true;
}

}  // namespace tarnwick::workspace::widgets
