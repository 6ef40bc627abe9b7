// The shell's window records: placement, registration, activation order, closing, the
// subscription helpers and wake detection.

#include <QPointer>

#include <QTimer>
#include <fstream>
#include <sstream>

#include "session/session_log.hpp"
#include "terminal/app/placement.hpp"
#include "terminal/app/tests/shell_fixture.hpp"

namespace tarnwick::app::testing {
namespace {

using namespace std::chrono_literals;
using workspace::testing::FakeContent;

// Checks first the arithmetic that places windows, then the records a live shell keeps of them.
// The shell tests open windows through the fixture and drive the shell by direct calls. Results
// are read from two sides: the shell's own lists, and the recorder `rec` with the `quits` counter,
// which note what the shell asked of the rest of the program. Much of the shell's work is
// deferred, so settle() stands between such a call and its check. The order of calls matters
// throughout, because removing the last window saves and quits.
TEST(ShellPlacement, CascadeAndDropPoints) {
  const Bounds visible{0, 0, 1920, 1050};
  // A cascaded window moves by `step` both ways and must still fit the display. 690 + 30 + 1200 =
  // 1920 and 220 + 30 + 800 = 1050 just touch the edges and stay; 900 + 30 + 1200 = 2130 passes
  // 1920, so the window goes to the display's corner and is not merely pushed back.
  struct Cascade {
    Bounds base;
    float step;
    // Without a display there is nothing to fit into, and the step is applied as it is.
    std::optional<Bounds> display;
    Bounds want;
  } cascades[] = {
      {{100, 100, 1200, 800}, 30, visible, {130, 130, 1200, 800}},
      {{900, 300, 1200, 800}, 30, visible, {0, 0, 1200, 800}},      // would pass the right edge
      {{690, 220, 1200, 800}, 30, visible, {720, 250, 1200, 800}},  // touching is allowed
      {{50, 60, 520, 320}, 60, std::nullopt, {110, 120, 520, 320}},
  };
  for (const auto& c : cascades) EXPECT_EQ(windows::cascade(c.base, c.step, c.display), c.want);

  const std::vector<windows::Display> one{{"main", visible, visible}};
  const std::vector<windows::Display> small{{"small", {0, 0, 800, 600}, {0, 0, 800, 600}}};
  // The window lands 48 left of and 96 above the drop point, then is pushed inside the display.
  // 1900 - 48 = 1852 is cut to 1920 - 1000 = 920, and 20 - 48 = -28 rises to 0. On the small
  // display the upper limit, 800 - 1000, is negative, so the top left corner has to win.
  struct Drop {
    Point at;
    const std::vector<windows::Display>* displays;
    Bounds want;
    std::optional<std::string> display;
  } drops[] = {
      {{20, 30}, &one, {0, 0, 1000, 680}, "main"},
      {{1900, 1000}, &one, {920, 370, 1000, 680}, "main"},
      {{5000, 5000}, &one, {920, 370, 1000, 680}, "main"},  // off every display: the primary
      {{400, 300}, &small, {0, 0, 1000, 680}, "small"},     // smaller than the window
  };
  for (const auto& d : drops) {
    auto placed = windows::placed_at(d.at, *d.displays);
    EXPECT_EQ(placed.bounds, d.want) << d.at.x << "," << d.at.y;
    EXPECT_EQ(placed.display, d.display);
  }
  // With no displays the bare offset shows: 500 - 48 = 452 and 500 - 96 = 404.
  auto nowhere = windows::placed_at({500, 500}, {});
  EXPECT_EQ(nowhere.bounds, (Bounds{452, 404, 1000, 680}));
  EXPECT_FALSE(nowhere.display);
  EXPECT_EQ(windows::min_size(config::settings::UiMode::Mini), (windows::MinSize{520, 320}));
}

TEST_F(ShellTest, RecordsFollowOpeningActivationAndClosing) {
  auto* a = open();
  auto* b = open();
  auto* c = open(nullptr, /*focus=*/false, /*editor=*/true);
  ASSERT_TRUE(a && b && c);
  ASSERT_EQ(shell->windows().size(), 3u);
  EXPECT_EQ(a->minimumSize(), QSize(900, 560));
  // A window opened without focus goes to the end; the front window stays.
  EXPECT_EQ(shell->front(), (std::vector<WindowId>{b->id(), a->id(), c->id()}));
  EXPECT_EQ(shell->front_window(), b->id());
  EXPECT_EQ(shell->editor_window(), c->id());

  // Activation moves a window to the head and keeps the order of the rest: b a c becomes a b c,
  // then c a b.
  shell->window_activated(a->id(), true);
  shell->window_activated(c->id(), true);
  shell->window_activated(c->id(), false);  // deactivation changes nothing
  EXPECT_EQ(shell->front(), (std::vector<WindowId>{c->id(), a->id(), b->id()}));

  // Titles are published from the first frame on.
  for (auto* w : {a, b, c}) w->refresh();
  EXPECT_EQ(shell->window_titles().size(), 3u);
  EXPECT_EQ(c->windowTitle().toStdString(), "Connections \u2014 Tarnwick Terminal");

  // The asking window is left out, and the others come in the order they were opened: a before c,
  // although c is in front.
  auto targets = shell->drop_windows(b->id());
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].id, a->id());
  EXPECT_EQ(targets[1].id, c->id());

