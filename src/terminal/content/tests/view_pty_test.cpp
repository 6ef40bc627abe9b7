// A real shell on a real pseudo-terminal in the view: typed keys go out, its output comes back
// onto the screen.

#include <gtest/gtest.h>

#include <QTest>
#include <thread>

#include "pty/pty.hpp"
#include "view_fixture.hpp"

namespace tarnwick::terminal_view {
namespace {

TEST(ViewPty, TypedCommandOutputAppearsOnScreen) {
  pty::Launch launch;
  launch.command = "/bin/sh";
  launch.env = {{"PS1", "$ "}, {"TERM", "xterm-256color"}};
  auto spawned = pty::Pty::spawn(launch);
  ASSERT_TRUE(spawned);
  auto [p, events] = std::move(*spawned);
  auto [tx, rx] = session::output_channel();
  std::thread reader([ev = std::move(events), out = std::move(tx)]() mutable {
    while (auto e = ev.pop())
      if (auto* o = std::get_if<pty::Output>(&*e)) out.send(session::Chunk(o->bytes));
  });
  auto local = std::make_shared<session::LocalSession>(std::move(p));
  TerminalView view(local, std::move(rx), theme::TARNWICK_DARK, {});
  view.resize(700, 400);
  view.show();
  view.activateWindow();
  view.setFocus();
  ASSERT_TRUE(testing::await([&] { return view.hasFocus(); }));
  ASSERT_TRUE(testing::await([&] { return view.terminal().frame().cursor_x > 0; }, 10000))
      << "the shell's prompt";
  QTest::keyClicks(&view, "echo tw_$((6*7))");
  QTest::keyClick(&view, Qt::Key_Return);
  auto screen_has = [&](const std::string& s) {
    for (auto& row : view.terminal().frame().rows) {
      std::string t;
      for (auto& c : row) t += c.text.empty() ? " " : c.text;
      if (t.find(s) != std::string::npos) return true;
    }
    return false;
  };
  bool found = testing::await([&] { return screen_has("tw_42"); }, 10000);
  std::string rows;
  if (!found)
    for (auto& row : view.terminal().frame().rows) {
      for (auto& c : row) rows += c.text.empty() ? " " : c.text;
      rows += "|\n";
    }
  EXPECT_TRUE(found) << rows;
  local->kill();
  local.reset();
  reader.join();
}

}  // namespace
}  // namespace tarnwick::terminal_view
