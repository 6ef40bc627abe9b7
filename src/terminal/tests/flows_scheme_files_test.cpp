/*
 * Follows colour schemes through their files: names made fit for a path, export as Windows
 * Terminal JSON, reading such files back, and deletion together with the settings that named the
 * scheme. The shell tests hand an already answered picker to `export_scheme` or call
 * `ask_delete_scheme`, then look at the notice or question, the disk and the settings. A failed
 * export or deletion must show up in the window. The reader and the name functions are tested
 * without a shell.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "flows_fixture.hpp"
#include "terminal/app/flows/schemes.hpp"
#include "terminal/schemes/formats.hpp"
#include "terminal/schemes/scheme_files.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/settings/dialog.hpp"

namespace tarnwick::app::testing {
namespace {

using config::settings::SchemeChoice;
using Choice = decltype(SchemeChoice{}.choice);
using dialogs::confirm::Accept;
using dialogs::confirm::Decline;

namespace store = ::tarnwick::schemes;

// A picker that has answered already.
base::Answer<std::filesystem::path> picked(std::filesystem::path to) {
  // The reply is sent before the answer is returned, so the export finds its path without a file
  // dialog or a wait.
  auto [reply, answer] = base::oneshot<std::filesystem::path>();
  reply.send(std::move(to));
  return std::move(answer);
}

// The colours are those of the dark built-in under another name and path. The files the deletion
// tests write hold just a name line, as the scheme itself is passed in from here.
store::UserScheme user_file(std::string name, std::filesystem::path file) {
  auto s = user_schemes::to_user(theme::TARNWICK_DARK);
  s.name = std::move(name);
  s.file = std::move(file);
  return s;
}

// Gives an empty string when the file cannot be opened, which the JSON parse then rejects by
// throwing.
std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// In "../x/y" the leading dots go and each slash becomes an underscore, giving "_x_y", so the name
// cannot lead out of its folder. A name of blanks has nothing left and becomes "scheme". Letters
// outside ASCII stay.
TEST(FlowsSchemeFiles, FileNamesAreSafeAndExportsEndInJson) {
  struct Case {
    std::string name, file, exported;
  } cases[] = {
      {"Solarized", "Solarized.toml", "Solarized.json"},
      {"a.toml", "a.toml.toml", "a.json.json"},
      {"../x/y", "_x_y.toml", "_x_y.json"},
      {"  ", "scheme.toml", "scheme.json"},
      {"what? \"now\"", "what_ _now_.toml", "what_ _now_.json"},
      {"日常 Dark", "日常 Dark.toml", "日常 Dark.json"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store::file_name(c.name), c.file) << c.name;
    EXPECT_EQ(schemes::export_file_name(c.name), c.exported) << c.name;
  }
}

TEST(FlowsSchemeFiles, AnExportIsWholeWindowsTerminalJsonAndFailuresAreShown) {
  FlowsShell f;
  const auto win = f.open(f.workspace({live_terminal()}));
  const auto to = f.dir.path() / "dark.json";
  // The old text is not JSON, so `parse` below would throw if the export were appended to it.
  std::ofstream(to) << "an older, longer file that the export replaces completely";
  f.shell->export_scheme(user_schemes::to_user(theme::TARNWICK_DARK), picked(to), win);
  const auto j = nlohmann::json::parse(read(to));
  EXPECT_EQ(j["name"], std::string(theme::TARNWICK_DARK.name));
  const auto& bg = theme::TARNWICK_DARK.background;
  // Room for '#', six hex digits and the closing zero.
  char want[8];
  std::snprintf(want, sizeof want, "#%02X%02X%02X", bg.r(), bg.g(), bg.b());
  EXPECT_EQ(j["background"], want);
  for (const char* key : {"foreground", "cursorColor", "selectionBackground", "black",
                          "brightWhite", "purple", "brightPurple"}) {
    ASSERT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j[key].get<std::string>().size(), 7u) << key;
  }
  // The notice names the file, and has only its OK.
  ASSERT_TRUE(f.question(win));
  EXPECT_FALSE(f.question(win)->shows_cancel());
  EXPECT_FALSE(f.question(win)->decline_button());
  EXPECT_TRUE(f.answer(win, Accept{}));
  EXPECT_FALSE(f.question(win));

  // A folder that is not there: the error is shown, nothing is written.
  const auto nowhere = f.dir.path() / "missing" / "x.json";
  f.shell->export_scheme(user_schemes::to_user(theme::TARNWICK_LIGHT), picked(nowhere), win);
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  ASSERT_TRUE(f.shell->stack(win));
  EXPECT_FALSE(f.shell->stack(win)->empty());
}

TEST(FlowsSchemeFiles, WindowsTerminalFilesReadBackOrSayWhyNot) {
  // The expected messages include literal English text, so the locale must not depend on the
  // machine.
  i18n::set_locale(i18n::Locale::english());
  tarnwick::testing::TempDir dir{"tarnwick-scheme-read"};
  auto write = [&](const char* name, const std::string& text) {
    const auto p = dir.path() / name;
    std::ofstream(p) << text;
    return p;
  };
  // What the export writes reads back as the same colours.
  const auto dark_scheme = user_schemes::to_user(theme::TARNWICK_DARK);
  const auto dark = write("dark.json", store::formats::to_windows_terminal(dark_scheme));
  auto back = store::formats::read_file(dark);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->schemes.size(), 1u);
  EXPECT_EQ(back->schemes[0].name, std::string(theme::TARNWICK_DARK.name));
  // The theme packs one more byte at the low end than the scheme that was read, so the shift drops
  // it before comparing: 0x112233ff >> 8 is 0x112233. The same holds for the sixteen ANSI colours.
  EXPECT_EQ(back->schemes[0].background, theme::TARNWICK_DARK.background.value >> 8);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(back->schemes[0].ansi[i], theme::TARNWICK_DARK.ansi[i].value >> 8) << i;
  }

  // A settings file with comments and two schemes gives both, in order.
  std::string one =
      store::formats::to_windows_terminal(user_schemes::to_user(theme::TARNWICK_LIGHT));
  std::string two = one;
  // The copy differs from the first by name alone, which is what shows the order of the result.
  // The name has to be found: `replace` at `npos` throws.
  two.replace(two.find(std::string(theme::TARNWICK_LIGHT.name)), theme::TARNWICK_LIGHT.name.size(),
              "Second");
  auto both = store::formats::read_file(
      write("settings.json", "// my terminal\n{\"schemes\": [" + one + "," + two + "]}"));
  ASSERT_TRUE(both);
  ASSERT_EQ(both->schemes.size(), 2u);
  EXPECT_EQ(both->schemes[1].name, "Second");

  std::string no_red = one;
  // Cuts out the whole entry with its comma, 17 characters whatever the colour, since a colour is
  // written as '#' and six digits. The rest stays valid JSON, so the reader complains about the
  // missing colour and not about the syntax.
  no_red.erase(no_red.find("\"red\""), std::string("\"red\": \"#123456\",").size());
  struct Case {
    const char* what;
    std::filesystem::path file;
    std::string text;
  } cases[] = {
      {"not JSON at all", write("junk.json", "<plist>"),
       std::string(i18n::t(i18n::Key::scheme_err_format))},
      // A lone object is taken for one scheme, so what it lacks first is named.
      {"JSON without a scheme", write("other.json", "{\"profiles\": []}"),
       "The color “Background” is missing."},
      {"JSON that is not an object", write("number.json", "42"),
       std::string(i18n::t(i18n::Key::scheme_err_format))},
      {"a colour missing", write("nored.json", no_red), "The color “Red” is missing."},
      {"no such file", dir.path() / "missing.json", "the file does not exist"},
  };
  for (const auto& c : cases) {
    auto r = store::formats::read_file(c.file);
    ASSERT_FALSE(r) << c.what;
    EXPECT_EQ(schemes::scheme_error_text(r.error()), c.text) << c.what;
  }
}

TEST(FlowsSchemeFiles, DeletingAsksFirstAndTheSettingsFallBack) {
  FlowsShell f;
  const auto win = f.open(f.workspace({live_terminal()}));
  const auto folder = f.dir.path() / "schemes";
  std::filesystem::create_directories(folder);
  const auto file = folder / "Mine.toml";
  std::ofstream(file) << "name = \"Mine\"\n";
  f.flows->update_setting(*f.shell, [](config::Settings& s) {
    // The two halves differ in letter case, so both fall back only if names are compared without
    // regard to it.
    s.terminal_scheme.choice = SchemeChoice::Follow{"Mine", "mine"};
  });

  f.shell->ask_delete_scheme(user_file("Mine", file), "Mine", win);
  ASSERT_TRUE(f.question(win));
  EXPECT_TRUE(f.answer(win, Decline{}));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(f.shell->settings().terminal_scheme.choice,
            Choice(SchemeChoice::Follow{"Mine", "mine"}));

  f.shell->ask_delete_scheme(user_file("Mine", file), "Mine", win);
  EXPECT_TRUE(f.answer(win, Accept{}));
  EXPECT_FALSE(std::filesystem::exists(file));
  // Both names matched (letter case aside): each falls back to its own default, on disk too.
  const SchemeChoice::Follow fallback{"Tarnwick Dark", "Tarnwick Light"};
  EXPECT_EQ(f.shell->settings().terminal_scheme.choice, Choice(fallback));
  // Loads the settings anew from the folder, since a change held in memory alone would be lost at
  // the next start.
  EXPECT_EQ(config::SettingsFile::load(f.dir.path()).settings.terminal_scheme.choice,
            f.shell->settings().terminal_scheme.choice);

  // A file that cannot be removed (here a folder with something in it): the error is shown and
  // the settings stay.
  const auto stuck = folder / "Stuck.toml";
  // Removing a single path fails on a folder with contents even for a user whom permission bits do
  // not stop.
  std::filesystem::create_directories(stuck / "inside");
  f.flows->update_setting(
      *f.shell, [](config::Settings& s) { s.terminal_scheme.choice = SchemeChoice::One{"Stuck"}; });
  f.shell->ask_delete_scheme(user_file("Stuck", stuck), "Stuck", win);
  EXPECT_TRUE(f.answer(win, Accept{}));
  EXPECT_TRUE(std::filesystem::exists(stuck));
  ASSERT_TRUE(f.shell->stack(win));
  EXPECT_FALSE(f.shell->stack(win)->empty());
  // A scheme still on disk must stay selected, so the settings may change only once the removal
  // has succeeded.
  EXPECT_EQ(f.shell->settings().terminal_scheme.choice, Choice(SchemeChoice::One{"Stuck"}));
}

// The settings dialog open on the scheme being deleted: its page falls back like the file, and
// Apply has nothing left to do.
TEST(FlowsSchemeFiles, DeletingTheSchemeInUseLeavesTheDialogNothingToApply) {
  FlowsShell f;
  const auto win = f.open(f.workspace({live_terminal()}));
  const auto folder = f.dir.path() / "schemes";
  std::filesystem::create_directories(folder);
  const auto file = folder / "Mine.toml";
  std::ofstream(file) << "name = \"Mine\"\n";
  // The choice is stored before the dialog opens, so its working copy starts out equal to the
  // settings and `dirty` is false. A difference found later then comes from the deletion.
  f.flows->update_setting(
      *f.shell, [](config::Settings& s) { s.terminal_scheme.choice = SchemeChoice::One{"Mine"}; });
  f.flows->open_settings(*f.shell, win, static_cast<int>(settings::Page::ColorSchemes));
  f.settle();
  auto d = f.flows->settings_dialog(*f.shell);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->dirty());

  f.shell->ask_delete_scheme(user_file("Mine", file), "Mine", win);
  EXPECT_TRUE(f.answer(win, Accept{}));
  // A single choice falls back to the dark default. The dialog's working copy and the stored
  // settings must change together; if one lagged, `dirty` would report an edit the user never
  // made.
  EXPECT_EQ(d->working().terminal_scheme.choice, Choice(SchemeChoice::One{"Tarnwick Dark"}));
  EXPECT_EQ(f.shell->settings().terminal_scheme.choice, d->working().terminal_scheme.choice);
  EXPECT_FALSE(d->dirty()) << "the file holds the fallback already";
}

}  // namespace
}  // namespace tarnwick::app::testing
