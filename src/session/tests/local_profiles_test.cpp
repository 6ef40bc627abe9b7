/*
 * Checks how detected shells and the user's own profiles become one list, how a profile becomes a
 * launch, and what text is typed for files dropped on a tab. from_found and from_own make the
 * profiles, all merges and orders them, and shown, default_profile and find choose among them. For
 * a drop, the profile's command selects a quoting style, and the paths are quoted by its rules and
 * joined with spaces. Most tests are tables, and their case name or command appears in a failure.
 */
#include "session/local_profiles.hpp"

#include <gtest/gtest.h>

namespace tarnwick::session::local {
namespace {

using Ids = std::vector<std::string>;

config::settings::LocalProfile own(std::string id, std::string command = "/bin/sh") {
  config::settings::LocalProfile p;
  p.id = id;
  p.name = "name " + id;
  p.command = std::move(command);
  return p;
}

// Fixed shells keep the results independent of what is installed. Tests count on bash being first,
// both as the natural default and as kShells[0].
const Shells kShells = {
    {"shell:/bin/bash", "bash", "/bin/bash -l"},
    {"shell:/bin/zsh", "zsh", "/bin/zsh"},
};

Ids ids(const std::vector<Profile>& list) {
  Ids out;
  for (const auto& p : list) out.push_back(p.id);
  return out;
}

TEST(LocalProfiles, MergedOrderHiddenAndDefault) {
  struct Case {
    const char* name;
    Ids order, hidden;
    std::string default_id;
    Ids all, shown;
    std::optional<std::string> default_profile;
  };
  // Without an order, detected shells come first, then own profiles as the settings list them.
  const Ids natural = {"shell:/bin/bash", "shell:/bin/zsh", "a", "b"};
  // An order moves the ids it names to the front and leaves the rest in natural order: {a, zsh, a}
  // gives a, zsh, bash, b. The default is looked for among the shown profiles, so when bash is
  // both default and hidden, zsh, the first one left, takes its place.
  const Case cases[] = {
      {"natural order", {}, {}, "", natural, natural, "shell:/bin/bash"},
      {"order first, rest natural",
       {"b", "shell:/bin/zsh"},
       {},
       "",
       {"b", "shell:/bin/zsh", "shell:/bin/bash", "a"},
       {"b", "shell:/bin/zsh", "shell:/bin/bash", "a"},
       "b"},
      {"id listed twice keeps its first place",
       {"a", "shell:/bin/zsh", "a"},
       {},
       "",
       {"a", "shell:/bin/zsh", "shell:/bin/bash", "b"},
       {"a", "shell:/bin/zsh", "shell:/bin/bash", "b"},
       "a"},
      {"hidden detected shell is not shown nor default",
       {},
       {"shell:/bin/bash"},
       "shell:/bin/bash",
       natural,
       {"shell:/bin/zsh", "a", "b"},
       "shell:/bin/zsh"},
      {"own profile cannot be hidden", {}, {"a"}, "a", natural, natural, "a"},
      {"unknown default gives the first", {}, {}, "nope", natural, natural, "shell:/bin/bash"},
  };
  for (const auto& c : cases) {
    Settings s;
    s.order = c.order;
    s.hidden = c.hidden;
    s.default_profile = c.default_id;
    s.profiles = {own("a"), own("b")};
    auto list = all(kShells, s);
    EXPECT_EQ(ids(list), c.all) << c.name;
    // all keeps hidden shells in the list and shown filters them out, so the two results differ
    // only in the case that hides a detected shell.
    EXPECT_EQ(ids(shown(list)), c.shown) << c.name;
    auto d = default_profile(kShells, s);
    EXPECT_EQ(d ? std::optional(d->id) : std::nullopt, c.default_profile) << c.name;
  }
}

// With an id, find returns that profile or nothing; a hidden or unknown id does not lead to the
// first profile as it does in default_profile. Without an id it gives the default.
TEST(LocalProfiles, FindHasNoFallback) {
  Settings s;
  s.hidden = {"shell:/bin/zsh"};
  s.profiles = {own("a")};
  EXPECT_EQ(find(std::nullopt, kShells, s)->id, "shell:/bin/bash");
  EXPECT_EQ(find("a", kShells, s)->id, "a");
  EXPECT_FALSE(find("shell:/bin/zsh", kShells, s));
  EXPECT_FALSE(find("missing", kShells, s));
  Settings none;
  // Both shells are hidden and there are no own profiles, so not even a default is left.
  none.hidden = {"shell:/bin/bash", "shell:/bin/zsh"};
  EXPECT_FALSE(find(std::nullopt, kShells, none));
}

TEST(LocalProfiles, FromFoundAndOwn) {
  auto f = from_found(kShells[0]);
  EXPECT_EQ(f, (Profile{"shell:/bin/bash",
                        "bash",
                        "/bin/bash -l",
                        "terminal",
                        {},
                        "",
                        std::nullopt,
                        true,
                        false,
                        false}));

  struct Case {
    const char* name;
    std::string command, dir, icon;
    std::optional<std::string> want_dir;
    std::string want_icon;
    bool wsl;
  };
  // The folder is trimmed, and one of blanks alone counts as not set. Whether it is wsl depends on
  // the program name, ignoring case, folder and .exe; wsl as an argument doesn't count, and a
  // command with an unclosed quote has no program to compare.
  const Case cases[] = {
      {"plain", "/bin/sh", "  /srv/x \t", "star", "/srv/x", "star", false},
      {"blank folder and empty icon", "/bin/sh", "   ", "", std::nullopt, "terminal", false},
      {"wsl", "wsl -d Debian", "", "", std::nullopt, "terminal", true},
      {"wsl.exe any case", "\"C:\\Windows\\System32\\WSL.EXE\"", "", "", std::nullopt, "terminal",
       true},
      {"wsl as an argument only", "/bin/sh wsl", "", "", std::nullopt, "terminal", false},
      {"unsplittable", "'wsl", "", "", std::nullopt, "terminal", false},
  };
  for (const auto& c : cases) {
    config::settings::LocalProfile p = own("x", c.command);
    p.dir = c.dir;
    p.icon = c.icon;
    // Environment and startup are the same in every case, as they must pass through untouched.
    p.env = {{"A", "1"}};
    p.startup = "cd /tmp";
    auto got = from_own(p);
    EXPECT_EQ(got.dir, c.want_dir) << c.name;
    EXPECT_EQ(got.icon, c.want_icon) << c.name;
    EXPECT_EQ(got.wsl, c.wsl) << c.name;
    EXPECT_EQ(got.startup, "cd /tmp") << c.name;
    EXPECT_EQ(got.env, p.env) << c.name;
    EXPECT_FALSE(got.detected || got.hidden) << c.name;
  }
}

TEST(LocalProfiles, SpecEnvironmentAndFolder) {
  Profile p = from_found(kShells[0]);
  p.env = {{"TERM", "vt100"}, {"X", "y"}};
  auto s = launch(p, 100, 30, std::filesystem::path("/home/u"));
  EXPECT_EQ(s.command, "/bin/bash -l");
  using Env = std::vector<std::pair<std::string, std::string>>;
  // The profile's variables follow the built-in ones and nothing is merged: TERM appears twice,
  // with the profile's vt100 after xterm-256color. The order matters, since whoever applies the
  // list in sequence ends up with the profile's value.
  EXPECT_EQ(s.env, (Env{{"COLORTERM", "truecolor"},
                        {"TERM_PROGRAM", "TarnwickTerminal"},
                        {"TERM", "xterm-256color"},
                        {"TERM", "vt100"},
                        {"X", "y"}}));
  EXPECT_EQ(s.dir, "/home/u");
  EXPECT_EQ(s.cols, 100);
  EXPECT_EQ(s.rows, 30);
  // With neither a profile folder nor a home there is no folder at all, not an empty one.
  EXPECT_FALSE(launch(p, 1, 1, std::nullopt).dir);
  p.dir = "/srv";
  // The profile's own folder goes before the home that is passed in.
  EXPECT_EQ(launch(p, 1, 1, std::filesystem::path("/home/u")).dir, "/srv");
}

TEST(LocalProfiles, ProgramAndIcon) {
  EXPECT_EQ(program("/usr/bin/fish -l"), "fish");
  // The quotes hold the path together; splitting at the space would give the wrong program.
  EXPECT_EQ(program("\"/opt/my shells/zsh\""), "zsh");
  EXPECT_EQ(program("bash"), "bash");
  // A command that can't be split gives an empty name, not an error.
  EXPECT_EQ(program("'unclosed"), "");
  EXPECT_EQ(icon_static("database"), "database");
  // Icon names are matched exactly, including case, and what isn't known becomes terminal.
  EXPECT_EQ(icon_static("Database"), "terminal");
  EXPECT_EQ(icon_static(""), "terminal");
}

TEST(LocalQuoting, QuoteStyles) {
  struct Case {
    std::string command;
    QuoteStyle style;
  };
  // The program name picks the style, ignoring case and folder, with Posix for everything unknown,
  // even an empty command. For cmd the switches count as well: they may be glued together
  // (/q/v:on/k), the last /v wins, and /c ends them, so a /v:on after it belongs to the command
  // being run.
  const Case cases[] = {
      {"/bin/bash -l", QuoteStyle::Posix},
      {"", QuoteStyle::Posix},
      {"pwsh -NoLogo", QuoteStyle::PowerShell},
      {"C:\\Windows\\PowerShell.EXE", QuoteStyle::PowerShell},
      {"  \"C:\\Program Files\\PowerShell\\7\\pwsh.exe\" -NoLogo", QuoteStyle::PowerShell},
      {"cmd.exe", QuoteStyle::Cmd},
      {"cmd /V:ON", QuoteStyle::CmdDelayed},
      {"cmd.exe /q/v:on/k", QuoteStyle::CmdDelayed},
      {"cmd /v:on /v:off", QuoteStyle::Cmd},
      {"cmd /c /v:on", QuoteStyle::Cmd},
      {"cmd\xe2\x80\x83/v:on", QuoteStyle::CmdDelayed},  // an em space separates too
      {"cmdx /v:on", QuoteStyle::Posix},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_style(c.command), c.style) << c.command;
}

TEST(LocalQuoting, Rules) {
  struct Case {
    const char* name;
    std::string (*fn)(std::string_view);
    std::string in, out;
  };
  // cmd_quote takes a second argument, so these wrappers fit it to the table's function pointer;
  // they can convert to one because they capture nothing.
  auto cmd = [](std::string_view t) { return cmd_quote(t, false); };
  auto cmd_bang = [](std::string_view t) { return cmd_quote(t, true); };
  // Posix closes the quotes for an apostrophe, adds \' and opens them again; PowerShell doubles
  // it, typographic quotes included. Cmd puts a percent sign outside the quotes behind a caret:
  // 100%\x becomes "100"^%"\x", and a percent at either end leaves an empty pair "". With delayed
  // expansion, ! and ^ each get a caret inside the quotes.
  const Case cases[] = {
      {"posix safe", posix_quote, "/home/u/notes.txt", "/home/u/notes.txt"},
      {"posix safe punctuation", posix_quote, "a+b:c@d%e=f_g-h.i", "a+b:c@d%e=f_g-h.i"},
      {"posix space and apostrophe", posix_quote, "/home/u/My File's.txt",
       "'/home/u/My File'\\''s.txt'"},
      {"posix empty", posix_quote, "", "''"},
      {"posix non-ascii", posix_quote, "/tmp/caf\xc3\xa9", "'/tmp/caf\xc3\xa9'"},
      {"posix shell characters", posix_quote, "$(x)`y`;&", "'$(x)`y`;&'"},
      {"powershell apostrophe", powershell_quote, "C:\\a'b.txt", "'C:\\a''b.txt'"},
      {"powershell typographic quotes", powershell_quote,
       "a\xe2\x80\x98"
       "b\xe2\x80\x99",
       "'a\xe2\x80\x98\xe2\x80\x98"
       "b\xe2\x80\x99\xe2\x80\x99'"},
      {"powershell dollar kept", powershell_quote, "$env:x", "'$env:x'"},
      {"cmd percent", cmd, "C:\\100%\\x.txt", "\"C:\\100\"^%\"\\x.txt\""},
      {"cmd percent at the ends", cmd, "%a%%", "\"\"^%\"a\"^%\"\"^%\"\""},
      {"cmd empty", cmd, "", "\"\""},
      {"cmd keeps bang without delayed expansion", cmd, "a!b^c", "\"a!b^c\""},
      {"cmd delayed bang and caret", cmd_bang, "a!b^c", "\"a^!b^^c\""},
      {"wsl drive", wsl_path, "C:\\Users\\u\\a b.txt", "/mnt/c/Users/u/a b.txt"},
      {"wsl other", wsl_path, "\\\\server\\share", "//server/share"},
      {"wsl no drive", wsl_path, "1:\\x", "1:/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.name;
}

TEST(LocalQuoting, Dropped) {
  struct Case {
    const char* name;
    std::string command;
    std::vector<std::filesystem::path> paths;
    std::string text;
  };
  // Delayed expansion handles carets only in a line that has a bang, so the whole drop is looked
  // at, not each path: b^.txt stays as it is alone, but becomes b^^.txt next to a!.txt. For wsl
  // the path is translated first and then quoted the Posix way. The byte FF is not valid UTF-8 and
  // turns into the replacement character EF BF BD.
  const Case cases[] = {
      {"posix one", "/bin/bash", {"/home/u/notes.txt"}, "/home/u/notes.txt"},
      {"posix two",
       "/bin/bash",
       {"/home/u/notes.txt", "/home/u/My File's.txt"},
       "/home/u/notes.txt '/home/u/My File'\\''s.txt'"},
      {"powershell", "C:\\pwsh.exe", {"C:\\a'b.txt"}, "'C:\\a''b.txt'"},
      {"cmd", "cmd.exe", {"C:\\100%\\x.txt"}, "\"C:\\100\"^%\"\\x.txt\""},
      {"cmd delayed with a bang",
       "cmd /v:on",
       {"C:\\a!.txt", "C:\\b^.txt"},
       "\"C:\\a^!.txt\" \"C:\\b^^.txt\""},
      {"cmd delayed without a bang", "cmd /v:on", {"C:\\b^.txt"}, "\"C:\\b^.txt\""},
      {"cmd delayed after /c stays off", "cmd /c x /v:on", {"C:\\a!.txt"}, "\"C:\\a!.txt\""},
      {"wsl", "wsl", {"C:\\Users\\u\\a b.txt"}, "'/mnt/c/Users/u/a b.txt'"},
      {"invalid bytes replaced", "/bin/sh", {std::string("/tmp/a\xff")}, "'/tmp/a\xef\xbf\xbd'"},
      {"nothing", "/bin/sh", {}, ""},
  };
  for (const auto& c : cases) {
    config::settings::LocalProfile p;
    p.id = "x";
    p.command = c.command;
    // An empty drop succeeds with empty text; only a refused path gives an error.
    auto got = dropped(c.paths, from_own(p));
    ASSERT_TRUE(got.ok()) << c.name;
    EXPECT_EQ(*got, c.text) << c.name;
  }
}

// Quoting can't help here, because the terminal or the shell's line editor acts on a control
// character as it arrives, before the shell looks at quotes.
TEST(LocalQuoting, DropWithControlCharactersIsRefused) {
  Profile p = from_found(kShells[0]);
  // A newline would enter the line, ESC[201~ would end a bracketed paste early, and a tab could
  // trigger completion. C2 9B is the UTF-8 form of a C1 control, so checking for bytes below 0x20
  // is not enough.
  const std::string names[] = {"/tmp/a\nrm -rf ~", "/tmp/\x1b[201~x", "/tmp/a\tb", "/tmp/del\x7f",
                               "/tmp/c1\xc2\x9b"};
  for (const auto& n : names) {
    // One bad name refuses the whole drop, good paths included, and the error names the bad path,
    // not the first one.
    auto got = dropped({"/tmp/ok", std::filesystem::path(n)}, p);
    ASSERT_FALSE(got.ok()) << n;
    EXPECT_EQ(got.error().path, n);
  }
}

}  // namespace
}  // namespace tarnwick::session::local
