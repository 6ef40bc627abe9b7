#pragma once

// The one application entity: it owns every window record, runs the periodic tasks and is the
// place every view of a window reports to. It lives on the UI thread; everything that must act
// later or from elsewhere holds a weak handle and does nothing once the shell is gone.

#include <QObject>
#include <QPointer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/oneshot.hpp"
#include "base/result.hpp"
#include "config/io_error.hpp"
#include "config/settings_file.hpp"
#include "session/credentials/credentials.hpp"
#include "ssh/known_hosts.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/app/connect/tab_question.hpp"
#include "terminal/app/ext_scripts.hpp"
#include "terminal/app/hooks.hpp"
#include "terminal/app/placement.hpp"
#include "terminal/app/vault/then.hpp"
#include "terminal/app/win.hpp"
#include "terminal/center/center_event.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/extensions/bridge.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/model/vault_info.hpp"
#include "terminal/workspace/kinds.hpp"
#include "terminal/workspace/workspace_event.hpp"

class QWidget;

namespace tarnwick::ui {
struct MenuEntry;
}

namespace tarnwick::modals {
class Stack;
}

namespace tarnwick::dialogs {
class ModalView;
namespace icon_crop {
struct Cut;
}
}  // namespace tarnwick::dialogs

namespace tarnwick::settings {
class SettingsDialog;
}

class QImage;

namespace tarnwick::schemes {
struct SchemeAction;
struct UserScheme;
}  // namespace tarnwick::schemes

namespace tarnwick::workspace {
class Workspaces;
}  // namespace tarnwick::workspace

namespace tarnwick::content {
class ContentView;
}

namespace tarnwick::content::snippets {
class Library;
}

namespace tarnwick::extensions {
class Registry;
namespace scripts {
class Runs;
}
}  // namespace tarnwick::extensions

namespace tarnwick::store {
class Store;
}

namespace tarnwick::center {
class ConnectionCenter;
}

namespace tarnwick::app {

class AppWindow;

// The background a window gets from `[appearance.window]`; `inactive_opaque` is the
// `opaque_when_inactive` test already applied by the caller.
Backdrop backdrop_for(config::settings::Material material, bool blur_ok, bool transparency_ok);

// Clocks the wake detection compares. The boot-time clock keeps counting while the computer
// sleeps and the monotonic one does not, so their difference grows only across a sleep: a
// stalled UI thread or a step of the wall clock moves both (or neither) alike.
struct WakeClocks {
  std::function<std::chrono::nanoseconds()> boot;
  std::function<std::chrono::nanoseconds()> monotonic;
  static WakeClocks system();
};

// The message of a route that cannot be worked out, naming the saved connection at fault.
std::string route_error_text(const config::network::RouteError& error,
                             const config::Connections& catalogue);

class Shell : public std::enable_shared_from_this<Shell> {
 public:
  struct Options {
    WakeClocks clocks = WakeClocks::system();
    std::chrono::milliseconds tick_period{5000};
    std::chrono::milliseconds save_period{2000};
    // Sleep longer than this between two ticks counts as a wake-up.
    std::chrono::nanoseconds wake_after = std::chrono::seconds(30);
    // Called when the last window has closed; the default quits the application.
    std::function<void()> quit;
    // Whether a compositor runs; none asks the platform. Only then may windows be transparent.
    std::optional<bool> compositor;
  };

  // Builds the shell and starts its tasks. The first windows are opened by the caller.
  static std::shared_ptr<Shell> create(std::filesystem::path data_dir,
                                       config::SettingsFile settings, Options options);
  static std::shared_ptr<Shell> create(std::filesystem::path data_dir,
                                       config::SettingsFile settings) {
    return create(std::move(data_dir), std::move(settings), Options{});
  }
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // The application-wide shell set by program start; null in tests that make their own.
  static std::shared_ptr<Shell> the();
  static void set_the(std::shared_ptr<Shell> shell);

  std::weak_ptr<Shell> weak() { return weak_from_this(); }

  // ---- settings, flows and services ----
  const std::filesystem::path& data_dir() const { return data_dir_; }
  config::SettingsFile& settings_file() { return settings_; }
  const config::Settings& settings() const { return settings_.settings; }
  Flows& flows() { return *flows_; }
  Services& services() { return *services_; }
  void set_flows(std::unique_ptr<Flows> flows);
  void set_services(std::unique_ptr<Services> services);
  // The connection store, loaded from the data directory when the shell was made.
  store::Store& store() { return *store_; }
  const store::Store& store() const { return *store_; }
  // The one snippet library of the run, shared by every snippets tab and the start-up form.
  const std::shared_ptr<content::snippets::Library>& library() const { return library_; }
  // A toast naming the records of `file` that were changed both outside and in this run, whose
  // version from this run was kept.
  void tell_clash(std::string_view file, const std::vector<std::string>& names);
  // Every write of the catalogue asks this first: true when connections.toml could not be read
  // at start, after telling the user in the window that nothing can be saved this run.
  bool refuse_untrusted(WindowId win);
  const Program& program() const { return program_; }
  void set_program(Program program) { program_ = std::move(program); }
  // What every workspace view of the shell reads of the application, and makes its tabs with.
  workspace::Environment& environment();
  workspace::TabFactory& tab_factory();
  void set_tab_factory(std::unique_ptr<workspace::TabFactory> factory);
  // How the workspace widgets of this shell's windows find each other for a tab dropped from
  // one window into another: only workspaces of this shell's windows count.
  workspace::Workspaces& workspaces();
  // Blur is never claimed (no Linux desktop offers it to an application); transparency only
  // while a compositor runs.
  bool blur_ok() const { return blur_ok_; }
  bool transparency_ok() const { return transparency_ok_; }
  // The background of a window by the settings; `active` matters with `opaque_when_inactive`.
  Backdrop backdrop(bool active) const;

