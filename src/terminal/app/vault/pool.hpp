#pragma once

// The one background thread of vault work: key derivation, vault writes and key-file reads
// never run on the UI thread, and one thread keeps them in the order they were asked for.

#include <functional>
#include <memory>
#include <utility>

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

namespace tarnwick::app::vaults {

QThreadPool& pool();

// Runs `work` on the vault thread and hands its result to `done` on the UI thread. `done` runs
// once the work ended, also when the shell or the window went meanwhile (it checks itself); it
// is skipped only when the application object is gone.
template <class R>
void on_pool(std::function<R()> work, std::function<void(R)> done) {
  auto* watcher = new QFutureWatcher<R>(QCoreApplication::instance());
  QObject::connect(watcher, &QFutureWatcher<R>::finished, watcher,
                   [watcher, done = std::move(done)]() mutable {
                     watcher->deleteLater();
                     done(watcher->future().takeResult());
                   });
  watcher->setFuture(QtConcurrent::run(&pool(), [work = std::move(work)] { return work(); }));
}

}  // namespace tarnwick::app::vaults
