#pragma once

// The pool picture work runs on: decoding remote pictures, drawing SVG documents, preparing
// the window background and the app icon. It is its own, so a slow or large picture never holds
// up the shared pool the editor, the schemes and the font scans use, and it runs two jobs at a
// time, so two large pictures at once are the most memory it ever takes.
// A view that starts a job hands it a `Cancel` and cancels it when it closes: a job that has
// not started by then does nothing, one that runs stops at its next check.

#include <QThreadPool>
#include <atomic>
#include <memory>

namespace tarnwick::backdrop {

QThreadPool& picture_pool();

class Cancel {
 public:
  Cancel() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
  void cancel() const { flag_->store(true, std::memory_order_relaxed); }
  bool cancelled() const { return flag_->load(std::memory_order_relaxed); }
  // For code below the application that takes a plain flag (picture::svg).
  const std::atomic<bool>* flag() const { return flag_.get(); }

 private:
  std::shared_ptr<std::atomic<bool>> flag_;
};

}  // namespace tarnwick::backdrop
