// The pane area: the page background, the panes of the visible page, the dividers between
// them, the focus frame and the drop feedback of a tab drag.

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "i18n/i18n.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/workspace/widgets.hpp"

namespace tarnwick::workspace::widgets {

// Builds the visible page from child widgets and paints what lies under and over them.
// PaneGrid::sync takes the rectangles from the view's shown_layout, reuses pane and divider
// widgets, retires the panes that are gone and hands the focus frame to the overlay. Background
// paints a colour or a cached, scaled picture beneath the panes; GridOverlay paints the frame and
// the drop feedback above them. Both let the mouse through, while the divider handles forward
// their drags to the view. The first functions convert colours, rectangles and points between the
// model's types and Qt's.
theme::Color color(Role role) {
  return ui::look::current().palette->slot(static_cast<std::size_t>(role));
}
QColor qcolor(Role role) { return ui::qcolor(color(role)); }
QRectF qrect(const layout::Rect& r) { return QRectF(r.x, r.y, r.width, r.height); }
layout::Rect rect_of(const QRectF& r) {
  return layout::Rect{static_cast<float>(r.x()), static_cast<float>(r.y()),
                      static_cast<float>(r.width()), static_cast<float>(r.height())};
}
Point point_of(const QPointF& p) {
  return Point{static_cast<float>(p.x()), static_cast<float>(p.y())};
}

Background::Background(WorkspaceWidget& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool Background::shown_for_look() const { return ui::look::layer_under_panes(ui::look::current()); }

// The result refers to the cached member, so it holds only until a call with another picture or
// size, or until drop_picture.
const QImage& Background::scaled(const QImage& image, QSize size) {
  // Scaled once per picture and size, smoothly: the panes over it are updated many times a
  // second, and each update paints the part of the layer under them again.
  if (scaled_key_ != image.cacheKey() || scaled_.size() != size) {
    scaled_ = size == image.size()
                  ? image
                  : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled_key_ = image.cacheKey();
  }
  return scaled_;
}

// There are three cases: a plain colour with the look's opacity, nothing at all, or a picture
// blended over BASE. The first two also release the cached picture.
void Background::paintEvent(QPaintEvent*) {
  using config::settings::BackgroundKind;
  const auto& look = ui::look::current();
  QPainter p(this);
  const QRect all = rect();
  if (look.background.kind == BackgroundKind::Color) {
    drop_picture();
    // A colour that cannot be parsed falls back to BASE.
    auto c = ui::look::parse_hex(look.background.color).value_or(color(BASE));
    ui::look::fill_around_pages(p, all, theme::Color::with_alpha(c, look.opacity), {});
    return;
  }
  // This test has to come before the backdrop is dereferenced below.
  if (!shown_for_look()) return drop_picture();
  ui::look::fill_around_pages(p, all, color(BASE), {});
  const QImage& image = look.backdrop->image;
  auto area = ws_.view().page_area();
  auto r =
      body::picture(look.background.fit, look.background.align, static_cast<float>(image.width()),
                    static_cast<float>(image.height()), area.width, area.height);
  // Each side is at least one pixel: a height of 0.4 rounds to 0 and is raised to 1, so the
  // picture is not scaled to an empty size.
  const QSize size(std::max(1, static_cast<int>(std::lround(r.width))),
                   std::max(1, static_cast<int>(std::lround(r.height))));
  // The setting is a percentage.
  p.setOpacity(std::clamp(look.background.opacity, 0.0f, 100.0f) / 100.0f);
  ui::look::image_around_pages(
      p, all, scaled(image, size),
      QPoint(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y))), size, {});
}

void Background::drop_picture() {
  scaled_ = QImage();
  scaled_key_ = 0;
}

DividerHandle::DividerHandle(WorkspaceWidget& ws, QWidget* parent) : QWidget(parent), ws_(ws) {}

void DividerHandle::set(const layout::Divider& divider) {
  divider_ = divider;
  // A Column divider separates panes stacked on top of each other: its line is horizontal and it
  // is dragged up and down.
  setCursor(divider.axis == layout::Axis::Column ? Qt::SizeVerCursor : Qt::SizeHorCursor);
  setGeometry(qrect(body::divider_grip(divider)).toRect());
  update();
}

// The widget covers the whole grip, but only a line one pixel thick is drawn in its middle: in a
// grip 9 high it lies at 4.
void DividerHandle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (divider_.axis == layout::Axis::Column) {
    p.fillRect(QRectF(0, (height() - 1) / 2.0, width(), 1), qcolor(LINE));
  } else {
    p.fillRect(QRectF((width() - 1) / 2.0, 0, 1, height()), qcolor(LINE));
  }
}

