// Every operation against OpenSSH's sftp-server on a socket pair: the real protocol and a real
// file system, without an SSH connection around them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>

#include <fstream>
#include <random>

#include "sftp_peers.hpp"

namespace tarnwick::ssh::sftp::test {
namespace {

// Runs the client's operations against a live server process and checks their effects on disk,
// mostly through std::filesystem and system calls. Every test but the last builds a Local, whose
// members initialize in declaration order: the folder, the server started in it, then the session
// opened over that server's socket. They are destroyed in reverse, so the folder object outlives
// both, and reordering the members would break this. Paths go to the server in absolute form
// through at(). done() blocks until an operation has its outcome, so steps run one after another
// unless a test keeps the Pending.
struct Local {
  t::TempDir root{"tarnwick-sftp"};
  LocalServer server{root.path()};
  Sftp sftp = server.open();
  std::string at(const std::string& rel) const { return (root.path() / rel).string(); }
  void file(const std::string& rel, const std::string& text = "x") {
    fs::create_directories(fs::path(at(rel)).parent_path());
    t::write_file(at(rel), text, fs::perms(0644));
  }
};

// Keeps the order of the listing, so a single vector comparison checks sorting as well as names
// and kinds.
std::vector<std::string> names(const std::vector<RemoteEntry>& es) {
  std::vector<std::string> out;
  for (auto& e : es) out.push_back(e.name + ":" + debug(e.kind));
  return out;
}

TEST(SftpOps, HomeAndCanonicalize) {
  Local l;
  auto home = done(l.sftp.home());
  ASSERT_TRUE(home) << home.error();
  // Both sides are canonicalized because the temporary folder may itself be reached through a
  // link, and then the plain strings would differ.
  EXPECT_EQ(fs::canonical(*home), fs::canonical(l.root.path()));
  fs::create_directories(l.at("a/b"));
  auto canon = done(l.sftp.canonicalize(l.at("a/b/../b/.")));
  ASSERT_TRUE(canon) << canon.error();
  // Here only the expected side is canonicalized: the reply itself must already have the "..", the
  // "." and any links resolved.
  EXPECT_EQ(*canon, fs::canonical(l.at("a/b")).string());
}

TEST(SftpOps, ListingKindsLinksAndEmptyFolders) {
  Local l;
  l.file("dir/b.txt");
  l.file("dir/docs/inner");
  fs::create_directories(l.at("dir/empty"));
  fs::create_directory_symlink(l.at("dir/docs"), l.at("dir/to-docs"));
  fs::create_symlink(l.at("dir/b.txt"), l.at("dir/to-file"));
  // Creating a link does not check its target, so this one leads nowhere from the start. The
  // listing must still include it.
  fs::create_symlink(l.at("dir/nowhere"), l.at("dir/dangling"));
  ::mkfifo(l.at("dir/pipe").c_str(), 0644);
  // A socket's type bits overlap a folder's; it must not be listed as one.
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  auto sock_path = l.at("dir/sock");
  // Strictly less, because strcpy also writes a terminating null: a path as long as the array
  // would run one byte past it.
  ASSERT_LT(sock_path.size(), sizeof(addr.sun_path));
  std::strcpy(addr.sun_path, sock_path.c_str());
  // Binding is what creates the socket's entry in the folder. The entry stays after the descriptor
  // is closed, so the listing below still meets it.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::close(sock);

  auto list = done(l.sftp.list(l.at("dir")));
  ASSERT_TRUE(list) << list.error();
  // Folders come first and the rest after them, each group by name. A link that leads to a folder
  // sorts with the folders, which puts to-docs before b.txt.
  EXPECT_EQ(names(*list),
            (std::vector<std::string>{"docs:Folder", "empty:Folder", "to-docs:Link(to folder)",
                                      "b.txt:File", "dangling:Link", "pipe:Other", "sock:Other",
                                      "to-file:Link"}));
  for (auto& e : *list) EXPECT_EQ(e.path, join(l.at("dir"), e.name));

  auto empty = done(l.sftp.list(l.at("dir/empty")));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty()) << "no . or ..";

