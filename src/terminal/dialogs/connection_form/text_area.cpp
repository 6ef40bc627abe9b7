/*
 * Builds a plain text editor whose height follows its line count. text_area sets the font, text
 * and margin first, then calls fit for the starting height and again whenever the block count
 * changes.
 */
#include "terminal/dialogs/connection_form/text_area.hpp"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::dialogs::connection_form {

namespace {

constexpr int kPad = 8;

void fit(QPlainTextEdit* area, int min_rows, int max_rows) {
  const int line = QFontMetrics(area->font()).lineSpacing();
  // An empty document still has one block. With limits 2 and 6, one line gives 2 rows, 4 lines
  // give 4, and 9 give 6 with the scroll bar allowed. min_rows must not exceed max_rows, as
  // std::clamp requires.
  const int rows = std::clamp(area->document()->blockCount(), min_rows, max_rows);
  area->setFixedHeight(rows * line + 2 * kPad + 2);
  area->setVerticalScrollBarPolicy(
      area->document()->blockCount() > max_rows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

}  // namespace

QPlainTextEdit* text_area(const std::string& text, const std::string& placeholder, int min_rows,
                          int max_rows) {
  auto* area = new QPlainTextEdit;
  QFont f = ui::text_font(ui::TextKind::Mono);
  f.setPixelSize(12);
  area->setFont(f);
  area->setPlainText(QString::fromStdString(text));
  area->setPlaceholderText(QString::fromStdString(placeholder));
  area->setTabChangesFocus(true);
  // Without wrapping, one block is one row, which is what lets fit take the height from the block
  // count.
  area->setLineWrapMode(QPlainTextEdit::NoWrap);
  area->document()->setDocumentMargin(kPad);
  // Its own copy of the inputs' look: the dialog's scroll areas carry sheets of their own.
  area->setStyleSheet(ui::look::style_sheet(*ui::look::current().palette));
  fit(area, min_rows, max_rows);
  QObject::connect(area, &QPlainTextEdit::blockCountChanged, area,
                   [area, min_rows, max_rows] { fit(area, min_rows, max_rows); });
  return area;
}

std::string text_of(const QPlainTextEdit* area) {
  return area ? area->toPlainText().toStdString() : std::string();
}

}  // namespace tarnwick::dialogs::connection_form
