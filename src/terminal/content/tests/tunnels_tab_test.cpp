// The tunnels panel over a real sshd on 127.0.0.1: rules that carry data, the failures the
// user sees, stopping and editing rules, the loss of the connection and the reconnect
// schedule.

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QTest>
#include <fstream>

#include "i18n/i18n.hpp"
#include "session/tests/remote_peers.hpp"
#include "terminal/content/tunnels/tunnels_tab.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "view_fixture.hpp"

namespace tarnwick::content::tunnels {
namespace {

namespace t = tarnwick::testing;
using config::Forward;
using config::ForwardKind;
using terminal_view::testing::await;

// Runs the real panel against an sshd, with an echo server as the target of the forwards and a
// store in a temporary directory. The fixture plays the shell: it records the tab's events and,
// unless told not to, answers a reconnect request with a new start record. Tests that connect call
// serve(), save() and open() in that order, because the later steps read the server's port, user
// and login. Results arrive through the event loop, so tests wait with await, and a wait on a
// condition that is never true serves as a pause. The last tests find widgets by object name and
// check what they show.
constexpr std::uint64_t kId = 12;

// Reads the kernel's list of child processes, so it works on Linux only and gives an empty list
// when the process is gone. sshd serves each connection in a child: killing the children cuts the
// live sessions while the listening parent keeps accepting new ones.
std::vector<pid_t> children_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t p; in >> p;) out.push_back(p);
  return out;
}

// Sends `text` through the port and reads it back; empty when nothing came.
std::string echoed(int port, const std::string& text) {
  const int fd = t::connect_local(port);
  if (fd < 0) return {};
  std::string got;
  if (t::write_all(fd, text)) got = t::read_exact(fd, text.size());
  ::close(fd);
  return got;
}

// The probe is a real connection that is closed at once, so on a running forward it passes through
// the tunnel like any client's and can move its counters.
bool listens(int port) {
  const int fd = t::connect_local(port);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

// A dropped forward closes its listener on the runtime, a moment after the drop.
bool closes(int port) {
  // A port that never opened passes as well, which is what the tests of stopped and dropped starts
  // need.
  return await([&] { return !listens(port); });
}

struct Panel : ::testing::Test {
  std::unique_ptr<session::test::Server> server;
  t::TempDir dir{"tarnwick-tunnels"};
  // The start record carries a bare pointer to this store, so the store has to outlive the tab.
  std::unique_ptr<store::Store> store;
  t::EchoServer echo;
  session::pool::Pool pool;
  std::shared_ptr<TunnelsTab> tab;
  Subscription events;
  // One entry for each request to the shell: true when the retry schedule asked, false when the
  // user pressed Reconnect.
  std::vector<bool> reconnects;
  // One entry for each ended session; the inner value is set only when the login was refused.
  std::vector<std::optional<Rejected>> ended;
  int connected = 0;
  int refusals = 0;
  // Set to false when a test wants to see the request itself and to answer it later, or not at
  // all.
  bool reconnect_on_request = true;

  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    // The timings are static to the tab class, so these short ones hold for every tab until
    // TearDown puts the defaults back. They let a whole retry schedule run through in a moment.
    TunnelsTab::timing() = Timing{std::chrono::milliseconds(50), std::chrono::milliseconds(50),
                                  std::chrono::milliseconds(5)};
    store = store::Store::load(dir.path());
  }
  void TearDown() override {
    // The tab goes first, while the store, pool and server it works with still exist.
    tab.reset();
    TunnelsTab::timing() = Timing{};
  }
  void serve(t::SshdOptions options = {}) {
    server = std::make_unique<session::test::Server>(std::move(options));
  }
  // Writes the rules under the id that start() uses. The assertion returns from this helper only,
  // so a failed save marks the test as failed but does not stop it.
  void save(std::vector<Forward> rules) {
    config::Connection c;
    c.id = kId;
    c.name = "web";
    c.host = "127.0.0.1";
    c.port = static_cast<std::uint16_t>(server->sshd.port());
    c.user = server->sshd.user();
    config::SshOptions o;
    o.forward = std::move(rules);
    c.protocol = o;
    ASSERT_TRUE(store->change([&](config::Connections& cat) { cat.upsert(c); }));
  }
  TunnelsStart start(std::optional<ssh::Auth> auth = std::nullopt) {
    TunnelsStart s;
    s.machine.id = kId;
    s.machine.host = "127.0.0.1";
    // Without an explicit login the server's accepted one is used; passing another is how a test
    // gets a refusal.
    s.login = auth ? std::move(auth) : std::optional<ssh::Auth>(server->auth());
    s.target = server->target();
    s.known_hosts = server->kh;
    s.pool = pool;
    s.store = store.get();
    s.attempt = 7;
    s.hooks.refuse_save = [this](std::uint64_t) { ++refusals; };
    return s;
  }
  void open(std::optional<ssh::Auth> auth = std::nullopt) {
    // The subscription can only follow once the tab exists, so anything raised while it is being
    // made is not recorded here.
    tab = TunnelsTab::make(start(std::move(auth)));
    events = tab->subscribe([this](const ContentEvent& e) {
      // The answer is given inside the tab's own event callback, so reconnect() has to work while
      // the tab is still in the middle of sending the event.
      if (auto* r = e.get<ContentEvent::Reconnect>()) {
        reconnects.push_back(r->automatic);
        // What the shell does when its route is ready: a fresh start record.
        if (reconnect_on_request) tab->reconnect(start());
      }
      if (auto* s = e.get<ContentEvent::SessionEnded>()) ended.push_back(s->rejected);
      if (e.get<ContentEvent::Connected>()) ++connected;
    });
  }
  // A missing run, a start under way and a failure all count as not running.
  bool is_running(std::uint64_t id) {
    const auto* r = tab->run_of(id);
    return r && std::holds_alternative<run::Running>(*r);
  }
  // Goes through the same inputs as a row's status line: the run, if there is one, and whether the
  // rule is wanted.
  std::string status(std::uint64_t id) { return status_of(tab->run_of(id), tab->wanted(id)).text; }
  bool up() { return tab->connected(); }
  std::string file() { return t::read_file(dir / "connections.toml"); }
};

