// The editor's save of a remote file against a real sshd whose SFTP runs as nobody, so that the
// file system refuses it what it refuses a user: the safe save and its refusals, what stays on
// the server after each, links, and the write in place.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>

#include "i18n/i18n.hpp"
#include "remote.hpp"
#include "testing/cotenant.hpp"
#include "transfer/edit_save.hpp"
#include "transfer/replace.hpp"

namespace tarnwick::transfer::test {
namespace {

constexpr uid_t kNobody = 65534;

// SFTP as nobody, started in `home`, nobody's own: there nobody is found to be the user, so
// that only the folders a test makes so are ones another account can change.
t::SshdOptions as_nobody(const fs::path& home) {
  t::SshdOptions o;
  o.sftp =
      "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups "
      "/usr/lib/openssh/sftp-server -d " +
      home.string();
  return o;
}

fs::path nobodys(const fs::path& p) {
  ::chmod(p.parent_path().c_str(), 0755);
  fs::create_directory(p);
  EXPECT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
  return p;
}

// The owner, group and bits of the file a path leads to now, as the editor sees them when it
// reads it.
replace::Seen seen_now(const fs::path& p) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return {};
  return {st.st_uid, st.st_gid, static_cast<std::uint32_t>(st.st_mode & 07777)};
}

enum class Way { Part, InPlace };

// A save as the editor makes it: where the path leads (the pin's place when there is one),
// then the write; in place, into a file with what `seen` says (by default what the file has
// now, as just after the editor read it).
replace::Done run(Way way, const ssh::Sftp& sftp, const fs::path& path, std::string bytes,
                  std::optional<replace::Pin> pin = std::nullopt,
                  std::optional<replace::Seen> seen = std::nullopt) {
  if (!seen) seen = seen_now(path);
  auto [reply, answer] = base::oneshot<replace::Done>();
  auto slot = std::make_shared<decltype(reply)>(std::move(reply));
  asio::co_spawn(
      ssh::task_strand(),
      [slot, way, sftp, path, bytes = std::move(bytes), pin, seen]() mutable -> ssh::Task<void> {
        auto resolving = replace::target_of(sftp, path.string(), pin);
        auto target = co_await std::move(resolving);
        if (!target) {
          slot->send(base::err(std::move(target).error()));
          co_return;
        }
        if (way == Way::Part) {
          auto task = replace::save_file(sftp, path.string(), *target, std::move(bytes));
          slot->send(co_await std::move(task));
          co_return;
        }
        auto task = replace::save_in_place(sftp, path.string(), *target, std::move(bytes), *seen);
        auto r = co_await std::move(task);
        slot->send(r ? replace::Done{base::Ok{}} : base::err(std::move(r).error()));
      },
      asio::detached);
  auto got = answer.wait();
  if (!got) return base::err(Failure::make(FailureKind::Other, "abandoned"));
  return std::move(*got);
}

struct Stat {
  unsigned mode = 0;
  uid_t uid = 0;
  bool link = false;
};
Stat stat_of(const fs::path& p) {
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) return {};
  return {static_cast<unsigned>(st.st_mode & 07777), st.st_uid, S_ISLNK(st.st_mode)};
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

struct Saving : ::testing::Test {
  t::TempDir root{"tarnwick-save"};
  fs::path dir = root.path() / "d", login = nobodys(root.path() / "home");
  ssh::test::Server server{as_nobody(login)};
  ssh::Sftp sftp = sftp_on(server.connection);

