#pragma once

// Runs the Qt event loop until `done` holds, waking every 10 ms to ask again; false after `ms`.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace tarnwick::bench {

inline bool pump_until(const std::function<bool()>& done, int ms = 600000) {
  QElapsedTimer timer;
  timer.start();
  QTimer wake;
  wake.start(10);
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

}  // namespace tarnwick::bench
