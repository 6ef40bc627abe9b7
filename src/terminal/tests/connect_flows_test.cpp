// The connect flows over real peers on 127.0.0.1: key logins to an OpenSSH sshd, jump hosts
// through saved connections, an HTTP proxy with Basic authentication, telnet and serial lines,
// the host-key question, and the reconnect table with tabs that stand in for terminals.

#include <gtest/gtest.h>

#include <QDir>
#include <fstream>

#include "config/proxy.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/connect/questions.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/model/machine.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/workspace/workspace_view.hpp"
#include "testing/log_lines.hpp"
#include "testing/peers.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using connect::Dest;
using E = workspace::WorkspaceEvent;
using i18n::Key;

// ---- records ----

TEST(ConnectRecords, MachinesAndSummaries) {
  // The expected summaries below are English literals, so the locale is pinned before anything is
  // formatted.
  i18n::set_locale(i18n::Locale::english());
  config::Connection serial;
  serial.id = 4;
  serial.name = "console";
  serial.protocol = config::SerialOptions{.device = "/dev/ttyUSB0"};
  const auto m = connect::machine_of(serial);
  EXPECT_EQ(m.host, "/dev/ttyUSB0");
  // A serial line has no network address: the device path stands in for the host, and the port
  // stays 0.
  EXPECT_EQ(m.port, 0);
  EXPECT_EQ(m.short_name, "console");
  EXPECT_EQ(m.proto, model::Proto::Serial);

  config::Connections cat;
  config::Connection bastion, inner;
  bastion.id = 1;
  bastion.name = "bastion";
  inner.id = 2;
  inner.name = "inner";
  cat.connections = {bastion, inner};
  cat.proxies = {config::network::Proxy{.id = 9, .name = "office"}};
  using Hop = config::network::RouteHop;
  // Hop 3 names a connection the catalogue does not hold. The summary leaves it out and joins the
  // names it can find, nearest hop first, with the proxy last.
  config::network::Route route{9, {Hop{Hop::Saved{1}}, Hop{Hop::Saved{2}}, Hop{Hop::Saved{3}}}};
  EXPECT_EQ(Shell::summary_of(cat, route), "Via bastion \u2192 inner, proxy office");
  route.proxy.reset();
  EXPECT_EQ(Shell::summary_of(cat, route), "Via bastion \u2192 inner");
  // With no hop left to name, the proxy follows "Via" directly, without the comma that separates
  // it from a list of hops.
  EXPECT_EQ(Shell::summary_of(cat, config::network::Route{9, {Hop{Hop::Saved{3}}}}),
            "Via proxy office");
  // Neither a known hop nor a proxy leaves nothing to say, and the result is no summary at all
  // rather than a bare "Via".
  EXPECT_EQ(Shell::summary_of(cat, config::network::Route{std::nullopt, {Hop{Hop::Saved{3}}}}),
            std::nullopt);
}

// A login for a jump host carries the login it is made for inside its destination. Here connection
// 1 is the hop, and connection 2, the one wanted, reconnects tab 3.
TEST(ConnectRecords, CopiesShareThePreparationAndOwnTheirJumps) {
  connect::Pending outer;
  outer.connection.id = 2;
  outer.prep = std::make_shared<connect::RoutePrep>();
  outer.dest.v = Dest::Reconnect{5, layout::TabId{3}};
  connect::Pending login;
  login.connection.id = 1;
  login.key_text = base::SecretBytes("key");
  login.dest.v = Dest::Jump(outer);
  const connect::Pending copy = login;
  // The copy's own destination is a jump, so both calls have to look through it: innermost() ends
  // at connection 2, and reconnect_of() finds the reconnect stored there.
  EXPECT_EQ(copy.innermost().connection.id, 2u);
  ASSERT_TRUE(copy.reconnect_of());
  EXPECT_EQ(copy.reconnect_of()->tab, layout::TabId{3});
  const auto* a = login.dest.get<Dest::Jump>();
  const auto* b = copy.dest.get<Dest::Jump>();
  // Each copy has an outer login of its own, so moving or changing one leaves the other intact.
  // The preparation behind them stays one object, so what is found out for the route is seen by
  // both.
  EXPECT_NE(a->outer.get(), b->outer.get());
  EXPECT_EQ(a->outer->prep, b->outer->prep);
  EXPECT_TRUE(copy.key_text);
}

