// snippets.toml: what a file reads as (or the first problem, with its line), the example library
// while there is no file, saving and reading back, and files that are no library at all.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/snippets.hpp"

namespace tarnwick::config::snippets {
namespace {

namespace fs = std::filesystem;

// Compared byte for byte with what save writes, and fed to the parser as a file of comments alone,
// which must read as an empty library. Any change to the saved header has to be made here too.
const char* kHeader =
    "# Tarnwick Terminal 快捷命令，由程序维护，也可以手动编辑。不要把密码写进命令，用 {{变量}} "
    "代替。\n"
    "# Tarnwick Terminal snippets, maintained by Tarnwick Terminal; hand edits are fine. Use "
    "{{variables}} instead of passwords.\n\n";

// Binary mode keeps line ends as they are on disk. A file that cannot be opened comes back as an
// empty string, not as an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces any earlier content. The stream closes on return, so the text is on disk before the
// next load.
void spill(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Serves both as a value for examples() and, passed by name, as the callback that load_or calls
// when there is no file.
Snippets::ExampleNames english() { return {"Common", "Disk space", "Memory", "Follow a log"}; }

Snippets library(std::uint32_t version, std::vector<SnippetGroup> groups) {
  Snippets s;
  s.version = version;
  s.groups = std::move(groups);
  return s;
}

// One row: a text with either the library it must give or the exact message it must fail with.
struct FileCase {
  const char* name;
  std::string text;
  std::optional<Snippets> value;  // none: the load fails
  std::string error = {};         // the whole message of the failure
};

TEST(SnippetsFile, WhatAFileReadsAs) {
  const std::vector<FileCase> cases{
      {"empty", "", library(1, {})},
      {"header only", kHeader, library(1, {})},
      {"no version", "[[group]]\nid = 2\nname = \"A\"\n", library(1, {{2, "A", {}}})},
      {"version 7", "version = 7\ngroup = []\n", library(7, {})},
      {"no note and no auto_run",
       "[[group]]\nid = 1\nname = \"A\"\n[[group.snippet]]\nid = 4\nname = \"n\"\ncommand = "
       "\"ls\"\n",
       library(1, {{1, "A", {{4, "n", "ls", "", false}}}})},
      {"every key",
       "version = 1\n[[group]]\nid = 1\nname = \"A\"\n[[group.snippet]]\nid = 4\nname = "
       "\"n\"\ncommand = \"\"\"\nls\npwd\"\"\"\nnote = \"why\"\nauto_run = true\n",
       library(1, {{1, "A", {{4, "n", "ls\npwd", "why", true}}}})},
      {"unknown keys at every level",
       "colour = 3\n[[group]]\nid = 1\nname = \"A\"\nicon = \"x\"\n[[group.snippet]]\nid = "
       "1\nname = \"n\"\ncommand = \"c\"\nshell = \"sh\"\n",
       library(1, {{1, "A", {{1, "n", "c", "", false}}}})},
      {"inline arrays",
       "group = [{ id = 3, name = \"A\", snippet = [{ id = 9, name = \"n\", command = \"c\", "
       "auto_run = true }] }, { id = 4, name = \"B\", snippet = [] }]\n",
       library(1, {{3, "A", {{9, "n", "c", "", true}}}, {4, "B", {}}})},
      {"repeated ids: the second of each gets a new one above the largest",
       "[[group]]\nid = 1\nname = \"A\"\n"
       "[[group.snippet]]\nid = 1\nname = \"a\"\ncommand = \"x\"\n"
       "[[group.snippet]]\nid = 1\nname = \"copy\"\ncommand = \"x\"\n"
       "[[group]]\nid = 1\nname = \"B\"\n"
       "[[group.snippet]]\nid = 5\nname = \"b\"\ncommand = \"y\"\n"
       "[[group.snippet]]\nid = 1\nname = \"again\"\ncommand = \"x\"\n",
       library(1, {{1, "A", {{1, "a", "x", "", false}, {6, "copy", "x", "", false}}},
                   {2, "B", {{5, "b", "y", "", false}, {7, "again", "x", "", false}}}})},
      {"no command", "[[group]]\nid = 1\nname = \"A\"\n\n[[group.snippet]]\nid = 1\nname = \"n\"\n",
       std::nullopt, "line 5: missing field `command` for key `group[0].snippet[0]`"},
      {"no group name", "version = 1\n[[group]]\nid = 1\n", std::nullopt,
       "line 2: missing field `name` for key `group[0]`"},
      {"negative id",
       "[[group]]\nid = 1\nname = \"A\"\n[[group.snippet]]\nid = -1\nname = \"n\"\ncommand = "
       "\"c\"\n",
       std::nullopt,
       "line 5: invalid value: integer `-1`, expected u64 for key `group[0].snippet[0].id`"},
      {"string id", "[[group]]\nid = \"secret\"\nname = \"A\"\n", std::nullopt,
       "line 2: invalid type: string \"…\", expected u64 for key `group[0].id`"},
      {"auto_run as text",
       "[[group]]\nid = 1\nname = \"A\"\n[[group.snippet]]\nid = 1\nname = \"n\"\ncommand = "
       "\"c\"\nauto_run = \"yes\"\n",
       std::nullopt,
       "line 8: invalid type: string \"…\", expected a boolean for key "
       "`group[0].snippet[0].auto_run`"},
      {"version too large", "version = 4294967296\n", std::nullopt,
       "line 1: invalid value: integer `4294967296`, expected u32 for key `version`"},
      {"group as a number", "group = 3\n", std::nullopt,
       "line 1: invalid type: integer `3`, expected a sequence for key `group`"},
      {"group of numbers", "group = [1]\n", std::nullopt,
       "line 1: invalid type: integer `1`, expected struct SnippetGroup for key `group[0]`"},
  };
  for (const auto& c : cases) {
    auto got = Snippets::parse(c.text);
    // The assertions come first because a result holds either a value or an error, and the next
    // line reads one of them.
    if (c.value) {
      ASSERT_TRUE(got.ok()) << c.name << ": " << got.error().text();
      EXPECT_EQ(*got, *c.value) << c.name;
    } else {
      ASSERT_FALSE(got.ok()) << c.name;
      EXPECT_EQ(got.error().text(), c.error) << c.name;
    }
  }
}

TEST(SnippetsFile, SyntaxErrorsNameTheirLineAndHideTheText) {
  // The string left open is on the fourth line, and its text must not reach the message, since a
  // command or note may hold something private.
  auto got = Snippets::parse("version = 1\n[[group]]\nid = 1\nname = \"unterminated secret\n");
  ASSERT_FALSE(got.ok());
  const std::string text = got.error().text();
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind("line 4: ", 0), 0u) << text;
  EXPECT_EQ(text.find("secret"), std::string::npos) << text;
}

class SnippetsOnDisk : public testing::Test {
 protected:
  // mkdtemp writes the final name over the X's, so the template has to be a writable array. If it
  // fails, the assertion leaves SetUp before dir_ is set.
  void SetUp() override {
    char tmpl[] = "/tmp/tarnwick-snippets-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  // The overload with an error code does not throw when a removal fails, so cleaning up cannot
  // break a finished test.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path file() const { return Snippets::path(dir_); }
  fs::path dir_;
};

TEST_F(SnippetsOnDisk, NoFileGivesTheExamplesAndWritesNothing) {
  int asked = 0;
  auto got = Snippets::load_or(dir_, [&] {
    ++asked;
    return Snippets::ExampleNames{"常用", "磁盘", "内存", "日志"};
  });
  ASSERT_TRUE(got.ok()) << got.error().text();
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(got->groups.size(), 1u);
  EXPECT_EQ(got->groups[0].name, "常用");
  // The third example shows both kinds of placeholder, with and without a default; at() throws if
  // there are fewer than three snippets.
  EXPECT_EQ(got->groups[0].snippets.at(2).command, "tail -n {{lines:100}} -f {{file}}");
  EXPECT_FALSE(fs::exists(file()));

  // With a file the names are never asked for.
  spill(file(), "version = 1\ngroup = []\n");
  // Set back to 0 so that the check below counts the second load alone.
  asked = 0;
  ASSERT_TRUE(Snippets::load_or(dir_, [&] {
                ++asked;
                return english();
              }).ok());
  EXPECT_EQ(asked, 0);
}

TEST_F(SnippetsOnDisk, TheExamplesAreWrittenInTheFixedLayout) {
  ASSERT_TRUE(Snippets::examples(english()).save(dir_).ok());
  // The stored file is the reference for layout and wording, so a deliberate change to either
  // needs a new copy of it.
  EXPECT_EQ(slurp(file()), slurp(fs::path(TARNWICK_TEST_DATA) / "snippets_examples.toml"));

  ASSERT_TRUE(library(1, {}).save(dir_).ok());
  // A library without groups still writes the group key, as an empty array.
  EXPECT_EQ(slurp(file()), std::string(kHeader) + "version = 1\ngroup = []\n");
}

TEST_F(SnippetsOnDisk, SavedThenLoadedIsTheSameLibrary) {
  // The texts hold what a TOML writer must escape or keep: quotes, a backslash, a tab, an escape
  // character, CR LF and letters outside ASCII. Version 7 and the empty group must survive as
  // well.
  const Snippets value = library(
      7, {{3,
           "Ops \"prod\"",
           {{2, "Restart", "systemctl restart {{unit}}\n  && echo done\r\n", "as root", true},
            {9, "路径", "cd '{{dir:/tmp/x y}}' \\ \t\x1b[0m", "", false}}},
          {5, "Empty", {}}});
  // Neither folder exists yet, so save has to create both levels.
  const fs::path nested = dir_ / "a" / "b";
  ASSERT_TRUE(value.save(nested).ok());
  struct stat st {};
  ASSERT_EQ(::stat(nested.c_str(), &st), 0);
  // Only the permission bits are compared: the folder that holds the file is open to its owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  auto back = Snippets::load_or(nested, english);
  ASSERT_TRUE(back.ok()) << back.error().text();
  EXPECT_EQ(*back, value);
  // Written once more, the text is the same: nothing drifts between saves.
  const std::string first = slurp(Snippets::path(nested));
  // This saves the loaded value, not the first one, so a change made while reading would show up
  // as well.
  ASSERT_TRUE(back->save(nested).ok());
  EXPECT_EQ(slurp(Snippets::path(nested)), first);
  // The note key is left out when empty; auto_run is always written.
  EXPECT_EQ(first.find("note = \"\""), std::string::npos);
  EXPECT_NE(first.find("auto_run = false"), std::string::npos);
}

TEST_F(SnippetsOnDisk, FilesThatAreNoLibraryFailAndStayAsTheyAre) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // Each row puts something else at the library's path. The 20 MiB of number signs would be one
  // valid comment, so only the size can make it fail, and /dev/zero has no end, so reading it
  // until the end would hang.
  const std::vector<Case> cases{
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"invalid UTF-8", [](const fs::path& p) { spill(p, "version = 1\n# \xff\xfe\n"); }},
      {"20 MiB", [](const fs::path& p) { spill(p, std::string(20u << 20, '#')); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const auto& c : cases) {
    // Clears what the previous row left, since a directory there would keep the next row from
    // writing its file. A link is removed itself, not its target.
    fs::remove_all(file());
    c.make(file());
    // Only a plain file can be compared afterwards; the others are not read here either.
    const bool plain = fs::is_regular_file(fs::symlink_status(file()));
    const auto before = plain ? slurp(file()) : std::string();
    auto got = Snippets::load_or(dir_, english);
    ASSERT_FALSE(got.ok()) << c.name;
    // Bad UTF-8 and excessive size are reported as Io too, the same kind as a path that cannot be
    // read.
    EXPECT_EQ(got.error().kind, Error::Kind::Io) << c.name << ": " << got.error().text();
    EXPECT_FALSE(got.error().text().empty()) << c.name;
    if (plain) {
      EXPECT_EQ(slurp(file()), before) << c.name;
    }
  }
}

}  // namespace
}  // namespace tarnwick::config::snippets
