/*
 * Builds the tab's widgets and paints the list of snippets. SnippetsView::refresh reads the tab's
 * state and hands it down to the target line, the group strip, the error line, the list and the
 * variables bar. Clicks and keys go the other way, through weak pointers to the tab's methods,
 * which change that state and have the view refreshed. The list is a single widget that draws its
 * rows itself, taking shaped text from LineCache so that a repaint costs little.
 */
#include "terminal/content/snippets/view.hpp"

#include <array>
#include <cmath>
#include <unordered_map>

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStaticText>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "i18n/i18n.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/flow_layout.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::content::snippets {

using i18n::Key;
using ui::qcolor;
namespace c = ui::controls;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Read at every refresh and paint: the panels follow the terminal scheme when the user asks.
const ui::UiPalette& look_palette() { return ui::look::current().panel_palette(false); }

constexpr int kTargetHeight = 30, kStripHeight = 32, kTabHeight = 24, kSearchHeight = 28;
constexpr int kFieldWidth = 130;
// Opacity of the Send button while no live terminal can take the command.
constexpr float kDimmed = 0.45f;

// A square button with one icon, fading to the hover colour under the pointer.
class IconButton : public ui::motion::Fade {
 public:
  IconButton(const char* id, const char* icon, float icon_size, int size, ui::Color color,
             QWidget* parent = nullptr)
      : Fade(std::nullopt, look_palette().hover, 6, parent), icon_(icon), icon_size_(icon_size) {
    setObjectName(QString::fromLatin1(id));
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
    color_ = color;
  }
  void recolor(ui::Color color) {
    // Set even when the icon's colour stays the same, since the hover colour of the palette may
    // have changed on its own.
    set_colors(std::nullopt, look_palette().hover);
    if (color == color_) return;
    color_ = color;
    update();
  }

 protected:
  void paint_content(QPainter& p) override {
    c::paint_icon(p, QRectF(rect()), c::icon_path(icon_), color_, icon_size_);
  }

 private:
  // Only the pointer is kept, so the text must outlive the button; the callers here pass string
  // literals.
  const char* icon_;
  float icon_size_;
  ui::Color color_;
};

// One group's tab: a click shows the group, a right press opens its menu.
class GroupTab : public QWidget {
 public:
  // Name and active state are fixed for the widget's life and so is its width: when either
  // changes, build_groups makes new tabs.
  GroupTab(std::weak_ptr<SnippetsTab> tab, std::uint64_t id, std::string name, bool active,
           QWidget* parent = nullptr)
      : QWidget(parent), tab_(std::move(tab)), id_(id), name_(std::move(name)), active_(active) {
    setObjectName(QStringLiteral("group-tab-%1").arg(id));
    setProperty("active", active);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt send the hover events that event() answers with a repaint; without them the hover
    // fill would not follow the pointer.
    setAttribute(Qt::WA_Hover);
    const QFontMetrics fm(ui::text_font(ui::TextKind::Small));
    // The 16 px are the 8 px on each side that paintEvent keeps free of text: a name 40 px wide
    // gives a tab of 56.
    setFixedSize(fm.horizontalAdvance(qs(name_)) + 16, kTabHeight);
  }
  bool active() const { return active_; }
  const std::string& name() const { return name_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& p = look_palette();
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    if (active_) {
      ui::paint_rounded(g, QRectF(rect()), 6, p.active);
    } else if (underMouse()) {
      ui::paint_rounded(g, QRectF(rect()), 6, p.hover);
    }
    g.setFont(ui::text_font(ui::TextKind::Small));
    g.setPen(qcolor(active_ ? p.text : p.text_secondary));
    g.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, qs(name_));
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Accepted for every button, so the press does not go on to the widgets behind the tab.
    e->accept();
    if (e->button() != Qt::RightButton) return;
    if (auto t = tab_.lock()) {
      // The menu is placed in window coordinates, while the event's position is relative to this
      // tab.
      const QPoint at = mapTo(window(), e->position().toPoint());
      t->open_menu({MenuSubject::Kind::Group, id_}, float(at.x()), float(at.y()));
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    e->accept();
    // A release outside the tab takes the click back.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    // Selecting can rebuild the strip and replace this very widget while its handler runs, so
    // nothing may touch its members after this call.
    if (auto t = tab_.lock()) t->select_group(id_);
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) update();
    return QWidget::event(e);
  }

 private:
  std::weak_ptr<SnippetsTab> tab_;
  std::uint64_t id_;
  std::string name_;
  bool active_;
};

// A strip that draws its bottom border.
class Strip : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    g.fillRect(0, height() - 1, width(), 1, qcolor(look_palette().border));
  }
};

