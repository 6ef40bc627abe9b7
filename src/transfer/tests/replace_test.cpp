// The remote replacement against OpenSSH's sftp-server, one that accepts attribute changes and
// one started to refuse them.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../../ssh/tests/sftp_peers.hpp"
#include "testing/process.hpp"
#include "transfer/replace.hpp"

namespace tarnwick::transfer::test {
namespace {

namespace t = tarnwick::testing;
namespace fs = std::filesystem;

// sftp-server on a socket pair, with its own arguments; stopped by pid.
class SftpServer {
 public:
  // Starts the program with one end of a socket pair as both its input and its output, then opens
  // the session on the other end. `args` holds options only; the program's path is put in front
  // here.
  explicit SftpServer(std::vector<std::string> args) {
    auto [ours, theirs] = ssh::sftp::test::socket_pair();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, theirs, 0);
    posix_spawn_file_actions_adddup2(&fa, theirs, 1);
    args.insert(args.begin(), ssh::sftp::test::kSftpServer);
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, so `args` must not change between here and
    // the spawn. The list ends with a null pointer, as exec requires.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, ssh::sftp::test::kSftpServer, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(theirs);
    // posix_spawn returns its error number instead of setting errno, so zero is the only success.
    if (rc != 0) throw std::runtime_error("cannot start sftp-server");
    auto s = ssh::sftp::wait(ssh::sftp::open_on_socket(ours));
    if (!s) throw std::runtime_error("no session: " + s.error().message);
    sftp_.emplace(*s);
  }
  ~SftpServer() {
    // Members are destroyed only after this body, so the session is dropped by hand while its
    // server still runs. The waitpid afterwards reaps the child, leaving no zombie per case.
    sftp_.reset();
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  const ssh::Sftp& sftp() const { return *sftp_; }

 private:
  pid_t pid_ = -1;
  // Optional because the session can be opened only once the child runs; it is set from the end of
  // the constructor until the destructor.
  std::optional<ssh::Sftp> sftp_;
};

// Runs the coroutine on a strand of its own and blocks the test thread until the result comes back
// through the oneshot.
base::Result<void, Failure> commit(const ssh::Sftp& sftp, const fs::path& part,
                                   const fs::path& target) {
  auto strand = ssh::task_strand();
  auto [reply, answer] = base::oneshot<base::Result<void, Failure>>();
  auto slot = std::make_shared<decltype(reply)>(std::move(reply));
  asio::co_spawn(
      strand,
      [slot, sftp, part, target]() -> ssh::Task<void> {
        // The two temporary strings live until the whole co_await expression ends, so they outlast
        // its suspensions.
        auto r = co_await replace::commit_remote(sftp, part.string(), target.string());
        slot->send(std::move(r));
      },
      asio::detached);
  auto got = answer.wait();
  // No case expects the kind Other, so a commit that never answered can't pass for a refusal.
  if (!got) return base::err(Failure::make(FailureKind::Other, "abandoned"));
  return std::move(*got);
}

// Uses lstat, so a link reports its own bits and not those of the file it names. A missing path
// gives 0.
unsigned mode_of(const fs::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting makes the list comparable.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CommitRemote, KeepsOwnerAndBitsOrRefusesToOpenUp) {
  enum Target { File, Folder, Link, Missing };
  struct Case {
    const char* name;
    bool refuses_changes;
    Target target;
    unsigned target_mode, part_mode;
    // Empty means that the commit must succeed.
    std::optional<FailureKind> fails;
    unsigned mode_after;   // of the file under the target's name
    bool foreign = false;  // the target belongs to nobody, not to the server's user (root)
  } cases[] = {
      {"attributes kept", false, File, 0640, 0600, {}, 0640, true},
      {"no changes, both private", true, File, 0600, 0600, {}, 0600},
      {"no changes, the new one more private", true, File, 0644, 0600, {}, 0600},
      {"no changes, created too open", true, File, 0600, 0644, FailureKind::NotPrivate, 0600},
      // Replacing would make another user's file the server user's.
      {"no changes, another user's file", true, File, 0666, 0600, FailureKind::OwnerDiffers, 0666,
       true},
      {"no changes, another user's file it may not write", true, File, 0644, 0600,
       FailureKind::ReadOnly, 0644, true},
      {"attributes kept, but its owner may not write it", false, File, 0444, 0600,
       FailureKind::ReadOnly, 0444, true},
      {"target became a folder", false, Folder, 0755, 0600, FailureKind::NotAFile, 0755},
      {"target became a link", false, Link, 0777, 0600, FailureKind::NotAFile, 0777},
      {"target removed", false, Missing, 0, 0600, FailureKind::NotFound, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    t::TempDir dir{"tarnwick-commit"};
    auto target = dir.path() / "f";
    auto part = fs::path(replace::remote_part(target.string()));
    // With -P the server refuses these requests, so the part's own bits decide: 0600 over a 0644
    // target goes through and leaves 0600, while 0644 over a 0600 target is NotPrivate.
    SftpServer server(c.refuses_changes
                          ? std::vector<std::string>{"-P", "setstat,fsetstat,lsetstat"}
                          : std::vector<std::string>{});
    switch (c.target) {
      case File:
        t::write_file(target, "old");
        ::chmod(target.c_str(), c.target_mode);
        if (c.foreign) {
          ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
        }
        break;
      case Folder: fs::create_directory(target); break;
      case Link:
        t::write_file(dir.path() / "real", "old");
        fs::create_symlink("real", target);
        break;
      case Missing: break;
    }
    // The test's own user creates the part, and the chmod makes its mode independent of the umask.
    t::write_file(part, "new");
    ::chmod(part.c_str(), c.part_mode);
    auto r = commit(server.sftp(), part, target);
    if (c.fails) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().kind, *c.fails) << debug(r.error());
      if (c.target == File) {
        EXPECT_EQ(t::read_file(target), "old");
        struct stat st;
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.foreign ? 65534u : ::getuid()) << "the owner stays";
      }
      if (c.fails == FailureKind::OwnerDiffers || c.fails == FailureKind::ReadOnly) {
        // Named where the owner is someone else; a file of the user's own needs no name.
        EXPECT_EQ(r.error().owner, c.refuses_changes ? "nobody" : "");
      }
    } else {
      ASSERT_TRUE(r) << debug(r.error());
      EXPECT_EQ(t::read_file(target), "new");
      struct stat st;
      // In the foreign case the part began as the test user's with 0600, so uid 65534 here and
      // 0640 below show that both were carried over from the target.
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      // Where the server takes the change, the owner stays the original's.
      EXPECT_EQ(st.st_uid, c.foreign ? 65534u : ::getuid());
    }
    if (c.target != Missing) {
      EXPECT_EQ(mode_of(target), c.mode_after);
    }
    auto left = names_in(dir.path());
    // Only the link case creates "real"; elsewhere this removes nothing.
    std::erase(left, "real");
    EXPECT_EQ(left,
              (c.target == Missing ? std::vector<std::string>{} : std::vector<std::string>{"f"}))
        << "no hidden file stays behind";
  }
}

}  // namespace
}  // namespace tarnwick::transfer::test
