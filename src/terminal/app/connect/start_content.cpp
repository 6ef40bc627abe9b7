// The last step of every connect: the login is settled (or the pooled connection serves), so
// the destination's content is made, or the tab that asked is restarted over the new session.

#include <QStandardPaths>

#include "base/log.hpp"
#include "config/ssh_config.hpp"
#include "i18n/i18n.hpp"
#include "session/remote/launch.hpp"
#include "session/remote/plan.hpp"
#include "ssh/known_hosts.hpp"
#include "terminal/app/connect/files_maker.hpp"
#include "terminal/app/connect/sysinfo_maker.hpp"
#include "terminal/app/connect/tunnels_maker.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/editor/editor_tab.hpp"
#include "terminal/content/files/files_tab.hpp"
#include "terminal/content/sysinfo/sysinfo_tab.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/tunnels/tunnels_tab.hpp"
#include "terminal/model/machine.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;

session::Wire wire_of(const config::Connection& c, const std::optional<ssh::Auth>& auth,
                      const config::Settings& settings) {
  if (const auto* serial = c.serial()) return session::wire::Serial{*serial};
  if (!c.telnet()) return session::wire::Ssh{};
  session::wire::Telnet t;
  t.term = settings.ssh.term;
  if (!c.user.empty()) t.user = c.user;
  if (auth) {
    if (const auto* p = std::get_if<ssh::auth_data::Password>(&*auth)) {
      if (!p->password.empty()) t.password = p->password;
    }
  }
  return t;
}

std::string hop_name(const config::Connections& catalogue, const config::network::RouteHop& hop) {
  if (const auto* saved = std::get_if<config::network::RouteHop::Saved>(&hop.value)) {
    const auto* c = catalogue.get(saved->id);
    return c ? c->name : std::string();
  }
  return std::get<config::network::RouteHop::Manual>(hop.value).hop.host;
}

}  // namespace

std::optional<std::string> Shell::summary_of(const config::Connections& catalogue,
                                             const config::network::Route& route) {
  std::string hops;
  for (std::size_t i = 0; i + 1 < route.hops.size(); ++i) {
    if (i > 0) hops += " \u2192 ";
    hops += hop_name(catalogue, route.hops[i]);
  }
  const auto* proxy = route.proxy ? catalogue.proxy(*route.proxy) : nullptr;
  const bool has_hops = route.hops.size() > 1;
  if (has_hops && proxy) {
    return i18n::tf(Key::net_via_both, {{"name", hops}, {"proxy", proxy->name}});
  }
  if (has_hops) return i18n::tf(Key::net_via, {{"name", hops}});
  if (proxy) return i18n::tf(Key::net_via_proxy, {{"name", proxy->name}});
  return std::nullopt;
}

model::Machine Shell::machine_for(const config::Connection& c) const {
  auto m = connect::machine_of(c);
  const auto& catalogue = store().connections();
  if ((c.jump || c.proxy) && !c.serial()) {
    if (auto route = catalogue.route(c.id)) m.via = summary_of(catalogue, *route);
  }
  m.way = session::plan::way_of(catalogue, c).value_or(std::string());
  return m;
}

std::filesystem::path Shell::download_dir() const {
  if (const auto& set = settings().download_dir; set && !set->empty()) return *set;
  const auto downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (!downloads.isEmpty()) return downloads.toStdString();
  const auto home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
  if (!home.isEmpty()) return home.toStdString();
  return ".";
}

ssh::KnownHosts Shell::known_hosts() const { return ssh::KnownHosts::default_for(data_dir()); }

