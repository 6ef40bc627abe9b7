// What a user reads for a scheme file that gave no scheme: the program's own words in the
// interface language, with the place a reader stopped at; and hostile files that must not take
// the reader's thread down.

#include <gtest/gtest.h>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>

#include "i18n/i18n.hpp"
#include "terminal/schemes/error_text.hpp"
#include "terminal/schemes/formats.hpp"
#include "terminal/schemes/scheme_files.hpp"
#include "testing/process.hpp"

namespace tarnwick::schemes {
namespace {

// The expected texts are English, so each test starts in that locale. The setting outlives a test,
// and some tests switch it half-way, so the teardown puts the source language back even after a
// failed assertion.
struct SchemeErrors : ::testing::Test {
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
  void TearDown() override { i18n::set_locale(i18n::Locale::source()); }
};

// Builds one table header of dotted keys: three levels give "[a.a.a]" and a line feed. A single
// line is thus enough to nest as deeply as a test wants.
std::string deep_header(std::size_t levels) {
  std::string s = "[a";
  for (std::size_t i = 1; i < levels; ++i) s += ".a";
  return s + "]\n";
}

// A complete scheme body apart from the name, with the eight normal colours and none of the
// optional ones. The first line is 23 bytes including its line feed, so `substr(23)` starts at the
// foreground and lets a case put its own background in front.
const std::string kColours =
    "background = \"#000000\"\nforeground = \"#FFFFFF\"\n"
    "ansi = [\"#000000\", \"#110000\", \"#001100\", \"#111100\", \"#000011\", \"#110011\", "
    "\"#001111\", \"#111111\"]\n";

TEST_F(SchemeErrors, ReaderFaultsAreToldInOurWordsWithTheirPlace) {
  // Lines and columns count from 1. In the first case the third line has two spaces, the twelve
  // bytes of the quoted key, a colon and a space, so the bad value starts at column 17. For a
  // string that breaks off, the column is one past the last character: `{"name": "x` is eleven
  // long and gives 12.
  struct Case {
    const char* what;
    std::string text, ext;
    std::string shown;
  } cases[] = {
      {"a JSON fault", "{\n  \"name\": \"x\",\n  \"background\": #000\n}\n", "json",
       "The file is not valid JSON at line 3, column 17: a value is not valid (a text needs double "
       "quotes)."},
      {"comments keep their lines and columns",
       "{\n  // a note with a \"quote\n  /* and\n  more */ \"name\": }\n", "json",
       "The file is not valid JSON at line 4, column 19: a value, comma, colon or bracket is "
       "missing or out of place."},
      {"a BOM and blank lines before the text count", "\xEF\xBB\xBF\n\n{\"name\": }", "json",
       "The file is not valid JSON at line 3, column 10: a value, comma, colon or bracket is "
       "missing or out of place."},
      {"a JSON string not closed", "{\"name\": \"x", "json",
       "The file is not valid JSON at line 1, column 12: a string is not valid or not closed."},
      {"a JSON text that stops early", "{\"name\": \"x\",\n", "json",
       "The file is not valid JSON at line 2, column 1: the text ends before the JSON does."},
      {"JSON nested too deeply", std::string(500, '['), "json",
       "The file is nested too deeply to be a scheme."},
      {"a TOML fault", "name = \"X\"\nbackground = \"#000000\ncursor = 1\n", "toml",
       "The file is not valid TOML at line 2, column 22: a string is not valid or not closed."},
      {"a TOML key given twice", "name = \"X\"\nname = \"Y\"\n", "toml",
       "The file is not valid TOML at line 2, column 8: a key or table is given twice."},
      {"TOML nested too deeply", deep_header(35000), "toml",
       "The file is nested too deeply to be a scheme."},
      {"an unclosed tag", "<plist><dict", "",
       "The file is not valid XML: a tag is not closed with >."},
      {"an unclosed element", "<plist><dict><key>Ansi 0 Color", "itermcolors",
       "The file is not valid XML: <key> is not closed."},
  };
  for (const auto& c : cases) {
    auto r = formats::read(c.text, c.ext, "stem");
    ASSERT_FALSE(r) << c.what;
    EXPECT_EQ(error_text(r.error()), c.shown) << c.what;
  }
  // A file of the schemes folder is read as the program's own format.
  auto unnamed = parse(kColours);
  // All required colours are present, so the missing name is what remains to report.
  ASSERT_FALSE(unnamed);
  EXPECT_EQ(error_text(unnamed.error()),
            "The scheme has no name: add a line such as name = \"My scheme\".");
  auto no_foreground = parse("name = \"X\"\nbackground = \"#000000\"\n");
  ASSERT_FALSE(no_foreground);
  EXPECT_EQ(error_text(no_foreground.error()), "The color “Foreground” is missing.");

  // Background, foreground and color0 to color7 are enough for a Kitty scheme; the cases built on
  // this append their own lines, so those lines alone decide the result.
  std::string kitty_base = "background #000000\nforeground #ffffff\n";
  for (int i = 0; i < 8; ++i)
    kitty_base += "color" + std::to_string(i) + " #00000" + std::to_string(i) + "\n";
  // Kitty's "none" is no colour of its own, and no fault.
  auto swapped =
      formats::read(kitty_base + "cursor none\nselection_background none\n", "conf", "k");
  ASSERT_TRUE(swapped) << error_text(swapped.error());
  ASSERT_EQ(swapped->schemes.size(), 1u);
  // With no cursor colour of its own the scheme takes the foreground, `#ffffff` here.
  EXPECT_EQ(swapped->schemes[0].cursor, 0xFFFFFFu) << "the foreground";
  // A colour that is there but is no colour is told as such, by every reader.
  const std::string bad_background = "The color “Background” is not a color: write it as #rrggbb.";
  // These colours are given but unreadable, which must be told apart from one left out. The second
  // case also has no foreground, and still the faulty background is what gets reported. Palette
  // positions decide the name shown: "red" at index 1 is Red, and "bright" at index 9 is Bright
  // Red.
  const struct {
    const char* what;
    std::string text, ext;
    std::string shown;
  } wrong[] = {
      {"the program's own", "name = \"X\"\nbackground = \"#12\"\n" + kColours.substr(23), "toml",
       bad_background},
      {"a number for a colour", "name = \"X\"\nbackground = 12\n", "toml", bad_background},
      {"Windows Terminal", R"({"name": "x", "background": "#12", "foreground": "#fff"})", "json",
       bad_background},
      {"Kitty", "color0 #000000\nforeground #ffffff\nbackground #12\n", "conf", bad_background},
      {"palette lines", "palette = 0=#000000\nbackground = 12345\nforeground = ffffff\n", "",
       bad_background},
      {"Alacritty", "[colors.primary]\nbackground = \"#12\"\nforeground = \"#ffffff\"\n", "toml",
       bad_background},
      {"a normal colour",
       "name = \"X\"\nbackground = \"#000\"\nforeground = \"#fff\"\n"
       "ansi = [\"#000\", \"red\"]\n",
       "toml", "The color “Red” is not a color: write it as #rrggbb."},
      // The colours that may be left out, given wrong: never a fallback without a word.
      {"the cursor", "name = \"X\"\ncursor = \"#12\"\n" + kColours, "toml",
       "The color “Cursor” is not a color: write it as #rrggbb."},
      {"the selection", "name = \"X\"\nselection = 7\n" + kColours, "toml",
       "The color “Selection” is not a color: write it as #rrggbb."},
      {"a bright colour",
       "name = \"X\"\nbackground = \"#000\"\nforeground = \"#fff\"\nansi = [\"#000\", \"#100\", "
       "\"#010\", \"#110\", \"#001\", \"#101\", \"#011\", \"#111\", \"#222\", \"bright\"]\n",
       "toml", "The color “Bright Red” is not a color: write it as #rrggbb."},
      {"Windows Terminal's cursor",
       R"({"name": "x", "background": "#000", "foreground": "#fff", "black": "#000",
           "red": "#100", "green": "#010", "yellow": "#110", "blue": "#001", "purple": "#101",
           "cyan": "#011", "white": "#111", "cursorColor": "#1"})",
       "json", "The color “Cursor” is not a color: write it as #rrggbb."},
      {"Kitty's cursor", kitty_base + "cursor #12\n", "conf",
       "The color “Cursor” is not a color: write it as #rrggbb."},
      {"Kitty's bright white", kitty_base + "color15 white-ish\n", "conf",
       "The color “Bright White” is not a color: write it as #rrggbb."},
  };
  for (const auto& c : wrong) {
    auto r = formats::read(c.text, c.ext, "stem");
    ASSERT_FALSE(r) << c.what;
    // The kind is checked beside the text so that a missing colour cannot pass as a wrong one.
    EXPECT_EQ(r.error().kind, SchemeError::Kind::Invalid) << c.what;
    EXPECT_EQ(error_text(r.error()), c.shown) << c.what;
  }

