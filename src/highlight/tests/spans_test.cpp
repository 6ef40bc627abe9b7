/*
 * Checks the arithmetic of spans and ranges on positions written by hand, without a parser. One
 * fixed pair of spans goes through a table of single edits. Ranges are then moved, and spans
 * replaced and sliced, in one test where some steps start from the result of the step before. The
 * last test covers how capture names fall back to a kind.
 */
#include "highlight/spans.hpp"

#include <gtest/gtest.h>

namespace tarnwick::highlight {
namespace {

constexpr Kind K = Kind::Keyword, S = Kind::String;

// Spans [2,5) keyword and [8,12) string, through one edit.
struct MoveCase {
  const char* name;
  Edit edit;
  std::vector<Span> expected;
};

class MoveSpans : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveSpans, FollowTheText) {
  std::vector<Span> spans{{2, 5, K}, {8, 12, S}};
  move_spans(spans, GetParam().edit);
  EXPECT_EQ(spans, GetParam().expected);
}

// "delete_across_two" removes [4,10): the keyword keeps [2,4), and the string keeps its last two
// units, [10,12), which move back by 6 to [4,6). With one unit typed in their place the string
// lands on [5,7), and the new unit at 4 belongs to neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveSpans,
    ::testing::Values(MoveCase{"insert_before_all", {0, 0, 3}, {{5, 8, K}, {11, 15, S}}},
                      MoveCase{"insert_at_a_start_pushes_it", {2, 0, 1}, {{3, 6, K}, {9, 13, S}}},
                      MoveCase{"insert_inside_stretches", {3, 0, 2}, {{2, 7, K}, {10, 14, S}}},
                      MoveCase{"insert_at_an_end_leaves_it", {5, 0, 2}, {{2, 5, K}, {10, 14, S}}},
                      MoveCase{"insert_after_all", {20, 0, 4}, {{2, 5, K}, {8, 12, S}}},
                      MoveCase{"delete_inside", {9, 2, 0}, {{2, 5, K}, {8, 10, S}}},
                      MoveCase{"delete_a_whole_span", {2, 3, 0}, {{5, 9, S}}},
                      MoveCase{"delete_across_two", {4, 6, 0}, {{2, 4, K}, {4, 6, S}}},
                      MoveCase{"replace_across_two", {4, 6, 1}, {{2, 4, K}, {5, 7, S}}},
                      MoveCase{
                          "replace_inside_keeps_the_colour", {9, 1, 3}, {{2, 5, K}, {8, 14, S}}},
                      MoveCase{"delete_everything", {0, 12, 0}, {}},
                      MoveCase{"replace_everything", {0, 12, 4}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ranges, MoveMergeAndReplace) {
  // Ranges after an edit move; one the edit touches takes in the new text.
  std::vector<Range> ranges{{0, 2}, {4, 6}, {10, 12}};
  // Unlike a span, a range that ends right at an insertion grows: [4,6) becomes [4,9).
  move_ranges(ranges, {6, 0, 3});
  EXPECT_EQ(ranges, (std::vector<Range>{{0, 2}, {4, 9}, {13, 15}}));
  // Removing [1,5) leaves [0,1) and [1,5), which touch and become one.
  move_ranges(ranges, {1, 4, 0});  // joins the first two
  EXPECT_EQ(ranges, (std::vector<Range>{{0, 5}, {9, 11}}));

  // Input may be unsorted, overlapping or empty; [4,4) covers nothing and vanishes.
  EXPECT_EQ(merged({{5, 7}, {0, 2}, {2, 3}, {6, 9}, {4, 4}}), (std::vector<Range>{{0, 3}, {5, 9}}));

  // Inside the ranges only the fresh spans count; a span across a range's edge is cut.
  std::vector<Span> spans{{0, 4, K}, {6, 10, S}, {12, 14, K}};
  replace_in(spans, {{2, 7}, {13, 20}}, {{3, 5, Kind::Number}, {15, 16, Kind::Comment}});
  EXPECT_EQ(
      spans,
      (std::vector<Span>{
          {0, 2, K}, {3, 5, Kind::Number}, {7, 10, S}, {12, 13, K}, {15, 16, Kind::Comment}}));

  // Works on the spans left by replace_in: Number [3,5) is cut to [4,5) and, counted from 4,
  // becomes [0,1).
  EXPECT_EQ(slice(spans, 4, 13), (std::vector<Span>{{0, 1, Kind::Number}, {3, 6, S}, {8, 9, K}}));
}

TEST(Kinds, CaptureNamesFallBackToTheirStem) {
  EXPECT_EQ(kind_of("function.method"), Kind::Function);
  EXPECT_EQ(kind_of("function.builtin"), Kind::Builtin);
  EXPECT_EQ(kind_of("string.special.key"), Kind::Property);
  EXPECT_EQ(kind_of("string.special"), Kind::String);
  EXPECT_EQ(kind_of("comment.documentation"), Kind::Comment);
  EXPECT_EQ(kind_of("variable"), std::nullopt);
  EXPECT_EQ(kind_of("variable.parameter"), std::nullopt);
  EXPECT_EQ(kind_of("punctuation.bracket"), std::nullopt);
  EXPECT_EQ(kind_of("punctuation.special"), Kind::Operator);
  EXPECT_EQ(kind_of(""), std::nullopt);
}

}  // namespace
}  // namespace tarnwick::highlight