// A badge's text is set once; its box is the text's width and 8 px.
int badge_width(const QStaticText& s) { return static_cast<int>(std::ceil(s.size().width())) + 8; }

// Draws the badge from x, centred on center_y; gives its width.
int badge(QPainter& g, const QStaticText& s, int x, int center_y, const ui::UiPalette& p) {
  // The width is the text's rounded up plus 8: a text of 20.3 px gives 21 + 8 = 29. Rows reserve
  // their room with the same function, so what is measured is what is drawn.
  const int w = badge_width(s);
  const int h = 16;
  const QRectF box(x, center_y - h / 2.0, w, h);
  ui::paint_rounded(g, box, 4, p.hover);
  g.setPen(qcolor(p.text_muted));
  const QSizeF size = s.size();
  g.drawStaticText(QPointF(box.left() + (box.width() - size.width()) / 2,
                           box.top() + (box.height() - size.height()) / 2),
                   s);
  return w;
}

// A wheel over the group strip scrolls it sideways: it has no vertical room to scroll.
class SidewaysWheel : public QObject {
 public:
  // Owned by the scroll area, so filter and area go together.
  explicit SidewaysWheel(QScrollArea* area) : QObject(area), area_(area) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Wheel) return false;
    auto* w = static_cast<QWheelEvent*>(e);
    const QPoint d = w->angleDelta();
    auto* bar = area_->horizontalScrollBar();
    // A sideways delta is preferred; a plain wheel gives only the vertical one. A usual notch of
    // 120 moves the strip by 30 px, and turning the wheel down, a negative delta, moves it to the
    // right. The scroll bar keeps the value within its range.
    bar->setValue(bar->value() - (d.x() != 0 ? d.x() : d.y()) / 4);
    // Handled here, so the scroll area does not scroll a second time.
    return true;
  }

 private:
  QScrollArea* area_;
};

const QString kVarsBadge = QStringLiteral("{ }");
const QString kRunBadge = QString(QChar(0x23CE));

}  // namespace

// One line of text, shaped once: measured and then drawn from the same layout (shaping is most
// of a row's paint). Cut with "…" to the room it is given.
class RowLine {
 public:
  RowLine(const QString& s, const QFont& font, const QFontMetrics& fm, int room) {
    lay_out(s, font);
    // Only a text that is too wide is shaped twice: once whole to measure it, once cut.
    if (width_ > room) lay_out(fm.elidedText(s, Qt::ElideRight, room), font);
    // Rounding up can give 101 for a text cut to 100; held to the room, the width never pushes
    // what follows out of the row.
    width_ = std::min(width_, room);
  }
  int width() const { return width_; }
  // From x, centred in the line's height.
  void draw(QPainter& g, const QFontMetrics& fm, const QRect& line, int x) const {
    layout_.draw(&g, QPointF(x, line.top() + (line.height() - fm.height()) / 2));
  }

 private:
  void lay_out(const QString& s, const QFont& font) {
    // The constructor may lay out twice with the same object, and the first lines must not remain.
    layout_.clearLayout();
    layout_.setText(s);
    layout_.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout_.setTextOption(option);
    // Keeps the shaping result after the layout has ended, so that draw can use it.
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    if (line.isValid()) {
      // Wide enough that the text stays on one line, whose natural width is then the true one.
      line.setLineWidth(1e6);
      line.setPosition(QPointF(0, 0));
    }
    layout_.endLayout();
    // Rounded up so that the last glyph is not cut; a line that could not be made counts as 0
    // wide.
    width_ = line.isValid() ? static_cast<int>(std::ceil(line.naturalTextWidth())) : 0;
  }

  QTextLayout layout_;
  int width_ = 0;
};

// Lines laid out in the last paints, by font, text and room: rows drawn again (a search typed
// one letter further, a hover, a scroll back) are not shaped again. Two generations of at most
// kKeep lines each, so a long session keeps a few screens of them; a change of font drops all.
class LineCache {
 public:
  static constexpr std::size_t kKeep = 256;
  // The values index the font array given to begin_paint, so that array must keep this order.
  enum Font { Name, Small, Mono };

