#pragma once

// Notices outside edits of settings.toml: the folder is watched (the store and most editors
// replace the file whole, which a watch on the file alone would lose), a change is looked at once
// it has been quiet for a moment, and a once-a-second comparison catches what the watch misses.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>

class QFileSystemWatcher;

namespace tarnwick::app {

class SettingsWatch : public QObject {
 public:
  // How long the folder must be quiet before the file is read: an editor that writes in place
  // is then done, so a half-written file is not taken for the user's settings.
  static constexpr std::chrono::milliseconds SETTLE{150};

  SettingsWatch(std::filesystem::path file, std::chrono::milliseconds period,
                std::function<void()> check);
  ~SettingsWatch() override;

 private:
  void noticed();
  void rewatch();

  std::filesystem::path file_;
  std::function<void()> check_;
  QFileSystemWatcher* watcher_;
  QTimer periodic_;
  QTimer settle_;
};

}  // namespace tarnwick::app
