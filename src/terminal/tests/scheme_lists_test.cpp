// Scheme lists, colour texts and the small coloured elements built from them.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "terminal/schemes/colors.hpp"
#include "terminal/schemes/scheme_list.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/settings/scheme_cards.hpp"
#include "terminal/settings/swatches.hpp"
#include "theme/palette.hpp"

namespace tarnwick::schemes {
namespace {

using theme::TerminalScheme;

// Follows colour schemes from the registry through lists, filters and lookup to the cards, rows
// and swatches that show them. A user scheme is interned first, appears in all_schemes only after
// user_schemes::replace registers it, and must be registered before the list is taken. Filters,
// cards and rows hand on a scheme's position in the list they were given, and the tests check that
// this number survives each step. Widget colours are checked by grabbing pixels and comparing them
// with palette colours packed as 0xRRGGBB.
uint32_t rgb(theme::Color c) { return (uint32_t(c.r()) << 16) | (uint32_t(c.g()) << 8) | c.b(); }

// Registers user schemes for one test and empties the registry afterwards.
struct SchemeLists : ::testing::Test {
  void TearDown() override { user_schemes::replace({}); }
  // Makes a copy of the dark built-in with its own id, name, light flag and background. The id
  // gets the "user:" prefix, so "Beta" becomes "user:Beta". The result is interned but not listed
  // until the test passes it to replace.
  static const TerminalScheme& user(std::string name, bool light = false) {
    TerminalScheme s = theme::TARNWICK_DARK;
    const std::string id = "user:" + name;
    s.id = id;
    s.name = name;
    s.light = light;
    s.background = theme::Color::rgb(0x123456);
    return user_schemes::intern(s);  // copies the texts, so the locals may go
  }
};

TEST_F(SchemeLists, AllPutsUserSchemesFirstThenTheBuiltIns) {
  auto plain = all_schemes();
  // 13 built-ins with an empty registry; the two user schemes below make it 15.
  ASSERT_EQ(plain.size(), 13u);
  EXPECT_EQ(plain.front()->id, "tarnwick-dark");
  EXPECT_EQ(plain.back()->id, "sakura-night");

  const auto& b = user("Beta");
  const auto& a = user("Alpha", true);
  user_schemes::replace({{&b}, {&a}});
  auto list = all_schemes();
  ASSERT_EQ(list.size(), 15u);
  EXPECT_EQ(list[0]->id, "user:Beta") << "registry order, not sorted here";
  EXPECT_EQ(list[1]->name, "Alpha");
  EXPECT_EQ(list[2]->id, "tarnwick-dark");
}

TEST_F(SchemeLists, FindComparesNameOrIdIgnoringAsciiCaseOnly) {
  // Shares its name with a built-in. User schemes come first in the list, so a search by that name
  // must give this one.
  const auto& mine = user("Dracula");
  user_schemes::replace({{&mine}});
  const auto list = all_schemes();
  struct Case {
    const char* text;
    const char* id;  // nullptr: nothing found
  };
  // "one dark" matches a name and "ONE-DARK" an id, both whatever the case. The match is on the
  // whole text: a doubled space, a missing last letter or an empty text finds nothing.
  for (const auto& c :
       {Case{"DRACULA", "user:Dracula"}, Case{"dracula", "user:Dracula"},
        Case{"樱花夜", "sakura-night"}, Case{"one dark", "one-dark"}, Case{"ONE-DARK", "one-dark"},
        Case{"One  Dark", nullptr}, Case{"One Dar", nullptr}, Case{"", nullptr},
        Case{"user:dracula", "user:Dracula"}}) {
    SCOPED_TRACE(c.text);
    const auto* s = find(list, c.text);
    if (!c.id) {
      EXPECT_EQ(s, nullptr);
    } else {
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->id, c.id);
    }
  }
  // The same text against the built-ins alone gives the built-in, so the result depends on the
  // list passed in.
  EXPECT_EQ(
      find(SchemeList(theme::BUILTIN_SCHEMES.begin(), theme::BUILTIN_SCHEMES.end()), "DRACULA")->id,
      "dracula");
}

TEST_F(SchemeLists, FiltersKeepPositionsOfTheFullList) {
  // Two ids that nearly have the "user:" prefix: "user" lacks the colon and "users:x" has a letter
  // before it. Neither may count as the user's own.
  TerminalScheme odd = theme::TARNWICK_DARK;
  odd.id = "user";
  // The same local is given a new id and interned again below, which relies on intern having
  // copied the first one.
  const auto& bare = user_schemes::intern(odd);
  odd.id = "users:x";
  const auto& users = user_schemes::intern(odd);
  const auto& x = user("x", true);
  user_schemes::replace({{&bare}, {&users}, {&x}});
  const auto list = all_schemes();

  auto mine = filtered(list, SchemeFilter::Mine);
  ASSERT_EQ(mine.size(), 1u);
  // Position 2 in the full list, after the two near misses, although it is the only entry in the
  // result.
  EXPECT_EQ(mine[0].first, 2u);
  EXPECT_EQ(mine[0].second->id, "user:x");

  EXPECT_EQ(filtered(list, SchemeFilter::All).size(), list.size());
  auto dark = filtered(list, SchemeFilter::Dark), light = filtered(list, SchemeFilter::Light);
  EXPECT_EQ(dark.size() + light.size(), list.size());
  // Counts how often each position turns up in the two halves. The sizes alone could add up even
  // if one scheme were in both and another in neither.
  std::vector<int> seen(list.size());
  for (const auto& part : {dark, light})
    for (const auto& [pos, s] : part) {
      EXPECT_EQ(list[pos], s);
      ++seen[pos];
    }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), long(list.size())) << "each exactly once";
  // Both near misses are copies of the dark scheme, so the first light one is "x" at position 2,
  // followed by the first light built-in.
  EXPECT_EQ(light.front().first, 2u);
  EXPECT_EQ(light[1].second->id, "tarnwick-light");
}