// Port 0 lets the system pick a free port, which the test then asks the tab for. A fixed port is
// passed only where the number itself matters.
Forward local_rule(std::uint64_t id, int to, std::uint16_t port = 0, bool auto_start = true) {
  return Forward{.id = id,
                 .kind = ForwardKind::Local,
                 .port = port,
                 .to_host = "127.0.0.1",
                 .to_port = static_cast<std::uint16_t>(to),
                 .auto_start = auto_start};
}

TEST_F(Panel, RulesCarryDataAndFailuresAreTold) {
  serve();
  // A port this test holds, for the in-use failure.
  const int held = ::socket(AF_INET, SOCK_STREAM, 0);
  const int held_port = t::free_port();
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(held_port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(held, 1), 0);

  // Automatic start is not set here, and the wait below for rule 3 relies on its being on by
  // default.
  Forward remote{.id = 3,
                 .kind = ForwardKind::Remote,
                 .port = 0,
                 .to_host = "127.0.0.1",
                 .to_port = static_cast<std::uint16_t>(echo.port())};
  save({local_rule(1, echo.port()), local_rule(2, echo.port(), 0, false), remote,
        local_rule(4, echo.port(), static_cast<std::uint16_t>(held_port))});
  open();
  // Started before the first connection: the automatic-start set replaces it then.
  tab->start(2);
  EXPECT_EQ(status(2), "Starts once connected");
  // Waits for all three outcomes at once, since the rules come up independently and in no fixed
  // order. Rule 4 has to fail without holding back the other two.
  ASSERT_TRUE(await(
      [&] {
        return is_running(1) && is_running(3) && status(4).find("in use") != std::string::npos;
      },
      20000))
      << server->sshd.log();
  EXPECT_EQ(connected, 1);
  EXPECT_FALSE(tab->wanted(2)) << "no automatic start, and the early start is forgotten";
  EXPECT_EQ(status(2), "Stopped");

  // Local: the echo comes back through the server, and the counters move.
  const auto port = tab->local_port(1);
  ASSERT_TRUE(port);
  EXPECT_EQ(echoed(*port, "hello through ssh"), "hello through ssh");
  // The text sent is 17 bytes long and the echo returns as many, so both directions show 17 B. The
  // wait is there because the counters may be updated after the client already has its answer.
  ASSERT_TRUE(await([&] { return status(1).find("\u2191 17 B \u2193 17 B") != std::string::npos; }))
      << status(1);

  // Remote on port 0: the server's port shows, and a client there reaches the echo here.
  const auto* running = std::get_if<run::Running>(tab->run_of(3));
  ASSERT_TRUE(running && running->server_port && *running->server_port != 0);
  const int server_port = *running->server_port;
  EXPECT_EQ(view::describe(*tab->rule(3), running->server_port),
            "server 127.0.0.1:" + std::to_string(server_port) +
                "  \u2192  127.0.0.1:" + std::to_string(echo.port()));
  // The sshd runs on this same computer, so the port it opened for the remote rule can be reached
  // from here directly.
  EXPECT_EQ(echoed(server_port, "back again"), "back again");

  // The held port: the rule failed, stays wanted, and its toggle offers a retry.
  EXPECT_EQ(status(4), "Local port " + std::to_string(held_port) + " is in use; try another.");
  EXPECT_TRUE(tab->wanted(4));
  // Only running rules count: 1 and 3. Rule 2 is stopped and rule 4 has failed.
  EXPECT_EQ(*tab->status_detail(), "2 forwardings running");

  // The menu of each kind of row.
  struct Item {
    std::string label;
    std::string icon;
    bool enabled;
  };
  // open_menu notes which rule the menu is for and menu_items builds the entries from that, so the
  // two calls belong together in this order. An entry without an action is a disabled one.
  auto first_item = [&](std::uint64_t id) {
    tab->open_menu(id, 0, 0);
    auto items = tab->menu_items();
    EXPECT_EQ(items.size(), 5u);
    const auto& item = std::get<ui::MenuItem>(items.front().kind);
    return Item{item.label, item.icon.value_or(""), item.action != nullptr};
  };
  for (const auto& [id, label, icon] :
       std::vector<std::tuple<std::uint64_t, const char*, const char*>>{
           {1, "Stop", "stop"}, {2, "Start", "play"}, {4, "Retry", "refresh"}}) {
    const auto item = first_item(id);
    EXPECT_EQ(item.label, label);
    EXPECT_EQ(item.icon, icon);
    EXPECT_TRUE(item.enabled) << label;
  }
  // The whole rule menu, in order; Delete acts at once.
  tab->open_menu(2, 0, 0);
  const auto menu = tab->menu_items();
  std::vector<std::string> shown;
  for (const auto& entry : menu) {
    if (const auto* item = std::get_if<ui::MenuItem>(&entry.kind)) {
      shown.push_back(item->label + "/" + item->icon.value_or(""));
    } else if (std::holds_alternative<ui::MenuSeparator>(entry.kind)) {
      shown.push_back("-");
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Start/play", "Edit/pencil", "Delete/x", "-",
                                             "Add rule/plus"}));
  tab->open_menu(std::nullopt, 0, 0);
  ASSERT_EQ(tab->menu_items().size(), 1u);
  EXPECT_EQ(std::get<ui::MenuItem>(tab->menu_items()[0].kind).label, "Add rule");

  // A stopped rule starts by its toggle; the free port brings the failed one up on a retry.
  tab->toggle(2);
  ::close(held);
  // The toggle of a failed rule tries again. It works this time because the socket that held the
  // port was closed just before.
  tab->toggle(4);
  ASSERT_TRUE(await([&] { return is_running(2) && is_running(4); }, 20000)) << status(4);
  EXPECT_EQ(echoed(held_port, "retried"), "retried");
  tab->toggle(2);
  // Stopping takes effect within the call, so nothing has to be awaited: the run is gone and the
  // rule is no longer wanted.
  EXPECT_FALSE(tab->run_of(2));
  EXPECT_FALSE(tab->wanted(2));
  // Rules 1, 3 and 4 are left: four were running before rule 2 was stopped.
  EXPECT_EQ(*tab->status_detail(), "3 forwardings running");
}

