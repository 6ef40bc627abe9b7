// Colour texts, the user scheme file format, saving with collisions and loading a folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "terminal/schemes/colors.hpp"
#include "terminal/schemes/scheme_files.hpp"
#include "testing/process.hpp"

namespace tarnwick::schemes {
namespace {

namespace fs = std::filesystem;

// Leaves appearance, based_on, source and file at their defaults, so a test sets just the fields
// it is about. With no file set, save treats each sample as a scheme not yet on disk.
UserScheme sample(std::string name) {
  UserScheme s;
  s.name = std::move(name);
  s.background = 0x101010;
  s.foreground = 0xE0E0E0;
  s.cursor = 0xFFCC00;
  s.selection = 0x334455;
  // Multiplying by 0x010101 repeats one byte in all three channels: entry 0 is 0x070707 and entry
  // 15 is 0xE8E8E8 (15 * 15 + 7 = 232). The byte stays below 256, so no channel carries into the
  // next, and the sixteen greys all differ, which makes a swapped entry show.
  for (uint32_t i = 0; i < 16; ++i) s.ansi[i] = 0x010101 * (i * 15 + 7);
  return s;
}

// Binary mode keeps the bytes as given, which the exact-text and bad-byte cases need. The
// temporary stream closes at the end of the statement, so the file is complete before the next
// line reads it.
void write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// An empty `want` means the text must be refused. The rows pin how far the leniency goes: one pair
// of quotes and outer blanks, even an ideographic space, may go, but blanks inside the quotes or
// two prefixes may not.
TEST(SchemeColorTexts, ParseAndWrite) {
  struct Case {
    const char* text;
    std::optional<uint32_t> want;
  } cases[] = {
      {"#FFF", 0xFFFFFF},
      {"abc", 0xAABBCC},
      {"0XabCDef", 0xABCDEF},
      {"  '#112233'  ", 0x112233},
      {"\"#112233\"", 0x112233},
      {"\xE3\x80\x80#123456\t", 0x123456},
      {"##123456", {}},
      {"#0x123456", {}},
      {"0x#123", {}},
      {"#12345", {}},
      {"#1234567", {}},
      {"#11223344", {}},
      {"#", {}},
      {"0x", {}},
      {"", {}},
      {"   ", {}},
      {"#12 34 56", {}},
      {"rgb(1,2,3)", {}},
      {"' #112233'", {}},
      {"#\xEF\xBC\x91\x32\x33", {}},  // a full-width digit
  };
  for (const auto& c : cases) EXPECT_EQ(parse_color(c.text), c.want) << "[" << c.text << "]";

  // Just the low 24 bits are written, so the top byte 0x12 is dropped.
  EXPECT_EQ(color_hex(0x12345678), "#345678");
  EXPECT_EQ(color_hex(0x00AB0C0D), "#AB0C0D");
  EXPECT_EQ(color_hex(0), "#000000");
  // The round trip gives back the masked value, not the input: 0x7F000001 is written as #000001
  // and read as 1.
  for (uint32_t c : {0u, 0xFFFFFFFFu, 0x00ABCDEFu, 0x7F000001u})
    EXPECT_EQ(parse_color(color_hex(c)), c & 0xFFFFFF);

  // Equal colours give the lowest ratio, 1. Black on white gives (1 + 0.05) / (0 + 0.05) = 21,
  // with a small tolerance for float rounding.
  EXPECT_FLOAT_EQ(contrast(0x777777, 0x777777), 1.0f);
  EXPECT_NEAR(contrast(0x000000, 0xFFFFFF), 21.0f, 1e-4);
  // The order of the two colours must not matter, and neither may a set top byte, as the next line
  // checks.
  EXPECT_FLOAT_EQ(contrast(0x336699, 0xFFEEDD), contrast(0xFFEEDD, 0x336699));
  EXPECT_FLOAT_EQ(contrast(0xAA336699, 0xFFEEDD), contrast(0x336699, 0x00FFEEDD));
}

// Both schemes go through to_toml and parse and must come back equal field by field, apart from
// the outer blanks of a name.
TEST(SchemeFileFormat, WrittenFilesReadBackEqual) {
  // The quote and the backslash need escaping in a TOML string, the last character takes several
  // bytes, and the outer blanks are there to be trimmed.
  auto a = sample("  Quote \" back\\slash 夜 ");
  a.appearance = Shade::Light;
  a.based_on = "Dracula";
  a.source = "";  // kept even when empty
  auto b = sample("Plain");
  for (const auto& s : {a, b}) {
    auto back = parse(to_toml(s));
    ASSERT_TRUE(back) << back.error().text();
    auto want = s;
    // Reading trims the name, so the expected value for `a` has lost its outer blanks while `b` is
    // expected unchanged.
    want.name = s.name == a.name ? "Quote \" back\\slash 夜" : s.name;
    EXPECT_EQ(*back, want);
  }
  // From here the exact layout is pinned, since people may open and edit these files: header
  // comment, key order, the hint after appearance and the blank line before the colours.
  const std::string text = to_toml(b);
  EXPECT_TRUE(
      text.starts_with("# Tarnwick Terminal 终端配色 / terminal color scheme\nname = \"Plain\"\n"
                       "appearance = \"dark\"   # dark | light\n\nbackground = \"#101010\"\n"));
  EXPECT_NE(text.find("ansi = [\n    \"#070707\", "), std::string::npos);
  // The last array entry keeps its comma, and the file ends in a single line feed after the
  // bracket.
  EXPECT_TRUE(text.ends_with("\",\n]\n"));
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

// Each row either expects an error text or runs a check on the scheme read. Two greys hold the
// light and dark limit from both sides: #9A9A9A must read as dark and #A0A0A0 as light.
TEST(SchemeFileFormat, ReadingFillsDefaultsAndNamesWhatIsMissing) {
  // Gives the eight normal colours and no bright ones, so entries 8 to 15 have to be filled in by
  // the reader.
  const std::string eight =
      "ansi = [\"#000000\", \"#110000\", \"#001100\", \"#111100\", \"#000011\", \"#110011\", "
      "\"#001111\", \"#111111\"]\n";
  struct Case {
    const char* what;
    std::string text;
    std::optional<std::string> error;  // the display text
    // Called just when `error` is unset, which is why the failing rows can leave it null.
    std::function<void(const UserScheme&)> check;
  } cases[] = {
      {"bright colours, cursor and selection default",
       "name = \"X\"\nbackground = \"#000000\"\n"
       "foreground = \"#FFFFFF\"\n" +
           eight,
       {},
       [](const UserScheme& s) {
         // Bright red is not in the file and takes normal red, eight places below.
         EXPECT_EQ(s.ansi[9], s.ansi[1]);
         EXPECT_EQ(s.cursor, 0xFFFFFFu);
         // The selection lies a quarter of the way from background to foreground: 0 + 255 * 0.25 =
         // 63.75, rounded to 64, which is 0x40.
         EXPECT_EQ(s.selection, 0x404040u);
         EXPECT_EQ(s.appearance, Shade::Dark);
       }},
      {"a light background blends the other way",
       "name = \"X\"\nbackground = \"#FFFFFF\"\n"
       "foreground = \"#000000\"\n" +
           eight,
       {},
       [](const UserScheme& s) {
         // The same quarter step downwards: 255 - 63.75 = 191.25, rounded to 191, which is 0xBF.
         EXPECT_EQ(s.selection, 0xBFBFBFu);
         EXPECT_EQ(s.appearance, Shade::Light);
       }},
      {"a capitalised appearance is ignored",
       "name = \"X\"\nappearance = \"Dark\"\n"
       "background = \"#A0A0A0\"\nforeground = \"#000000\"\n" +
           eight,
       {},
       [](const UserScheme& s) { EXPECT_EQ(s.appearance, Shade::Light); }},
      {"the luminance line",
       "name = \"X\"\nbackground = \"#9A9A9A\"\nforeground = \"#000000\"\n" + eight,
       {},
       [](const UserScheme& s) { EXPECT_EQ(s.appearance, Shade::Dark); }},
      {"an explicit appearance wins",
       "name = \"X\"\nappearance = \"light\"\n"
       "background = \"#000000\"\nforeground = \"#FFFFFF\"\n" +
           eight,
       {},
       [](const UserScheme& s) { EXPECT_EQ(s.appearance, Shade::Light); }},
      {"twenty ansi entries use the first 16",
       "name = \"X\"\nbackground = \"#000000\"\n"
       "foreground = \"#FFFFFF\"\nansi = [" +
           [] {
             // Writes the counter in decimal digits that are then read as hex, so entry 15 is
             // #000015 and the check expects 0x15, not 15. The padding zero keeps the first ten at
             // six digits.
             std::string l;
             for (int i = 0; i < 20; ++i)
               l += "\"#0000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\",";
             return l;
           }() +
           "]\n",
       {},
       [](const UserScheme& s) { EXPECT_EQ(s.ansi[15], 0x15u); }},
      {"five digits are not a colour",
       "name = \"X\"\nbackground = \"#12345\"\nforeground = \"#FFFFFF\"\n" + eight,
       "the background color is not a color", nullptr},
      {"no name", "background = \"#000000\"\nforeground = \"#FFFFFF\"\n" + eight, "no name",
       nullptr},
      {"a blank name",
       "name = \"  \"\nbackground = \"#000000\"\nforeground = \"#FFFFFF\"\n" + eight, "no name",
       nullptr},
      {"a colour is reported before the name", "foreground = \"#FFFFFF\"\n" + eight,
       "no background color", nullptr},
      {"a missing normal colour",
       "name = \"X\"\nbackground = \"#000000\"\nforeground = \"#FFFFFF\"\n"
       "ansi = [\"#000000\", \"#110000\"]\n",
       "no green color", nullptr},
      {"not TOML", "name = = 1", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = parse(c.text);
    if (c.error) {
      // An assertion that fails here ends the whole test, so the error is not read from a result
      // that holds a scheme.
      ASSERT_FALSE(r);
      // An empty expected text stands for a syntax error whose wording is left open; just its kind
      // and a non-empty message are checked.
      if (c.error->empty()) {
        EXPECT_EQ(r.error().kind, SchemeError::Kind::Syntax);
        EXPECT_FALSE(r.error().text().empty());
      } else {
        EXPECT_EQ(r.error().text(), *c.error);
      }
    } else {
      ASSERT_TRUE(r) << r.error().text();
      c.check(*r);
    }
  }
}

// Separators and control characters become underscores, outer blanks and leading dots go, and a
// name with nothing left becomes "scheme". The extension is added even to a name that already ends
// in it, so "x" and "x.toml" get different files.
TEST(SchemeFileFormat, FileNames) {
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {
      {"  My/Scheme ", "My_Scheme.toml"},
      {"...", "scheme.toml"},
      {".hidden", "hidden.toml"},
      {"a:b?", "a_b_.toml"},
      {"///", "___.toml"},
      {"x.toml", "x.toml.toml"},
      {"tab\there", "tab_here.toml"},
      {"c1\xC2\x85x", "c1_x.toml"},
      {"Große Nacht", "Große Nacht.toml"},
  };
  for (const auto& c : cases) EXPECT_EQ(file_name(c.name), c.file) << c.name;
  // A name longer than a file name may be keeps its first 200 bytes, whole characters only.
  // Appended in place: moving the result of `+` here draws a false -Warray-bounds from GCC 12.
  EXPECT_EQ(file_name(std::string(300, 'W')), std::string(200, 'W').append(".toml"));
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "\u591C";  // three bytes each
  // 200 / 3 leaves 66 whole characters, or 198 bytes. Cutting at 200 would keep two bytes of the
  // 67th and make the file name invalid UTF-8.
  EXPECT_EQ(file_name(wide), wide.substr(0, 198) + ".toml");
  EXPECT_EQ(dir("/data"), fs::path("/data/schemes"));
}

// The steps build on one another: each save depends on the files that the earlier ones left in the
// folder.
TEST(SchemeFileStore, SavingPicksAFreeNameAndMovesAfterARename) {
  tarnwick::testing::TempDir tmp{"tarnwick-scheme-save"};
  const auto folder = tmp.path() / "schemes" / "deeper";  // made on the way

  auto sea = save(folder, sample("Sea"));
  ASSERT_TRUE(sea);
  EXPECT_EQ(*sea, folder / "Sea.toml");
  // This sample has no file of its own, so Sea.toml counts as another scheme's and must not be
  // overwritten; the numbering starts at 2.
  EXPECT_EQ(*save(folder, sample("Sea")), folder / "Sea (2).toml");
  EXPECT_EQ(*save(folder, sample("Sea")), folder / "Sea (3).toml");
  EXPECT_EQ(*save(folder, sample("sea")), folder / "sea.toml")
      << "the file system tells names apart";

  // Its own file is rewritten in place while an earlier name is taken...
  auto two = sample("Sea");
  // `file` tells save which file on disk belongs to this scheme. Without it the save would be
  // taken for a new scheme, as with the samples above.
  two.file = folder / "Sea (2).toml";
  two.background = 0x203040;
  EXPECT_EQ(*save(folder, two), folder / "Sea (2).toml");
  EXPECT_EQ(parse(*read_whole(folder / "Sea (2).toml"))->background, 0x203040u);
  // ...and moves to the first name once that is free, the old file going.
  fs::remove(folder / "Sea.toml");
  EXPECT_EQ(*save(folder, two), folder / "Sea.toml");
  EXPECT_FALSE(fs::exists(folder / "Sea (2).toml"));

  // A rename moves the file.
  auto renamed = two;
  // save returns the path it wrote, and the caller records it here by hand; `two` still names the
  // file that the last save removed.
  renamed.file = folder / "Sea.toml";
  renamed.name = "Ocean";
  EXPECT_EQ(*save(folder, renamed), folder / "Ocean.toml");
  EXPECT_FALSE(fs::exists(folder / "Sea.toml"));

  auto x = sample("x.toml");
  EXPECT_EQ(*save(folder, x), folder / "x.toml.toml");
  // `x` still has no file, so its first copy is in the way. The number replaces the name's own
  // ending: "x (2).toml", not "x.toml (2).toml".
  EXPECT_EQ(*save(folder, x), folder / "x (2).toml");

  // A folder that cannot be made is the error, and nothing is written.
  write(tmp.path() / "file", "");
  // A plain file stands where a parent folder would have to be, so creating the folder fails.
  auto blocked = save(tmp.path() / "file" / "schemes", sample("Sea"));
  ASSERT_FALSE(blocked);
  EXPECT_FALSE(blocked.error().text().empty());
}

// Seven entries give two schemes and three problems. d.txt and E.TOML are in neither list: the
// extension is matched by exact case, and other files are passed over without a report.
TEST(SchemeFileStore, LoadingAFolderSortsAndReportsBadFiles) {
  tarnwick::testing::TempDir tmp{"tarnwick-scheme-load"};
  const auto folder = tmp.path();
  write(folder / "b.toml", to_toml(sample("b")));
  write(folder / "A.toml", to_toml(sample("A")));
  write(folder / "c.toml", "name = \"c\"\n");
  write(folder / "d.txt", to_toml(sample("d")));
  write(folder / "E.TOML", to_toml(sample("E")));
  // The byte 0xFF cannot occur in UTF-8. Such a file is reported as Io, like one that cannot be
  // read, and not as a syntax error.
  write(folder / "bad.toml", "name = \"\xFF\"\n");
  fs::create_directories(folder / "dir.toml");

  auto loaded = load_all(folder);
  ASSERT_EQ(loaded.schemes.size(), 2u);
  // "b" was written first, so this order comes from sorting and not from creation.
  EXPECT_EQ(loaded.schemes[0].name, "A");
  EXPECT_EQ(loaded.schemes[1].name, "b");
  EXPECT_EQ(loaded.schemes[0].file, folder / "A.toml");
  ASSERT_EQ(loaded.problems.size(), 3u);
  // Keyed by file name so that the test does not depend on the order of the problems.
  std::map<std::string, SchemeError::Kind> kinds;
  for (const auto& [path, error] : loaded.problems) kinds[path.filename().string()] = error.kind;
  EXPECT_EQ(kinds["c.toml"], SchemeError::Kind::Missing);
  EXPECT_EQ(kinds["bad.toml"], SchemeError::Kind::Io);
  EXPECT_EQ(kinds["dir.toml"], SchemeError::Kind::Io);

  EXPECT_TRUE(load_all(folder / "missing").schemes.empty());
}

TEST(SchemeNames, UniqueNames) {
  auto taken_by = [](std::vector<std::string> names) {
    // The names are captured by copy because the returned test outlives the parameter. It answers
    // true for a free name and compares exact case, unlike the list of chosen names.
    return [names](std::string_view c) {
      for (const auto& n : names)
        if (n == c) return false;
      return true;
    };
  };
  EXPECT_EQ(unique_name("  Mine ", {}, taken_by({})), "Mine");
  EXPECT_EQ(unique_name("Mine", {"mine"}, taken_by({})), "Mine (2)");
  // "Mine" fails the usable test and "Mine (2)" is in the chosen list in capitals, so the count
  // goes on to 3.
  EXPECT_EQ(unique_name("Mine", {"MINE (2)"}, taken_by({"Mine"})), "Mine (3)");
  // The chosen names are checked before the usable test is asked.
  int asked = 0;
  // The test accepts whatever it is asked, so one call means that "Mine" was turned down by the
  // list alone and "Mine (2)" was the first name put to it.
  unique_name("Mine", {"mine"}, [&](std::string_view) { return ++asked > 0; });
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace tarnwick::schemes
