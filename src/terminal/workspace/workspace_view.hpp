#pragma once

// The core of one workspace, the body of a window: its model, the live content of every tab,
// menus, pages, renaming, and what it asks of the shell. Drawing, the menu layer and drag and
// drop are widgets on top of this; they read its state and call its operations.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "config/restore.hpp"
#include "terminal/content/content.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/model/pane_mins.hpp"
#include "terminal/model/workspace.hpp"
#include "terminal/workspace/drag.hpp"
#include "terminal/workspace/kinds.hpp"
#include "terminal/workspace/place.hpp"
#include "terminal/workspace/workspace_event.hpp"

namespace tarnwick::workspace {

// Width of one shown tool rail, and the window chrome above and below the pages.
inline constexpr float RAIL_PX = 45.0f;
inline constexpr float CHROME_PX = 106.0f;
// Of those, the workspace's own: page bar 38, status bar 26 and a line under and over each.
inline constexpr float BODY_CHROME_PX = 66.0f;
inline constexpr float TITLE_BAR_PX = CHROME_PX - BODY_CHROME_PX;
inline constexpr float SNIPPETS_COLUMN_PX = 320.0f;

// The width a panel of `kind` takes when it opens as a column of pages that cover `area`; none
// for the kinds that share the room with the columns there.
std::optional<float> column_width(model::TabKind kind, const layout::Rect& area);
inline constexpr TabId PROVISIONAL_TAB{~std::uint64_t{0}};

enum class NewTabKind : std::uint8_t { Terminal = 0, Files = 1, Any = 2 };

struct MenuTarget {
  struct TabMenu {
    bool with_content = false;
    TabId tab;
  };
  struct NewTabMenu {
    NewTabKind kind = NewTabKind::Any;
    Place place;
  };
  struct PageMenu {
    std::uint64_t index = 0;
  };
  std::variant<TabMenu, NewTabMenu, PageMenu> v;
};

struct ShownMenu {
  MenuTarget target;
  Point point;
  std::uint64_t serial = 0;
};

struct ExtTerminal {
  std::optional<std::uint64_t> connection;
  std::string id;  // "t" and the content's number
  std::string title;
  std::string machine;
  std::string status;  // "connected", "connecting" or "closed"
  TabId tab;
  bool target = false;
  model::Proto protocol = model::Proto::Ssh;
};

struct StartupInfo {
  std::optional<std::uint64_t> connection;
  std::optional<std::string> profile;
  std::optional<std::string> cwd;
  config::TabStartup startup;
};

// The present state of one recorded machine, prepared by the shell before a restore.
struct MachineNow {
  model::Machine machine;
  std::string startup;
  std::optional<std::string> missing;
};

using MachineMapper = std::function<std::optional<config::SavedMachine>(const model::Machine&)>;

// One line about the active tab, for the title bar of a mini window.
struct StatusSummary {
  std::string label, address;
  std::optional<std::string> via;
  std::string state;
  model::MachineColor color = model::MachineColor::Slate;
};

struct Home {
  std::uint64_t window = 0;
  bool alone = false;  // the only workspace of its window
};

class WorkspaceView {
 public:
  struct TabContent {
    content::ContentView content;
    content::Subscription subscription;
  };
  struct PendingOpen {
    struct Web {
      std::optional<Place> place;
      std::string url;
    };
    struct Connect {
      std::uint64_t id = 0;
    };
    struct Reopen {
      TabId tab;
    };
    std::variant<Web, Connect, Reopen> v;
  };
  struct Renaming {
    std::uint64_t page = 0;  // page id: stays right when other pages close
    std::string text;
  };

  WorkspaceView(model::Workspace model, Environment& env, TabFactory& factory);
  ~WorkspaceView();
  WorkspaceView(const WorkspaceView&) = delete;
  WorkspaceView& operator=(const WorkspaceView&) = delete;

