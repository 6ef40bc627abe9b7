// The monitor tab over a real sshd on 127.0.0.1: sampling, a server that never answers or whose
// command ends, the loss of the connection and the reconnect schedule, the interval, and
// servers that send what no script would.

#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "i18n/i18n.hpp"
#include "session/tests/remote_peers.hpp"
#include "terminal/content/sysinfo/sysinfo_tab.hpp"
#include "terminal/content/sysinfo/view.hpp"
#include "terminal/content/sysinfo/widgets.hpp"
#include "terminal/ui/look.hpp"
#include "testing/process.hpp"
#include "view_fixture.hpp"

namespace tarnwick::content::sysinfo {
namespace {

namespace t = tarnwick::testing;
using namespace std::chrono_literals;
using terminal_view::testing::await;

constexpr std::uint64_t kId = 21;

// Kilobytes of resident memory of this process.
long resident_kb() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A folder of tools for the sessions' PATH: `sh` is dash, the rest the system's.
struct Tools {
  t::TempDir dir{"tarnwick-sysinfo-tools"};
  std::string path() const { return dir.path().string() + ":/usr/local/bin:/usr/bin:/bin"; }
  Tools() { std::filesystem::create_symlink(t::find_program("dash"), dir / "sh"); }
  // A program of the sessions' own, found before the system's.
  void add(const std::string& name, const std::string& body) {
    t::write_file(dir / name, "#!/bin/sh\n" + body, std::filesystem::perms(0755));
  }
};

struct Monitor : ::testing::Test {
  Tools tools;
  std::unique_ptr<session::test::Server> server;
  session::pool::Pool pool;
  std::shared_ptr<SysinfoTab> tab;
  Subscription events;
  std::vector<bool> reconnects;
  std::vector<std::optional<Rejected>> ended;
  std::vector<SettingsChange> saved;
  int connected = 0;
  bool reconnect_on_request = true;

  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    auto& t = SysinfoTab::timing();
    t.no_answer = 2000ms;
    t.exit_check = 100ms;
    t.watch = 50ms;
    t.second = 5ms;
  }
  void TearDown() override {
    tab.reset();
    SysinfoTab::timing() = Timing{};
    auto look = ui::look::current();
    look.sysinfo_interval = 2;
    look.auto_reconnect = true;
    ui::look::install(look);
  }
  void serve(t::SshdOptions options = {}) {
    if (options.path.empty()) options.path = tools.path();
    server = std::make_unique<session::test::Server>(std::move(options));
  }
  // A server whose every command is `command` (the script is then never run).
  void serve_forced(const std::string& command) {
    serve(t::SshdOptions{.config = {"ForceCommand " + command}});
  }
  SysinfoStart start() {
    SysinfoStart s;
    s.machine.id = kId;
    s.machine.host = "127.0.0.1";
    s.login = server->auth();
    s.target = server->target();
    s.known_hosts = server->kh;
    s.pool = pool;
    s.attempt = 3;
    return s;
  }
  void watch_events(SysinfoTab& on) {
    events = on.subscribe([this](const ContentEvent& e) {
      if (auto* r = e.get<ContentEvent::Reconnect>()) {
        reconnects.push_back(r->automatic);
        // What the shell does once the route is ready again: a fresh start record.
        if (reconnect_on_request) tab->reconnect(start());
      }
      if (auto* s = e.get<ContentEvent::SessionEnded>()) ended.push_back(s->rejected);
      if (e.get<ContentEvent::Connected>()) ++connected;
      if (auto* s = e.get<ContentEvent::SaveSettings>()) saved.push_back(s->change);
    });
  }
  void open() {
    tab = SysinfoTab::make(start());
    watch_events(*tab);
  }
  bool samples(std::size_t n) const { return tab->latest() && tab->history().cpu.size() + 1 >= n; }
  std::string stopped() const { return tab->stopped().value_or("(none)"); }
};

TEST_F(Monitor, SamplesArriveAndFillTheHistories) {
  serve();
  open();
  ASSERT_TRUE(await([&] { return samples(3); }, 30000)) << server->sshd.log();
  EXPECT_EQ(connected, 1);
  EXPECT_EQ(tab->session_state(), SessionState(state::Connected{}));
  ASSERT_TRUE(tab->info());
  EXPECT_EQ(tab->info()->os, "Linux");
  EXPECT_TRUE(tab->latest()->cpu);
  EXPECT_GT(tab->latest()->mem_total, 0u);
  for (const auto* line : {&tab->history().cpu, &tab->history().memory}) {
    ASSERT_GE(line->size(), 2u);
    EXPECT_TRUE(line->back());
  }
  EXPECT_EQ(tab->status_detail(), "Every 2 s");
  EXPECT_FALSE(tab->stopped());
}

TEST_F(Monitor, NoAnswerAndStartingAgain) {
  serve_forced("sleep 60");
  SysinfoTab::timing().no_answer = 300ms;
  open();
  ASSERT_TRUE(await([&] { return tab->stopped().has_value(); }, 20000)) << server->sshd.log();
  EXPECT_EQ(stopped(), "The server did not answer the sampling command within 15 seconds.");
  EXPECT_TRUE(tab->connected()) << "the connection stays";
  EXPECT_FALSE(tab->sampling());

  // "Start again" starts a new run whose own wait counts from then.
  const auto run = tab->sample_generation();
  tab->sample();
  EXPECT_FALSE(tab->stopped());
  EXPECT_EQ(tab->sample_generation(), run + 1);
  ASSERT_TRUE(await([&] { return tab->stopped().has_value(); }, 20000));

  // A run restarted within the wait (the interval changed) is not reported by the first
  // run's timer: that one runs out while the second's still counts.
  tab->sample();
  SysinfoTab::timing().no_answer = 60s;
  tab->set_interval(5);
  await([] { return false; }, 1200);
  EXPECT_FALSE(tab->stopped()) << stopped();
  EXPECT_TRUE(tab->sampling());
}

TEST_F(Monitor, CommandsThatEnd) {
  // Facts, then two lines of error output and status 1: only the first line is told. None of
  // them reads the script: each ends before or while its input is written.
  tools.add("facts-then-fail",
            "printf '@@info\\nos=Linux\\nhost=x\\n@@end\\n'\n"
            "echo '  it broke  ' >&2\necho 'second line' >&2\nexit 1\n");
  tools.add("silent", "exit 0\n");
  tools.add("long-error",
            "printf '%0200d\\n' 0 >&2\nprintf '@@info\\nos=Linux\\n@@end\\n'\nexit 2\n");
  tools.add("blank-first",
            "printf '@@info\\nos=Linux\\n@@end\\n'\nprintf '\\nlater\\n' >&2\nexit 4\n");
  tools.add("other-system", "printf '@@info\\nos=Plan9\\n@@end\\n'\nexit 0\n");
  struct Case {
    const char* command;
    std::string stopped;
  };
  const Case cases[] = {
      {"facts-then-fail", "Sampling stopped (exit code 1): it broke"},
      {"silent",
       "Could not run sh on the server (it may be a Windows server). Only Linux servers are "
       "supported for now."},
      {"long-error", "Sampling stopped (exit code 2): " + std::string(160, '0')},
      {"blank-first", "Sampling stopped (exit code 4)."},
      {"other-system", "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    serve(t::SshdOptions{.config = {std::string("ForceCommand ") + c.command}});
    open();
    ASSERT_TRUE(await([&] { return tab->connected() && !tab->sampling(); }, 20000))
        << server->sshd.log();
    // The exit check comes a moment after the exit.
    if (c.stopped != "(none)") {
      ASSERT_TRUE(await([&] { return tab->stopped().has_value(); }));
    } else {
      await([] { return false; }, 500);
    }
    EXPECT_EQ(stopped(), c.stopped);
    EXPECT_TRUE(tab->connected());
    tab.reset();
  }
}

TEST_F(Monitor, NoShOnTheServer) {
  t::TempDir empty{"tarnwick-sysinfo-empty"};
  serve(t::SshdOptions{.path = empty.path().string()});
  open();
  ASSERT_TRUE(await([&] { return tab->stopped().has_value(); }, 20000)) << server->sshd.log();
  EXPECT_EQ(stopped(),
            "Could not run sh on the server (it may be a Windows server). Only Linux servers are "
            "supported for now.");
}

TEST_F(Monitor, LossScheduleAndReturn) {
  serve();
  // Seconds of 20 ms: the nine tries take about six seconds, time enough to start the server.
  SysinfoTab::timing().second = 20ms;
  open();
  ASSERT_TRUE(await([&] { return samples(2); }, 30000)) << server->sshd.log();
  const auto values = tab->history().cpu.size();

  server->sshd.stop_all();
  ASSERT_TRUE(await([&] { return !tab->is_live(); }, 20000));
  EXPECT_EQ(*tab->error(),
            "The server closed the connection: its SSH service stopped or restarted, or it ended "
            "this session.");
  EXPECT_EQ(tab->history().cpu.size(), values + 1) << "one gap";
  EXPECT_FALSE(tab->history().cpu.back());
  EXPECT_TRUE(tab->latest()) << "the last sample stays";
  ASSERT_FALSE(ended.empty());
  EXPECT_FALSE(ended[0]) << "no login was refused";

  // Every try fails while the server is down; the notice steps through the schedule. It is
  // read when each end is reported, before the next timer can change it.
  std::vector<std::string> schedule{tab->retry_notice().value_or("")};
  auto sub = tab->subscribe([&](const ContentEvent& e) {
    if (e.get<ContentEvent::SessionEnded>()) schedule.push_back(tab->retry_notice().value_or(""));
  });
  ASSERT_TRUE(await([&] { return schedule.size() >= 3; }, 30000));
  EXPECT_EQ(schedule[0], "Reconnecting in 2 s (try 1 of 9)");
  EXPECT_EQ(schedule[1], "Reconnecting in 5 s (try 2 of 9)");
  EXPECT_EQ(schedule[2], "Reconnecting in 10 s (try 3 of 9)");
  EXPECT_EQ(tab->history().cpu.size(), values + 1) << "a second failure adds no gap";

  // The server comes back: the next try connects and sampling goes on.
  server->sshd.start();
  ASSERT_TRUE(await([&] { return tab->connected() && tab->history().cpu.back(); }, 30000))
      << server->sshd.log();
  EXPECT_EQ(tab->tries(), 0u);
  EXPECT_EQ(connected, 2);
  EXPECT_FALSE(tab->error());
}

TEST_F(Monitor, SteeringTheSchedule) {
  serve();
  reconnect_on_request = false;
  open();
  ASSERT_TRUE(await([&] { return tab->connected(); }, 20000)) << server->sshd.log();
  SysinfoTab::timing().second = 1000ms;

  // Off: a lost connection is not retried.
  auto look = ui::look::current();
  look.auto_reconnect = false;
  ui::look::install(look);
  tab->fail("gone", ssh::close::ConnectionLost{});
  EXPECT_FALSE(tab->retry_pending());
  EXPECT_FALSE(tab->retry_notice());
  look.auto_reconnect = true;
  ui::look::install(look);

  // On: a retry waits; Cancel ends it and says so.
  tab->reconnect(start());
  ASSERT_TRUE(await([&] { return tab->connected(); }, 20000));
  tab->fail("gone", ssh::close::ConnectionLost{});
  ASSERT_TRUE(tab->retry_pending());
  EXPECT_EQ(tab->retry_notice(), "Reconnecting in 2 s (try 1 of 9)");
  EXPECT_TRUE(tab->cancel_retry());
  EXPECT_EQ(tab->retry_notice(), "Reconnecting cancelled.");
  EXPECT_FALSE(tab->cancel_retry()) << "no timer was pending";
  tab->retry_now();
  EXPECT_TRUE(reconnects.empty()) << "nothing pending, nothing asked";

  // Retry now while a timer waits: asked at once, with the schedule's flag.
  tab->reconnect(start());
  ASSERT_TRUE(await([&] { return tab->connected(); }, 20000));
  tab->fail("gone", ssh::close::ConnectionLost{});
  tab->retry_now();
  EXPECT_FALSE(tab->retry_pending());
  EXPECT_EQ(reconnects, std::vector<bool>{true});
  EXPECT_EQ(tab->retry_notice(), "SSH \u00b7 Connecting");
  // The shell could not start it: the next step.
  tab->retry_failed(nullptr);
  EXPECT_EQ(tab->retry_notice(), "Reconnecting in 5 s (try 2 of 9)");
  // A reconnect while connected is ignored.
  tab->reconnect(start());
  ASSERT_TRUE(await([&] { return tab->connected(); }, 20000));
  const auto run = tab->sample_generation();
  tab->reconnect(start());
  await([] { return false; }, 300);
  EXPECT_EQ(tab->sample_generation(), run);
  EXPECT_EQ(connected, 4);

  // Disconnect: closed by the user, nothing reported, no retry.
  const auto before = ended.size();
  tab->disconnect();
  EXPECT_EQ(tab->session_state(), SessionState(state::Ended{ssh::close::ByUser{}}));
  EXPECT_FALSE(tab->connected());
  EXPECT_FALSE(tab->sampling());
  EXPECT_EQ(ended.size(), before);
  EXPECT_FALSE(tab->status_detail());
}

TEST_F(Monitor, TheIntervalIsSavedOnceAndFollowed) {
  serve();
  open();
  ASSERT_TRUE(await([&] { return tab->info().has_value(); }, 20000)) << server->sshd.log();
  auto other = SysinfoTab::make(start());
  ASSERT_TRUE(await([&] { return other->info().has_value(); }, 20000));

  const auto run = tab->sample_generation();
  tab->set_interval(2);
  EXPECT_TRUE(saved.empty()) << "the interval in force";
  EXPECT_EQ(tab->sample_generation(), run);
  tab->set_interval(5);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(tab->interval(), 5u);
  EXPECT_EQ(tab->sample_generation(), run + 1);
  config::settings::Settings s;
  (*saved[0])(s);
  EXPECT_EQ(s.sysinfo_interval, 5u);

  // The shell applies it and hands every tab the new look: the other follows and restarts,
  // the first does not restart twice.
  auto look = ui::look::current();
  look.sysinfo_interval = 5;
  ui::look::install(look);
  const auto other_run = other->sample_generation();
  tab->look_changed();
  other->look_changed();
  EXPECT_EQ(tab->sample_generation(), run + 1);
  EXPECT_EQ(other->interval(), 5u);
  EXPECT_EQ(other->sample_generation(), other_run + 1);
  EXPECT_EQ(other->status_detail(), "Every 5 s");
  EXPECT_EQ(saved.size(), 1u) << "following saves nothing";
}

// What no script would send: endless bytes without a line feed, and endless process rows in a
// block that never ends. Memory stays bounded and the tab keeps drawing.
TEST_F(Monitor, FloodsStayBounded) {
  tools.add("endless-rows",
            "printf '@@info\\nos=Linux\\nhost=x\\n@@end\\n@@sample\\n1 1\\n@@ps\\n'\n"
            "exec yes '1 1 1 root a process row of some length'\n");
  // Long enough for the measurement: a run without facts would be stopped at the end of it.
  SysinfoTab::timing().no_answer = 60s;
  // Rows just under the line limit, never ended: bounded by the bytes of the open block.
  tools.add("endless-long-rows",
            "printf '@@info\\nos=Linux\\nhost=x\\n@@end\\n@@sample\\n1 1\\n@@ps\\n'\n"
            "exec yes \"1 1 1 root $(head -c 60000 /dev/zero | tr '\\000' n)\"\n");
  tools.add("endless-disks",
            "printf '@@info\\nos=Linux\\nhost=x\\n@@end\\n@@sample\\n1 1\\n@@df\\n'\n"
            "exec yes \"/dev/x 10 5 5 50% /$(head -c 60000 /dev/zero | tr '\\000' n)\"\n");
  for (const char* command :
       {"cat /dev/zero", "endless-rows", "endless-long-rows", "endless-disks"}) {
    SCOPED_TRACE(command);
    serve(t::SshdOptions{.config = {std::string("ForceCommand ") + command}});
    open();
    tab->element()->resize(900, 700);
    tab->element()->show();
    ASSERT_TRUE(await([&] { return tab->connected(); }, 20000)) << server->sshd.log();
    // Let a few hundred megabytes through while drawing.
    await([] { return false; }, 300);
    const long base = resident_kb();
    for (int i = 0; i < 20; ++i) {
      await([] { return false; }, 100);
      tab->element()->grab();
    }
    EXPECT_LT(resident_kb() - base, 64 * 1024) << "kilobytes grown";
    EXPECT_TRUE(tab->sampling()) << "still reading";
    tab.reset();
  }
}

// The figures a user compares with `free -h`, `df -h` and `ps -e` on the same machine (the test
// sshd runs here): sizes in binary units named as such, the file system's size as df gives it,
// and processes rather than threads (this process runs 200 threads more than it has processes
// while the samples are taken).
TEST_F(Monitor, FiguresReadAsFreeDfAndPsDo) {
  auto lines = [](std::vector<std::string> argv) {
    std::vector<std::string> out;
    std::istringstream in(t::run(std::move(argv)).output);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  };
  auto words = [](const std::string& l) {
    std::vector<std::string> out;
    std::istringstream in(l);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  auto processes = [&] { return lines({"ps", "-e"}).size() - 1; };
  std::atomic<bool> stop{false};
  std::vector<std::thread> extra;
  for (int i = 0; i < 200; ++i)
    extra.emplace_back([&stop] {
      while (!stop) std::this_thread::sleep_for(10ms);
    });
  serve();
  open();
  tab->element()->resize(1400, 1000);
  tab->element()->show();
  const auto before = processes();
  ASSERT_TRUE(await([&] { return samples(2); }, 30000)) << server->sshd.log();
  const auto after = processes();
  QCoreApplication::processEvents();
  stop = true;
  for (auto& th : extra) th.join();
  const auto& s = *tab->latest();
  EXPECT_GE(s.total + 50, std::min(before, after)) << "ps -e: " << before << ", " << after;
  EXPECT_LE(s.total, std::max(before, after) + 50) << "ps -e: " << before << ", " << after;

  // "12.3 GiB" as a number of bytes, and its unit.
  auto bytes_of = [](const std::string& value, const std::string& unit) {
    static const std::pair<const char*, double> kUnits[] = {{"B", 1},
                                                            {"KiB", 1024.0},
                                                            {"MiB", 1048576.0},
                                                            {"GiB", 1073741824.0},
                                                            {"TiB", 1099511627776.0}};
    for (const auto& [name, factor] : kUnits)
      if (unit == name) return std::stod(value) * factor;
    ADD_FAILURE() << "not a binary unit: " << unit;
    return 0.0;
  };
  auto cells = [&](const char* id) {
    std::vector<std::string> out;
    for (auto* c : tab->element()->findChildren<view::Cell*>(QString::fromLatin1(id)))
      out.push_back(c->text());
    return out;
  };

  // Memory: "Used 1.8 GiB / 23.5 GiB" against free's total, in the unit free -h gives it.
  const auto used_text = words(cells("sysinfo-memory-used").at(0));
  ASSERT_EQ(used_text.size(), 6u) << cells("sysinfo-memory-used").at(0);
  std::vector<std::string> mem, mem_h;
  for (const auto& l : lines({"free", "-b"}))
    if (l.starts_with("Mem:")) mem = words(l);
  for (const auto& l : lines({"free", "-h"}))
    if (l.starts_with("Mem:")) mem_h = words(l);
  ASSERT_GE(mem.size(), 3u);
  ASSERT_GE(mem_h.size(), 3u);
  const double unit = bytes_of("1", used_text[5]);
  EXPECT_NEAR(bytes_of(used_text[4], used_text[5]), std::stod(mem[1]), 0.051 * unit);
  EXPECT_EQ(mem_h[1].back() == 'i' ? mem_h[1].substr(mem_h[1].size() - 2, 1) : std::string("?"),
            used_text[5].substr(0, 1))
      << "free -h says " << mem_h[1];
  EXPECT_NEAR(bytes_of(used_text[1], used_text[2]), std::stod(mem[2]), 1.5 * 1073741824.0)
      << "used as free counts it (total less available)";

  // The root file system: "17.8 GiB / 252.0 GiB  19%" against df.
  const auto mounts = cells("sysinfo-disk-mount");
  const auto usages = cells("sysinfo-disk-usage");
  std::optional<std::vector<std::string>> root;
  for (std::size_t i = 0; i < mounts.size() && i < usages.size(); ++i)
    if (mounts[i] == "/") root = words(usages[i]);
  ASSERT_TRUE(root) << "no row for /";
  ASSERT_EQ(root->size(), 6u);
  const auto df = words(lines({"df", "-kP", "/"}).at(1));
  const auto df_h = words(lines({"df", "-h", "/"}).at(1));
  const double disk_unit = bytes_of("1", (*root)[4]);
  EXPECT_NEAR(bytes_of((*root)[3], (*root)[4]), std::stod(df[1]) * 1024, 0.051 * disk_unit)
      << "the size df gives, " << df_h[1];
  EXPECT_EQ(df_h[1].back(), (*root)[4][0]) << "df -h: " << df_h[1];
  EXPECT_NEAR(bytes_of((*root)[0], (*root)[1]), std::stod(df[2]) * 1024, 1073741824.0);
  EXPECT_NEAR(std::stod((*root)[5]), std::stod(df[4]), 1.0) << "df's Use%";
}

}  // namespace
}  // namespace tarnwick::content::sysinfo
