/*
 * Runs short texts through the settings reader and compares the resulting settings, and the
 * refused keys with their lines, against what is expected. Each table row changes a fresh default
 * Settings, so a refused value must leave its default in place. The first test ties the field
 * table to the default file, so that reader, writer and first-start text cannot drift apart. The
 * last one covers syntax errors and how their messages are rewritten so that they do not repeat
 * text from the file.
 */
#include "config/settings_read.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "config/fields.hpp"

namespace tarnwick::config::settings {
namespace {
using K = Problem::Kind;

// One expected refusal. The limits or words that go with a problem are not compared here.
struct Diag {
  std::string key;
  K kind;
  uint32_t line;
};

// One row of a table: text to read, the change it makes to the defaults (none when null), and the
// refusals in the order they are reported.
struct Case {
  const char* name;
  std::string text;
  std::function<void(Settings&)> expect;  // applied to the defaults
  std::vector<Diag> diags;
};

// A failed ASSERT leaves only this function, so the remaining rows of the table still run. The
// sizes are compared first because the loop indexes both lists.
void run(const Case& c) {
  auto r = parse(c.text);
  ASSERT_TRUE(r) << c.name << ": " << r.error().message;
  Settings want;
  if (c.expect) c.expect(want);
  EXPECT_EQ(r->settings, want) << c.name;
  ASSERT_EQ(r->diagnostics.size(), c.diags.size()) << c.name;
  for (size_t i = 0; i < c.diags.size(); ++i) {
    EXPECT_EQ(r->diagnostics[i].key, c.diags[i].key) << c.name;
    EXPECT_EQ(r->diagnostics[i].problem.kind, c.diags[i].kind) << c.name;
    EXPECT_EQ(r->diagnostics[i].line, c.diags[i].line) << c.name;
  }
}

TEST(SettingsTable, HasEveryKeyOnce) {
  auto f = fields();
  // The count must hold before the fixed positions below are used, the last of them being 80. A
  // new field changes the count and may move those positions.
  ASSERT_EQ(f.size(), 81u);
  std::set<std::string> keys;
  size_t hidden = 0;
  for (const auto& field : f) {
    // An entry without a reader would crash further down, where read is called.
    ASSERT_NE(field.read, nullptr) << "entry " << keys.size();
    EXPECT_TRUE(keys.insert(field.key()).second) << field.key();
    if (!field.show_value) ++hidden;
  }
  EXPECT_EQ(hidden, 6u);
  EXPECT_EQ(f[10].key(), "appearance.text_boost");
  EXPECT_EQ(f[52].key(), "appearance.rail.order");
  EXPECT_EQ(f[80].key(), "diagnostics.compat_render");

  // The first-start file spells out every key but the legacy rail order.
  toml::table doc = toml::parse(default_file());
  for (const auto& field : f) {
    const toml::node* n = &doc;
    // Walks down the path one table at a time; a missing key or a value that is not a table turns
    // n into null, and it stays null.
    for (auto seg : field.path()) n = n && n->as_table() ? n->as_table()->get(seg) : nullptr;
    EXPECT_EQ(n != nullptr, field.key() != "appearance.rail.order") << field.key();
    if (n) {
      // The reader answers with a problem when it refuses a value, so false means the default was
      // accepted.
      EXPECT_FALSE(field.read(*std::make_unique<Settings>(), *n)) << field.key();
    }
    // ...each written exactly as the writer renders the default.
    if (n) {
      // The leading line break makes the key match only at the start of a line, not as the tail of
      // a longer key.
      std::string line = "\n" + std::string(field.path().back()) + " = " + field.write(Settings{});
      EXPECT_NE(default_file().find(line), std::string::npos) << line;
    }
  }
}

TEST(SettingsRead, DefaultFileAndEmptyTextGiveDefaults) {
  for (const std::string& text : {std::string(), default_file()}) {
    auto r = parse(text);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->settings, Settings{});
    EXPECT_TRUE(r->diagnostics.empty()) << r->diagnostics[0].key;
  }
  // Every trailing comment of the default file starts in column 33.
  std::istringstream in(default_file());
  std::string line;
  while (std::getline(in, line)) {
    auto hash = line.find(" # ");
    // Skipped are blank lines, lines that are comments as a whole, and lines without a trailing
    // comment.
    if (line.empty() || line[0] == '#' || hash == std::string::npos) continue;
    if (line.find("color = \"#") == 0) continue;
    // The match starts at the space before the hash sign, so one is added: index 32 counted from
    // zero is column 33.
    EXPECT_EQ(hash + 1, 32u) << line;
  }
}

TEST(SettingsRead, ValueKinds) {
  const Case cases[] = {
      {"range refused, not clamped",
       "[appearance.window]\nopacity = 120\n",
       nullptr,
       {{"appearance.window.opacity", K::Range, 2}}},
      {"whole numbers truncate", "[terminal]\nscrollback = 10000.9\n",
       [](Settings& s) { s.terminal.scrollback = 10000; }},
      {"bounds included", "[ssh]\nconnect_timeout = 5\nkeepalive = 300\n",
       [](Settings& s) {
         // Both limits are themselves allowed: 5 is the lowest timeout, and 4.99 in the next row
         // is refused.
         s.ssh.connect_timeout = 5;
         s.ssh.keepalive = 300;
       }},
      {"just outside the bounds",
       "[ssh]\nconnect_timeout = 4.99\nkeepalive_max = 10.5\n",
       nullptr,
       {{"ssh.connect_timeout", K::Range, 2}, {"ssh.keepalive_max", K::Range, 3}}},
      {"nan and infinity",
       "[ssh]\nkeepalive = nan\n[terminal]\nscrollback = inf\n",
       nullptr,
       {{"terminal.scrollback", K::Range, 4}, {"ssh.keepalive", K::Range, 2}}},
      {"13 and 13.0 alike", "[terminal.font]\nsize = 13.0\nline_height = 2\n",
       [](Settings& s) { s.terminal.font.line_height = 2; }},
      {"decimals keep their value", "[terminal.font]\nsize = 12.25\nletter_spacing = -2\n",
       [](Settings& s) {
         // Both numbers are exact in a float, so the comparison with the value read needs no
         // tolerance.
         s.terminal.font.size = 12.25f;
         s.terminal.font.letter_spacing = -2;
       }},
      {"enumerations ignore case", "[appearance]\ntheme = \"LIGHT\"\n",
       [](Settings& s) { s.theme = Theme::Light; }},
      {"unknown word",
       "[appearance]\ntheme = \"purple\"\n",
       nullptr,
       {{"appearance.theme", K::OneOf, 2}}},
      {"switch given text",
       "[terminal]\ncursor_blink = \"yes\"\n",
       nullptr,
       {{"terminal.cursor_blink", K::Bool, 2}}},
      {"colour kinds",
       "[general]\nfocus_frame_color = 5\n[appearance.background]\ncolor = \"\"\n"
       "[appearance.icons]\ncustom = \"#abcde\"\n",
       nullptr,
       {{"general.focus_frame_color", K::Text, 2},
        {"appearance.background.color", K::Color, 4},
        {"appearance.icons.custom", K::Color, 6}}},
      {"empty colour where allowed", "[general]\nfocus_frame_color = \"\"\n", nullptr},
      {"language", "[general]\nlanguage = \"zh_TW\"\n", [](Settings& s) { s.language = "zh-TW"; }},
      {"language auto and bad", "[general]\nlanguage = \"AUTO\"\n[x]\n", nullptr},
      {"language empty",
       "[general]\nlanguage = \"\"\n",
       nullptr,
       {{"general.language", K::OneOf, 2}}},
      {"scheme one name", "[appearance]\nterminal_scheme = \" Nord \"\n",
       [](Settings& s) { s.terminal_scheme.choice = SchemeChoice::One{" Nord "}; }},
      {"scheme only dark", "[appearance]\nterminal_scheme = { dark = \"Nord\", light = 3 }\n",
       [](Settings& s) {
         // Only the dark name is usable. The wrong type given for light falls back to the default
         // light scheme without a refusal, unlike a number given for the whole key.
         s.terminal_scheme.choice = SchemeChoice::Follow{"Nord", "Tarnwick Light"};
       }},
      {"scheme number",
       "[appearance]\nterminal_scheme = 4\n",
       nullptr,
       {{"appearance.terminal_scheme", K::Text, 2}}},
      {"scheme as a section", "[appearance.terminal_scheme]\ndark = \"Nord\"\n", nullptr},
      {"tools not a table",
       "[appearance.icons]\ntools = \"red\"\n",
       nullptr,
       {{"appearance.icons.tools", K::Color, 2}}},
      {"tools as a section", "[appearance.icons.tools]\nssh = \"#010203\"\nai = \"#0A0B0C\"\n",
       [](Settings& s) {
         // A section is a table just like an inline one, so both forms of writing the tools are
         // read alike.
         s.icons.tools = {{"ai", "#0A0B0C"}, {"ssh", "#010203"}};
       }},
      {"term trimmed", "[ssh]\nterm = \"  vt100 \"\n", [](Settings& s) { s.ssh.term = "vt100"; }},
      {"term with a space or too long",
       "[ssh]\nterm = \"x term\"\n[appearance.rail]\n[ssh.more]\n",
       nullptr,
       {{"ssh.term", K::Text, 2}}},
      {"term 33 bytes",
       "[ssh]\nterm = \"" + std::string(33, 'x') + "\"\n",
       nullptr,
       {{"ssh.term", K::Text, 2}}},
      {"font family blank",
       "[terminal.font]\nfamily = \"   \"\ncjk = \"  \"\n",
       nullptr,
       {{"terminal.font.family", K::Text, 2}}},
      {"identifier",
       "[appearance.icons]\npack = \"My-Pack\"\nstyle = \"bold-2\"\n",
       [](Settings& s) { s.icons.style = "bold-2"; },
       {{"appearance.icons.pack", K::Text, 2}}},
      {"paths", "[files]\ndownload_dir = \" /tmp/x \"\n[session_log]\ndir = \"\"\n",
       [](Settings& s) { s.download_dir = PathValue(" /tmp/x "); }},
      {"list of texts",
       "[appearance.rail]\nhidden = [\"ai\", \"\", \"ai\"]\nleft = [1]\n",
       [](Settings& s) {
         // Empty and repeated entries are kept as written; the reader does not tidy the list. A
         // list with a number in it is refused whole, and left keeps its default.
         s.rail.hidden = {"ai", "", "ai"};
       },
       {{"appearance.rail.left", K::List, 3}}},
      {"mini startup", "[mini]\nstartup = \"connection:+42\"\n",
       [](Settings& s) {
         // The number is stored without its plus sign.
         s.mini_startup = {MiniStartup::Kind::Connection, 42};
       }},
      {"mini startup wrong",
       "[mini]\nstartup = \"Local\"\n",
       nullptr,
       {{"mini.startup", K::OneOf, 2}}},
      {"dotted keys and inline sections",
       "appearance.window.opacity = 50\nssh = { keepalive = 0 }\n",
       [](Settings& s) {
         // Dotted keys and inline tables build the same tree as sections, so they need no reading
         // of their own. Zero is a valid keepalive.
         s.opacity = 50;
         s.ssh.keepalive = 0;
       }},
      {"section that is not a table", "appearance = 1\nterminal = [1]\n", nullptr},
      {"multi-line value reports its first line",
       "\n[appearance.rail]\nhidden = [\n  \"a\",\n  2,\n]\n",
       nullptr,
       {{"appearance.rail.hidden", K::List, 3}}},
      {"one bad key leaves the rest",
       "[ssh]\nterm = 5\nkeepalive = 60\n",
       [](Settings& s) { s.ssh.keepalive = 60; },
       {{"ssh.term", K::Text, 2}}},
  };
  for (const auto& c : cases) run(c);
}

TEST(SettingsRead, RecordLists) {
  // A list of records is taken whole or not at all: one bad record refuses the entire list under
  // the key of the list, and the default stays. Arrays of tables are refused too, although TOML
  // gives them the same shape as a list of inline tables.
  const Case cases[] = {
      {"buttons",
       "[appearance.rail]\nbuttons = [{ id = \"gh\", url = \"https://github.com\", action = 5 }, "
       "{ id = \"x\", icon = \"star\", label = \"X\", action = \"web\", url = \"\" }]\n",
       [](Settings& s) {
         // The first button lacks an icon and a label and gets the globe and an empty text; its
         // action is not a text and is passed over. The second shows that an empty url is
         // accepted, whereas a missing one is refused below.
         s.rail.buttons = {{"gh", "globe", "", "https://github.com"}, {"x", "star", "X", ""}};
       }},
      {"button with another action",
       "[appearance.rail]\nbuttons = [{ id = \"a\", action = \"script\", url = \"u\" }]\n",
       nullptr,
       {{"appearance.rail.buttons", K::OneOf, 2}}},
      {"button without url",
       "[appearance.rail]\nbuttons = [{ id = \"a\" }]\n",
       nullptr,
       {{"appearance.rail.buttons", K::Buttons, 2}}},
      {"buttons as an array of tables",
       "[[appearance.rail.buttons]]\nid = \"a\"\nurl = \"u\"\n",
       nullptr,
       {{"appearance.rail.buttons", K::Buttons, 1}}},
      {"profiles",
       "[local_terminal]\nprofiles = [{ id = \"z\", command = \"zsh -l\", env = { B = \"2\", A = "
       "\"1\" } }]\n",
       [](Settings& s) {
         // Without a name the profile takes its command as the name, hence the same text twice.
         // The variables keep their written order, B before A.
         s.local_terminal.profiles = {
             {"z", "zsh -l", "zsh -l", "", "", {{"B", "2"}, {"A", "1"}}, ""}};
       }},
      {"one profile without a command refuses all",
       "[local_terminal]\nprofiles = [{ id = \"a\", command = \"sh\" }, { id = \"b\", command = \" "
       "\" }]\n",
       nullptr,
       {{"local_terminal.profiles", K::Profiles, 2}}},
      {"profiles as an array of tables",
       "[[local_terminal.profiles]]\nid = \"a\"\ncommand = \"sh\"\n",
       nullptr,
       {{"local_terminal.profiles", K::Profiles, 1}}},
      {"profile env with a number",
       "[local_terminal]\nprofiles = [{ id = \"a\", command = \"sh\", env = { A = 1 } }]\n",
       nullptr,
       {{"local_terminal.profiles", K::Profiles, 2}}},
      {"grants",
       "[extensions]\nenabled = [{ id = \"e\", allow = [\"net\"], hash = \"h\", off = [0, 3] }, { "
       "id = \"f\" }]\n",
       [](Settings& s) {
         // Only the id is needed for a grant. The numbers in off may be zero, but a negative one
         // refuses the list.
         s.extensions_enabled = {{"e", {"net"}, "h", {0, 3}}, {"f", {}, "", {}}};
       }},
      {"grant with a negative off",
       "[extensions]\nenabled = [{ id = \"e\", off = [-1] }]\n",
       nullptr,
       {{"extensions.enabled", K::Extensions, 2}}},
      {"grant with allow as text",
       "[extensions]\nenabled = [{ id = \"e\", allow = \"net\" }]\n",
       nullptr,
       {{"extensions.enabled", K::Extensions, 2}}},
  };
  for (const auto& c : cases) run(c);
}

TEST(SettingsRead, KeyBindings) {
  // Bindings are judged one by one, so a bad one does not take the others with it, and they are
  // reported in the order of the text. A plain letter without a modifier is no valid combination,
  // while a function key may stand alone. An id with a space or of 81 characters is refused as a
  // text. Unquoted tab.close becomes a table named tab, so the refusal names keys.tab.
  const Case cases[] = {
      {"quoted dotted id", "[keys]\n\"tab.close\" = \"ctrl+shift+w\"\n\"F\" = \"F5\"\n",
       [](Settings& s) {
         // The id keeps its case, but the combination does not depend on it: F5 in the text equals
         // f5 here.
         s.keys["tab.close"] = *KeyCombo::parse("ctrl+shift+w");
         s.keys["F"] = *KeyCombo::parse("f5");
       }},
      {"refusals in written order",
       "[keys]\nz = \"w\"\n\"a b\" = \"ctrl+a\"\n\"" + std::string(81, 'i') +
           "\" = \"ctrl+b\"\ntab.close = \"ctrl+w\"\nok = \"alt+x\"\n",
       [](Settings& s) { s.keys["ok"] = *KeyCombo::parse("alt+x"); },
       {{"keys.z", K::Key, 2},
        {"keys.a b", K::Text, 3},
        {"keys." + std::string(81, 'i'), K::Text, 4},
        {"keys.tab", K::Key, 5}}},
      {"keys not a table", "keys = 5\n", nullptr},
  };
  for (const auto& c : cases) run(c);
}

TEST(SettingsRead, LegacyRailOrder) {
  // The old key counts only when neither side is given and it differs from the old default order.
  // In the last row left is given, so order is ignored and right keeps its default.
  const Case cases[] = {
      {"the old default order is dropped",
       "[appearance.rail]\norder = [\"terminal\", \"files\", \"tunnels\", \"snippets\", "
       "\"separator\", \"web\", \"ai\", \"info\"]\n",
       nullptr},
      {"a custom order moves to the right rail",
       "[appearance.rail]\norder = [\"files\", \"terminal\"]\n",
       [](Settings& s) {
         // The whole order goes to the right side and left becomes empty. Tools the order does not
         // name follow in the old default order: after files and terminal come tunnels, snippets
         // and so on.
         s.rail.left = {};
         s.rail.right = {"files",     "terminal", "tunnels", "snippets",
                         "separator", "web",      "ai",      "info"};
       }},
      {"given sides win", "[appearance.rail]\norder = [\"files\"]\nleft = [\"files\"]\n",
       [](Settings& s) { s.rail.left = {"files"}; }},
  };
  for (const auto& c : cases) run(c);
}

TEST(SettingsRead, SyntaxErrorsAndMessages) {
  auto r = parse("[general]\n\n\n\n\n\nlanguage = \"zh\n");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().line, 7u);
  auto dup = parse("[ssh]\nterm = \"a\"\nterm = \"b\"\n");
  ASSERT_FALSE(dup);
  // The key given twice must not be named in the message, since it is text from the file.
  EXPECT_EQ(dup.error().message.find("term"), std::string::npos) << dup.error().message;