  // Must run before the first get of a paint. Lines are dropped here and nowhere else, so the
  // references get hands out hold until the next paint begins.
  void begin_paint(const std::array<QFont, 3>& fonts) {
    if (fonts != fonts_) {
      fonts_ = fonts;
      now_.clear();
      old_.clear();
    }
    // With more than 256 lines the current generation becomes the old one, and the old one before
    // it is freed. Lines still in use come back from there one by one through get.
    if (now_.size() > kKeep) {
      old_ = std::move(now_);
      // A moved-from map has no promised content, so it is emptied explicitly.
      now_.clear();
    }
  }
  const RowLine& get(Font font, const QFontMetrics& fm, const QString& text, int room) {
    Key key{font, room, text};
    if (auto hit = now_.find(key); hit != now_.end()) return *hit->second;
    // A hit in the old generation moves over to the new one with its layout intact, so a line in
    // use survives the next change of generation.
    if (auto node = old_.extract(key)) return *now_.insert(std::move(node)).position->second;
    auto line = std::make_unique<RowLine>(text, fonts_[font], fm, room);
    // The map holds pointers, so a line stays at its address when the map grows and references
    // given out earlier in the paint remain good.
    return *now_.emplace(std::move(key), std::move(line)).first->second;
  }

 private:
  struct Key {
    Font font;
    // Part of the key because the room decides where a text is cut: the same name in a narrower
    // pane is another line.
    int room;
    QString text;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    std::size_t operator()(const Key& k) const {
      // Only has to spread the keys, as equality decides. Room 100 with the font value 2 gives 100
      // * 31 + 2 = 3102, which is mixed into the text's hash.
      return qHash(k.text) ^ (static_cast<std::size_t>(k.room) * 31u + k.font);
    }
  };
  std::array<QFont, 3> fonts_;
  std::unordered_map<Key, std::unique_ptr<RowLine>, Hash> now_, old_;
};

// ---- the list -------------------------------------------------------------------------------

RowList::RowList(std::weak_ptr<SnippetsTab> tab, QWidget* parent)
    : QWidget(parent), tab_(std::move(tab)), lines_(std::make_unique<LineCache>()) {
  setObjectName(QStringLiteral("snippet-list"));
  // Without tracking, moves arrive only while a button is held, and the hover would not follow the
  // pointer.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  const auto& p = look_palette();
  empty_text_ = c::small("", p.text_muted, this);
  empty_text_->setObjectName(QStringLiteral("snippets-empty"));
  empty_button_ =
      c::button("empty-new-snippet", ui::Btn::Secondary, text(Key::snippets_new), p, this);
  QObject::connect(empty_button_.data(), &c::Button::clicked, this, [this] {
    if (auto t = tab_.lock()) t->open_form(std::nullopt, false);
  });
}

void RowList::set_rows(std::vector<VisibleRow> rows, bool searching) {
  rows_.clear();
  rows_.reserve(rows.size());
  // The texts of a row are left open here and worked out by texts() when first needed.
  for (auto& r : rows) rows_.push_back(Row{std::move(r), std::nullopt});
  // The pointer has not moved, so the hover stays at its index as long as a row is still there.
  if (hover_ && *hover_ >= rows_.size()) hover_.reset();
  // After new rows the same index may be another snippet; a press begun before must not send that
  // one on release.
  pressed_.reset();
  // The scroll area reads this height to know how far the list can be scrolled.
  setMinimumHeight(static_cast<int>(rows_.size()) * kRowHeight + kInset);
  const auto& p = look_palette();
  const bool empty = rows_.empty();
  empty_text_->set_text(text(searching ? Key::snippets_no_match : Key::snippets_empty));
  empty_text_->set_color(p.text_muted);
  empty_text_->setVisible(empty);
  empty_button_->set_palette(p);
  // A search without a match gets the text alone; the button is for a group that has no snippets.
  empty_button_->setVisible(empty && !searching);
  // The label's size follows its new text, so both are centred again.
  place_empty();
  update();
}

// Stands here and not in the header because deleting the cache needs the full definition of
// LineCache, which is above.
RowList::~RowList() = default;

const RowText& RowList::texts(std::size_t i) const {
  const Row& r = rows_.at(i);
  // Computed once per row and kept in it until the next set_rows, so a long list pays only for the
  // rows that are painted or hovered for a tip.
  if (!r.text) r.text = row_text(r.row.snippet);
  return *r.text;
}

QRect RowList::row_rect(std::size_t i) const {
  // In a view narrower than both insets the width becomes 0 and not negative.
  return QRect(kInset, static_cast<int>(i) * kRowHeight, std::max(0, width() - 2 * kInset),
               kRowHeight);
}

std::optional<std::size_t> RowList::row_at(QPoint p) const {
  // The check for y is needed besides the range check below: division rounds toward zero, so -1
  // would otherwise land in row 0. The insets at the left and right belong to no row, matching
  // row_rect.
  if (p.y() < 0 || p.x() < kInset || p.x() >= width() - kInset) return std::nullopt;
  const auto i = static_cast<std::size_t>(p.y() / kRowHeight);
  if (i >= rows_.size()) return std::nullopt;
  return i;
}

