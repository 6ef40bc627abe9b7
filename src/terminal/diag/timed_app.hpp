#pragma once

// The program's application object: every event it delivers on the UI thread is one step of the
// timing journal (input, drawing, tasks and other actions), and the event loop's going idle or a
// window's frame being painted seals the journal's interval. An event loop a handler runs (a
// drag) is not that handler's work: its events are steps of their own.

#include <QApplication>

#include "terminal/diag/step_timer.hpp"

namespace tarnwick::diag::perf {

class TimedApplication : public QApplication {
 public:
  TimedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  StepTimer steps_;
};

}  // namespace tarnwick::diag::perf