TEST(ConnectQuestions, ProxyFingerprintsShowAsTwoLinesOfSixteenPairs) {
  // 64 hex digits make 32 pairs, which fill two lines of 16. Pairs are joined by colons, and the
  // line break takes the place of the colon between pairs 16 and 17.
  const std::string hex(64, 'a');
  const auto shown = fingerprint_lines(hex);
  std::string line = "AA";
  for (int i = 1; i < 16; ++i) line += ":AA";
  EXPECT_EQ(shown, line + "\n" + line);
  // An odd digit at the end is kept as it is: "0f1" splits into "0F" and a lone "1", with no
  // padding.
  EXPECT_EQ(fingerprint_lines("0f1"), "0F:1");
  EXPECT_EQ(fingerprint_lines(""), "");
}

// ---- key logins, the pool, host keys ----

TEST_F(Connecting, KeyLoginTrustsOnceAndTheSecondTerminalIsPooled) {
  t::Sshd sshd;
  const auto c = to_sshd(1, sshd, "web");
  save({c});
  shell().begin_connect(c, Dest{}, win);
  ASSERT_EQ(services->begun.size(), 1u);
  // The first question is the unknown host key; Enter is no answer to it.
  ASSERT_TRUE(until([&] { return fx.question(win) != nullptr; })) << sshd.log();
  // The login stands still until its host key is accepted, so the wait has to answer the question
  // while it processes events. A plain until() would run to its limit.
  ASSERT_TRUE(trusting_until([&] { return live(c); })) << sshd.log();
  ASSERT_EQ(workspaces(), 2u);

  // The accepted key goes to the shell's own data directory. The entry is found by the port, which
  // OpenSSH's format includes for a server that is not on port 22. The user's known_hosts under
  // HOME must not even be created.
  const auto own = read(shell().data_dir() / "known_hosts");
  EXPECT_NE(own.find(std::to_string(sshd.port())), std::string::npos) << own;
  EXPECT_FALSE(std::filesystem::exists(home.dir.path() / ".ssh" / "known_hosts"));

  auto* ws = fx.win(win).workspaces.back().view.get();
  const auto& m = ws->model();
  shell().begin_connect(c, Dest{Dest::Terminal{workspace::Place::right_column(), ws->id()}}, win);
  EXPECT_EQ(services->begun.size(), 1u) << "a live connection needs no login";
  EXPECT_EQ(m.tabs.size(), 2u);
  // The recorder above shows that no second login was prepared; the server's log shows that none
  // was made either, so both terminals run over one connection.
  EXPECT_EQ(t::logged(sshd, "Accepted publickey", 1), 1u) << sshd.log();
}

TEST_F(Connecting, JumpHostsLogInNearestFirstAndOnlyWhenNotLive) {
  t::Sshd sshd;
  auto a = to_sshd(1, sshd, "bastion");
  auto server = to_sshd(2, sshd, "server");
  // Both servers are reached through the bastion, and all three connections lead to the same sshd,
  // so one peer is enough to play every host on the way.
  server.jump = config::Jump::saved(1);
  auto other = to_sshd(3, sshd, "other");
  other.jump = config::Jump::saved(1);
  save({a, server, other});

  shell().begin_connect(server, Dest{}, win);
  // No events have been processed yet. The fixture finishes each preparation inside seam_begin, so
  // the bastion's and then the server's are both recorded by the time begin_connect returns.
  ASSERT_EQ(services->begun.size(), 2u);
  EXPECT_EQ(services->begun[0].id, 1u);
  EXPECT_TRUE(services->begun[0].jump);
  EXPECT_EQ(services->begun[1].id, 2u);
  ASSERT_TRUE(trusting_until([&] { return live(server); })) << sshd.log();
  auto* ws = fx.win(win).workspaces.back().view.get();
  ASSERT_TRUE(ws->active_tab());
  const auto* machine = ws->model().machine_of(ws->active_tab()->second);
  ASSERT_TRUE(machine);
  EXPECT_EQ(machine->via, "Via bastion");

  // The bastion stands: another connection through it logs in only to its own server.
  services->begun.clear();
  // The pool already holds the bastion's connection, so the route to connection 3 starts from
  // there and only its own login is prepared.
  shell().begin_connect(other, Dest{}, win);
  ASSERT_EQ(services->begun.size(), 1u);
  EXPECT_EQ(services->begun[0].id, 3u);
  ASSERT_TRUE(trusting_until([&] { return live(other); })) << sshd.log();
}

