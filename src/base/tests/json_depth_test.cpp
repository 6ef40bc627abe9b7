/*
 * Checks the nesting limit of 128 levels with a table of texts on both sides of it, including
 * brackets that must not count.
 */
#include "base/json_depth.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick::base {
namespace {

TEST(JsonDepth, CountsObjectsAndArraysOutsideStrings) {
  // 64 arrays around 64 objects make 128 levels; the lone "}" and the 63 after it close the
  // objects.
  const std::string at_limit = std::string(64, '[') + std::string(64, '{') + "}" +
                               std::string(63, '}') + std::string(64, ']');
  std::string siblings = "[";
  for (int i = 0; i < 1000; ++i) siblings += "[[1]],";
  siblings += "[]]";
  struct Case {
    const char* what;
    std::string text;
    bool deeper;
  };
  // In the last row, 200 unmatched closers must not push the count below zero, or the 129 openers
  // would seem shallow.
  const Case cases[] = {
      {"128 levels", at_limit, false},
      {"129 levels", "[" + at_limit + "]", true},
      {"a host call's deep value", R"({"key":"k","value":)" + std::string(300000, '['), true},
      {"brackets in a string", "[\"" + std::string(500, '[') + "\"]", false},
      {"an escaped quote keeps the string open", "[\"\\\"" + std::string(500, '{') + "\"]", false},
      {"siblings do not add up", siblings, false},
      {"closing brackets first earn nothing", std::string(200, ']') + std::string(129, '['), true},
  };
  for (const auto& c : cases) EXPECT_EQ(json_deeper_than(c.text), c.deeper) << c.what;
}

}  // namespace
}  // namespace tarnwick::base
