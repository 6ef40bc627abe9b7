/*
 * Runs the quick-connect palette and the connections typed into it. Opening the palette subscribes
 * to its events, which either start a saved connection, start one from typed text, or change the
 * recent list and the save setting. Typed text is parsed as telnet or SSH, SSH hosts are resolved
 * through the user's SSH configuration, and the result becomes a temporary entry in the store
 * unless a saved connection already matches. Once such an entry has connected, its text joins the
 * recent list and a permanent copy may be saved. Connections are looked up by id and copied before
 * use, because the store can change underneath.
 */
#include "terminal/app/flows/quick_connect.hpp"

#include <chrono>

#include "base/log.hpp"
#include "config/connection_text.hpp"
#include "config/quick_connect_address.hpp"
#include "config/ssh_config.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/modals/sub_in.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/dialogs/picker.hpp"
#include "terminal/dialogs/quick_connect.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app::quick {

namespace {

using dialogs::QuickConnect;
using i18n::Key;
namespace q = dialogs::quick;

// Seconds since the Unix epoch. A clock set before 1970 gives 0 instead of wrapping to a huge
// unsigned number.
std::uint64_t now_seconds() {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  return s > 0 ? static_cast<std::uint64_t>(s) : 0;
}

// The path with "~" for the home folder and nothing else changed: backslashes and bytes that
// are not UTF-8 are legal in Linux names and stay as they are.
std::filesystem::path home_relative(const std::string& path) {
  const char* env = std::getenv("HOME");
  std::string home = env ? env : "";
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  // With no HOME, or with the root as home, the path is left alone; otherwise every absolute path
  // would count as lying in the home folder.
  if (home.empty() || home == "/") return path;
  if (path == home) return "~";
  // The slash after the prefix must match too: with HOME=/home/ann/, trimmed to /home/ann, the
  // path /home/ann/.ssh/key becomes ~/.ssh/key, while /home/annex/key stays whole.
  if (path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/') {
    return "~" + path.substr(home.size());
  }
  return path;
}

workspace::WorkspaceView* active_of(Shell& shell, WindowId win) {
  const Win* w = shell.find(win);
  return w ? w->active_view() : nullptr;
}

// Telnet text bypasses the SSH configuration: the host is used as typed, a missing port becomes 23
// and a missing user stays empty.
config::Connection telnet_temp(const std::string& text, const config::Address& a) {
  config::Connection c;
  c.name = text;
  c.host = a.host;
  c.port = a.port.value_or(23);
  c.user = a.user.value_or("");
  c.short_name = a.host;
  c.color = config::Color::Slate;
  c.protocol = config::TelnetOptions{config::TelnetLogin::Manual, std::nullopt};
  return c;
}

// The host, port and user arrive already resolved, while the short name keeps the host as typed.
// An alias "web" that resolves to a longer name therefore still shows as "web".
config::Connection ssh_temp(const std::string& text, const config::Address& a,
                            const config::Resolved& r, std::string host, std::uint16_t port,
                            std::string user) {
  config::Connection c;
  c.name = text;
  c.host = std::move(host);
  c.port = port;
  c.user = std::move(user);
  c.short_name = a.host;
  c.color = config::Color::Slate;
  config::SshOptions o;
  o.auth = config::AuthKind::Auto;
  o.identity_files = r.identity_files;
  c.protocol = std::move(o);
  return c;
}

// A change of the recent list: written at once, and the palette shown the new list.
void change_recent(Shell& shell, const std::shared_ptr<QuickConnect>& palette,
                   const std::function<void(config::Recent&)>& change) {
  auto& st = shell.store();
  change(st.recent());
  st.save_recent();
  st.notify();
  palette->set_recent(st.recent());
}

void on_event(Shell& shell, const std::shared_ptr<QuickConnect>& d, const q::QuickEvent& e,
              WindowId win) {
  auto* stack = shell.find_stack(win);
  // True only when this call took the palette off the window's stack. The connecting branches stop
  // on false, so an event from a palette that is already gone starts nothing.
  auto close = [&] {
    const bool closed = stack && stack->close_modal(d);
    if (closed) shell.notify();
    return closed;
  };
  if (const auto* open = std::get_if<q::OpenSaved>(&e)) {
    if (!close()) return;
    const auto* found = shell.store().get(open->id);
    if (!found) return;
    // A copy, since the pointer leads into the store and starting a connection is handed the whole
    // shell, which could change that store.
    const config::Connection c = *found;
    shell.services().begin_connect(shell, c, dest(shell, open->secondary, win), win);
  } else if (const auto* direct = std::get_if<q::OpenDirect>(&e)) {
    if (!close()) return;
    connect_direct(shell, direct->text, direct->secondary, win);
  } else if (const auto* save = std::get_if<q::SaveDirect>(&e)) {
    const bool on = save->on;
    shell.flows().update_setting(shell,
                                 [on](config::Settings& s) { s.quick_connect_save_direct = on; });
  } else if (const auto* forget = std::get_if<q::ForgetRecent>(&e)) {
    change_recent(shell, d, [&](config::Recent& r) { r.remove(forget->text); });
  } else if (std::holds_alternative<q::ClearRecent>(e)) {
    change_recent(shell, d, [](config::Recent& r) { r.recent.clear(); });
  } else if (std::holds_alternative<q::Close>(e)) {
    close();
  }
}

}  // namespace