TEST_F(Connecting, RouteErrorsAreShownWithTheirText) {
  t::Sshd sshd;
  auto a = to_sshd(1, sshd, "loop a");
  auto b = to_sshd(2, sshd, "loop b");
  // Following the jumps from either connection comes back to it, so the route has no end. The
  // orphan's jump names id 77, which is not saved.
  a.jump = config::Jump::saved(2);
  b.jump = config::Jump::saved(1);
  auto orphan = to_sshd(3, sshd, "orphan");
  orphan.jump = config::Jump::saved(77);
  save({a, b, orphan});
  struct Case {
    config::Connection c;
    std::string text;
  };
  for (const auto& [c, text] : std::vector<Case>{
           {a, "circle (at \u201cloop"},
           {orphan, "A connection on the way was deleted."},
       }) {
    // The counter is read before each case, so a rise shows that this call opened a question, not
    // that one was left over from the case before.
    const auto before = shell().modal_seq();
    shell().begin_connect(c, Dest{}, win);
    EXPECT_TRUE(services->begun.empty()) << c.name;
    EXPECT_GT(shell().modal_seq(), before) << c.name;
    auto q = fx.question(win);
    ASSERT_TRUE(q) << c.name;
    EXPECT_EQ(q->title(), "Cannot work out how to reach this host");
    // The question is checked by its title. The wording is checked by working out the same route
    // again and turning its error into text, which depends on the catalogue for the names.
    auto route = shell().store().connections().route(c.id);
    ASSERT_FALSE(route);
    const auto message = route_error_text(route.error(), shell().store().connections());
    EXPECT_NE(message.find(text), std::string::npos) << message;
    // The question is closed before the next case, which expects one of its own in the same
    // window.
    fx.answer(win, dialogs::confirm::Cancel{});
  }
}

TEST_F(Connecting, ProxyPasswordIsAskedOnceBeforeTheJumpHost) {
  t::Sshd sshd;
  t::Tinyproxy proxy({.user = "pxuser", .password = "pxsecret"});
  config::network::Proxy p{.id = 5,
                           .name = "office",
                           .host = "127.0.0.1",
                           .port = static_cast<std::uint16_t>(proxy.port()),
                           .user = "pxuser"};
  auto a = to_sshd(1, sshd, "bastion");
  auto server = to_sshd(2, sshd, "server");
  // The proxy is set on the bastion and not on the server. It still belongs to the server's route,
  // because the bastion is the first host to be reached.
  a.proxy = 5;
  server.jump = config::Jump::saved(1);
  save({a, server}, {p});
  std::vector<std::string> order;
  services->proxy_answer = [&]() -> std::optional<base::SecretBytes> {
    order.push_back("proxy");
    return base::SecretBytes("pxsecret");
  };
  shell().begin_connect(server, Dest{}, win);
  // The proxy callback has already added its entry during begin_connect. A second password
  // question for the same route would show as a second "proxy" in the list.
  for (const auto& b : services->begun) order.push_back(std::to_string(b.id));
  EXPECT_EQ(order, (std::vector<std::string>{"proxy", "1", "2"}));
  ASSERT_TRUE(trusting_until([&] { return live(server); })) << proxy.log() << sshd.log();
}

