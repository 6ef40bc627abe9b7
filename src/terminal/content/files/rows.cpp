// The painted rows of the files tab: only those in view, from the tab's cached display order.

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include "terminal/content/files/files_tab.hpp"
#include "terminal/content/files/view.hpp"
#include "terminal/ui/apart.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::content::files {

using ui::qcolor;
namespace c = ui::controls;

namespace {

const ui::UiPalette& look_palette() { return ui::look::current().panel_palette(false); }

// Local files only: a URL of another scheme (a web page dragged from a browser) is no upload.
std::vector<std::filesystem::path> local_paths(const QMimeData* mime) {
  std::vector<std::filesystem::path> out;
  // A drag without URLs gives an empty list, and the drag handlers below take an empty list as a
  // refusal.
  if (!mime || !mime->hasUrls()) return out;
  for (const auto& url : mime->urls()) {
    if (!url.isLocalFile()) continue;
    const auto file = url.toLocalFile();
    if (!file.isEmpty()) out.emplace_back(file.toStdString());
  }
  return out;
}

// The length goes along, so the text does not end at a zero byte. Bytes that are not valid UTF-8
// come out as replacement characters.
QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

// The tab is held weakly, so this widget does not keep a closed tab alive; methods that need it
// lock it first and do without it when it is gone.
RowsArea::RowsArea(std::weak_ptr<FilesTab> tab, QWidget* parent)
    : QAbstractScrollArea(parent), tab_(std::move(tab)) {
  setObjectName(QStringLiteral("file-rows"));
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  // Without tracking, move events come only while a button is down, and the row under a resting
  // pointer would not light up.
  viewport()->setMouseTracking(true);
  viewport()->setObjectName(QStringLiteral("file-rows-list"));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setSingleStep(kRowHeight);
  // Scrolled back above where it was held, the list needs the room under its end no more.
  QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // held_ is lowered before sync(), so the new range still reaches the bar's value and setting
    // it does not move the bar again.
    if (held_ > 0 && value < held_) {
      held_ = value;
      sync();
    }
  });
}

// Fits the scroll range to the row count and the viewport height, so it has to run after either
// changes. A held_ beyond the natural end stretches the range: if rows were 20 px high, 10 rows in
// a view of 150 end at 50, and a held_ of 80 keeps the range at 0 to 80, with 30 px empty under
// the last row.
void RowsArea::sync() {
  auto t = tab_.lock();
  const int n = t ? int(t->visible().size()) : 0;
  const int view = viewport()->height();
  const int end = std::max(0, n * kRowHeight - view);
  if (held_ <= end) held_ = 0;
  verticalScrollBar()->setPageStep(view);
  verticalScrollBar()->setRange(0, std::max(end, held_));
  viewport()->update();
}

void RowsArea::set_bottom_room(int px) {
  if (viewportMargins().bottom() == px) return;
  // Less room under the list lets it show more rows: were the end of the list in view, it
  // would move down by the room given back, under the pointer. It stays where it is.
  if (px < viewportMargins().bottom()) held_ = std::max(held_, verticalScrollBar()->value());
  // held_ has to be set by now: new margins resize the viewport, and resizeEvent() runs sync(),
  // which would otherwise pull the bar back. With 10 rows of 20 px scrolled to 100 in a view of
  // 100, giving back 50 px makes the natural end 50, while held_ keeps the bar at 100.
  setViewportMargins(0, 0, 0, px);
  sync();
}