// The list has no layout, so the two widgets are placed by hand: with a text 16 px high from 24,
// the button starts at 24 + 16 + 10 = 50.
void RowList::place_empty() {
  const int gap = 10;
  const QSize t = empty_text_->sizeHint();
  empty_text_->setGeometry((width() - t.width()) / 2, 24, t.width(), t.height());
  const QSize b = empty_button_->sizeHint();
  empty_button_->setGeometry((width() - b.width()) / 2, 24 + t.height() + gap, b.width(),
                             b.height());
}

void RowList::resizeEvent(QResizeEvent*) { place_empty(); }

void RowList::set_hover(std::optional<std::size_t> row) {
  // Moves within one row repaint nothing; a move between rows repaints just the one left and the
  // one entered.
  if (row == hover_) return;
  if (hover_) update(row_rect(*hover_));
  hover_ = row;
  if (hover_) update(row_rect(*hover_));
}

void RowList::mouseMoveEvent(QMouseEvent* e) { set_hover(row_at(e->position().toPoint())); }

void RowList::leaveEvent(QEvent*) { set_hover(std::nullopt); }

void RowList::mousePressEvent(QMouseEvent* e) {
  e->accept();
  const auto row = row_at(e->position().toPoint());
  if (e->button() == Qt::LeftButton) {
    // Only noted here; the snippet is activated on release. A press beside the rows is stored as
    // none, so its release activates nothing.
    pressed_ = row;
    return;
  }
  if (e->button() != Qt::RightButton) return;
  auto t = tab_.lock();
  if (!t) return;
  const QPoint at = mapTo(window(), e->position().toPoint());
  if (row) {
    t->open_menu({MenuSubject::Kind::Snippet, rows_[*row].row.snippet.id}, float(at.x()),
                 float(at.y()));
  } else {
    // A press beside the rows, also in an empty list, opens the list's own menu.
    t->open_menu({MenuSubject::Kind::List, 0}, float(at.x()), float(at.y()));
  }
}

void RowList::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() != Qt::LeftButton) return;
  const auto row = row_at(e->position().toPoint());
  // Cleared before anything else happens, so a press counts for one release at most.
  const auto pressed = std::exchange(pressed_, std::nullopt);
  // Press and release must be on the same row; dragging to another one takes the click back.
  if (!row || row != pressed) return;
  // Taken out before the call: activate refreshes the view, which replaces rows_.
  const std::uint64_t id = rows_[*row].row.snippet.id;
  if (auto t = tab_.lock()) t->activate(id);
}

bool RowList::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    auto t = tab_.lock();
    const auto row = row_at(help->pos());
    if (!t || t->menu_open() || !row) {
      // Beside the rows, or while the tab's menu is open, the tip gets an empty text and no area.
      ui::motion::tip_at(this, QRect(), "");
    } else {
      ui::motion::tip_at(this, row_rect(*row), texts(*row).tooltip);
    }
    // Answered here in every case, so Qt does not go on to handle a tip of its own.
    return true;
  }
  return QWidget::event(e);
}

