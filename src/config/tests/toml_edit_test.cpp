/*
 * Checks an editor that changes single values in TOML text while leaving the rest of the text as
 * it was. A case parses a document, calls `put` or `remove` with a path of decoded key names, and
 * compares the resulting text byte for byte, so spacing, comments and line ends count as results.
 * Values are handed over as ready TOML source, quotes included. Further cases cover edits that
 * must be blocked and texts that must not parse at all.
 */
#include "config/toml_edit.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "config/settings_read.hpp"

namespace tarnwick::config::toml_edit {
namespace {

// The early return matters because a failed EXPECT does not stop the function, and `doc` must not
// be dereferenced when parsing failed.
std::string edited(const std::string& text, const Path& path, std::string_view value) {
  auto doc = Document::parse(text);
  EXPECT_TRUE(doc) << text;
  if (!doc) return {};
  EXPECT_EQ(doc->put(path, value), Document::Put::Done) << text;
  return doc->text();
}

std::string removed(const std::string& text, const Path& path) {
  auto doc = Document::parse(text);
  EXPECT_TRUE(doc) << text;
  if (!doc) return {};
  EXPECT_TRUE(doc->remove(path)) << text;
  return doc->text();
}

// The lines of `after` that differ from `before`, which must have as many lines.
std::vector<std::string> changed_lines(const std::string& before, const std::string& after) {
  // Lines are paired by index, so an added or dropped line would make the later ones look changed;
  // the size check reports that, and `std::min` keeps the loop in bounds. A difference in the
  // final line break alone goes unnoticed, since `getline` drops it.
  std::vector<std::string> a, b, out;
  std::istringstream ia(before), ib(after);
  for (std::string l; std::getline(ia, l);) a.push_back(l);
  for (std::string l; std::getline(ib, l);) b.push_back(l);
  EXPECT_EQ(a.size(), b.size());
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] != b[i]) out.push_back(b[i]);
  }
  return out;
}

TEST(TomlEditGolden, ChangedValueKeepsEveryOtherByteAndTheCommentColumn) {
  const std::string& base = settings::default_file();
  struct Case {
    Path path;
    const char* value;
    const char* line;
  };
  // Values of different lengths leave `#` in the same column: `confirm_close_workspace = false`
  // takes 31 characters and gets one space, the shorter lines get more. Each value has to differ
  // from the default, or no line would change.
  const Case cases[] = {
      {{"appearance", "window", "opacity"},
       "100",
       "opacity = 100                   # 窗口不透明度 0 到 100（%）"},
      {{"terminal", "scrollback"},
       "5",
       "scrollback = 5                  # 回滚行数 0 到 1000000（行）"},
      {{"general", "confirm_close_workspace"},
       "false",
       "confirm_close_workspace = false # 关闭工作区（及其全部连接）前先确认"},
      {{"appearance", "terminal_scheme"}, "\"Nord\"", "terminal_scheme = \"Nord\""},
      {{"appearance", "background", "color"}, "\"#000000\"", "color = \"#000000\""},
  };
  for (const auto& c : cases) {
    std::string after = edited(base, c.path, c.value);
    auto diff = changed_lines(base, after);
    // Must be an ASSERT, since `diff[0]` below needs an element.
    ASSERT_EQ(diff.size(), 1u) << c.value;
    EXPECT_EQ(diff[0], c.line);
  }
}