// At most one palette is open across all windows: if any window's stack holds one, the call does
// nothing.
void open(Shell& shell, WindowId win) {
  const Win* w = shell.find(win);
  if (!w || !w->handle) return;
  for (const auto& other : shell.windows()) {
    auto* stack = shell.find_stack(other.id);
    if (stack && !stack->of<QuickConnect>().empty()) return;
  }
  const auto& st = shell.store();
  auto palette =
      QuickConnect::make(st.connections().connections, st.recent(),
                         shell.settings().quick_connect_save_direct, w->active_view() != nullptr);
  // The shell keeps the subscription, so a strong pointer in the handler would make the shell keep
  // itself alive. The window is looked up again for each event because it may have closed since.
  auto weak = shell.weak();
  shell.subscriptions().push_back(modals::sub_in<QuickConnect>(
      w->handle.data(), palette,
      [weak, win](const std::shared_ptr<QuickConnect>& d, const q::QuickEvent& e) {
        auto s = weak.lock();
        if (s && s->find(win)) on_event(*s, d, e, win);
      }));
  shell.push_view(win, dialogs::modal(palette));
}

// Picks where a new connection goes, from the window's state at the time of the call. Without an
// active workspace or without pages the destination stays empty. A requested column is used only
// if a terminal fits there; otherwise the focused pane is taken, then the first pane, and the
// right column if there is no pane at all.
ConnectDest dest(Shell& shell, bool column, WindowId win) {
  auto* view = active_of(shell, win);
  if (!view || view->model().pages.empty()) return ConnectDest{};
  const auto& model = view->model();
  const std::uint64_t page = model.pages[model.active].id;
  if (column) {
    const auto right = workspace::Place::right_column();
    if (view->can_place_as(right, model::TabKind::Terminal, view->page_area())) {
      return ConnectDest{view->id(), right};
    }
  }
  auto pane = model.focus ? model.focus : view->first_pane();
  if (!pane) return ConnectDest{view->id(), workspace::Place::right_column()};
  return ConnectDest{view->id(), workspace::Place::pane(page, *pane)};
}

void connect_direct(Shell& shell, const std::string& text, bool column, WindowId win) {
  // The destination is passed as a function, so it is worked out only when a connection is really
  // about to start, not for text that is refused.
  connect_direct(
      shell, text, [column](Shell& s, WindowId w) { return dest(s, column, w); }, win);
}

