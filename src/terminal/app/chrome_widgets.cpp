/*
 * Draws and drives the window's own frame. Buttons paint through paint_asset, which turns an
 * embedded SVG into a tinted pixmap and keeps it in a cache shared by the whole process. Moving
 * and resizing are handed to the window system on a left press, so no drag state is kept here. The
 * resize grips are direct children of the window; sync_resize_grips finds them again among its
 * children and must run after each change of the window's state.
 */
#include "terminal/app/chrome_widgets.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QWindow>
#include <map>
#include <tuple>

#include "terminal/app/assets.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"

namespace tarnwick::app::chrome {

// Looked up at each call and not kept, so code that asks while painting gets the colours of the
// look in force then.
const theme::UiPalette& palette() { return *ui::look::current().palette; }

void paint_asset(QPainter& p, const QRectF& box, const std::string& path, Color color, float size) {
  // Every frame of every window paints these; each is decoded once per colour and size.
  using Key = std::tuple<std::string, uint32_t, int>;
  // Shared by all callers without a lock, and it holds pixmaps, so painting through here belongs
  // on the GUI thread.
  static std::map<Key, QPixmap> cache;
  const qreal dpr = p.device()->devicePixelRatioF();
  // Rounded to whole device pixels: size 16 at a ratio of 1.5 gives 24, size 15 at 1.25 gives
  // 18.75 and so 19. The lower bound of 1 keeps the image from being empty for a tiny size.
  const int px = std::max(1, static_cast<int>(size * dpr + 0.5));
  Key key{path, color.value, px};
  auto it = cache.find(key);
  if (it == cache.end()) {
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // When the asset does not load, the image stays transparent and is cached all the same, so
    // later paints draw nothing and do not try the load again.
    if (auto svg = assets::Assets::load(path)) {
      QSvgRenderer renderer(QByteArray::fromStdString(*svg));
      QPainter ip(&image);
      renderer.render(&ip, QRectF(0, 0, px, px));
      // SourceIn keeps the alpha the SVG left and replaces its colours, so the fill below tints
      // the shape and leaves the empty parts clear. The painter ends with this block, before the
      // image is moved from.
      ip.setCompositionMode(QPainter::CompositionMode_SourceIn);
      ip.fillRect(image.rect(), ui::qcolor(color));
    }
    QPixmap pm = QPixmap::fromImage(std::move(image));
    pm.setDevicePixelRatio(dpr);
    it = cache.emplace(std::move(key), pm).first;
  }
  // Centred in logical units: a size of 16 in a box 32 wide starts 8 from its left edge. The ratio
  // set on the pixmap makes its device pixels cover `size` units.
  p.drawPixmap(QPointF(box.x() + (box.width() - size) / 2, box.y() + (box.height() - size) / 2),
               it->second);
}

Button::Button(std::string id, QSize size, float radius, Color hover, QWidget* parent)
    : ui::motion::Fade(std::nullopt, hover, radius, parent), hover_(hover) {
  setObjectName(QString::fromStdString(id));
  setFixedSize(size);
  setCursor(Qt::PointingHandCursor);
}

void Button::set_icon(std::string path, Color color, float size) {
  // Setting the same icon again costs no repaint, so callers may call this on every refresh.
  if (path == icon_ && color == color_ && size == size_) return;
  icon_ = std::move(path);
  color_ = color;
  size_ = size;
  update();
}

// A picture wins over the icon in paint_content; a null image brings the icon back. Both share
// size_, so the icon is then drawn at the size given here.
void Button::set_picture(QImage image, float size) {
  picture_ = std::move(image);
  size_ = size;
  update();
}

// An active button hands Fade the active colour for both of its colours; nullopt hands it the
// constructor's pair again, no base colour and hover_.
void Button::set_active(std::optional<Color> active_bg) {
  active_ = active_bg.has_value();
  set_colors(active_bg, active_bg ? *active_bg : hover_);
}

// Each call adds a handler beside the earlier ones. With the button as the context object, the
// connections end when it is destroyed.
void Button::on_click(std::function<void()> fn) {
  QObject::connect(this, &ui::motion::Fade::clicked, this, std::move(fn));
}

void Button::paint_content(QPainter& p) {
  const QRectF box = rect();
  if (!picture_.isNull()) {
    QRectF target(box.x() + (box.width() - size_) / 2, box.y() + (box.height() - size_) / 2, size_,
                  size_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, picture_);
    return;
  }
  if (!icon_.empty()) paint_asset(p, box, icon_, color_, size_);
}

DragArea::DragArea(std::string id, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromStdString(id));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DragArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  // The window handle is null until the native window exists; the press is then accepted without a
  // move.
  if (auto* w = window()->windowHandle()) w->startSystemMove();
  e->accept();
}

