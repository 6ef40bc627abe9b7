// Fonts found through fontconfig, measured and shaped with HarfBuzz, on the fonts installed
// on this machine (JetBrains Mono, DejaVu Sans Mono, WenQuanYi Micro Hei).

#include <fontconfig/fontconfig.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "terminal/fonts/catalog.hpp"
#include "terminal/fonts/term_font.hpp"
#include "terminal/fonts/text_system.hpp"

namespace tarnwick::fonts {
namespace {

TextSystem& ts() { return TextSystem::shared(); }

TEST(FontsTermFont, MissingFamilyFallsBackAndFeaturesFollowLigatures) {
  config::settings::TerminalFont s;
  s.family = "No Such Family 42";
  s.cjk = "Also Missing";
  int asked = 0;
  auto only_jb = [&](std::string_view f) {
    ++asked;
    return f == kFallbackFamily;
  };
  TermFont f(s, only_jb);
  EXPECT_EQ(f.family, "JetBrains Mono");
  EXPECT_FALSE(f.cjk);
  EXPECT_EQ(f.font().features,
            (std::vector<std::pair<std::string, uint32_t>>{{"calt", 0}, {"liga", 0}}));
  EXPECT_TRUE(f.font().fallbacks.empty());

  s.cjk.clear();
  s.ligatures = true;
  asked = 0;
  TermFont g(s, only_jb);
  EXPECT_EQ(asked, 1) << "an empty CJK family is never looked up";
  EXPECT_TRUE(g.font().features.empty());

  s.cjk = "WenQuanYi Micro Hei";
  TermFont h(s, any_family);
  EXPECT_EQ(h.font().fallbacks, std::vector<std::string>{"WenQuanYi Micro Hei"});
}

TEST(FontsInstalled, ResolvedNameDecidesIgnoringCase) {
  struct Case {
    const char* family;
    bool installed;
  } cases[] = {
      {"JetBrains Mono", true},
      // Not the shortcut: found through fontconfig.
      {"jetbrains mono", true},
      {"DejaVu Sans Mono", true},
      {"WenQuanYi Micro Hei", true},
      {"Certainly Not A Font", false},
  };
  for (const auto& c : cases) EXPECT_EQ(installed(ts(), c.family), c.installed) << c.family;
}

TEST(FontsClassify, MonospaceAndChineseCoverage) {
  EXPECT_EQ(classify(ts(), "JetBrains Mono"), (Classification{true, false}));
  EXPECT_EQ(classify(ts(), "DejaVu Sans Mono"), (Classification{true, false}));
  EXPECT_EQ(classify(ts(), "WenQuanYi Micro Hei"), (Classification{false, true}));
}

TEST(FontsCatalog, SortPutsMonoFirstJetBrainsOnTopAndIgnoresCase) {
  std::vector<FontInfo> v{{"ABD", false, false},
                          {"zeta", true, false},
                          {"abc", false, false},
                          {"JetBrains Mono", true, false},
                          {"Alpha", true, true}};
  sort_fonts(v);
  std::vector<std::string> names;
  for (auto& f : v) names.push_back(f.name);
  EXPECT_THAT(names, testing::ElementsAre("JetBrains Mono", "Alpha", "zeta", "abc", "ABD"));

  auto all = scan(ts());
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().name, "JetBrains Mono");
  for (auto& f : all) EXPECT_TRUE(f.name.empty() || (f.name[0] != '@' && f.name[0] != '.'));
  auto first_proportional = std::find_if(all.begin(), all.end(), [](auto& f) { return !f.mono; });
  EXPECT_TRUE(std::all_of(first_proportional, all.end(), [](auto& f) { return !f.mono; }));
}

FontDesc jb(bool ligatures) {
  config::settings::TerminalFont s;
  s.ligatures = ligatures;
  s.cjk = "WenQuanYi Micro Hei";
  return TermFont(s, any_family).font();
}

TEST(FontsShape, ClustersCarryByteOffsetsAndCjkFallsBack) {
  auto line = ts().shape("a中b", jb(false), 13);
  ASSERT_EQ(line.glyphs.size(), 3u);
  EXPECT_EQ(line.glyphs[0].byte, 0u);
  EXPECT_EQ(line.glyphs[1].byte, 1u);
  EXPECT_EQ(line.glyphs[2].byte, 4u);
  auto main_face = ts().resolve(jb(false));
  ASSERT_TRUE(main_face);
  EXPECT_EQ(line.glyphs[0].face, *main_face);
  EXPECT_NE(line.glyphs[1].face, *main_face) << "JetBrains Mono has no Chinese";
  EXPECT_EQ(ts().family_of(line.glyphs[1].face), "WenQuanYi Micro Hei");
  EXPECT_GT(line.glyphs[2].x, line.glyphs[1].x);
  EXPECT_GT(line.width, line.glyphs[2].x);
}

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += char(0xE0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xF0 | (c >> 18));
    s += char(0x80 | ((c >> 12) & 0x3F));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  }
  return s;
}

