/*
 * Checks the settings model in memory, without reading a file. The rail tests follow tool ids as
 * they are assigned to a side, moved, hidden and removed, where the left and right lists may
 * disagree or leave ids out. The others cover title bar items, alignment factors, the startup text
 * of the mini window, and equality and copying of whole Settings.
 */
#include <gtest/gtest.h>

#include "config/settings.hpp"

namespace tarnwick::config::settings {
namespace {
using Ids = std::vector<std::string>;

TEST(Rail, SidesOfTheDefaultRail) {
  Rail r;
  // The extra id is on neither list and lands at the end of the right side, so the left result
  // does not show it. Hiding affects shown_on only.
  EXPECT_EQ(r.all_on(Side::Right, {"x"}), (Ids{"tunnels", "info", "separator", "web", "ai", "x"}));
  EXPECT_EQ(r.all_on(Side::Left, {"x"}), (Ids{"terminal", "files", "snippets"}));
  r.hidden = {"info"};
  EXPECT_EQ(r.shown_on(Side::Right, {}), (Ids{"tunnels", "separator", "web", "ai"}));
}

TEST(Rail, OwnershipWhenListsDisagree) {
  Rail r;
  r.left = {"terminal", "web", "unknown-tool"};
  // The default right list also names web, but left wins. The files and snippets ids are now on no
  // list and return to their default side, after the listed ones; the unknown id keeps its place.
  EXPECT_EQ(r.all_on(Side::Left, {}),
            (Ids{"terminal", "web", "unknown-tool", "files", "snippets"}));
  EXPECT_EQ(r.all_on(Side::Right, {}), (Ids{"tunnels", "info", "separator", "ai"}));
  r.right = {"terminal"};
  EXPECT_EQ(r.side_of("terminal"), Side::Left) << "listed on both sides: left wins";
  EXPECT_EQ(r.side_of("custom:z"), Side::Right);
  EXPECT_EQ(r.side_of("snippets"), Side::Left);
}

TEST(Rail, MoveToMaterialisesBothSides) {
  Rail r;
  r.hidden = {"ai"};
  // A position past the end means the end. The move writes out both sides in full, so later moves
  // work on complete lists.
  r.move_to("ai", Side::Left, 99, {});
  EXPECT_EQ(r.left, (Ids{"terminal", "files", "snippets", "ai"}));
  EXPECT_EQ(r.right, (Ids{"tunnels", "info", "separator", "web"}));
  EXPECT_EQ(r.hidden, (Ids{"ai"})) << "moving keeps it hidden";
  r.move_to("snippets", Side::Left, 0, {});
  EXPECT_EQ(r.left, (Ids{"snippets", "terminal", "files", "ai"}));
  EXPECT_EQ(r.right, (Ids{"tunnels", "info", "separator", "web"}));
}

TEST(Rail, SeparatorsAndButtons) {
  Rail r;
  // The default rail already has the plain separator, so numbering starts at 2. The numbers are
  // shared by both sides, which keeps each id unique on the whole rail.
  EXPECT_EQ(r.add_separator(Side::Left), "separator:2");
  EXPECT_EQ(r.add_separator(Side::Right), "separator:3");
  EXPECT_EQ(r.left.back(), "separator:2");
  r.remove_separator("separator:2");
  // The plain separator stays even when its removal is asked for, as the count below shows. The
  // freed number 2 is then used again, although 3 is still taken.
  r.remove_separator("separator");
  EXPECT_EQ(r.add_separator(Side::Right), "separator:2");
  EXPECT_TRUE(std::count(r.right.begin(), r.right.end(), "separator"));

  r.put_button({"gh", "github", "GitHub", "https://github.com"});
  EXPECT_EQ(r.right.back(), "custom:gh");
  r.move_to("custom:gh", Side::Left, 0, {});
  // The id decides whether a button is new: a known one gets its fields replaced and keeps its
  // place, a new one goes to the end of the right side.
  r.put_button({"gh", "globe", "Hub", "https://example.org"});
  ASSERT_EQ(r.buttons.size(), 1u);
  EXPECT_EQ(r.buttons[0].label, "Hub");
  EXPECT_EQ(r.left.front(), "custom:gh") << "an update keeps the button's place";
  ASSERT_NE(r.button("custom:gh"), nullptr);
  EXPECT_EQ(r.button("custom"), nullptr);
  // The part after the colon is the id, so this asks for a button with an empty id. It is found
  // only after such a button is added below.
  EXPECT_EQ(r.button("custom:"), nullptr);
  r.put_button({"", "globe", "", "u"});
  EXPECT_NE(r.button("custom:"), nullptr);
  // Removing the button must also clear its id from the side and from the hidden list, or stale
  // ids would remain there.
  r.hidden.push_back("custom:gh");
  r.remove_button("gh");
  EXPECT_EQ(r.button("custom:gh"), nullptr);
  EXPECT_FALSE(std::count(r.left.begin(), r.left.end(), "custom:gh"));
  EXPECT_TRUE(r.hidden.empty());
}

TEST(TitleBarAndAlign, ShownItemsAndFactors) {
  TitleBar t;
  // The unknown name and the second lock are dropped; the order of the rest stays. The workbench
  // list is not affected.
  t.mini = {"lock", "nope", "lock", "mode"};
  EXPECT_EQ(t.shown(true), (Ids{"lock", "mode"}));
  EXPECT_EQ(t.shown(false), TitleBar{}.workbench);
  struct Case {
    Align a;
    float h, v;
  };
  for (auto c :
       {Case{Align::TopLeft, 0, 0}, Case{Align::Center, 0.5f, 0.5f}, Case{Align::BottomRight, 1, 1},
        Case{Align::Bottom, 0.5f, 1}, Case{Align::Right, 1, 0.5f}}) {
    // The pair is horizontal, then vertical: 0 is left or top, 1 is right or bottom. These values
    // are exact in a float, so plain equality works.
    EXPECT_EQ(factors(c.a), std::make_pair(c.h, c.v)) << word_of(c.a);
  }
}

TEST(SettingsModel, MiniStartupTexts) {
  using K = MiniStartup::Kind;
  struct Case {
    const char* text;
    std::optional<MiniStartup> parsed;
  };
  // The words must match in case. The number may have leading zeros or a plus sign and goes up to
  // the largest 64-bit value; one more is refused, not wrapped.
  const Case cases[] = {
      {"local", MiniStartup{K::Local, 0}},
      {"center", MiniStartup{K::Center, 0}},
      {"connection:007", MiniStartup{K::Connection, 7}},
      {"connection:+42", MiniStartup{K::Connection, 42}},
      {"connection:18446744073709551615", MiniStartup{K::Connection, UINT64_MAX}},
      {"connection:18446744073709551616", std::nullopt},
      {"connection:", std::nullopt},
      {"connection:+", std::nullopt},
      {"connection:-5", std::nullopt},
      {"connection:1x", std::nullopt},
      {"Center", std::nullopt},
      {"Local", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(MiniStartup::parse(c.text), c.parsed) << c.text;
  // Writing it back gives the plain number, so the zeros are lost.
  EXPECT_EQ(MiniStartup::parse("connection:007")->as_text(), "connection:7");
}

TEST(SettingsModel, EqualityAndDeepCopies) {
  Settings a;
  Settings b;
  a.download_dir = PathValue("/home/u//Downloads/");
  b.download_dir = PathValue("/home/u/Downloads");
  // Doubled and trailing slashes do not make a different path.
  EXPECT_EQ(a, b);
  a.terminal_scheme.choice = SchemeChoice::One{"Nord"};
  b.terminal_scheme.choice = SchemeChoice::One{"nord"};
  EXPECT_NE(a, b);
  // Following with the same scheme for dark and light is still another choice than naming that one
  // scheme.
  b.terminal_scheme.choice = SchemeChoice::Follow{"Nord", "Nord"};
  EXPECT_NE(a, b);
  a.text_boost = 0.0f;
  b = a;
  // Negative zero equals zero as a float but has other bits, so a bytewise comparison would fail
  // here.
  b.text_boost = -0.0f;
  EXPECT_EQ(a, b);

  a.local_terminal.profiles.push_back({"p", "Bash", "bash -l", "", "", {{"A", "1"}}, ""});
  a.extensions_enabled.push_back({"ext", {"net"}, "h", {1}});
  a.rail.buttons.push_back({"gh", "globe", "", "u"});
  a.keys["tab.close"] = *KeyCombo::parse("ctrl+shift+w");
  Settings copy = a;
  EXPECT_EQ(copy, a);
  // The change is made deep inside the copy; if the two shared the nested lists, the original
  // would show it.
  copy.local_terminal.profiles[0].env[0].second = "2";
  copy.keys["tab.close"].alt = true;
  EXPECT_NE(copy, a);
  EXPECT_EQ(a.local_terminal.profiles[0].env[0].second, "1");
  EXPECT_FALSE(a.keys["tab.close"].alt);
}

TEST(SettingsModel, TextTests) {
  EXPECT_TRUE(is_separator("separator"));
  EXPECT_TRUE(is_separator("separator:2"));
  EXPECT_FALSE(is_separator("separators"));
  EXPECT_FALSE(is_separator("Separator"));
  // A colour is a hash sign and exactly six hex digits in either case.
  EXPECT_TRUE(is_hex_color("#12abEF"));
  EXPECT_FALSE(is_hex_color("12abEF"));
  EXPECT_FALSE(is_hex_color("#12abE"));
  EXPECT_FALSE(is_hex_color("#12abEF0"));
  EXPECT_FALSE(is_hex_color("#12abEG"));
}

}  // namespace
}  // namespace tarnwick::config::settings