TEST_F(Panel, RuleChangesReachTheForwardsAndTheFile) {
  serve();
  // A fixed port, so that the test can tell the old listener from the new one after the edit.
  const int first = t::free_port();
  save({local_rule(1, echo.port(), static_cast<std::uint16_t>(first))});
  open();
  ASSERT_TRUE(await([&] { return is_running(1); }, 20000)) << server->sshd.log();

  // An edit of the running rule moves it to its new port.
  int second = t::free_port();
  while (second == first) second = t::free_port();
  auto edited = *tab->rule(1);
  edited.port = static_cast<std::uint16_t>(second);
  // The rule keeps its id, and that is what makes this an edit and not a second rule.
  tab->save_rule(edited);
  ASSERT_TRUE(await([&] { return is_running(1); })) << status(1);
  EXPECT_TRUE(closes(first));
  EXPECT_EQ(echoed(second, "moved"), "moved");
  // The file is read from disk again, so this shows that the change was written and not just kept
  // in memory.
  EXPECT_NE(file().find("port = " + std::to_string(second)), std::string::npos) << file();

  // A new rule marked for automatic start starts at once; one without waits to be started.
  tab->save_rule(local_rule(2, echo.port(), 0, true));
  tab->save_rule(local_rule(3, echo.port(), 0, false));
  ASSERT_TRUE(await([&] { return is_running(2); }));
  EXPECT_FALSE(tab->wanted(3));
  EXPECT_EQ(tab->rules().size(), 3u);

  // Stopped while its start is under way: the late forward is stopped again.
  const int third = t::free_port();
  auto late = local_rule(4, echo.port(), static_cast<std::uint16_t>(third), false);
  tab->save_rule(late);
  // No events run between this start and the stop below, so the start is certainly unfinished when
  // it is taken back.
  tab->start(4);
  EXPECT_EQ(status(4), "Starting\u2026");
  tab->stop(4);
  EXPECT_EQ(status(4), "Stopped");
  // Rule 3 is asked for after rule 4, so waiting for it also gives the earlier start time to get
  // through.
  tab->start(3);
  ASSERT_TRUE(await([&] { return is_running(3); }));
  // Time for the stopped start's result to come back too (it cannot be seen arriving).
  await([] { return false; }, 500);
  EXPECT_FALSE(tab->run_of(4));
  EXPECT_FALSE(tab->wanted(4));
  EXPECT_TRUE(closes(third));

  // Deleting a running rule stops it and takes it out of connections.toml.
  const auto port2 = *tab->local_port(2);
  tab->delete_rule(2);
  EXPECT_TRUE(closes(port2));
  EXPECT_FALSE(tab->rule(2));
  EXPECT_EQ(file().find("id = 2\n"), std::string::npos) << file();
  EXPECT_NE(file().find("id = 3\n"), std::string::npos) << file();
}