void DragArea::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
  zoom(this);
  e->accept();
}

namespace {

class ResizeGrip : public QWidget {
 public:
  ResizeGrip(const char* id, Qt::Edges edges, Qt::CursorShape shape, QWidget* window)
      : QWidget(window), edges_(edges) {
    setObjectName(id);
    setCursor(shape);
    // Drawn by nothing: the window's own pixels show through.
    setAttribute(Qt::WA_NoSystemBackground);
    // The geometry depends on the parent's size, so place() is passed as the callback; the direct
    // call below sets the first position.
    new ui::popup::FollowParent(
        this, [this] { place(); }, true);
    place();
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    if (auto* w = window()->windowHandle()) w->startSystemResize(edges_);
    e->accept();
  }

 private:
  // Corners are squares of GRIP_CORNER, and the edges fill the space between them, so no two grips
  // overlap in a window of usual size. At 800x600 the top grip is 780x4 at (10, 0), the right one
  // 4x580 at (796, 10) and the bottom-right corner 10x10 at (790, 590).
  void place() {
    const QSize s = parentWidget()->size();
    const int e = GRIP_EDGE, c = GRIP_CORNER;
    const bool left = edges_ & Qt::LeftEdge, right = edges_ & Qt::RightEdge;
    const bool top = edges_ & Qt::TopEdge, bottom = edges_ & Qt::BottomEdge;
    const bool corner = (left || right) && (top || bottom);
    int x = 0, y = 0, w = 0, h = 0;
    if (corner) {
      w = h = c;
      x = left ? 0 : s.width() - c;
      y = top ? 0 : s.height() - c;
    } else if (top || bottom) {
      x = c;
      // A window narrower than two corners would give a negative width; the edge shrinks to
      // nothing instead.
      w = std::max(0, s.width() - 2 * c);
      h = e;
      y = top ? 0 : s.height() - e;
    } else {
      y = c;
      h = std::max(0, s.height() - 2 * c);
      w = e;
      x = left ? 0 : s.width() - e;
    }
    setGeometry(x, y, w, h);
  }

  Qt::Edges edges_;
};

}  // namespace

void add_resize_grips(QWidget* window) {
  struct Grip {
    const char* id;
    Qt::Edges edges;
    Qt::CursorShape shape;
  };
  static const Grip grips[] = {
      {"resize-top", Qt::TopEdge, Qt::SizeVerCursor},
      {"resize-bottom", Qt::BottomEdge, Qt::SizeVerCursor},
      {"resize-left", Qt::LeftEdge, Qt::SizeHorCursor},
      {"resize-right", Qt::RightEdge, Qt::SizeHorCursor},
      {"resize-top-left", Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor},
      {"resize-bottom-right", Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor},
      {"resize-top-right", Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor},
      {"resize-bottom-left", Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor},
  };
  // The window owns the grips as their parent. A child added to a window already on screen stays
  // hidden until it is shown, which the sync below does.
  for (const auto& g : grips) new ResizeGrip(g.id, g.edges, g.shape, window);
  sync_resize_grips(window);
}

void sync_resize_grips(QWidget* window) {
  const bool fixed = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
  // The grip class has no meta-object of its own, so a lookup by type would match every child
  // widget and hide the whole window body with the grips.
  for (auto* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    auto* grip = dynamic_cast<ResizeGrip*>(child);
    if (!grip) continue;
    grip->setVisible(!fixed);
    // Raised again on each sync, so that widgets added to the window since the last one do not
    // cover the grips.
    if (!fixed) grip->raise();
  }
}

void zoom(QWidget* w) {
  auto* top = w->window();
  if (top->isMaximized()) {
    top->showNormal();
  } else {
    top->showMaximized();
  }
}

}  // namespace tarnwick::app::chrome
