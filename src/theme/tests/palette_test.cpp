#include "theme/palette.hpp"

#include <gtest/gtest.h>

#include "theme/scheme.hpp"

#include <set>

namespace tarnwick::theme {
namespace {

TEST(PaletteTest, SlotsFollowTheTableOrder) {
  // Spot checks at both ends and at the boundaries callers index by number.
  EXPECT_EQ(DARK.slot(0), DARK.window);
  EXPECT_EQ(DARK.slot(0).value, 0x0F1012FFu);
  EXPECT_EQ(LIGHT.slot(11).value, 0x2F6FEB1Fu);
  EXPECT_EQ(DARK.slot(20), DARK.amber);
  EXPECT_EQ(DARK.slot(32).value, 0xB78AF0FFu);
  EXPECT_EQ(LIGHT.slot(32), LIGHT.tool_ai);
  EXPECT_EQ(DARK.slot(33).value, 0u);
  EXPECT_FALSE(DARK.light);
  EXPECT_TRUE(LIGHT.light);
}

TEST(PaletteTest, MachineColorsAreSlotsTwentyOn) {
  EXPECT_EQ(LIGHT.machine(MachineColor::Slate).value, 0x5B6475FFu);
  EXPECT_EQ(DARK.machine(MachineColor::Amber), DARK.amber);
  EXPECT_EQ(DARK.machine(MachineColor::Orange), DARK.orange);
  EXPECT_EQ(LIGHT.machine(MachineColor::Blue), LIGHT.blue);
}

TEST(PaletteTest, ToolColoursByExactId) {
  struct Case {
    std::string_view id;
    std::optional<uint32_t> dark;
  };
  const Case cases[] = {
      {"web", 0x8B8FF0FF},   {"terminal", 0x6E9BF5FF}, {"ai", 0xB78AF0FF}, {"tunnels", 0x4FB0C6FF},
      {"Web", std::nullopt}, {"editor", std::nullopt}, {"", std::nullopt}, {"web ", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = UiPalette::tool(DARK, c.id);
    ASSERT_EQ(got.has_value(), c.dark.has_value()) << c.id;
    if (got) {
      EXPECT_EQ(got->value, *c.dark) << c.id;
    }
  }
  EXPECT_EQ(UiPalette::tool(LIGHT, "files")->value, 0xA76B00FFu);
}

TEST(SchemeTest, BuiltinListIsCompleteAndConsistent) {
  ASSERT_EQ(BUILTIN_SCHEMES.size(), 13u);
  EXPECT_EQ(BUILTIN_SCHEMES.front(), &TARNWICK_DARK);
  EXPECT_EQ(BUILTIN_SCHEMES[1], &TARNWICK_LIGHT);
  EXPECT_EQ(BUILTIN_SCHEMES.back()->id, "sakura-night");
  EXPECT_EQ(BUILTIN_SCHEMES.back()->name, "樱花夜");

  std::set<std::string_view> ids;
  for (const TerminalScheme* s : BUILTIN_SCHEMES) {
    EXPECT_TRUE(ids.insert(s->id).second) << "duplicate id " << s->id;
    for (Color c : s->ansi) EXPECT_EQ(c.a(), 0xFF) << s->id;
    for (Color c : {s->background, s->foreground, s->cursor, s->selection})
      EXPECT_EQ(c.a(), 0xFF) << s->id;
    // The light flag must agree with how the terminal judges the background, or a program
    // asking for the colour scheme would be told the opposite of what the user sees.
    const Color bg = s->background;
    const float brightness = 0.299f * bg.r() + 0.587f * bg.g() + 0.114f * bg.b();
    EXPECT_EQ(s->light, brightness >= 128.0f) << s->id;
    // Text must stay readable on its own background; Solarized Light, as published, sits just
    // above 4:1, so the floor is the 3:1 that WCAG asks of large text.
    EXPECT_GT(Color::contrast(s->foreground, s->background).ratio, 3.0) << s->id;
  }
}

TEST(SchemeTest, SpotValues) {
  EXPECT_EQ(TARNWICK_DARK.ansi[1].value, 0xEF7B7BFFu);
  EXPECT_EQ(TARNWICK_LIGHT.selection.value, 0xCFE0FFFFu);
  const TerminalScheme& github = *BUILTIN_SCHEMES[11];
  EXPECT_EQ(github.id, "github-light");
  EXPECT_EQ(github.ansi[15].value, 0x8C959FFFu);
  EXPECT_EQ(github.background.value, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tarnwick::theme