  // ---- window records ----
  const std::vector<Win>& windows() const { return windows_; }
  Win* find(WindowId id);
  const Win* find(WindowId id) const;
  // Most recently activated first.
  const std::vector<WindowId>& front() const { return front_; }
  // The first id of `front` that has a record, else the first record.
  std::optional<WindowId> front_window() const;
  std::optional<WindowId> editor_window() const { return editor_window_; }
  // Every workspace of every window: records in order, each record's workspaces in order.
  std::vector<workspace::WorkspaceView*> all_workspaces() const;
  struct DropTarget {
    WindowId id = 0;
    QPointer<AppWindow> handle;
    workspace::WorkspaceView* active = nullptr;
  };
  // The windows a moved tab can go to: every record but `excluded`.
  std::vector<DropTarget> drop_windows(WindowId excluded) const;
  // (id, title) of every window with a published title, in record order.
  const std::vector<workspace::WindowTitle>& window_titles() const { return titles_; }
  void publish_titles();
  // Gives the focus to the active tab of the window's active workspace.
  void focus_active_tab(WindowId win);

  // ---- window lifecycle ----
  using Build = std::function<std::unique_ptr<workspace::WorkspaceView>(AppWindow&)>;
  // Opens, registers (before its first frame) and activates a window. Must not run from inside
  // a handler that walks the records: use the deferring forms there.
  QPointer<AppWindow> open_window(const windows::WindowOptions& options, bool editor,
                                  const Build& build);
  // At the end of the current event, logging how long the opening took.
  void open_window_with(windows::WindowOptions options, bool editor, Build build);
  void open_new_window();
  void open_workspace_window(config::settings::UiMode mode,
                             std::unique_ptr<workspace::WorkspaceView> view, Bounds base,
                             std::optional<Bounds> display, std::size_t index);
  // Called by `open_window` for every window it makes, exactly once.
  void register_window(bool editor, bool front, std::unique_ptr<workspace::WorkspaceView> initial,
                       AppWindow& window);
  void window_activated(WindowId id, bool active);
  // The window system closed the window (or the program removed it).
  void window_closed(WindowId id);
  // Removes a window as the program's own decision: no question is asked.
  void remove_window(WindowId id);

  // ---- workspaces of a window (the primitives the flows build on) ----
  // Appends the workspace and makes it active; returns its index.
  std::size_t attach_workspace(WindowId win, std::unique_ptr<workspace::WorkspaceView> view);
  // Sets `active` (and `last_active` with it when it names a workspace).
  void set_active(WindowId win, std::optional<std::size_t> index);
  // Takes the workspace out of the window, fixing the active indices. The entry reads like its
  // view (`->`, test for empty); dropping it ends the workspace.
  windows::Open detach_workspace(WindowId win, std::size_t index);
  // Puts a workspace taken from another window (widget and all) into this one, active.
  std::size_t attach_open(WindowId win, windows::Open open);
  // A window of its own for a workspace taken out of another window.
  void open_open_window(config::settings::UiMode mode, windows::Open open, Bounds base,
                        std::optional<Bounds> display, std::size_t index);

  // ---- chrome, title bar, menus, mini mode ----
  // The window's title follows its active tab, or its workspace, or the connection centre.
  void refresh_title(WindowId win);
  // Brings a window's widgets in line with the shell's state and publishes its title.
  void render_window(WindowId win);
  void toggle_icon_menu(WindowId win);
  void close_icon_menu(WindowId win, bool record_time);
  void open_bars_menu(WindowId win, Point at);
  void close_bars_menu(WindowId win);
  std::vector<ui::MenuEntry> icon_menu_entries(WindowId win);
  std::vector<ui::MenuEntry> bars_menu_entries(WindowId win);
  // Switches every window (mini or workbench) and remembers the choice in the settings.
  void set_mode(config::settings::UiMode mode);
  void set_window_mode(WindowId win, config::settings::UiMode mode);
  // Brings every window to the configured mode, each at the end of the current event.
  void apply_mode();
  // Gives the mini frames to every workspace of every mini window.
  void update_mini_frames();
  // The title items shown in a mode, in order.
  std::vector<std::string> title_items(bool mini) const;
  // The width the mini corner on the right takes.
  float mini_corner_w(WindowId win) const;

  // ---- modal stacks ----
  // The window's stack, made on first use; null for a window without record.
  modals::Stack* stack(WindowId win);
  // The stack only when it exists.
  modals::Stack* find_stack(WindowId win) const;
  bool has_modal(WindowId win) const;
  // The workspace is the one its window shows and no dialog of any kind is open over it: only
  // then may it take the keyboard, or a question of one of its tabs come up.
  bool takes_keys(std::uint64_t workspace) const;
  // Puts a view on top of the window's stack (counted in `modal_seq`).
  void push_view(WindowId win, std::shared_ptr<dialogs::ModalView> view);
  // Removes the top view; with none, the focus goes to the window's active tab.
  void pop(WindowId win);
  void focus_top(WindowId win);
  // When what held the window's keyboard focus went (a closed workspace, tab, pane or page, a
  // tab moved away), the focus goes to what the window shows now, as `focus_top` gives it; a
  // focus still on something shown stays where it is.
  void catch_lost_focus(WindowId win);
  // Removes the modal view with that entity id from every window's stack; when one went, the
  // focus moves to the top of `win`'s stack and the windows redraw.
  void close_view(std::uint64_t view_id, WindowId win);
  // A one-button error notice; a question whose answer goes to `answer` (only while the dialog
  // was still on the stack, accept, decline and cancel close it).
  void error(WindowId win, std::string title, std::string_view message);
  void confirm(WindowId win, dialogs::Confirm dialog,
               std::function<void(Shell&, const dialogs::ConfirmEvent&, WindowId)> answer);
  std::uint64_t modal_seq() const { return modal_seq_; }