void DividerHandle::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  e->accept();
  ws_.view().start_divider_drag(divider_, point_of(mapTo(&ws_, e->position().toPoint())));
}

// Qt keeps sending moves to the widget that took the press, so the drag goes on after the pointer
// leaves the narrow grip. Positions are mapped to the workspace widget, as at the start of the
// drag.
void DividerHandle::mouseMoveEvent(QMouseEvent* e) {
  ws_.view().on_drag_move(point_of(mapTo(&ws_, e->position().toPoint())),
                          e->buttons() & Qt::LeftButton);
}

void DividerHandle::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) ws_.view().end_divider_drag();
}

GridOverlay::GridOverlay(WorkspaceWidget& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GridOverlay::sync(std::optional<layout::Rect> f, QColor color) {
  // Drop feedback is read from the drag while painting: repainted whenever asked.
  const bool dropping = ws_.view().drop_target().has_value();
  // The previous drop state counts too: the first call after a drag ends must get past this line,
  // or the feedback would stay on screen.
  if (synced_ && !dropping && !dropping_ && f == frame && color == frame_color) return;
  synced_ = true;
  dropping_ = dropping;
  frame = f;
  frame_color = color;
  QRegion covers;
  if (dropping) {
    covers = rect();
  } else if (frame) {
    // The frame's line, one pixel wide just inside the rectangle, on whole pixels or not.
    const QRectF outer = qrect(*frame);
    const QRect out = outer.toAlignedRect();
    const QRectF in = outer.adjusted(1, 1, -1, -1);
    covers = QRegion(out);
    if (in.width() > 0 && in.height() > 0) {
      // Rounding inwards keeps every pixel the line touches. A frame from 10.5 to 110.5 covers
      // pixels 10 to 110 and the hole takes 12 to 108, which leaves two columns on each side. A
      // frame too small for a hole stays covered in full.
      const int x0 = int(std::ceil(in.left())), y0 = int(std::ceil(in.top()));
      const int x1 = int(std::floor(in.right())), y1 = int(std::floor(in.bottom()));
      if (x1 > x0 && y1 > y0) covers -= QRegion(x0, y0, x1 - x0, y1 - y0);
    }
  }
  if (covers.isEmpty()) {
    hide();
    return;
  }
  // Drop feedback can lie anywhere in the grid, and a mask left from the frame would cut it off.
  // Without a drag the mask limits the overlay to the frame's line.
  if (dropping)
    clearMask();
  else
    setMask(covers);
  show();
  update();
}

void GridOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (frame) {
    p.setPen(QPen(frame_color, 1));
    p.setBrush(Qt::NoBrush);
    // A pen one pixel wide is centred on its path, so the inset by a half puts the line just
    // inside the rectangle.
    p.drawRect(qrect(*frame).adjusted(0.5, 0.5, -0.5, -0.5));
  }
  const auto& target = ws_.view().drop_target();
  if (!target) return;
  auto result = ws_.view().shown_layout();
  // Empty when the pane is not in the current layout; the feedback is then not drawn.
  auto rect_of_pane = [&](PaneId id) -> std::optional<layout::Rect> {
    for (const auto& [pane, r] : result.panes) {
      if (pane == id) return r;
    }
    return std::nullopt;
  };
  // Only edge and pane targets are drawn here. The page button and new page targets are painted by
  // PageBar.
  if (auto* edge = std::get_if<layout::drop::Edge>(&*target)) {
    auto r = rect_of_pane(edge->pane);
    if (!r) return;
    QRectF box = qrect(body::edge_box(*r, edge->edge));
    QColor fill = edge->allowed ? qcolor(ACCENT_SOFT)
                                : ui::qcolor(theme::Color::with_alpha(color(RED), 0.12f));
    p.setPen(QPen(edge->allowed ? qcolor(ACCENT) : qcolor(RED), 2));
    p.setBrush(fill);
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
    if (!edge->allowed) {
      p.setPen(qcolor(TEXT));
      p.setFont(ui::ui_font(13));
      p.drawText(box, Qt::AlignCenter, QString::fromUtf8(i18n::t(i18n::Key::drag_no_room).data()));
    }
  } else if (auto* pane = std::get_if<layout::drop::Pane>(&*target)) {
    auto r = rect_of_pane(pane->pane);
    if (!r) return;
    // The hint is centred in the part below the tab strip and the pixel after it, not in the whole
    // pane.
    QRectF body(r->x, r->y + body::STRIP_PX + 1, r->width, r->height - body::STRIP_PX - 1);
    QFont small = ui::ui_font(12);
    auto text = QString::fromUtf8(i18n::t(i18n::Key::drag_hint).data());
    QFontMetricsF fm(small);
    QSizeF size(fm.horizontalAdvance(text) + 24, fm.height() + 12);
    QRectF pill(body.center().x() - size.width() / 2, body.center().y() - size.height() / 2,
                size.width(), size.height());
    p.setPen(QPen(qcolor(LINE_STRONG), 1));
    p.setBrush(qcolor(PANEL_RAISED));
    p.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setFont(small);
    p.setPen(qcolor(TEXT_MUTED));
    p.drawText(pill, Qt::AlignCenter, text);
  }
}