// Picks the row that should not move when the list changes: the hovered one, else the first
// selected one in view, else the top one. It is returned by path, since positions may shift, with
// its top in viewport coordinates, which is negative for a row partly scrolled out.
std::optional<std::pair<std::string, int>> RowsArea::in_place() const {
  auto t = tab_.lock();
  if (!t) return std::nullopt;
  const auto& order = t->visible();
  const int top = verticalScrollBar()->value();
  const std::size_t first = std::size_t(top / kRowHeight);
  // One more than the division gives, for a row cut by the lower edge: with 20 px rows, a top of
  // 30 and a height of 100, rows 1 to 6 are looked at, and row 6 shows only its upper half.
  const std::size_t last =
      std::min(order.size(), std::size_t((top + viewport()->height()) / kRowHeight + 1));
  std::optional<std::size_t> at = hover_;
  for (std::size_t i = first; !at && i < last; ++i)
    if (t->selection().count(t->entries()[order[i]].path)) at = i;
  if (!at && first < last) at = first;
  // hover_ may date from a longer list, so it is checked against the present one.
  if (!at || *at >= order.size()) return std::nullopt;
  return std::pair{t->entries()[order[*at]].path, row_rect(*at).top()};
}

// Runs a change to the list and then scrolls so that the row from in_place() is at its old height.
// If rows were 20 px high and the kept one stood at 20 and is now at position 8, the bar goes to
// 160 - 20 = 140. If its path is no longer listed, the bar stays where sync() left it.
void RowsArea::keep_in_place(const std::function<void()>& change) {
  const auto kept = in_place();
  change();
  // The range must fit the new list first, because setValue() clamps to it.
  sync();
  auto t = tab_.lock();
  if (!kept || !t) return;
  const auto& order = t->visible();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (t->entries()[order[i]].path != kept->first) continue;
    verticalScrollBar()->setValue(int(i) * kRowHeight - kept->second);
    // The row under the resting pointer: the same file, unless the list could not scroll so far.
    if (hover_) hover_ = row_at(QPoint(0, kept->second + kRowHeight / 2));
    // Asked for explicitly, since a bar whose value did not change causes no repaint.
    viewport()->update();
    return;
  }
}

void RowsArea::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  sync();
}

// The rows are painted, not child widgets, so there is nothing to move: they are drawn again at
// the new offset.
void RowsArea::scrollContentsBy(int, int) { viewport()->update(); }

QRect RowsArea::row_rect(std::size_t position) const {
  const int y = int(position) * kRowHeight - verticalScrollBar()->value();
  return QRect(0, y, viewport()->width(), kRowHeight);
}

// The inverse of row_rect() for the vertical position; x is ignored. A negative y is turned away
// first, because -5 divided by the row height rounds to 0 and would hit the first row.
std::optional<std::size_t> RowsArea::row_at(QPoint at) const {
  auto t = tab_.lock();
  if (!t || at.y() < 0) return std::nullopt;
  const auto position = std::size_t((at.y() + verticalScrollBar()->value()) / kRowHeight);
  if (position >= t->visible().size()) return std::nullopt;
  return position;
}