  // ---- colour-scheme actions (flows/scheme_actions.cpp) ----
  void scheme_action(const ::tarnwick::schemes::SchemeAction& action, WindowId win);
  // Saves into the registry's folder (else the data directory's "schemes"); the path written.
  base::Result<std::filesystem::path, config::IoError> write_scheme(
      const ::tarnwick::schemes::UserScheme& scheme);
  void open_scheme_editor(const ::tarnwick::schemes::UserScheme& scheme,
                          std::optional<std::string> previous, WindowId win);
  void open_scheme_import(const std::vector<std::filesystem::path>& files, WindowId win);
  void scheme_renamed(std::string_view old_name, const std::optional<std::string>& new_name,
                      WindowId win);
  void schemes_changed(WindowId win);
  // Waits for the picker's answer, then writes the export and reports in the window.
  void export_scheme(const ::tarnwick::schemes::UserScheme& scheme,
                     base::Answer<std::filesystem::path> picked, WindowId win);
  void pick_scheme_files(base::Answer<std::vector<std::filesystem::path>> picked, WindowId win);
  void ask_delete_scheme(const ::tarnwick::schemes::UserScheme& scheme, const std::string& name,
                         WindowId win);

  // ---- the connection centre's events (flows/center_events.cpp) ----
  // Carries out one action of a window's connection centre; the centre changes nothing itself.
  void on_center_event(::tarnwick::center::ConnectionCenter& center,
                       const ::tarnwick::center::CenterEvent& event, WindowId win);
  // The answer of the group prompt: the prompt leaves the window's stack, and a new name
  // (trimmed, not among the groups) is appended to the groups and saved.
  void group_answered(const std::optional<std::string>& name, WindowId win);
  // Asks before a login credential is deleted; on "Delete" removes it, saves and forgets its
  // secrets.
  void ask_delete_credential(std::uint64_t id, WindowId win);
  // Asks before a saved connection is deleted; on "Delete" removes it, saves, forgets its
  // secrets and then runs `close_form` (the form it was asked from leaves the stack).
  void ask_delete_connection(std::uint64_t id, const std::string& name, WindowId win,
                             std::function<void(Shell&, WindowId)> close_form);

  // ---- the connection form and the dialogs beside it (flows/connection_form.cpp,
  // flows/form_dialogs.cpp) ----
  // The form on a copy of a saved connection (`existing`), on a new one filled from `prefill`,
  // or on an empty new one in `group`; its events are carried out here.
  void open_form_with(const std::optional<config::Connection>& existing,
                      const std::optional<config::Connection>& prefill, const std::string& group,
                      WindowId win);
  // A tab's temporary (quick-connect) connection, offered in the form as a new saved one.
  void save_as_connection(std::uint64_t id, WindowId win);
  // The proxy form, new or on a copy of a saved proxy; its answer is saved here.
  void open_proxy_form(std::optional<config::network::Proxy> proxy, WindowId win);
  // Keeps a proxy's password in the vault, setting it up or unlocking it first when needed.
  void store_proxy_password(const config::network::Proxy& proxy, const base::SecretBytes& password,
                            WindowId win);
  // The prompt for a new connection group; its answer goes to `group_answered`.
  void open_group_prompt(WindowId win);
  // The start-up command form of a tab; its answer is stored in the tab.
  void edit_startup(workspace::WorkspaceView& view, layout::TabId tab, WindowId win);

  // ---- the data directory (data_dir.cpp) ----

  // A request of the settings dialog: move the data to `dir`, or use `dir` as it is. Recorded
  // for the next start, then a restart is offered; a failure is shown in the window.
  struct DataDirRequest {
    enum class Kind { Move, Use } kind = Kind::Use;
    std::filesystem::path dir;
  };
  void data_dir_action(const DataDirRequest& request, WindowId win);

  // ---- the application icon's picture (icon_crop_flow.cpp) ----

  // A picture the App icon page chose: read off the UI thread, then the crop dialog on the
  // window; a refused picture or a failed save is told to the page that asked.
  void crop_app_icon(const std::filesystem::path& path,
                     std::weak_ptr<settings::SettingsDialog> asking, WindowId win);
  void store_app_icon(const QImage& source, const dialogs::icon_crop::Cut& cut,
                      std::weak_ptr<settings::SettingsDialog> asking);

  // ---- connect steps (connect/) ----
  // The tables kept between connects: reconnects, jump-host attempts, rejected jump logins, and
  // the pool of live SSH connections.
  connect::Tables& connect_tables() { return connect_tables_; }
  const connect::Tables& connect_tables() const { return connect_tables_; }
  // The program's own known-hosts file and the user's, as every login checks them.
  ssh::KnownHosts known_hosts() const;
  // The workspace with that id in any window of the shell; null once it is gone.
  workspace::WorkspaceView* workspace_by_id(connect::WorkspaceId id) const;
  // The tab is still open in that workspace (closed, or moved away under a new id, it is not).
  bool tab_open(connect::WorkspaceId workspace, layout::TabId tab) const;
  // Numbers a connect through the secret broker (or the shell's own count without one).
  connect::Attempt track_attempt(const config::Connection& connection);