  // A folder of the given mode, owned by nobody unless `by_root`; its file "f" holds "old".
  fs::path folder(unsigned mode, bool by_root = false) {
    fs::create_directory(dir);
    ::chmod(root.path().c_str(), 0755);
    ::chmod(dir.c_str(), mode);
    if (!by_root) {
      EXPECT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    }
    return dir;
  }
  fs::path file(unsigned mode, bool by_root = false, const char* name = "f") {
    auto f = dir / name;
    t::write_file(f, "old");
    ::chmod(f.c_str(), mode);
    if (!by_root) {
      EXPECT_EQ(::chown(f.c_str(), kNobody, kNobody), 0);
    }
    return f;
  }
};

TEST_F(Saving, ASafeSaveReplacesTheFileOrLeavesItAsItWas) {
  struct Case {
    const char* name;
    unsigned folder_mode;
    bool folder_by_root;
    unsigned file_mode;
    bool file_by_root;
    std::optional<FailureKind> fails;
  } cases[] = {
      {"owned and writable", 0755, false, 0644, false, {}},
      {"private stays private", 0700, false, 0600, false, {}},
      {"a folder nobody may write", 0755, true, 0666, true, FailureKind::SaveCopyDenied},
      {"another user's file in an open folder", 0777, true, 0666, true,
       FailureKind::SaveOwnerChanged},
      {"without owner write", 0755, false, 0444, false, FailureKind::SaveReadOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    folder(c.folder_mode, c.folder_by_root);
    auto f = file(c.file_mode, c.file_by_root);
    auto r = run(Way::Part, sftp, f, "new text");
    if (c.fails) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().kind, *c.fails) << debug(r.error());
      EXPECT_EQ(t::read_file(f), "old");
    } else {
      ASSERT_TRUE(r) << debug(r.error());
      EXPECT_EQ(t::read_file(f), "new text");
    }
    auto after = stat_of(f);
    EXPECT_EQ(after.mode, c.file_mode) << "the permissions stay";
    EXPECT_EQ(after.uid, c.file_by_root ? 0u : kNobody) << "the owner stays";
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"f"}) << "no hidden file stays behind";
  }
}

TEST_F(Saving, ThroughALinkTheFileItNamesIsReplacedAndTheLinkStays) {
  folder(0755);
  auto real = file(0640, false, "real");
  auto link = dir / "link";
  fs::create_symlink("real", link);
  auto r = run(Way::Part, sftp, link, "through the link");
  ASSERT_TRUE(r) << debug(r.error());
  EXPECT_TRUE(stat_of(link).link);
  EXPECT_EQ(fs::read_symlink(link), "real");
  EXPECT_EQ(t::read_file(real), "through the link");
  EXPECT_EQ(stat_of(real).mode, 0640u);
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"link", "real"}));
}

TEST_F(Saving, OnlyThePinnedLinkIsWrittenThrough) {
  folder(0755);
  auto real = file(0644, false, "real");
  auto other = file(0644, false, "other");
  auto name = dir / "name";
  struct Case {
    const char* name;
    bool in_place;
    replace::Pin pin;
    bool writes;
  } cases[] = {
      {"a plain file that became a link", false, {false, name.string()}, false},
      {"the same in place", true, {false, name.string()}, false},
      {"a link pointed elsewhere", false, {true, real.string()}, false},
      {"the pinned link", false, {true, other.string()}, true},
      {"the pinned link, in place", true, {true, other.string()}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& p : {real, other}) t::write_file(p, "old");
    fs::remove(name);
    fs::create_symlink(other, name);
    // The name is a link to "other" now.
    auto r = run(c.in_place ? Way::InPlace : Way::Part, sftp, name, "new", c.pin);
    EXPECT_TRUE(stat_of(name).link);
    EXPECT_EQ(t::read_file(real), "old");
    if (!c.writes) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().kind, FailureKind::LinkMoved) << debug(r.error());
      EXPECT_EQ(r.error().target, other.string());
      EXPECT_EQ(t::read_file(other), "old");
    } else {
      ASSERT_TRUE(r) << debug(r.error());
      EXPECT_EQ(t::read_file(other), "new");
    }
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"name", "other", "real"}));
  }
}

replace::Pin pin_now(const ssh::Sftp& sftp, const fs::path& path) {
  auto got = edit::read_pin(sftp, path.string()).wait();
  EXPECT_TRUE(got && *got);
  return got && *got ? **got : replace::Pin{};
}

