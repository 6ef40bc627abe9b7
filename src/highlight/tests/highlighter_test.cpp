#include "highlight/highlighter.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "test_text.hpp"

namespace tarnwick::highlight {
namespace {

using namespace std::chrono_literals;
using testing::marks;

// Waits for the update of a version; earlier ones that arrive first are put in place as the
// editor would put them.
Update until(base::Channel<Update>& sink, uint64_t version, std::vector<Span>& spans) {
  for (;;) {
    auto u = sink.pop_for(30s);
    if (!u) {
      ADD_FAILURE() << "no update for version " << version;
      return {};
    }
    replace_in(spans, u->ranges, u->spans);
    if (u->version == version) return std::move(*u);
  }
}

TEST(Highlighter, ParsesEditsAndPostsWhatChanged) {
  auto h = Highlighter::shared();
  auto sink = std::make_shared<base::Channel<Update>>();
  std::u16string text = u"x = 1\ny = 'two'\n";
  const uint64_t id = h->open("python", text, sink);
  ASSERT_NE(id, 0u);

  std::vector<Span> spans;
  const Update first = until(*sink, 0, spans);
  EXPECT_EQ(first.ranges, (std::vector<Range>{{0, static_cast<uint32_t>(text.size())}}));
  EXPECT_EQ(marks(text, spans), "Operator[=] Number[1] Operator[=] String['two']");

  // Two edits; the update of the second holds both, and touches only the line they changed.
  text.replace(0, 0, u"# a\n");
  h->edit(id, 1, 0, 0, u"# a\n");
  move_spans(spans, {0, 0, 4});
  text.replace(4, 1, u"Zed");
  h->edit(id, 2, 4, 1, u"Zed");
  move_spans(spans, {4, 1, 3});
  until(*sink, 2, spans);
  EXPECT_EQ(marks(text, spans),
            "Comment[# a] Type[Zed] Operator[=] Number[1] Operator[=] String['two']");

  h->close(id);
  h->edit(id, 3, 0, 0, u"x");
  EXPECT_FALSE(sink->pop_for(200ms)) << "a closed text is no longer kept";
}

TEST(Highlighter, PlainTextIsNotKeptAndTheLastUserStopsIt) {
  auto sink = std::make_shared<base::Channel<Update>>();
  std::weak_ptr<Highlighter> weak;
  {
    auto h = Highlighter::shared();
    weak = h;
    EXPECT_EQ(h->open("text", u"a", sink), 0u);
    EXPECT_EQ(h->open("cobol", u"a", sink), 0u);
    EXPECT_EQ(Highlighter::shared(), h) << "one thread for every editor";
    // A long parse under way when the last user goes is stopped, not waited out.
    std::u16string big;
    for (int i = 0; i < 200000; ++i) big += u"{\"k\": [1, 2, \"three\"]},\n";
    h->open("json", u"[" + big + u"]", sink);
  }
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace tarnwick::highlight
