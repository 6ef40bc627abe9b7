#include "highlight/document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "test_text.hpp"

namespace tarnwick::highlight {
namespace {

using testing::marks;
using testing::u16;

struct Step {
  uint32_t start, removed;
  const char* inserted;
};

// A text kept as the editor keeps it: whole spans from the first parse, then each update put in
// place of what it covers. After any edits it must read as a fresh parse of the same text.
struct Kept {
  const char* language;
  Document doc;
  std::vector<Span> spans;

  Kept(const char* lang, std::u16string text)
      : language(lang), doc(Syntax::load(lang), std::move(text)) {
    spans = doc.parse().spans;
  }
  void apply(const Step& s) {
    // The editor moves its spans at once, through the edit as the document cuts it.
    const auto length = static_cast<uint32_t>(doc.text().size());
    const uint32_t start = std::min(s.start, length);
    const uint32_t removed = std::min(s.removed, length - start);
    const auto added = static_cast<uint32_t>(std::char_traits<char>::length(s.inserted));
    doc.edit(s.start, s.removed, u16(s.inserted));
    move_spans(spans, {start, removed, added});
  }
  void reparse() {
    Changes c = doc.parse();
    replace_in(spans, c.ranges, c.spans);
  }
  std::string fresh() const {
    Document again(Syntax::load(language), std::u16string(doc.text()));
    return marks(again.text(), again.parse().spans);
  }
};

struct EditCase {
  const char* name;
  const char* language;
  const char* text;
  std::vector<Step> steps;
  bool one_parse;  // every step before a single parse, as a burst of typing arrives
  const char* expected;
};

class Edits : public ::testing::TestWithParam<EditCase> {};

TEST_P(Edits, MoveSpansAsAFreshParseWouldHaveThem) {
  const EditCase& c = GetParam();
  Kept k(c.language, u16(c.text));
  for (const Step& s : c.steps) {
    k.apply(s);
    if (!c.one_parse) k.reparse();
  }
  if (c.one_parse) k.reparse();
  EXPECT_EQ(marks(k.doc.text(), k.spans), c.expected);
  EXPECT_EQ(marks(k.doc.text(), k.spans), k.fresh());
}

constexpr const char* SCRIPT = "echo hi # one\nls -l\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Edits,
    ::testing::Values(
        EditCase{"typing_before_moves_what_follows",
                 "bash",
                 SCRIPT,
                 {{0, 0, "x=1; "}},
                 false,
                 "Property[x] Function[echo] Comment[# one] Function[ls] Constant[-l]"},
        // An unclosed quote is an error the parser leaves uncoloured.
        EditCase{"an_open_quote", "bash", SCRIPT, {{5, 0, "\""}}, false, "Function[echo]"},
        EditCase{"closing_it_again",
                 "bash",
                 SCRIPT,
                 {{5, 0, "\""}, {8, 0, "\""}},
                 false,
                 "Function[echo] String[\"hi\"] Comment[# one] Function[ls] Constant[-l]"},
        EditCase{"a_new_line_splits_a_command",
                 "bash",
                 SCRIPT,
                 {{4, 1, "\n"}},
                 false,
                 "Function[echo] Function[hi] Comment[# one] Function[ls] Constant[-l]"},
        EditCase{"joining_lines",
                 "bash",
                 SCRIPT,
                 {{13, 1, " "}},
                 false,
                 "Function[echo] Comment[# one ls -l]"},
        EditCase{"removing_everything", "bash", SCRIPT, {{0, 20, ""}}, false, ""},
        EditCase{"an_edit_past_the_end_is_cut",
                 "bash",
                 SCRIPT,
                 {{18, 50, "a"}},
                 false,
                 "Function[echo] Comment[# one] Function[ls] Constant[-a]"},
        EditCase{"a_burst_before_one_parse",
                 "bash",
                 SCRIPT,
                 {{0, 4, "printf"}, {7, 0, "'"}, {10, 0, "'"}, {24, 0, "cat -n\n"}},
                 true,
                 "Function[printf] String['hi'] Comment[# one] Function[ls] Constant[-l] "
                 "Function[cat] Constant[-n]"},
        EditCase{"json_value_to_string_and_back",
                 "json",
                 "{\"a\": 1, \"b\": 2}",
                 {{6, 1, "\"1\""}, {7, 1, "x"}},
                 false,
                 "Property[\"a\"] String[\"x\"] Property[\"b\"] Number[2]"},
        EditCase{"markdown_emphasis_opens_and_closes",
                 "markdown",
                 "a b c\n\n# h\n",
                 {{2, 0, "*"}, {4, 0, "*"}},
                 false,
                 "Emphasis[b] Operator[#] Heading[h]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Random edits of a Python text: after each one, the kept spans match a fresh parse.
TEST(Edits, RandomTypingKeepsStepWithAFreshParse) {
  const std::u16string pieces[] = {u"x",       u" ", u"\n",  u"\"",   u"'",
                                   u"#",       u"(", u")",   u":",    u"def ",
                                   u"return ", u"1", u"Foo", u"    ", u"\"\"\""};
  std::mt19937 random(20240611);
  Kept k("python", u16("def f(a):\n    return a + 1  # one\n\nclass C:\n    pass\n"));
  for (int i = 0; i < 300; ++i) {
    const auto length = static_cast<uint32_t>(k.doc.text().size());
    const uint32_t start = length ? random() % (length + 1) : 0;
    const uint32_t removed = random() % 3 == 0 ? random() % 4 : 0;
    const std::u16string& piece = pieces[random() % std::size(pieces)];
    std::string ascii_piece = testing::ascii(piece);
    k.apply({start, removed, ascii_piece.c_str()});
    if (random() % 4 == 0) continue;  // sometimes several edits reach one parse
    k.reparse();
    ASSERT_EQ(marks(k.doc.text(), k.spans), k.fresh()) << "after edit " << i << " of the text\n"
                                                       << testing::ascii(k.doc.text());
  }
}

// Positions count UTF-16 units, as the editor's do: a character outside the basic plane takes
// two, and what follows it is still found in its place.
TEST(Edits, PositionsCountUtf16Units) {
  Document doc(Syntax::load("json"), u"{\"\U0001F600\": 12}");
  const auto spans = doc.parse().spans;
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0], (Span{1, 5, Kind::Property}));
  EXPECT_EQ(spans[1], (Span{7, 9, Kind::Number}));
  doc.edit(2, 2, u"\u00e9\u00e9\u00e9");
  const auto changes = doc.parse();
  EXPECT_EQ(doc.spans({0, 11}).back(), (Span{8, 10, Kind::Number}));
  EXPECT_FALSE(changes.ranges.empty());
}

}  // namespace
}  // namespace tarnwick::highlight
