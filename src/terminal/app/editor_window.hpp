#pragma once

// The editor window: remote files opened from a file browser get a tab of their own there (a
// text editor, or an image viewer for a picture), and the tab that shows a file already is only
// selected. The shell keeps the window's mark.

#include <memory>

#include "terminal/content/content.hpp"
#include "terminal/content/open_file.hpp"

namespace tarnwick::content::editor {
struct Hooks;
}

namespace tarnwick::workspace {
class WorkspaceView;
}

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::app::editor_window {

// The editor's questions, put with the shell's confirmation dialog.
content::editor::Hooks editor_hooks(Shell& shell);

// The file's tab: an image tab for a picture, else an editor tab.
content::ContentView make_tab(Shell& shell, content::OpenFile file);

// Adds the file's tab to the workspace: in its focused pane, else where new tabs go.
void add_file(Shell& shell, workspace::WorkspaceView& view, content::OpenFile file);

// A workspace's request to open a remote file: the editor window's tab of the file is
// selected, or a tab is added there; without a usable editor window a new one opens with the
// file (1000 × 680, centred, titled "Editor") and takes the mark.
void open_file(Shell& shell, content::OpenFile file);

}  // namespace tarnwick::app::editor_window