TEST_F(Panel, AnUnreadableCatalogueRefusesRuleChanges) {
  serve();
  // The panel's connection lives only in memory when connections.toml cannot be read.
  t::write_file(dir / "connections.toml", "this is [not toml");
  // The store from SetUp was loaded before the file was broken, so it is loaded again. This has to
  // come before start(), which hands out the pointer to it.
  store = store::Store::load(dir.path());
  ASSERT_TRUE(store->unreadable());
  config::Connection typed;
  typed.host = "127.0.0.1";
  typed.port = static_cast<std::uint16_t>(server->sshd.port());
  config::SshOptions o;
  o.forward = {local_rule(1, echo.port(), 0, false)};
  typed.protocol = o;
  const auto id = store->add_temp(typed, "127.0.0.1", false);
  auto s = start();
  s.machine.id = id;
  // Made directly and not with open(), so no events are recorded; the refusals are still counted,
  // since they arrive through the hook in the start record.
  tab = TunnelsTab::make(std::move(s));

  auto changed = local_rule(1, echo.port(), 0, true);
  changed.note = "edited";
  tab->save_rule(changed);
  tab->save_rule(local_rule(2, echo.port()));
  tab->delete_rule(1);
  // One refusal each for the edit, the new rule and the deletion.
  EXPECT_EQ(refusals, 3);
  ASSERT_EQ(tab->rules().size(), 1u);
  EXPECT_EQ(tab->rules()[0], local_rule(1, echo.port(), 0, false));
  // The broken file has to stay exactly as it was: a save over it would wipe out whatever the user
  // still had in there.
  EXPECT_EQ(t::read_file(dir / "connections.toml"), "this is [not toml");
}

