/*
 * Checks how cmdline::split turns one command line into words, from a table of inputs and the
 * words expected of each. A row without words stands for a line that is refused as a whole, so an
 * unclosed quote also loses the words before it.
 */
#include "pty/cmdline.hpp"

#include <gtest/gtest.h>

namespace tarnwick::pty {
namespace {

using Words = std::vector<std::string>;

struct Case {
  const char* name;
  std::string text;
  std::optional<Words> words;
};

TEST(CmdlineSplit, Cases) {
  // Inside double quotes a backslash vanishes only before a character it escapes: the row with
  // a\"b\\c\$d\e gives a"b\c$d\e, so the one before e stays.
  const Case cases[] = {
      {"plain", "/bin/bash -l", Words{"/bin/bash", "-l"}},
      {"runs of blanks", "  a \t b\n c  ", Words{"a", "b", "c"}},
      {"double quoted space", "\"/opt/my shells/zsh\" -l", Words{"/opt/my shells/zsh", "-l"}},
      {"single quotes keep backslashes", "echo 'a\\b \"c\"'", Words{"echo", "a\\b \"c\""}},
      {"escapes inside double quotes", "x \"a\\\"b\\\\c\\$d\\e\"", Words{"x", "a\"b\\c$d\\e"}},
      {"backslash outside quotes", "a\\ b c\\'d", Words{"a b", "c'd"}},
      {"line continuation", "a\\\nb", Words{"ab"}},
      {"quotes join with text", "pre'mid'\"post\"", Words{"premidpost"}},
      {"empty quoted argument kept", "prog '' x", Words{"prog", "", "x"}},
      {"comment at word start", "prog a #b c", Words{"prog", "a"}},
      {"hash inside a word", "prog a#b", Words{"prog", "a#b"}},
      {"only blanks", "   \t ", std::nullopt},
      {"empty", "", std::nullopt},
      {"unclosed single quote", "prog 'abc", std::nullopt},
      {"unclosed double quote", "prog \"abc", std::nullopt},
      {"trailing lone backslash", "prog abc\\", std::nullopt},
      {"empty first word", "'' -l", std::nullopt},
      {"only a comment", "# nothing", std::nullopt},
  };
  // Whole optionals are compared, so a refused line does not pass for an empty word list.
  for (const auto& c : cases) EXPECT_EQ(cmdline::split(c.text), c.words) << c.name;
}

}  // namespace
}  // namespace tarnwick::pty
