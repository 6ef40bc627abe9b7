// Transfers through the queue against OpenSSH's sftp (batch, -r for folders) and scp -r, on one
// loopback sshd in one run: 10,000 small files in 100 folders and one large file, each way. The
// large file is also copied with the bare SFTP client, the queue's floor. Best of three, with
// the machine's load beside each figure.
//
//   tarnwick_transfer_bench
//   TARNWICK_TRANSFER_BENCH_MIB=64 TARNWICK_TRANSFER_BENCH_FILES=1000 tarnwick_transfer_bench
//   TARNWICK_TRANSFER_BENCH_ROWS=big tarnwick_transfer_bench       the large file only
//   TARNWICK_TRANSFER_BENCH_ROWS=shared tarnwick_transfer_bench    into a folder others can write

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <random>

#include "../common/best_of.hpp"
#include "../common/login.hpp"
#include "ssh/attempt.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"
#include "transfer/queue.hpp"

namespace {

namespace t = tarnwick::testing;
namespace ssh = tarnwick::ssh;
namespace sftp = tarnwick::ssh::sftp;
namespace tr = tarnwick::transfer;
namespace fs = std::filesystem;

// An unset variable gives the fallback. A set one is read as decimal, and text that does not start
// with a number gives 0, not the fallback.
std::uint64_t env(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v ? std::strtoull(v, nullptr, 10) : fallback;
}

// Writes random bytes in blocks of up to 1 MiB. The generator is the caller's and moves on with
// each file, so files get different contents, and the order of calls decides what each one holds.
void fill(const fs::path& p, std::uint64_t bytes, std::mt19937_64& gen) {
  constexpr std::size_t kBlock = 1 << 20;
  std::string block(kBlock, '\0');
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  for (std::uint64_t done = 0; done < bytes;) {
    auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, bytes - done));
    // Only whole groups of 8 bytes are refreshed. For 1030 bytes, 128 draws cover 1024 and the
    // last 6 keep what the block held before, zeros in the first block.
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      auto v = gen();
      std::memcpy(block.data() + i, &v, 8);
    }
    // A short write counts as a failure; it is not resumed.
    if (::write(fd, block.data(), n) != static_cast<ssize_t>(n))
      throw std::runtime_error("write failed");
    done += n;
  }
  ::close(fd);
}

// Member order matters: the paths are built from `dir`, so it must come first. Destruction runs in
// reverse, so the session goes before its connection, and the server goes last.
struct World {
  t::Sshd sshd;
  t::TempDir dir{"tarnwick-transfer-bench"};
  fs::path tree = dir / "tree", big = dir / "big";
  std::optional<ssh::Connection> connection;
  std::optional<sftp::Sftp> session;

  // The fixed seed makes the same files on each run with the same counts. The big file draws from
  // the same generator after the tree, so its bytes change with the number of files.
  World(std::uint64_t files, std::uint64_t big_bytes) {
    tarnwick::bench::Started::add(sshd.pid());
    std::mt19937_64 gen(1);
    for (std::uint64_t i = 0; i < files; ++i) {
      // File 1234 becomes d034/f01234. The default 10,000 files put 100 in each folder; fewer than
      // 100 files make fewer folders.
      auto folder = tree / fmt::format("d{:03}", i % 100);
      fs::create_directories(folder);
      // The remainder is 0 to 15360, so sizes run from 1024 to 16384 bytes, both ends included.
      fill(folder / fmt::format("f{:05}", i), 1024 + gen() % (15 * 1024 + 1), gen);
    }
    fill(big, big_bytes, gen);
    // The queue and bare client rows share this one login, made before any timing. The sftp and
    // scp rows start a process for each copy, and that start is part of their time.
    connection = tarnwick::bench::log_in(sshd, dir.path());
    auto s = sftp::wait(sftp::open(*connection));
    if (!s) throw std::runtime_error("no sftp session: " + s.error().message);
    session = *s;
  }
  // Runs while the server and the folder still exist. If the constructor throws, this body is
  // skipped and only the members already built are destroyed.
  ~World() {
    if (connection) connection->disconnect();
  }

  std::vector<std::string> openssh(const char* program) const {
    auto args = sshd.ssh_args();
    args[0] = program;
    // ssh takes the port as -p, but sftp and scp take it as -P and read -p as a request to
    // preserve file times.
    for (auto& a : args)
      if (a == "-p") a = "-P";
    args.pop_back();  // user@host: placed by the caller
    return args;
  }
  std::string host() const { return sshd.user() + "@127.0.0.1"; }
};