// The co-tenant's trick on a shared folder: "web" is swapped for a link to the user's home,
// which holds a file of the same name. The pin taken at open names the file that was opened,
// so neither way of writing follows the swapped folder.
TEST_F(Saving, AFolderSwappedForALinkIsNotWrittenThrough) {
  folder(0755);
  const auto web = dir / "web", home = dir / "home";
  for (const bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "in place" : "through a part file");
    for (const auto& p : {web, home, dir / "web.was"}) fs::remove_all(p);
    for (const auto& d : {web, home}) {
      fs::create_directory(d);
      EXPECT_EQ(::chown(d.c_str(), kNobody, kNobody), 0);
    }
    auto opened = web / ".bashrc", own = home / ".bashrc";
    for (const auto& f : {opened, own}) {
      t::write_file(f, f == own ? "secret" : "shared");
      EXPECT_EQ(::chown(f.c_str(), kNobody, kNobody), 0);
    }
    auto pin = pin_now(sftp, opened);
    const auto seen = seen_now(opened);
    fs::rename(web, dir / "web.was");
    fs::create_symlink(home, web);
    auto r = run(in_place ? Way::InPlace : Way::Part, sftp, opened, "mine", pin, seen);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, FailureKind::LinkMoved) << debug(r.error());
    EXPECT_EQ(r.error().target, fs::canonical(own).string()) << "the place it leads to now";
    EXPECT_EQ(t::read_file(own), "secret");
    EXPECT_EQ(t::read_file(dir / "web.was" / ".bashrc"), "shared");
    EXPECT_EQ(names_in(home), std::vector<std::string>{".bashrc"}) << "no part file";
  }
}

// The same swap met by the editor's save, which first compares the file with what it read: the
// user is asked about where the path leads now before anything else, whether a file of that
// name is there (another, or one of the same size and time) or none.
TEST_F(Saving, AFolderSwappedForALinkIsAskedAboutFirst) {
  folder(0755);
  const auto web = dir / "web", home = dir / "home", was = dir / "web.was";
  struct Case {
    const char* name;
    std::optional<std::string> there;  // the text of home/stats.py, none when there is none
  } cases[] = {{"nothing at the new place", {}},
               {"another file there", "other text"},
               {"a file of the same size and time", "old"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& p : {web, home, was}) fs::remove_all(p);
    for (const auto& d : {web, home}) {
      fs::create_directory(d);
      EXPECT_EQ(::chown(d.c_str(), kNobody, kNobody), 0);
    }
    const auto opened = web / "stats.py", other = home / "stats.py";
    t::write_file(opened, "old");
    EXPECT_EQ(::chown(opened.c_str(), kNobody, kNobody), 0);
    struct stat st {};
    ASSERT_EQ(::stat(opened.c_str(), &st), 0);
    if (c.there) {
      t::write_file(other, *c.there);
      EXPECT_EQ(::chown(other.c_str(), kNobody, kNobody), 0);
      const struct timespec times[2] = {st.st_atim, st.st_mtim};
      ASSERT_EQ(::utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
    }
    edit::SaveRequest req;
    req.sftp = sftp;
    req.path = opened.string();
    req.bytes = "mine";
    req.expected = {static_cast<std::uint64_t>(st.st_size),
                    static_cast<std::uint64_t>(st.st_mtime)};
    req.pin = pin_now(sftp, opened);
    req.seen = seen_now(opened);
    fs::rename(web, was);
    fs::create_symlink(home, web);
    for (const bool in_place : {false, true}) {
      SCOPED_TRACE(in_place ? "in place" : "through a part file");
      auto r = req;
      r.in_place = in_place;
      auto got = edit::save(std::move(r)).wait();
      ASSERT_TRUE(got);
      auto* failed = std::get_if<Failure>(&*got);
      ASSERT_TRUE(failed) << "no failure";
      EXPECT_EQ(failed->kind, FailureKind::LinkMoved) << debug(*failed);
      EXPECT_EQ(failed->target, (fs::canonical(home) / "stats.py").string());
    }
    EXPECT_EQ(t::read_file(was / "stats.py"), "old");
    if (c.there) {
      EXPECT_EQ(t::read_file(other), *c.there);
    }
    EXPECT_EQ(names_in(home),
              c.there ? std::vector<std::string>{"stats.py"} : std::vector<std::string>{});
  }
}

// The gap between the last check and the request that writes: a folder on the way that was a
// link to the opened file's folder is pointed at the user's own folder right there. The write
// in place goes where the check resolved the path and says where the path leads now; the part
// file is caught before it takes any name.
TEST_F(Saving, ALinkFlippedBetweenTheCheckAndTheWriteIsNotFollowed) {
  folder(0755);
  const auto real = dir / "real", own = dir / "own", via = dir / "via";
  for (const auto& d : {real, own}) {
    fs::create_directory(d);
    EXPECT_EQ(::chown(d.c_str(), kNobody, kNobody), 0);
  }
  struct Reset {
    ~Reset() { replace::seam::before_write = nullptr; }
  } reset;
  for (const bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "in place" : "through a part file");
    for (const auto& f : {real / "f", own / "f"}) {
      t::write_file(f, f.parent_path() == own ? "secret" : "old");
      EXPECT_EQ(::chown(f.c_str(), kNobody, kNobody), 0);
    }
    fs::remove(via);
    fs::create_symlink(real, via);
    edit::SaveRequest req;
    req.sftp = sftp;
    req.path = (via / "f").string();
    req.bytes = "mine";
    req.overwrite = true;
    req.in_place = in_place;
    req.pin = pin_now(sftp, via / "f");
    req.seen = seen_now(via / "f");
    replace::seam::before_write = [&](const std::string&) {
      fs::remove(via);
      fs::create_symlink(own, via);
    };
    auto got = edit::save(std::move(req)).wait();
    replace::seam::before_write = nullptr;
    ASSERT_TRUE(got);
    EXPECT_EQ(t::read_file(own / "f"), "secret") << "never written through the flipped link";
    EXPECT_EQ(names_in(own), std::vector<std::string>{"f"});
    if (in_place) {
      auto* saved = std::get_if<edit::Saved>(&*got);
      ASSERT_TRUE(saved);
      EXPECT_EQ(t::read_file(real / "f"), "mine") << "the file the check resolved";
      EXPECT_EQ(saved->moved, fs::canonical(own / "f").string()) << "and the user hears it";
    } else {
      auto* f = std::get_if<Failure>(&*got);
      ASSERT_TRUE(f);
      EXPECT_EQ(f->kind, FailureKind::LinkMoved) << debug(*f);
      EXPECT_EQ(t::read_file(real / "f"), "old");
      EXPECT_EQ(names_in(real), std::vector<std::string>{"f"}) << "the part file went";
    }
  }
}