  static std::unique_ptr<WorkspaceView> empty(model::Workspace model, Environment& env,
                                              TabFactory& factory);
  static std::unique_ptr<WorkspaceView> demo(const layout::Rect& bounds, Environment& env,
                                             TabFactory& factory);
  static std::unique_ptr<WorkspaceView> with_tab(model::Machine machine, model::TabKind kind,
                                                 content::ContentView content, Environment& env,
                                                 TabFactory& factory);
  static std::unique_ptr<WorkspaceView> with_titled(std::string title,
                                                    std::optional<model::Machine> machine,
                                                    model::TabKind kind, std::string tab_title,
                                                    content::ContentView content, Environment& env,
                                                    TabFactory& factory);
  static std::unique_ptr<WorkspaceView> from_moved(MovedTab moved, Environment& env,
                                                   TabFactory& factory);
  static std::unique_ptr<WorkspaceView> restored(const config::SavedWorkspace& saved,
                                                 const std::vector<MachineNow>& now,
                                                 Environment& env, TabFactory& factory);

  // Unique in the process; drops carry it so a tab of another workspace is never taken for ours.
  std::uint64_t id() const { return id_; }
  const model::Workspace& model() const { return model_; }
  content::Subscription subscribe(std::function<void(const WorkspaceEvent&)> fn) {
    return events_.subscribe(std::move(fn));
  }
  // Every observer hears each change of something visible (the widget that draws the view and
  // the shell that closes an emptied workspace both listen); dropping the subscription stops it.
  content::Subscription observe(std::function<void()> fn) {
    return changed_.subscribe([f = std::move(fn)](const int&) { f(); });
  }
  std::uint64_t changes() const { return changes_; }

  // Window state the shell and the drawing keep current.
  void set_viewport(float width, float height);
  void set_mini(std::optional<std::pair<float, float>> reserves);
  void set_home(std::optional<Home> home) { home_ = home; }
  const std::optional<std::pair<float, float>>& mini() const { return mini_; }
  // The bounds every layout operation gets: the viewport less rails and chrome.
  layout::Rect page_area() const;
  // The visible page's panes and dividers as shown in the page area, each pane at its least
  // size where the area allows whatever the shares say.
  layout::LayoutResult shown_layout() const {
    return model_.visible().layout(page_area(), model::PaneMins(model_.tabs));
  }
  // The drawn body's own size. Outside mini mode the window's title bar sits above it, so the
  // viewport is the body plus that bar and the page area matches what is drawn.
  void set_body(float width, float height);
  std::pair<float, float> body() const { return {body_w_, body_h_}; }

  // Tab contents.
  void add_boxed(TabId tab, content::ContentView content);
  std::optional<MovedTab> add_tab(std::optional<model::Machine> machine, model::TabKind kind,
                                  content::ContentView content, Place place);
  std::optional<MovedTab> add_titled(std::optional<model::Machine> machine, model::TabKind kind,
                                     std::string title, content::ContentView content, Place place);
  const content::ContentView* content(TabId tab) const;
  template <class T>
  std::shared_ptr<T> content_of(TabId tab) const {
    auto* c = content(tab);
    return c ? std::dynamic_pointer_cast<T>(c->as_any()) : nullptr;
  }
  void remove_content(TabId tab);

  // Selection, titles, closing.
  std::optional<std::pair<TabId, model::Tab>> active_tab() const;
  // Gives the active tab the keyboard focus, only while this workspace may take the keys
  // (`Environment::takes_keys`); true when it did.
  bool focus_active();
  void select_tab(PaneId pane, std::uint64_t index);
  std::optional<std::string> active_title() const;
  // The workspace's own name, shown on its tab in the window's title bar.
  void set_title(std::string title) {
    model_.title = std::move(title);
    notify();
  }
  std::vector<model::MachineColor> colors() const;
  void close_tab(TabId tab);
  void request_close_tab(TabId tab);
  void apply_look();
  void set_tab_machine(TabId tab, model::Machine machine);

  // What the tabs report.
  void content_event(TabId tab, const content::ContentEvent& event);