  // Starts a saved or temporary connection towards `dest`: over its live pooled connection at
  // once, else through its route and its login.
  void begin_connect(config::Connection connection, connect::Dest dest, WindowId win);
  // Settles the proxy password and the logins of the jump hosts that are not live, one question
  // at a time, then hands the connect to `begin`.
  void begin_routed(connect::Pending pending, WindowId win);
  void prepare_route(connect::Pending pending, WindowId win);
  // Nothing is left to settle: the live hop it reuses is still live, every jump host after it
  // has its login and the proxy is settled where it is needed.
  bool route_prepared(const connect::RoutePrep& prep) const;
  void proxy_password_found(connect::Pending pending, base::SecretBytes password, WindowId win);
  // The proxy's password prompt of a route; a password to remember goes to
  // `save_proxy_password`, which sets up or unlocks the vault first when it must.
  void ask_proxy_password(connect::Pending pending, const config::network::Proxy& proxy,
                          WindowId win);
  void save_proxy_password(connect::Pending pending, const config::network::Proxy& proxy,
                           base::SecretBytes password, WindowId win);
  // Settles the login secret of the pending connect's own connection (asking, or reading the
  // vault), then hands it to `finish_connect`.
  void begin(connect::Pending pending, WindowId win);
  // The login is known: a jump host's goes back to its outer connect, every other starts.
  void finish_connect(connect::Pending pending, ssh::Auth auth, connect::Attempt attempt,
                      WindowId win);
  void jump_login_found(connect::Pending pending, ssh::Auth auth, connect::Attempt attempt,
                        WindowId win);
  // Opens (or restarts) the destination's content over the settled login.
  void start_content(connect::Pending pending, std::optional<ssh::Auth> auth,
                     connect::Attempt attempt, WindowId win);
  // The connect was given up before its tab started (a question cancelled, the vault refused).
  void login_dropped(connect::Pending pending);

  // The machine record of a connection's tabs, with its way and its route summary.
  model::Machine machine_for(const config::Connection& connection) const;
  // "Via bastion → inner, proxy office" and its shorter forms; none for a direct route.
  static std::optional<std::string> summary_of(const config::Connections& catalogue,
                                               const config::network::Route& route);
  // Where files tabs put downloads.
  std::filesystem::path download_dir() const;
  // How the live pooled connection of a saved or temporary connection logged in.
  std::optional<ssh::LoginMethod> login_method(std::uint64_t id) const;

  // A tab asks to reconnect; with `join` it may wait behind another tab of the connection.
  void reconnect_tab(connect::WorkspaceId workspace, layout::TabId tab, std::uint64_t id, bool join,
                     WindowId win);
  // The reconnect this tab leads is over; the tabs waiting on it are told it failed.
  // A reconnect led by the tab ended without a connection: the tab hears `why` (a general
  // reason when empty) and the tabs waiting behind it retry on their own.
  void reconnect_ended(connect::WorkspaceId workspace, layout::TabId tab, std::string why = {});
  // A tab joined the reconnect the tab `workspace`/`tab` leads: the questions that reconnect
  // waits on are its too (marked in it, asked where either is shown).
  void follow_leaders_questions(connect::WorkspaceId workspace, layout::TabId tab,
                                connect::TabRef follower);
  // Tells each workspace which of its tabs a question waits for.
  void mark_waiting_tabs();
  // Every tab of a machine whose session ended, with the reason.
  void each_ended_tab(
      const std::function<void(const connect::TabRef&, const content::ContentView&,
                               const model::Machine&, const ssh::CloseReason&)>& fn) const;
  // Adds to a question of a tab that leads a reconnect the tabs waiting behind it.
  void with_reconnect_followers(connect::TabQuestion& question) const;
  // The tab a waiting connect reconnects moved: the connect and its record follow it.
  void follow_reconnect(connect::Pending& pending, connect::WorkspaceId workspace,
                        layout::TabId tab);
  // Ends the reconnects whose leading tab is gone (the periodic task runs it).
  void release_orphaned();
  // The reconnect of connection `c` is in: the tabs that waited behind it come back over its
  // pooled connection, one terminal after another.
  void rejoin_waiting(const config::Connection& c, std::vector<connect::TabRef> waiting,
                      WindowId win);
  // A tab of a machine connected: the tabs of that machine still waiting out their own delay,
  // in every window, try at once.
  void hurry_waiting(connect::WorkspaceId workspace, layout::TabId tab);
  // The changed host key of a tab's server was accepted: that tab and every tab blocked by the
  // same server's key, as their own server or on the way to it, in every window, reconnect.
  void reconnect_after_new_host_key(std::uint64_t id, connect::WorkspaceId workspace,
                                    layout::TabId tab, WindowId win);
  // A tab whose `machine` ended on `reason` is stopped by the changed key of the server `keyed`
  // names: its own server, or a jump host on its way there.
  bool stopped_by_key_of(const model::Machine& machine, const ssh::CloseReason& reason,
                         const model::Machine& keyed) const;
  // The changed-key question another tab holds, open now, that the tab stopped by `reason`
  // waits behind: the line that says which tab asks. None when it holds the question itself,
  // or nobody asks about that key.
  std::optional<std::string> key_question_elsewhere(const connect::TabRef& tab,
                                                    const model::Machine& machine,
                                                    const ssh::CloseReason& reason);
  // The changed-key question of the tab `workspace`/`tab` was declined: the tabs stopped behind
  // it are blocked as it is, and say so.
  void no_longer_asked(connect::WorkspaceId workspace, layout::TabId tab);
  // The same for the tab that shows the content `content`.
  std::optional<std::string> key_question_elsewhere(std::uint64_t content,
                                                    const ssh::CloseReason& reason);
  // The questions of a login that meets an unknown or a changed host key.
  // Each waits for its tab (`ask_in_tab`); the show_ / ask_ halves put the dialog up.
  void ask_trust_host(const workspace::WorkspaceEvent::TrustHost& request, WindowId win);
  void show_trust_host(const workspace::WorkspaceEvent::TrustHost& request, WindowId win);
  void show_host_key_changed(connect::WorkspaceId workspace,
                             const workspace::WorkspaceEvent::HostKeyChanged& request,
                             WindowId win);
  void ask_host_key_changed(connect::WorkspaceId workspace,
                            const workspace::WorkspaceEvent::HostKeyChanged& request, WindowId win);
  // Writes the accepted new key and reconnects the tab's machine; false when nothing was
  // replaced (told to the user, or asked again).
  bool replace_host_key(const workspace::WorkspaceEvent::HostKeyChanged& request,
                        connect::WorkspaceId workspace, const ssh::KnownHosts& kh, WindowId win);
  // The workspace requests and reports that belong to connecting; false for any other event.
  bool connect_event(workspace::WorkspaceView& view, const workspace::WorkspaceEvent& event,
                     WindowId win);