  // The wording is chosen when `error_text` runs, so a change of locale is enough to get another
  // language. The colour is passed by its key "red" and comes out under its Chinese name.
  i18n::set_locale(i18n::Locale(i18n::Locale::zh_cn));
  EXPECT_EQ(error_text(SchemeError::missing("red")), "缺少“红”颜色。");
  EXPECT_EQ(error_text(formats::read("{\"name\": }", "json", "s").error()),
            "文件不是有效的 JSON：第 1 行第 10 列，缺少值、逗号、冒号或括号，或位置不对。");
  EXPECT_EQ(error_text(formats::read("name = \"X\"\nname = \"Y\"\n", "toml", "s").error()),
            "文件不是有效的 TOML：第 2 行第 8 列，同一个键或表写了两次。");
}

// Each reason is the interface language's, with the place and what it names, for every reader.
TEST_F(SchemeErrors, WhatIsWrongIsToldInEveryLanguage) {
  struct Case {
    const char* what;
    std::string text, ext;
    std::vector<std::string> carried;  // the parameters the text must hold
  } cases[] = {
      {"TOML", "name = \"X\"\n\nname = \"Y\"\n", "toml", {"TOML", "3", "8"}},
      {"JSON", "{\n\"name\": \"x", "json", {"JSON", "2", "11"}},
      {"XML", "<plist><dict><key>Ansi 0 Color", "itermcolors", {"XML", "<key>"}},
  };
  for (const auto& c : cases) {
    // Read once and shown in five languages, so the error itself must hold the place and the
    // reason independent of the locale.
    const SchemeError error = formats::read(c.text, c.ext, "stem").error();
    // Set again for each case, because the inner loop leaves the last locale, Korean, in force.
    i18n::set_locale(i18n::Locale::english());
    const std::string english = error_text(error);
    for (auto locale :
         {i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ja, i18n::Locale::ko}) {
      i18n::set_locale(i18n::Locale(locale));
      const std::string shown = error_text(error);
      SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(int(locale)) + ": " + shown);
      EXPECT_NE(shown, english);
      // What is wrong comes with where: more than the same place told without a reason.
      const std::string where_only =
          error_text(SchemeError::syntax_in(error.notation, "", error.line, error.column));
      // Sizes are in bytes. Six bytes are two Chinese, Japanese or Korean characters at three each
      // in UTF-8, so a few marks of ASCII punctuation do not count as a reason.
      EXPECT_GT(shown.size(), where_only.size() + 6) << where_only;
      for (const auto& part : c.carried) EXPECT_NE(shown.find(part), std::string::npos) << part;
      // English words left in a translation would follow a space. The element in `<key>` follows a
      // bracket, so the XML case may carry it.
      for (const char* word : {"string", "key", "closed", "given"})
        EXPECT_EQ(shown.find(std::string(" ") + word), std::string::npos) << word;
    }
  }
}