  auto raw = done(l.sftp.list_raw(l.at("dir")));
  ASSERT_TRUE(raw);
  // The direct children only: b.txt, docs, empty, to-docs, to-file, dangling, pipe and sock. The
  // file inside docs is one level down and does not count.
  EXPECT_EQ(raw->size(), 8u);
  for (auto& p : *raw) EXPECT_EQ(parent(p), l.at("dir"));

  auto missing = done(l.sftp.list(l.at("nope")));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, SftpErrorKind::NotFound);
  // rfind from position 0 can only match at the very start, so this tests for a prefix and leaves
  // the rest of the message open.
  EXPECT_EQ(missing.error().message.rfind("No such file: ", 0), 0u) << missing.error();
}

TEST(SftpOps, StatFamily) {
  Local l;
  l.file("f", "hello");
  ::chmod(l.at("f").c_str(), 04751);
  fs::create_symlink(l.at("f"), l.at("link"));
  fs::create_symlink(l.at("gone"), l.at("dangling"));

  auto st = done(l.sftp.stat(l.at("link")));
  ASSERT_TRUE(st) << st.error();
  // Name and path stay those that were asked for, while kind, size and permissions below are the
  // target's.
  EXPECT_EQ(st->name, "link");
  EXPECT_EQ(st->path, l.at("link"));
  EXPECT_EQ(debug(st->kind), "File") << "stat follows links";
  EXPECT_EQ(st->size, 5u);
  // The setuid bit must survive and the file type bits must be gone: 04751, not 0751 or 0104751.
  EXPECT_EQ(st->permissions, 04751u);
  EXPECT_TRUE(st->modified);

  auto root = done(l.sftp.stat("/"));
  ASSERT_TRUE(root);
  // The root has no last path component to take a name from.
  EXPECT_EQ(root->name, "");
  EXPECT_EQ(debug(root->kind), "Folder");

  // exists follows a link and is_link looks at the link itself, so the dangling one gives false
  // and true.
  struct Case {
    const char* rel;
    bool exists, link;
  } cases[] = {{"f", true, false}, {"link", true, true}, {"dangling", false, true}};
  for (auto& c : cases) {
    EXPECT_EQ(done(l.sftp.exists(l.at(c.rel))), c.exists) << c.rel;
    EXPECT_EQ(done(l.sftp.is_link(l.at(c.rel))), c.link) << c.rel;
  }
  // For a path that is not there, exists answers with a plain false, while is_link and stat report
  // an error.
  EXPECT_EQ(done(l.sftp.exists(l.at("nope"))), false);
  EXPECT_EQ(done(l.sftp.is_link(l.at("nope"))).error().kind, SftpErrorKind::NotFound);
  EXPECT_EQ(done(l.sftp.stat(l.at("dangling"))).error().kind, SftpErrorKind::NotFound);

  EXPECT_EQ(done(l.sftp.mode(l.at("f"))), std::optional<std::uint32_t>(04751));
  auto owner = done(l.sftp.owner(l.at("f")));
  ASSERT_TRUE(owner);
  EXPECT_EQ(*owner, (std::pair<std::uint32_t, std::uint32_t>(::getuid(), ::getgid())));
}