TEST(TomlEdit, TrailingCommentSpacing) {
  struct Case {
    const char* before;
    const char* value;
    const char* after;
  };
  // The comment keeps its column while the new value leaves room, and otherwise follows after one
  // space. In `a = 12345 # c` the `#` is in column 11, so a value of `1` is padded with five
  // spaces. Without a comment nothing is padded: the three trailing blanks and the CRLF stay as
  // they are.
  const Case cases[] = {
      {"a = 1 # c\n", "12345", "a = 12345 # c\n"},
      {"a = 12345 # c\n", "1", "a = 1     # c\n"},
      {"a = 1    # c\n", "123", "a = 123  # c\n"},
      {"a = 1#c\n", "2", "a = 2 #c\n"},
      {"a = 1 x # c\n", "2", ""},  // not valid TOML: the editor refuses to follow it
      {"a = \"x # y\" # z\n", "\"q\"", "a = \"q\"     # z\n"},
      {"a = 1\t# tab\n", "2", "a = 2\t# tab\n"},
      {"a = [\n  1, # one\n  2,\n] # tail\n", "[3]", "a = [3] # tail\n"},
      {"a = 1   \r\nb = 2\r\n", "7", "a = 7   \r\nb = 2\r\n"},
      {"a = 1", "2", "a = 2"},
  };
  for (const auto& c : cases) {
    auto doc = Document::parse(c.before);
    // An empty `after` marks a text that must fail to parse, so there is nothing to edit.
    if (std::string(c.after).empty()) {
      EXPECT_FALSE(doc) << c.before;
      continue;
    }
    ASSERT_TRUE(doc) << c.before;
    ASSERT_EQ(doc->put({"a"}, c.value), Document::Put::Done);
    EXPECT_EQ(doc->text(), c.after) << c.before;
  }
}

