/*
 * Lets the user pick a square of a picture by dragging and zooming, with live previews, and cuts
 * that square out as an icon. Three scales meet here: source pixels, pixels of a reduced display
 * copy, and widget pixels; `scale` leads from the first to the second and `zoom` from the second
 * to the third. Pointer, wheel and buttons change the one Geometry in IconCrop, and redraw() then
 * repaints the views, which read it back. Saving reports the square in source pixels, so the
 * reduced copy costs no quality.
 */
#include "terminal/dialogs/icon_crop.hpp"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "i18n/i18n.hpp"
#include "terminal/backdrop/pixels.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::dialogs::icon_crop {

namespace {

using K = i18n::Key;

// Rounded halves away from zero; negative gives 0.
int whole(double v) { return v <= 0 ? 0 : static_cast<int>(std::lround(v)); }

}  // namespace

// Fits the longer side to kShownMax and never enlarges: a source twice that long gets scale 0.5, a
// smaller one keeps scale 1 and its own size. Sides are raised to at least 1, so an empty image
// causes no division by zero.
Geometry Geometry::start(int source_w, int source_h) {
  Geometry g;
  g.source_w = std::max(source_w, 1);
  g.source_h = std::max(source_h, 1);
  g.scale = std::min(float(kShownMax) / float(std::max(g.source_w, g.source_h)), 1.0f);
  g.w = g.scale < 1 ? float(std::max(whole(g.source_w * double(g.scale)), 1)) : float(g.source_w);
  g.h = g.scale < 1 ? float(std::max(whole(g.source_h * double(g.scale)), 1)) : float(g.source_h);
  g.reset();
  return g;
}

// At this zoom the square's side, kView / zoom, equals the shorter side of the copy, so the
// picture still fills the view.
float Geometry::z_min() const { return kView / std::min(w, h); }
// The closest zoom shows kMinSide source pixels. For a source smaller than that the limit would
// fall below z_min(), so it is raised to keep the range valid for std::clamp.
float Geometry::z_max() const { return std::max(kView / (scale * kMinSide), z_min()); }

void Geometry::clamp() {
  // Zoom comes first because the square's side, and with it the room left for x and y, depends on
  // it.
  zoom = std::clamp(zoom, z_min(), z_max());
  const float side = kView / zoom;
  x = std::clamp(x, 0.0f, std::max(w - side, 0.0f));
  y = std::clamp(y, 0.0f, std::max(h - side, 0.0f));
}

// The largest square, centred: a 300 × 200 copy gives side 200, x 50 and y 0.
void Geometry::reset() {
  zoom = z_min();
  x = (w - kView / zoom) / 2;
  y = (h - kView / zoom) / 2;
  clamp();
}

void Geometry::zoom_by(float factor) {
  const float old = zoom;
  const float fresh = std::min(z_max(), std::max(z_min(), old * factor));
  // Keeps the centre of the square in place: side 200 at x 50 zoomed by 2 becomes side 100 at x
  // 100, both centred on 150. The zoom is limited before the shift, so at a limit nothing moves;
  // near an edge clamp() may still shift the centre.
  x += (kView / old) / 2 - (kView / fresh) / 2;
  y += (kView / old) / 2 - (kView / fresh) / 2;
  zoom = fresh;
  clamp();
}

// `from` is the square's corner at the press and `moved` the whole way since, in widget pixels.
// The picture follows the pointer, so the square goes the other way: 30 to the right at zoom 2
// moves it 15 to the left.
void Geometry::drag(QPointF from, QPointF moved) {
  x = float(from.x() - moved.x() / zoom);
  y = float(from.y() - moved.y() / zoom);
  clamp();
}

Cut Geometry::cut() const {
  int side = whole(kView / zoom / scale);
  side = side == 0 ? 1 : std::min(side, std::min(source_w, source_h));
  Cut c;
  c.side = side;
  // Side and corner are rounded separately and can overshoot together: in a 101 pixel wide source
  // at scale 1, side 50.5 and x 50.5 both round to 51, so x is pulled back to 50.
  c.x = std::max(std::min(whole(x / scale), source_w - side), 0);
  c.y = std::max(std::min(whole(y / scale), source_h - side), 0);
  return c;
}

QImage cut_out(const QImage& source, const Cut& c) {
  const picture::Rgba px = backdrop::to_rgba(source);
  return backdrop::to_image(
      picture::cut(px, c.x, c.y, c.side, c.side, kIconSide, picture::Filter::Lanczos3));
}