TEST_F(SchemeLists, CardsAreMadeForTheFilteredSchemesWithTheirFullListPositions) {
  const auto& mine = user("Mine", true);
  user_schemes::replace({{&mine}});
  const auto list = all_schemes();
  std::vector<std::pair<size_t, std::string>> asked;
  QWidget parent;
  // Notes each request before it may refuse, so the requests can be compared with the filter's
  // result even where no card comes back.
  const CardMaker maker = [&](size_t pos, const TerminalScheme& s) -> QWidget* {
    asked.emplace_back(pos, std::string(s.id));
    // A maker may refuse a card; the others still come, in order.
    if (s.id == "tarnwick-light") return nullptr;
    // The parent owns the cards and deletes them when the test ends.
    auto* w = new QWidget(&parent);
    w->setObjectName(QString::number(pos));
    return w;
  };
  const auto light = filtered(list, SchemeFilter::Light);
  auto cards = scheme_cards(list, SchemeFilter::Light, maker);
  ASSERT_EQ(asked.size(), light.size());
  for (size_t i = 0; i < light.size(); ++i) {
    EXPECT_EQ(asked[i].first, light[i].first);
    EXPECT_EQ(asked[i].second, light[i].second->id);
  }
  EXPECT_EQ(asked.front(), (std::pair<size_t, std::string>{0, "user:Mine"}));
  // One fewer than was asked for: the refused card is left out instead of leaving a null in the
  // result.
  ASSERT_EQ(cards.size(), light.size() - 1);
  EXPECT_EQ(cards.front()->objectName(), "0");

  asked.clear();
  // The refused scheme is a light one, so here each request gives a card.
  EXPECT_EQ(scheme_cards(list, SchemeFilter::Dark, maker).size(), list.size() - light.size());
  EXPECT_EQ(asked.front().first, 1u) << "the first dark scheme keeps its place after the user's";
}

