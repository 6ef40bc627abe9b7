/*
 * Times the events the application delivers and feeds them to the journal. `notify` brackets the
 * normal delivery with the step timer's `begin` and `end`, sorts the event into a kind and records
 * the time worked. An update request to a top-level widget also counts as a frame. The
 * dispatcher's signals mark the waits, which the step timer takes out of a running step and the
 * journal uses to seal its interval.
 */
#include "terminal/diag/timed_app.hpp"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include "terminal/diag/frame_stats.hpp"
#include "terminal/diag/perf.hpp"

namespace tarnwick::diag::perf {
namespace {

struct Kind {
  Step::Kind kind;
  const char* detail;
};

Kind classify(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return {Step::Kind::Input, "mouse"};
    case QEvent::Wheel: return {Step::Kind::Input, "wheel"};
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: return {Step::Kind::Input, "key"};
    case QEvent::InputMethod: return {Step::Kind::Input, "input method"};
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return {Step::Kind::Input, "touch"};
    case QEvent::UpdateRequest:
    case QEvent::Paint: return {Step::Kind::Draw, ""};
    case QEvent::Timer:
    case QEvent::MetaCall: return {Step::Kind::Task, ""};
    default: return {Step::Kind::Action, ""};
  }
}

}  // namespace

TimedApplication::TimedApplication(int& argc, char** argv) : QApplication(argc, argv) {
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      const auto now = Clock::now();
      steps_.blocked(now);
      journal().idle(now);
    });
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, this,
                     [this] { steps_.awake(Clock::now()); });
  }
}

bool TimedApplication::notify(QObject* receiver, QEvent* event) {
  const auto start = Clock::now();
  // An event that a handler sends directly arrives at the same loop level; its time is already
  // part of the outer step, so it is delivered without one of its own.
  if (!steps_.begin(QThread::currentThread()->loopLevel(), start))
    return QApplication::notify(receiver, event);
  const auto type = event->type();
  // A receiver may delete itself while handling its event (a deferred delete): what is needed of
  // it is read before, and afterwards only its address is kept, never followed.
  const QWidget* window = nullptr;
  if (type == QEvent::UpdateRequest && receiver->isWidgetType()) {
    auto* w = static_cast<QWidget*>(receiver);
    if (w->isWindow()) window = w;
  }
  const bool result = QApplication::notify(receiver, event);
  const auto end = Clock::now();
  const auto worked = steps_.end(end);
  const Kind k = classify(type);
  std::string detail = k.detail;
  if (k.kind == Step::Kind::Task || k.kind == Step::Kind::Action) {
    detail = k.kind == Step::Kind::Task ? (type == QEvent::Timer ? "timer" : "queued call")
                                        : "event " + std::to_string(int(type));
  }
  // The start is moved so that the step's length equals the work: 80 ms worked in a 500 ms
  // delivery is entered as the last 80 ms.
  journal().step(k.kind, std::move(detail), end - worked, end, window);
  if (window) {
    // Must follow the step above, because presenting seals the interval and the draw has to be in
    // it.
    journal().presented(window, end);
    frame_stats::frame(window, start, end);
  }
  return result;
}

}  // namespace tarnwick::diag::perf