  // The proxy page of the settings: add, edit or delete a saved proxy.
  struct ProxyRequest {
    enum class Kind { New, Edit, Delete } kind = Kind::New;
    std::optional<std::uint64_t> proxy;
  };
  void proxy_action(const ProxyRequest& request, WindowId win);

  // ---- secrets while connecting, and the vault (vault/) ----
  // Records the login with the secret broker, builds its login data and hands it on.
  void start_login(connect::Pending pending, session::credentials::Track track,
                   std::optional<base::SecretBytes> secret, WindowId win);
  // Opens the secret prompt for the connect; its answer goes to `secret_submitted`.
  // Settles a password or passphrase: a note asks again, then a secret typed in the connection
  // form, then the vault, then the user.
  void secret_step(connect::Pending pending, WindowId win);
  // An SSH login takes what needs no asking (a secret typed in the form, one saved in the
  // unlocked vault) now; anything else it asks once its server is reached (`login_asking`).
  void secret_or_later(connect::Pending pending, WindowId win);
  void login_asking(connect::Pending pending, WindowId win);
  // The secret settled for a running login that asked (`Dest::Answer`) goes back to it.
  void answer_login(connect::Pending pending, session::credentials::Track track,
                    std::optional<base::SecretBytes> secret);
  // A running login's question, asked once its tab is the one its window shows and no dialog
  // is open there; until then it waits.
  void ask_when_shown(workspace::WorkspaceEvent::AskSecret request);
  // Every question a connection asks for a tab goes through here: asked in the tab's window
  // once the tab is shown there and no dialog is open in that window (at once when that holds
  // now). Returns the number under which it waits; 0 when it was asked at once.
  std::uint64_t ask_in_tab(connect::TabQuestion question, WindowId win);
  bool question_waits(std::uint64_t number) const;
  // An error of a connect, told in its tab's window once that tab is shown when the connect
  // is a reconnect running behind other work (at once otherwise).
  void error_for(const connect::Pending& pending, std::string title, std::string message,
                 WindowId win);
  void error_in_tab(std::uint64_t workspace, layout::TabId tab, std::string title,
                    std::string message, WindowId win);
  // A waiting question that puts up this dialog is dropped (its asker closed the dialog).
  void drop_waiting_view(std::uint64_t view_id);
  // Another tab's login waits for the answer of the question waiting under `number`: the
  // question may come up in that tab too. False when it waits no more.
  bool also_ask_for(std::uint64_t number, std::uint64_t workspace, layout::TabId tab);
  // A tab left its workspace for another (or another page of its own) and has a new TabId
  // there: the questions that wait for it, and the host-key followers that name it, go with it.
  void follow_moved_tab(std::uint64_t from_workspace, layout::TabId from, std::uint64_t workspace,
                        layout::TabId tab);
  // The dialog `view` on screen is the question of another tab as well (a login that follows
  // the answer): it stays up while any of its tabs is open.
  void also_shown_for(dialogs::EntityId view, std::uint64_t workspace, layout::TabId tab);
  // Takes down the questions on screen whose every tab closed, as an unanswered close would:
  // nobody is left to answer for. Called where tabs, pages, workspaces and windows close, and
  // never on a move, which leaves a tab in no workspace for a moment.
  void close_questions_of_closed_tabs();
  // The tab is on screen in its window and that window shows no dialog (`takes_keys`).
  bool may_ask_in(std::uint64_t workspace, layout::TabId tab) const;
  // Something that holds questions back changed (a dialog closed, a workspace, page or tab was
  // shown): the waiting questions that may come up now do so at once, before the next key.
  void questions_may_go();
  // The window that holds the workspace now (a tab may move between windows while it asks).
  std::optional<WindowId> window_of_workspace(std::uint64_t workspace) const;
  void ask_secret(connect::Pending pending, bool remember, std::optional<std::string> note,
                  WindowId win);
  void secret_submitted(connect::Pending pending, base::SecretBytes secret, bool remember,
                        WindowId win);
  // With the secret saved in the vault; with a typed one kept once the login succeeds; without.
  void connect_saved(connect::Pending pending, WindowId win);
  void connect_saving(connect::Pending pending, base::SecretBytes secret, WindowId win);
  void without_secret(connect::Pending pending, WindowId win);
  // Gives the connect up; a tab's reconnect it served ends.
  void abandon(connect::Pending pending);
  // The vault's set-up and master password dialogs, for what is to happen afterwards.
  void open_setup(vaults::Then then, WindowId win);
  void open_master(vaults::MasterFor why, WindowId win);
  // The unlock a connect needs for a saved secret, asked as every question of its tab is
  // (`ask_in_tab`); `then` makes what follows the unlock from the connect.
  void unlock_for_connect(connect::Pending pending,
                          std::function<vaults::Then(connect::Pending)> then, WindowId win);
  // A set-up or unlock the user declined: what becomes of the flow that wanted the vault.
  void vault_refused(vaults::Then then, bool type_instead, WindowId win);
  // Carries out a continuation once the vault is unlocked, then applies the every-use lock.
  void run_then(vaults::Then then, WindowId win);
  // Locks at once when the lock setting is every use and no login is using the vault.
  void lock_if_every_use(WindowId win);
  // A connection form was saved: its typed secret or forget wish goes to the broker. False
  // when a requested forget could neither happen now nor be noted for the next unlock.
  bool form_saved(const config::Connection& connection,
                  std::optional<session::credentials::FormSecret> secret, bool forget,
                  WindowId win);
  void forget_failed(WindowId win);