// The file fontconfig itself ranks first for `c` among the installed faces that have it, asked
// for that one character.
std::string best_file_for(const FontDesc& d, char32_t c) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(d.family.c_str()));
  FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(d.weight));
  FcPatternAddInteger(p, FC_SLANT, d.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcCharSet* cs = FcCharSetCreate();
  FcCharSetAddChar(cs, c);
  FcPatternAddCharSet(p, FC_CHARSET, cs);
  FcResult r;
  FcFontSet* set = FcFontSort(nullptr, p, FcFalse, nullptr, &r);
  std::string file;
  for (int i = 0; set && i < set->nfont && file.empty(); ++i) {
    FcCharSet* fcs = nullptr;
    FcChar8* f = nullptr;
    if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &fcs) == FcResultMatch &&
        FcCharSetHasChar(fcs, c) &&
        FcPatternGetString(set->fonts[i], FC_FILE, 0, &f) == FcResultMatch)
      file = reinterpret_cast<const char*>(f);
  }
  if (set) FcFontSetDestroy(set);
  FcCharSetDestroy(cs);
  FcPatternDestroy(p);
  return file;
}

// Characters the asked-for families lack come from the face fontconfig finds best for each one,
// whichever characters were looked up before it and in whichever style.
TEST(FontsShape, FallbackIsTheBestFaceForEachCharacter) {
  FontDesc regular;
  regular.family = "JetBrains Mono";
  FontDesc bold = regular;
  bold.weight = 700;
  FontDesc italic = regular;
  italic.italic = true;
  // Chinese and Hangul only in WenQuanYi; an integral in many families; braille and Hebrew only
  // in DejaVu's proportional faces.
  const char32_t chars[] = {0x222E, 0x4E2D, 0x283F, 0xD55C, 0x05D0, 0x2603};
  for (const FontDesc* d : {&regular, &bold, &italic}) {
    auto primary = ts().resolve(*d);
    ASSERT_TRUE(primary);
    for (char32_t c : chars) {
      SCOPED_TRACE(std::to_string(d->weight) + (d->italic ? " italic " : " ") + utf8(c));
      const std::string want = best_file_for(*d, c);
      ASSERT_FALSE(want.empty());
      auto line = ts().shape(utf8(c), *d, 13);
      ASSERT_EQ(line.glyphs.size(), 1u);
      EXPECT_NE(line.glyphs[0].face, *primary);
      auto file = ts().file_of(line.glyphs[0].face);
      ASSERT_TRUE(file);
      EXPECT_EQ(file->path, want);
    }
  }
}

TEST(FontsShape, LigaturesOnlyWithTheSwitch) {
  // JetBrains Mono draws "->" as one arrow through contextual alternates: the glyphs differ
  // from the two plain ones.
  auto plain = ts().shape("->", jb(false), 13);
  auto lig = ts().shape("->", jb(true), 13);
  ASSERT_EQ(plain.glyphs.size(), 2u);
  ASSERT_FALSE(lig.glyphs.empty());
  bool differs = lig.glyphs.size() != plain.glyphs.size();
  for (size_t i = 0; !differs && i < lig.glyphs.size(); ++i)
    differs = lig.glyphs[i].id != plain.glyphs[i].id;
  EXPECT_TRUE(differs);
}