TEST(SftpOps, CreateRenameAndTheExistsRule) {
  Local l;
  l.file("taken");
  fs::create_directories(l.at("folder"));
  fs::create_symlink(l.at("nothing"), l.at("dangling"));

  EXPECT_TRUE(done(l.sftp.mkdir(l.at("new"))));
  EXPECT_TRUE(fs::is_directory(l.at("new")));
  EXPECT_TRUE(done(l.sftp.create_empty(l.at("empty"))));
  EXPECT_EQ(fs::file_size(l.at("empty")), 0u);

  // "new" is the folder made by mkdir above, so repeating a successful mkdir is refused like any
  // other clash.
  for (auto* existing : {"taken", "folder", "new"}) {
    auto path = l.at(existing);
    EXPECT_EQ(done(l.sftp.mkdir(path)).error(),
              (SftpError{SftpErrorKind::Exists, path + " exists"}));
    EXPECT_EQ(done(l.sftp.create_empty(path)).error(),
              (SftpError{SftpErrorKind::Exists, path + " exists"}));
  }
  EXPECT_EQ(t::read_file(l.at("taken")), "x") << "a refused create_empty empties nothing";

  EXPECT_EQ(done(l.sftp.rename(l.at("empty"), l.at("taken"))).error(),
            (SftpError{SftpErrorKind::Exists, l.at("taken") + " exists"}));
  EXPECT_TRUE(fs::exists(l.at("empty")));
  EXPECT_TRUE(done(l.sftp.rename(l.at("empty"), l.at("moved"))));
  EXPECT_TRUE(fs::exists(l.at("moved")));
  EXPECT_FALSE(fs::exists(l.at("empty")));

  // A dangling link does not "exist", so the rename goes to the server, which refuses to
  // replace the link: its answer, not ours.
  auto onto_link = done(l.sftp.rename(l.at("moved"), l.at("dangling")));
  ASSERT_FALSE(onto_link);
  EXPECT_NE(onto_link.error().kind, SftpErrorKind::Exists);
  EXPECT_TRUE(fs::is_symlink(l.at("dangling")));

  // A missing parent is an error; mkdir does not create the folders leading to its path.
  EXPECT_EQ(done(l.sftp.mkdir(l.at("no/such/parent"))).error().kind, SftpErrorKind::NotFound);
  EXPECT_EQ(done(l.sftp.rename(l.at("ghost"), l.at("ghost2"))).error().kind,
            SftpErrorKind::NotFound);
}

TEST(SftpOps, RemoveFilesAndTrees) {
  Local l;
  l.file("tree/a");
  l.file("tree/sub/b");
  l.file("tree/sub/deeper/c");
  l.file("outside/keep");
  // If the walk followed this link, outside/keep would be deleted along with the tree; the check
  // after the removal would catch that.
  fs::create_directory_symlink(l.at("outside"), l.at("tree/sub/to-outside"));
  // Special files inside are removed, not listed as folders.
  ::mkfifo(l.at("tree/sub/fifo").c_str(), 0644);
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, l.at("tree/sock").c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::close(sock);
  fs::create_directory_symlink(l.at("outside"), l.at("link-to-folder"));
  l.file("single");

  EXPECT_TRUE(done(l.sftp.remove_file(l.at("single"))));
  EXPECT_FALSE(fs::exists(l.at("single")));
  EXPECT_EQ(done(l.sftp.remove_file(l.at("single"))).error().kind, SftpErrorKind::NotFound);

  EXPECT_TRUE(done(l.sftp.remove(l.at("link-to-folder"))));
  EXPECT_FALSE(fs::is_symlink(l.at("link-to-folder")));
  EXPECT_TRUE(fs::exists(l.at("outside/keep"))) << "a link is removed as a link";

  EXPECT_TRUE(done(l.sftp.remove(l.at("tree"))));
  EXPECT_FALSE(fs::exists(l.at("tree")));
  EXPECT_TRUE(fs::exists(l.at("outside/keep")));
  EXPECT_EQ(done(l.sftp.remove(l.at("tree"))).error().kind, SftpErrorKind::NotFound);
}

TEST(SftpOps, RemoveStopsAtTheFirstFailure) {
  Local l;
  l.file("tree/sub/stuck");
  l.file("tree/sub/also");
  // Even root cannot unlink an immutable file.
  auto set = t::run({"chattr", "+i", l.at("tree/sub/stuck")});
  // A failure here means the account or the file system does not support the flag, so there is
  // nothing to test.
  if (set.exit_code != 0) GTEST_SKIP() << "no immutable files here: " << set.output;
  auto r = done(l.sftp.remove(l.at("tree")));
  // The flag is cleared before any assertion, since a failing ASSERT leaves the test at once and
  // the immutable file would then keep the temporary folder from being deleted.
  t::run({"chattr", "-i", l.at("tree/sub/stuck")});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, SftpErrorKind::Denied) << r.error();
  EXPECT_TRUE(fs::exists(l.at("tree/sub/stuck")));
  EXPECT_TRUE(fs::is_directory(l.at("tree/sub"))) << "the parents stay";
}

