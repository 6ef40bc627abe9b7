#pragma once

// The body of a window on Qt Widgets: page bar, tool rails, the panes of the visible page with
// their tab strips, dividers and live contents, the status bar and the menu layer. It redraws
// from its `WorkspaceView` once per batch of changes and turns pointer, key and drag input into
// the view's operations.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::ui::menu {
class MenuPopup;
}

namespace tarnwick::workspace {

class WorkspaceWidget;

// How a drop reaches the workspace a tab came from when it was dragged out of another window.
// The shell implements it over its windows; by default every live WorkspaceWidget of the
// process is searched.
class Workspaces {
 public:
  virtual ~Workspaces() = default;
  // The workspace with this id (`WorkspaceView::id`), in whichever window shows it.
  virtual WorkspaceView* find(std::uint64_t workspace_id) = 0;
  // A tab from another window landed in `target`: bring its window forward with the focus.
  virtual void moved_into(WorkspaceWidget& target);
};
Workspaces& live_workspaces();

namespace widgets {
class PageBar;
class RailColumn;
class PaneGrid;
class StatusBar;
class SizeHintCard;
}  // namespace widgets

class WorkspaceWidget : public QWidget {
 public:
  explicit WorkspaceWidget(std::unique_ptr<WorkspaceView> view, QWidget* parent = nullptr);
  ~WorkspaceWidget() override;

  WorkspaceView& view() { return *view_; }
  const WorkspaceView& view() const { return *view_; }
  void set_workspaces(Workspaces* workspaces) { workspaces_ = workspaces; }
  Workspaces& workspaces() { return workspaces_ ? *workspaces_ : live_workspaces(); }

  // Carries out the frame at once instead of at the next turn of the event loop.
  void refresh();
  bool refresh_pending() const { return pending_; }

  widgets::PaneGrid* grid() const { return grid_; }
  widgets::PageBar* page_bar() const { return page_bar_; }
  widgets::RailColumn* rail(rail::Side side) const;
  widgets::StatusBar* status_bar() const { return status_; }
  widgets::SizeHintCard* size_hint() const { return hint_; }
  ui::menu::MenuPopup* menu_popup() const { return popup_; }
  // Where hidden pages keep their contents alive.
  QWidget* stash() const { return stash_; }

  // A drag of one of our tabs is under way (started here, possibly over another window).
  static bool drag_in_progress();
  bool dragging_here() const { return drag_over_ || drag_in_progress(); }
  // Starts dragging a tab on the next turn of the event loop, never inside the strip's own
  // event: the drag runs its own loop, and the strip may be rebuilt while it does.
  void begin_tab_drag(TabId tab, QPoint grab);
  // The drag feedback handlers, also reached by tests with synthetic drag events.
  void record_drop_geometry();

 protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void dragEnterEvent(QDragEnterEvent*) override;
  void dragMoveEvent(QDragMoveEvent*) override;
  void dragLeaveEvent(QDragLeaveEvent*) override;
  void dropEvent(QDropEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void schedule();
  void place_children();
  void sync_contents();
  bool takes_focus_from(QWidget* holder) const;
  void sync_menu();
  void run_tab_drag(TabId tab, QPoint grab);
  void foreign_drop(const DraggedTab& dragged);

  std::unique_ptr<WorkspaceView> view_;
  content::Subscription changed_;
  Workspaces* workspaces_ = nullptr;
  bool pending_ = false;
  // Qt is delivering a drag to us: one is in progress even when another window started it.
  bool drag_over_ = false;
  widgets::PageBar* page_bar_ = nullptr;
  widgets::RailColumn* left_ = nullptr;
  widgets::RailColumn* right_ = nullptr;
  widgets::PaneGrid* grid_ = nullptr;
  widgets::StatusBar* status_ = nullptr;
  widgets::SizeHintCard* hint_ = nullptr;
  QWidget* stash_ = nullptr;
  QPointer<ui::menu::MenuPopup> popup_;
  std::uint64_t popup_serial_ = 0;
  std::map<TabId, QPointer<QWidget>> elements_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tarnwick::workspace