TEST_F(Connecting, CancellingTheProxyPasswordOfAReconnectEndsIt) {
  t::Sshd sshd;
  t::Tinyproxy proxy({.user = "pxuser", .password = "pw"});
  config::network::Proxy p{.id = 5,
                           .name = "office",
                           .host = "127.0.0.1",
                           .port = static_cast<std::uint16_t>(proxy.port()),
                           .user = "pxuser"};
  auto c = to_sshd(1, sshd, "behind");
  c.proxy = 5;
  save({c}, {p});
  // The tab that SetUp opened plays the one to reconnect; the table has to know a tab before it
  // can hold an entry for it.
  const auto tab = first()->model().tabs.begin()->first;
  shell().reconnect_tab(first()->id(), tab, 1, false, win);
  // proxy_answer is not set, so the fixture takes the question as cancelled and drops the login at
  // once. That has to clear the table too, or the tab would keep leading an attempt that no longer
  // exists.
  EXPECT_EQ(services->proxy_asked, (std::vector<std::string>{"office"}));
  EXPECT_EQ(services->dropped, 1);
  EXPECT_TRUE(shell().connect_tables().reconnecting.empty());
}

// ---- telnet and serial ----

TEST_F(Connecting, TelnetAndSerialOpenTerminalsButNoPanels) {
  t::TelnetServer telnetd;
  // Two linked pseudo-terminals stand in for a serial cable; the connection opens one end as its
  // device.
  t::SocatPtyPair pair;
  config::Connection tn;
  tn.id = 1;
  tn.name = "switch";
  tn.host = "127.0.0.1";
  tn.port = static_cast<std::uint16_t>(telnetd.port());
  tn.protocol = config::TelnetOptions{};
  config::Connection serial;
  serial.id = 2;
  serial.name = "console";
  serial.protocol = config::SerialOptions{.device = pair.a().string()};
  save({tn, serial});

  for (const auto& c : {tn, serial}) {
    // Counted ahead of both calls: exactly one more workspace afterwards means that the refused
    // file panel opened none and the terminal opened its own.
    const auto before = workspaces();
    shell().begin_connect(
        c, Dest{Dest::Files{std::nullopt, workspace::Place::right_column(), first()->id()}}, win);
    EXPECT_TRUE(services->begun.empty()) << c.name << ": a panel needs SSH";
    shell().begin_connect(c, Dest{}, win);
    ASSERT_EQ(workspaces(), before + 1) << c.name;
    auto* ws = fx.win(win).workspaces.back().view.get();
    const auto tab = ws->active_tab();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(ws->content_of<content::tab::TerminalTab>(tab->first)) << c.name;
    // The next round expects an empty list after its panel request, so whatever this round's
    // terminal recorded must go first.
    services->begun.clear();
  }
}

// ---- the reconnect table ----

struct Retrying : FakeTerminal {
  // Counts of the calls the table makes on a tab: retry_failed goes to the tabs that waited,
  // cancel_retry to the leader whose login was given up.
  int failed = 0, cancelled = 0;
  std::vector<std::string> ended;                    // what each reconnect_failed said
  std::vector<std::optional<ssh::CloseReason>> why;  // the leader's reason each failure brought
  // The reason comes as a pointer that may be null. It is copied, so that a test can look at it
  // after the call and tell "no reason" from a given one.
  void retry_failed(const ssh::CloseReason* reason) override {
    ++failed;
    why.push_back(reason ? std::optional(*reason) : std::nullopt);
  }
  void reconnect_failed(const std::string& why) override { ended.push_back(why); }
  bool cancel_retry() override {
    ++cancelled;
    return true;
  }
};

struct Reconnects : Connecting {
  std::vector<std::shared_ptr<Retrying>> tabs;
  workspace::WorkspaceView* ws = nullptr;
  std::vector<layout::TabId> ids;
  config::Connection c;

