// The unpacker against hostile and broken archives, and the bounded stream that feeds it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <thread>

#include "archives.hpp"
#include "i18n/i18n.hpp"
#include "testing/english.hpp"
#include "testing/process.hpp"
#include "transfer/unpack.hpp"
#include "trees.hpp"

namespace tarnwick::transfer::test {
namespace {

namespace t = tarnwick::testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Feeds `tar` in small chunks from a task on the SSH runtime, as a download does.
base::Result<Skipped, UnpackError> unpack_bytes(const std::string& tar, const fs::path& dest,
                                                const std::function<bool()>& cancelled = {}) {
  // The pipe and the task that feeds it share this strand, while `unpack` runs on the test's own
  // thread, so sender and reader really work side by side.
  auto strand = ssh::task_strand();
  auto pipe = std::make_shared<ChunkPipe>(strand);
  // The task is detached and may still be running when this function returns, so it holds its own
  // copy of the bytes and a share of the pipe.
  asio::co_spawn(
      strand,
      [pipe, tar]() -> ssh::Task<void> {
        // 1000 is no multiple of tar's 512-byte block, so blocks get split between chunks: the one
        // at bytes 512 to 1023 arrives in two parts. The last chunk is whatever remains, and an
        // empty `tar` sends nothing before the close.
        for (std::size_t at = 0; at < tar.size(); at += 1000) {
          auto n = std::min<std::size_t>(1000, tar.size() - at);
          Chunk c(tar.begin() + static_cast<long>(at), tar.begin() + static_cast<long>(at + n));
          if (!co_await pipe->send(std::move(c))) break;
        }
        pipe->close();
      },
      asio::detached);
  ChunkReader reader(pipe);
  auto r = unpack(reader, dest, cancelled);
  // `unpack` can return early, on an error or a cancel, with most of the bytes unsent. Hanging up
  // lets a sender held by a full pipe go, instead of leaving it waiting for a reader that has
  // stopped.
  pipe->hang_up();
  return r;
}

// The transfers card's text of an unpacking's failure in each language but English: the local
// path it names is the only Latin text in it.
void worded_in_each_language(const UnpackError& e) {
  for (auto locale :
       {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ko}) {
    i18n::set_locale(locale);
    auto worded = failure_text(failure_of(e));
    // An empty path has to be skipped: `find` of an empty string always succeeds and erasing
    // nothing changes nothing, so the loop would never end.
    if (!e.path.empty())
      for (auto at = worded.find(e.path); at != std::string::npos; at = worded.find(e.path))
        worded.erase(at, e.path.size());
    EXPECT_FALSE(t::has_english(worded)) << failure_text(failure_of(e));
  }
  // Put back so that the last language tried does not carry over into later checks.
  i18n::set_locale(i18n::Locale::english());
}

// One archive and what unpacking it must give. An empty `error` selects the success branch, the
// only one that compares `skipped`; `want` is compared either way. The table fills the fields by
// position, so their order matters.
struct Case {
  const char* name;
  std::vector<Entry> entries;
  std::vector<std::string> want;  // the tree afterwards
  std::string error;              // the start of the error, empty when it succeeds
  Skipped skipped{};
};

TEST(Unpack, HostileArchives) {
  ::umask(022);
  // Link targets are judged from the link's place once the top level is dropped. In "links in and
  // out", `up` sits in the root, so `../f` leaves it, while `sub/l` with the same target resolves
  // to `f` inside and stays. `abs` is absolute and `sub/in` climbs after a name, which makes three
  // links left out.
  Case cases[] = {
      {"drops the top level",
       {folder("top"), file("top/a/b.txt", "b"), file("top//c/./d", "d")},
       {"a/", "a/b.txt=b", "c/", "c/d=d"}},
      {"absolute",
       {file("top/ok"), file("/etc/evil")},
       {"ok=x"},
       "unsafe path in archive: /etc/evil"},
      {"dot-dot", {file("top/../evil")}, {}, "unsafe path in archive: top/../evil"},
      {"dot-dot as top", {file("../evil")}, {}, "unsafe path in archive: ../evil"},
      {"links in and out",
       {link("top/up", "../f"), folder("top/sub"), link("top/sub/l", "../f"),
        link("top/abs", "/etc"), link("top/sub/in", "./x/../y")},
       {"sub/", "sub/l->../f"},
       "",
       {3, 0}},
      {"climbing again after a name",
       {folder("top/a"), link("top/a/l", ".."), link("top/x", "a/l/..")},
       {"a/", "a/l->.."},
       "",
       {1, 0}},
      // A folder reached through a link is judged where it really is: a/b/up is the root
      // itself, so ../x from there leaves the target even though the text says depth 3.
      {"link in a folder reached through a link",
       {folder("top/a/b"), link("top/a/b/up", "../.."), link("top/a/b/up/l", "../x"),
        link("top/a/b/up/m", "a")},
       {"a/", "a/b/", "a/b/up->../..", "m->a"},
       "",
       {1, 0}},
      {"link then a file below it",
       {link("top/d", "/tmp"), file("top/d/x", "in")},
       {"d/", "d/x=in"},
       "",
       {1, 0}},
      {"link then a file of its name",
       {file("top/f", "target"), link("top/l", "f"), file("top/l", "plain")},
       {"f=target", "l=plain"}},
      {"a file where a folder is wanted",
       {file("top/a", "f"), file("top/a/b")},
       {"a=f"},
       "is not a folder"},
      {"other kinds are left out",
       {file("top/f"),
        {"top/hard", Entry::HardLink, "top/f"},
        {"top/fifo", Entry::Fifo},
        {"top/dev", Entry::Device}},
       {"f=x"}},
      // Holes come back from the reader as real zeros: 64 MiB on disk from a few kilobytes.
      {"a sparse entry",
       {file("top/ok"), sparse("top/holes", std::uint64_t{64} << 20)},
       {"ok=x"},
       "sparse entry in archive: top/holes"},
      {"only the top, as a link", {link("top", "/etc")}, {}},
      {"only the top, as a file", {file("top", "data")}, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so nothing from an earlier archive shows up in the tree.
    t::TempDir dir{"tarnwick-unpack"};
    auto dest = dir.path() / "dest";
    auto got = unpack_bytes(tar_of(c.entries), dest);
    if (c.error.empty()) {
      ASSERT_TRUE(got) << got.error().text();
      EXPECT_EQ(*got, c.skipped);
    } else {
      ASSERT_FALSE(got);
      // Looks anywhere in the text, since some cases give only a fragment, such as "is not a
      // folder".
      EXPECT_EQ(got.error().text().find(c.error) != std::string::npos, true) << got.error().text();
      worded_in_each_language(got.error());
    }
    // Checked after failures too: entries before the bad one stay, as `ok=x` does in "absolute".
    // An empty `want` also demands that `dest` exists, because `tree` gives "(missing)" otherwise.
    EXPECT_EQ(tree(dest), c.want);
  }
}

TEST(Unpack, ACancelStopsTheWritingBetweenBlocks) {
  t::TempDir dir{"tarnwick-unpack"};
  const auto dest = dir.path() / "dest";
  const std::string tar = tar_of({file("top/big", std::string(std::size_t{16} << 20, 'b'))});
  int asked = 0;
  // Answers no four times and yes from the fifth call on, so the cancel comes after the unpacking
  // has begun.
  auto got = unpack_bytes(tar, dest, [&] { return ++asked > 4; });
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().kind, UnpackError::Kind::Cancelled);
  std::error_code ec;
  // On a missing file `file_size` returns the largest value of its type, so the check below also
  // fails if no partial file is there.
  const auto size = fs::file_size(dest / "big", ec);
  EXPECT_LE(size, std::uintmax_t{4} << 20) << "a few blocks, not the whole file";
}

TEST(Unpack, ModesLoseSetIdAndTheUmasksBits) {
  ::umask(022);
  t::TempDir dir{"tarnwick-unpack"};
  auto dest = dir.path() / "dest";
  auto got = unpack_bytes(tar_of({file("top/suid", "s", 04755), file("top/open", "o", 0777),
                                  file("top/ro", "r", 0444), file("top/sticky", "k", 01666)}),
                          dest);
  ASSERT_TRUE(got) << got.error().text();
  for (auto [name, mode] :
       {std::pair{"suid", 0755u}, {"open", 0755u}, {"ro", 0444u}, {"sticky", 0644u}}) {
    struct stat st;
    ASSERT_EQ(::lstat((dest / name).c_str(), &st), 0) << name;
    // The mask keeps the set-id and sticky bits in view; with 0777 a surviving 04000 would go
    // unnoticed. Example: 01666 loses the sticky bit and then the umask's 022, giving 0644.
    EXPECT_EQ(st.st_mode & 07777, mode) << name;
  }
  struct stat st;
  ASSERT_EQ(::stat((dest / "suid").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1'600'000'000) << "the archive's time is kept";
}

TEST(Unpack, MergingNeverWritesThroughTheUsersLinks) {
  t::TempDir dir{"tarnwick-unpack"};
  auto dest = dir.path() / "dest";
  auto outside = dir.path() / "outside";
  fs::create_directories(outside);
  fs::create_directories(dest);
  t::write_file(outside / "keep", "mine");
  fs::create_directory_symlink(outside, dest / "out");
  fs::create_symlink(outside / "keep", dest / "file");

  // Through a link to a folder outside: refused before anything is written there.
  auto into = unpack_bytes(tar_of({file("top/out/keep", "theirs")}), dest);
  ASSERT_FALSE(into);
  EXPECT_EQ(into.error().text(), (dest / "out").string() + " leads outside the download folder");
  worded_in_each_language(into.error());
  // A file of a link's name replaces the link, not what it leads to.
  auto over = unpack_bytes(tar_of({file("top/file", "theirs")}), dest);
  ASSERT_TRUE(over) << over.error().text();
  // Read after both unpackings, so it covers the refused `out/keep` as well as the replaced link.
  // Reading `dest/file` alone could not tell a replaced link from one written through.
  EXPECT_EQ(t::read_file(outside / "keep"), "mine");
  EXPECT_FALSE(fs::is_symlink(dest / "file"));
  EXPECT_EQ(t::read_file(dest / "file"), "theirs");
}

TEST(Unpack, BrokenStreams) {
  // The first file alone holds 5000 bytes, so the 2600-byte cut below must end before its content
  // is complete.
  auto whole = tar_of({file("top/a", std::string(5000, 'a')), file("top/b", "b")});
  struct Broken {
    const char* name;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"empty", "", true},
      {"gzip", tar_of({file("top/a")}, true), false},
      {"truncated", whole.substr(0, 2600), false},
      {"not an archive", std::string(2000, 'z'), false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    t::TempDir dir{"tarnwick-unpack"};
    auto got = unpack_bytes(c.bytes, dir.path() / "dest");
    EXPECT_EQ(got.ok(), c.ok) << (got ? "" : got.error().text());
    if (!got) worded_in_each_language(got.error());
    // The target folder is expected even when the stream fails or holds nothing.
    EXPECT_TRUE(fs::is_directory(dir.path() / "dest"));
    if (c.ok) {
      EXPECT_EQ(*got, Skipped{});
    }
  }
}

// A reader that does not read holds its sender: at most the pipe's room is ever queued, and
// everything arrives once it reads again.
TEST(ChunkPipe, AHeldReaderHoldsTheSender) {
  // The room takes four pieces out of 64, so the sender must stall long before it is done.
  constexpr std::size_t kRoom = 64 * 1024, kPiece = 16 * 1024, kPieces = 64;
  auto strand = ssh::task_strand();
  auto pipe = std::make_shared<ChunkPipe>(strand, kRoom);
  // Counted on the runtime and read on the test's thread, hence atomic; shared because a failed
  // assertion can end the test while the task still runs.
  auto sent = std::make_shared<std::atomic<std::size_t>>(0);
  asio::co_spawn(
      strand,
      [pipe, sent]() -> ssh::Task<void> {
        for (std::size_t i = 0; i < kPieces; ++i) {
          Chunk c(kPiece, static_cast<std::uint8_t>(i));
          if (!co_await pipe->send(std::move(c))) break;
          ++*sent;
        }
        pipe->close();
      },
      asio::detached);
  auto end = std::chrono::steady_clock::now() + 30s;
  // Waits for the pipe to fill with no reader there yet. The deadline turns a sender that never
  // gets that far into a failure, not a hang.
  while (pipe->queued() < kRoom && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(1ms);
  ASSERT_GE(pipe->queued(), kRoom);
  // Four pieces fill the room and one more is allowed for, so at most five sends may have
  // completed.
  EXPECT_LE(sent->load(), kRoom / kPiece + 1);
  ChunkReader reader(pipe);
  std::size_t total = 0;
  // An empty view means the end of the stream, which comes once the sender has closed the pipe.
  for (auto v = reader.next(); !v.empty(); v = reader.next()) total += v.size();
  EXPECT_EQ(total, kPiece * kPieces);
  // Exact without further waiting: the last increment happens before the close, and the loop above
  // ends only after it.
  EXPECT_EQ(sent->load(), kPieces);
}

}  // namespace
}  // namespace tarnwick::transfer::test
