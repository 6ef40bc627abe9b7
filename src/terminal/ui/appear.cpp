#include "terminal/ui/appear.hpp"

#include <cmath>
#include <cstddef>

#include <QGraphicsEffect>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <sys/mman.h>

#include "terminal/ui/motion.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::ui::motion {
namespace {

constexpr char kTimer[] = "appear-timer";

void apply_frame(QWidget* container, Fading* effect, double elapsed) {
  const AppearFrame f = appear_at(elapsed);
  if (effect) effect->set_opacity(f.opacity);
  if (auto* layout = container->layout()) {
    QMargins m = layout->contentsMargins();
    m.setTop(static_cast<int>(std::lround(f.margin_top)));
    layout->setContentsMargins(m);
  }
}

void finish(QWidget* container, QTimer* timer) {
  // Done: no effect left to slow down drawing, no more frames.
  timer->stop();
  timer->deleteLater();
  container->setGraphicsEffect(nullptr);
}

// Each wrapper is made once and reparenting a card costs a restyle of all its widgets, so the
// wrapper is made where it goes and the card moves once.
QWidget* column_around(QWidget* element, QWidget* parent) {
  auto* wrapper = new QWidget(parent);
  auto* layout = new QVBoxLayout(wrapper);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(element);
  return wrapper;
}

// A cleared picture to draw a fading widget into, in memory kept from the last one. A fading
// widget inside another one gets memory of its own while the outer one is drawing.
class Canvas {
 public:
  Canvas(QSize size, qreal dpr) {
    const qsizetype line = qsizetype{size.width()} * 4;
    const auto need = static_cast<std::size_t>(line) * static_cast<std::size_t>(size.height());
    Memory& m = memory();
    kept_ = !m.busy && (need <= m.capacity || m.grow(need));
    if (kept_) {
      m.busy = true;
      m.image = QImage(m.bytes, size.width(), size.height(), line, kFormat);
    }
    QImage& i = image();
    if (!kept_) i = QImage(size, kFormat);
    i.setDevicePixelRatio(dpr);
    i.fill(Qt::transparent);
  }
  ~Canvas() {
    if (!kept_) return;
    memory().image = QImage();
    memory().busy = false;
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  QImage& image() { return kept_ ? memory().image : own_; }

 private:
  static constexpr auto kFormat = QImage::Format_ARGB32_Premultiplied;
  // Mapped with its pages in place: touched one by one, each new page costs a fault, and on
  // some virtual machines a fault costs tens of microseconds (a millisecond and more for a
  // dialog's card), all on the first frame of the first dialog.
  struct Memory {
    uchar* bytes = nullptr;
    std::size_t capacity = 0;
    QImage image;
    bool busy = false;
    bool grow(std::size_t need) {
      if (bytes) ::munmap(bytes, capacity);
      bytes = nullptr;
      capacity = 0;
      void* p = ::mmap(nullptr, need, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
      if (p == MAP_FAILED) return false;
      bytes = static_cast<uchar*>(p);
      capacity = need;
      return true;
    }
  };
  static Memory& memory() {
    static Memory m;
    return m;
  }
  bool kept_ = false;
  QImage own_;
};

}  // namespace

void appear_in(QWidget* container) {
  auto* effect = new Fading(container);
  effect->set_opacity(0);
  container->setGraphicsEffect(effect);
  apply_frame(container, effect, 0);
  auto* timer = new QTimer(container);
  timer->setObjectName(QString::fromLatin1(kTimer));
  timer->setInterval(16);
  const double start = now_ms();
  QObject::connect(timer, &QTimer::timeout, container, [=] {
    const double elapsed = now_ms() - start;
    apply_frame(container, effect, elapsed);
    if (elapsed >= kAppearMs) finish(container, timer);
  });
  timer->start();
}

void settle(QWidget* container) {
  auto* timer =
      container->findChild<QTimer*>(QString::fromLatin1(kTimer), Qt::FindDirectChildrenOnly);
  if (!timer || !timer->isActive()) return;
  apply_frame(container, nullptr, kAppearMs);
  finish(container, timer);
}

Fading::Fading(QWidget* target) : QGraphicsEffect(target), target_(target) {}

void Fading::set_opacity(double o) {
  if (o == opacity_) return;
  opacity_ = o;
  update();
}

void Fading::draw(QPainter* painter) {
  if (opacity_ <= 0) return;
  if (opacity_ >= 1) {
    drawSource(painter);
    return;
  }
  // As Qt's effects take their source's picture: the widget's rectangle where the painter puts
  // it, at the painter's pixel ratio, the widget drawn with its children.
  const QRect device = painter->worldTransform().mapRect(QRectF(target_->rect())).toAlignedRect();
  const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
  const QSize size = device.size() * dpr;
  if (size.isEmpty()) return;
  Canvas canvas(size, dpr);
  target_->render(&canvas.image(), QPoint(), QRegion(), QWidget::DrawChildren);
  painter->save();
  painter->setOpacity(opacity_);
  painter->setWorldTransform(QTransform());
  draw_in_bands(*painter, device.topLeft(), canvas.image());
  painter->restore();
}

QWidget* appear(QWidget* element) {
  if (reduce_motion()) return element;
  QWidget* wrapper = column_around(element, element->parentWidget());
  appear_in(wrapper);
  return wrapper;
}

QWidget* appear_dialog(QWidget* card, QWidget* parent) {
  QWidget* wrapper = column_around(card, parent ? parent : card->parentWidget());
  wrapper->setMinimumHeight(0);
  if (!reduce_motion()) appear_in(wrapper);
  return wrapper;
}

}  // namespace tarnwick::ui::motion