  // The id is taken before the removal, so the checks after it need nothing from the window.
  const WindowId cid = c->id();
  shell->remove_window(cid);
  EXPECT_EQ(shell->windows().size(), 2u);
  EXPECT_EQ(shell->front(), (std::vector<WindowId>{a->id(), b->id()}));
  EXPECT_FALSE(shell->editor_window());
  EXPECT_EQ(shell->window_titles().size(), 2u);
  EXPECT_EQ(shell->front_window(), a->id());
  EXPECT_EQ(rec->count("save"), 0);  // other windows leave it to the periodic save
  EXPECT_EQ(quits, 0);

  shell->remove_window(a->id());
  // b is the one window left, and a window is no drop target for itself.
  EXPECT_TRUE(shell->drop_windows(b->id()).empty());
  shell->remove_window(b->id());
  // The last window is saved while it is still recorded, then the program quits.
  EXPECT_EQ(rec->count("save"), 1);
  EXPECT_EQ(rec->records_at_save, 1u);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(shell->windows().empty());
  EXPECT_TRUE(shell->window_titles().empty());
  EXPECT_FALSE(shell->front_window());
  // A window the shell has no record of only cleans up.
  shell->window_closed(999);
  // The list is empty here too, yet an unknown id must not pass for the last window closing and
  // quit a second time.
  EXPECT_EQ(quits, 1);
}

TEST_F(ShellTest, TheFirstWindowGetsSettingsRestoreQuestionAndCrashReports) {
  rec->pending_restore = true;
  auto* first = open();
  auto* second = open();
  settle();
  EXPECT_EQ(rec->count("apply:" + std::to_string(first->id())), 1);
  EXPECT_EQ(rec->count("ask_restore:" + std::to_string(first->id())), 1);
  EXPECT_EQ(rec->count("crashes:" + std::to_string(first->id())), 1);
  // The question is still pending when the second window opens; being first is what counts, not
  // the pending state alone.
  for (const auto& call : {"apply:", "ask_restore:", "crashes:"}) {
    EXPECT_EQ(rec->count(call + std::to_string(second->id())), 0) << call;
  }
}

TEST_F(ShellTest, AnEmptyMiniWindowGetsItsStartContentUnlessRestoreWaits) {
  make([](config::Settings& s) { s.mode = config::settings::UiMode::Mini; });
  rec->pending_restore = true;
  auto* waiting = open();
  settle();
  EXPECT_EQ(rec->count("startup:" + std::to_string(waiting->id())), 0);
  // Lifted between the opens, so the next empty window differs from the first in this flag alone.
  rec->pending_restore = false;
  auto* empty = open();
  // Content in the workspace takes the place of the start content.
  auto* full = open(workspace_with(std::make_shared<FakeContent>()));
  settle();
  EXPECT_EQ(rec->count("startup:" + std::to_string(empty->id())), 1);
  EXPECT_EQ(rec->count("startup:" + std::to_string(full->id())), 0);
  EXPECT_TRUE(shell->find(empty->id())->mini());
  EXPECT_EQ(empty->minimumSize(), QSize(520, 320));
}