PaneGrid::PaneGrid(WorkspaceWidget& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
  // Later siblings stack above earlier ones: the background stays at the bottom, but each new pane
  // lands above the overlay until sync raises that again.
  background_ = new Background(ws, this);
  overlay_ = new GridOverlay(ws, this);
}

PaneView* PaneGrid::pane(PaneId id) const {
  auto it = panes_.find(id);
  return it == panes_.end() ? nullptr : it->second;
}

void PaneGrid::resizeEvent(QResizeEvent*) {
  background_->setGeometry(rect());
  overlay_->setGeometry(rect());
}

void PaneGrid::retire(PaneView* pv) {
  // Contents shown there go back to the stash before the pane goes.
  for (auto* c : pv->content_host()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // The empty() widget belongs to the pane and goes with it. The other children would be deleted
    // along with their parent if they stayed.
    if (c != pv->empty()) {
      c->hide();
      c->setParent(ws_.stash());
    }
  }
  pv->hide();
  pv->deleteLater();
}

void PaneGrid::sync() {
  auto& v = ws_.view();
  const auto& look = ui::look::current();
  auto area = v.page_area();
  auto result = v.shown_layout();
  bool mini = v.mini().has_value();
  // In mini mode the frame is drawn only when there are at least two panes to tell apart.
  bool framed = look.focus_frame && (!mini || result.panes.size() >= 2);

  background_->setVisible(background_->shown_for_look());
  background_->update();

  auto page = v.model().pages[v.model().active].id;
  std::map<PaneId, PaneView*> keep;
  // Raising a widget repaints everything it covers: the stacking is set again only when a
  // pane or a divider is new.
  bool restack = false;
  if (page_ != page) {
    page_ = page;
    // Every pane of the page that was shown goes; the loop below builds this page's.
    for (auto& [id, pv] : panes_) retire(pv);
    panes_.clear();
  }
  for (const auto& [id, r] : result.panes) {
    PaneView* pv = pane(id);
    if (!pv) {
      pv = new PaneView(ws_, id, this);
      restack = true;
    } else {
      // A pane still in use moves from panes_ to keep. What remains in panes_ after the loop is no
      // longer in the layout and is retired.
      panes_.erase(id);
    }
    pv->sync(r, area.width, framed);
    pv->show();
    keep[id] = pv;
  }
  for (auto& [id, pv] : panes_) retire(pv);
  panes_ = std::move(keep);

  // Handles have no identity of their own: they are reused by position and given new dividers, so
  // the surplus can come off the end.
  while (dividers_.size() > result.dividers.size()) {
    auto* d = dividers_.back();
    dividers_.pop_back();
    d->hide();
    d->deleteLater();
  }
  for (std::size_t k = 0; k < result.dividers.size(); ++k) {
    if (k == dividers_.size()) {
      dividers_.push_back(new DividerHandle(ws_, this));
      restack = true;
    }
    dividers_[k]->set(result.dividers[k]);
    dividers_[k]->show();
  }
  // From bottom to top the order is background, panes, dividers, overlay. The dividers are raised
  // here and the overlay last, so that the frame and the drop feedback are not covered.
  if (restack)
    for (auto* d : dividers_) d->raise();

  // Stays empty when the focused pane is not in the layout, and the overlay then hides unless a
  // drop target is set.
  std::optional<layout::Rect> frame;
  if (framed && v.model().focus) {
    for (const auto& [id, r] : result.panes) {
      if (id == *v.model().focus) frame = body::focus_frame(r, mini);
    }
  }
  overlay_->sync(frame, ui::qcolor(look.focus_frame_color.value_or(color(GREEN))));
  if (restack) overlay_->raise();
}

}  // namespace tarnwick::workspace::widgets