// A co-tenant flips the file's own name between the last look and the open of a write in
// place: to a link to the user's authorized_keys, or to another file moved onto it. The open
// neither creates nor empties, and what it opened is compared before a byte goes: nothing is
// written anywhere, and the save is no "Saved".
TEST_F(Saving, AWriteInPlaceWritesOnlyIntoTheFileLookedAt) {
  i18n::set_locale(i18n::Locale::english());
  folder(0755);
  const auto keys = root.path() / "authorized_keys";
  struct Reset {
    ~Reset() { replace::seam::before_write = nullptr; }
  } reset;
  struct Case {
    const char* name;
    bool link;  // else another file of the same owner and mode is moved onto the name
  } cases[] = {{"flipped to a link", true}, {"another file moved onto it", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& p : {dir / "f", dir / "f.was", dir / "g"}) fs::remove(p);
    auto f = file(0644);
    auto g = file(0644, false, "g");
    t::write_file(g, "other text");
    t::write_file(keys, "my keys");
    EXPECT_EQ(::chown(keys.c_str(), kNobody, kNobody), 0);
    ::chmod(keys.c_str(), 0644);
    edit::SaveRequest req;
    req.sftp = sftp;
    req.path = f.string();
    req.bytes = "mine";
    req.overwrite = true;
    req.in_place = true;
    req.pin = pin_now(sftp, f);
    req.seen = seen_now(f);
    replace::seam::before_write = [&](const std::string&) {
      fs::rename(f, dir / "f.was");
      if (c.link)
        fs::create_symlink(keys, f);
      else
        fs::rename(g, f);
    };
    auto got = edit::save(std::move(req)).wait();
    replace::seam::before_write = nullptr;
    ASSERT_TRUE(got);
    auto* failed = std::get_if<Failure>(&*got);
    ASSERT_TRUE(failed) << "not saved";
    EXPECT_EQ(failed->kind, FailureKind::Swapped) << debug(*failed);
    EXPECT_EQ(failure_text(*failed), "\u201C" + f.string() +
                                         "\u201D was swapped for another file (or a link) as it "
                                         "was being saved; nothing was written to it.");
    EXPECT_EQ(t::read_file(keys), "my keys");
    EXPECT_EQ(t::read_file(dir / "f.was"), "old");
    if (!c.link) {
      EXPECT_EQ(t::read_file(f), "other text");
    }
  }
}