void RowList::paintEvent(QPaintEvent* e) {
  const auto& p = look_palette();
  const auto tab = tab_.lock();
  // The row whose variables are being filled in keeps its background.
  const bool bar_open = tab && tab->vars();
  // The 0 is only a filler; the row loop tests bar_open before it compares ids.
  const std::uint64_t open = bar_open ? tab->vars()->snippet_id : 0;
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  g.setRenderHint(QPainter::TextAntialiasing);
  const QFont name_font = ui::text_font(ui::TextKind::Label, 500);
  const QFont small_font = ui::text_font(ui::TextKind::Small);
  const QFont mono_font = ui::text_font(ui::TextKind::Mono);
  const QFontMetrics name_fm(name_font), small_fm(small_font), mono_fm(mono_font);
  // The two badges never change their text: they are laid out once per font.
  if (!badges_ || badges_->font != mono_font) {
    // Made again only when the mono font differs from the one they were laid out in.
    badges_ = Badges{mono_font, QStaticText(kVarsBadge), QStaticText(kRunBadge)};
    for (QStaticText* t : {&badges_->vars, &badges_->run}) {
      t->setTextFormat(Qt::PlainText);
      // Laid out in the mono font now, since badge_width asks for their size before they are first
      // drawn.
      t->prepare(QTransform(), mono_font);
    }
  }
  const QRect area = e->rect();
  // Only rows touching the area to repaint are drawn: one reaching from row 3 into row 7 draws
  // those five. In an empty list the upper bound is -1 and the loop does not run.
  const int from = std::max(0, area.top() / kRowHeight);
  const int to = std::min<int>(static_cast<int>(rows_.size()) - 1, area.bottom() / kRowHeight);
  // Counts the rows drawn by the last paint.
  painted_ = 0;
  lines_->begin_paint({name_font, small_font, mono_font});
  for (int i = from; i <= to; ++i) {
    const auto& r = rows_[static_cast<std::size_t>(i)];
    const RowText& t = texts(static_cast<std::size_t>(i));
    const QRect box = row_rect(static_cast<std::size_t>(i));
    // The open row is tested first, so hovering it does not change its fill.
    if (bar_open && open == r.row.snippet.id) {
      ui::paint_rounded(g, QRectF(box), 6, p.active);
    } else if (hover_ && *hover_ == static_cast<std::size_t>(i)) {
      ui::paint_rounded(g, QRectF(box), 6, p.hover);
    }
    const QRect inner = box.adjusted(10, 6, -10, -6);
    // First line: the name, its badges, and the group's name at the right of a search result.
    const QRect line1(inner.left(), inner.top(), inner.width(), 20);
    // One past the last pixel, because QRect's right() is left + width - 1: from 20 with width 200
    // it is 219, and the edge wanted is 220.
    int right = line1.right() + 1;
    if (r.row.group_name) {
      const RowLine& group =
          lines_->get(LineCache::Small, small_fm, qs(*r.row.group_name), line1.width());
      g.setPen(qcolor(p.text_muted));
      group.draw(g, small_fm, line1, right - group.width());
      // The group's name takes its room first, with a gap of 6; the snippet's name has to do with
      // what is left.
      right -= group.width() + 6;
    }
    int badges = 0;
    if (t.variables) badges += badge_width(badges_->vars) + 6;
    if (r.row.snippet.auto_run) badges += badge_width(badges_->run) + 6;
    // The badges follow the name, so their room is taken off before it is cut. In a line of 300
    // with a group name of 60 and one badge of 24, the name gets 300 - 66 - 30 = 204. In a very
    // narrow pane it gets 0.
    const int name_room = std::max(0, right - line1.left() - badges);
    const RowLine& name = lines_->get(LineCache::Name, name_fm, qs(r.row.snippet.name), name_room);
    g.setPen(qcolor(p.text));
    name.draw(g, name_fm, line1, line1.left());
    // Starts behind the name as drawn, so the badges stand close to a short name and not at the
    // row's right.
    int x = line1.left() + name.width() + 6;
    const int mid = line1.top() + line1.height() / 2;
    // The badges were laid out in the mono font: drawn in another they would be laid out anew.
    g.setFont(mono_font);
    if (t.variables) x += badge(g, badges_->vars, x, mid, p) + 6;
    if (r.row.snippet.auto_run) badge(g, badges_->run, x, mid, p);
    // Second line: the preview.
    const QRect line2(inner.left(), line1.bottom() + 1 + 2, inner.width(), 16);
    g.setPen(qcolor(p.text_muted));
    lines_->get(LineCache::Mono, mono_fm, qs(t.preview), line2.width())
        .draw(g, mono_fm, line2, line2.left());
    ++painted_;
  }
}

// ---- the variables bar ----------------------------------------------------------------------