// One job through a fresh queue, as the files tab runs it.
void queued(World& w, tr::Job job) {
  // The queue lives until this function returns, so both its start and its teardown fall inside
  // the timed copy.
  auto [q, rx] = tr::Transfers::start(*w.session, *w.connection);
  auto id = q.submit(std::move(job));
  for (;;) {
    auto ev = rx.pop();
    if (!ev) throw std::runtime_error("the queue ended");
    // Nobody is there to answer, so a question gets Overwrite at once and the loop goes on waiting
    // for the end.
    if (auto* a = std::get_if<tr::event::Ask>(&*ev))
      a->reply.send(tr::Answer{false, tr::Choice::Overwrite});
    // Other events are passed over. Only Done for this job's id counts as success; another outcome
    // throws, so a failed copy never yields a time.
    if (auto* f = std::get_if<tr::event::Finished>(&*ev); f && f->id == id) {
      if (!std::holds_alternative<tr::outcome::Done>(f->outcome))
        throw std::runtime_error("job ended " + tr::debug(f->outcome));
      return;
    }
  }
}

void bare_upload(World& w, const fs::path& target) {
  auto file = sftp::wait(w.session->open_write(target.string()));
  if (!file) throw std::runtime_error(file.error().message);
  int fd = ::open(w.big.c_str(), O_RDONLY | O_CLOEXEC);
  std::string block(1 << 20, '\0');
  for (;;) {
    auto n = ::read(fd, block.data(), block.size());
    if (n <= 0) break;
    // Each write is waited for before the next block is read. The substr cuts a short last read to
    // the bytes that were really read.
    auto ok = sftp::wait(file->write(block.substr(0, static_cast<std::size_t>(n))));
    if (!ok) throw std::runtime_error(ok.error().message);
  }
  ::close(fd);
  if (!sftp::wait(file->shutdown())) throw std::runtime_error("close failed");
}

void bare_download(World& w, const fs::path& target) {
  auto file = sftp::wait(w.session->open_read(w.big.string()));
  if (!file) throw std::runtime_error(file.error().message);
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  for (;;) {
    auto chunk = sftp::wait(file->read());
    if (!chunk) throw std::runtime_error(chunk.error().message);
    // An empty chunk marks the end of the remote file; errors have already thrown above.
    if (chunk->empty()) break;
    if (::write(fd, chunk->data(), chunk->size()) != static_cast<ssize_t>(chunk->size()))
      throw std::runtime_error("local write failed");
  }
  ::close(fd);
  (void)sftp::wait(file->shutdown());
}

void run_ok(const std::vector<std::string>& args) {
  auto r = t::run(args);
  if (r.exit_code != 0) throw std::runtime_error(args[0] + ": " + r.output);
}

// OpenSSH's sftp running one batch line, and scp from one place to another.
void sftp_batch(const World& w, const std::string& line) {
  // Each call overwrites the same batch file, which works because the rows run one after another.
  // The line is not quoted here, so its paths must hold no spaces.
  t::write_file(w.dir / "batch", line + "\n");
  auto a = w.openssh("sftp");
  a.insert(a.end(), {"-q", "-b", (w.dir / "batch").string(), w.host()});
  run_ok(a);
}
void scp(const World& w, const std::string& from, const std::string& to) {
  auto a = w.openssh("scp");
  a.insert(a.end(), {"-q", "-r", from, to});
  run_ok(a);
}

// Works for single files and whole trees. diff exits with 0 only when names and contents match;
// modes and times are not compared.
void same(const fs::path& a, const fs::path& b) {
  if (t::run({"diff", "-rq", a.string(), b.string()}).exit_code != 0)
    throw std::runtime_error("copy differs: " + b.string());
}

// Best of three: `prepare` (untimed) clears the target, `copy` is timed, `check` compares.
void row(const std::string& name, const std::function<void()>& prepare,
         const std::function<void()>& copy, const std::function<void()>& check) {
  auto best = tarnwick::bench::best_of(3, prepare, copy, check);
  // Flushes after each row, so finished results show while later rows still run.
  std::cout << fmt::format("| {} | {:.2f} s | {} |", name, best.seconds, best.load) << std::endl;
}

}  // namespace

