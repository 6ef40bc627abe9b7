#pragma once

// The program's application object: every event it delivers on the UI thread is one step of the
// timing journal (input, drawing, tasks and other actions), and the event loop's going idle or a
// window's frame being painted seals the journal's interval.

#include <QApplication>

namespace tarnwick::diag::perf {

class TimedApplication : public QApplication {
 public:
  TimedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  int depth_ = 0;
};

}  // namespace tarnwick::diag::perf
