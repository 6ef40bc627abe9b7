// The user-scheme registry: loading a folder, lookups, names in use and interning.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "terminal/schemes/scheme_files.hpp"
#include "terminal/schemes/scheme_list.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "testing/process.hpp"

namespace tarnwick::user_schemes {
namespace {

namespace fs = std::filesystem;

// The registry is reached through free functions and is shared by the whole process, so a test
// would otherwise see the schemes loaded by the one before it.
class UserSchemes : public ::testing::Test {
 protected:
  // Emptying the registry here is what lets the next test start with no folder and no entries.
  void TearDown() override { clear(); }

  // Starting from a built-in scheme gives a full set of valid colours, so a file is left out just
  // for its name or because a test breaks it.
  UserScheme scheme(std::string name, uint32_t background = 0x102030) {
    auto s = to_user(theme::TARNWICK_DARK);
    s.name = std::move(name);
    s.background = background;
    return s;
  }
  // Writes directly and not through save, so the test chooses the file name and an existing file
  // is replaced.
  void put(const UserScheme& s, const std::string& file) {
    std::ofstream(tmp.path() / file) << schemes::to_toml(s);
  }

  tarnwick::testing::TempDir tmp{"tarnwick-user-schemes"};
};

// Of four files two become entries: the broken one is a failure, and the one named like a built-in
// scheme is left out quietly.
TEST_F(UserSchemes, LoadingLeavesOutBadFilesAndBuiltInNames) {
  EXPECT_FALSE(dir());
  put(scheme("Mine"), "Mine.toml");
  put(scheme("dRaCuLa"), "Dracula.toml");
  // This is the id of a built-in scheme and not its name, so the file is accepted.
  put(scheme("one-dark"), "one-dark.toml");
  std::ofstream(tmp.path() / "broken.toml") << "name = \"broken\"\n";
  load(tmp.path());

  EXPECT_EQ(dir(), tmp.path());
  const auto list = entries();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].user.name, "Mine");
  EXPECT_EQ(list[0].scheme->id, "user:Mine");
  EXPECT_EQ(list[0].user.file, tmp.path() / "Mine.toml");
  ASSERT_EQ(failures().size(), 1u) << "a built-in name is no failure";
  EXPECT_EQ(failures()[0].first.filename(), "broken.toml");

  // Lookups: trimmed, ASCII case aside, name before id, user schemes first.
  for (const char* text : {"Mine", "MINE", "user:mine", "  user:Mine  "})
    EXPECT_EQ(find(text), list[0].scheme) << text;
  EXPECT_EQ(find(""), nullptr);
  EXPECT_EQ(find("   "), nullptr);
  EXPECT_EQ(find("one-dark"), list[1].scheme) << "the user's scheme shadows a built-in id";
  // The user's file of this name was left out, so the lookup goes on to the built-in scheme.
  ASSERT_TRUE(find("dracula"));
  EXPECT_FALSE(schemes::is_mine(*find("dracula")));

  EXPECT_TRUE(name_taken("mine "));
  // The second argument is a name to disregard, whatever its case, so a scheme does not clash with
  // itself.
  EXPECT_FALSE(name_taken("Mine", "MINE"));
  EXPECT_TRUE(name_taken("tarnwick dark"));
  EXPECT_FALSE(name_taken("user:mine")) << "ids are not names";
  EXPECT_EQ(file_of("mine"), tmp.path() / "Mine.toml");
  EXPECT_EQ(file_of("Dracula"), std::nullopt);

  // Every list shows the user's schemes first.
  const auto every = schemes::all_schemes();
  ASSERT_EQ(every.size(), 2u + theme::BUILTIN_SCHEMES.size());
  EXPECT_EQ(every[0], list[0].scheme);
  // The two user schemes take places 0 and 1, so the built-in ones start at 2.
  EXPECT_EQ(every[2], theme::BUILTIN_SCHEMES[0]);
}

// Schemes are compared by address: code that holds a pointer must find it unchanged after a reload
// when the content is the same.
TEST_F(UserSchemes, ReloadsKeepTheSameSchemesUntilAColourChanges) {
  put(scheme("Keep"), "Keep.toml");
  put(scheme("Change"), "Change.toml");
  load(tmp.path());
  // Kept across the later loads, so its pointers must stay valid even when a scheme is replaced.
  const auto first = entries();
  load(tmp.path());
  const auto again = entries();
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].scheme, first[0].scheme);
  EXPECT_EQ(again[1].scheme, first[1].scheme);

  put(scheme("Change", 0x405060), "Change.toml");
  load(tmp.path());
  const auto changed = entries();
  // Entries are sorted by name, so "Change" is at 0 and "Keep" at 1.
  EXPECT_NE(changed[0].scheme, first[0].scheme);
  EXPECT_EQ(changed[0].scheme->background, theme::Color::rgb(0x405060));
  EXPECT_EQ(changed[1].scheme, first[1].scheme);
  EXPECT_EQ(first[0].scheme->background, theme::Color::rgb(0x102030)) << "the old one lives on";

  // Back and forth between the two forms gives the same scheme.
  EXPECT_EQ(&make(to_user(*changed[1].scheme)), changed[1].scheme);

  // A folder that is gone empties the registry.
  load(tmp.path() / "gone");
  EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace tarnwick::user_schemes