  void SetUp() override {
    auto s = std::make_unique<ConnectServices>();
    services = s.get();
    services->hold = true;
    fx.shell->set_services(std::move(s));
    for (int i = 0; i < 3; ++i) tabs.push_back(std::make_shared<Retrying>());
    win = fx.open(fx.workspace({tabs[0], tabs[1], tabs[2]}));
    ws = first();
    // The tests use ids[i] for the tab behind tabs[i], so the model has to list the tabs in the
    // order they were handed to the workspace.
    for (const auto& [id, _] : ws->model().tabs) ids.push_back(id);
    c.id = 7;
    c.name = "db";
    c.host = "127.0.0.1";
    c.port = 1;
    save({c});
  }
  // The table's entry for connection 7, or null when nobody is reconnecting it. The pointer leads
  // into the table, so ask again after any call that may change it.
  const connect::Reconnecting* entry() {
    auto& table = shell().connect_tables().reconnecting;
    auto it = table.find(7);
    return it == table.end() ? nullptr : &it->second;
  }
};

TEST_F(Reconnects, OneLeadsTheOthersWaitOnceAndConnectedBringsThemBack) {
  shell().reconnect_tab(ws->id(), ids[0], 7, true, win);
  shell().reconnect_tab(ws->id(), ids[1], 7, true, win);
  shell().reconnect_tab(ws->id(), ids[2], 7, true, win);
  // This tab is already in the queue. Asking again neither starts a login nor queues it twice, so
  // one login and two waiting tabs remain.
  shell().reconnect_tab(ws->id(), ids[1], 7, true, win);
  EXPECT_EQ(services->begun.size(), 1u);
  ASSERT_TRUE(entry());
  EXPECT_EQ(entry()->tab, ids[0]);
  EXPECT_EQ(entry()->waiting.size(), 2u);

  // A queued tab that asks on its own leads a fresh attempt; the rest of the queue stays.
  shell().reconnect_tab(ws->id(), ids[2], 7, false, win);
  EXPECT_EQ(services->begun.size(), 2u);
  ASSERT_TRUE(entry());
  EXPECT_EQ(entry()->tab, ids[2]);
  // The new leader has left the queue, and the leader it replaced is not put into it: of three
  // tabs, only ids[1] still waits.
  EXPECT_EQ(entry()->waiting, (std::vector<connect::TabRef>{{ws->id(), ids[1]}}));

  ASSERT_TRUE(shell().connect_event(*ws, E{E::Connected{7, 1, ids[2]}}, win));
  EXPECT_FALSE(entry());
  // The waiting tab reconnects now over the leader's connection, not at its next retry.
  ASSERT_EQ(services->begun.size(), 3u);
  // The fixture keeps the two earlier logins as well, since nothing took them out, so the last one
  // held is the waiting tab's.
  ASSERT_EQ(services->held.size(), 3u);
  const auto* again = services->held.back().dest.get<Dest::Reconnect>();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->tab, ids[1]);
  // Being brought back by the leader's success is no failure, so no tab may hear of one.
  for (const auto& t : tabs) EXPECT_EQ(t->failed, 0);
}

TEST_F(Reconnects, EveryEndOfTheLeaderReleasesTheWaiting) {
  shell().reconnect_tab(ws->id(), ids[0], 7, true, win);
  shell().reconnect_tab(ws->id(), ids[1], 7, true, win);
  shell().reconnect_tab(ws->id(), ids[2], 7, true, win);
  // The leader's session ended (its login failed): the others must not wait for nobody, and
  // they hear why, to say so themselves rather than what ended their own session before.
  tabs[0]->state = content::state::Ended{ssh::close::ClosedEarly{}};
  // The ClosedEarly that the waiting tabs receive is read from the leader's state, so the state
  // has to be set before the event is sent.
  ASSERT_TRUE(shell().connect_event(*ws, E{E::SessionEnded{ids[0], std::nullopt, 1}}, win));
  EXPECT_FALSE(entry());
  EXPECT_EQ(tabs[1]->failed, 1);
  EXPECT_EQ(tabs[2]->failed, 1);
  // The leader knows from its own session that it ended; only the tabs that waited on it are told
  // through retry_failed.
  EXPECT_EQ(tabs[0]->failed, 0);
  for (const auto* t : {tabs[1].get(), tabs[2].get()}) {
    ASSERT_EQ(t->why.size(), 1u);
    EXPECT_TRUE(t->why[0] && t->why[0]->is<ssh::close::ClosedEarly>());
  }

  // A leader that asks for nothing ends nothing.
  shell().reconnect_ended(ws->id(), ids[1]);
  // The entry went with the leader, so this call finds nothing to end and the count stays at 1
  // instead of rising to 2.
  EXPECT_EQ(tabs[2]->failed, 1);
}