TEST_F(Panel, ALossStopsTheForwardsAndTheReturnStartsThemAgain) {
  serve();
  save({local_rule(2, echo.port()), local_rule(1, echo.port())});
  reconnect_on_request = false;
  open();
  ASSERT_TRUE(await([&] { return is_running(1) && is_running(2); }, 20000)) << server->sshd.log();
  // The system chose these ports, so they are noted while the rules still run, to check later that
  // both were closed.
  const auto ports = std::pair{*tab->local_port(1), *tab->local_port(2)};
  const auto generation = tab->generation();

  // Only the session processes are killed. The daemon goes on listening, so the reconnect further
  // down has something to reach.
  for (pid_t p : children_of(server->sshd.pid())) ::kill(p, SIGKILL);
  ASSERT_TRUE(await([&] { return !tab->is_live(); }, 20000));
  EXPECT_EQ(*tab->error(),
            "The server closed the connection: its SSH service stopped or restarted, or it ended "
            "this session.");
  ASSERT_TRUE(tab->note());
  EXPECT_NE(tab->note()->find("(try 1 of 9)"), std::string::npos) << *tab->note();
  EXPECT_TRUE(closes(ports.first));
  EXPECT_TRUE(closes(ports.second));
  // The loss removes the runs but not the wish to have them, and that is how the rules come back
  // without the user.
  EXPECT_EQ(status(1), "Starts once connected");
  EXPECT_EQ(status(2), "Starts once connected");
  EXPECT_EQ(tab->running(), 0u);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_FALSE(ended[0]) << "no login was refused";

  // The timer asks the shell; the shell's new start brings both back.
  ASSERT_TRUE(await([&] { return !reconnects.empty(); }));
  EXPECT_EQ(reconnects, std::vector<bool>{true});
  // The retry timer has fired, so the note has moved from the countdown to connecting, although
  // the shell has not answered yet.
  EXPECT_EQ(*tab->note(), "SSH \u00b7 Connecting");
  tab->reconnect(start());
  ASSERT_TRUE(await([&] { return is_running(1) && is_running(2); }, 20000)) << server->sshd.log();
  EXPECT_GT(tab->generation(), generation);
  // A successful connection clears the count, so a later loss starts again at try 1.
  EXPECT_EQ(tab->tries(), 0u);
  EXPECT_EQ(connected, 2);
  EXPECT_EQ(echoed(*tab->local_port(1), "again"), "again");

  // Disconnect: everything stops at once, nothing is reported, the rules stay wanted.
  const auto port = *tab->local_port(1);
  tab->disconnect();
  EXPECT_TRUE(closes(port));
  EXPECT_EQ(tab->session_state(), SessionState(state::Ended{ssh::close::ByUser{}}));
  // Still the one entry from the earlier loss: an end the user asked for is not reported.
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_EQ(status(1), "Starts once connected");
  EXPECT_FALSE(tab->retry_pending());
}

TEST_F(Panel, AStartThatEndsAfterALossIsDropped) {
  serve();
  const int port = t::free_port();
  save({local_rule(1, echo.port(), static_cast<std::uint16_t>(port), false)});
  reconnect_on_request = false;
  open();
  ASSERT_TRUE(await([&] { return up(); }, 20000)) << server->sshd.log();
  // The start's result can only come back once this test lets events run, after the loss.
  tab->start(1);
  // The end is handed to the panel directly, while the sshd itself goes on running. No events have
  // run since the start was asked for, so its result is bound to arrive after the loss.
  tab->fail("gone", ssh::close::ConnectionLost{});
  tab->cancel_waiting();
  // The pause lets the late result come in. It belongs to the lost connection, so it must neither
  // appear as a run nor keep its port open.
  await([] { return false; }, 500);
  EXPECT_FALSE(tab->run_of(1));
  EXPECT_EQ(tab->running(), 0u);
  EXPECT_TRUE(tab->wanted(1)) << "it starts again at the next connection";
  EXPECT_TRUE(closes(port));
}