// Telnet is tried first, and text that is neither telnet nor a valid SSH address ends here without
// a message. The SSH configuration is loaded on each call, so edits to it count from the next
// connection. A host that the configuration puts behind a proxy is refused with an error instead
// of being dialled directly.
void connect_direct(Shell& shell, const std::string& text,
                    const std::function<ConnectDest(Shell&, WindowId)>& where, WindowId win,
                    Typed typed) {
  if (auto a = config::Address::telnet(text)) {
    connect_temp(shell, text, telnet_temp(text, *a), where, win);
    return;
  }
  auto a = config::Address::parse(text);
  if (!a) return;
  const config::Resolved r = config::SshConfig::load_default().resolve(a->host);
  if (r.proxy) {
    shell.error(win, std::string(i18n::t(Key::quick_jump_title)),
                i18n::tf(Key::quick_jump_body, {{"host", a->host}, {"proxy", *r.proxy}}));
    return;
  }
  // What was typed wins over the configuration, and that over the default: a typed 2200 beats a
  // configured 2222, which beats 22. The user follows the same order, ending with the local user.
  const std::uint16_t port = a->port ? *a->port : r.port ? *r.port : 22;
  const std::string user = a->user ? *a->user : r.user ? *r.user : config::ssh_config::local_user();
  for (const auto& c : shell.store().connections().connections) {
    // Compared after resolving, so an alias finds the connection saved under its real host name.
    // Only the host ignores letter case, and the first match in saved order is used.
    if (typed == Typed::SavedFirst && c.is_ssh() &&
        config::text::ascii_iequal(c.host, r.host_name) && c.port == port && c.user == user) {
      const config::Connection copy = c;
      shell.services().begin_connect(shell, copy, where(shell, win), win);
      return;
    }
  }
  connect_temp(shell, text, ssh_temp(text, *a, r, r.host_name, port, user), where, win);
}

void connect_temp(Shell& shell, const std::string& text, config::Connection connection,
                  const std::function<ConnectDest(Shell&, WindowId)>& where, WindowId win) {
  // The setting is read once and stored with the entry, so switching it later does not affect a
  // connection already started.
  const bool save = shell.settings().quick_connect_save_direct;
  auto& st = shell.store();
  const std::uint64_t id = st.add_temp(std::move(connection), text, save);
  const auto* found = st.get(id);
  if (!found) return;
  // Must follow the adding of the entry, as it goes through the temporary connections held in the
  // store at that moment.
  link_logins(shell);
  const config::Connection c = *found;
  log::info("quick connect: direct connection {} ({}:{})", text, c.host, c.port);
  const ConnectDest d = where(shell, win);
  shell.services().begin_connect(shell, c, d, win);
}

// Called with the id of a connection that has logged in; an id without a temporary entry, such as
// a saved connection's, changes nothing.
void temp_connected(Shell& shell, std::uint64_t id, const std::optional<ssh::LoginMethod>& method) {
  auto& st = shell.store();
  store::Temp* entry = st.temp(id);
  if (!entry) return;
  // Kept with the session's record, so a connection saved from it later says when it was.
  entry->connection.last_connected = now_seconds();
  // Copied out before the store is changed below, so nothing here depends on the entry staying
  // where it is.
  const std::string text = entry->text;
  const bool save = entry->save;
  const config::Connection connection = entry->connection;
  st.recent().add(text, now_seconds());
  st.save_recent();
  const std::uint64_t next = st.connections().next_id();
  if (save && !already_saved(st.connections().connections, connection)) {
    store::Temp* again = st.temp(id);
    // Cleared before the copy is stored, so a later login of the same entry does not save it a
    // second time.
    again->save = false;
    config::Connection saved = saved_from(*again, save ? method : std::nullopt, next);
    st.connections().upsert(std::move(saved));
    (void)st.save();
    log::info("quick connect: saved {} as connection {}", text, st.saved_id("connection", next));
  }
  st.notify();
}

