#include "terminal/content/editor/text_area.hpp"

#include <QPlainTextEdit>

namespace tarnwick::content::editor {

QPlainTextEdit* make_text_area(std::string_view, QWidget* parent) {
  return new QPlainTextEdit(parent);
}

}  // namespace tarnwick::content::editor