TEST_F(Panel, TheWorkspaceDrivesTheRetries) {
  serve();
  save({});
  reconnect_on_request = false;
  open();
  ASSERT_TRUE(await([&] { return up(); }, 20000)) << server->sshd.log();
  // Makes the schedule's second a full one. With the short value from SetUp the timer could fire
  // by itself and blur what the calls below do. It is set before the loss, because that is when
  // the first delay is planned.
  TunnelsTab::timing().second = std::chrono::milliseconds(1000);
  tab->fail("gone", ssh::close::ConnectionLost{});
  ASSERT_TRUE(tab->retry_pending());
  // Retry now: the timer goes and the shell is asked at once.
  tab->retry_now();
  EXPECT_FALSE(tab->retry_pending());
  // Counts as automatic although it was called by hand, because it only brings forward a retry
  // that was already planned.
  EXPECT_EQ(reconnects, std::vector<bool>{true});
  tab->retry_now();
  EXPECT_EQ(reconnects.size(), 1u) << "nothing pending, nothing asked";
  // The shell could not start the reconnect: the next step of the schedule.
  tab->retry_failed(nullptr);
  // The count goes on from the first try, and the delay grows with it: 2 s before the first try, 5
  // s before the second.
  EXPECT_EQ(tab->note(), "Reconnecting in 5 s (try 2 of 9)");
  EXPECT_TRUE(tab->retry_pending());
  EXPECT_TRUE(tab->cancel_retry());
  EXPECT_EQ(tab->note(), "Reconnecting cancelled.");
  EXPECT_FALSE(tab->cancel_retry()) << "no timer was pending";
  tab->retry_failed(nullptr);
  // Cancelling also cleared the count, so a failure reported now has no schedule to go on with and
  // plans nothing.
  EXPECT_FALSE(tab->retry_pending()) << "no try counted: nothing to follow";
  // The shell's reconnect brings the panel back; one while it is connected is ignored.
  tab->reconnect(start());
  ASSERT_TRUE(await([&] { return up(); }, 20000)) << server->sshd.log();
  const auto generation = tab->generation();
  tab->reconnect(start());
  await([] { return false; }, 300);
  // An ignored reconnect leaves the generation alone. The two connections counted are the first
  // one and the return after the loss.
  EXPECT_EQ(tab->generation(), generation);
  EXPECT_EQ(connected, 2);
}

TEST_F(Panel, NineFailedTriesGiveUp) {
  serve();
  save({});
  open();
  ASSERT_TRUE(await([&] { return up(); }, 20000)) << server->sshd.log();
  // The server goes for good: every try fails to reach it, and each plans the next.
  auto sessions = children_of(server->sshd.pid());
  server->sshd.stop();
  for (pid_t p : sessions) ::kill(p, SIGKILL);
  ASSERT_TRUE(
      await([&] { return tab->note() && *tab->note() == "Reconnecting did not succeed."; }, 60000))
      << tab->note().value_or("no note");
  // The fixture answers every request, so each failed try leads to the next until nine have been
  // made.
  EXPECT_EQ(reconnects.size(), 9u);
  EXPECT_EQ(tab->tries(), 0u);
  EXPECT_FALSE(tab->retry_pending());
  // The loss of the first connection and the nine failed tries each report an end.
  EXPECT_EQ(ended.size(), 10u);
}

TEST_F(Panel, RetriesFollowTheReasonAndTheSetting) {
  // No server needed: the lease's end is given to the panel as the pool would give it.
  serve();
  save({});
  reconnect_on_request = false;
  struct Case {
    ssh::CloseReason reason;
    bool auto_reconnect;
    std::uint64_t tries;
  };
  // A failure at a jump host wraps the actual reason. The two differ only in that inner reason, so
  // the decision has to look inside: a lost hop is retried, a refused login at the hop is not.
  const ssh::CloseReason hop_lost =
      ssh::close::Hop{"bastion", 1, ssh::Box<ssh::CloseReason>(ssh::close::ConnectionLost{})};
  const ssh::CloseReason hop_auth =
      ssh::close::Hop{"bastion", 1, ssh::Box<ssh::CloseReason>(ssh::close::AuthFailed{})};
  // Trouble with the network is worth another try. A refused login or host key would only be
  // refused again, and with the setting off even a lost connection stays down.
  for (const auto& [reason, setting, tries] : std::vector<Case>{
           {ssh::close::ConnectionLost{}, true, 1},
           {ssh::close::Unreachable{}, true, 1},
           {hop_lost, true, 1},
           {hop_auth, true, 0},
           {ssh::close::AuthFailed{}, true, 0},
           {ssh::close::HostKeyRejected{}, true, 0},
           {ssh::close::ConnectionLost{}, false, 0},
       }) {
    // The setting is part of a look shared by the whole program, so the current one is copied and
    // only this field is changed.
    auto look = ui::look::current();
    look.auto_reconnect = setting;
    ui::look::install(look);
    // Every case gets a new tab with a working connection, so no count or timer is carried over
    // from the case before.
    open();
    ASSERT_TRUE(await([&] { return up(); }, 20000)) << server->sshd.log();
    tab->fail("gone", reason);
    EXPECT_EQ(tab->tries(), tries) << ssh::debug(reason) << " " << setting;
    EXPECT_EQ(tab->retry_pending(), tries > 0) << ssh::debug(reason);
    EXPECT_EQ(tab->note().has_value(), tries > 0) << ssh::debug(reason);
    tab->cancel_waiting();
  }
  // The shared look outlives this test, so automatic reconnecting is switched on again for those
  // that follow.
  auto look = ui::look::current();
  look.auto_reconnect = true;
  ui::look::install(look);

  // A first connection that never came up is not retried, whatever the reason.
  tab.reset();
  // The server's own host key is a readable private key that is not accepted for logging in, so
  // the server is reached and the login is refused.
  open(
      ssh::Auth(ssh::auth_data::Key{ssh::key_source::File{server->sshd.host_key()}, std::nullopt}));
  ASSERT_TRUE(await([&] { return !tab->is_live(); }, 20000));
  EXPECT_EQ(tab->tries(), 0u);
  EXPECT_FALSE(tab->note());
  ASSERT_FALSE(ended.empty());
  EXPECT_TRUE(ended.back()) << "the login was refused";
  // Handed in directly, as the pool would do it. This tab has never been connected, so again
  // nothing is planned.
  tab->on_lease_event(session::lease::Failed{ssh::close::TimedOut{}});
  EXPECT_EQ(tab->tries(), 0u);
  EXPECT_FALSE(tab->note());
}

