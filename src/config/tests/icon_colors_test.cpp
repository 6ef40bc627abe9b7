/*
 * Checks the text form of icon colors in both directions: write turns a mode, a custom color and a
 * map of tool colors into TOML, and read turns such text back or names the first bad key. The
 * header comments are compared too, so changing them in write breaks the first test.
 */
#include "config/icon_colors.hpp"

#include <gtest/gtest.h>

namespace tarnwick::config::icon_colors {
namespace {
using settings::IconColor;
using Kind = IconColorError::Kind;

TEST(IconColors, WritesSortedToolsAndReadsThemBack) {
  std::map<std::string, std::string> tools{{"b", "#00FF00"}, {"a", "#ff0000"}};
  // An empty custom color writes no custom line, and reading back gives no value instead of an
  // empty one.
  std::string text = write(IconColor::Tool, "", tools);
  EXPECT_EQ(text,
            "# Tarnwick Terminal icon colors: Settings → Appearance → Interface icons → Import.\n"
            "# color: gray | bright | tool | custom\n"
            "color = \"tool\"\n"
            "\n"
            "[tools]\n"
            "a = \"#ff0000\"\n"
            "b = \"#00FF00\"\n");
  auto back = read(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, (IconColorFile{IconColor::Tool, std::nullopt, tools}));

  // The colon and the blank are not allowed in a bare TOML key, so this name survives only if
  // write quotes it.
  std::map<std::string, std::string> odd{{"custom:my tool", "#123456"}};
  auto again = read(write(IconColor::Custom, "#AbCdEf", odd));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, (IconColorFile{IconColor::Custom, "#AbCdEf", odd}));
}

TEST(IconColors, RefusedTexts) {
  struct Case {
    std::string text;
    IconColorError error;
  };
  // The second part of an error is the path of the bad key, and is empty when the whole text is at
  // fault. The last case has two bad values, and color is reported before custom.
  const Case cases[] = {
      {"", {Kind::NoColors, ""}},
      {"other = 1\n", {Kind::NoColors, ""}},
      {"color =\n", {Kind::BadSyntax, ""}},
      {"color = \"Gray\"\n", {Kind::BadValue, "color"}},
      {"color = 1\n", {Kind::BadValue, "color"}},
      {"custom = \"#12ab\"\n", {Kind::BadValue, "custom"}},
      {"custom = \"12abcdef\"\n", {Kind::BadValue, "custom"}},
      {"custom = 5\n", {Kind::BadValue, "custom"}},
      {"tools = 3\n", {Kind::BadValue, "tools"}},
      {"[tools]\nzz = \"#000000\"\nssh = \"red\"\n", {Kind::BadValue, "tools.ssh"}},
      {"[tools]\n" + std::string(201, 'k') + " = \"#000000\"\n",
       {Kind::BadValue, "tools." + std::string(201, 'k')}},
      {"color = \"Gray\"\ncustom = 5\n", {Kind::BadValue, "color"}},
  };
  for (const auto& c : cases) {
    auto r = read(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
}

TEST(IconColors, PartialFilesAreAccepted) {
  auto only_custom = read("custom = \"#12abEF\"\n");
  ASSERT_TRUE(only_custom);
  EXPECT_EQ(*only_custom, (IconColorFile{std::nullopt, "#12abEF", {}}));
  // The inline form of the table must read the same as a [tools] section.
  auto inline_tools = read("tools = { ssh = \"#010203\" }\n");
  ASSERT_TRUE(inline_tools);
  EXPECT_EQ(inline_tools->tools.at("ssh"), "#010203");
  auto empty_tools = read("[tools]\n");
  ASSERT_TRUE(empty_tools) << "an empty tools table counts as present";
}

}  // namespace
}  // namespace tarnwick::config::icon_colors