  // Bound commands.
  bool run_command(Cmd cmd);
  bool focus_toward(layout::Edge direction);

  // Opening tabs and panels.
  bool new_terminal_here(std::optional<layout::Edge> direction);
  void open_files();
  void open_files_at(std::size_t machine, std::optional<std::string> folder);
  std::vector<std::shared_ptr<FilesTabApi>> file_panels(std::size_t machine) const;
  std::vector<std::shared_ptr<SnippetsTabApi>> snippet_panels() const;
  void open_tunnels();
  void open_machine_panel(model::TabKind kind, std::size_t machine, std::optional<Place> place);
  void open_web(std::optional<std::string> url, std::optional<Place> place);
  void open_extension(const std::string& id, std::optional<Place> place);
  bool show_file(std::optional<std::uint64_t> connection, const std::string& path);
  void remote_changed(const model::Machine& machine, const std::string& folder);
  std::vector<TabId> tabs_blocked_by_host_key(const model::Machine& machine) const;
  // Where a tool of the rails opens: a new column on its rail's side when one fits, else the
  // focused pane. The rails' own widget refines this.
  std::optional<Place> tool_place(std::string_view tool) const;

  // Moving tabs. A tab that cannot be placed is handed back, never dropped while it lives.
  std::optional<MovedTab> place_tab(std::optional<model::Machine> machine, model::TabKind kind,
                                    content::ContentView content, std::optional<std::string> title,
                                    std::optional<TabFrom> moved, Place place);
  std::optional<MovedTab> take_tab(TabId tab);
  // Puts a taken tab back where it came from (or at the end of the focused pane).
  bool put_back(MovedTab tab);
  bool can_place_as(const Place& place, model::TabKind kind, const layout::Rect& bounds) const;
  std::optional<PaneId> first_pane() const;
  // From one workspace into another; on failure the tab stays where it was.
  static bool move_tab(WorkspaceView& from, TabId tab, WorkspaceView& to, Place place);
  // A tab dragged within this workspace. Drops from another workspace are refused here: the
  // shell moves those with `move_tab`.
  bool drop_tab(std::uint64_t source_workspace, TabId tab, const layout::DropSpot& spot);

  // Pages.
  std::size_t new_page();
  void switch_page(std::size_t index);
  void request_close_page(std::size_t index);
  void close_page(std::size_t index);
  void start_rename(std::size_t index);
  void set_rename_text(std::string text);
  // Enter or loss of focus in the name input: keeps what was typed unless it is blank.
  void finish_rename();
  const std::optional<Renaming>& renaming() const { return renaming_; }
  std::vector<std::string> page_names() const;
  std::uint64_t page_unsaved(std::size_t index) const;
  std::uint64_t page_sessions(std::size_t index) const;

  // Sending to terminals.
  std::optional<TabId> snippet_target() const;
  bool send_to_terminal(const std::string& text, bool run);
  content::SendOutcome send_from_extension(const std::string& text, bool run);
  bool send_from_extension_to(TabId tab, const std::string& text, bool run);
  std::vector<ExtTerminal> extension_terminals() const;
  void new_snippets(Place place);
  bool shows_snippets(PaneId pane) const;
  void sync_snippets(std::optional<std::string> label, bool live);

  // Start-up commands.
  std::pair<config::TabStartup, std::optional<std::string>> saved_startup(TabId tab,
                                                                          bool folder) const;
  std::optional<StartupInfo> startup_info(TabId tab) const;
  void set_tab_startup(TabId tab, config::TabStartup choice, std::string default_command);
  void skip_startup(TabId tab, bool skip);

