#pragma once

// The real pointer on an X server (Xvfb in CI), moved through xdotool, for tests that need Qt's
// own drag loop rather than synthetic events.

#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::testing::x11 {

inline void xdotool(QStringList args) { QProcess::execute("xdotool", args); }

inline QStringList xy(QPoint p) { return {QString::number(p.x()), QString::number(p.y())}; }

// Why the real pointer cannot be used here, or nothing when it can.
inline std::optional<std::string> missing() {
  if (QGuiApplication::platformName() != "xcb" || qgetenv("DISPLAY").isEmpty())
    return "needs an X display and the xcb platform";
  if (QProcess::execute("xdotool", {"version"}) != 0) return "needs xdotool";
  return std::nullopt;
}

struct Step {
  std::function<void()> act;
  std::function<bool()> done;
};

// Each step acts, then waits for what it should have caused. A drag runs its own event loop, so
// the steps are driven from a timer that keeps running inside it. Returns how many steps finished
// within 20 s; when not all did, the button is let go so later tests start with it up.
inline std::size_t run(const std::vector<Step>& steps) {
  std::size_t next = 0;
  bool acted = false;
  QTimer driver;
  driver.setInterval(20);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (next >= steps.size()) return;
    if (!acted) {
      steps[next].act();
      acted = true;
    } else if (steps[next].done()) {
      ++next;
      acted = false;
    }
  });
  driver.start();
  const bool finished = QTest::qWaitFor([&] { return next >= steps.size(); }, 20000);
  driver.stop();
  if (!finished) xdotool({"mouseup", "1"});
  return next;
}

}  // namespace tarnwick::testing::x11
