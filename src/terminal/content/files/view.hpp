#pragma once

// The files tab's widgets: the toolbar with its crumbs or path editor, the error line, the
// follow hint, the column header and the painted rows, the placeholder, and the transfers card
// raised over the lower right corner. They keep no state of their own: every refresh draws the
// tab's record.

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "terminal/ui/fit.hpp"

namespace tarnwick::ui::controls {
class Text;
}

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace tarnwick::content::files {

class FilesTab;

inline constexpr int kRowHeight = 28;
inline constexpr int kRowPad = 12;
inline constexpr int kCellGap = 8;
inline constexpr int kSizeWidth = 90;
inline constexpr int kDateWidth = 140;
inline constexpr int kModeWidth = 96;
inline constexpr int kNameMin = 140;
inline constexpr int kCardWidth = 340;
inline constexpr int kCardMargin = 12;

// Where the cells of the header and of every row lie in a list `width` px wide: the name takes
// what the fixed columns leave, never less than its minimum. In a pane too narrow for every
// column the last ones are left out, permissions first, then the date, then the size, in the
// header as in the rows: a column is shown whole or not at all, never cut at the edge.
struct Columns {
  int name_x = 0, name_width = 0;
  int size_x = 0, date_x = 0, mode_x = 0;
  int size_width = 0, date_width = 0, mode_width = 0;  // 0: left out
};
Columns columns(int width);

// A box that runs an action on a left click (press and release inside it).
class Clickable : public QWidget {
 public:
  explicit Clickable(std::function<void()> on_click, QWidget* parent = nullptr);
  void set_hover_fill(bool on) { hover_fill_ = on; }
  // The control fill at rest (the path bar); its hover then takes the active fill.
  void set_filled(bool on) { filled_ = on; }
  // The hover takes the active fill (a crumb on the filled path bar).
  void set_strong_hover(bool on) { strong_hover_ = on; }
  void set_radius(float r) { radius_ = r; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  std::function<void()> on_click_;
  bool pressed_ = false, hovered_ = false, hover_fill_ = false, filled_ = false,
       strong_hover_ = false;
  float radius_ = 0;
};

// The rows region: only the rows in view are painted, each 28 px; local files dragged over a
// folder row mark it, and dropped files are uploaded there or into the folder shown.
class RowsArea : public QAbstractScrollArea {
 public:
  explicit RowsArea(std::weak_ptr<FilesTab> tab, QWidget* parent = nullptr);
  void sync();
  // The rectangle of a display position in viewport coordinates, for tests and drops.
  QRect row_rect(std::size_t position) const;
  std::optional<std::size_t> row_at(QPoint viewport_point) const;
  // Room under the last row for what lies over the list's foot.
  void set_bottom_room(int px);
  // Runs `change`, which orders or filters the same listing anew, keeping the file under the
  // pointer (else the first selected one in view, else the first in view) where it was.
  void keep_in_place(const std::function<void()>& change);
  // The name a row draws in its cell at the width the list has now: cut where it does not fit,
  // keeping what tells it from the other names of the folder.
  ui::fit::Line name_shown(std::size_t position) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent*) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* e) override;

 private:
  void press(QMouseEvent* e, int count);
  // The file to keep in place across a new order, and where its row is.
  std::optional<std::pair<std::string, int>> in_place() const;
  std::weak_ptr<FilesTab> tab_;
  std::optional<std::size_t> hover_;
  // A scroll position kept past the list's end, once the room under it shrank while the end
  // was in view; 0 when none is.
  int held_ = 0;
};

class FilesView : public QWidget {
 public:
  explicit FilesView(std::weak_ptr<FilesTab> tab, QWidget* parent = nullptr);
  void refresh();
  void focus_path_editor();
  RowsArea* rows() const { return rows_; }
  RowsArea* rows_area() const { return rows_; }
  QLineEdit* path_editor() const { return path_edit_.data(); }
  QWidget* card() const { return card_.data(); }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build_toolbar(FilesTab& t);
  void build_hint(FilesTab& t);
  void build_header(FilesTab& t);
  void build_placeholder(FilesTab& t);
  void build_card(FilesTab& t);
  void place_card();
  void place_header();
  void place_error();
  void place_empty();
  // How much of the view's foot the error line takes, for the card to stay above it.
  int foot_room() const;
  // A path wider than its bar shows its end, the folder the list is of, and the bar tells the
  // whole path in its tooltip.
  void place_crumbs();

  std::weak_ptr<FilesTab> tab_;
  QHBoxLayout* toolbar_ = nullptr;
  QWidget* error_line_ = nullptr;
  QWidget* hint_ = nullptr;
  QWidget* listing_ = nullptr;
  QWidget* header_ = nullptr;
  ui::controls::Text* empty_ = nullptr;
  RowsArea* rows_ = nullptr;
  QWidget* placeholder_ = nullptr;
  QVBoxLayout* placeholder_items_ = nullptr;
  QPointer<QLineEdit> path_edit_;
  QPointer<QWidget> path_bar_;
  QPointer<QWidget> card_;
  QPointer<QScrollArea> card_list_;
  std::string toolbar_key_, header_key_, placeholder_key_, hint_key_;
};

}  // namespace tarnwick::content::files
