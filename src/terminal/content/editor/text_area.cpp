/*
 * Makes the program's code editor with a language chosen from the file name, yet hands it out as
 * plain QPlainTextEdit, so the line hint casts back first.
 */
#include "terminal/content/editor/text_area.hpp"

#include <string>

#include "highlight/syntax.hpp"
#include "terminal/ui/code_editor.hpp"

namespace tarnwick::content::editor {

QPlainTextEdit* make_text_area(std::string_view file_name, QWidget* parent) {
  auto* area = new ui::CodeEditor(parent);
  area->set_language(highlight::language_for(file_name));
  return area;
}

void expect_lines(QPlainTextEdit* area, int lines) {
  if (auto* code = qobject_cast<ui::CodeEditor*>(area)) code->reserve_lines(lines);
}

}  // namespace tarnwick::content::editor
