/*
 * Checks the rules for scheme names without opening a window or a file: how settings follow a
 * renamed or deleted scheme, how a copy finds a free name, and how a built-in is looked up.
 * Matching ignores letter case and outer blanks, and most of the expected values rest on that.
 */
#include <gtest/gtest.h>

#include <set>

#include "i18n/i18n.hpp"
#include "terminal/app/flows/schemes.hpp"
#include "terminal/schemes/renames.hpp"
#include "terminal/schemes/scheme_files.hpp"
#include "terminal/schemes/user_schemes.hpp"

namespace tarnwick::app::schemes {
namespace {

using Choice = config::settings::SchemeChoice;

config::Settings with(Choice::One one) {
  config::Settings s;
  s.terminal_scheme.choice = one;
  return s;
}
config::Settings with(Choice::Follow pair) {
  config::Settings s;
  s.terminal_scheme.choice = pair;
  return s;
}

// A missing new name means deletion, and a missing `want` means that the settings do not name the
// scheme and no changed copy comes back. In a pair just the matching half changes: deleting
// "paper" from Mine and Paper gives Mine and Tarnwick Light.
TEST(FlowsSchemes, SettingsFollowARenameOrFallBackWhenASchemeGoes) {
  struct Case {
    const char* name;
    config::Settings settings;
    const char* old_name;
    std::optional<std::string> new_name;
    std::optional<Choice> want;
  } cases[] = {
      {"the single scheme deleted", with(Choice::One{"Mine"}), "mine", std::nullopt,
       Choice{Choice::One{"Tarnwick Dark"}}},
      {"only the dark one of a pair renamed", with(Choice::Follow{"Mine", "Paper"}), " MINE ",
       "Night", Choice{Choice::Follow{"Night", "Paper"}}},
      {"the light one deleted", with(Choice::Follow{"Mine", "Paper"}), "paper", std::nullopt,
       Choice{Choice::Follow{"Mine", "Tarnwick Light"}}},
      {"a change of letter case is a rename", with(Choice::One{"foo"}), "foo", "Foo",
       Choice{Choice::One{"Foo"}}},
      {"a scheme no setting names", with(Choice::One{"Mine"}), "Other", "New", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = ::tarnwick::schemes::renamed(c.settings, c.old_name, c.new_name);
    // Equal presence is asserted first, so `*c.want` is valid whenever `got` is.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
    if (got) {
      EXPECT_EQ(got->terminal_scheme, *c.want) << c.name;
    }
  }
}

TEST(FlowsSchemes, CopiesGetTheFirstFreeName) {
  i18n::set_locale(i18n::Locale::english());
  std::set<std::string> names{"solarized (COPY)", "Other"};
  auto taken = [&](std::string_view n) {
    for (const auto& have : names) {
      if (same_name(have, n)) return true;
    }
    return false;
  };
  // "solarized (COPY)" occupies "Solarized (copy)", so numbering starts at 2; once that name is
  // added too, 3 is next.
  EXPECT_EQ(copy_name("Solarized", taken), "Solarized (copy) (2)");
  names.insert("Solarized (copy) (2)");
  EXPECT_EQ(copy_name("Solarized", taken), "Solarized (copy) (3)");
  EXPECT_EQ(copy_name("Dracula", taken), "Dracula (copy)");
  // `unique_name` asks whether a name is usable, the reverse of what `copy_name` asks.
  auto usable = [&](std::string_view n) { return !taken(n); };
  EXPECT_EQ(::tarnwick::schemes::unique_name("  Other ", {}, usable), "Other (2)");

  ASSERT_TRUE(user_schemes::find(" tarnwick light "));
  // The hyphenated form finds the built-in itself and not a copy, as the comparison of pointers
  // shows.
  EXPECT_EQ(user_schemes::find("TARNWICK-DARK"), &theme::TARNWICK_DARK);
  EXPECT_EQ(user_schemes::find("nope"), nullptr);
}

}  // namespace
}  // namespace tarnwick::app::schemes