TEST(TomlEdit, AddsKeysAndSections) {
  struct Case {
    const char* name;
    std::string before;
    Path path;
    const char* value;
    std::string after;
  };
  // A new key goes right after the last entry of its section, ahead of the blank line and the
  // comment that introduce the next one. A missing section is appended with its full name, without
  // a header for the parent. Where a table exists only through dotted keys or as an inline table,
  // the addition takes the same form, since a second `[appearance.window]` or `[ssh]` would define
  // the table twice. An existing key keeps its spelling in the file, even when escaped; only its
  // value is replaced.
  const Case cases[] = {
      {"end of its section",
       "[a]\nx = 1\n\n# about b\n[b]\ny = 2\n",
       {"a", "z"},
       "3",
       "[a]\nx = 1\nz = 3\n\n# about b\n[b]\ny = 2\n"},
      {"empty section", "[a]\n[b]\n", {"a", "z"}, "3", "[a]\nz = 3\n[b]\n"},
      {"missing section, parents stay implicit",
       "[x]\nk = 1\n",
       {"a", "b", "c"},
       "true",
       "[x]\nk = 1\n\n[a.b]\nc = true\n"},
      {"file without final line break", "[a]\nx = 1", {"a", "y"}, "2", "[a]\nx = 1\ny = 2\n"},
      {"empty file",
       "",
       {"keys", "tab.close"},
       "\"ctrl+w\"",
       "[keys]\n\"tab.close\" = \"ctrl+w\"\n"},
      {"table made by dotted keys",
       "[appearance]\nwindow.opacity = 5\n[ssh]\n",
       {"appearance", "window", "material"},
       "\"acrylic\"",
       "[appearance]\nwindow.opacity = 5\nwindow.material = \"acrylic\"\n[ssh]\n"},
      {"member of an inline table",
       "ssh = { keepalive = 0 }\n",
       {"ssh", "term"},
       "\"vt100\"",
       "ssh = { keepalive = 0, term = \"vt100\" }\n"},
      {"member of an empty inline table",
       "[i]\ntools = {}  # c\n",
       {"i", "tools", "ssh"},
       "\"#000000\"",
       "[i]\ntools = { ssh = \"#000000\" }  # c\n"},
      {"value inside an inline table",
       "ssh = { keepalive = 0, term = \"x\" }\n",
       {"ssh", "keepalive"},
       "30",
       "ssh = { keepalive = 30, term = \"x\" }\n"},
      {"quoted keys are matched by their text",
       "[keys]\n\"tab.close\" = \"ctrl+w\" # mine\n",
       {"keys", "tab.close"},
       "\"ctrl+shift+w\"",
       "[keys]\n\"tab.close\" = \"ctrl+shift+w\" # mine\n"},
      {"escaped key matched by what it decodes to",
       "[k]\n\"caf\\u00E9 \\U0001f600\" = 1\n",
       {"k", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
       "2",
       "[k]\n\"caf\\u00E9 \\U0001f600\" = 2\n"},
      {"literal key",
       "[keys]\n'a b' = \"ctrl+w\"\n",
       {"keys", "a b"},
       "\"f5\"",
       "[keys]\n'a b' = \"f5\"\n"},
      {"root key before the first header",
       "top = 1\n[a]\n",
       {"more"},
       "2",
       "top = 1\nmore = 2\n[a]\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(edited(c.before, c.path, c.value), c.after) << c.name;
}

TEST(TomlEdit, RefusesToWriteThroughOtherValues) {
  struct Case {
    std::string text;
    Path path;
  };
  // Two kinds of obstacle: a plain value or an array of tables where the path needs a table to go
  // through, and a path that ends on a table or an array of tables, which a value would wipe out.
  const Case cases[] = {
      {"appearance = 1\n", {"appearance", "window", "opacity"}},
      {"keys = 5\n", {"keys", "x"}},
      {"[a.b]\nc = 1\n", {"a", "b"}},
      {"a.b.c = 1\n", {"a", "b"}},
      {"[[a.rows]]\nx = 1\n", {"a", "rows"}},
      {"[[a.rows]]\nx = 1\n", {"a", "rows", "x"}},
  };
  for (const auto& c : cases) {
    auto doc = Document::parse(c.text);
    ASSERT_TRUE(doc) << c.text;
    EXPECT_EQ(doc->put(c.path, "2"), Document::Put::Blocked) << c.text;
    // A blocked edit must leave no trace, such as a half-written section.
    EXPECT_EQ(doc->text(), c.text);
  }
}

TEST(TomlEdit, RemovesKeys) {
  struct Case {
    std::string before;
    Path path;
    std::string after;
  };
  // The comment behind a removed value goes with it, the one on the line above stays. Inside an
  // inline table one comma goes too, whether the member stood in the middle or at the end, and the
  // last member leaves `{}`. A value spread over several lines is removed with all of them.
  const Case cases[] = {
      {"[keys]\n# mine\n\"tab.close\" = \"ctrl+w\" # x\nz = \"f5\"\n",
       {"keys", "tab.close"},
       "[keys]\n# mine\nz = \"f5\"\n"},
      {"rail = { left = [], order = [\"a\"], right = [] }\n",
       {"rail", "order"},
       "rail = { left = [], right = [] }\n"},
      {"rail = { left = [], order = [\"a\"] }\n", {"rail", "order"}, "rail = { left = [] }\n"},
      {"rail = { order = [\"a\"] }\n", {"rail", "order"}, "rail = {}\n"},
      {"[r]\norder = [\n  \"a\",\n]\nx = 1\n", {"r", "order"}, "[r]\nx = 1\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(removed(c.before, c.path), c.after) << c.before;
  auto doc = Document::parse("[a]\nx = 1\n");
  // Removing a key that is not there reports false.
  EXPECT_FALSE(doc->remove({"a", "y"}));
}

TEST(TomlEdit, FollowsEveryValueForm) {
  // The edited key comes last, so the editor has to find the end of each earlier value first. The
  // awkward ones are quotes directly before a closing delimiter, a `}` inside a string and a
  // trailing comma in an array.
  const std::string text =
      "s1 = \"a\\\"b\"\ns2 = 'c:\\path'\ns3 = \"\"\"multi\n\"line\" \\\"\"\"\"\"\n"
      "s4 = '''lit\n''''\nd = 1979-05-27 07:32:00Z\nf = -1.5e3\nh = 0xff\n"
      "arr = [ [1, 2], { a = \"}\" }, ] # c\nlast = true\n";
  auto doc = Document::parse(text);
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->put({"last"}, "false"), Document::Put::Done);
  // The text ends in `true` and a line break, five characters, so the four from `size() - 5` on
  // are the old value.
  std::string want = text;
  want.replace(want.size() - 5, 4, "false");
  EXPECT_EQ(doc->text(), want);
  // Escaped keys must decode to Unicode scalar values: a surrogate or a code point past
  // U+10FFFF would become bytes that are not UTF-8.
  for (const char* bad : {"a = \"open\n", "[a\n", "= 1\n", "a = [1,\n", "a = {\n",
                          "\"\\uD800\" = 1\n", "\"\\uDFFF\" = 1\n", "\"\\U00110000\" = 1\n"}) {
    // The first five texts break the structure: an open string, header, array or inline table, and
    // a line without a key.
    EXPECT_FALSE(Document::parse(bad)) << bad;
  }
}

}  // namespace
}  // namespace tarnwick::config::toml_edit
