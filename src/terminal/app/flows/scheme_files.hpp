#pragma once

// The file pickers of the colour-scheme actions: several scheme files to import, one path to
// export to. Both answer once, later, on the UI thread (nothing when cancelled or closed); the
// program uses Qt's non-blocking file dialogs, tests put their own answers in.

#include <QPointer>
#include <filesystem>
#include <functional>
#include <vector>

#include "base/oneshot.hpp"

class QWidget;

namespace tarnwick::app::schemes {

using PickedFiles = base::Answer<std::vector<std::filesystem::path>>;
using PickedFile = base::Answer<std::filesystem::path>;

struct Pickers {
  // Existing files only, several at once.
  std::function<PickedFiles(QWidget* parent)> open_files;
  // A path to save to, starting in `folder` with `suggested` as the file name.
  std::function<PickedFile(QWidget* parent, const std::filesystem::path& folder,
                           const std::string& suggested)>
      save_file;
};

// The pickers the scheme actions use; tests swap in their own and restore `qt_pickers()`.
Pickers& pickers();
Pickers qt_pickers();

}  // namespace tarnwick::app::schemes