// Lines put together from characters and words shaped before give what shaping each line
// whole gives: kerning, ligatures and contextual forms across word edges, whichever font,
// style, feature switch and size came before.
TEST(FontsShape, ReusedWordsShapeAsTheWholeLine) {
  TextSystem whole(false);
  FontDesc sans;
  sans.family = "DejaVu Sans";  // proportional, with kerning pairs
  FontDesc bold = jb(false);
  bold.weight = 700;
  FontDesc italic_lig = jb(true);
  italic_lig.italic = true;
  const FontDesc* descs[] = {&sans, &bold, &italic_lig};
  const FontDesc plain = jb(false), lig = jb(true);
  const char* texts[] = {
      "->",
      "a->b => c == d != e <= f >= g",
      "AVA To. WAVE Type LTA",
      "0xFF 0x1f www fi fl ffi",
      "if (x->y) { return a != b; }",
      "a  b   c    d ",
      "top - 00:12:01 up 3 days,  1 user,  load average: 0.52, 0.48",
      "x中y ->",
      // Ideographs, kana, emoji with skin tones, ZWJ families, flags, keycaps, presentation
      // selectors, letters with stacked marks, and scripts whose letters join or form
      // syllables: a line kept from before, or a face kept for a character, must not change
      // a glyph in another size, style or feature setting.
      "中文字符 中文 日本語のかな カタカナ 中",
      "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xF0\x9F\x91\x8D \xF0\x9F\x91\xA9\xE2\x80\x8D"
      "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 \xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"
      "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 1\xEF\xB8\x8F\xE2\x83\xA3 \xE2\x9D\xA4\xEF\xB8\x8F"
      " \xE2\x9D\xA4",
      "e\xCC\x81 a\xCC\x8A\xCC\x81 na\xC3\xAFve \xCE\xB1\xCE\xB2 \xD0\xB6\xD0\xB8 "
      "x\xCC\xA3\xCC\x87 \xEF\xAC\x81 ->\xC3\xA9",
      "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xED\x95\x9C\xEA\xB8\x80 "
      "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB \xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82",
      "  PID USER      PR  NI    VIRT    RES    SHR S  %CPU  %MEM     TIME+ COMMAND",
  };
  // Twice over: the second time every word is one seen before.
  for (int pass = 0; pass < 2; ++pass)
    for (const char* text : texts)
      for (float size : {13.0f, 20.0f})
        for (const FontDesc* d : {&plain, &lig, descs[0], descs[1], descs[2]}) {
          SCOPED_TRACE(std::string(text) + " / " + d->family + " " + std::to_string(d->weight) +
                       (d->italic ? " italic" : "") + (d->features.empty() ? " ligatures" : "") +
                       " at " + std::to_string(size));
          auto want = whole.shape(text, *d, size);
          auto got = ts().shape(text, *d, size);
          ASSERT_EQ(got.glyphs.size(), want.glyphs.size());
          for (size_t i = 0; i < want.glyphs.size(); ++i) {
            SCOPED_TRACE(i);
            const auto &g = got.glyphs[i], &w = want.glyphs[i];
            // Face numbers are each system's own; the files must agree.
            EXPECT_EQ(ts().file_of(g.face)->path, whole.file_of(w.face)->path);
            EXPECT_EQ(g.id, w.id);
            EXPECT_EQ(g.x, w.x);
            EXPECT_EQ(g.y, w.y);
            EXPECT_EQ(g.byte, w.byte);
            EXPECT_EQ(g.emoji, w.emoji);
          }
          EXPECT_EQ(got.width, want.width);
        }
}

TEST(FontsMeasure, MissingGlyphMeasuresLikeUnmappedCodePoint) {
  auto face = ts().resolve(jb(false));
  ASSERT_TRUE(face);
  EXPECT_EQ(ts().advance(*face, 0x4E2D, 16), ts().advance(*face, 0xFFFF, 16));
  auto m = ts().advance(*face, 'M', 13);
  ASSERT_TRUE(m);
  EXPECT_NEAR(*m, 7.8f, 0.01f);  // JetBrains Mono: 600 of 1000 units
}

}  // namespace
}  // namespace tarnwick::fonts