  // Tab drags. Points are in body coordinates; `screen` is the same point on the screen.
  std::optional<DraggedTab> dragged(TabId tab) const;
  // Recomputes the drop target; answers the page whose button the pointer just reached, for
  // which a page switch falls due after PAGE_SWITCH_MS.
  std::optional<std::size_t> on_tab_drag_move(const DraggedTab& dragged, Point at, Point screen);
  bool can_drop(TabId tab, std::optional<std::size_t> from_page, const layout::DropSpot& target,
                const layout::Rect& bounds) const;
  void on_tab_drop(const DraggedTab& dragged);
  // The pointer was released outside the body; `in_progress`: the application still drags.
  void on_tab_release_outside(Point at, Point screen, bool in_progress);
  void page_switch_due(std::size_t page, bool in_progress);
  // Escape during a drag, or a drag that ended without reaching us: forget the feedback.
  void cancel_tab_drag();
  // A drop from another window lands where the target says; the shown target is cleared.
  std::optional<Place> take_foreign_place();
  const std::optional<TabId>& dragging() const { return dragging_; }
  const std::optional<layout::DropSpot>& drop_target() const { return drop_target_; }
  DropGeometry& drop_geometry() { return drop_geometry_; }
  const DropGeometry& drop_geometry() const { return drop_geometry_; }
  bool drag_outside() const { return drag_outside_; }

  // The tool rails: readiness, clicks and drops of rail buttons, the window menu.
  bool tool_ready(std::string_view id) const;
  void rail_click(std::string_view id, Point at);
  void rail_item_click(const rail::Item& item);
  void rail_dropped(const std::string& tool, std::uint64_t index, rail::Side side);
  void open_window_menu(Point at);

  // A left-button press anywhere in a pane focuses it, unless it shows the snippets panel and
  // another pane already has the focus.
  void press_pane(PaneId pane);
  // Enter and Escape in a pane whose active tab's session has ended: reconnect, restart or stop
  // retrying. True when the key was used.
  enum class PaneKey : std::uint8_t { Enter, Escape };
  bool ended_key(PaneId pane, PaneKey key, bool shift);

  // 0 this computer, 1 SSH (also for no machine), 2 telnet, 3 serial.
  static std::uint8_t machine_kind(const model::Machine* machine);
  // The text naming a tab's session state, as the tab strip and the status bar show it.
  std::string tab_state(TabId tab, std::uint8_t kind) const;
  std::optional<StatusSummary> status_summary() const;
  // Mini mode: the active terminal's size text while it is to be shown (a second after it
  // changed, not during the tab's first 600 ms as the active tab). `redraw_in_1s` asks the
  // caller to draw again once the second is over.
  std::optional<std::string> size_hint(std::chrono::steady_clock::time_point now,
                                       bool& redraw_in_1s);

  // Divider drags.
  void start_divider_drag(const layout::Divider& divider, Point at);
  void on_drag_move(Point at, bool left_held);
  void end_divider_drag();
  const std::optional<DividerDrag>& divider_drag() const { return divider_drag_; }

  // Snapshot for the restore record.
  config::SavedWorkspace snapshot(const MachineMapper& mapper) const;

  // Menus.
  void open_menu(MenuTarget target, Point point);
  void close_menu();
  const std::optional<ShownMenu>& menu() const { return menu_; }
  // The entries of a menu, rebuilt from the present state each time it is drawn.
  std::vector<ui::MenuEntry> menu_entries(const MenuTarget& target, Point point);
  std::vector<ui::MenuEntry> tool_entries(const Place& place, const model::Machine* machine,
                                          std::optional<std::size_t> index);

  // The non-drawing steps of a frame: queued opens, the last terminal, the snippet target
  // pushed to Snippets tabs, and a pending focus request.
  void frame();
  const std::vector<PendingOpen>& pending() const { return pending_; }
  // Opens it at the workspace's next frame (the shell's requests from outside a draw).
  void queue_open(PendingOpen open) {
    pending_.push_back(std::move(open));
    notify();
  }
  std::optional<TabId> focus_request() const { return focus_request_; }
  // The tabs whose question waits until they are shown: their tab in the strip says so, and so
  // does the workspace's entry in the title bar, so that the user finds a hidden one.
  void set_waiting(std::set<TabId> tabs) {
    if (tabs == waiting_) return;
    waiting_ = std::move(tabs);
    notify();
  }
  bool waits(TabId tab) const { return waiting_.contains(tab); }
  bool any_waits() const { return !waiting_.empty(); }
  std::optional<TabId> last_terminal() const { return last_terminal_; }
  const std::map<std::size_t, std::string>& cwds() const { return cwds_; }
  const LookState& look() const { return look_; }

