#pragma once

// The painted pieces of the workspace body. Only the workspace's own widget files include this.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include "terminal/ui/apart.hpp"
#include "terminal/workspace/body_geometry.hpp"
#include "terminal/workspace/workspace_widget.hpp"

namespace tarnwick::workspace::widgets {

// Interface colours by their role in the workspace chrome (palette slots).
enum Role : int {
  BASE = 0,
  PANEL = 1,
  PANEL_RAISED = 2,
  HOVER = 3,
  HOVER_STRONG = 4,
  LINE = 5,
  LINE_STRONG = 6,
  TEXT = 7,
  TEXT_MUTED = 8,
  TEXT_DIM = 9,
  GREEN = 10,
  ACCENT_SOFT = 11,
  ACCENT = 12,
  RED = 15,
};
theme::Color color(Role role);
QColor qcolor(Role role);
QRectF qrect(const layout::Rect& r);
layout::Rect rect_of(const QRectF& r);
Point point_of(const QPointF& p);

struct TabSlot {
  TabId tab;
  QRectF body, icon, title, chip, close;
  bool active = false, unsaved = false, waiting = false;
  ui::apart::Shared shared;  // what the other titles of the row share of this one
};

class TabStrip : public QWidget {
 public:
  TabStrip(WorkspaceWidget& ws, PaneId pane, QWidget* parent);
  void set_insets(body::StripInsets insets);
  // Lays the tabs out again from the view's state.
  void sync();
  PaneId pane() const { return pane_; }
  const std::vector<TabSlot>& tab_slots() const { return tabs_; }
  QRectF add_button() const { return add_; }
  std::optional<QRectF> drag_area() const { return drag_area_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool event(QEvent* e) override;

 private:
  int slot_at(QPointF p) const;
  WorkspaceWidget& ws_;
  PaneId pane_;
  body::StripInsets insets_;
  std::vector<TabSlot> tabs_;
  QRectF add_;
  std::optional<QRectF> drag_area_;
  std::optional<QPointF> hover_;
  std::optional<std::pair<int, QPointF>> pressed_;
};

class EmptyPane : public QWidget {
 public:
  EmptyPane(WorkspaceWidget& ws, PaneId pane, QWidget* parent);
  QWidget* terminal_button() const { return terminal_; }
  QWidget* files_button() const { return files_; }
  QWidget* snippets_button() const { return snippets_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QWidget* terminal_;
  QWidget* files_;
  QWidget* snippets_;
};

class PaneView : public QWidget {
 public:
  PaneView(WorkspaceWidget& ws, PaneId pane, QWidget* parent);
  void sync(const layout::Rect& rect, float page_width, bool framed);
  PaneId pane() const { return pane_; }
  TabStrip* strip() const { return strip_; }
  QWidget* content_host() const { return host_; }
  EmptyPane* empty() const { return empty_; }
  std::optional<TabId> shown() const { return shown_; }
  // Where the active tab's content goes, or none when the pane shows its empty face.
  std::optional<TabId> wants() const { return wants_; }
  bool background_needed() const { return background_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  friend class PaneGrid;
  friend class workspace::WorkspaceWidget;
  void place_host();
  WorkspaceWidget& ws_;
  PaneId pane_;
  TabStrip* strip_;
  QWidget* host_;
  EmptyPane* empty_ = nullptr;
  std::optional<TabId> shown_, wants_;
  bool framed_ = false, background_ = true;
};

class DividerHandle : public QWidget {
 public:
  DividerHandle(WorkspaceWidget& ws, QWidget* parent);
  void set(const layout::Divider& divider);
  const layout::Divider& divider() const { return divider_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  WorkspaceWidget& ws_;
  layout::Divider divider_;
};

// Drawn above the panes and never in the pointer's way: the focus frame and drop feedback.
// It covers only what it draws, and repaints only when that changes: whatever a pane under it
// repaints (a terminal's output, many times a second) would otherwise paint it again too.
class GridOverlay : public QWidget {
 public:
  GridOverlay(WorkspaceWidget& ws, QWidget* parent);
  // The focus frame and its colour now, with the drop feedback of a drag under way.
  void sync(std::optional<layout::Rect> frame, QColor color);
  std::optional<layout::Rect> frame;
  QColor frame_color;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  WorkspaceWidget& ws_;
  bool synced_ = false;
  bool dropping_ = false;
};

class Background : public QWidget {
 public:
  Background(WorkspaceWidget& ws, QWidget* parent);
  // Whether a layer is drawn for the present look.
  bool shown_for_look() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // The picture at the size it is drawn, kept while the picture and the size stay.
  const QImage& scaled(const QImage& image, QSize size);
  void drop_picture();