TEST_F(Reconnects, GivingUpTheLoginCancelsTheRetryAndAClosedLeaderFreesTheOthers) {
  shell().reconnect_tab(ws->id(), ids[0], 7, true, win);
  shell().reconnect_tab(ws->id(), ids[1], 7, true, win);
  ASSERT_EQ(services->held.size(), 1u);
  // One call has two effects: the leader's automatic retry is cancelled, as the user gave up the
  // login, and the waiting tab is released with a failure.
  shell().login_dropped(std::move(services->held.front()));
  EXPECT_EQ(tabs[0]->cancelled, 1);
  EXPECT_EQ(tabs[1]->failed, 1);
  EXPECT_FALSE(entry());

  shell().reconnect_tab(ws->id(), ids[0], 7, true, win);
  shell().reconnect_tab(ws->id(), ids[2], 7, true, win);
  // No result of the login arrives this time. Once the closing has settled and a tick has run, an
  // entry whose leading tab is gone must have been dropped and its follower released.
  ws->close_tab(ids[0]);
  fx.settle();
  shell().tick();
  EXPECT_FALSE(entry());
  EXPECT_EQ(tabs[2]->failed, 1);
}

TEST_F(Reconnects, TheLeaderHearsEveryWayItsReconnectEndsWithoutAConnection) {
  auto said = [](Key k) { return std::string(i18n::t(k)); };
  // The saved connection was deleted: nothing to connect.
  shell().reconnect_tab(ws->id(), ids[0], 99, false, win);
  // Connection 99 is not saved, so the leader is told at once and no login begins; the single held
  // login below belongs to the next tab.
  EXPECT_EQ(tabs[0]->ended, std::vector<std::string>{said(Key::session_reconnect_gone)});
  // The password prompt (or the vault) was given up.
  shell().reconnect_tab(ws->id(), ids[1], 7, false, win);
  ASSERT_EQ(services->held.size(), 1u);
  shell().abandon(std::move(services->held.front()));
  // Moving a login out leaves an empty shell of it in the vector. Without the clear, the next size
  // check would find two.
  services->held.clear();
  EXPECT_EQ(tabs[1]->ended, std::vector<std::string>{said(Key::session_reconnect_cancelled)});
  // The login was dropped.
  shell().reconnect_tab(ws->id(), ids[2], 7, false, win);
  ASSERT_EQ(services->held.size(), 1u);
  shell().login_dropped(std::move(services->held.front()));
  // A dropped login says that the reconnect failed, while an abandoned one says that it was
  // cancelled, so the two calls are not interchangeable.
  EXPECT_EQ(tabs[2]->ended, std::vector<std::string>{said(Key::session_reconnect_failed)});
  EXPECT_EQ(tabs[0]->ended.size(), 1u) << "only the leader of each";
}

TEST_F(Reconnects, AClosedWorkspaceCancelsTheConnectItWaitedFor) {
  shell().reconnect_tab(ws->id(), ids[0], 7, true, win);
  ASSERT_EQ(services->held.size(), 1u);
  // Taken out of the fixture so that the login outlives its workspace and can finish late.
  auto pending = std::move(services->held.front());
  const auto id = ws->id();
  { auto gone = shell().detach_workspace(win, 0); }
  fx.settle();
  ASSERT_FALSE(shell().workspace_by_id(id));
  const auto before = fx.win(win).workspaces.size();
  // The login now completes for a tab that no longer exists. It must come to nothing; opening a
  // workspace for it would bring back what the user closed.
  ConnectServices::login(shell(), std::move(pending), win);
  EXPECT_EQ(fx.win(win).workspaces.size(), before);
}