VarBarView::VarBarView(std::weak_ptr<SnippetsTab> tab,
                       const std::vector<std::pair<std::string, std::string>>& fields,
                       QWidget* parent)
    : QWidget(parent), tab_(std::move(tab)) {
  setObjectName(QStringLiteral("snippet-vars"));
  const auto& p = look_palette();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 11, 10, 10);
  column->setSpacing(8);

  auto* heading = new QHBoxLayout();
  heading->setSpacing(6);
  title_ = c::small(text(Key::snippets_variables), p.text_muted);
  heading->addWidget(title_);
  heading_ = c::label("", p.text);
  heading_->set_elide(true);
  heading->addWidget(heading_, 1);
  auto* close = new IconButton("vars-close", "x", 12, 22, p.text_muted);
  QObject::connect(close, &ui::motion::Fade::clicked, this, [this] {
    if (auto t = tab_.lock()) t->close_vars();
  });
  close_ = close;
  heading->addWidget(close);
  column->addLayout(heading);

  auto* wrap = new QWidget();
  auto* flow = new ui::FlowLayout(wrap, 8);
  for (const auto& [name, value] : fields) {
    auto* item = new QWidget();
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* label = c::mono(name, p.text_secondary);
    names_.push_back(label);
    row->addWidget(label);
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("vars-box"));
    // A fixed width keeps the bar from shifting while a value is typed.
    box->setFixedSize(kFieldWidth, 28);
    auto* inside = new QHBoxLayout(box);
    inside->setContentsMargins(8, 0, 8, 0);
    auto* input = new QLineEdit(box);
    input->setObjectName(QStringLiteral("vars-input"));
    input->setFrame(false);
    input->setFont(ui::ui_font(12, 400, true));
    input->setPlaceholderText(qs(name));
    input->setText(qs(value));
    // The bar sees the input's keys before the input does, which is how eventFilter gets hold of
    // Tab and Escape.
    input->installEventFilter(this);
    QObject::connect(input, &QLineEdit::returnPressed, this, [this] {
      if (auto t = tab_.lock()) t->send_vars();
    });
    inside->addWidget(input);
    // Filled in step with fields_: refresh uses one index for both.
    boxes_.push_back(box);
    row->addWidget(box);
    flow->addWidget(item);
    fields_.emplace_back(name, input);
  }
  column->addWidget(wrap);

  auto* send_row = new QHBoxLayout();
  send_row->addStretch(1);
  send_ = c::button("vars-send", ui::Btn::Primary, text(Key::snippets_send), p);
  // Made once; refresh only sets its opacity. The dimmed button can still be clicked, and it is
  // send_vars that turns the click down without a live terminal.
  send_->setGraphicsEffect(new QGraphicsOpacityEffect(send_));
  QObject::connect(send_.data(), &c::Button::clicked, this, [this] {
    if (auto t = tab_.lock()) t->send_vars();
  });
  send_row->addWidget(send_);
  column->addLayout(send_row);
}

std::vector<std::pair<std::string, QPointer<QLineEdit>>> VarBarView::fields() const {
  // A copy of the guarded pointers: the tab's own list reads null for each input once the bar is
  // deleted.
  return fields_;
}

// Called at each refresh of the view while the bar is open; the typed text is left alone. The name
// is empty if the snippet is no longer in the library.
void VarBarView::refresh(const std::string& name, bool live) {
  const auto& p = look_palette();
  title_->set_color(p.text_muted);
  heading_->set_text(name);
  heading_->set_color(p.text);
  for (auto& n : names_) n->set_color(p.text_secondary);
  const QColor text_colour = qcolor(p.text);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (auto* input = fields_[i].second.data()) {
      input->setStyleSheet(
          QStringLiteral("QLineEdit{background:transparent;border:none;padding:0;color:%1;}")
              .arg(text_colour.name()));
      // The style sheet names no colour for the placeholder, so the palette gives it the muted
      // one.
      QPalette qp = input->palette();
      qp.setColor(QPalette::Text, text_colour);
      qp.setColor(QPalette::PlaceholderText, qcolor(p.text_muted));
      input->setPalette(qp);
    }
    if (auto* box = boxes_[i].data()) {
      // The selector by object name keeps fill and border on the box; a rule without it would
      // reach the input inside as well.
      box->setStyleSheet(
          QStringLiteral("#vars-box{background:%1;border:1px solid %2;border-radius:6px;}")
              .arg(qcolor(p.panel).name(), qcolor(p.border_strong).name()));
    }
  }
  send_->set_palette(p);
  // The cast holds because the constructor gave the button this effect and no other is set here.
  if (auto* fx = static_cast<QGraphicsOpacityEffect*>(send_->graphicsEffect()))
    fx->setOpacity(live ? 1.0 : kDimmed);
  update();
}

bool VarBarView::eventFilter(QObject* watched, QEvent* e) {
  // Everything but key presses goes on to the input untouched.
  if (e->type() != QEvent::KeyPress) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  auto t = tab_.lock();
  if (!t) return false;
  // Before Qt's focus chain: Tab walks the bar's inputs, round and round.
  if (k->key() == Qt::Key_Backtab ||
      (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier))) {
    // Shift+Tab usually arrives as a key of its own, Backtab, but may also come as Tab with the
    // modifier; both step back.
    t->step_field(false);
    // Reporting the key as handled keeps Qt from moving the focus once more.
    return true;
  }
  if (k->key() == Qt::Key_Tab) {
    t->step_field(true);
    return true;
  }
  if (k->key() == Qt::Key_Escape) {
    // Drops this very bar while its filter is running, which works because drop_vars leaves the
    // deletion to the event loop.
    t->close_vars();
    return true;
  }
  (void)watched;
  // Other keys reach the input, Enter among them, which comes back as returnPressed and sends.
  return false;
}

void VarBarView::paintEvent(QPaintEvent*) {
  const auto& p = look_palette();
  QPainter g(this);
  g.fillRect(rect(), qcolor(p.hover));
  g.fillRect(0, 0, width(), 1, qcolor(p.border));
}