void Shell::start_content(connect::Pending pending, std::optional<ssh::Auth> auth,
                          connect::Attempt attempt, WindowId win) {
  // A jump host the route was to reuse went while the login was settled (a vault unlock, a
  // question): the route asks what it needs now rather than fail for a choice made here. A
  // connect over its own pooled connection (no login) has no use for its route.
  if (auth && pending.prep && !route_prepared(*pending.prep)) {
    log::info("connect: {}: a jump host it was to reuse is gone; its route is prepared again",
              pending.connection.id);
    pending.prep->settled = connect::RoutePrep::Settled{std::move(*auth), attempt};
    return prepare_route(std::move(pending), win);
  }
  services().seam_start_content(*this, pending, auth, attempt, win);
  const auto& catalogue = store().connections();
  const auto& c = pending.connection;

  std::unique_ptr<session::Upstream> upstream;
  std::optional<std::string> via;
  if (pending.prep) {
    auto& prep = *pending.prep;
    std::optional<base::SecretBytes> proxy_password;
    if (auto* p = std::get_if<base::SecretBytes>(&prep.proxy)) proxy_password = std::move(*p);
    // Taken out once: a second start of the same connect finds neither password nor logins.
    prep.proxy = connect::ProxyNoPassword{};
    auto logins = std::move(prep.logins);
    prep.logins.clear();
    if (!logins.empty()) {
      connect::JumpAttempts record;
      record.connection = c.id;
      for (const auto& l : logins) record.hops.push_back({l.hop, l.attempt});
      connect_tables_.jump_attempts[attempt] = std::move(record);
    }
    const auto config = config::SshConfig::load_default();
    auto up = session::plan::upstream(catalogue, prep.route, std::move(proxy_password), c.user,
                                      logins, config);
    if (!up) {
      // A hop or proxy deleted since the route was prepared: reaching the server another way
      // would not be what the user chose.
      connect_tables_.jump_attempts.erase(attempt);
      return route_failed(pending, up.error(), win);
    }
    upstream = std::make_unique<session::Upstream>(std::move(*up));
    via = summary_of(catalogue, prep.route);
  }

  auto machine = connect::machine_of(pending);
  machine.via = via;
  machine.way = session::way_of(upstream);
  services().connect_launched(*this, attempt, c, machine.way);

  auto start = [&] {
    session::SshStart s;
    s.saved_id = c.id;
    s.login = auth;
    s.target = session::plan::target_of(c);
    s.known_hosts = known_hosts();
    s.startup = c.ssh() ? c.startup : std::string();
    s.wire = wire_of(c, auth, settings());
    s.upstream = std::move(upstream);
    s.pool = connect_tables_.pool;
    s.attempt = attempt;
    return s;
  };

  // A terminal stopped by a changed key that another tab asks about says so as it ends.
  auto launch = [&] {
    auto tab = content::tab::TerminalTab::launch(start());
    tab->set_key_questions([weak = weak()](std::uint64_t content, const ssh::CloseReason& why) {
      auto s = weak.lock();
      return s ? s->key_question_elsewhere(content, why) : std::nullopt;
    });
    return tab;
  };

  using Dest = connect::Dest;
  auto& dest = pending.dest;
  if (dest.get<Dest::NewWorkspace>()) {
    auto tab = launch();
    auto view = workspace::WorkspaceView::with_tab(std::move(machine), model::TabKind::Terminal,
                                                   std::move(tab), environment(), tab_factory());
    flows().add_workspace(*this, win, std::move(view));
    notify();
  } else if (const auto* t = dest.get<Dest::Terminal>()) {
    auto* view = workspace_by_id(t->workspace);
    if (!view) {
      log::info("connect: {}: its workspace closed", c.id);
      return;
    }
    auto tab = launch();
    auto refused = view->add_tab(std::move(machine), model::TabKind::Terminal, tab, t->place);
    if (refused && refused->content) refused->content.disconnect();
  } else if (const auto* t = dest.get<Dest::Tunnels>()) {
    auto* view = workspace_by_id(t->workspace);
    if (!view) {
      log::info("connect: {}: its workspace closed", c.id);
      return;
    }
    auto record = connect::tunnels_start(*this, c, std::move(auth), std::move(upstream),
                                         std::move(machine), attempt);
    if (auto shown = connect::tunnels_panel_of(*view, c.id)) {
      shown->reconnect(std::move(record));
      return;
    }
    auto panel_machine = record.machine;
    auto panel = content::tunnels::TunnelsTab::make(std::move(record));
    auto refused =
        view->add_tab(std::move(panel_machine), model::TabKind::Tunnels, panel, t->place);
    if (refused && refused->content) refused->content.disconnect();
  } else if (const auto* t = dest.get<Dest::Info>()) {
    auto* view = workspace_by_id(t->workspace);
    if (!view) {
      log::info("connect: {}: its workspace closed", c.id);
      return;
    }
    auto record = connect::sysinfo_start(*this, c, std::move(auth), std::move(upstream),
                                         std::move(machine), attempt);
    if (auto shown = connect::sysinfo_tab_of(*view, c.id)) {
      shown->reconnect(std::move(record));
      return;
    }
    auto tab_machine = record.machine;
    auto tab = content::sysinfo::SysinfoTab::make(std::move(record));
    auto refused = view->add_tab(std::move(tab_machine), model::TabKind::Info, tab, t->place);
    if (refused && refused->content) refused->content.disconnect();
  } else if (const auto* f = dest.get<Dest::Files>()) {
    auto record = connect::files_start(*this, c, std::move(auth), std::move(upstream),
                                       std::move(machine), attempt, f->folder);
    auto* view = f->workspace ? workspace_by_id(*f->workspace) : nullptr;
    if (f->workspace && !view) {
      log::info("connect: {}: its workspace closed", c.id);
      return;
    }
    if (view) {
      if (auto shown = connect::files_tab_of(*view, c.id)) {
        // The tab of the connection is there already: it reconnects when it is closed, and
        // goes to the folder asked for when it is live.
        const auto folder = record.at;
        if (content::ended(shown->state())) {
          shown->reconnect(std::move(record));
        } else if (folder) {
          shown->navigate(*folder);
        }
        return;
      }
    }
    auto tab_machine = record.machine;
    auto tab = content::files::FilesTab::make(std::move(record));
    if (!view) {
      auto made = workspace::WorkspaceView::with_tab(std::move(tab_machine), model::TabKind::Files,
                                                     std::move(tab), environment(), tab_factory());
      flows().add_workspace(*this, win, std::move(made));
      notify();
      return;
    }
    auto refused = view->add_tab(std::move(tab_machine), model::TabKind::Files, tab, f->place);
    if (refused && refused->content) refused->content.disconnect();
  } else if (const auto* r = dest.get<Dest::Reconnect>()) {
    auto* view = workspace_by_id(r->workspace);
    if (auto files = view ? view->content_of<content::files::FilesTab>(r->tab) : nullptr) {
      view->set_tab_machine(r->tab, machine);
      files->reconnect(connect::files_start(*this, c, std::move(auth), std::move(upstream),
                                            std::move(machine), attempt, std::nullopt));
      return;
    }
    if (auto panel = view ? view->content_of<content::tunnels::TunnelsTab>(r->tab) : nullptr) {
      view->set_tab_machine(r->tab, machine);
      panel->reconnect(connect::tunnels_start(*this, c, std::move(auth), std::move(upstream),
                                              std::move(machine), attempt));
      return;
    }
    if (auto monitor = view ? view->content_of<content::sysinfo::SysinfoTab>(r->tab) : nullptr) {
      view->set_tab_machine(r->tab, machine);
      monitor->reconnect(connect::sysinfo_start(*this, c, std::move(auth), std::move(upstream),
                                                std::move(machine), attempt));
      return;
    }
    if (auto editor = view ? view->content_of<content::editor::EditorTab>(r->tab) : nullptr) {
      // A save whose connection was gone: the tab takes the new lease for its file.
      content::LeaseStart l;
      l.machine = machine;
      l.login = std::move(auth);
      l.target = session::plan::target_of(c);
      l.known_hosts = known_hosts();
      l.upstream = std::move(upstream);
      l.pool = connect_tables_.pool;
      l.attempt = attempt;
      editor->relink(std::move(l));
      return;
    }
    auto terminal = view ? view->content_of<content::tab::TerminalTab>(r->tab) : nullptr;
    if (!terminal) {
      log::debug("connect: {}: the tab to reconnect is gone", c.id);
      return;
    }
    // The keys stay where they are: a tab that reconnects behind another workspace must not
    // take what the user types into the one in front, and one in front has them already.
    terminal->reconnect(start());
    view->set_tab_machine(r->tab, std::move(machine));
  } else if (dest.get<Dest::Jump>()) {
    // A jump host's login opens nothing of its own.
  } else {
    // A kind of tab no maker here makes opens nothing.
    log::info("connect: {}: no tab of that kind here", c.id);
    connect_tables_.jump_attempts.erase(attempt);
    drop_unopened(std::move(pending));
  }
}

}  // namespace tarnwick::app