// ---- proxies and the start-up connection ----

TEST_F(Connecting, DeletingAProxyDetachesItsConnections) {
  config::network::Proxy p{.id = 5, .name = "office", .host = "127.0.0.1", .port = 3128};
  std::vector<config::Connection> cs;
  for (std::uint64_t i = 1; i <= 3; ++i) {
    config::Connection c;
    c.id = i;
    c.name = "c" + std::to_string(i);
    c.host = "h";
    c.proxy = 5;
    cs.push_back(c);
  }
  save(cs, {p});
  shell().proxy_action({Shell::ProxyRequest::Kind::Delete, 5}, win);
  auto q = fx.question(win);
  ASSERT_TRUE(q);
  const auto subtitle = q->subtitle_text().value_or("");
  EXPECT_NE(subtitle.find("3 connections use it"), std::string::npos) << subtitle;
  fx.answer(win, dialogs::confirm::Accept{});
  EXPECT_FALSE(shell().store().connections().proxy(5));
  // The connections themselves survive the delete and merely lose their reference, so none is left
  // pointing at an id that is gone.
  for (std::uint64_t i = 1; i <= 3; ++i) EXPECT_FALSE(shell().store().get(i)->proxy);
  const auto file = read(shell().data_dir() / "connections.toml");
  EXPECT_EQ(file.find("office"), std::string::npos);

  shell().proxy_action({Shell::ProxyRequest::Kind::Edit, 5}, win);
  shell().proxy_action({Shell::ProxyRequest::Kind::New, std::nullopt}, win);
  ASSERT_EQ(services->proxy_forms.size(), 1u) << "a deleted proxy has no form";
  // The edit of the deleted proxy opened nothing, so the one recorded form is the new one, which
  // starts without a proxy.
  EXPECT_FALSE(services->proxy_forms[0]);
}

TEST(ConnectProxies, AnUnreadableCatalogueRefusesTheDelete) {
  // Declared before the shell, so that HOME already points to the temporary directory when the
  // shell starts and is restored only after the shell is gone.
  Home home;
  FlowsShell fx;
  const auto bad = "[[proxy]]\nid = 5\nname = \"office\"\nhost = \"h\"\nport = 1\n[[nonsense";
  { std::ofstream(fx.dir.path() / "connections.toml") << bad; }
  // The shell was already running when the broken file was written. Restarting it makes the store
  // read that file; the block above has closed the stream, so the text is complete on disk.
  fx.stop();
  fx.start();
  const auto win = fx.open(fx.workspace({live_terminal()}));
  ASSERT_TRUE(fx.shell->store().unreadable());
  // The unreadable file names no proxy to this run, so make one for it.
  fx.shell->store().connections().proxies.push_back({.id = 5, .name = "office", .host = "h"});
  fx.shell->proxy_action({Shell::ProxyRequest::Kind::Delete, 5}, win);
  ASSERT_TRUE(fx.answer(win, dialogs::confirm::Accept{}));
  auto q = fx.question(win);
  ASSERT_TRUE(q) << "the refusal is shown";
  EXPECT_TRUE(fx.shell->store().connections().proxy(5));
  // The file must stay byte for byte as it was. Saving a catalogue that could not be read would
  // replace the user's entries with the little this run knows.
  EXPECT_EQ(read(fx.dir.path() / "connections.toml"), bad);
}

TEST_F(Connecting, AStartupConnectionThatIsGoneOpensALocalTerminal) {
  shell().settings_file().settings.mini_startup =
      config::settings::MiniStartup{config::settings::MiniStartup::Kind::Connection, 99};
  // Nothing is saved in this test, so id 99 leads nowhere. The start-up falls back to a local
  // terminal and prepares no login.
  shell().flows().open_startup(shell(), win);
  EXPECT_EQ(services->local_opened, 1);
  EXPECT_TRUE(services->begun.empty());
}

}  // namespace
}  // namespace tarnwick::app::testing