// ---- the view --------------------------------------------------------------------------

template <class W = QWidget>
W* part(TunnelsTab& tab, const std::string& id) {
  // Searches the whole widget tree and gives null when no widget has that name or when it is of
  // another type, so tests also use it to check that a part is absent.
  return tab.element()->findChild<W*>(QString::fromStdString(id));
}
std::string text_of(TunnelsTab& tab, const std::string& id) {
  auto* t = part<ui::controls::Text>(tab, id);
  return t ? t->text() : "(none)";
}
// The events still queued after the click are handled before returning, so the next line sees the
// view as the click left it. The assertion leaves only this helper when the widget is missing.
void click(QWidget* w) {
  ASSERT_TRUE(w);
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  QCoreApplication::processEvents();
}
void right_press(QWidget* w) {
  ASSERT_TRUE(w);
  QTest::mousePress(w, Qt::RightButton, {}, QPoint(4, 4));
  QTest::mouseRelease(w, Qt::RightButton, {}, QPoint(4, 4));
}

TEST_F(Panel, APanelWithoutASavedConnectionOnlyWaits) {
  // Only the store is set: no machine, login or target. No server is started for this test, and
  // the panel stays at connecting.
  TunnelsStart s;
  s.store = store.get();
  tab = TunnelsTab::make(std::move(s));
  tab->element()->resize(700, 500);
  tab->element()->show();
  EXPECT_EQ(text_of(*tab, "tunnels-status"), "SSH \u00b7 Connecting");
  EXPECT_FALSE(part(*tab, "tunnels-reconnect"));
  EXPECT_EQ(text_of(*tab, "tunnel-empty"), "No port forwarding rules yet");
  EXPECT_EQ(text_of(*tab, "tunnel-footer"),
            "Tunnels work while this panel is open and connected; closing it stops them.");
  EXPECT_TRUE(tab->is_live()) << "connecting counts as live";
  EXPECT_FALSE(tab->status_detail());
}

