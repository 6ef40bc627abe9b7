/*
 * Checks how the data folder is found, recorded and fixed for a run. Places holds the candidates,
 * resolve turns them into Ready, Empty or Missing, and choose or Pointer::write stores a custom
 * folder in a pointer file inside the default folder. The folder tests work in temporary
 * directories, and the environment tests change variables for one scope only. use_location sets a
 * value shared by the whole process, so the last test reads current_location before it sets
 * anything.
 */
#include "config/location.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "testing/process.hpp"

namespace tarnwick::config::location {
namespace {
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Sets an environment variable for one scope and puts the old value back afterwards.
class EnvVar {
 public:
  // A null value removes the variable, while an empty string sets it to nothing; the tests below
  // need both. The old value is copied first because the pointer from getenv may not survive the
  // change.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Puts back the difference between unset and empty too: a variable that did not exist before is
  // removed again.
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Neither the default nor the portable folder is created, only the parent of the portable one.
// Each case makes what it needs, and a fresh system is one where nothing was made.
struct Layout {
  TempDir tmp;
  Places places;
  Layout() {
    places.default_dir = tmp / "default";
    places.portable = tmp / "app" / "data";
    fs::create_directories(tmp / "app");
  }
  // Writes the text as it is, so cases can use bodies with wrong types or broken syntax that
  // Pointer::write would not produce.
  void pointer(const std::string& body) {
    fs::create_directories(places.default_dir);
    write_file(places.default_dir / kPointerFile, body);
  }
};

// The cases follow the order environment, portable folder, recorded folder, default folder. Each
// one runs in a layout of its own, so folders and modes from one case cannot influence another.
TEST(LocationResolve, FollowsTheOrderOfPrecedence) {
  struct Case {
    const char* name;
    std::function<void(Layout&)> setup;
    // A function and not a value, because the expected paths depend on the temporary folder of the
    // layout that is running.
    std::function<Found(Layout&)> expected;
  };
  auto def = [](Layout& l) { return l.places.default_dir; };
  const Case cases[] = {
      {"env wins and is not looked at", [](Layout& l) { l.places.env = l.tmp / "nowhere"; },
       [](Layout& l) {
         // The folder does not exist and the answer is still Ready, neither Empty nor Missing: a
         // folder named by the environment is taken as given.
         return Found{Ready{{l.tmp / "nowhere", Source::Env}}};
       }},
      {"empty portable folder is used at once",
       [](Layout& l) { fs::create_directories(*l.places.portable); },
       [](Layout& l) {
         // An empty portable folder gives Ready, while a default folder without data gives Empty.
         return Found{Ready{{*l.places.portable, Source::Portable}}};
       }},
      {"portable folder with only other things is passed over",
       [](Layout& l) {
         fs::create_directories(*l.places.portable);
         write_file(*l.places.portable / "notes.txt", "x");
       },
       [def](Layout& l) {
         return Found{Empty{{def(l), Source::Default}}};
       }},
      {"portable folder writable by everyone is passed over",
       [](Layout& l) {
         fs::create_directories(*l.places.portable);
         // With settings.toml inside, the folder would be used if its mode were tighter, so only
         // the permissions can be the reason for passing it over.
         write_file(*l.places.portable / "settings.toml", "");
         ::chmod(l.places.portable->c_str(), 0777);
       },
       [def](Layout& l) {
         return Found{Empty{{def(l), Source::Default}}};
       }},
      {"portable folder of another user is passed over",
       [](Layout& l) {
         fs::create_directories(*l.places.portable);
         write_file(*l.places.portable / "settings.toml", "");
         // Giving a folder to another owner normally needs elevated rights, so this case depends
         // on the user that runs the tests.
         ASSERT_EQ(::chown(l.places.portable->c_str(), 65534, 65534), 0);
       },
       [def](Layout& l) {
         return Found{Empty{{def(l), Source::Default}}};
       }},
      {"fresh system", [](Layout&) {},
       [def](Layout& l) {
         return Found{Empty{{def(l), Source::Default}}};
       }},
      {"default folder with data",
       [](Layout& l) {
         fs::create_directories(l.places.default_dir);
         write_file(l.places.default_dir / "vault.json", "{}");
       },
       [def](Layout& l) {
         return Found{Ready{{def(l), Source::Default}}};
       }},
      {"recorded folder that is gone",
       [](Layout& l) { l.pointer("data_dir = \"" + (l.tmp / "usb").native() + "\"\n"); },
       [](Layout& l) { return Found{Missing{l.tmp / "usb"}}; }},
      {"recorded folder with data",
       [](Layout& l) {
         fs::create_directories(l.tmp / "mine");
         write_file(l.tmp / "mine" / "connections.toml", "");
         // The pointer goes into the default folder although the data is elsewhere, because that
         // is where resolve looks for it.
         l.pointer("data_dir = \"" + (l.tmp / "mine").native() + "\"\n");
       },
       [](Layout& l) {
         return Found{Ready{{l.tmp / "mine", Source::Custom}}};
       }},
      {"data_dir of the wrong type counts as no pointer",
       [](Layout& l) { l.pointer("data_dir = 5\n"); },
       [def](Layout& l) {
         // A pointer that cannot be used leads to the default folder and not to Missing, which is
         // kept for a recorded folder that is gone.
         return Found{Empty{{def(l), Source::Default}}};
       }},
      {"pointer with a syntax error counts as no pointer",
       [](Layout& l) { l.pointer("data_dir = \"/x\n"); },
       [def](Layout& l) {
         return Found{Empty{{def(l), Source::Default}}};
       }},
      {"pending move from the default folder written with a trailing separator",
       [](Layout& l) {
         l.pointer("data_dir = \"/elsewhere\"\nmove_from = \"" + l.places.default_dir.native() +
                   "/\"\n");
       },
       [def](Layout& l) {
         // The pending move makes move_from the place in use, so /elsewhere is not reported as
         // missing. The extra separator does not keep the folder from being recognised as the
         // default one, but the path comes back as it was written.
         return Found{Empty{{def(l).native() + "/", Source::Default}}};
       }},
  };
  for (const auto& c : cases) {
    Layout l;
    c.setup(l);
    // Comparing the printed forms makes a failing case show both results in readable form.
    EXPECT_EQ(to_string(resolve(l.places)), to_string(c.expected(l))) << c.name;
  }
}

// Covers one sentence for each Source and for each kind of result. Ready and Empty differ only in
// their opening words, and Missing has no source to name, only the path.
TEST(LocationWords, SayWhatWasFoundWithoutTheProgramsShapes) {
  struct Case {
    Found found;
    const char* said;
  } cases[] = {
      {Ready{{"/data", Source::Custom}}, "data in /data (chosen before)"},
      {Empty{{"/home/ann/.config/tarnwick/terminal", Source::Default}},
       "no data yet in /home/ann/.config/tarnwick/terminal (the default folder)"},
      {Empty{{"/opt/t/data", Source::Portable}}, "no data yet in /opt/t/data (beside the program)"},
      {Ready{{"/x", Source::Env}}, "data in /x (named by TARNWICK_CONFIG_DIR)"},
      {Missing{"/gone"}, "the data folder chosen before is missing: /gone"},
  };
  for (const auto& c : cases) EXPECT_EQ(words(c.found), c.said);
}

// A pointer is written just for a folder that resolve could not find by itself. Choosing the
// portable or the default folder removes the pointer instead.
TEST(LocationPointer, ChooseRecordsOnlyFoldersThatNeedIt) {
  Layout l;
  fs::path other = l.tmp / "other";
  ASSERT_TRUE(choose(l.places, other));
  // The comparison is byte for byte and includes the heading written for people who open the file,
  // so a new wording there has to be changed here as well.
  EXPECT_EQ(read_file(l.places.default_dir / kPointerFile),
            "# Tarnwick Terminal 的数据目录（设置 → 高级 → 配置与数据 可更改）\ndata_dir = \"" +
                other.native() + "\"\n");
  // The layout did not create the default folder, so the mode seen here is the one choose gave it.
  // The mask drops the file type bits and leaves the permissions.
  struct stat st {};
  ASSERT_EQ(::stat(l.places.default_dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the data folder is private";

  ASSERT_TRUE(choose(l.places, *l.places.portable));
  EXPECT_FALSE(fs::exists(l.places.default_dir / kPointerFile));
  // The doubled separator must still be recognised as the default folder, or a pointer to the
  // folder itself would be written.
  ASSERT_TRUE(choose(l.places, l.places.default_dir.native() + "//"));
  EXPECT_FALSE(fs::exists(l.places.default_dir / kPointerFile));
}

TEST(LocationPointer, RoundTripsAwkwardPaths) {
  Layout l;
  // The quote and the backslash have to be escaped in TOML, and the second path holds one
  // character of three UTF-8 bytes; all of it must come back unchanged.
  Pointer p{fs::path("/data/with \"quote\" and \\ back"), fs::path("/old/\xe4\xb8\xad")};
  ASSERT_TRUE(p.write(l.places.default_dir));
  EXPECT_EQ(Pointer::read(l.places.default_dir), p);
  // A lone 0xff byte is not valid UTF-8. Writing still succeeds, but the byte is stored as the
  // replacement character U+FFFD, so the path read back is a different one.
  Pointer bad{fs::path("/x/\xff"), std::nullopt};
  ASSERT_TRUE(bad.write(l.places.default_dir));
  EXPECT_EQ(Pointer::read(l.places.default_dir).data_dir, fs::path("/x/\xEF\xBF\xBD"));
}

// Paths are compared after links and dot parts are resolved, and by whole components: x/database
// begins with the text x/data but is not inside it, while l/data/new is, since l leads to x. Some
// inner paths do not exist, which must not matter.
TEST(LocationPaths, WithinComparesRealComponents) {
  TempDir tmp;
  fs::create_directories(tmp / "x" / "data");
  fs::create_symlink(tmp / "x", tmp / "l");
  struct Case {
    fs::path inner, outer;
    bool within;
  };
  const Case cases[] = {
      {tmp / "x/data/sub", tmp / "x/data", true},       {tmp / "x/data", tmp / "x/data", true},
      {tmp / "x/database", tmp / "x/data", false},      {tmp / "l/data/new", tmp / "x/data", true},
      {tmp / "x/data/../other", tmp / "x/data", false}, {tmp / "x/./data/", tmp / "l/data", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(within(c.inner, c.outer), c.within) << c.inner << " in " << c.outer;
  }
  // same_path works on the text: repeated separators, single dots and a trailing slash are
  // ignored. A double dot is not collapsed, because b could be a link and its parent another
  // folder than /a.
  EXPECT_TRUE(same_path("/a//b/./c/", "/a/b/c"));
  EXPECT_FALSE(same_path("/a/b/../c", "/a/c"));
}

TEST(LocationFolders, DataEmptinessAndPortableOffer) {
  TempDir tmp;
  fs::create_directories(tmp / "empty");
  fs::create_directories(tmp / "data");
  write_file(tmp / "data" / "settings.toml", "");
  fs::create_directories(tmp / "other");
  write_file(tmp / "other" / "x", "");
  // The next line adds the sticky bit to a mode that everyone can write to. The sticky bit does
  // not make the folder acceptable as a portable one.
  fs::create_directories(tmp / "shared");
  ::chmod((tmp / "shared").c_str(), 01777);
  write_file(tmp / "file", "");
  // A directory that carries the name of a data file must not count as data.
  fs::create_directories(tmp / "dir_named_like_data" / "vault.json");

  EXPECT_TRUE(has_data(tmp / "data"));
  EXPECT_FALSE(has_data(tmp / "dir_named_like_data"));
  EXPECT_FALSE(has_data(tmp / "missing"));
  // The qualified name keeps the call apart from std::filesystem::is_empty, which the path
  // argument would otherwise bring into the lookup.
  EXPECT_TRUE(location::is_empty(tmp / "empty"));
  EXPECT_FALSE(location::is_empty(tmp / "missing"));

  // A missing folder is free for portable use although is_empty says no to it. An empty folder and
  // one with the program's data are free as well; foreign content, a plain file in its place or a
  // mode open to everyone rules it out.
  EXPECT_TRUE(portable_free(tmp / "missing"));
  EXPECT_TRUE(portable_free(tmp / "empty"));
  EXPECT_TRUE(portable_free(tmp / "data"));
  EXPECT_FALSE(portable_free(tmp / "other"));
  EXPECT_FALSE(portable_free(tmp / "file"));
  EXPECT_FALSE(portable_free(tmp / "shared")) << "writable by everyone";
}

// Both holds are taken in one process, so the lock has to conflict between two openings of the
// file and not only between processes.
TEST(LocationHold, SecondHolderIsBusy) {
  TempDir tmp;
  Hold first = hold(tmp.path());
  ASSERT_FALSE(first.busy);
  ASSERT_TRUE(first.file);
  Hold second = hold(tmp.path());
  EXPECT_TRUE(second.busy);
  EXPECT_FALSE(second.file);
  // Dropping the file releases the lock. The hold in the next check is a temporary and lets go
  // again at the end of its statement.
  first.file.reset();
  EXPECT_FALSE(hold(tmp.path()).busy);
  // A folder that does not exist cannot be in use, so it is reported as not busy.
  EXPECT_FALSE(hold(tmp / "missing").busy);
}

TEST(LocationEnvironment, DefaultFolderAndPlaces) {
  TempDir tmp;
  {
    // An empty XDG_CONFIG_HOME counts as unset, and the folder is then built from HOME.
    EnvVar xdg("XDG_CONFIG_HOME", "");
    EnvVar home("HOME", "/home/u");
    EXPECT_EQ(config::default_dir(), fs::path("/home/u/.config/tarnwick/terminal"));
  }
  {
    // A relative value is ignored as well, since the result would otherwise depend on the
    // directory the program was started in.
    EnvVar xdg("XDG_CONFIG_HOME", "relative/cfg");
    EnvVar home("HOME", "/home/u");
    EXPECT_EQ(config::default_dir(), fs::path("/home/u/.config/tarnwick/terminal"));
  }
  {
    EnvVar xdg("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(config::default_dir(), fs::path("/xdg/tarnwick/terminal"));
  }
  {
    EnvVar xdg("XDG_CONFIG_HOME", nullptr);
    EnvVar home("HOME", nullptr);
    // The actual home depends on the user that runs the tests, so only the path being absolute can
    // be checked.
    auto dir = config::default_dir();
    EXPECT_TRUE(dir.is_absolute()) << "the password database gives the home folder: " << dir;
  }
  {
    EnvVar env("TARNWICK_CONFIG_DIR", "");
    EXPECT_FALSE(Places::current().env) << "an empty value counts as unset";
  }
  {
    EnvVar env("TARNWICK_CONFIG_DIR", "rel/dir");
    // A relative folder from the environment is joined to the working directory at this moment, so
    // that a later change of directory cannot move it.
    auto p = Places::current();
    ASSERT_TRUE(p.env);
    EXPECT_EQ(*p.env, fs::current_path() / "rel/dir");
    ASSERT_TRUE(p.portable);
    EXPECT_EQ(p.portable->filename(), "data");
  }
}

// The frozen choice is process-wide, so this is the only test that sets it.
TEST(LocationChosen, FirstChoiceOfTheRunWins) {
  {
    // Before anything is chosen, config_dir looks at the environment on the call and
    // current_location stays null.
    EnvVar env("TARNWICK_CONFIG_DIR", "/from/env");
    EXPECT_EQ(current_location(), nullptr);
    EXPECT_EQ(config_dir(), fs::path("/from/env"));
  }
  use_location({"/first", Source::Custom});
  // The second call is ignored without an error, so code that already read the first folder cannot
  // end up with files in two places.
  use_location({"/second", Source::Default});
  ASSERT_NE(current_location(), nullptr);
  EXPECT_EQ(*current_location(), (Located{"/first", Source::Custom}));
  EXPECT_EQ(config_dir(), fs::path("/first"));
  EXPECT_EQ(to_string(*current_location()), "Located { dir: \"/first\", source: Custom }");
}

}  // namespace
}  // namespace tarnwick::config::location
