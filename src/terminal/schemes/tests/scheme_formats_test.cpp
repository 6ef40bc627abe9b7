// Scheme files of other terminals, told apart and read, and the Windows Terminal export.

#include <gtest/gtest.h>

#include <cerrno>

#include <fstream>

#include "terminal/schemes/formats.hpp"
#include "terminal/schemes/scheme_files.hpp"
#include "testing/process.hpp"

namespace tarnwick::schemes::formats {
namespace {

using Kind = SchemeError::Kind;

// One iTerm2 colour entry.
std::string entry(const std::string& role, const std::string& r, const std::string& g,
                  const std::string& b) {
  // Alpha comes before the components and the colour space after them, so a reader must pick
  // components by key and not by position.
  std::string out =
      "\t<key>" + role + "</key>\n\t<dict>\n\t\t<key>Alpha Component</key>\n\t\t<real>1</real>\n";
  // An empty text leaves its component out, which is how a test makes an incomplete colour.
  if (!r.empty()) out += "\t\t<key>Red Component</key>\n\t\t<real>" + r + "</real>\n";
  // Green is written as an integer and the others as reals, so both number tags have to be
  // understood.
  if (!g.empty()) out += "\t\t<key>Green Component</key>\n\t\t<integer>" + g + "</integer>\n";
  if (!b.empty()) out += "\t\t<key>Blue Component</key>\n\t\t<real>" + b + "</real>\n";
  return out + "\t\t<key>Color Space</key>\n\t\t<string>sRGB</string>\n\t</dict>\n";
}

// XML wants its declaration at the very start, so the byte-order mark and blank lines before it
// check that they are skipped when the format is told and the text is read.
std::string plist(const std::string& entries) {
  return "\xEF\xBB\xBF\n\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x\">\n<plist version=\"1.0\">\n"
         "<dict>\n" +
         entries + "</dict>\n</plist>\n";
}

// A whole iTerm2 scheme: background 0.2 grey, foreground white from clamped components.
std::string iterm_full() {
  // Red and blue 0.2 with green 0 give 0x330033, as 0.2 * 255 = 51 = 0x33. The bold colour has no
  // place in a UserScheme and must be passed over.
  std::string e = entry("Background Color", "0.2", "0", "0.2") +
                  entry("Foreground Color", "1.2", "1", "1") + entry("Bold Color", "1", "0", "0") +
                  entry("Cursor Color", "-0.1", "0", "1");
  // Just the normal colours are given, in rising steps of blue up to 0.875 for entry 7, so the
  // bright ones have to fall back to them.
  for (int i = 0; i < 8; ++i)
    e += entry("Ansi " + std::to_string(i) + " Color", "0", "0", std::to_string(i * 0.125));
  // An unrelated key with a self-closing dictionary must not upset the pairing of keys and values.
  return plist(e + "\t<key>Empty</key>\n\t<dict/>\n");
}

// The later "color+3" is index 3 again and replaces #aaaa00, "color16" is out of range, and words
// after a colour are ignored. Several tests cut the text at "background" to drop the name line, so
// that word must not appear earlier.
const std::string KITTY = R"(# a theme for kitty
## name: Harbour
## author: nobody
background #0a0b0c
foreground   #f0f0f0  trailing words
cursor #ffcc00
selection_background #334455
color0 #000000
color1 #aa0000
color2 #00aa00
color3 #aaaa00
color+3 #ababab
color4 #0000aa
color5 #aa00aa
color6 #00aaaa
color7 #aaaaaa
color16 #ffffff
color15 #fefefe
)";

// Colours come with and without "#", and an index may carry a plus sign. "color0" stands last on
// purpose: it must lose to palette entry 0 although it comes later.
const std::string PALETTE_LINES =
    "background = 1d1f21\nforeground = c5c8c6\n# palette = 1=#ffffff\n"
    "palette = 0=#000000\npalette = 1=#cc6666\npalette = +2=#b5bd68\n"
    "palette = 3=#f0c674\npalette = 4=#81a2be\npalette = 5=#b294bb\n"
    "palette = 6=#8abeb7\npalette = 7=#c5c8c6\npalette = 16=#123456\n"
    "palette = 15=#ffffff\ncolor0 = #111111\ncursor-color = #aeafad\n";

// Of the bright colours just white is given, so one text covers both a bright colour that is read
// and others that fall back.
const std::string ALACRITTY_TOML = R"([colors.primary]
background = '#282c34'
foreground = '#abb2bf'
[colors.cursor]
cursor = '#528bff'
[colors.normal]
black = '#1e2127'
red = '#e06c75'
green = '#98c379'
yellow = '#d19a66'
blue = '#61afef'
magenta = '#c678dd'
cyan = '#56b6c2'
white = '#abb2bf'
[colors.bright]
white = '#ffffff'
)";