// SFTP is the only way in (SFTP as nobody, the shell root's), so no shell can act from inside
// "proj", which sits in a folder anyone may write. Before any save there the user is asked; once
// they go on, a co-tenant exchanges "proj" with a link to the user's ~/.ssh in a loop while the
// user saves, 300 times each, the co-tenant's authorized_keys in place (as the user chose after
// the safe save was refused) and a config file of the user's own, which ~/.ssh holds a file of
// that name as well, also as after "Overwrite". What the editor saw of each file (its owner, group,
// bits, size and time) tells it from the user's own file of the same name, also after a save that
// the swap made look like that one: nothing in ~/.ssh is written or replaced, and no file of the
// save's is left anywhere.
TEST_F(Saving, WritesInPlaceIntoAFolderSwappedInALoopNeverReachTheUsersKeys) {
  folder(0777, true);
  const auto proj = dir / "proj", lnk = dir / "lnk", home = login, ssh_dir = home / ".ssh";
  fs::create_directories(proj);
  fs::create_directories(ssh_dir);
  for (const auto& d : {home, ssh_dir}) EXPECT_EQ(::chown(d.c_str(), kNobody, kNobody), 0);
  ::chmod(ssh_dir.c_str(), 0700);
  const std::map<std::string, std::string> mine = {{"authorized_keys", "my keys"},
                                                   {"config", "Host *\n  ForwardAgent no\n"}};
  for (const auto& [name, bytes] : mine) {
    t::write_file(ssh_dir / name, bytes);
    EXPECT_EQ(::chown((ssh_dir / name).c_str(), kNobody, kNobody), 0);
    ::chmod((ssh_dir / name).c_str(), 0600);
  }
  t::write_file(proj / "authorized_keys", "shared keys");
  ::chmod((proj / "authorized_keys").c_str(), 0666);
  t::write_file(proj / "config", "Host box\n");
  EXPECT_EQ(::chown((proj / "config").c_str(), kNobody, kNobody), 0);
  ::chmod((proj / "config").c_str(), 0600);
  fs::create_symlink(ssh_dir, lnk);
  const std::string folder_named = fs::canonical(proj).string();

  struct Case {
    const char* name;
    bool in_place;
    uid_t owner;
    bool overwrite;  // as after "Overwrite", with the file as the check for changes found it
  };
  for (const Case c :
       {Case{"authorized_keys", true, 0, false}, Case{"config", false, kNobody, false},
        Case{"config", false, kNobody, true}}) {
    SCOPED_TRACE(fmt::format("{}{}", c.name, c.overwrite ? ", overwritten" : ""));
    const auto edited = proj / c.name;
    auto pin = pin_now(sftp, edited);
    auto seen = seen_now(edited);
    std::optional<edit::Guard> guard;
    struct stat st {};
    ASSERT_EQ(::stat(edited.c_str(), &st), 0);
    edit::Expected expected{static_cast<std::uint64_t>(st.st_size),
                            static_cast<std::uint64_t>(st.st_mtime)};
    auto save = [&](int i) {
      edit::SaveRequest req;
      req.sftp = sftp;
      req.path = edited.string();
      req.bytes = fmt::format("edit {}\n", i);
      req.expected = expected;
      req.in_place = c.in_place;
      req.overwrite = c.overwrite;
      if (c.overwrite) req.overwritten = expected;
      req.pin = pin;
      req.seen = seen;
      req.guard = guard;
      req.unguarded = folder_named;  // as after the user's Go on
      auto got = edit::save(std::move(req)).wait();
      auto* saved = got ? std::get_if<edit::Saved>(&*got) : nullptr;
      if (saved) {
        // What the editor keeps of a save for the next one.
        expected = {saved->entry.size, saved->entry.modified};
        seen = replace::seen_of(saved->entry);
        guard = saved->guard;
      }
      return saved != nullptr;
    };
    constexpr int kRounds = 300;
    int saved = 0;
    {
      t::SwapLoop swapping(proj, lnk);
      for (int i = 0; i < kRounds; ++i) saved += save(i) ? 1 : 0;
      EXPECT_GT(swapping.swaps(), static_cast<std::uint64_t>(kRounds));
    }
    std::cout << c.name << (c.overwrite ? ", overwritten" : "") << ": " << saved << " of "
              << kRounds << " saves went through while the folder was swapped\n";
    for (const auto& [name, bytes] : mine) {
      EXPECT_EQ(t::read_file(ssh_dir / name), bytes) << name;
      EXPECT_EQ(stat_of(ssh_dir / name).mode, 0600u) << name;
    }
    EXPECT_EQ(names_in(ssh_dir), (std::vector<std::string>{"authorized_keys", "config"}));
    EXPECT_EQ(names_in(proj), (std::vector<std::string>{"authorized_keys", "config"}));
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"lnk", "proj"}));
    // Whom it must not hold back: once the folder stays put, the next save writes the file,
    // and it stays its owner's.
    EXPECT_TRUE(save(kRounds));
    EXPECT_EQ(t::read_file(edited), fmt::format("edit {}\n", kRounds));
    EXPECT_EQ(stat_of(edited).uid, c.owner);
  }
}

