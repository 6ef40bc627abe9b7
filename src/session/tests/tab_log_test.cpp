/*
 * Takes a tab's log through three connection histories on a real file and checks which connections
 * leave a "--- reconnected " line there. Each case writes text, reports its connections, moves the
 * log out of the tab and waits for the close before it reads the file back.
 */
#include "session/tab_log.hpp"

#include <gtest/gtest.h>

#include "testing/process.hpp"

namespace tarnwick::session {
namespace {

using namespace std::chrono_literals;

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(TabLog, MarksEveryConnectionButTheFirstOfAnUnconnectedStart) {
  struct Case {
    const char* name;
    bool connected_now;
    int connections;
    size_t marks;
  };
  const Case cases[] = {
      {"started while connecting", false, 3, 2},
      {"started while connected", true, 2, 2},
      {"no connection", false, 0, 0},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    auto r = SessionLog::create(dir.path(), "m", LogFormat::Text);
    ASSERT_TRUE(r.ok());
    fs::path path = r->path();
    {
      TabLog tab(std::move(*r), c.connected_now);
      tab.log().write("partial");
      for (int i = 0; i < c.connections; ++i) tab.connected("reconnected");
      // A start while connected already counts as one: 1 + 2 gives 3 connects, as 0 + 3 does for a
      // start while connecting, and both leave 2 marks.
      EXPECT_EQ(tab.connects(), static_cast<std::uint32_t>(c.connected_now) + c.connections);
      auto log = std::move(tab).release();
      ASSERT_TRUE(log.close().wait_for(10s)) << c.name;
    }
    auto text = testing::read_file(path);
    EXPECT_EQ(count(text, "--- reconnected "), c.marks) << c.name;
    EXPECT_TRUE(text.starts_with("partial\n")) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick::session