// ---- the tab --------------------------------------------------------------------------------

SnippetsView::SnippetsView(std::weak_ptr<SnippetsTab> tab, QWidget* parent)
    : QWidget(parent), tab_(std::move(tab)) {
  setObjectName(QStringLiteral("snippets"));
  setFocusPolicy(Qt::StrongFocus);
  const auto& p = look_palette();
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(0, 0, 0, 0);
  root_->setSpacing(0);

  auto* target = new QWidget();
  // A minimum and not a fixed height: a wrapped target text makes the line taller.
  target->setMinimumHeight(kTargetHeight);
  auto* target_row = new QHBoxLayout(target);
  target_row->setContentsMargins(12, 7, 12, 7);
  target_row->setSpacing(6);
  target_icon_ = c::icon("terminal", p.text_secondary, 13);
  target_text_ = c::small("", p.text_secondary);
  target_text_->setObjectName(QStringLiteral("snippets-target"));
  // Where a command goes, and why it cannot go, is read whole: in a narrow pane it wraps.
  target_text_->set_wrap_to_width(true);
  target_row->addWidget(target_icon_, 0, Qt::AlignTop);
  target_row->addWidget(target_text_, 1);
  root_->addWidget(target);

  strip_ = new Strip();
  strip_->setObjectName(QStringLiteral("snippet-groups"));
  strip_->setFixedHeight(kStripHeight);
  auto* strip_layout = new QHBoxLayout(strip_);
  // The free pixel at the bottom is where Strip draws its border; the scroll area would cover it
  // otherwise.
  strip_layout->setContentsMargins(0, 0, 0, 1);
  strip_scroll_ = new QScrollArea();
  strip_scroll_->setFrameShape(QFrame::NoFrame);
  // Hidden but still in use: SidewaysWheel moves the strip through the horizontal bar's value.
  strip_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip_scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip_scroll_->setWidgetResizable(true);
  strip_scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
  auto* strip_inner = new QWidget();
  strip_inner->setAutoFillBackground(false);
  strip_row_ = new QHBoxLayout(strip_inner);
  strip_row_->setContentsMargins(6, 0, 6, 0);
  strip_row_->setSpacing(2);
  auto* new_group = new IconButton("new-group", "plus", 13, 24, p.text_muted);
  ui::motion::tip(new_group, text(Key::snippets_new_group));
  QObject::connect(new_group, &ui::motion::Fade::clicked, this, [this] {
    if (auto t = tab_.lock()) t->ask_group(std::nullopt);
  });
  new_group_ = new_group;
  strip_row_->addWidget(new_group_);
  // Takes up the spare width, so the tabs and the plus button stay together at the left.
  strip_row_->addStretch(1);
  strip_scroll_->setWidget(strip_inner);
  strip_scroll_->viewport()->setAutoFillBackground(false);
  strip_inner->setStyleSheet(QStringLiteral("background:transparent;"));
  strip_layout->addWidget(strip_scroll_);
  // Installed on the viewport, since that is where a scroll area receives its wheel events.
  strip_scroll_->viewport()->installEventFilter(new SidewaysWheel(strip_scroll_));
  root_->addWidget(strip_);

  auto* search_row_widget = new QWidget();
  auto* search_row = new QHBoxLayout(search_row_widget);
  search_row->setContentsMargins(8, 6, 8, 6);
  search_row->setSpacing(6);
  search_ = new QLineEdit();
  search_->setObjectName(QStringLiteral("snippets-search"));
  search_->setFrame(false);
  search_->setPlaceholderText(qs(text(Key::snippets_search)));
  auto* box = c::input_box(search_, false);
  box->setFixedHeight(kSearchHeight);
  search_row->addWidget(box, 1);
  auto* new_snippet = new IconButton("new-snippet", "plus", 14, 28, p.text_secondary);
  ui::motion::tip(new_snippet, text(Key::snippets_new));
  QObject::connect(new_snippet, &ui::motion::Fade::clicked, this, [this] {
    if (auto t = tab_.lock()) t->open_form(std::nullopt, false);
  });
  new_snippet_ = new_snippet;
  search_row->addWidget(new_snippet_);
  root_->addWidget(search_row_widget);
  // Each edit of the text filters the list anew. SnippetsTab::select_group blocks this signal when
  // it empties the box and redraws by itself.
  QObject::connect(search_, &QLineEdit::textChanged, this, [this] { refresh(); });
  QObject::connect(search_, &QLineEdit::returnPressed, this, [this] {
    if (auto t = tab_.lock()) t->activate_first();
  });

  error_ = c::small("", p.danger);
  error_->setObjectName(QStringLiteral("snippets-error"));
  error_->setContentsMargins(12, 0, 12, 4);
  error_->set_elide(true);
  error_->hide();
  root_->addWidget(error_);

  scroll_ = new QScrollArea();
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list takes the full width of the view, and its height is at least the minimum set_rows
  // gives it.
  scroll_->setWidgetResizable(true);
  list_ = new RowList(tab_);
  scroll_->setWidget(list_);
  // The scroll area turns on the list's own fill, in the application's window colour, which is
  // the interface's grey and not the panel colour of a followed scheme the view paints behind.
  list_->setAutoFillBackground(false);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
  root_->addWidget(scroll_, 1);
}