  // The backslash in the message escapes the inner quote, so the quoted part ends only at the last
  // one. Stopping early would let the rest of the value through.
  EXPECT_EQ(toml_error("cannot redefine 'secret \\' value' here", 3u),
            "line 3: cannot redefine '…' here");
  // One quoted letter is told by its kind; anything longer is replaced by an ellipsis inside its
  // own kind of quotes.
  EXPECT_EQ(toml_error("expected \"a\", saw \"pass\\\"word\"", std::nullopt),
            "expected a letter, saw \"…\"");
  // A quote that is never closed hides everything up to the end of the message.
  EXPECT_EQ(toml_error("unterminated 'abc", 1u), "line 1: unterminated '…'");
  // Single characters the parser names are told, by kind where they could be a value's.
  struct Named {
    const char* message;
    const char* text;
  } named[] = {
      {"expected '=', saw 'x'", "expected '=', saw a letter"},
      {"expected value-terminator, saw '7'", "expected value-terminator, saw a digit"},
      {"expected '\\n' after '\\r', saw EOF",
       "expected a line break after a carriage return, saw EOF"},
      {"expected space or tab, saw '\\t'", "expected space or tab, saw a tab"},
      {"expected ']', saw ','", "expected ']', saw ','"},
      {"expected '=', saw '\\u0007'", "expected '=', saw a control character"},
      {"expected '=', saw '\xc3\xa9'", "expected '=', saw '…'"},
  };
  // The last row is one character but two bytes in UTF-8, and it is replaced like a longer text.
  // The escapes for a tab or a control character reach the function as written-out text, backslash
  // included.
  for (const Named& n : named) EXPECT_EQ(toml_error(n.message, std::nullopt), n.text) << n.message;

  EXPECT_EQ(message_id(K::Range), "settings-diag_range");
  // Which arguments are given depends on the kind: a range gives its two limits, written as whole
  // numbers here, and the word list is joined into one text.
  auto args = message_args(Problem{K::Range, {}, -2, 8});
  EXPECT_EQ(args, (std::vector<std::pair<std::string, std::string>>{{"min", "-2"}, {"max", "8"}}));
  auto words = message_args(Problem{K::OneOf, {"dark", "light", "system"}, 0, 0});
  EXPECT_EQ(words[0].second, "dark | light | system");
}

}  // namespace
}  // namespace tarnwick::config::settings
