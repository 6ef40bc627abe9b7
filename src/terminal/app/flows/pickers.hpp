#pragma once

// The program's one file and folder picker service: several files (a scheme import), one file
// (a picture), one folder (the session-log folder, the data directory), several folders (an
// upload) and a path to save to (an export). Each answers once, later, on the UI thread (nothing
// when cancelled or closed); the program uses Qt's non-blocking file dialogs, tests put their own
// answers in.

#include <QPointer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/oneshot.hpp"

class QWidget;

namespace tarnwick::app {

using PickedFiles = base::Answer<std::vector<std::filesystem::path>>;
using PickedFile = base::Answer<std::filesystem::path>;

struct Pickers {
  // Existing files only, several at once.
  std::function<PickedFiles(QWidget* parent)> open_files;
  // One existing file.
  std::function<PickedFile(QWidget* parent)> open_file;
  // One folder.
  std::function<PickedFile(QWidget* parent)> pick_folder;
  // Several folders at once (an upload of folders).
  std::function<PickedFiles(QWidget* parent)> pick_folders;
  // A path to save to, starting in `folder` with `suggested` as the file name.
  std::function<PickedFile(QWidget* parent, const std::filesystem::path& folder,
                           const std::string& suggested)>
      save_file;
};

// The pickers every flow uses; tests swap in their own and restore `qt_pickers()`.
Pickers& pickers();
Pickers qt_pickers();

}  // namespace tarnwick::app