TEST_F(Panel, TheLineAndTheRowsFollowTheState) {
  serve();
  // Rules 1 and 2 are not started, so their rows show what the rule says, while rule 3 supplies
  // the running row.
  Forward shared = local_rule(1, echo.port(), 0, false);
  shared.bind = "0.0.0.0";
  shared.note = "a very long note that the row cuts with an ellipsis rather than wrapping it";
  Forward remote{.id = 2,
                 .kind = ForwardKind::Remote,
                 .bind = "0.0.0.0",
                 .to_host = "127.0.0.1",
                 .to_port = 80,
                 .auto_start = false};
  // Widget names end in the row's position, counted from 0, while the ids here start at 1:
  // tunnel-row-1 is rule 2, and tunnel-status-2 is rule 3.
  save({shared, remote, local_rule(3, echo.port())});
  reconnect_on_request = false;
  open();
  tab->element()->resize(800, 500);
  tab->element()->show();
  ASSERT_TRUE(await([&] { return is_running(3); }, 20000)) << server->sshd.log();
  EXPECT_FALSE(part(*tab, "tunnels-status")) << "no line while connected";
  EXPECT_EQ(text_of(*tab, "tunnel-badge-0"), "Shared on the network");
  EXPECT_EQ(text_of(*tab, "tunnel-badge-1"), "Open on the server");
  EXPECT_FALSE(part(*tab, "tunnel-badge-2"));
  // The remote rule sets no port and has no run, so the default of 0 shows as "auto".
  EXPECT_EQ(text_of(*tab, "tunnel-desc-1"), "server 0.0.0.0:auto  \u2192  127.0.0.1:80");
  EXPECT_LE(part(*tab, "tunnel-note-0")->height(), 20) << "one line";
  EXPECT_EQ(text_of(*tab, "tunnel-status-0"), "Stopped");
  // The row may be redrawn a little after the rule counts as running, so the text is awaited too.
  ASSERT_TRUE(await([&] { return text_of(*tab, "tunnel-status-2").rfind("Listening", 0) == 0; }));
  EXPECT_EQ(part<ui::controls::Button>(*tab, "tunnel-toggle-2")->kind(), ui::Btn::Secondary);
  EXPECT_EQ(part<ui::controls::Button>(*tab, "tunnel-toggle-0")->kind(), ui::Btn::Primary);

  // Right presses: on a row its rule's menu, elsewhere the general one.
  std::vector<std::uint64_t> menus;
  // A press outside the rows has no rule; it is recorded as 0, which none of the rules here has as
  // its id.
  auto sub = tab->subscribe([&](const ContentEvent& e) {
    if (e.get<ContentEvent::OpenMenu>()) menus.push_back(tab->menu_rule().value_or(0));
  });
  right_press(part(*tab, "tunnel-row-1"));
  right_press(tab->element());
  EXPECT_EQ(menus, (std::vector<std::uint64_t>{2, 0}));

  // A loss with a retry pending: the reason, the note, Reconnect and Cancel.
  TunnelsTab::timing().second = std::chrono::milliseconds(1000);
  tab->fail("The connection was lost.", ssh::close::ConnectionLost{});
  // Read straight after the call with no events in between, so the view has to follow the state at
  // once.
  EXPECT_EQ(text_of(*tab, "tunnels-status"), "The connection was lost.");
  EXPECT_EQ(text_of(*tab, "tunnels-note"), "Reconnecting in 2 s (try 1 of 9)");
  EXPECT_EQ(text_of(*tab, "tunnel-status-2"), "Starts once connected");
  ASSERT_TRUE(part(*tab, "tunnels-reconnect"));
  // The effect marks an inert toggle. Rule 1 is stopped and cannot start without a connection;
  // rule 3 is still wanted, so its toggle remains usable to take that back.
  ASSERT_TRUE(part(*tab, "tunnel-toggle-0")->graphicsEffect()) << "a stopped rule, no connection";
  EXPECT_FALSE(part(*tab, "tunnel-toggle-2")->graphicsEffect());
  // The argument is a rule's id, not a row: this is rule 1, the one in row 0.
  tab->open_menu(1, 0, 0);
  EXPECT_FALSE(std::get<ui::MenuItem>(tab->menu_items()[0].kind).action) << "inert without a lease";
  click(part(*tab, "tunnels-retry-cancel"));
  EXPECT_FALSE(tab->retry_pending());
  EXPECT_FALSE(part(*tab, "tunnels-retry-cancel"));
  EXPECT_EQ(text_of(*tab, "tunnels-note"), "Reconnecting cancelled.");
  click(part(*tab, "tunnels-reconnect"));
  // False, because the user pressed the button and no timer was involved.
  EXPECT_EQ(reconnects, std::vector<bool>{false});

  // Delete at once, without a question.
  click(part(*tab, "tunnel-delete-0"));
  EXPECT_EQ(tab->rules().size(), 2u);
  // The rows are numbered anew after a deletion: the remote rule, in row 1 until now, has moved up
  // to row 0.
  EXPECT_EQ(text_of(*tab, "tunnel-desc-0"), "server 0.0.0.0:auto  \u2192  127.0.0.1:80");
}

}  // namespace
}  // namespace tarnwick::content::tunnels
