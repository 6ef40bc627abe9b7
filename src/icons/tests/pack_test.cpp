// The interface packs: finding a pack and a style, the fallbacks of a lookup, the index reader on
// odd text, the generated data against the pack records, and the one-time build under threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "icons/names.hpp"
#include "icons/pack.hpp"

namespace tarnwick::icons {
namespace {

// A miss is a null pointer, which the loop turns into an empty name so that one comparison covers
// hits and misses. The misses pin down exact matching: "Lucide" fails on case and "phosphor " on
// its trailing space.
TEST(Packs, FindByExactId) {
  struct Case {
    std::string_view id;
    std::string_view name;  // empty: none
  };
  const Case cases[] = {{"lucide", "Lucide"},        {"Lucide", ""},   {"", ""}, {"tarnwick", ""},
                        {"mynaui", "Myna UI Icons"}, {"phosphor ", ""}};
  for (const auto& c : cases) {
    const Pack* p = pack(c.id);
    EXPECT_EQ(p ? p->name : "", c.name) << c.id;
  }
}

TEST(Packs, StyleKeepsWhatThePackHasElseItsFirst) {
  struct Case {
    std::string_view pack, asked, got;
  };
  // fontawesome answers "regular" with "fill", which shows that the fallback is the pack's own
  // first style and not a fixed "regular". The ionicons row asks with a capital letter and gets
  // the fallback, since styles match by exact case.
  const Case cases[] = {
      {"phosphor", "bold", "bold"},       {"phosphor", "rounded", "regular"},
      {"fontawesome", "regular", "fill"}, {"material", "sharp-fill", "sharp-fill"},
      {"lucide", "", "regular"},          {"ionicons", "Fill", "regular"}};
  for (const auto& c : cases) EXPECT_EQ(pack(c.pack)->style(c.asked), c.got) << c.pack << c.asked;
}

TEST(Packs, LookupFallsBackToTheDefaultStyleAndElseToNone) {
  const Pack& lucide = *pack("lucide");
  // Without this stop the next comparison would also hold for two empty results, if the icon were
  // missing altogether.
  ASSERT_TRUE(lucide.svg("regular", "terminal"));
  EXPECT_EQ(lucide.svg("bold", "terminal"), lucide.svg("regular", "terminal"));
  const Pack& phosphor = *pack("phosphor");
  // Two different drawings show that bold was found as itself and did not fall back to regular.
  EXPECT_NE(phosphor.svg("bold", "terminal"), phosphor.svg("regular", "terminal"));
  EXPECT_FALSE(pack("codicons")->svg("regular", "cut"));
  for (const Pack& p : PACKS) {
    // "min" is a piece of "terminal", so a lookup that matched parts of names would wrongly find
    // something here.
    EXPECT_FALSE(p.svg(p.styles.front(), "min")) << p.id;
    EXPECT_FALSE(p.svg(p.styles.front(), "")) << p.id;
  }
}

TEST(Packs, EveryPackFillsTheVocabularyButItsKnownGaps) {
  // Gaps are listed per pack and hold for all of its styles. The comparison below works both ways:
  // a missing icon that is not listed fails, and so does a listed one that has since been drawn,
  // so this table must change together with the generated data.
  const std::map<std::string_view, std::set<std::string_view>> gaps = {
      {"codicons", {"cut"}},
      {"octicons", {"cut", "file-audio", "keyboard", "select-all"}},
      {"iconoir", {"keyboard", "sliders", "unlock"}},
      {"bootstrap", {"branch"}},
      {"ionicons", {"keyboard", "panel-left", "panel-right", "split-down", "split-right"}},
      {"pixelarticons", {"panel-left", "panel-right", "select-all", "split-down", "split-right"}},
      {"antd", {"cpu", "file-binary", "file-data", "file-script", "keyboard"}},
      {"tdesign", {"bolt", "box", "select-all"}},
      {"mynaui", {"file-binary", "file-data", "file-font", "gauge"}},
  };
  for (const Pack& p : PACKS) {
    const auto it = gaps.find(p.id);
    for (std::string_view style : p.styles) {
      for (std::string_view name : NAMES) {
        const bool gap = it != gaps.end() && it->second.count(name);
        // The map is read directly because svg() falls back to the default style and would hide an
        // icon missing from one of the others.
        const auto& map = pack_index()[p.slot];
        EXPECT_EQ(map.count({style, name}) == 0, gap) << p.id << "/" << style << "/" << name;
      }
    }
  }
}

TEST(Packs, GeneratedTextsMatchTheirRecordsAndHoldOneDrawingPerLine) {
  // Two packs sharing a slot would read the same map. The set drops repeats, so its size equals
  // the number of packs only while the slots are distinct.
  std::set<std::size_t> slots;
  for (const Pack& p : PACKS) {
    slots.insert(p.slot);
    const std::string_view text = p.index();
    // The first line ties the generated text to its record: for lucide it has to start with "#
    // Lucide (" and later hold "@", the version, a comma, the license and "): ". A pack updated on
    // one side only fails here.
    const std::string first(text.substr(0, text.find('\n')));
    EXPECT_EQ(first.rfind("# " + std::string(p.name) + " (", 0), 0u) << first;
    EXPECT_NE(first.find("@" + std::string(p.version) + ", " + std::string(p.license) + "): "),
              std::string::npos)
        << first;
    for (const auto& [key, svg] : pack_index()[p.slot]) {
      EXPECT_TRUE(std::find(p.styles.begin(), p.styles.end(), key.first) != p.styles.end())
          << p.id << " " << key.first;
      EXPECT_EQ(svg.rfind("<svg", 0), 0u) << p.id << "/" << key.second;
      // The size test comes first because size() - 6 is unsigned and would wrap around for a
      // shorter text; "</svg>" is six characters long.
      EXPECT_TRUE(svg.size() > 6 && svg.substr(svg.size() - 6) == "</svg>") << p.id;
      EXPECT_EQ(svg.find_first_of("\r\n"), std::string_view::npos) << p.id;
      EXPECT_EQ(svg.find("<script"), std::string_view::npos) << p.id;
    }
  }
  EXPECT_EQ(slots.size(), PACKS.size());
}

TEST(PackIndex, OddLines) {
  // Twelve lines that leave six records. A "#" in the first column makes a comment even with tabs
  // behind it, while one after spaces is part of an ordinary style name. Lines with fewer than two
  // tabs are dropped.
  const std::string text =
      "# comment\tnot\ta record\n"
      "regular\tone\t<svg>1</svg>\r\n"
      "regular\tnotabs-after-name\n"
      "no tabs at all\n"
      "\n"
      "bold\ttabbed\t<svg>\ta\tb</svg>\n"
      "  # not a comment\tx\ty\n"
      "#regular\thidden\t<svg/>\n"
      "regular\tone\t<svg>2</svg>\n"
      "regular\tempty\t\n"
      "\t\t<svg>nameless</svg>\n"
      "regular\tlast\t<svg>end</svg>";
  const PackMap map = read_pack_index(text);
  // The "(none)" mark keeps a missing record apart from one whose drawing is empty.
  const auto at = [&](std::string_view s, std::string_view n) -> std::string {
    auto it = map.find({s, n});
    return it == map.end() ? "(none)" : std::string(it->second);
  };
  // The key occurs twice and the later line wins.
  EXPECT_EQ(at("regular", "one"), "<svg>2</svg>");
  // Only the first two tabs separate fields; further ones belong to the drawing.
  EXPECT_EQ(at("bold", "tabbed"), "<svg>\ta\tb</svg>");
  EXPECT_EQ(at("  # not a comment", "x"), "y");
  EXPECT_EQ(at("regular", "hidden"), "(none)");
  EXPECT_EQ(at("regular", "empty"), "");
  EXPECT_EQ(at("", ""), "<svg>nameless</svg>");
  EXPECT_EQ(at("regular", "last"), "<svg>end</svg>");
  EXPECT_EQ(map.size(), 6u);
  // Line ends of either kind read the same.
  EXPECT_EQ(read_pack_index("a\tb\tc\r\nd\te\tf\r\n"), read_pack_index("a\tb\tc\nd\te\tf\n"));
}

// Run alone by ctest, these are the first lookups of the process; run after other tests, the
// pack's map still has been built once, whoever asked first.
TEST(PackIndex, TwoThreadsFirstLookupsBuildOnce) {
  std::optional<std::string_view> a, b;
  std::thread t1([&] { a = pack("tabler")->svg("regular", "globe"); });
  std::thread t2([&] { b = pack("tabler")->svg("regular", "globe"); });
  // Both joins come before a and b are read, so the results are complete and no thread still
  // writes to them.
  t1.join();
  t2.join();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(pack_index_builds(*pack("tabler")), 1);
  // Other packs are built on their own first lookups, not with this one.
  for (const Pack& p : PACKS) EXPECT_LE(pack_index_builds(p), 1) << p.id;
}

}  // namespace
}  // namespace tarnwick::icons
