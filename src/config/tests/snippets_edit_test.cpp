// The library's edits in memory (ids, storing, moving, removing) and the placeholders of a
// command: what they are, what a command asks for, and what is sent.

#include <gtest/gtest.h>

#include "config/snippet_template.hpp"
#include "config/snippets.hpp"

namespace tarnwick::config::snippets {
namespace {

// The command is built from the id, so two snippets made with the same id can differ only in name;
// the note stays empty and auto_run stays false.
Snippet snip(std::uint64_t id, std::string name = "s") {
  return Snippet{id, std::move(name), "echo " + std::to_string(id), "", false};
}

// Keeps the stored order, so comparing the result checks positions as well as membership.
std::vector<std::uint64_t> ids(const SnippetGroup& g) {
  std::vector<std::uint64_t> out;
  for (const auto& s : g.snippets) out.push_back(s.id);
  return out;
}

// The largest snippet id, 9, sits in the middle of the first group, so an id taken from the last
// snippet or the last group would be wrong. Group ids 2 and 5 are counted apart from snippet ids.
Snippets two_groups() {
  Snippets s;
  s.groups = {{2, "A", {snip(3), snip(9), snip(4)}}, {5, "B", {snip(1)}}};
  return s;
}

TEST(SnippetsEdit, IdsComeAfterTheLargest) {
  Snippets none;
  EXPECT_EQ(none.next_snippet_id(), 1u);
  EXPECT_EQ(none.add_group("first"), 1u);
  EXPECT_EQ(none.next_snippet_id(), 1u);  // groups without snippets

  Snippets s = two_groups();
  // The search covers all groups: 9 + 1 = 10 for snippets, while the group below gets 5 + 1 = 6.
  EXPECT_EQ(s.next_snippet_id(), 10u);
  EXPECT_EQ(s.add_group("C"), 6u);
  EXPECT_EQ(s.groups.back().name, "C");
  EXPECT_TRUE(s.groups.back().snippets.empty());
  // A removed id comes back once nothing larger is left.
  s.remove(9);
  // With 9 gone the largest snippet id is 4; that a group already holds id 5 does not matter.
  EXPECT_EQ(s.next_snippet_id(), 5u);
}

TEST(SnippetsEdit, FindAndGroupTakeTheFirst) {
  Snippets s = two_groups();
  auto f = s.find(1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->group.id, 5u);
  EXPECT_FALSE(s.find(77));
  ASSERT_NE(s.group(2), nullptr);
  EXPECT_EQ(s.group(2)->name, "A");
  // 3 is the id of a snippet, and looking up a group must not confuse the two.
  EXPECT_EQ(s.group(3), nullptr);
}

TEST(SnippetsEdit, PutKeepsAnEditInPlaceAndMovesToTheEnd) {
  Snippets s = two_groups();
  auto edited = snip(9, "renamed");
  s.put(2, edited);
  EXPECT_EQ(ids(s.groups[0]), (std::vector<std::uint64_t>{3, 9, 4}));
  EXPECT_EQ(s.groups[0].snippets[1].name, "renamed");

  s.put(5, edited);  // to the other group: out of A, last in B
  EXPECT_EQ(ids(s.groups[0]), (std::vector<std::uint64_t>{3, 4}));
  EXPECT_EQ(ids(s.groups[1]), (std::vector<std::uint64_t>{1, 9}));

  s.put(2, snip(10));  // new: appended
  EXPECT_EQ(ids(s.groups[0]), (std::vector<std::uint64_t>{3, 4, 10}));

  const Snippets before = s;
  // Snippet 3 does exist in A, so put has to look for the target group before it takes the snippet
  // out of its old place.
  s.put(42, snip(3));  // no such group: nothing moves, nothing is lost
  EXPECT_EQ(s, before);
}

TEST(SnippetsEdit, RenameAndRemove) {
  Snippets s = two_groups();
  // Renaming or removing an unknown id changes nothing, which comparing with the whole earlier
  // value proves.
  const Snippets before = s;
  s.rename_group(8, "x");
  s.remove(77);
  s.remove_group(8);
  EXPECT_EQ(s, before);

  s.rename_group(5, "Ops");
  EXPECT_EQ(s.groups[1].name, "Ops");
  s.remove_group(2);
  ASSERT_EQ(s.groups.size(), 1u);
  EXPECT_EQ(s.groups[0].name, "Ops");
  EXPECT_FALSE(s.find(3));
}

TEST(SnippetsEdit, RepeatedIdsAreMendedInFileOrder) {
  Snippets s;
  s.groups = {{4, "A", {snip(2), snip(2), snip(8)}}, {4, "B", {snip(2)}}, {1, "C", {}}};
  // The largest snippet id is 8, so the second 2 becomes 9 and the one in B becomes 10; the second
  // group 4 becomes 5. That makes three changes, and the first holder of each id keeps it.
  EXPECT_EQ(mend_repeated_ids(s), 3u);
  EXPECT_EQ(ids(s.groups[0]), (std::vector<std::uint64_t>{2, 9, 8}));
  EXPECT_EQ(ids(s.groups[1]), (std::vector<std::uint64_t>{10}));
  EXPECT_EQ(s.groups[1].id, 5u);
  EXPECT_EQ(s.groups[2].id, 1u);
  EXPECT_EQ(mend_repeated_ids(s), 0u);

  // At the top of the range the smallest free ids are taken instead.
  Snippets top;
  // One more than UINT64_MAX would wrap to 0, which is also taken here, so the repeat gets 1.
  top.groups = {{1, "A", {snip(UINT64_MAX), snip(UINT64_MAX), snip(0)}}};
  EXPECT_EQ(mend_repeated_ids(top), 1u);
  EXPECT_EQ(ids(top.groups[0]), (std::vector<std::uint64_t>{UINT64_MAX, 1, 0}));
}

struct TemplateCase {
  const char* text;
  std::vector<Variable> variables;
  // What render puts in; a name that is absent here renders as empty text, and its default is not
  // used.
  std::map<std::string, std::string> values;
  std::string rendered;
};

TEST(SnippetTemplate, PlaceholdersVariablesAndRendering) {
  // The name is trimmed and ends at the first colon; the default is everything after it,
  // untrimmed. Braces around an empty name, or one with a line break inside, stay as plain text. A
  // repeated name is listed once with its first non-empty default: {{file}} {{file:/tmp/x}} gives
  // /tmp/x.
  const std::vector<TemplateCase> cases{
      {"tail -n {{lines:100}} -f {{file}}",
       {{"lines", "100"}, {"file", ""}},
       {{"lines", "20"}, {"file", "/var/log/syslog"}},
       "tail -n 20 -f /var/log/syslog"},
      {"{{ port }}-{{port}}", {{"port", ""}}, {{"port", "22"}}, "22-22"},
      {"{{port: 22}}", {{"port", " 22"}}, {{"port", "x"}}, "x"},
      {"{{a:b:c}}", {{"a", "b:c"}}, {{"a", "1"}}, "1"},
      {"{{}} {{   }} {{:x}}", {}, {{"", "no"}}, "{{}} {{   }} {{:x}}"},
      {"{{na\nme}}", {}, {}, "{{na\nme}}"},
      {"{{\n name \n}}", {{"name", ""}}, {{"name", "v"}}, "v"},
      {"{{d:one\ntwo}}", {{"d", "one\ntwo"}}, {}, ""},
      {"{{x {{y}}", {{"y", ""}}, {{"y", "1"}}, "{{x 1"},
      {"{{{{a}}}}", {{"a", ""}}, {{"a", "1"}}, "{{1}}"},
      {"{{a}}}", {{"a", ""}}, {{"a", "1"}}, "1}"},
      {"}} then {{a}}", {{"a", ""}}, {{"a", "1"}}, "}} then 1"},
      {"echo {{open", {}, {{"open", "1"}}, "echo {{open"},
      {"{{file}} {{file:/tmp/x}}", {{"file", "/tmp/x"}}, {{"file", "f"}}, "f f"},
      {"{{file:/a}} {{file:/b}}", {{"file", "/a"}}, {}, " "},
      {"{{File}}{{file}}", {{"File", ""}, {"file", ""}}, {{"file", "f"}}, "f"},
      {"a{{gone}}b", {{"gone", ""}}, {}, "ab"},
      {"plain text", {}, {{"x", "y"}}, "plain text"},
      {"{{变量:默认}}　{{\u3000名\u3000}}", {{"变量", "默认"}, {"名", ""}}, {{"名", "x"}}, "　x"},
      {"{{a:{b}}", {{"a", "{b"}}, {{"a", "1"}}, "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(variables(c.text), c.variables) << c.text;
    EXPECT_EQ(render(c.text, c.values), c.rendered) << c.text;
  }
}

TEST(SnippetTemplate, RangesAreBytesInOrder) {
  // The accented letter takes two bytes in UTF-8, so {{a}} covers bytes 2 to 6 and its end, 7, is
  // one past the last. The x is byte 7, and the seven bytes of {{b:1}} run from 8 to 15.
  const auto found = placeholders("é{{a}}x{{b:1}}");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], (Placeholder{2, 7, {"a", ""}}));
  EXPECT_EQ(found[1], (Placeholder{8, 15, {"b", "1"}}));
  // The innermost opening pair counts, so the outer braces stay outside the range.
  const auto middle = placeholders("{{{{a}}}}");
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_EQ(middle[0].begin, 2u);
  EXPECT_EQ(middle[0].end, 7u);
}

}  // namespace
}  // namespace tarnwick::config::snippets