  // ---- private keys, the login-credential form, keyboard-interactive answers ----
  // (vault/keys.cpp, vault/credential_dialog.cpp, vault/answers.cpp)
  // A key file chosen in a picker goes into the vault: read off the UI thread, then stored once
  // the vault is set up and unlocked. The outcome is reported to the picker.
  void import_key(std::filesystem::path path, QPointer<dialogs::key_picker::KeyPicker> picker,
                  WindowId win);
  // Opens the paste-key dialog for a picker; a pasted key is imported like a file.
  void paste_key(QPointer<dialogs::key_picker::KeyPicker> picker, WindowId win);
  // The import itself, with the vault open.
  void import_now(vaults::then::ImportKeyFile request, WindowId win);
  void import_now(vaults::then::ImportKeyText request, WindowId win);
  // Reports an import to the catalogue and the picker; a key the catalogue could not record
  // leaves the vault again.
  void imported(
      base::Result<session::credentials::Imported, session::credentials::ImportError> result,
      QPointer<dialogs::key_picker::KeyPicker> picker, std::optional<base::SecretBytes> passphrase,
      WindowId win);
  // Removes a stored key that no connection uses from the catalogue and the vault.
  void remove_key(const std::string& id, WindowId win);
  // How the login-credential form opens: on a saved credential (`edit`), made from a
  // connection's login (`from`), or new. `chosen` is told the id of the credential saved (the
  // connection form that asked selects it).
  struct FromConnection {
    std::optional<std::uint64_t> connection;  // none: a connection not saved yet
    config::Credential credential;
    std::string name;
    std::optional<base::SecretBytes> secret;
  };
  struct CredentialStart {
    std::optional<std::uint64_t> edit;
    std::optional<FromConnection> from;
    std::function<void(Shell&, std::uint64_t credential, WindowId)> chosen;
  };
  void open_credential_dialog(CredentialStart start, WindowId win);
  // Stores a credential's secret, setting up or unlocking the vault first when needed.
  void store_credential_secret(config::Credential credential, base::SecretBytes secret,
                               WindowId win);
  // Copies a saved connection's password or passphrase into the credential, when the vault has
  // one (unlocking it first).
  void copy_to_credential(std::uint64_t connection, config::Credential credential, WindowId win);
  // The questions of a keyboard-interactive login; the answers go back to the waiting login.
  void ask_answers(const workspace::WorkspaceEvent::AskAnswers& request, WindowId win);
  void show_answers(const workspace::WorkspaceEvent::AskAnswers& request, WindowId win);

  // ---- the master password, the vault's jobs and its summary (vault/) ----
  // Runs `work` on the vault thread; back on the UI thread `back` first returns what the job
  // held to the broker, always (also when the window, its dialog or every window went), then
  // `done` runs only while the window that started the job is open; then the summary is pushed.
  template <class Out>
  void vault_work(std::function<Out()> work, std::function<void(Shell&, Out&)> back,
                  std::function<void(Shell&, Out, WindowId)> done, WindowId win);
  // `vault_work` on the vault the broker lends; nothing at all when it holds none to lend.
  // `orphaned` gets the result instead of `done` when the window has gone.
  template <class R>
  void vault_job(std::function<R(vault::Vault&)> body,
                 std::function<void(Shell&, R, WindowId)> done, WindowId win,
                 std::function<void(Shell&, R&)> orphaned = {});
  // The recovery code (first showing unless `review`); `then` runs once the user is done.
  void show_recovery(base::SecretBytes code, bool review, vaults::Then then, WindowId win);
  void open_change_password(WindowId win);
  // An action of the Vault page of the settings; all ignored while a job holds the vault.
  void vault_action(const model::VaultAction& action, WindowId win);
  // The summary as it stands, and its push to every listener (the open settings dialogs).
  model::VaultInfo vault_info();
  // A toast when the vault file could not be opened at start: what happened to it, and a way
  // to the Vault page.
  void tell_vault_problem();
  void refresh_vault_info();
  content::Emitter<model::VaultInfo>& vault_info_events() { return vault_info_events_; }
  // A running login asks for a password or a key passphrase (the automatic login of a saved
  // connection, or a direct one): answered from the vault or by the user.
  void ask_for_login(const workspace::WorkspaceEvent::AskSecret& request, WindowId win);
  // Whether the program has the login's answer already (typed earlier in this run for that
  // login, or kept in an unlocked vault): then nobody is asked and the tab need not be shown.
  bool known_answer(const workspace::WorkspaceEvent::AskSecret& request);
  // The answer typed earlier in this run for the login's question, unless it is the one the
  // login was just refused.
  std::optional<base::SecretBytes> kept_for(const workspace::WorkspaceEvent::AskSecret& request);
  // The login's question put up in `win`, where its tab is shown (or for a login without one).
  void put_login_question(const workspace::WorkspaceEvent::AskSecret& request, WindowId win);
  // The password of an automatic login; `retry`: the last answer was wrong; `skip_vault`: the
  // user chose to type it.
  void auto_password(vaults::AutoAsk ask, bool retry, bool skip_vault, WindowId win);
  // A typed password to be kept once the login succeeds (setting up or unlocking first).
  void auto_remember(vaults::AutoAsk ask, WindowId win);

