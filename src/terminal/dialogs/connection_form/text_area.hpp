#pragma once

// The multi-line text input of the start-up commands: monospace, growing with its lines between
// a least and a most number of rows, Enter a line break like in any editor.

#include <string>

class QPlainTextEdit;

namespace tarnwick::dialogs::connection_form {

QPlainTextEdit* text_area(const std::string& text, const std::string& placeholder, int min_rows,
                          int max_rows);
std::string text_of(const QPlainTextEdit* area);

}  // namespace tarnwick::dialogs::connection_form
