// A real shell on a real pseudo-terminal in the view: typed keys go out, its output comes back
// onto the screen.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <thread>
#include <vector>

#include "pty/pty.hpp"
#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

// A program on its own terminal, shown in a view; its output forwarded by a reader thread.
struct PtyView {
  std::shared_ptr<session::LocalSession> local;
  std::unique_ptr<TerminalView> view;
  std::thread reader;

  explicit PtyView(pty::Launch launch) {
    auto spawned = pty::Pty::spawn(std::move(launch));
    if (!spawned) throw std::runtime_error(spawned.error().text());
    auto [p, events] = std::move(*spawned);
    auto [tx, rx] = session::output_channel();
    reader = std::thread([ev = std::move(events), out = std::move(tx)]() mutable {
      while (auto e = ev.pop())
        if (auto* o = std::get_if<pty::Output>(&*e)) out.send(session::Chunk(o->bytes));
    });
    local = std::make_shared<session::LocalSession>(std::move(p));
    view = std::make_unique<TerminalView>(local, std::move(rx), theme::TARNWICK_DARK,
                                          TerminalOptions{});
    view->resize(700, 400);
    view->show();
    view->activateWindow();
    view->setFocus();
  }
  ~PtyView() {
    local->kill();
    local.reset();
    reader.join();
  }
  bool screen_has(const std::string& s) const {
    for (auto& row : view->terminal().frame().rows) {
      std::string t;
      for (auto& c : row) t += c.text.empty() ? " " : c.text;
      if (t.find(s) != std::string::npos) return true;
    }
    return false;
  }
  std::string screen() const {
    std::string rows;
    for (auto& row : view->terminal().frame().rows) {
      for (auto& c : row) rows += c.text.empty() ? " " : c.text;
      rows += "|\n";
    }
    return rows;
  }
};

TEST(ViewPty, TypedCommandOutputAppearsOnScreen) {
  pty::Launch launch;
  launch.command = "/bin/sh";
  launch.env = {{"PS1", "$ "}, {"TERM", "xterm-256color"}};
  PtyView p(launch);
  TerminalView& view = *p.view;
  ASSERT_TRUE(testing::await([&] { return view.hasFocus(); }));
  ASSERT_TRUE(testing::await([&] { return view.terminal().frame().cursor_x > 0; }, 10000))
      << "the shell's prompt";
  QTest::keyClicks(&view, "echo tw_$((6*7))");
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_TRUE(testing::await([&] { return p.screen_has("tw_42"); }, 10000)) << p.screen();
}

// The time of every paint of a widget.
struct PaintClock final : QObject {
  QElapsedTimer since;
  std::vector<qint64> at;  // nanoseconds
  PaintClock() { since.start(); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) at.push_back(since.nsecsElapsed());
    return false;
  }
};

// A program that writes 16 MiB as fast as it can is shown at the frame rate, not at the rate its
// output comes in: no paint comes within a frame of the one before, so over the flood there is
// at most one paint per frame interval of the time it took, and one more at its start.
TEST(ViewPty, AFloodPaintsNoMoreOftenThanTheFrameRate) {
  pty::Launch launch;
  // It waits for a line: the window is shown, and Qt done painting it by itself, before it runs.
  launch.command =
      "/bin/sh -c 'read go; yes 0123456789abcdef | head -c 16777216; echo end-$((6*7))'";
  PtyView p(launch);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.view.get()));
  ASSERT_TRUE(testing::await([&] { return p.view->paints() > 0; }));
  QApplication::processEvents();
  PaintClock paints;
  p.view->installEventFilter(&paints);
  const uint8_t go[] = {'\n'};
  p.local->send(go);
  ASSERT_TRUE(testing::await([&] { return p.screen_has("end-42"); }, 60000)) << p.screen();
  p.view->removeEventFilter(&paints);
  const qint64 ms = paints.since.elapsed();
  const size_t painted = paints.at.size();
  EXPECT_LE(painted, size_t(ms / 16) + 1) << "in " << ms << " ms";
  EXPECT_GE(painted, 2u) << "the flood is shown while it runs";
  // The view allows a microsecond for the rounding of its clock's seconds.
  size_t early = 0;
  qint64 shortest = 16'000'000;
  for (size_t i = 1; i < painted; ++i) {
    const qint64 gap = paints.at[i] - paints.at[i - 1];
    shortest = std::min(shortest, gap);
    if (gap < 16'000'000 - 1'000) ++early;
  }
  EXPECT_EQ(early, 0u) << "paints within a frame of the one before, of " << painted
                       << "; the shortest gap " << shortest / 1000 << " µs";
}

}  // namespace
}  // namespace tarnwick::terminal_view