  // ---- observation and deferred steps ----
  // Every change of shell state that windows draw; dropping the subscription stops it.
  content::Subscription observe(std::function<void()> fn) {
    return changed_.subscribe([f = std::move(fn)](const int&) { f(); });
  }
  void notify();
  // Runs `fn` after the current event has been handled, while the shell still exists.
  void defer(std::function<void(Shell&)> fn);
  // The same, bound to a window: skipped when the window has closed by then.
  void defer_in(WindowId win, std::function<void(Shell&, WindowId)> fn);
  // Once, after the current event, in the front window; nothing without a window.
  void with_front_window(std::function<void(Shell&, WindowId)> fn);

  // Hears a view's typed events within a window. The subscription ends itself when the window
  // or the view is gone; a released shell drops the event. `View` is a QObject (held by
  // QPointer) or held by std::weak_ptr.
  template <class View, class Event, class Handler>
  content::Subscription sub_in(WindowId win, const std::weak_ptr<View>& view,
                               content::Emitter<Event>& emitter, Handler handler) {
    return sub_in_held(win, view, emitter, std::move(handler));
  }
  template <class View, class Event, class Handler>
  content::Subscription sub_in(WindowId win, QPointer<View> view, content::Emitter<Event>& emitter,
                               Handler handler) {
    return sub_in_held(win, std::move(view), emitter, std::move(handler));
  }
  // Brings the result of background work back into the window it started in (or another
  // window of the shell when that one has closed). Call the returned function once with the
  // result, on the UI thread.
  template <class T, class Continuation>
  std::function<void(T)> back_in(WindowId win, Continuation cont);
  // Subscriptions that live as long as the shell (dialog subscriptions are appended).
  std::vector<content::Subscription>& subscriptions() { return subscriptions_; }

  // ---- extensions ----
  extensions::Registry& extensions() { return *extensions_; }
  extensions::scripts::Runs& script_runs() { return *runs_; }
  // Stops every script run and waits, a bounded while, for their threads to end.
  void stop_scripts();
  // (ext_scripts.cpp, ext_effects.cpp, ext_triggers.cpp, ext_ui.cpp, ext_panels.cpp)
  ExtState& ext() { return *ext_; }
  // Starts an extension's script for `by` in the workspace with that id (none: no workspace).
  ext_scripts::Start run_script(const std::string& id, ext_scripts::Run run,
                                std::optional<std::uint64_t> workspace);
  // Whether a run of `id` goes on: running, or started and still having its files checked.
  bool script_under_way(const std::string& id);
  // Carries out what a call asks of the windows; the answer replaces the call's standing one.
  std::optional<extensions::bridge::Answer> script_effect(
      const config::extensions::Manifest& manifest, extensions::bridge::Effect effect,
      std::optional<std::uint64_t> workspace, WindowId win, bool automatic,
      const std::optional<ext_scripts::Source>& source);
  // What a new bridge reads of the program.
  extensions::bridge::Env bridge_env();
  // The live set follows the settings; runs of extensions that left it stop.
  void refresh_grants();
  // The same, then every window's rails follow the turned-on extensions.
  void refresh_rail();
  std::vector<ext_triggers::ExtensionTriggers> triggers_on() const;
  bool runs_on_connect(const std::string& id, const config::Connection& connection) const;
  // A terminal tab of the workspace connected: its connect runs queue.
  void connect_triggers(std::uint64_t workspace, layout::TabId tab);
  void run_queued(const std::string& id);
  // Stops the connect runs whose session ended: every one (no tab), or those of `tab` that
  // belong to another session than `session`.
  void stop_runs_without_session(const content::Content* tab = nullptr, std::uint64_t session = 0);
  void run_due(std::chrono::system_clock::time_point now);
  nlohmann::json extension_terminals(const workspace::WorkspaceView* effect) const;
  // Sends to every terminal named, or to none; the refusal when one is missing or not connected.
  std::optional<std::string> extension_send_to(const std::vector<std::string>& ids,
                                               const std::string& text, bool run);
  // Puts an extension's question to the user; `later` waits behind a toast.
  void extension_ask_as(const config::extensions::Manifest& asker,
                        extensions::ask::Question question,
                        extensions::bridge::Promise::Sender reply, bool later, WindowId win);
  // The consent dialog for an extension, from a settings dialog in the window.
  void extension_consent(config::extensions::Manifest manifest, bool changed, WindowId win);
  // A workspace asks to open an extension's tab at `place`.
  void open_extension(workspace::WorkspaceView& view, const std::string& id,
                      const workspace::Place& place, WindowId win);