void SnippetsView::build_groups(SnippetsTab& tab) {
  const auto groups = tab.groups();
  const bool searching = !tab.query().empty();
  std::string key;
  for (const auto& [id, name] : groups) {
    const bool active = !searching && tab.group() == id;
    key += std::to_string(id) + (active ? "*" : "") + ":" + name + '\n';
  }
  key += look_palette().light ? "L" : "D";
  // refresh runs at every keystroke in the search box; unchanged tabs stay, and with them a press
  // that is still waiting for its release.
  if (key == groups_key_) return;
  groups_key_ = key;
  for (auto& w : group_tabs_) {
    if (!w) continue;
    w->hide();
    w->setParent(nullptr);
    // Deleted later because this can run inside a tab's own release handler, by way of
    // select_group.
    w->deleteLater();
  }
  group_tabs_.clear();
  int at = 0;
  for (const auto& [id, name] : groups) {
    const bool active = !searching && tab.group() == id;
    auto* g = new GroupTab(tab_, id, name, active);
    // Counting from 0 puts the tabs in library order before the plus button and the stretch, which
    // stay at the end.
    strip_row_->insertWidget(at++, g);
    group_tabs_.push_back(g);
  }
}

void SnippetsView::refresh() {
  auto tab = tab_.lock();
  // The view can outlast the tab for a moment while the tab is being destroyed; there is nothing
  // to show then.
  if (!tab) return;
  const auto& p = look_palette();
  // The line naming where commands go.
  if (!tab->target()) {
    target_text_->set_text(text(Key::snippets_no_target));
    target_text_->set_color(p.danger);
  } else if (tab->target()->live) {
    target_text_->set_text(i18n::tf(Key::snippets_send_to, {{"target", tab->target()->label}}));
    target_text_->set_color(p.text_secondary);
  } else {
    target_text_->set_text(
        i18n::tf(Key::snippets_target_closed, {{"target", tab->target()->label}}));
    target_text_->set_color(p.danger);
  }
  // Comes after the branches above, so the icon takes the colour just given to the text, red
  // included.
  target_icon_->set(c::icon_path("terminal"), target_text_->color());

  build_groups(*tab);
  // The cast holds because the constructor stores an IconButton in each of these two members.
  static_cast<IconButton*>(new_group_)->recolor(p.text_muted);
  static_cast<IconButton*>(new_snippet_)->recolor(p.text_secondary);
  // The search input sits inside the box that input_box made for it, and that box paints with a
  // palette of its own.
  if (auto* box = dynamic_cast<c::InputBox*>(search_->parentWidget())) box->set_palette(p);

  if (const auto& error = tab->library().error()) {
    error_->set_text(*error);
    error_->set_color(p.danger);
    error_->show();
  } else {
    error_->hide();
  }

  const bool searching = !tab->query().empty();
  // The tab applies the query; the list only needs to know that there is one, to choose the text
  // for an empty result.
  list_->set_rows(tab->visible(), searching);

  // The bar below the list, while it is open.
  VarBarView* bar = tab->vars() ? tab->vars()->view.data() : nullptr;
  // True once for each bar opened or closed. The old one needs no removal here, as drop_vars has
  // already taken it out of the layout.
  if (bar != bar_.data()) {
    bar_ = bar;
    if (bar) root_->addWidget(bar);
  }
  if (bar) {
    // Looked up at each refresh, so a rename shows in the open bar.
    const auto found = tab->library().snippets().find(tab->vars()->snippet_id);
    bar->refresh(found ? found->snippet.name : std::string(), tab->live_target());
    // A widget added to a view that is already visible stays hidden until it is shown.
    bar->show();
  }
  // The view itself draws only the panel colour; its parts ask for their own paints, so a
  // keystroke repaints the search box and the list, not the whole tab.
  if (panel_ != p.panel) {
    panel_ = p.panel;
    update();
  }
}

void SnippetsView::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), qcolor(look_palette().panel));
}

}  // namespace tarnwick::content::snippets