TEST(SchemeColors, ParseColorAcceptsTheUsualSpellings) {
  struct Case {
    const char* text;
    std::optional<uint32_t> want;
  };
  // Six digits or three, with "#", "0x", "0X" or nothing in front; three digits are doubled, so
  // #abc is AABBCC. Spaces and quotes around the text are dropped, but a space after the "#" is
  // not accepted. Five, seven or eight digits are refused, so there is no form with alpha.
  for (const auto& c :
       {Case{"#1a2B3c", 0x1A2B3C}, Case{"1a2b3c", 0x1A2B3C}, Case{"0x1A2B3C", 0x1A2B3C},
        Case{"0X1a2b3c", 0x1A2B3C}, Case{"#abc", 0xAABBCC}, Case{"fff", 0xFFFFFF},
        Case{"  \"#010203\" ", 0x010203}, Case{"'0a0b0c'", 0x0A0B0C}, Case{"#12345", std::nullopt},
        Case{"#1234567", std::nullopt}, Case{"#11223344", std::nullopt}, Case{"red", std::nullopt},
        Case{"#ggg", std::nullopt}, Case{"", std::nullopt}, Case{"#", std::nullopt},
        Case{"0x", std::nullopt}, Case{"# 123", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_color(c.text), c.want);
  }
}

TEST(SchemeColors, IconColourMapSkipsValuesThatAreNotColours) {
  const std::map<std::string, std::string> table = {
      {"files", "#D9A441"}, {"terminal", "red"}, {"web", "0x8b8ff0"}, {"ai", "#abc"}};
  auto map = icon_colors(table);
  // Four entries, of which "red" does not parse. The others come out fully opaque, hence the FF at
  // the end of the expected values.
  EXPECT_EQ(map.size(), 3u);
  EXPECT_FALSE(map.contains("terminal"));
  EXPECT_EQ(map.at("files"), theme::Color::rgba(0xD9A441FF));
  EXPECT_EQ(map.at("web"), theme::Color::rgba(0x8B8FF0FF));
  EXPECT_EQ(map.at("ai"), theme::Color::rgba(0xAABBCCFF));
}

TEST(SchemeSwatches, DropDownRowsShowTheBackgroundAndPickOnClick) {
  const auto& p = theme::DARK;
  SchemeList list(theme::BUILTIN_SCHEMES.begin(), theme::BUILTIN_SCHEMES.end());
  std::vector<std::pair<size_t, std::string>> picked;
  QWidget box;
  auto rows = scheme_rows(
      list, p,
      [&](size_t n, const TerminalScheme& s) { picked.emplace_back(n, std::string(s.id)); }, &box);
  ASSERT_EQ(rows.size(), 13u);
  auto* row = rows[3];
  EXPECT_EQ(row->objectName(), "scheme-item3");
  row->resize(220, row->height());
  row->show();
  QApplication::processEvents();
  EXPECT_EQ(row->height(), 28);
  EXPECT_EQ(row->name()->text(), "Dracula");
  EXPECT_EQ(row->name()->color(), p.text);

  auto* sw = row->swatch();
  EXPECT_EQ(sw->size(), QSize(10, 10));
  EXPECT_EQ(sw->geometry().left(), 8) << "8 px padding";
  // (28 - 10) / 2 = 9.
  EXPECT_EQ(sw->geometry().top(), 9) << "centred in the 28 px row";
  QImage img = sw->grab().toImage();
  // The middle pixel shows the fill, while the left and bottom edges below show the outline. The
  // mask drops the alpha byte that QRgb carries, so the value can be compared with rgb().
  EXPECT_EQ(img.pixelColor(5, 5).rgb() & 0xFFFFFF, rgb(list[3]->background));
  EXPECT_EQ(img.pixelColor(0, 5).rgb() & 0xFFFFFF, rgb(p.border_strong)) << "the 1 px outline";
  EXPECT_EQ(img.pixelColor(5, 9).rgb() & 0xFFFFFF, rgb(p.border_strong));

  // Well to the right of the swatch, which ends at x = 18: a press elsewhere in the row picks the
  // scheme too.
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(100, 14));
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0], (std::pair<size_t, std::string>{3, "dracula"}));
}

TEST(SchemeSwatches, PreviewLabelsAndMachineDotsTakeTheirColours) {
  auto labels =
      preview_items({{"ls", theme::Color::rgb(0x112233)}, {"err", theme::Color::rgb(0xFF0000)}});
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[1]->text(), "err");
  EXPECT_EQ(labels[1]->color(), theme::Color::rgb(0xFF0000));
  // Made without a parent, so the test has to delete them, as it does the dots below.
  for (auto* l : labels) delete l;

  // Run with both palettes, since the dots must take their colour from the palette passed in and
  // not from a fixed one.
  for (const auto* palette : {&theme::DARK, &theme::LIGHT}) {
    auto dots = machine_dots({theme::MachineColor::Slate, theme::MachineColor::Amber}, *palette);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0]->size(), QSize(6, 6));
    EXPECT_EQ(dots[0]->grab().toImage().pixelColor(3, 3).rgb() & 0xFFFFFF, rgb(palette->slot(25)));
    EXPECT_EQ(dots[1]->grab().toImage().pixelColor(3, 3).rgb() & 0xFFFFFF, rgb(palette->amber));
    for (auto* d : dots) delete d;
  }
}

}  // namespace
}  // namespace tarnwick::schemes