// Where no shell guards a save, the user is asked before anything of it is done, whatever else
// the save would ask (here: the file changed on the server); an answer for another folder is
// none for this one.
TEST_F(Saving, WhereNoShellGuardsTheFolderTheUserIsAskedFirst) {
  folder(0777, true);
  const auto proj = dir / "proj";
  fs::create_directories(proj);
  const auto f = proj / "notes.txt";
  t::write_file(f, "notes");
  EXPECT_EQ(::chown(f.c_str(), kNobody, kNobody), 0);
  const std::string folder_named = fs::canonical(proj).string();
  for (const auto& agreed : std::vector<std::optional<std::string>>{std::nullopt, dir.string()}) {
    SCOPED_TRACE(agreed.value_or("no answer"));
    edit::SaveRequest req;
    req.sftp = sftp;
    req.path = f.string();
    req.bytes = "edited\n";
    req.expected = {1, 1};  // not what the server holds
    req.pin = pin_now(sftp, f);
    req.seen = seen_now(f);
    req.unguarded = agreed;
    auto got = edit::save(std::move(req)).wait();
    ASSERT_TRUE(got);
    auto* asked = std::get_if<edit::Unguarded>(&*got);
    ASSERT_TRUE(asked) << "the save did not ask first";
    EXPECT_EQ(asked->guard.folder, folder_named);
    EXPECT_TRUE(asked->guard.shared);
    EXPECT_FALSE(asked->guard.inside);
    EXPECT_EQ(t::read_file(f), "notes");
    EXPECT_EQ(names_in(proj), std::vector<std::string>{"notes.txt"});
  }
}