// Takes its size from Geometry::start, so the copy matches the geometry computed for the same
// source; w and h are already whole there.
QImage display_copy(const QImage& source) {
  const Geometry g = Geometry::start(source.width(), source.height());
  if (g.scale >= 1) return source.convertToFormat(QImage::Format_RGBA8888);
  return backdrop::to_image(
      picture::resize(backdrop::to_rgba(source), int(g.w), int(g.h), picture::Filter::Triangle));
}

namespace {

// The display copy placed so that the current square fills an s × s box.
void paint_placed(QPainter& p, const Geometry& g, const QImage& shown, float s) {
  // Widget pixels per copy pixel. The square's side kView / zoom times k is s, so viewport and
  // previews show the same part at different sizes.
  const float k = s / kView * g.zoom;
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(-g.x * k, -g.y * k, g.w * k, g.h * k), shown);
}

// The viewport and the small previews: they paint from the dialog and pass the pointer on.
class Placed : public QWidget {
 public:
  Placed(std::weak_ptr<IconCrop> crop, int side, bool viewport)
      : crop_(std::move(crop)), side_(side), viewport_(viewport) {
    setFixedSize(side, side);
    if (viewport) {
      setObjectName(QStringLiteral("icon-crop-view"));
      setCursor(Qt::OpenHandCursor);
    } else {
      setObjectName(QStringLiteral("icon-crop-preview-%1").arg(side));
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    auto crop = crop_.lock();
    if (!crop) return;
    const auto& pal = *ui::look::current().palette;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const float radius = viewport_ ? 8 : std::max(2.0f, side_ / 8.0f);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setClipPath(clip);
    p.fillRect(rect(), ui::qcolor(pal.surface));
    paint_placed(p, crop->geometry(), crop->shown(), float(side_));
    // The border is drawn unclipped, or the outer half of its line would be cut away.
    p.setClipping(false);
    p.setPen(QPen(ui::qcolor(pal.border_strong), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  }
  void mousePressEvent(QMouseEvent* e) override {
    auto crop = crop_.lock();
    if (!viewport_ || !crop || e->button() != Qt::LeftButton) return;
    crop->press(e->position());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Passes on whether the left button is still down, so that a drag whose release never arrived
    // can end.
    if (auto crop = crop_.lock(); viewport_ && crop)
      crop->move(e->position(), e->buttons() & Qt::LeftButton);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (auto crop = crop_.lock(); viewport_ && crop && e->button() == Qt::LeftButton)
      crop->release();
  }
  void wheelEvent(QWheelEvent* e) override {
    auto crop = crop_.lock();
    if (!viewport_ || !crop) return;
    // Lines or pixels: either way only the sign counts.
    const QPoint px = e->pixelDelta(), deg = e->angleDelta();
    crop->wheel(float(!px.isNull() ? px.y() : deg.y()));
    e->accept();
  }

 private:
  std::weak_ptr<IconCrop> crop_;
  int side_;
  bool viewport_;
};

}  // namespace

IconCrop::IconCrop(QImage source, QImage shown)
    : source_(std::move(source)),
      shown_(std::move(shown)),
      geometry_(Geometry::start(source_.width(), source_.height())) {
  // The geometry is measured on the copy actually drawn.
  if (!shown_.isNull()) {
    geometry_.w = float(shown_.width());
    geometry_.h = float(shown_.height());
    // The zoom limits depend on w and h, so the start position is computed again; scale still
    // comes from the source.
    geometry_.reset();
  }
}

IconCrop::~IconCrop() = default;

void IconCrop::redraw() {
  for (auto& v : views_)
    if (v) v->update();
}

void IconCrop::zoom_by(float factor) {
  geometry_.zoom_by(factor);
  redraw();
}

void IconCrop::reset() {
  geometry_.reset();
  redraw();
}

void IconCrop::press(QPointF at) {
  // Keeps the corner from the press, and move() works from there rather than step by step. A
  // pointer that runs past the edge and comes back finds the picture under it again.
  drag_ = Drag{at, QPointF(geometry_.x, geometry_.y)};
  redraw();
}

void IconCrop::move(QPointF at, bool held) {
  if (!drag_) return;
  if (!held) {
    // Let go outside the viewport: the drag ends where it was.
    drag_.reset();
    return;
  }
  geometry_.drag(drag_->from, at - drag_->at);
  redraw();
}

void IconCrop::release() { drag_.reset(); }

void IconCrop::wheel(float dy) {
  if (dy > 0) {
    zoom_by(kZoomStep);
  } else if (dy < 0) {
    zoom_by(1 / kZoomStep);
  }
}

// Cuts from the full source, not from the display copy.
QImage IconCrop::crop() const { return cut_out(source_, geometry_.cut()); }

void IconCrop::save() { events_.send(IconCropEvent{geometry_.cut()}); }
void IconCrop::cancel() { events_.send(IconCropEvent{}); }

// Needs the object to be owned by a shared_ptr: otherwise `weak` is empty, the views paint nothing
// and the buttons do nothing. The widgets hold only weak references, so they do not keep the
// dialog alive.
QWidget* IconCrop::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<IconCrop> weak = weak_from_this();
  // Starts the list afresh, so redraw() reaches the views of the latest render.
  views_.clear();
  auto* body = new QWidget;
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(24);
  auto* view = new Placed(weak, int(kView), true);
  views_.emplace_back(view);
  row->addWidget(view, 0, Qt::AlignTop);

  auto* side = new QWidget;
  auto* col = new QVBoxLayout(side);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(16);
  auto* small_part = new QWidget;
  auto* small_col = new QVBoxLayout(small_part);
  small_col->setContentsMargins(0, 0, 0, 0);
  small_col->setSpacing(8);
  small_col->addWidget(
      ui::controls::small(std::string(i18n::t(K::icon_crop_preview)), p.text_secondary));
  auto* previews = new QWidget;
  auto* prow = new QHBoxLayout(previews);
  prow->setContentsMargins(0, 0, 0, 0);
  prow->setSpacing(12);
  for (int s : {16, 32, 48, 96}) {
    auto* v = new Placed(weak, s, false);
    views_.emplace_back(v);
    prow->addWidget(v, 0, Qt::AlignBottom);
  }
  prow->addStretch(1);
  small_col->addWidget(previews);
  col->addWidget(small_part);

  auto* buttons = new QWidget;
  auto* brow = new QHBoxLayout(buttons);
  brow->setContentsMargins(0, 0, 0, 0);
  brow->setSpacing(8);
  auto add = [&](const char* id, ui::Btn kind, K label, std::function<void(IconCrop&)> act) {
    auto* b = ui::controls::button(id, kind, std::string(i18n::t(label)), p);
    // The button is also the context object, so the connection ends with it.
    QObject::connect(b, &ui::controls::Button::clicked, b, [weak, act] {
      if (auto self = weak.lock()) act(*self);
    });
    brow->addWidget(b);
  };
  // The inverse of the zoom-in factor, so one step each way cancels out unless a limit intervenes.
  add("zoom-out", ui::Btn::Secondary, K::icon_crop_zoom_out,
      [](IconCrop& c) { c.zoom_by(1 / kZoomStep); });
  add("zoom-in", ui::Btn::Secondary, K::icon_crop_zoom_in,
      [](IconCrop& c) { c.zoom_by(kZoomStep); });
  add("zoom-reset", ui::Btn::Ghost, K::icon_crop_reset, [](IconCrop& c) { c.reset(); });
  brow->addStretch(1);
  col->addWidget(buttons);
  col->addStretch(1);
  row->addWidget(side, 1);

  dialog::DialogParts parts;
  parts.title = std::string(i18n::t(K::icon_crop_title));
  parts.subtitle = std::string(i18n::t(K::icon_crop_subtitle));
  parts.body = body;
  parts.width = 600;
  auto* cancel =
      ui::controls::button("cancel", ui::Btn::Ghost, std::string(i18n::t(K::form_cancel)), p);
  QObject::connect(cancel, &ui::controls::Button::clicked, cancel, [weak] {
    if (auto self = weak.lock()) self->cancel();
  });
  auto* save =
      ui::controls::button("save", ui::Btn::Primary, std::string(i18n::t(K::form_save)), p);
  QObject::connect(save, &ui::controls::Button::clicked, save, [weak] {
    if (auto self = weak.lock()) self->save();
  });
  parts.right = {cancel, save};
  // The frame's close button takes the same path as Cancel.
  return dialog::dialog(std::move(parts), p, [weak] {
    if (auto self = weak.lock()) self->cancel();
  });
}

}  // namespace tarnwick::dialogs::icon_crop