// In YAML a "#" after a blank starts a comment unless quoted, so the bare foreground has no value
// at all while the quoted background keeps its own.
const std::string ALACRITTY_YAML = R"(# Colors
colors:
  primary:
    background: '#1e1e1e'   # quoted, so the comment is cut after it
    foreground: #d4d4d4
  normal:
    black:   '0x000000'
    red:     '0xcd3131'
    green:   '0x0dbc79'
    yellow:  '0xe5e510'
    blue:    '0x2472c8'
    magenta: '0xbc3fbc'
    cyan:    '0x11a8cd'
    white:   '0xe5e5e5'
)";

// Without `background` the object lacks a required colour and is a broken scheme. Bright colours
// are left out in both forms, and magenta goes by the key "purple".
std::string wt(const std::string& name, bool background) {
  std::string s = "{\"name\": \"" + name + "\", \"foreground\": \"#FFFFFF\",";
  // The line feed ends the comment; without it the rest of the object would be commented out.
  if (background) s += " \"background\": \"#000000\", // the dark part\n";
  for (const char* k : {"black", "red", "green", "yellow", "blue", "purple", "cyan", "white"})
    s += std::string(" \"") + k + "\": \"#123456\",";
  return s + "}";
}

TEST(SchemeFormats, EachKindIsToldApartAndRead) {
  // Puts a hash line, a block comment over two lines and trailing commas around three schemes: a
  // good one, one without a background and one with a blank name.
  const std::string settings = "# hash line\n{\n  /* block\n comment */ \"schemes\": [\n    " +
                               wt("One", true) + ",\n    " + wt("Broken", false) + ",\n    " +
                               wt("  ", true) + ",\n  ],\n}\n";
  // `ext` is given without its dot and may be empty, in which case the content alone decides. A
  // null `check` marks the row that is expected to fail.
  struct Case {
    const char* what;
    std::string text, ext;
    SchemeFormat format;
    std::function<void(const std::vector<UserScheme>&)> check;
  } cases[] = {
      {"iTerm2 by content, after a byte-order mark and blank lines", iterm_full(), "txt",
       SchemeFormat::ITerm2,
       [](const auto& got) {
         // A failed assertion leaves just this lambda, but that is enough to keep the lines below
         // from indexing an empty list.
         ASSERT_EQ(got.size(), 1u);
         EXPECT_EQ(got[0].name, "theme");
         EXPECT_EQ(got[0].background, 0x330033u);
         EXPECT_EQ(got[0].foreground, 0xFFFFFFu) << "1.2 is clamped";
         EXPECT_EQ(got[0].cursor, 0x0000FFu) << "-0.1 is clamped";
         EXPECT_EQ(got[0].ansi[7], 0x0000DFu);  // 0.875 * 255 = 223.125
         EXPECT_EQ(got[0].ansi[15], got[0].ansi[7]);
       }},
      {"kitty, with its name line and indices", KITTY, "conf", SchemeFormat::Kitty,
       [](const auto& got) {
         // The name in the file wins over the stem "theme" that the loop passes in.
         EXPECT_EQ(got[0].name, "Harbour");
         EXPECT_EQ(got[0].foreground, 0xF0F0F0u);
         EXPECT_EQ(got[0].ansi[3], 0xABABABu);
         EXPECT_EQ(got[0].ansi[15], 0xFEFEFEu);
         // Index 8 is not in the file and takes color0; the white of color16 must not land
         // anywhere.
         EXPECT_EQ(got[0].ansi[8], 0x000000u) << "color16 is no colour";
         EXPECT_EQ(got[0].selection, 0x334455u);
       }},
      {"palette lines win over color lines", PALETTE_LINES, "", SchemeFormat::PaletteLines,
       [](const auto& got) {
         EXPECT_EQ(got[0].name, "theme");
         // Had the later color0 line won, this would be 0x111111.
         EXPECT_EQ(got[0].ansi[0], 0x000000u);
         EXPECT_EQ(got[0].ansi[1], 0xCC6666u);
         EXPECT_EQ(got[0].ansi[2], 0xB5BD68u);
         EXPECT_EQ(got[0].ansi[15], 0xFFFFFFu);
         EXPECT_EQ(got[0].cursor, 0xAEAFADu);
       }},
      {"Alacritty TOML tables", ALACRITTY_TOML, "toml", SchemeFormat::Alacritty,
       [](const auto& got) {
         EXPECT_EQ(got[0].background, 0x282C34u);
         EXPECT_EQ(got[0].cursor, 0x528BFFu);
         EXPECT_EQ(got[0].ansi[5], 0xC678DDu);
         EXPECT_EQ(got[0].ansi[15], 0xFFFFFFu);
         // Bright red is absent from the bright table, so it is normal red.
         EXPECT_EQ(got[0].ansi[9], 0xE06C75u);
       }},
      {"Alacritty YAML: quotes kept, a bare # starts a comment", ALACRITTY_YAML + "    ", "yml",
       SchemeFormat::Alacritty, nullptr},  // checked below: the foreground is lost
      {"Windows Terminal settings: comments, trailing commas, a broken scheme left out", settings,
       "json", SchemeFormat::WindowsTerminal,
       [](const auto& got) {
         // One broken scheme among good ones is dropped without failing the file. When it is the
         // sole scheme, its error is returned, as the next test checks.
         ASSERT_EQ(got.size(), 2u);
         EXPECT_EQ(got[0].name, "One");
         EXPECT_EQ(got[1].name, "theme") << "a blank name takes the stem";
       }},
      {"a scheme file of our own", to_toml(UserScheme{.name = "Own", .based_on = "Nord"}), "toml",
       SchemeFormat::Native, [](const auto& got) { EXPECT_EQ(got[0].based_on, "Nord"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = read(c.text, c.ext, "theme");
    if (!c.check) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), SchemeError::missing("foreground"));
      // The lines below need a result that holds schemes and a check to call.
      continue;
    }
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(r->format, c.format);
    c.check(r->schemes);
  }
  // Nested keys are joined with dots, and the quotes stay on the value so that a later step can
  // tell a quoted text from a bare one; the comment behind it is gone.
  EXPECT_EQ(yaml_map(ALACRITTY_YAML).at("colors.primary.background"), "'#1e1e1e'");
}