TEST(SftpOps, PermissionsAndCopiedAttributes) {
  Local l;
  l.file("src");
  l.file("dst");
  ::chmod(l.at("src").c_str(), 02740);
  // Giving a file to another user needs privilege, so the test fails without it. On Linux the
  // setgid bit set above survives the chown because 02740 has no group-execute bit; with one, the
  // kernel could clear it and the mode expected below would be wrong.
  ASSERT_EQ(::chown(l.at("src").c_str(), 1234, 4321), 0);
  EXPECT_TRUE(done(l.sftp.copy_attributes(l.at("src"), l.at("dst"))));
  struct stat st {};
  ASSERT_EQ(::stat(l.at("dst").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 02740u);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 4321u);

  Attrs bits;
  bits.permissions = 0600;
  EXPECT_TRUE(done(l.sftp.session->setstat(l.at("dst"), bits)));
  EXPECT_EQ(done(l.sftp.mode(l.at("dst"))), std::optional<std::uint32_t>(0600));
  EXPECT_EQ(done(l.sftp.copy_attributes(l.at("ghost"), l.at("dst"))).error().kind,
            SftpErrorKind::NotFound);
}

// The same size and seed give the same bytes on every run, so a failure can be repeated. The cast
// keeps the low byte of each 64-bit number.
std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen());
  return s;
}

TEST(SftpOps, WholeFilesAndTheCap) {
  Local l;
  // A file fits when its size is at most the cap, so sizes equal to it and one above it are
  // paired. A cap of 0 means no bytes, not no limit. The last cap is the largest 64-bit value,
  // where a limit computed as cap + 1 would wrap round to 0.
  struct Case {
    std::size_t size;
    std::uint64_t cap;
    bool fits;
  } cases[] = {
      {10, 10, true},
      {11, 10, false},
      {0, 0, true},
      {1, 0, false},
      {0, 5, true},
      {300'000, 300'000, true},
      {300'001, 300'000, false},
      {5'000'000, ~0ull, true},
  };
  for (auto& c : cases) {
    // Size and cap both go into the name, such as f11-10, so no case reads a file another one
    // wrote.
    auto path = l.at("f" + std::to_string(c.size) + "-" + std::to_string(c.cap));
    auto bytes = random_bytes(c.size, static_cast<unsigned>(c.size));
    ASSERT_TRUE(done(l.sftp.write_all(path, bytes)));
    ASSERT_EQ(t::read_file(path), bytes) << "written " << c.size;
    auto back = done(l.sftp.read_all(path, c.cap));
    if (c.fits) {
      ASSERT_TRUE(back) << back.error();
      // Comparing a bool keeps a mismatch from printing up to five million random bytes.
      EXPECT_EQ(*back == bytes, true) << "read " << c.size;
    } else {
      ASSERT_FALSE(back);
      EXPECT_EQ(back.error(),
                (SftpError{SftpErrorKind::TooLarge,
                           path + " is larger than " + std::to_string(c.cap) + " bytes"}));
    }
  }
  // Writing replaces what was there.
  ASSERT_TRUE(done(l.sftp.write_all(l.at("f10-10"), "ab")));
  // Ten bytes were there before. Without truncation, eight of them would still follow "ab".
  EXPECT_EQ(t::read_file(l.at("f10-10")), "ab");

  auto missing = done(l.sftp.read_all(l.at("ghost"), 10));
  EXPECT_EQ(missing.error().kind, SftpErrorKind::NotFound);
  auto no_folder = done(l.sftp.write_all(l.at("ghost/x"), "a"));
  EXPECT_EQ(no_folder.error().kind, SftpErrorKind::NotFound);
}

