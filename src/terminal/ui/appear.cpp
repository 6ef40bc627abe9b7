#include "terminal/ui/appear.hpp"

#include <cmath>

#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "terminal/ui/motion.hpp"

namespace tarnwick::ui::motion {
namespace {

QWidget* column_around(QWidget* element) {
  auto* wrapper = new QWidget(element->parentWidget());
  auto* layout = new QVBoxLayout(wrapper);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(element);
  return wrapper;
}

}  // namespace

void appear_in(QWidget* container) {
  auto* effect = new QGraphicsOpacityEffect(container);
  effect->setOpacity(0);
  container->setGraphicsEffect(effect);
  auto apply = [container, effect](double elapsed) {
    const AppearFrame f = appear_at(elapsed);
    effect->setOpacity(f.opacity);
    if (auto* layout = container->layout()) {
      QMargins m = layout->contentsMargins();
      m.setTop(static_cast<int>(std::lround(f.margin_top)));
      layout->setContentsMargins(m);
    }
  };
  apply(0);
  auto* timer = new QTimer(container);
  timer->setInterval(16);
  const double start = now_ms();
  QObject::connect(timer, &QTimer::timeout, container, [=] {
    const double elapsed = now_ms() - start;
    apply(elapsed);
    if (elapsed >= kAppearMs) {
      // Done: no effect left to slow down drawing, no more frames.
      timer->stop();
      timer->deleteLater();
      container->setGraphicsEffect(nullptr);
    }
  });
  timer->start();
}

QWidget* appear(QWidget* element) {
  if (reduce_motion()) return element;
  QWidget* wrapper = column_around(element);
  appear_in(wrapper);
  return wrapper;
}

QWidget* appear_dialog(QWidget* card) {
  QWidget* wrapper = column_around(card);
  wrapper->setMinimumHeight(0);
  if (!reduce_motion()) appear_in(wrapper);
  return wrapper;
}

}  // namespace tarnwick::ui::motion
