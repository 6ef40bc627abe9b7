// The Local terminals page's rules: environment lines, new profile ids, the dragged order, the
// switch of a detected shell, deleting the default, and what the profile form stores.

#include <gtest/gtest.h>

#include "session/local_profiles.hpp"
#include "terminal/settings/local_terminal.hpp"

namespace tarnwick::settings::local_terminal {
namespace {

using config::settings::LocalProfile;
using config::settings::LocalTerminal;

// An empty Env and std::nullopt are different answers: blank text is a valid, empty environment,
// while one bad line refuses the whole text. "A=1\nJUSTTEXT" therefore gives nothing, not the A
// that came before the mistake.
TEST(LocalEnv, ParsesNameValueLines) {
  struct Case {
    std::string text;
    std::optional<Env> want;
  };
  // A line splits at its first '=', so PATH keeps "/a=/b" whole. Space around the line and before
  // the '=' goes, but space right after the '=' belongs to the value: "B = two" gives " two". A
  // repeated name stays as two pairs in the order typed.
  const std::vector<Case> cases{
      {"", Env{}},
      {"\n  \n\t\n", Env{}},
      {"A=1\nB = two", Env{{"A", "1"}, {"B", " two"}}},
      {"PATH=/a=/b", Env{{"PATH", "/a=/b"}}},
      {"X=", Env{{"X", ""}}},
      {"A=1\r\nB=2\r\n", Env{{"A", "1"}, {"B", "2"}}},
      {"  K=v  ", Env{{"K", "v"}}},
      {"A=1\nA=2", Env{{"A", "1"}, {"A", "2"}}},
      {"MY VAR=1", std::nullopt},
      {"=1", std::nullopt},
      {"A=1\nJUSTTEXT", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_env(c.text), c.want) << c.text;
}

TEST(LocalIds, OneMoreThanTheLargestCustomNumber) {
  struct Case {
    std::vector<std::string> ids;
    std::string want;
  };
  // A suffix counts when it reads as a number up to 4294967295, so "007" and "+7" both count as 7
  // and lead to 8. An empty, lettered or negative suffix, or 4294967296, is passed over as if the
  // id were not there.
  const std::vector<Case> cases{
      {{}, "custom-1"},
      {{"custom-3", "custom-10"}, "custom-11"},
      {{"custom-", "custom-x", "custom--1", "custom-4294967296", "mine"}, "custom-1"},
      {{"custom-007"}, "custom-8"},
      {{"custom-+7"}, "custom-8"},
      // The numbers are used up at the top: the smallest free one, never an id in use.
      {{"custom-4294967295", "custom-1", "custom-2"}, "custom-3"},
      {{"custom-4294967295"}, "custom-1"},
  };
  for (const auto& c : cases) {
    std::vector<LocalProfile> own;
    for (const auto& id : c.ids) own.push_back(LocalProfile{.id = id});
    EXPECT_EQ(new_profile_id(own), c.want) << ::testing::PrintToString(c.ids);
  }
}

TEST(LocalOrder, MovingARowStoresTheWholeList) {
  const std::vector<std::string> ids{"A", "B", "C", "D"};
  struct Case {
    std::size_t from, to;
    std::vector<std::string> order;  // empty: unchanged
  };
  // The second index is where the row ends up once it has been taken out: moving 0 to 2 in A B C D
  // gives B C A D. A move onto itself or an index outside the list is refused.
  const std::vector<Case> cases{
      {0, 2, {"B", "C", "A", "D"}},
      {3, 1, {"A", "D", "B", "C"}},
      {2, 2, {}},
      {0, 4, {}},
      {9, 0, {}},
  };
  for (const auto& c : cases) {
    LocalTerminal s;
    // This id is not among the rows, so it shows both outcomes: a refused move leaves it in place,
    // and a real move replaces the stored order with the full list.
    s.order = {"kept"};
    const bool moved = move_profile(s, ids, c.from, c.to);
    EXPECT_EQ(moved, !c.order.empty());
    EXPECT_EQ(s.order, moved ? c.order : std::vector<std::string>{"kept"});
  }
}

TEST(LocalOrder, ToggleTakesOneOccurrenceAtATime) {
  LocalTerminal s;
  s.hidden = {"shell:/bin/zsh", "x", "shell:/bin/zsh"};
  toggle_profile(s, "shell:/bin/zsh");
  EXPECT_EQ(s.hidden, (std::vector<std::string>{"x", "shell:/bin/zsh"}));
  // This removes the second occurrence, leaving just "x". The next toggle finds none and appends
  // the id, which is why the list ends as it was after the first call.
  toggle_profile(s, "shell:/bin/zsh");
  toggle_profile(s, "shell:/bin/zsh");
  EXPECT_EQ(s.hidden, (std::vector<std::string>{"x", "shell:/bin/zsh"}));
}

TEST(LocalOrder, DeletingTheDefaultEmptiesIt) {
  LocalTerminal s;
  s.profiles = {LocalProfile{.id = "custom-1", .name = "a", .command = "sh"},
                LocalProfile{.id = "custom-2", .name = "b", .command = "sh"}};
  // The id is listed twice because deleting has to take out both occurrences.
  s.order = {"custom-2", "custom-1", "custom-2"};
  s.default_profile = "custom-2";
  s.hidden = {"custom-2"};
  delete_profile(s, "custom-2");
  EXPECT_EQ(s.profiles.size(), 1u);
  EXPECT_EQ(s.order, (std::vector<std::string>{"custom-1"}));
  EXPECT_EQ(s.default_profile, "");
  // The hidden entry outlives the profile; deletion does not clean this list.
  EXPECT_EQ(s.hidden, (std::vector<std::string>{"custom-2"}));
  // No detected shells are passed in, so the fallback for an empty default has to come from the
  // remaining own profile.
  const auto def = session::local::default_profile({}, s);
  ASSERT_TRUE(def);
  EXPECT_EQ(def->id, "custom-1");
}

TEST(LocalForm, SavingChecksThenStores) {
  LocalTerminal s;
  LocalForm f;
  f.name = "  Work  ";
  // A command of spaces counts as missing, since the fields are trimmed before the check.
  f.command = "   ";
  EXPECT_EQ(save_form(f, s), i18n::Key::settings_local_missing);
  f.command = "bash --noprofile --norc";
  f.env = "FOO=bar\nBAD LINE";
  EXPECT_EQ(save_form(f, s), i18n::Key::settings_local_bad_env);
  // Neither refused save may leave a half-made profile behind.
  EXPECT_TRUE(s.profiles.empty());

  f.env = "FOO=bar";
  f.dir = " /tmp ";
  // Leading blank lines and the space at the end go, and CRLF becomes LF, so what is stored is "cd
  // /tmp\nls".
  f.startup = "\n\ncd /tmp\r\nls  \n";
  EXPECT_EQ(save_form(f, s), std::nullopt);
  ASSERT_EQ(s.profiles.size(), 1u);
  // This reference points into the vector, so it must not be read after the push_back below, which
  // may move the elements.
  const LocalProfile& p = s.profiles[0];
  EXPECT_EQ(p.id, "custom-1");
  EXPECT_EQ(p.name, "Work");
  EXPECT_EQ(p.dir, "/tmp");
  EXPECT_EQ(p.icon, "terminal");
  EXPECT_EQ(p.env, (Env{{"FOO", "bar"}}));
  EXPECT_EQ(p.startup, "cd /tmp\nls");

  // An edit keeps the id and the place; an edit of a profile deleted meanwhile adds it again.
  s.profiles.push_back(LocalProfile{.id = "custom-5", .name = "z", .command = "zsh"});
  LocalForm edit = form_of("custom-1", session::local::from_own(s.profiles[0]));
  EXPECT_EQ(edit.env, "FOO=bar");
  edit.name = "Renamed";
  EXPECT_EQ(save_form(edit, s), std::nullopt);
  EXPECT_EQ(s.profiles[0].id, "custom-1");
  EXPECT_EQ(s.profiles[0].name, "Renamed");
  // Only "custom-5" is left now. Saving the form that is still open brings back "custom-1" at the
  // end instead of counting on to "custom-6".
  s.profiles.erase(s.profiles.begin());
  EXPECT_EQ(save_form(edit, s), std::nullopt);
  EXPECT_EQ(s.profiles.back().id, "custom-1");
}

TEST(LocalForm, ACopyIsANewProfileNamedAfterItsSource) {
  // The word "copy" in the name is translated text, so the locale is fixed before the form is
  // made.
  i18n::set_locale(i18n::Locale::english());
  session::local::Profile shell;
  shell.id = "shell:/bin/bash";
  shell.name = "bash";
  shell.command = "/bin/bash";
  shell.icon = "";
  shell.detected = true;
  shell.env = {{"A", "1"}, {"B", "2"}};
  // Without an id the form is a new profile, even though its fields come from an existing one.
  // Saving then picks a fresh id: the largest is 2, so it becomes "custom-3".
  const LocalForm f = form_of(std::nullopt, shell);
  EXPECT_FALSE(f.editing);
  EXPECT_EQ(f.name, "bash copy");
  EXPECT_EQ(f.command, "/bin/bash");
  EXPECT_EQ(f.icon, "terminal");
  EXPECT_EQ(f.env, "A=1\nB=2");
  LocalTerminal s;
  s.profiles = {LocalProfile{.id = "custom-2", .name = "x", .command = "sh"}};
  EXPECT_EQ(save_form(f, s), std::nullopt);
  EXPECT_EQ(s.profiles.back().id, "custom-3");
}

}  // namespace
}  // namespace tarnwick::settings::local_terminal