int main() {
  try {
    auto files = env("TARNWICK_TRANSFER_BENCH_FILES", 10000);
    auto mib = env("TARNWICK_TRANSFER_BENCH_MIB", 1024);
    // The shift turns MiB into bytes: 64 becomes 67,108,864.
    World w(files, mib << 20);
    auto up = w.dir / "up", down = w.dir / "down";
    // Removing the folders, not just emptying them, also drops the open permissions that the
    // shared folder row sets on `up`, and no earlier copy is left to pass the check.
    auto clear = [&] {
      fs::remove_all(up);
      fs::remove_all(down);
      fs::create_directories(up);
      fs::create_directories(down);
    };
    auto ssh_dst = [&](const fs::path& p) { return w.host() + ":" + p.string(); };
    std::cout << fmt::format("{} files of 1-16 KiB in 100 folders, one {} MiB file; {} cores\n\n",
                             files, mib, std::thread::hardware_concurrency());
    std::cout << "| copy | best of 3 | load (1, 5, 15 min) at the best run |\n|---|---|---|\n";

    // The tree copies are given the parent folder as target and create "tree" inside it, so the
    // comparison looks one level down.
    auto tree_up = [&] { same(w.tree, up / "tree"); };
    auto tree_down = [&] { same(w.tree, down / "tree"); };
    auto big_up = [&] { same(w.big, up / "big"); };
    auto big_down = [&] { same(w.big, down / "big"); };
    auto tree = w.tree.string(), big = w.big.string();
    struct Row {
      const char* name;
      std::function<void()> copy, check;
    } rows[] = {
        {"files up, queue",
         [&] {
           queued(w, tr::job::Upload{w.tree, up.string()});
         },
         tree_up},
        {"files up, sftp -r",
         [&] { sftp_batch(w, fmt::format("put -r {} {}", tree, up.string())); }, tree_up},
        {"files up, scp -r", [&] { scp(w, tree, ssh_dst(up)); }, tree_up},
        // A folder any account may write: every file is staged in a folder of the user's
        // alone and moved in from inside the checked folder by the account's shell.
        {"files up, shared folder",
         [&] {
           // Has to be done in the timed part, because the untimed clear makes the folder anew
           // before each run.
           fs::permissions(up, fs::perms::all);
           queued(w, tr::job::Upload{w.tree, up.string()});
         },
         tree_up},
        {"files down, queue",
         [&] {
           // Downloads name the remote source as a string and the local target as a path; uploads
           // have it the other way round.
           queued(w, tr::job::DownloadDir{tree, down});
         },
         tree_down},
        {"files down, sftp -r",
         [&] { sftp_batch(w, fmt::format("get -r {} {}", tree, down.string())); }, tree_down},
        {"files down, scp -r", [&] { scp(w, ssh_dst(w.tree), down.string()); }, tree_down},
        {"big up, queue",
         [&] {
           queued(w, tr::job::Upload{w.big, up.string()});
         },
         big_up},
        {"big up, bare client", [&] { bare_upload(w, up / "big"); }, big_up},
        {"big up, sftp",
         [&] { sftp_batch(w, fmt::format("put {} {}", big, (up / "big").string())); }, big_up},
        {"big up, scp", [&] { scp(w, big, ssh_dst(up / "big")); }, big_up},
        {"big down, queue",
         [&] {
           queued(w, tr::job::Download{big, down});
         },
         big_down},
        {"big down, bare client", [&] { bare_download(w, down / "big"); }, big_down},
        {"big down, sftp",
         [&] { sftp_batch(w, fmt::format("get {} {}", big, (down / "big").string())); }, big_down},
        {"big down, scp", [&] { scp(w, ssh_dst(w.big), (down / "big").string()); }, big_down},
    };
    // TARNWICK_TRANSFER_BENCH_ROWS=big: only the rows whose name holds that text.
    const char* only = std::getenv("TARNWICK_TRANSFER_BENCH_ROWS");
    // A plain, case-sensitive search: "down" picks both tree and big file rows. Text that matches
    // nothing prints just the table head. The filter does not shorten the setup, which makes both
    // the tree and the big file.
    for (auto& r : rows)
      if (!only || std::string_view(r.name).find(only) != std::string_view::npos)
        row(r.name, clear, r.copy, r.check);
  } catch (const std::exception& e) {
    // The world's destructors have stopped sshd (by pid) by the time this prints.
    std::cerr << "transfer bench: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