  WorkspaceWidget& ws_;
  QImage scaled_;
  qint64 scaled_key_ = 0;
};

class PaneGrid : public QWidget {
 public:
  PaneGrid(WorkspaceWidget& ws, QWidget* parent);
  void sync();
  PaneView* pane(PaneId id) const;
  const std::map<PaneId, PaneView*>& panes() const { return panes_; }
  const std::vector<DividerHandle*>& dividers() const { return dividers_; }
  GridOverlay* overlay() const { return overlay_; }
  Background* background() const { return background_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void retire(PaneView* pv);
  WorkspaceWidget& ws_;
  Background* background_;
  GridOverlay* overlay_;
  std::map<PaneId, PaneView*> panes_;
  std::vector<DividerHandle*> dividers_;
  // Pane ids are unique only within a page: another page gets panes of its own.
  std::optional<std::uint64_t> page_;
};

struct PageSlot {
  QRectF button, label, close, underline;
  // The dot after the label of a page holding a tab whose question waits; empty without one.
  QRectF waits;
};

class PageBar : public QWidget {
 public:
  explicit PageBar(WorkspaceWidget& ws, QWidget* parent);
  void sync();
  const std::vector<PageSlot>& pages() const { return pages_; }
  QRectF new_page_button() const { return new_page_; }
  QLineEdit* rename_input() const { return rename_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
  bool event(QEvent*) override;

 private:
  int page_at(QPointF p) const;
  void finish_rename();
  WorkspaceWidget& ws_;
  std::vector<PageSlot> pages_;
  QRectF new_page_;
  std::optional<QPointF> hover_;
  QPointer<QLineEdit> rename_;
  std::optional<std::uint64_t> rename_page_;
  bool double_clicked_ = false;
};

struct RailSlot {
  rail::Item item;
  QRectF rect;
  std::uint64_t index = 0;  // position in the side's full id list
};

class RailColumn : public QWidget {
 public:
  RailColumn(WorkspaceWidget& ws, rail::Side side, QWidget* parent);
  void sync();
  rail::Side side() const { return side_; }
  const std::vector<RailSlot>& rail_slots() const { return items_; }
  std::optional<QRectF> placeholder() const { return placeholder_; }
  // The rail id list positions a drop at `p` stands for: the slot under it, or the list's end.
  std::pair<std::optional<std::string>, std::uint64_t> drop_at(QPointF p) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
  void dragEnterEvent(QDragEnterEvent*) override;
  void dragMoveEvent(QDragMoveEvent*) override;
  void dragLeaveEvent(QDragLeaveEvent*) override;
  void dropEvent(QDropEvent*) override;
  bool event(QEvent*) override;

 private:
  int slot_at(QPointF p) const;
  float inner_x() const;
  WorkspaceWidget& ws_;
  rail::Side side_;
  std::vector<RailSlot> items_;
  std::optional<QRectF> placeholder_;
  std::uint64_t full_length_ = 0;
  std::optional<QPointF> hover_;
  std::optional<std::pair<int, QPointF>> pressed_;
  std::optional<int> drag_over_;  // slot index, or -1 for the column
};

// Mini mode: the terminal's new size, in a card in the middle of the body for a moment.
class SizeHintCard : public QWidget {
 public:
  explicit SizeHintCard(QWidget* parent);
  std::string text;

 protected:
  void paintEvent(QPaintEvent*) override;
};

class StatusBar : public QWidget {
 public:
  explicit StatusBar(WorkspaceWidget& ws, QWidget* parent);
  void sync();
  // The texts shown, left to right (tests read them).
  const std::vector<std::string>& texts() const { return texts_; }
  // The tooltip at a point of the bar (the session log's path over the logging mark), or "".
  std::string tip_at(int x) const;
  // The item under `x` that has a tip: where it is and its text.
  std::pair<QRect, std::string> tip_part(int x) const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  WorkspaceWidget& ws_;
  std::vector<std::string> texts_;
};

}  // namespace tarnwick::workspace::widgets