TEST_F(ShellTest, ClosingAWindowEndsOnlyItsSessions) {
  auto mine = std::make_shared<FakeContent>();
  auto other = std::make_shared<FakeContent>();
  auto* a = open(workspace_with(mine));
  open(workspace_with(other));
  ASSERT_EQ(shell->all_workspaces().size(), 2u);
  shell->remove_window(a->id());
  EXPECT_EQ(mine->disconnected, 1);
  EXPECT_EQ(other->disconnected, 0);
  EXPECT_EQ(shell->all_workspaces().size(), 1u);
}

TEST_F(ShellTest, AWindowManagerCloseAsksTheFlows) {
  auto* w = open();
  // A QPointer turns null when its object is destroyed, so the end of the window can be checked
  // without touching it.
  QPointer<AppWindow> guard = w;
  // A refusal must leave the window recorded, so that a later close can ask again.
  rec->allow_close = false;
  w->close();
  EXPECT_EQ(rec->count("request_close"), 1);
  EXPECT_EQ(shell->windows().size(), 1u);
  rec->allow_close = true;
  w->close();
  EXPECT_TRUE(shell->windows().empty());
  settle();
  // deleteLater() posts an event that plain event processing outside a running loop leaves
  // waiting; it has to be delivered by name.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(guard);
}

// A view that owns its emitter; the subscription gets it as a weak pointer and so does not keep it
// alive.
struct Emitting {
  content::Emitter<int> events;
};

TEST_F(ShellTest, WindowBoundSubscriptionsEndWithTheirWindowOrView) {
  auto* a = open();
  auto* b = open();
  auto view = std::make_shared<Emitting>();
  // Declared before the subscription whose handler refers to it, so it is destroyed after it.
  std::vector<std::pair<int, WindowId>> heard;
  auto sub =
      shell->sub_in(a->id(), std::weak_ptr<Emitting>(view), view->events,
                    [&](Shell&, Emitting&, const int& e, WindowId w) { heard.emplace_back(e, w); });
  view->events.send(1);
  shell->remove_window(a->id());
  view->events.send(2);  // its window has gone: dropped, and the subscription ends
  view->events.send(3);
  EXPECT_EQ(heard, (std::vector<std::pair<int, WindowId>>{{1, a->id()}}));

  // A released view ends it too.
  content::Emitter<int> events;
  auto holder = std::make_shared<int>(0);
  int runs = 0;
  auto sub2 = shell->sub_in(b->id(), std::weak_ptr<int>(holder), events,
                            [&](Shell&, int&, const int&, WindowId) { ++runs; });
  events.send(1);
  // Drops the sole strong reference, so the weak pointer in the subscription can no longer be
  // locked.
  holder.reset();
  events.send(2);
  EXPECT_EQ(runs, 1);

  // Background results come back into another window once theirs has closed.
  std::vector<std::pair<std::string, WindowId>> results;
  auto done = shell->back_in<std::string>(
      b->id(), [&](Shell&, std::string r, WindowId w) { results.emplace_back(std::move(r), w); });
  // Opened before b goes: the result needs a window to move to, and without c the removal would
  // also be that of the last window.
  auto* c = open();
  shell->remove_window(b->id());
  done("exported");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], (std::pair<std::string, WindowId>{"exported", c->id()}));
  // Any run of this handler would add an entry, so an unchanged size shows that a result without a
  // window is dropped.
  auto late = shell->back_in<int>(c->id(), [&](Shell&, int, WindowId) { results.push_back({}); });
  shell->remove_window(c->id());
  late(1);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(ShellTest, FrontWindowStepsSkipClosedWindows) {
  auto* a = open();
  auto* b = open();
  std::vector<WindowId> ran;
  shell->with_front_window([&](Shell&, WindowId w) { ran.push_back(w); });
  settle();
  EXPECT_EQ(ran, (std::vector<WindowId>{b->id()}));
  // Listed first but closed: the step runs in the next listed window with a record.
  shell->window_closed(b->id());
  shell->with_front_window([&](Shell&, WindowId w) { ran.push_back(w); });
  settle();
  EXPECT_EQ(ran.back(), a->id());
  shell->remove_window(a->id());
  // No window is left, so the step is dropped: the count stays at the two earlier runs, in b and
  // in a.
  shell->with_front_window([&](Shell&, WindowId w) { ran.push_back(w); });
  settle();
  EXPECT_EQ(ran.size(), 2u);
}