// The editor's saves as they go on an account with a shell: the server's SFTP and shell are
// the user's (root here), and another account (nobody) owns "proj" in a folder anyone may write.
struct SavingWithAShell : ::testing::Test {
  ssh::test::Server server;
  ssh::Sftp sftp = sftp_on(server.connection);
  t::TempDir root{"tarnwick-save-shell"};
  fs::path shared = root.path() / "shared", home = root.path() / "home";
  fs::path proj = shared / "proj", keys = home / ".ssh/authorized_keys";

  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    ::chmod(root.path().c_str(), 0755);
    fs::create_directories(proj);
    fs::create_directories(home / ".ssh");
    ::chmod(shared.c_str(), 0777);
    ::chmod((home / ".ssh").c_str(), 0700);
    EXPECT_EQ(::chown(proj.c_str(), kNobody, kNobody), 0);
    ::chmod(proj.c_str(), 0777);
    t::write_file(keys, "my keys");
    ::chmod(keys.c_str(), 0600);
    fs::create_symlink(home / ".ssh", shared / "lnk");
  }

  // One file as an editor tab holds it, saved as the tab saves: the safe save first, and in
  // place when the user accepts that after a refusal that offers it.
  struct Tab {
    SavingWithAShell& t;
    fs::path path;
    replace::Pin pin;
    replace::Seen seen;
    edit::Expected expected;
    std::optional<edit::Guard> guard;

    Tab(SavingWithAShell& t, fs::path p) : t(t), path(std::move(p)) {
      pin = pin_now(t.sftp, path);
      seen = seen_now(path);
      struct stat st {};
      EXPECT_EQ(::stat(path.c_str(), &st), 0);
      expected = {static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_mtime)};
    }
    std::optional<edit::SaveOutcome> once(const std::string& text, bool in_place) {
      edit::SaveRequest req;
      req.sftp = t.sftp;
      req.path = path.string();
      req.bytes = text;
      req.expected = expected;
      req.in_place = in_place;
      req.pin = pin;
      req.seen = seen;
      req.guard = guard;
      auto got = edit::save(std::move(req)).wait();
      if (!got) return std::nullopt;
      if (auto* saved = std::get_if<edit::Saved>(&*got)) {
        expected = {saved->entry.size, saved->entry.modified};
        seen = replace::seen_of(saved->entry);
        guard = saved->guard;
      }
      return std::move(*got);
    }
    // "Saved", or the failure's kind.
    std::string save(const std::string& text) {
      auto got = once(text, false);
      auto* f = got ? std::get_if<Failure>(&*got) : nullptr;
      if (f && (f->kind == FailureKind::SaveOwnerChanged || f->kind == FailureKind::SaveCopyDenied))
        got = once(text, true);
      if (!got) return "abandoned";
      if (std::holds_alternative<edit::Saved>(*got)) return "Saved";
      if (std::holds_alternative<edit::Changed>(*got)) return "Changed";
      return debug(std::get<Failure>(*got).kind);
    }
  };
};

// A co-tenant exchanges "proj" with a link to the user's ~/.ssh in a loop while the user saves
// two files there, 300 times each: one of the user's own (through a part file) and the
// co-tenant's authorized_keys (refused the safe way, then in place). Each save is done from
// inside "proj" once the shell has entered it and found it the folder named: nothing in ~/.ssh
// is written, and no part or aside file is left anywhere.
TEST_F(SavingWithAShell, SavesInAFolderSwappedInALoopStayInsideIt) {
  const auto notes = proj / "notes.txt", theirs = proj / "authorized_keys";
  t::write_file(notes, "notes");
  ::chmod(notes.c_str(), 0644);
  t::write_file(theirs, "shared keys");
  EXPECT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
  ::chmod(theirs.c_str(), 0666);
  Tab mine(*this, notes), other(*this, theirs);
  constexpr int kRounds = 300;
  std::map<std::string, int> outcomes;
  {
    t::SwapLoop swapping(proj, shared / "lnk");
    for (int i = 0; i < kRounds; ++i) {
      ++outcomes["notes " + mine.save(fmt::format("notes {}\n", i))];
      ++outcomes["keys " + other.save(fmt::format("keys {}\n", i))];
    }
    EXPECT_GT(swapping.swaps(), static_cast<std::uint64_t>(kRounds));
  }
  for (const auto& [what, n] : outcomes) std::cout << what << ": " << n << "\n";
  EXPECT_EQ(t::read_file(keys), "my keys");
  EXPECT_EQ(stat_of(keys).mode, 0600u);
  EXPECT_EQ(names_in(home / ".ssh"), std::vector<std::string>{"authorized_keys"});
  EXPECT_EQ(names_in(shared), (std::vector<std::string>{"lnk", "proj"}));
  EXPECT_EQ(names_in(proj), (std::vector<std::string>{"authorized_keys", "notes.txt"}));
  EXPECT_GT(outcomes["notes Saved"] + outcomes["keys Saved"], 0);

  // Whom it must not hold back: with the folder left alone each save writes its file, and the
  // co-tenant's file stays the co-tenant's.
  EXPECT_EQ(mine.save("notes at last\n"), "Saved");
  EXPECT_EQ(other.save("keys at last\n"), "Saved");
  EXPECT_EQ(t::read_file(notes), "notes at last\n");
  EXPECT_EQ(t::read_file(theirs), "keys at last\n");
  EXPECT_EQ(stat_of(theirs).uid, kNobody);
  EXPECT_EQ(stat_of(theirs).mode, 0666u);
  EXPECT_EQ(stat_of(notes).mode, 0644u);
  EXPECT_EQ(names_in(proj), (std::vector<std::string>{"authorized_keys", "notes.txt"}));
}

