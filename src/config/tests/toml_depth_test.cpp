#include <gtest/gtest.h>

#include <string>

#include "config/connections.hpp"
#include "config/extensions.hpp"
#include "config/icon_colors.hpp"
#include "config/location.hpp"
#include "config/quick_connect_recent.hpp"
#include "config/settings_read.hpp"
#include "config/snippets.hpp"
#include "config/toml_parse.hpp"
#include "testing/process.hpp"

namespace tarnwick::config {
namespace {

// `[a.a.a…]` as a hostile file writes it: 35,000 levels in 70 KB.
std::string deep_header(std::size_t levels, std::string_view before = "") {
  std::string s(before);
  s += '[';
  for (std::size_t i = 0; i < levels; ++i) s += i ? ".a" : "a";
  s += "]\nx = 1\n";
  return s;
}

std::string dotted_key(std::size_t parts) {
  std::string s;
  for (std::size_t i = 0; i < parts; ++i) s += i ? ".k" : "k";
  return s + " = 1\n";
}

std::string nested(std::string_view key, std::size_t levels, char open, char close) {
  std::string inner = open == '{' ? "{ v = 1 }" : "[1]";
  std::string s = std::string(key) + " = ";
  for (std::size_t i = 1; i < levels; ++i) s += open == '{' ? "{ v = " : "[";
  s += inner;
  for (std::size_t i = 1; i < levels; ++i) s += close;
  return s + "\n";
}

constexpr std::size_t kLimit = toml_read::kMaxDepth;

TEST(TomlDepth, CountsEveryKindOfNestingAndNamesWhereItPassesTheLimit) {
  struct Case {
    const char* what;
    std::string text;
    uint32_t line;  // 0: accepted
  };
  const Case cases[] = {
      {"a header at the limit", deep_header(kLimit), 0},
      {"a header one deeper", deep_header(kLimit + 1), 1},
      {"35,000 levels after comments", deep_header(35000, "# one\n\n# two\n"), 4},
      {"an array of tables holds a table",
       "[[" + deep_header(kLimit).substr(1, 2 * kLimit - 1) + "]]\n", 1},
      {"a dotted key one deeper", dotted_key(kLimit + 2), 1},
      {"a dotted key under a header", deep_header(kLimit - 1) + dotted_key(3), 3},
      {"inline tables", nested("t", kLimit + 1, '{', '}'), 1},
      {"arrays after a long string",
       "s = \"\"\"\n[[[[\n\"\"\"\n" + nested("a", kLimit + 1, '[', ']'), 4},
      {"brackets in strings are text",
       "a = \"" + std::string(3000, '[') + "\"\nb = '" + std::string(3000, '{') + "'\n" +
           "c = '''" + std::string(3000, '[') + "'''\n",
       0},
      {"a dotted key in an inline table",
       "t = { " + dotted_key(kLimit + 1).substr(0, 2 * kLimit + 1) + " = 1 }\n", 1},
      {"quoted dots are one key", "[\"a.a.a.a\"." + deep_header(kLimit - 1).substr(1), 0},
      {"siblings do not add up",
       deep_header(200) + "[b]\n" + dotted_key(200) + nested("n", 200, '[', ']'), 0},
  };
  for (const auto& c : cases) {
    try {
      (void)toml_read::parse(c.text);
      EXPECT_EQ(c.line, 0u) << c.what << ": accepted";
    } catch (const toml::parse_error& e) {
      if (c.line == 0) {
        ADD_FAILURE() << c.what << ": " << e.description();
        continue;
      }
      EXPECT_EQ(e.source().begin.line, c.line) << c.what;
      EXPECT_EQ(std::string(e.description()), "nesting deeper than 256 levels") << c.what;
    }
  }
}

// Each reader of a TOML file refuses the hostile file as it refuses any unreadable one; without
// the check each of them overflowed the stack.
TEST(TomlDepth, EveryReaderRefusesADeepHeaderWithItsLine) {
  const std::string hostile = deep_header(35000, "# a comment\n");

  auto settings = settings::parse(hostile);
  ASSERT_FALSE(settings);
  EXPECT_EQ(settings.error().line, 2u);
  EXPECT_EQ(settings.error().message, "nesting deeper than 256 levels");

  auto connections = Connections::parse(hostile);
  ASSERT_FALSE(connections);
  EXPECT_EQ(connections.error().text(), "line 2: nesting deeper than 256 levels");

  auto snippets = Snippets::parse(hostile);
  ASSERT_FALSE(snippets);
  EXPECT_EQ(snippets.error().text(), "line 2: nesting deeper than 256 levels");

  auto icons = icon_colors::read(hostile);
  ASSERT_FALSE(icons);
  EXPECT_EQ(icons.error().kind, icon_colors::IconColorError::Kind::BadSyntax);

  testing::TempDir dir{"tarnwick-deep"};
  testing::write_file(dir / Recent::kFileName, hostile);
  EXPECT_TRUE(Recent::load(dir.path()).file_unreadable);

  testing::write_file(dir / location::kPointerFile, "data_dir = \"/tmp\"\n" + hostile);
  EXPECT_EQ(location::Pointer::read(dir.path()), location::Pointer{});

  fs::create_directories(dir / "deep");
  testing::write_file(dir / "deep" / "extension.toml", hostile);
  auto manifest = extensions::read(dir / "deep");
  ASSERT_FALSE(manifest);
  EXPECT_EQ(manifest.error(), "extension.toml: line 2, column 1: nesting deeper than 256 levels");
}

}  // namespace
}  // namespace tarnwick::config
