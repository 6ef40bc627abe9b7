#pragma once

// The one place the editor's text area is made: whatever kind of plain-text editor the program
// has for a file of that name. Callers use only QPlainTextEdit's own interface on it.

#include <string_view>

class QPlainTextEdit;
class QWidget;

namespace tarnwick::content::editor {

QPlainTextEdit* make_text_area(std::string_view file_name, QWidget* parent);
// Tells a text area made here how many lines the text going into it will have, so that what it
// draws beside the lines is sized once rather than at each new power of ten.
void expect_lines(QPlainTextEdit* area, int lines);

}  // namespace tarnwick::content::editor