 private:
  void notify();
  void emit_event(WorkspaceEvent e) { events_.send(std::move(e)); }
  model::PaneMins mins() const { return model::PaneMins(model_.tabs); }
  std::optional<model::Machine> machine_copy(TabId tab) const;
  std::optional<std::size_t> machine_index_of(TabId tab) const;
  std::optional<std::size_t> page_holding(TabId tab) const;
  bool focus_tab(TabId tab);
  void replace_in_place(TabId tab, std::optional<model::Machine> machine, model::TabKind kind,
                        content::ContentView content, std::optional<MovedTab>& refused);
  layout::LayoutResultOf<PaneId> put_into_page(layout::Page& page, const Place& place, TabId id,
                                               model::TabKind kind, const layout::Rect& area,
                                               const layout::MinSizes& mins) const;
  // Resolves the page a place names: false when it names a page that is gone.
  bool settle_page(const Place& place);
  Place here(PaneId pane) const;
  void run_pending(PendingOpen open);
  // Every menu action runs through this: the menu closes first, and nothing happens once the
  // workspace is gone.
  ui::Action wrap(std::function<void(WorkspaceView&)> fn);
  std::vector<ui::MenuEntry> tab_menu(bool with_content, TabId tab, Point point);
  std::vector<ui::MenuEntry> new_tab_menu(NewTabKind kind, const Place& place);

  std::uint64_t id_;
  model::Workspace model_;
  Environment& env_;
  TabFactory& factory_;
  content::Emitter<WorkspaceEvent> events_;
  std::map<TabId, TabContent> contents_;
  std::optional<ShownMenu> menu_;
  std::uint64_t menu_counter_ = 0;
  std::optional<Renaming> renaming_;
  std::map<std::size_t, std::string> cwds_;
  LookState look_;
  std::optional<TabId> last_terminal_;
  std::optional<TabId> focus_request_;
  std::set<TabId> waiting_;
  // Never sent, or the label and live flag last pushed to the Snippets tabs.
  std::optional<std::pair<std::optional<std::string>, bool>> snippet_label_;
  std::vector<PendingOpen> pending_;
  std::optional<std::pair<float, float>> mini_;
  std::optional<Home> home_;
  float view_w_ = 0, view_h_ = 0;
  float body_w_ = 0, body_h_ = 0;
  std::optional<TabId> dragging_;
  std::optional<layout::DropSpot> drop_target_;
  DropGeometry drop_geometry_;
  bool drag_outside_ = false;
  std::optional<DividerDrag> divider_drag_;
  struct SizeHint {
    std::string text;
    TabId tab;
    std::chrono::steady_clock::time_point since;
  };
  std::optional<SizeHint> size_hint_;
  std::optional<std::chrono::steady_clock::time_point> hint_until_;
  content::Emitter<int> changed_;
  std::uint64_t changes_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Converts sample terminal lines to text with colour escapes; reads "#RRGGBB".
std::string vt_line(const model::Line& segments);
std::optional<std::uint32_t> parse_hex(std::string_view text);

}  // namespace tarnwick::workspace

namespace tarnwick::workspace {

// One line that stands for a command text: its first non-blank line, trimmed, with " …" when
// more follows.
std::string startup_summary(const std::string& text);
// What a placeholder shows it would type for that choice; none when that is nothing or blank.
std::optional<std::string> summary_of(const config::TabStartup& choice,
                                      const std::string& default_command);

namespace restore {
std::vector<TabId> all_tabs(const layout::Shape& shape);
std::string page_name(const std::string& saved);
}  // namespace restore

}  // namespace tarnwick::workspace