// Counts the retries that a detected wake asks of a session's content.
class RetryCounter : public FakeContent {
 public:
  int retries = 0;
  void retry_now() override { ++retries; }
};

TEST_F(ShellTest, WakeIsSleepTheBootClockSawAndTheMonotonicOneDidNot) {
  auto first = std::make_shared<RetryCounter>();
  auto second = std::make_shared<RetryCounter>();
  open(workspace_with(first));
  open(workspace_with(second, "db1"));
  // `awake` is time both clocks see, `asleep` time that the boot clock alone sees. The limit of 30
  // s is exclusive: 30 s asleep is no wake, one nanosecond more is. A stall of 90 s awake never
  // counts, since the clocks do not drift apart.
  struct Case {
    const char* name;
    std::chrono::nanoseconds awake, asleep;
    bool wake;
  } cases[] = {
      {"a tick on time", 5s, 0s, false},
      {"a stalled interface thread", 90s, 0s, false},
      {"asleep exactly the limit", 5s, 30s, false},
      {"asleep just over it", 5s, 30s + 1ns, true},
      {"a night asleep", 5s, 8h, true},
  };
  // The counters are not reset between cases, so the expected value runs on: 0, 0, 0, 1, 2. Both
  // windows' contents must keep up with it.
  int expected = 0;
  for (const auto& c : cases) {
    clock->advance(c.awake, c.asleep);
    EXPECT_EQ(shell->check_wake(), c.wake) << c.name;
    expected += c.wake;
    EXPECT_EQ(first->retries, expected) << c.name;
    EXPECT_EQ(second->retries, expected) << c.name;
  }
}

TEST_F(ShellTest, NoTaskOutlivesTheShell) {
  make();
  // A task still holding a strong reference would keep this pointer from expiring.
  std::weak_ptr<Shell> weak = shell;
  shell.reset();
  EXPECT_TRUE(weak.expired());
  // Timers and deferred steps were parented to the shell; nothing fires into freed memory.
  settle();
  // Dropping the shell is not closing its last window, so nothing is saved.
  EXPECT_EQ(rec->count("save"), 0);
}

// However the program quits, its session logs are written to their end first.
TEST_F(ShellTest, QuittingFinishesTheSessionLogs) {
  auto log = session::SessionLog::create(dir / "logs", "quit", session::LogFormat::Raw);
  ASSERT_TRUE(log.ok());
  log->write("last words\n");
  // A wait of zero only polls: the log is still open before the loop runs.
  EXPECT_FALSE(log->ended().wait_for(std::chrono::milliseconds(0)));
  // The application's own loop ends as it does at quit (without closing any window).
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  // A real loop is needed, since the log is finished as the loop ends, and exit() has an effect
  // only once the loop runs.
  QCoreApplication::exec();
  // Again no waiting: the log must be complete by the time exec() returns.
  auto end = log->ended().wait_for(std::chrono::milliseconds(0));
  ASSERT_TRUE(end);
  EXPECT_FALSE(end->error);
  std::ifstream in(log->path());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "last words\n");
}

}  // namespace
}  // namespace tarnwick::app::testing
