#pragma once

// Hands a file, a folder or a link to the desktop's opener. The opener and what it starts get
// the core-file limit the program started with, not the program's own.

class QUrl;

namespace tarnwick::ui {

bool desktop_open(const QUrl& url);

}  // namespace tarnwick::ui
