// The parts of the settings dialog that hold no widget: slider rounding and value texts, the
// typed fields, the page search, how the Config & data page writes and colours the file, and the
// checks of a new data directory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "config/settings.hpp"
#include "config/settings_file.hpp"
#include "config/settings_read.hpp"
#include "i18n/i18n.hpp"
#include "terminal/settings/config_file.hpp"
#include "terminal/settings/data_dir.hpp"
#include "terminal/settings/folders.hpp"
#include "terminal/settings/knob.hpp"
#include "terminal/settings/nav.hpp"
#include "terminal/settings/typed.hpp"
#include "testing/process.hpp"

namespace tarnwick::settings {
namespace {

// Shared fixture of the tests below. SetUp puts the interface into English before each test,
// because the expected texts are written in English. There is no TearDown: a test that ends in
// another language, by design or after a failed ASSERT, leaves it to the next SetUp to put English
// back.
class Parts : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
};

// ---- knobs ----

TEST_F(Parts, KnobStoreRoundsToItsStep) {
  struct Case {
    Knob knob;
    double position;
    double stored;
  };
  // Halves round up: 12.5 s is 2.5 steps of 5 and stores 15, while 12.4 s is 2.48 steps and stores
  // 10. Negative values go to the nearest step too: -0.7 is -1.4 steps of 0.5 and stores -0.5. A
  // position past an end stops there, so -3 gives 0 and 1e12 gives the largest 32-bit unsigned
  // number rather than a wrapped one.
  const Case cases[] = {
      {Knob::ImageOpacity, 37.5, 38},    {Knob::ImageOpacity, 37.4, 37},
      {Knob::Keepalive, 12.4, 10},       {Knob::Keepalive, 12.5, 15},
      {Knob::Keepalive, 7.4, 5},         {Knob::Keepalive, 7.6, 10},
      {Knob::LineHeight, 1.44, 1.4},     {Knob::LineHeight, 1.46, 1.5},
      {Knob::LetterSpacing, -0.7, -0.5}, {Knob::LetterSpacing, 0.25, 0.5},
      {Knob::ConnectTimeout, -3, 0},     {Knob::ConnectTimeout, 1e12, 4294967295.0},
      {Knob::KeepaliveMax, 2.5, 3},      {Knob::FontSize, 13.49, 13},
  };
  for (const auto& c : cases) {
    config::Settings s;
    // Stores and reads back through the same settings object, so the check covers the field's own
    // type as well as the rounding. A fresh Settings for each case keeps one knob's value out of
    // the next.
    knob::store(c.knob, s, c.position);
    // The float settings hold the float nearest to the value.
    EXPECT_FLOAT_EQ(static_cast<float>(knob::value(c.knob, s)), static_cast<float>(c.stored))
        << "knob " << int(c.knob) << " at " << c.position;
  }
  // The float that holds a line height is the float nearest to the tenth, not a neighbour of it.
  config::Settings s;
  knob::store(Knob::LineHeight, s, knob::at_tick(Knob::LineHeight, 4));
  // Compared exactly on purpose: EXPECT_FLOAT_EQ above accepts neighbours up to 4 ULPs away, which
  // is just what this line must refuse.
  EXPECT_EQ(s.terminal.font.line_height, 1.4f);
}

TEST_F(Parts, KnobTextsAndTicks) {
  struct Case {
    Knob knob;
    const char* unit;
    double value;
    const char* text;
  };
  // Keepalive 0 reads as a word without its unit, but a letter spacing of 0 is an ordinary value
  // and keeps "px". Line heights keep one decimal even when whole. 1.4f widens to a double
  // slightly below 1.4 and must still read "1.4". The unit carries its own leading blank, which is
  // why "%" sits right against the number.
  const Case cases[] = {
      {Knob::Keepalive, " s", 0, "Off"},        {Knob::Keepalive, " s", 5, "5 s"},
      {Knob::LineHeight, "", 1, "1.0"},         {Knob::LineHeight, "", 2, "2.0"},
      {Knob::LineHeight, "", 1.4f, "1.4"},      {Knob::LetterSpacing, " px", -0.5, "-0.5 px"},
      {Knob::LetterSpacing, " px", 0, "0 px"},  {Knob::ImageOpacity, "%", 35, "35%"},
      {Knob::ConnectTimeout, " s", 20, "20 s"}, {Knob::KeepaliveMax, " times", 3, "3 times"},
  };
  for (const auto& c : cases) EXPECT_EQ(knob::show(c.knob, c.unit, c.value), c.text);

  // Ticks are steps counted from 0, so the last tick equals the count: 60 steps of 5 s end the
  // keepalive slider at 300 s.
  EXPECT_EQ(knob::ticks(Knob::Keepalive), 60);
  EXPECT_EQ(knob::ticks(Knob::LineHeight), 10);
  EXPECT_EQ(knob::ticks(Knob::LetterSpacing), 20);
  EXPECT_EQ(knob::tick_of(Knob::Keepalive, 15), 3);
  // 900 s would be tick 180; it is held at the last one, 60.
  EXPECT_EQ(knob::tick_of(Knob::Keepalive, 900), 60) << "a hand-written value stays on the slider";
  // Letter spacing starts below zero: with steps of 0.5, tick 3 is -2 + 1.5 = -0.5.
  EXPECT_DOUBLE_EQ(knob::at_tick(Knob::LetterSpacing, 3), -0.5);
}

// ---- typed fields ----

TEST_F(Parts, ScrollbackText) {
  struct Case {
    const char* text;
    // Empty when the text must be refused, which keeps a refusal apart from a valid 0.
    std::optional<std::uint32_t> read;
  };
  // Outer blanks, the no-break space among them, and a single plus are dropped before the digits
  // are read. The upper limit 1000000 is itself allowed and one more is refused. A minus is
  // refused even before 0, and so are exponents and digit grouping. The number of twenty nines
  // does not fit 64 bits and has to be refused, not wrapped into range.
  const Case cases[] = {
      {" 2500 ", 2500},
      {"+2500", 2500},
      {"1000000", 1000000},
      {"0", 0},
      {"\t+500 ", 500},
      {"1000001", {}},
      {"-1", {}},
      {"-0", {}},
      {"+", {}},
      {"-", {}},
      {"1e3", {}},
      {"2,500", {}},
      {"", {}},
      {"   ", {}},
      {"12a", {}},
      {"99999999999999999999", {}},
      {"\u00a0"
       "42",
       42},
      {"++1", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(typed::scrollback(c.text), c.read) << "'" << c.text << "'";
}

TEST_F(Parts, BackgroundColorText) {
  // Outer blanks go, but the letters keep the case they were typed in.
  EXPECT_EQ(typed::color(" #A1b2C3 "), std::optional<std::string_view>("#A1b2C3"));
  // Exactly six hex digits must follow the hash: five, seven, the three-digit short form, a
  // missing hash and a letter past f are each refused.
  for (const char* bad : {"#12345", "#1234567", "123456", "#12345g", "", "#abc"})
    EXPECT_FALSE(typed::color(bad)) << bad;
}

// ---- search ----

using nav::Page;
using Rows = std::vector<std::pair<std::size_t, std::vector<Page>>>;

// Runs a search the way the dialog's text would go, through query_of and listed, and reduces each
// result to its group number and pages, so a whole answer can be compared with ==. The order of
// groups and pages is part of the comparison.
Rows found(std::string_view text, const nav::Extra& extra = {}) {
  Rows out;
  for (const auto& l : nav::listed(nav::query_of(text), extra)) out.emplace_back(l.group, l.pages);
  return out;
}

TEST_F(Parts, SearchFindsPagesByTheirWords) {
  // Command titles come in from outside and count as words of the Shortcuts page. "Close tab" has
  // no "font" in it, so the other three make the match.
  const nav::Extra commands{{"Larger font", "Smaller font", "Reset font size", "Close tab"}};
  EXPECT_EQ(found("font", commands),
            (Rows{{1, {Page::FontCursor, Page::InterfaceIcons}}, {6, {Page::Shortcuts}}}))
      << "Font & cursor, the fixed word font awesome, and three command titles";
  EXPECT_EQ(found("jump"), (Rows{{4, {Page::Proxies}}}));
  EXPECT_TRUE(found("proxy").empty()) << "the word is Proxies";
  // Case does not matter, and the next line shows that blanks around the word do not either.
  EXPECT_EQ(found("SSH"), found("ssh"));
  EXPECT_EQ(found(" ssh "), (Rows{{4, {Page::Ssh}}}));
  EXPECT_EQ(found("json"), (Rows{{8, {Page::ConfigData}}}));
  EXPECT_TRUE(found("basics").empty()) << "the label of pages 6 and 9 is not among their words";
  EXPECT_EQ(found("dracula"), (Rows{{1, {Page::ColorSchemes}}}));
  EXPECT_EQ(found("tarnwick dark"), (Rows{{1, {Page::ColorSchemes}}})) << "built-in schemes";

  // Blanks are no search: every page of every group.
  const auto all = found("   ");
  ASSERT_EQ(all.size(), nav::groups().size());
  // Adds up the pages over the groups, so a page missing from the unfiltered list shows up as a
  // lower sum than kPages.
  std::size_t pages = 0;
  for (const auto& [g, p] : all) pages += p.size();
  EXPECT_EQ(pages, nav::kPages);
}

TEST_F(Parts, SearchFindsIconPacksByName) {
  EXPECT_EQ(found("built in"), (Rows{{1, {Page::InterfaceIcons}}})) << "the program's own pack";
  EXPECT_TRUE(found("phosphor").empty()) << "no such pack in the program";
  // The first list, the command titles, stays empty here; the second holds the names of icon
  // packs.
  const nav::Extra packs{{}, {"Phosphor", "Tabler Icons"}};
  EXPECT_EQ(found("tabler", packs), (Rows{{1, {Page::InterfaceIcons}}}));
  const auto words = nav::keywords(Page::InterfaceIcons, packs);
  // Finds the program's own pack by its exact name, since the checks after it are about order: own
  // pack, then the carried ones, then the fixed words. The ASSERT must come before at + 1, which
  // would be invalid on end(). The range up to at + 3 fits the two names in packs.
  const auto at = std::find(words.begin(), words.end(), "Tarnwick (built in)");
  ASSERT_NE(at, words.end());
  EXPECT_EQ(std::vector<std::string>(at + 1, at + 3), packs.icon_packs)
      << "the carried packs follow the own one";
  EXPECT_EQ(words.back(), "font awesome") << "the fixed words stay last";
}

TEST_F(Parts, SearchUsesTheLanguageShownAndFixedWordsEverywhere) {
  i18n::set_locale(i18n::Locale::source());
  // "json" is a fixed word, so it matches whichever language is shown.
  EXPECT_EQ(found("json"), (Rows{{8, {Page::ConfigData}}}));
  EXPECT_TRUE(found("scrollback").empty()) << "English words do not match in Chinese";
  // The word is taken from the translation table instead of being written out, so rewording the
  // translation does not break the test.
  const std::string word(i18n::t(i18n::Key::settings_scrollback));
  EXPECT_EQ(found(word), (Rows{{3, {Page::TerminalBasics}}}));
}

TEST_F(Parts, GroupsAndHeadings) {
  EXPECT_EQ(nav::group_of(Page::Proxies), 4u);
  // The two pages share one label in the navigation, so their headings have to tell them apart:
  // each uses the name of its group.
  EXPECT_EQ(nav::label(Page::WorkspaceBasics), nav::label(Page::TerminalBasics));
  EXPECT_EQ(nav::heading(Page::WorkspaceBasics), i18n::Key::settings_nav_workspace);
  EXPECT_EQ(nav::heading(Page::TerminalBasics), i18n::Key::settings_nav_terminal);
  EXPECT_EQ(nav::heading(Page::Ssh), i18n::Key::settings_nav_ssh);
}

// ---- the file view ----

using config::Diagnostic;
using config::Problem;

TEST_F(Parts, DiagnosticTexts) {
  // The fields are the key, the problem and the line. A problem holds its kind, the allowed words
  // and the two ends of the range; each kind fills in what its sentence needs.
  Diagnostic one_of{"appearance.theme", {Problem::Kind::OneOf, {"dark", "light", "system"}}, 4};
  EXPECT_EQ(config_file::diag_text(one_of),
            "Line 4: appearance.theme must be one of dark | light | system. It was not applied; "
            "other settings still are.");
  Diagnostic range{"terminal.scrollback", {Problem::Kind::Range, {}, 0, 1000000}, 12};
  EXPECT_EQ(config_file::diag_text(range),
            "Line 12: terminal.scrollback needs a number from 0 to 1000000. It was not applied; "
            "other settings still are.");
  // An end with a fraction keeps it, while the whole ends above print without decimals or an
  // exponent.
  Diagnostic half{"terminal.font.line_height", {Problem::Kind::Range, {}, 0.5, 2}, 0};
  EXPECT_EQ(config_file::diag_text(half),
            "Line 0: terminal.font.line_height needs a number from 0.5 to 2. It was not applied; "
            "other settings still are.");
  Diagnostic flag{"ssh.legacy_algorithms", {Problem::Kind::Bool}, 3};
  EXPECT_EQ(config_file::diag_text(flag),
            "Line 3: ssh.legacy_algorithms needs true or false. It was not applied; other "
            "settings still are.");
}

// The depth check's refusal is the program's own words, so it reads in the interface language.
TEST_F(Parts, ADeepFileIsToldInTheInterfaceLanguage) {
  std::string deep = "# settings\n[a";
  for (int i = 1; i < 20000; ++i) deep += ".a";
  auto parsed = config::settings::parse(deep + "]\n");
  ASSERT_FALSE(parsed);
  const std::string english = config_file::syntax_text(parsed.error());
  EXPECT_EQ(english,
            "Syntax error on line 2, column 1: nested deeper than 256 levels. The last valid "
            "settings stay in use and the dialog cannot save until it is fixed.");
  // The same error object is worded anew for each language: the text has to differ from the
  // English one and still carry the limit as a number.
  for (auto locale :
       {i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ja, i18n::Locale::ko}) {
    i18n::set_locale(i18n::Locale(locale));
    const std::string shown = config_file::syntax_text(parsed.error());
    EXPECT_NE(shown, english);
    EXPECT_EQ(shown.find("nesting"), std::string::npos) << shown;
    EXPECT_NE(shown.find("256"), std::string::npos) << shown;
  }
  i18n::set_locale(i18n::Locale::english());
}

// A syntax error is told by its kind, line and column in the interface language, never in the
// parser's own English.
TEST_F(Parts, ASyntaxErrorIsToldInTheInterfaceLanguage) {
  // The value is missing after "language = ". Those are 11 characters, so the error stands at
  // column 12, the end of the line.
  auto parsed = config::settings::parse("[general]\nlanguage = \n");
  ASSERT_FALSE(parsed);
  EXPECT_EQ(config_file::syntax_text(parsed.error()),
            "Syntax error on line 2, column 12: a key = value line is not complete. The last "
            "valid settings stay in use and the dialog cannot save until it is fixed.");
  for (auto locale :
       {i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ja, i18n::Locale::ko}) {
    i18n::set_locale(i18n::Locale(locale));
    const std::string shown = config_file::syntax_text(parsed.error());
    SCOPED_TRACE(shown);
    // Looked up after set_locale, so the phrase is in the same language as the text it must be
    // part of.
    EXPECT_NE(shown.find(std::string(i18n::t(i18n::Key::toml_pair))), std::string::npos);
    EXPECT_NE(shown.find("12"), std::string::npos);
    // Phrases of the parser's own message, which must not show through.
    EXPECT_EQ(shown.find("Error while parsing"), std::string::npos);
    EXPECT_EQ(shown.find("expected"), std::string::npos);
  }
  i18n::set_locale(i18n::Locale::english());
}

// A settings.toml that cannot be read, or is not text, says why in the interface language: the
// system's error and our own reasons are worded here, not passed through in English.
TEST_F(Parts, AnUnreadableFileIsToldInTheInterfaceLanguage) {
  namespace fs = std::filesystem;
  tarnwick::testing::TempDir dir{"tarnwick-settings-read"};
  const fs::path file = dir.path() / "settings.toml";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string english;
  };
  // Three ways for the file to be there and still not be readable. The bytes 0xff and 0xfe occur
  // nowhere in valid UTF-8. Opening a pipe for reading normally waits for a writer, and none comes
  // here, so a load that simply opened it would hang the test.
  const std::vector<Case> cases{
      {"bytes that are not text",
       [&] { tarnwick::testing::write_file(file, "[general]\n# \xff\xfe\n"); },
       "the file is not valid UTF-8 text"},
      {"a folder", [&] { fs::create_directories(file); }, "a folder, not a file"},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "not a regular file (a pipe, a device or a socket)"},
  };
  // Three Latin letters in a row count as an English word left in a translated text.
  const std::regex word("[A-Za-z]{3,}");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case made: neither a folder nor a pipe can be created where
    // something else already has the name.
    fs::remove_all(file);
    c.make();
    auto read = config::SettingsFile::load(dir.path());
    // The error is dereferenced below, so the test stops here if the load succeeded.
    ASSERT_TRUE(read.error);
    EXPECT_EQ(config_file::syntax_text(*read.error),
              "settings.toml could not be read: " + c.english +
                  ". The last valid settings stay in use and the dialog cannot save until it is "
                  "fixed.");
    for (auto locale :
         {i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ja, i18n::Locale::ko}) {
      i18n::set_locale(i18n::Locale(locale));
      std::string shown = config_file::syntax_text(*read.error);
      SCOPED_TRACE(shown);
      // These two names stay as they are in every language and would match the word pattern, so
      // they are cut out of the copy first. Each erase shortens the text and the search starts
      // again, until none is left.
      for (std::string same : {"settings.toml", "UTF-8"}) {
        for (auto at = shown.find(same); at != std::string::npos; at = shown.find(same))
          shown.erase(at, same.size());
      }
      EXPECT_FALSE(std::regex_search(shown, word));
    }
    // Back to English before the next case, whose first check compares the English text.
    i18n::set_locale(i18n::Locale::english());
  }
}