void pick_connection(Shell& shell, std::uint64_t workspace, const workspace::Place& place,
                     bool files, WindowId win) {
  const Win* w = shell.find(win);
  if (!w || !w->handle) return;
  std::vector<config::Connection> offered;
  for (const auto& c : shell.store().connections().connections) {
    // File views need SSH, so telnet connections are not offered for them.
    if (!files || c.is_ssh()) offered.push_back(c);
  }
  auto picker = dialogs::ConnectionPicker::make(std::move(offered));
  auto weak = shell.weak();
  // Fixed when the picker opens: the choice goes to the place the caller named, even if another
  // pane has the focus by then.
  const ConnectDest where{workspace, place, files};
  shell.subscriptions().push_back(modals::sub_in<dialogs::ConnectionPicker>(
      w->handle.data(), picker,
      [weak, win, where](const std::shared_ptr<dialogs::ConnectionPicker>& d,
                         const dialogs::PickerEvent& e) {
        auto s = weak.lock();
        if (!s || !s->find(win)) return;
        auto* stack = s->find_stack(win);
        // Whatever the event, the picker closes first; only a pick goes on to connect, and its id
        // is looked up afresh in case the connection was removed meanwhile.
        if (!stack || !stack->close_modal(d)) return;
        s->notify();
        const auto* pick = std::get_if<dialogs::picker::Pick>(&e);
        if (!pick) return;
        const auto* found = s->store().get(pick->id);
        if (!found) return;
        const config::Connection c = *found;
        s->services().begin_connect(*s, c, where, win);
      }));
  shell.push_view(win, dialogs::modal(picker));
}

// Turns a temporary entry into one fit to keep. The host, port and user stay as resolved, the
// typed text becomes the name, and the identity files taken from the SSH configuration are
// dropped. A telnet entry keeps its protocol options unchanged.
config::Connection saved_from(const store::Temp& entry,
                              const std::optional<ssh::LoginMethod>& method, std::uint64_t id) {
  config::Connection c = entry.connection;
  c.id = id;
  c.name = entry.text;
  c.group.clear();
  c.short_name.clear();
  c.color = config::Color::Slate;
  if (auto* o = c.ssh()) {
    o->identity_files.clear();
    o->key_path.reset();
    // Only what the login showed is recorded: a key file, or a password. Without a record the
    // automatic login stays, which tries the keys first and then asks.
    if (method && method->kind == ssh::LoginMethod::Kind::Key && method->key) {
      o->auth = config::AuthKind::Key;
      o->key_path = home_relative(method->key->string());
    } else if (method && method->kind == ssh::LoginMethod::Kind::Password) {
      o->auth = config::AuthKind::Password;
    }
  }
  return c;
}

namespace {

// Names, groups and login settings do not count. "Web" and "web" with equal protocol, port and
// user are the same place; another user on that host is a different one.
bool same_place(const config::Connection& a, const config::Connection& b) {
  return a.is_ssh() == b.is_ssh() && config::text::ascii_iequal(a.host, b.host) &&
         a.port == b.port && a.user == b.user;
}

}  // namespace

bool already_saved(std::span<const config::Connection> saved, const config::Connection& c) {
  for (const auto& s : saved) {
    if (same_place(s, c)) return true;
  }
  return false;
}

// Links each temporary SSH connection to every saved one for the same place. Each new direct
// connection runs this over all entries again, so the pool is given the same pairs repeatedly and
// has to accept that.
void link_logins(Shell& shell) {
  const auto& st = shell.store();
  const auto& pool = shell.connect_tables().pool;
  for (const auto& t : st.temps()) {
    if (!t.connection.is_ssh()) continue;
    for (const auto& c : st.connections().connections) {
      if (same_place(c, t.connection)) pool.link(t.connection.id, c.id);
    }
  }
}

}  // namespace tarnwick::app::quick
