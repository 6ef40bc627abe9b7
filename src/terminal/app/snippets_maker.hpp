#pragma once

// The snippets tab as the program makes it: on the shell's one library, with its dialogs made
// here, in the layer that knows them.

#include <memory>

namespace tarnwick::content {
class Content;
}

namespace tarnwick::app {

class Shell;

std::shared_ptr<content::Content> snippets_tab(Shell& shell);

}  // namespace tarnwick::app