TEST_F(Parts, LinesAndMarks) {
  using L = std::vector<std::string_view>;
  // Empty text has no lines, and a final line feed opens no further one: "a\r\nb\r\n" gives two.
  // An empty line in the middle is kept, so the index still matches the line number.
  EXPECT_EQ(config_file::lines(""), L{});
  EXPECT_EQ(config_file::lines("a\r\nb\r\n"), (L{"a", "b"}));
  EXPECT_EQ(config_file::lines("a\n\nc"), (L{"a", "", "c"}));
  EXPECT_EQ(config_file::lines("x\r"), (L{"x\r"})) << "only a CR before a line feed goes";

  FileView v;
  v.diagnostics = {{"a", {}, 7}, {"b", {}, 7}, {"c", {}, 0}};
  v.syntax_error = config::settings::SyntaxError{"bad", 7};
  EXPECT_EQ(config_file::marks(v), (std::vector<std::uint32_t>{7, 7, 0, 7}));
  EXPECT_EQ(v.problems(), 4u);
}

TEST_F(Parts, HighlightOneLine) {
  using config_file::Role;
  using Spans = std::vector<config_file::Span>;
  struct Case {
    const char* line;
    Spans spans;
  };
  // Joined together, the spans give back the line, except that a blank line becomes a single
  // space. What follows the equals sign is String when it starts with a double quote, Plain for an
  // array or inline table, and Value otherwise, single quotes included. An empty key or value
  // still gets its span, and a line without an equals sign is a single span.
  const Case cases[] = {
      {"  blur = 12   # soft",
       {{"  blur ", Role::Key},
        {"=", Role::Plain},
        {" 12   ", Role::Value},
        {"# soft", Role::Comment}}},
      {"name = \"a # b\" # note",
       {{"name ", Role::Key},
        {"=", Role::Plain},
        {" \"a # b\" ", Role::String},
        {"# note", Role::Comment}}},
      // One escaped quote closes the string for the walk; two open it again.
      {R"(v = "a\"b # c")",
       {{"v ", Role::Key},
        {"=", Role::Plain},
        {R"( "a\"b )", Role::String},
        {R"(# c")", Role::Comment}}},
      {R"(v = "a\"b\" # c")",
       {{"v ", Role::Key}, {"=", Role::Plain}, {R"( "a\"b\" # c")", Role::String}}},
      {"left = [\"a\"]", {{"left ", Role::Key}, {"=", Role::Plain}, {" [\"a\"]", Role::Plain}}},
      {"t = { a = 1 }", {{"t ", Role::Key}, {"=", Role::Plain}, {" { a = 1 }", Role::Plain}}},
      {"on = true", {{"on ", Role::Key}, {"=", Role::Plain}, {" true", Role::Value}}},
      {"s = 'x'", {{"s ", Role::Key}, {"=", Role::Plain}, {" 'x'", Role::Value}}},
      {"[appearance.rail]", {{"[appearance.rail]", Role::Plain}}},
      {"   # comment", {{"   # comment", Role::Comment}}},
      {"", {{" ", Role::Plain}}},
      {"    ", {{" ", Role::Plain}}},
      {"= 5", {{"", Role::Key}, {"=", Role::Plain}, {" 5", Role::Value}}},
      {"k =", {{"k ", Role::Key}, {"=", Role::Plain}, {"", Role::Value}}},
      {"  \"x\",", {{"  \"x\",", Role::Plain}}},
  };
  for (const auto& c : cases) EXPECT_EQ(config_file::highlight(c.line), c.spans) << c.line;
}

TEST_F(Parts, CrashReportCount) {
  tarnwick::testing::TempDir tmp;
  EXPECT_EQ(folders::crash_reports(tmp.path()), 0u) << "no folder";
  std::filesystem::create_directories(folders::crashes(tmp.path()));
  // Only names ending in lower-case .txt count, so d.log and E.TXT are left out and three remain.
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.log", "E.TXT"})
    tarnwick::testing::write_file(folders::crashes(tmp.path()) / name, "x");
  EXPECT_EQ(folders::crash_reports(tmp.path()), 3u);
  // A bare file name has no parent part; the answer is "." and not an empty path.
  EXPECT_EQ(folders::base_of("settings.toml"), std::filesystem::path("."));
  EXPECT_EQ(folders::logs("/d"), std::filesystem::path("/d/logs"));
}

// ---- a new data directory ----

TEST_F(Parts, DataDirectoryChecks) {
  namespace fs = std::filesystem;
  tarnwick::testing::TempDir tmp;
  const fs::path data = tmp / "data";
  // The folders the cases need: the current data directory with an empty folder inside it, another
  // one holding data of the program, one with a file that is not the program's, and an empty one.
  // "not-yet" is deliberately not created.
  fs::create_directories(data / "empty-sub");
  tarnwick::testing::write_file(data / "settings.toml", "");
  fs::create_directories(tmp / "other");
  tarnwick::testing::write_file(tmp / "other" / "vault.json", "{}");
  fs::create_directories(tmp / "papers");
  tarnwick::testing::write_file(tmp / "papers" / "notes.txt", "");
  fs::create_directories(tmp / "empty");
  const std::string kSame = "This is the data directory now.";
  const std::string kHas =
      "There is Tarnwick Terminal data there: you can use it (the data now stays where it is).";
  const std::string kInside = "The data cannot move into its own directory: choose another folder.";
  auto target = [](const fs::path& p) { return "Target: " + p.string(); };

  struct Case {
    std::string typed;
    bool portable;
    std::optional<fs::path> target;
    std::optional<std::string> message;
    bool use, move;
  };
  // Data already there can be used but not moved onto, and so can a folder inside the current one.
  // A folder with foreign files is not filled directly: the target becomes a subfolder of it. An
  // empty or absent folder is taken as typed. Portable mode turns off use in each of its cases and
  // leaves move as it was, as the two rows for "empty" show.
  const Case cases[] = {
      {"", false, {}, {}, false, false},
      {"  \t ", false, {}, {}, false, false},
      {data.string(), false, data, kSame, false, false},
      {data.string() + "/", false, data, kSame, false, false},
      {" " + (tmp / "other").string() + " ", false, tmp / "other", kHas, true, false},
      {(tmp / "other").string(), true, tmp / "other", kHas, false, false},
      {(data / "empty-sub").string(), false, data / "empty-sub", kInside, true, false},
      {(data / "empty-sub").string(), true, data / "empty-sub", kInside, false, false},
      {(tmp / "papers").string(), false, tmp / "papers" / "Tarnwick Terminal",
       target(tmp / "papers" / "Tarnwick Terminal"), true, true},
      {(tmp / "empty").string(), false, tmp / "empty", target(tmp / "empty"), true, true},
      {(tmp / "empty").string(), true, tmp / "empty", target(tmp / "empty"), false, true},
      {(tmp / "not-yet").string(), false, tmp / "not-yet", target(tmp / "not-yet"), true, true},
  };
  for (const auto& c : cases) {
    const auto got = data_dir::check(c.typed, data, c.portable);
    EXPECT_EQ(got.target, c.target) << c.typed;
    EXPECT_EQ(got.message, c.message) << c.typed;
    EXPECT_EQ(got.can_use, c.use) << c.typed << (c.portable ? " portable" : "");
    EXPECT_EQ(got.can_move, c.move) << c.typed << (c.portable ? " portable" : "");
  }

  // A leading tilde is the home folder, as the card writes paths under it.
  const char* home = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer getenv returned. Afterwards the pointer only
  // tells whether HOME was set at all, so an unset HOME is removed again instead of being left
  // empty.
  const std::string kept = home ? home : "";
  ::setenv("HOME", tmp.path().c_str(), 1);
  EXPECT_EQ(data_dir::check("~/empty", data, false).target, tmp / "empty");
  // The tilde is expanded before the comparison, so the current directory is recognised in this
  // spelling too.
  EXPECT_EQ(data_dir::check("~/data", data, false).message, kSame);
  if (home) {
    ::setenv("HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

}  // namespace
}  // namespace tarnwick::settings
