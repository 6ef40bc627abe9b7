#include "terminal/app/flows/settings_watch.hpp"

#include <QFileSystemWatcher>

namespace tarnwick::app {

SettingsWatch::SettingsWatch(std::filesystem::path file, std::chrono::milliseconds period,
                             std::function<void()> check)
    : file_(std::move(file)), check_(std::move(check)), watcher_(new QFileSystemWatcher(this)) {
  periodic_.setInterval(period);
  connect(&periodic_, &QTimer::timeout, this, [this] { check_(); });
  periodic_.start();
  settle_.setSingleShot(true);
  settle_.setInterval(SETTLE);
  connect(&settle_, &QTimer::timeout, this, [this] {
    rewatch();
    check_();
  });
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { noticed(); });
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { noticed(); });
  rewatch();
}

SettingsWatch::~SettingsWatch() = default;

void SettingsWatch::noticed() {
  // Every further notice pushes the reading back, so it comes after the last write.
  settle_.start();
}

void SettingsWatch::rewatch() {
  const QString dir = QString::fromStdString(file_.parent_path().string());
  const QString file = QString::fromStdString(file_.string());
  if (!watcher_->directories().contains(dir)) watcher_->addPath(dir);
  // A replaced file is a new file: the watch on the old one ended with it.
  if (!watcher_->files().contains(file) && std::filesystem::exists(file_)) watcher_->addPath(file);
}

}  // namespace tarnwick::app