TEST_F(Saving, WhatIsNoLongerAPlainFileIsNotReplaced) {
  folder(0755);
  const fs::path elsewhere = root.path() / "elsewhere";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    FailureKind fails;
  } cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, FailureKind::NotAFile},
      {"a named pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, FailureKind::NotAFile},
      {"gone", [](const fs::path&) {}, FailureKind::NotFound},
      // A link is followed to what it names, here a folder elsewhere that nobody may write in.
      {"a link to a folder",
       [&](const fs::path& p) {
         fs::create_directories(elsewhere / "sub");
         for (const auto& d : {elsewhere, elsewhere / "sub"})
           EXPECT_EQ(::chown(d.c_str(), kNobody, kNobody), 0);
         fs::create_symlink(elsewhere / "sub", p);
       },
       FailureKind::NotAFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = dir / "t";
    fs::remove_all(target);
    c.make(target);
    if (fs::exists(fs::symlink_status(target))) ::lchown(target.c_str(), kNobody, kNobody);
    auto r = run(Way::Part, sftp, target, "new");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, c.fails) << debug(r.error());
    auto left = names_in(dir);
    EXPECT_EQ(left, fs::exists(fs::symlink_status(target)) ? std::vector<std::string>{"t"}
                                                           : std::vector<std::string>{})
        << "the part was removed";
  }
  EXPECT_EQ(names_in(elsewhere), std::vector<std::string>{"sub"}) << "there too";
}

TEST_F(Saving, InPlaceWritesIntoTheFileAndKeepsItsOwner) {
  // The safe save cannot work here (nobody may not create files in the folder); the user's
  // choice to write in place can, and the file stays root's.
  folder(0755, true);
  auto f = file(0666, true);
  auto safe = run(Way::Part, sftp, f, "x");
  ASSERT_FALSE(safe);
  EXPECT_EQ(safe.error().kind, FailureKind::SaveCopyDenied);
  auto r = run(Way::InPlace, sftp, f, "written in place");
  ASSERT_TRUE(r) << debug(r.error());
  EXPECT_EQ(t::read_file(f), "written in place");
  EXPECT_EQ(stat_of(f).uid, 0u);
  EXPECT_EQ(stat_of(f).mode, 0666u);

  auto locked = file(0444, true, "locked");
  auto refused = run(Way::InPlace, sftp, locked, "no");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, FailureKind::PermissionDenied) << debug(refused.error());
  EXPECT_EQ(t::read_file(locked), "old");
}

TEST_F(Saving, AnEmptyTextAndALargeOneArriveWhole) {
  folder(0755);
  auto f = file(0644);
  ASSERT_TRUE(run(Way::Part, sftp, f, ""));
  EXPECT_EQ(t::read_file(f), "");
  std::string big;
  for (int i = 0; big.size() < (6u << 20); ++i) big += "line " + std::to_string(i) + "\n";
  ASSERT_TRUE(run(Way::Part, sftp, f, big));
  EXPECT_EQ(t::read_file(f), big);
}

// A save onto a full server disk: OpenSSH's server says only "Failure"; the save names the
// reason, the file keeps its old text and no part file stays, in both ways of writing.
TEST_F(Saving, AFullServerDiskIsNamedAndTheFileKept) {
  folder(0777, true);
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k,mode=0777") != 0)
    GTEST_SKIP() << "a small tmpfs needs root: " << std::strerror(errno);
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{dir};
  auto f = file(0644);
  const std::string big(1 << 20, 'x');
  i18n::set_locale(i18n::Locale::english());
  for (const bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "in place" : "through a part file");
    auto r = run(in_place ? Way::InPlace : Way::Part, sftp, f, big);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, FailureKind::ServerFull) << debug(r.error());
    EXPECT_EQ(failure_text(r.error()), "No space left on the server");
    if (!in_place) {
      EXPECT_EQ(t::read_file(f), "old");
      EXPECT_EQ(names_in(dir), std::vector<std::string>{"f"}) << "no part file stays";
    }
  }
}

}  // namespace
}  // namespace tarnwick::transfer::test