TEST(SchemeFormats, FilesThatGiveNoSchemeSayWhy) {
  // A colour entry without one of its components counts as absent, so the error is a missing
  // background and not an invalid one.
  std::string no_blue;
  for (const char* role : {"Background Color", "Foreground Color"})
    no_blue += entry(role, "1", "1", "");
  no_blue += entry("Ansi 0 Color", "0", "0", "0");
  // The extension changes the answer: empty text is a syntax error as JSON but merely no scheme
  // without an extension. The 500 open brackets must end in an error, not in recursion without
  // limit.
  struct Case {
    const char* what;
    std::string text, ext;
    SchemeError want;  // an empty Syntax detail: any message
  } cases[] = {
      {"an unclosed iTerm2 key", plist("<key>Ansi 0 Color"), "itermcolors",
       SchemeError::because("XML", SchemeError::Why::XmlElement, 0, 0, "key")},
      {"an unclosed tag", "<plist><dict", "",
       SchemeError::because("XML", SchemeError::Why::XmlTag)},
      {"components without blue", plist(no_blue), "itermcolors",
       SchemeError::missing("background")},
      {"a property list without colours", plist("<key>x</key><string>y</string>"), "",
       SchemeError::not_scheme()},
      {"only a bold colour", plist(entry("Bold Color", "1", "1", "1")), "",
       SchemeError::missing("background")},
      {"one broken Windows Terminal scheme", wt("Broken", false), "json",
       SchemeError::missing("background")},
      {"an object without colours", "{\"profiles\": {}}", "", SchemeError::missing("background")},
      {"a JSON number", "42", "json", SchemeError::not_scheme()},
      {"an empty JSON file", "", "json", SchemeError::syntax("")},
      {"an empty file", "", "", SchemeError::not_scheme()},
      {"Alacritty with only its primary colours",
       "[colors.primary]\nbackground = '#000000'\n"
       "foreground = '#ffffff'\n",
       "toml", SchemeError::missing("black")},
      {"TOML without colours", "[window]\nopacity = 0.9\n", "toml", SchemeError::not_scheme()},
      {"our own file without a name", "background = \"#000000\"\n", "toml",
       SchemeError::not_scheme()},
      {"TOML that does not read", "[colors\n", "toml", SchemeError::syntax("")},
      {"JSON nested past reason", std::string(500, '['), "json", SchemeError::syntax("")},
      {"plain text", "hello\nworld\n", "txt", SchemeError::not_scheme()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = read(c.text, c.ext, "stem");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, c.want.kind);
    // The kind has been compared already. The whole error is compared too, unless the row expects
    // a syntax error with no detail, whose wording comes from the parser.
    if (c.want.kind != Kind::Syntax || !c.want.detail.empty()) {
      EXPECT_EQ(r.error(), c.want) << r.error().text();
    } else {
      EXPECT_FALSE(r.error().text().empty());
    }
  }
  // A kitty name line with nothing after the marker names the scheme with nothing.
  auto kitty_blank = read("## name:\n" + KITTY.substr(KITTY.find("background")), "", "stem");
  ASSERT_TRUE(kitty_blank);
  // The stem is for files with no name line; a line that is there but blank counts as a name and
  // is kept empty.
  EXPECT_EQ(kitty_blank->schemes[0].name, "");
}