void RowsArea::paintEvent(QPaintEvent*) {
  auto t = tab_.lock();
  if (!t) return;
  QPainter p(viewport());
  const auto& pal = look_palette();
  // The order holds indexes into entries, so a position on screen goes through it before it names
  // an entry.
  const auto& order = t->visible();
  const auto& entries = t->entries();
  const int top = verticalScrollBar()->value();
  const int width = viewport()->width();
  const std::size_t first = std::size_t(top / kRowHeight);
  const std::size_t last =
      std::min(order.size(), std::size_t((top + viewport()->height()) / kRowHeight + 1));
  const QFont name_font = ui::text_font(ui::TextKind::Label);
  const QFont small_font = ui::text_font(ui::TextKind::Small);
  const QFont mono_font = ui::ui_font(12, 400, true);
  const QFontMetrics name_metrics(name_font);
  const QFontMetrics small_metrics(small_font);
  const auto cells = columns(width);
  for (std::size_t i = first; i < last; ++i) {
    const auto& e = entries[order[i]];
    const QRect row = row_rect(i);
    const bool selected = t->selection().count(e.path) > 0;
    const bool target = t->drop_target() && *t->drop_target() == e.path;
    // One background per row: the drop target wins over the selection, and the selection over the
    // hover.
    if (target) {
      auto tint = pal.accent;
      p.fillRect(row, QColor(tint.r(), tint.g(), tint.b(), 0x29));
      p.setPen(qcolor(pal.accent));
      p.setBrush(Qt::NoBrush);
      // A one pixel outline is drawn on the far side of the right and bottom edges, so the
      // rectangle is made smaller by one to stay inside the row.
      p.drawRect(row.adjusted(0, 0, -1, -1));
    } else if (selected) {
      p.fillRect(row, qcolor(pal.active));
    } else if (hover_ && *hover_ == i) {
      p.fillRect(row, qcolor(pal.hover));
    }
    // The clip, fonts and pens set for this row are undone by the restore at its end.
    p.save();
    p.setClipRect(row);
    const int x = cells.name_x;
    const bool folder = e.folder_like();
    const QRectF icon(x, row.y() + (kRowHeight - 16) / 2.0, 16, 16);
    c::paint_icon(p, icon, c::file_icon_path(e.name, folder, pal.light), pal.text_muted, 16);
    int nx = x + 16 + kCellGap;
    const bool link = std::holds_alternative<ssh::sftp::kind::Link>(e.kind);
    const QString arrow = QStringLiteral(" \u2192");
    const int arrow_w = link ? small_metrics.horizontalAdvance(arrow) : 0;
    // The name column also holds the icon, the gap and a link's arrow. name_shown() works out the
    // same room to shorten the name, so the two must change together.
    const int room = std::max(0, x + cells.name_width - nx - arrow_w);
    const QString name = name_shown(i).shown;
    p.setFont(name_font);
    p.setPen(qcolor(pal.text));
    p.drawText(QRect(nx, row.y(), room, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft, name);
    if (link) {
      p.setFont(small_font);
      p.setPen(qcolor(pal.text_muted));
      // The arrow follows the shortened name directly, so it is placed by the width of the text
      // drawn, not of the column.
      p.drawText(QRect(nx + name_metrics.horizontalAdvance(name), row.y(), arrow_w, kRowHeight),
                 Qt::AlignVCenter | Qt::AlignLeft, arrow);
    }
    p.setFont(small_font);
    p.setPen(qcolor(pal.text_secondary));
    if (cells.size_width > 0)
      p.drawText(QRect(cells.size_x, row.y(), cells.size_width, kRowHeight),
                 Qt::AlignVCenter | Qt::AlignRight, qs(list::size_cell(e)));
    if (cells.date_width > 0)
      p.drawText(QRect(cells.date_x, row.y(), cells.date_width, kRowHeight),
                 Qt::AlignVCenter | Qt::AlignLeft, qs(list::date(e.modified)));
    p.setFont(mono_font);
    p.setPen(qcolor(pal.text_muted));
    if (cells.mode_width > 0)
      p.drawText(QRect(cells.mode_x, row.y(), cells.mode_width, kRowHeight),
                 Qt::AlignVCenter | Qt::AlignLeft, qs(list::mode_cell(e.permissions)));
    p.restore();
  }
}

// Gives the name as it fits its column and whether it was cut. Painting and the tooltip both ask
// here, so a tooltip appears for just those names that are painted shortened.
ui::fit::Line RowsArea::name_shown(std::size_t position) const {
  auto t = tab_.lock();
  if (!t || position >= t->visible().size()) return {};
  // shared_names() is looked up by entry index like entries(), not by position on screen.
  const std::size_t index = t->visible()[position];
  const auto& e = t->entries()[index];
  const auto cells = columns(viewport()->width());
  const bool link = std::holds_alternative<ssh::sftp::kind::Link>(e.kind);
  const int arrow_w = link ? QFontMetrics(ui::text_font(ui::TextKind::Small))
                                 .horizontalAdvance(QStringLiteral(" \u2192"))
                           : 0;
  const int room = std::max(0, cells.name_width - 16 - kCellGap - arrow_w);
  const QString whole = qs(list::shown(e.name));
  const QString shown = ui::apart::fitted(ui::text_font(ui::TextKind::Label), whole,
                                          t->shared_names()[index], static_cast<float>(room));
  return {shown, shown != whole};
}

// A name cut to its column tells itself whole under the pointer.
bool RowsArea::viewportEvent(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const auto at = row_at(help->pos());
  auto t = tab_.lock();
  const auto* entry = t && at ? t->visible_at(*at) : nullptr;
  const bool cut = entry && name_shown(*at).cut;
  ui::motion::tip_at(viewport(), cut ? row_rect(*at) : QRect(),
                     cut ? list::shown(entry->name) : std::string());
  // Handled here in every case, so the base class does not see tooltip events.
  return true;
}

void RowsArea::press(QMouseEvent* e, int count) {
  auto t = tab_.lock();
  if (!t) return;
  const auto at = row_at(e->position().toPoint());
  if (e->button() == Qt::RightButton) {
    // The tab is given window coordinates, not those of the viewport.
    const QPoint win = viewport()->mapTo(window(), e->position().toPoint());
    if (at) {
      t->right_press_row(*at, float(win.x()), float(win.y()));
    } else {
      t->right_press_empty(float(win.x()), float(win.y()));
    }
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  // A left press below the last row only focuses the tab; the widget itself takes no focus.
  if (!at) return t->focus();
  FilesTab::Modifiers mods;
  mods.shift = e->modifiers() & Qt::ShiftModifier;
  // On macOS Qt reports Command as Control and the Control key as Meta, so both count.
  mods.control = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  t->click_row(*at, count, mods);
}

void RowsArea::mousePressEvent(QMouseEvent* e) {
  e->accept();
  press(e, 1);
}

// Qt sends a plain press before the double click, so the tab has already had click_row() with a
// count of 1 when the 2 arrives.
void RowsArea::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
  press(e, 2);
}

void RowsArea::mouseMoveEvent(QMouseEvent* e) {
  const auto at = row_at(e->position().toPoint());
  // Moves come for each small step of the pointer; a repaint is needed only when the row under it
  // changes.
  if (at != hover_) {
    hover_ = at;
    viewport()->update();
  }
  QAbstractScrollArea::mouseMoveEvent(e);
}

void RowsArea::leaveEvent(QEvent* e) {
  // A row left marked here would stay lit and would also be the one in_place() holds on to.
  if (hover_) {
    hover_.reset();
    viewport()->update();
  }
  QAbstractScrollArea::leaveEvent(e);
}

void RowsArea::dragEnterEvent(QDragEnterEvent* e) {
  if (local_paths(e->mimeData()).empty()) return e->ignore();
  e->acceptProposedAction();
}

void RowsArea::dragMoveEvent(QDragMoveEvent* e) {
  auto t = tab_.lock();
  if (!t || local_paths(e->mimeData()).empty()) return e->ignore();
  e->acceptProposedAction();
  // Stays empty over a file or the space below the rows, which clears the mark from a folder
  // passed earlier.
  std::optional<std::string> target;
  if (auto at = row_at(e->position().toPoint())) {
    if (const auto* entry = t->visible_at(*at); entry && entry->folder_like()) target = entry->path;
  }
  t->set_drop_target(std::move(target));
}

void RowsArea::dropEvent(QDropEvent* e) {
  auto t = tab_.lock();
  auto paths = local_paths(e->mimeData());
  if (!t || paths.empty()) return e->ignore();
  e->acceptProposedAction();
  // The target is found again from where the drop landed, not taken from the last move. Without
  // one, on_drop() uploads into the folder listed.
  std::optional<std::string> target;
  if (auto at = row_at(e->position().toPoint())) {
    if (const auto* entry = t->visible_at(*at); entry && entry->folder_like()) target = entry->path;
  }
  t->on_drop(paths, std::move(target));
}

}  // namespace tarnwick::content::files
