/*
 * Checks the parts of remote copy that work without a shell: the excerpt shown in the question,
 * the decision on a write, and the write itself. The first two are tables of inputs and expected
 * results, passed through preview and decide, which depend on their arguments alone. The last test
 * uses the application's real clipboard, so it needs a running QGuiApplication and leaves its text
 * behind.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "terminal/app/flows/remote_copy.hpp"

namespace tarnwick::app::remote_copy {
namespace {

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (auto p : parts) out.append(p);
  return out;
}

// An excerpt holds at most six lines and 300 characters, with an ellipsis when something was cut.
// One final line feed is dropped, tabs become spaces and other control characters become a middle
// dot.
TEST(RemoteCopy, PreviewCutsAndShowsControlCharacters) {
  // Long texts live here: a table of std::string members trips a false warning of GCC 12.
  const std::string x300 = repeat('x', 300), x301 = repeat('x', 301);
  const std::string a200 = repeat('a', 200), b150 = repeat('b', 150), b100 = repeat('b', 100);
  const std::string x299 = repeat('x', 299);
  const std::string x300_cut = cat({x300, "\u2026"});
  // Line feeds do not count towards the 300: 200 a's and 100 b's are kept, and the line feed
  // between them comes on top.
  const std::string two = cat({a200, "\n", b150});
  const std::string two_cut = cat({a200, "\n", b100, "\u2026"});
  // 301 characters in 303 bytes. The cut falls after the first two-byte letter, so counting bytes
  // would give a different result.
  const std::string wide = cat({x299, "\u00E9\u00E9"});
  const std::string wide_cut = cat({x299, "\u00E9\u2026"});
  struct Case {
    const char* name;
    // Views into the strings above, which must therefore outlive the table.
    std::string_view text;
    std::string_view want;
  } cases[] = {
      {"empty", "", ""},
      {"one line and its line feed", "ls\n", "ls"},
      {"carriage return shows", "a\r\nb", "a\u00B7\nb"},
      {"tab and escape", "\x1b[31mred\tx", "\u00B7[31mred x"},
      {"C1 control and DEL",
       "a\xC2\x85"
       "b\x7f",
       "a\u00B7b\u00B7"},
      {"seven lines", "1\n2\n3\n4\n5\n6\n7", "1\n2\n3\n4\n5\n6\n\u2026"},
      {"six lines and a final line feed", "1\n2\n3\n4\n5\n6\n", "1\n2\n3\n4\n5\n6"},
      {"six lines and an empty seventh", "1\n2\n3\n4\n5\n6\n\n", "1\n2\n3\n4\n5\n6\n\u2026"},
      {"301 characters", x301, x300_cut},
      {"exactly 300", x300, x300},
      {"cut in the second line", two, two_cut},
      {"only line feeds", "\n\n\n", ""},
      {"cut never splits a character", wide, wide_cut},
  };
  for (const auto& c : cases) EXPECT_EQ(preview(c.text), c.want) << c.name;
  // Three characters in seven bytes: one, two and four.
  EXPECT_EQ(char_count("h\u00E9\U0001F600"), 3u);
}

// The rows fix the order of the checks. Off blocks before size matters, and Allow ignores the
// grant. Under Ask, a denied grant drops the write before its size is looked at.
TEST(RemoteCopy, PolicyGrantAndSizeDecideWhatHappens) {
  using P = config::settings::RemoteCopy;
  struct Case {
    P policy;
    Grant grant;
    // text is false when the write came without its text, which gives TooLarge unless the policy
    // or the grant has already settled the matter.
    bool key, text;
    Verdict want;
  } cases[] = {
      {P::Off, Grant::Allow, true, true, Verdict::TellBlocked},
      {P::Off, Grant::Ask, true, false, Verdict::TellBlocked},
      {P::Allow, Grant::Deny, true, true, Verdict::Write},
      {P::Allow, Grant::Ask, true, false, Verdict::TooLarge},
      {P::Ask, Grant::Allow, true, true, Verdict::Write},
      {P::Ask, Grant::Deny, true, true, Verdict::Drop},
      {P::Ask, Grant::Ask, false, true, Verdict::Drop},
      {P::Ask, Grant::Ask, true, true, Verdict::Ask},
      {P::Ask, Grant::Deny, true, false, Verdict::Drop},
      {P::Ask, Grant::Ask, true, false, Verdict::TooLarge},
  };
  int i = 0;
  for (const auto& c : cases) EXPECT_EQ(decide(c.policy, c.grant, c.key, c.text), c.want) << i++;
}

TEST(RemoteCopy, WritesGoToTheClipboardOrTheSelection) {
  auto* cb = QGuiApplication::clipboard();
  cb->setText("before");
  // Unlike the preview, the written text keeps its carriage return and escape character.
  write_clipboard("line\r\nwith controls \x1b", false);
  EXPECT_EQ(cb->text().toStdString(), "line\r\nwith controls \x1b");
  // Not every platform has a separate selection. Where there is one, writing to it must leave the
  // clipboard as it was.
  if (cb->supportsSelection()) {
    write_clipboard("sel", true);
    EXPECT_EQ(cb->text(QClipboard::Selection).toStdString(), "sel");
    EXPECT_EQ(cb->text().toStdString(), "line\r\nwith controls \x1b");
  }
}

}  // namespace
}  // namespace tarnwick::app::remote_copy