// The export is checked as text and then read back through a file, so the writer and the reader
// are held to the same keys and escapes.
TEST(SchemeFormats, ExportsReadBackAndFilesAreReadWhole) {
  UserScheme s;
  s.name = "Say \"hi\" \\ 夜";
  // Entry 5 is magenta, which this format calls "purple", as the search in the text below expects.
  s.ansi[5] = 0x00BC3FBC;
  s.background = 0x010203;
  s.cursor = 0xFFFFFF;
  const std::string text = to_windows_terminal(s);
  EXPECT_TRUE(text.starts_with(
      "{\n  \"name\": \"Say \\\"hi\\\" \\\\ 夜\",\n  \"background\": \"#010203\",\n"));
  EXPECT_NE(text.find("\n  \"purple\": \"#BC3FBC\",\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\"\n}\n"));

  tarnwick::testing::TempDir tmp{"tarnwick-scheme-formats"};
  // The extension is in capitals and the stem has a dot of its own; neither may keep the file from
  // being recognised.
  const auto file = tmp.path() / "Some.Theme.JSON";
  std::ofstream(file) << text;
  auto back = read_file(file);
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(back->format, SchemeFormat::WindowsTerminal);
  ASSERT_EQ(back->schemes.size(), 1u);
  EXPECT_EQ(back->schemes[0].name, s.name);
  // Compares all sixteen entries, so the ones left at their defaults must survive the trip as well
  // as entry 5.
  EXPECT_EQ(back->schemes[0].ansi, s.ansi);
  EXPECT_EQ(back->schemes[0].cursor, s.cursor);

  // The stem of a file without a name of its own, and invalid bytes replaced.
  std::ofstream(tmp.path() / "odd\xFF.conf") << KITTY.substr(KITTY.find("background"));
  auto odd = read_file(tmp.path() / "odd\xFF.conf");
  ASSERT_TRUE(odd);
  // The scheme name must be valid UTF-8 even if the file name is not, so the byte 0xFF becomes
  // U+FFFD, written EF BF BD.
  EXPECT_EQ(odd->schemes[0].name, "odd\xEF\xBF\xBD");

  // A file far larger than any scheme is not taken for one.
  std::ofstream(tmp.path() / "huge.json") << "[" << std::string(5 * 1024 * 1024, ' ') << "]";
  // Brackets around blanks are valid JSON, so a syntax error would be the wrong answer here.
  auto huge = read_file(tmp.path() / "huge.json");
  ASSERT_FALSE(huge);
  EXPECT_EQ(huge.error(), SchemeError::not_scheme());

  auto missing = read_file(tmp.path() / "nothing.json");
  ASSERT_FALSE(missing);
  // The message is the system's own text for ENOENT, so this line relies on the C library's
  // English wording.
  EXPECT_EQ(missing.error(), SchemeError::io("No such file or directory", ENOENT));
  EXPECT_EQ(label(SchemeFormat::Kitty), "Kitty");
  EXPECT_EQ(label(SchemeFormat::Native), "Tarnwick");
}

}  // namespace
}  // namespace tarnwick::schemes::formats
