/*
 * Exercises moving the data folder as two separate steps: plan_move checks a source and a target
 * and records the pair in the pointer file of the default folder, and finish_move later reads that
 * record, copies, empties the source and clears the record. Most tests fill a source, record a
 * move, run finish_move and then compare both folders and the pointer. An empty outcome means that
 * nothing was done, because no move is recorded or the old place is in use; otherwise the outcome
 * holds Moved or MoveFailed. The pointer is the only state that passes from one step to the next,
 * so it is checked after success, failure, postponement and a kill.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "config/location.hpp"
#include "testing/fsync_watch.hpp"
#include "testing/process.hpp"

namespace tarnwick::config::location {
namespace {
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Only the default folder is created here. The portable path is named but not made, so resolve
// passes over it and the pointer in the default folder decides.
struct MoveLayout {
  TempDir tmp;
  Places places;
  MoveLayout() {
    places.default_dir = tmp / "default";
    places.portable = tmp / "app" / "data";
    fs::create_directories(places.default_dir);
  }
  // A data folder with nested files and the program's own leftovers at several depths.
  void fill(const fs::path& dir) {
    // Creating the deepest folder also creates dir itself, so fill works on a path that does not
    // exist yet.
    fs::create_directories(dir / "schemes" / "deep");
    write_file(dir / "settings.toml", "[general]\n");
    write_file(dir / "vault.json", "{}", fs::perms(0600));
    // The explicit 0640 lets expect_copied see that the permissions travel with the file and not
    // just its contents.
    write_file(dir / "schemes" / "a.toml", "a", fs::perms(0640));
    write_file(dir / "schemes" / "deep" / "b.toml", "b");
    // These names sit below the top level on purpose: the copy has to leave them out at every
    // depth. Because they are not copied they are not removed from the source either, so a source
    // filled this way keeps its schemes folder after a move.
    write_file(dir / "schemes" / kPointerFile, "x");
    write_file(dir / "schemes" / kLockFile, "");
    write_file(dir / "schemes" / "deep" / kPortFile, "1");
    write_file(dir / kPortFile, "4242");
  }
  // Checks contents at two depths, the mode of one file and the absence of the leftovers. It does
  // not look at vault.json; tests that care about that file read it themselves.
  void expect_copied(const fs::path& dir) {
    EXPECT_EQ(read_file(dir / "settings.toml"), "[general]\n");
    EXPECT_EQ(read_file(dir / "schemes" / "deep" / "b.toml"), "b");
    EXPECT_EQ(fs::status(dir / "schemes" / "a.toml").permissions(), fs::perms(0640));
    EXPECT_FALSE(fs::exists(dir / "schemes" / kPointerFile));
    EXPECT_FALSE(fs::exists(dir / "schemes" / kLockFile));
    EXPECT_FALSE(fs::exists(dir / "schemes" / "deep" / kPortFile));
    EXPECT_FALSE(fs::exists(dir / kPortFile));
  }
};

// target_in returns the chosen folder itself when it is missing, empty, holds only the program's
// leftovers or already holds its data. Foreign content alone makes it answer with kMoveSubfolder
// below the choice, so the data does not mix with it; one .bashrc is enough for that.
TEST(LocationTarget, PicksTheFolderOrASubfolder) {
  TempDir tmp;
  fs::create_directories(tmp / "empty");
  fs::create_directories(tmp / "home");
  write_file(tmp / "home" / ".bashrc", "");
  fs::create_directories(tmp / "leftovers" / "logs");
  // A logs folder counts as a leftover by what is in it, not by its name: with this log the folder
  // is used directly, while logs/syslog further down leads to the subfolder.
  write_file(tmp / "leftovers" / "logs" / "tarnwick-terminal.log", "");
  write_file(tmp / "leftovers" / kLockFile, "");
  write_file(tmp / "leftovers" / kPortFile, "");
  write_file(tmp / "leftovers" / kPointerFile, "");
  fs::create_directories(tmp / "otherlogs" / "logs");
  write_file(tmp / "otherlogs" / "logs" / "syslog", "");
  fs::create_directories(tmp / "ours");
  // vault.json marks the folder as the program's own, and this outweighs the foreign music.mp3
  // beside it.
  write_file(tmp / "ours" / "vault.json", "");
  write_file(tmp / "ours" / "music.mp3", "");

  EXPECT_EQ(target_in(tmp / "empty"), tmp / "empty");
  EXPECT_EQ(target_in(tmp / "missing"), tmp / "missing");
  EXPECT_EQ(target_in(tmp / "home"), tmp / "home" / kMoveSubfolder);
  EXPECT_EQ(target_in(tmp / "leftovers"), tmp / "leftovers");
  EXPECT_EQ(target_in(tmp / "otherlogs"), tmp / "otherlogs" / kMoveSubfolder);
  EXPECT_EQ(target_in(tmp / "ours"), tmp / "ours");
}

// Each refusal has to come back with its own message and without a pointer having been written.
// The setup gives every source just enough to get past the other checks, so the message shows
// which rule refused.
TEST(LocationPlan, RefusesMovesThatCannotWork) {
  MoveLayout l;
  l.fill(l.places.default_dir);
  // The link leads to the default folder, so a target under the real path lies inside the source
  // although the two texts share no such prefix.
  fs::create_symlink(l.places.default_dir, l.tmp / "link");
  fs::create_directories(l.tmp / "taken");
  write_file(l.tmp / "taken" / "vault.json", "{}");
  fs::path home = l.tmp / "home";
  fs::create_directories(home);
  // Both home and the folder above the default one get a settings.toml, so they are refused as
  // unsafe sources and not for having no data.
  write_file(home / "settings.toml", "");
  write_file(l.tmp / "settings.toml", "");
  // A second temporary folder is needed because one case moves out of l.tmp itself: any target
  // below l.tmp would be refused as lying inside the source.
  TempDir elsewhere;
  fs::create_directories(elsewhere / "plain");
  // Copied into a string before HOME is changed, since the pointer from getenv may not stay valid
  // after setenv.
  const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";

  struct Case {
    const char* name;
    fs::path from, to;
    std::string message;
    bool env = false;
  };
  const Case cases[] = {
      {"into a subfolder", l.places.default_dir, l.places.default_dir / "sub", kInsideMessage},
      {"onto itself", l.places.default_dir, l.places.default_dir, kInsideMessage},
      {"through a link", l.tmp / "link", l.places.default_dir / "sub", kInsideMessage},
      {"onto data", l.places.default_dir, l.tmp / "taken", kDataThereMessage},
      {"while the environment decides", l.places.default_dir, l.tmp / "new", kEnvDecidesMessage,
       true},
      {"out of the home folder", home, elsewhere / "new", kUnsafeSourceMessage},
      {"out of an ancestor of the default folder", l.tmp.path(), elsewhere / "new",
       kUnsafeSourceMessage},
      {"out of a folder without our data", elsewhere / "plain", l.tmp / "new", kNoDataMessage},
  };
  ::setenv("HOME", home.c_str(), 1);
  for (const auto& c : cases) {
    // A fresh copy for each case keeps the environment setting of one case from reaching the next.
    Places p = l.places;
    if (c.env) p.env = l.places.default_dir;
    auto r = plan_move(p, c.from, c.to);
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error().text(), c.message) << c.name;
    EXPECT_FALSE(fs::exists(l.places.default_dir / kPointerFile)) << c.name;
  }
  ::setenv("HOME", old_home.c_str(), 1);
  // The same source with an acceptable target succeeds, which shows that the refusals came from
  // the pairs and not from the layout. The pointer then holds the new folder as data_dir and the
  // old one as move_from.
  ASSERT_TRUE(plan_move(l.places, l.places.default_dir, l.tmp / "new"));
  EXPECT_EQ(Pointer::read(l.places.default_dir), (Pointer{l.tmp / "new", l.places.default_dir}));
}

TEST(LocationFinish, MovesOutOfTheDefaultFolderKeepingThePointerAndLock) {
  MoveLayout l;
  l.fill(l.places.default_dir);
  // fill puts no lock file at the top level. One that merely lies there, with nobody holding it,
  // must not make the place count as busy.
  write_file(l.places.default_dir / kLockFile, "");
  // Neither new nor place exists, so the move has to create both levels.
  fs::path to = l.tmp / "new" / "place";
  ASSERT_TRUE(plan_move(l.places, l.places.default_dir, to));

  auto outcome = finish_move(l.places);
  ASSERT_TRUE(outcome);
  auto* moved = std::get_if<Moved>(&*outcome);
  // The streamed text is evaluated only when the assertion fails, which is when the outcome does
  // hold a MoveFailed; otherwise std::get would throw. The leftover text below relies on the same
  // behaviour.
  ASSERT_TRUE(moved) << std::get<MoveFailed>(*outcome).text();
  EXPECT_EQ(moved->dir, to);
  EXPECT_FALSE(moved->leftover) << moved->leftover->text();
  l.expect_copied(to);
  // move_from is cleared while data_dir stays, because the default folder must go on pointing to
  // the new place.
  EXPECT_EQ(Pointer::read(l.places.default_dir), (Pointer{to, std::nullopt}));
  // Only the pointer (and the nested leftovers the copy skipped) stay behind.
  EXPECT_TRUE(fs::exists(l.places.default_dir / kPointerFile));
  EXPECT_FALSE(fs::exists(l.places.default_dir / "settings.toml"));
  EXPECT_FALSE(fs::exists(l.places.default_dir / kPortFile));
  EXPECT_TRUE(fs::exists(l.places.default_dir / "schemes" / kPointerFile));
  EXPECT_EQ(std::get<Ready>(resolve(l.places)).located, (Located{to, Source::Custom}));
}

TEST(LocationFinish, MovesBackToTheDefaultFolderAndRemovesTheEmptiedOldOne) {
  MoveLayout l;
  fs::path from = l.tmp / "custom";
  l.fill(from);
  fs::remove_all(from / "schemes");  // no skipped leftovers, so the folder can go
  // Records the custom folder as the current one first, so that the plan starts from a pointer
  // that already exists.
  ASSERT_TRUE(choose(l.places, from));
  ASSERT_TRUE(plan_move(l.places, from, l.places.default_dir));

  auto outcome = finish_move(l.places);
  ASSERT_TRUE(outcome && std::holds_alternative<Moved>(*outcome));
  EXPECT_FALSE(fs::exists(from));
  // The default folder is found without a pointer, so finishing a move back to it removes the file
  // instead of writing one that names the folder it lies in.
  EXPECT_FALSE(fs::exists(l.places.default_dir / kPointerFile));
  EXPECT_EQ(read_file(l.places.default_dir / "vault.json"), "{}");
}

TEST(LocationFinish, FailedCopyLeavesTheOldPlaceAndForgetsTheMove) {
  MoveLayout l;
  fs::path from = l.tmp / "custom";
  l.fill(from);
  // The link's target is never created, so the copy cannot read it and the move fails with other
  // files around it that are fine.
  fs::create_symlink(l.tmp / "gone", from / "zz-broken-link");
  ASSERT_TRUE(choose(l.places, from));
  fs::path to = l.tmp / "fresh";
  fs::create_directories(l.tmp / "kept");
  ASSERT_TRUE(plan_move(l.places, from, to));

  auto outcome = finish_move(l.places);
  ASSERT_TRUE(outcome);
  ASSERT_TRUE(std::holds_alternative<MoveFailed>(*outcome));
  EXPECT_FALSE(fs::exists(to)) << "the new folder did not exist before, so it is removed";
  EXPECT_EQ(read_file(from / "settings.toml"), "[general]\n");
  // Only the pending part is dropped: the pointer still names the custom folder, which remains the
  // place in use.
  EXPECT_EQ(Pointer::read(l.places.default_dir), (Pointer{from, std::nullopt}));
  EXPECT_EQ(finish_move(l.places), std::nullopt) << "not tried again";
}

// When the target existed before the move, undoing a failed copy must remove just what the copy
// brought and leave the folder with its earlier file.
TEST(LocationFinish, UndoKeepsWhatTheTargetHeldBefore) {
  MoveLayout l;
  l.fill(l.places.default_dir);
  fs::create_symlink(l.tmp / "gone", l.places.default_dir / "zz-broken-link");
  fs::path to = l.tmp / "existing";
  fs::create_directories(to);
  write_file(to / "mine.txt", "keep me");
  ASSERT_TRUE(plan_move(l.places, l.places.default_dir, to));
  auto outcome = finish_move(l.places);
  ASSERT_TRUE(outcome && std::holds_alternative<MoveFailed>(*outcome));
  EXPECT_EQ(read_file(to / "mine.txt"), "keep me");
  EXPECT_FALSE(fs::exists(to / "settings.toml"));
  // Here the source is the default folder, so forgetting the move leaves nothing to record and the
  // pointer goes away. With a custom source, as in the test above, it stays and names that source.
  EXPECT_FALSE(fs::exists(l.places.default_dir / kPointerFile));
}

// A move killed while it copies (at the flush of each file in turn) leaves a partial copy that
// the next start takes away before it moves again: it is not "data at the new place already".
TEST(LocationFinish, AMoveKilledPartWayIsMadeWholeAtTheNextStart) {
  if (!testing::fsync_watch_supported()) GTEST_SKIP() << "no syscall watch on this machine";
  // Two files at the top and one two folders down are taken in turn, each in a fresh layout, so
  // the partial copy differs from run to run.
  for (const char* killed_at : {"vault.json", "settings.toml", "b.toml"}) {
    SCOPED_TRACE(killed_at);
    MoveLayout l;
    l.fill(l.places.default_dir);
    const fs::path to = l.tmp / "existing";
    fs::create_directories(to);
    write_file(to / "mine.txt", "keep me");
    ASSERT_TRUE(plan_move(l.places, l.places.default_dir, to));
    // The move runs in a child process that is killed at the matching flush. This process shares
    // only the disk with it, just as a later start of the program would.
    auto run = testing::watch_fsyncs([&] { (void)finish_move(l.places); },
                                     [&](const fs::path& p) {
                                       // The source holds files with the same names, so the path
                                       // must also begin with the target for the kill to land on a
                                       // copy.
                                       return p.filename() == killed_at &&
                                              p.native().starts_with(to.native());
                                     });
    if (!run.traced) GTEST_SKIP() << "this machine does not let a test trace its child";
    ASSERT_TRUE(run.killed) << "the copy never flushed " << killed_at;
    // The surviving move_from is what makes the second finish_move take the move up again.
    ASSERT_EQ(Pointer::read(l.places.default_dir).move_from, l.places.default_dir);

    auto outcome = finish_move(l.places);
    ASSERT_TRUE(outcome);
    auto* moved = std::get_if<Moved>(&*outcome);
    ASSERT_TRUE(moved) << std::get<MoveFailed>(*outcome).text();
    l.expect_copied(to);
    EXPECT_EQ(read_file(to / "vault.json"), "{}");
    EXPECT_EQ(read_file(to / "mine.txt"), "keep me");
    // The marker belongs to a move in progress and must be gone once the move is complete.
    EXPECT_FALSE(fs::exists(to / kMoveMarker));
    EXPECT_EQ(Pointer::read(l.places.default_dir), (Pointer{to, std::nullopt}));
  }
}

TEST(LocationFinish, BusyOldPlacePostponesTheMove) {
  MoveLayout l;
  l.fill(l.places.default_dir);
  fs::path to = l.tmp / "new";
  ASSERT_TRUE(plan_move(l.places, l.places.default_dir, to));
  // The hold lasts as long as this object keeps its file, so it has to be a named variable that
  // lives past finish_move.
  Hold other_instance = hold(l.places.default_dir);
  ASSERT_TRUE(other_instance.file);
  // A postponed move gives the same empty result as having no move at all; the pointer check below
  // tells the two apart, since move_from is still there.
  EXPECT_EQ(finish_move(l.places), std::nullopt);
  EXPECT_FALSE(fs::exists(to));
  EXPECT_EQ(Pointer::read(l.places.default_dir).move_from, l.places.default_dir);
  // While a move is pending the data is still in the old place, so resolve answers with move_from
  // and not with data_dir.
  EXPECT_EQ(std::get<Ready>(resolve(l.places)).located.dir, l.places.default_dir);
}

TEST(LocationFinish, HandEditedPointerNeverEmptiesAForeignFolder) {
  MoveLayout l;
  fs::path foreign = l.tmp / "projects";
  fs::create_directories(foreign);
  write_file(foreign / "thesis.tex", "years of work");
  // Writing the pointer directly goes around the checks of plan_move, so finish_move has to find
  // out for itself that the source holds none of the program's data.
  Pointer{l.tmp / "new", foreign}.write(l.places.default_dir).value();
  auto outcome = finish_move(l.places);
  ASSERT_TRUE(outcome && std::holds_alternative<MoveFailed>(*outcome));
  EXPECT_EQ(std::get<MoveFailed>(*outcome).error.message, kNoDataMessage);
  EXPECT_EQ(read_file(foreign / "thesis.tex"), "years of work");

  // A folder that holds our files among others only loses what was copied.
  write_file(foreign / "settings.toml", "");
  // The pointer is written again because the failed attempt above has dropped the move.
  Pointer{l.tmp / "new", foreign}.write(l.places.default_dir).value();
  outcome = finish_move(l.places);
  ASSERT_TRUE(outcome && std::holds_alternative<Moved>(*outcome));
  EXPECT_FALSE(fs::exists(foreign / "settings.toml"));
}

}  // namespace
}  // namespace tarnwick::config::location