TEST(SftpOps, StreamsInPiecesAndManyOperationsAtOnce) {
  Local l;
  // The size is no multiple of the 100,003-byte piece: 29 full pieces make 2,900,087 bytes and the
  // thirtieth carries the remaining 99,930, where substr stops at the end of the string.
  auto bytes = random_bytes(3'000'017, 7);
  {
    auto out = done(l.sftp.open_write(l.at("big")));
    ASSERT_TRUE(out) << out.error();
    // Pieces that cut across the client's chunks.
    for (std::size_t at = 0; at < bytes.size(); at += 100'003)
      ASSERT_TRUE(done(out->write(bytes.substr(at, 100'003))));
    // The comparison with the disk waits until shutdown has reported success.
    ASSERT_TRUE(done(out->shutdown()));
  }
  ASSERT_EQ(t::read_file(l.at("big")) == bytes, true);

  auto in = done(l.sftp.open_read(l.at("big")));
  ASSERT_TRUE(in);
  std::string back;
  for (;;) {
    auto chunk = done(in->read());
    ASSERT_TRUE(chunk) << chunk.error();
    // The end of the file is a successful read of no bytes, so an error and the end are told
    // apart.
    if (chunk->empty()) break;
    back += *chunk;
  }
  EXPECT_EQ(back == bytes, true);
  EXPECT_EQ(done(in->read()), std::string()) << "the end stays the end";

  // Several operations in flight on one session at once, from several threads.
  for (int i = 0; i < 20; ++i) l.file("many/f" + std::to_string(i), std::string(i, 'z'));
  // The results are kept without waiting, so all forty calls are made before the first outcome is
  // taken. File number i holds i bytes, so a reply handed to the wrong operation shows up as a
  // wrong size or text.
  std::vector<Pending<RemoteEntry>> stats;
  std::vector<Pending<std::string>> reads;
  for (int i = 0; i < 20; ++i) {
    stats.push_back(l.sftp.stat(l.at("many/f" + std::to_string(i))));
    reads.push_back(l.sftp.read_all(l.at("many/f" + std::to_string(i)), 100));
  }
  for (int i = 0; i < 20; ++i) {
    auto st = done(std::move(stats[i]));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->size, static_cast<std::uint64_t>(i));
    EXPECT_EQ(done(std::move(reads[i])), std::string(i, 'z'));
  }
}

TEST(SftpOps, RawRequestsOfTheSession) {
  Local l;
  // An exclusive create of a part file, as safe replacement does.
  Attrs mode;
  mode.permissions = 0600;
  // CREAT with EXCL makes the open fail if the path already exists, so two writers cannot both get
  // the same part file.
  auto flags = wire::open_flag::WRITE | wire::open_flag::CREAT | wire::open_flag::EXCL;
  auto part = done(l.sftp.session->open(l.at(".part"), flags, mode));
  ASSERT_TRUE(part) << part.error();
  ASSERT_TRUE(done(part->write("data")));
  ASSERT_TRUE(done(part->shutdown()));
  EXPECT_EQ(t::read_file(l.at(".part")), "data");
  // A umask can only take bits away, and a common one such as 022 takes none from 0600.
  EXPECT_EQ(fs::status(l.at(".part")).permissions() & fs::perms::all, fs::perms(0600));
  auto again = done(l.sftp.session->open(l.at(".part"), flags, mode));
  ASSERT_FALSE(again);
  // Not Exists: protocol version 3 has no status code for a path that is already there, so the
  // server can only report a general failure.
  EXPECT_EQ(again.error().kind, SftpErrorKind::Other);

  auto st = done(l.sftp.session->stat(l.at(".part")));
  ASSERT_TRUE(st);
  EXPECT_EQ(st->size, 4u);
}

// The server process is the witness here: it exits once its input ends, that is, when the client's
// end of the socket is closed. Whether it is still running therefore tells if something still
// holds the session.
TEST(SftpOps, TheSessionEndsWithItsLastCopy) {
  t::TempDir root{"tarnwick-sftp"};
  LocalServer server(root.path());
  auto sftp = server.open();
  auto copy = sftp;
  auto file = done(sftp.open_write((root.path() / "f").string()));
  ASSERT_TRUE(file);
  sftp = Sftp(nullptr);
  EXPECT_TRUE(done(copy.exists("/"))) << "a copy keeps the session";
  // An operation started just before the last copy goes still finishes.
  auto late = copy.exists("/");
  copy = Sftp(nullptr);
  EXPECT_EQ(done(std::move(late)), true);
  // This must come before the file is let go. Both session handles are gone by now and the late
  // operation is finished, which leaves the open file as the only holder.
  EXPECT_FALSE(server.exits_within(std::chrono::milliseconds(100))) << "the open file holds it";
  *file = File();
  // Five seconds is just the upper bound; the call polls and returns as soon as the exit is seen.
  EXPECT_TRUE(server.exits_within(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace tarnwick::ssh::sftp::test