// A scheme folder holding a hostile file loads the other schemes, and an import of one read on
// the pool, as the import dialog reads it, gives an error instead of a crash.
TEST_F(SchemeErrors, ADeeplyNestedFileIsAProblemOfItsOwn) {
  testing::TempDir dir{"tarnwick-schemes"};
  testing::write_file(dir / "deep.toml", "name = \"Deep\"\n" + deep_header(35000));
  testing::write_file(dir / "fine.toml", "name = \"Fine\"\n" + kColours);
  const Loaded loaded = load_all(dir.path());
  ASSERT_EQ(loaded.schemes.size(), 1u);
  EXPECT_EQ(loaded.schemes[0].name, "Fine");
  ASSERT_EQ(loaded.problems.size(), 1u);
  EXPECT_EQ(loaded.problems[0].first.filename(), "deep.toml");
  EXPECT_EQ(loaded.problems[0].second.line, 2u);

  QThreadPool pool;
  // A parser that recursed once per level would need stack for 35000 of them, and a pool thread
  // may have less than the main one. The lambda holds `dir` by reference, so the wait has to come
  // before the folder goes.
  auto read = QtConcurrent::run(&pool, [&] { return formats::read_file(dir / "deep.toml"); });
  read.waitForFinished();
  ASSERT_FALSE(read.result());
  EXPECT_EQ(error_text(read.result().error()), "The file is nested too deeply to be a scheme.");
}

}  // namespace
}  // namespace tarnwick::schemes