  // ---- periodic work ----
  // One run of the 5-second task; public so tests drive it without waiting.
  void tick();
  // True when the computer slept since the last call (and tells every live tab to retry).
  bool check_wake();

 private:
  Shell(std::filesystem::path data_dir, config::SettingsFile settings, Options options);
  // A connect that opens nothing: a reconnect it served stops waiting.
  void drop_unopened(connect::Pending pending);
  void route_failed(const connect::Pending& pending, const config::network::RouteError& error,
                    WindowId win);
  void start();
  void schedule_tick();
  void schedule_save();
  bool window_alive(WindowId win) const { return find(win) != nullptr; }
  // `sub_in` for a view held by weak_ptr or QPointer alike.
  template <class Held, class Event, class Handler>
  content::Subscription sub_in_held(WindowId win, Held view, content::Emitter<Event>& emitter,
                                    Handler handler);

  class Env;
  class NoTabs;

  std::filesystem::path data_dir_;
  std::vector<Win> windows_;
  std::map<WindowId, std::shared_ptr<modals::Stack>> modals_;  // made by the modal layer
  std::vector<WindowId> front_;
  config::SettingsFile settings_;
  std::optional<WindowId> editor_window_;
  std::uint64_t modal_seq_ = 0;
  WindowId next_window_ = 1;
  bool blur_ok_ = false;
  bool transparency_ok_ = false;
  Options options_;
  std::chrono::nanoseconds last_boot_{};
  std::chrono::nanoseconds last_mono_{};
  std::vector<workspace::WindowTitle> titles_;
  std::unique_ptr<Flows> flows_;
  std::unique_ptr<Services> services_;
  Program program_;
  std::unique_ptr<Env> env_;
  std::unique_ptr<workspace::TabFactory> factory_;
  std::unique_ptr<workspace::Workspaces> workspaces_;
  std::unique_ptr<store::Store> store_;
  std::shared_ptr<content::snippets::Library> library_;
  content::Emitter<int> changed_;
  std::unique_ptr<extensions::scripts::Runs> runs_;
  std::unique_ptr<extensions::Registry> extensions_;
  std::unique_ptr<ExtState> ext_ = std::make_unique<ExtState>();
  // Parent of the shell's timers: they die with the shell.
  std::unique_ptr<QObject> anchor_;
  std::vector<content::Subscription> subscriptions_;
  connect::Tables connect_tables_;
  content::Emitter<model::VaultInfo> vault_info_events_;
  // Attempts whose automatic login was answered from the vault.
  std::set<std::uint64_t> answered_from_vault_;
  // Questions whose tab is not shown yet, oldest first; looked at while any wait.
  struct WaitingQuestion {
    std::uint64_t number = 0;
    connect::TabQuestion question;
  };
  std::vector<WaitingQuestion> waiting_questions_;
  std::uint64_t question_serial_ = 0;
  bool questions_check_ = false;
  // While the waiting questions are gone through: a question put up changes the stack, which
  // must not start another pass over the list being walked.
  bool asking_questions_ = false;
  // The views on the windows' stacks that questions of a connection put there, with the tabs
  // they are asked for.
  struct ShownQuestion {
    dialogs::EntityId view = 0;
    WindowId win;
    connect::TabQuestion question;
  };
  std::vector<ShownQuestion> shown_questions_;
  void put_question(connect::TabQuestion& question, WindowId win);
  // Forgets the shown questions whose views left every stack (answered, or gone with their
  // window).
  void forget_answered_questions();
  void watch_waiting_questions();
  // `sweep`: questions nobody waits for any more are dropped too. A change seen in passing
  // only asks: it may come in the middle of a move, while a tab is in no workspace at all.
  void ask_waiting_questions(bool sweep);
};

// ---- templates ----

namespace detail {
// A view held either way, for as long as it lives: null once it is gone.
template <class View>
std::shared_ptr<View> hold(const std::weak_ptr<View>& view) {
  return view.lock();
}
template <class View>
View* hold(const QPointer<View>& view) {
  return view.data();
}
}  // namespace detail

template <class Held, class Event, class Handler>
content::Subscription Shell::sub_in_held(WindowId win, Held view, content::Emitter<Event>& emitter,
                                         Handler handler) {
  auto self = weak();
  // The subscription ends itself from inside its own handler through this shared slot.
  auto slot = std::make_shared<content::Subscription>();
  *slot =
      emitter.subscribe([self, win, view, handler = std::move(handler),
                         weak_slot = std::weak_ptr<content::Subscription>(slot)](const Event& e) {
        auto end = [&] {
          if (auto s = weak_slot.lock()) s->reset();
        };
        auto shell = self.lock();
        if (shell && !shell->window_alive(win)) return end();
        auto v = detail::hold(view);
        if (!v) return end();
        if (!shell) return;
        handler(*shell, *v, e, win);
      });
  return content::Subscription([slot] { slot->reset(); });
}

template <class T, class Continuation>
std::function<void(T)> Shell::back_in(WindowId win, Continuation cont) {
  auto self = weak();
  return [self, win, cont = std::move(cont)](T result) mutable {
    auto shell = self.lock();
    if (!shell) return;
    WindowId target = win;
    if (!shell->window_alive(target)) {
      auto other = shell->front_window();
      if (!other) return;
      target = *other;
    }
    cont(*shell, std::move(result), target);
  };
}

}  // namespace tarnwick::app
