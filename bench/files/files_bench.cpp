// The files tab against OpenSSH's sftp on one loopback sshd, in one run: a folder of 50,000
// entries (a tenth of them links) from `navigate` to the painted list beside `sftp -b` with
// "ls -la"; re-sorting 100,000 entries beside a plain stable sort by name; 1 GiB through the
// tab beside a queue of its own on the same session. Best of three, with the
// machine's load beside each figure.
//
//   QT_QPA_PLATFORM=offscreen tarnwick_files_bench
//   TARNWICK_FILES_BENCH_ENTRIES=5000 TARNWICK_FILES_BENCH_MIB=64 ...

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "../common/best_of.hpp"
#include "../common/pump.hpp"
#include "config/connection_text.hpp"
#include "session/remote/pool.hpp"
#include "terminal/content/files/files_tab.hpp"
#include "terminal/content/files/list.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"

namespace {

namespace t = tarnwick::testing;
namespace ssh = tarnwick::ssh;
namespace files = tarnwick::content::files;
namespace fs = std::filesystem;

std::uint64_t env(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v ? std::strtoull(v, nullptr, 10) : fallback;
}

// Sleeps between events as the program's own loop does: a loop that polls would take a core
// from the runtime's threads; on a machine loaded with other builds that alone cost the
// transfer about 40 % against the queue alone.
using tarnwick::bench::pump_until;

struct World {
  t::Sshd sshd;
  t::TempDir dir{"tarnwick-files-bench"};
  fs::path big_folder = dir / "many", down = dir / "down";
  tarnwick::session::pool::Pool pool;
  std::shared_ptr<files::FilesTab> tab;

  World(std::uint64_t entries, std::uint64_t big_bytes) {
    tarnwick::bench::Started::add(sshd.pid());
    fs::create_directories(big_folder);
    for (std::uint64_t i = 0; i < entries; ++i) {
      auto name = big_folder / fmt::format("entry-{:06}", i);
      if (i % 10 == 9) {
        fs::create_symlink(fmt::format("entry-{:06}", i - 1), name);
      } else {
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (::ftruncate(fd, off_t(i * 37 % 100000)) != 0) throw std::runtime_error("truncate");
        ::close(fd);
      }
    }
    int fd = ::open((dir / "big").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    std::mt19937_64 gen(1);
    std::string block(1 << 20, '\0');
    for (std::uint64_t done = 0; done < big_bytes; done += block.size()) {
      for (std::size_t i = 0; i + 8 <= block.size(); i += 8) {
        auto v = gen();
        std::memcpy(block.data() + i, &v, 8);
      }
      if (::write(fd, block.data(), block.size()) != ssize_t(block.size()))
        throw std::runtime_error("write");
    }
    ::close(fd);
    fs::create_directories(down);
    t::write_file(dir / "known_hosts", sshd.known_hosts_line() + "\n");

    files::FilesStart s;
    s.machine.id = 1;
    s.machine.host = "127.0.0.1";
    s.login = ssh::auth_data::Key{ssh::key_source::File{sshd.client_key()}, std::nullopt};
    s.target = ssh::Target{"127.0.0.1", sshd.user(), static_cast<std::uint16_t>(sshd.port())};
    s.known_hosts = ssh::KnownHosts{dir / "known_hosts", std::nullopt};
    s.pool = pool;
    s.at = dir.path().string();
    s.download_dir = down;
    // Every question answered with an overwrite, as the queue bench does.
    s.hooks.conflict_prompt = [](files::ConflictQuestion,
                                 std::function<void(tarnwick::transfer::Answer)> a) {
      a({false, tarnwick::transfer::Choice::Overwrite});
      return tarnwick::content::Form{};
    };
    tab = files::FilesTab::make(std::move(s));
    tab->element()->resize(1200, 800);
    tab->element()->show();
    if (!pump_until([&] { return tab->ready() && !tab->loading(); }, 60000))
      throw std::runtime_error("the files tab did not open");
  }

  std::vector<std::string> openssh(const char* program) const {
    auto args = sshd.ssh_args();
    args[0] = program;
    for (auto& a : args)
      if (a == "-p") a = "-P";
    args.pop_back();
    return args;
  }
  std::string host() const { return sshd.user() + "@127.0.0.1"; }
};

void row(const std::string& name, const tarnwick::bench::Best& b) {
  std::cout << fmt::format("| {} | {:.3f} s | {} |", name, b.seconds, b.load) << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  try {
    const auto entries = env("TARNWICK_FILES_BENCH_ENTRIES", 50000);
    const auto mib = env("TARNWICK_FILES_BENCH_MIB", 1024);
    World w(entries, mib << 20);
    std::cout << fmt::format("{} entries (a tenth links), {} MiB; {} cores\n\n", entries, mib,
                             std::thread::hardware_concurrency());
    std::cout << "| what | best of 3 | load (1, 5, 15 min) at the best run |\n|---|---|---|\n";

    // 1. A big folder: the tab's navigate to the painted rows, and OpenSSH's listing.
    auto listed = tarnwick::bench::best_of(
        3,
        [&] {
          w.tab->navigate(w.dir.path().string());
          pump_until([&] { return !w.tab->loading(); });
        },
        [&] {
          w.tab->navigate(w.big_folder.string());
          pump_until([&] { return !w.tab->loading(); });
          w.tab->element()->repaint();
        },
        [&] {
          if (w.tab->entries().size() != entries) throw std::runtime_error("listing incomplete");
        });
    row("navigate to the painted list", listed);
    t::write_file(w.dir / "batch", "ls -la " + w.big_folder.string() + "\n");
    auto a = w.openssh("sftp");
    a.insert(a.end(), {"-q", "-b", (w.dir / "batch").string(), w.host()});
    auto openssh = tarnwick::bench::best_of(3, {}, [&] {
      auto r = t::run(a);
      if (r.exit_code != 0) throw std::runtime_error("sftp: " + r.output);
    });
    row("sftp -b, ls -la", openssh);
    std::cout << fmt::format("\nratio: {:.2f} (asked: at most 1.5)\n\n",
                             listed.seconds / openssh.seconds);

    // 2. Re-sorting 100,000 entries by size, as a header click does, beside a stable sort of
    // the same entries by name.
    std::vector<ssh::RemoteEntry> many;
    std::mt19937_64 gen(2);
    for (int i = 0; i < 100000; ++i) {
      ssh::RemoteEntry e;
      e.name = fmt::format("Name-{:08x}", gen());
      e.path = "/x/" + e.name;
      e.kind = i % 20 == 0 ? ssh::EntryKind(ssh::sftp::kind::Folder{}) : ssh::sftp::kind::File{};
      e.size = gen() % 1000000;
      e.modified = gen() % 2000000000;
      many.push_back(std::move(e));
    }
    files::list::Order order;
    order.reset(&many);
    bool ascending = true;
    auto resort = tarnwick::bench::best_of(3, {}, [&] {
      ascending = !ascending;
      (void)order.of(files::list::Column::Size, ascending, true);
    });
    row("re-sort 100,000 by size", resort);
    auto plain = tarnwick::bench::best_of(3, {}, [&] {
      auto copy = many;
      std::stable_sort(copy.begin(), copy.end(),
                       [](const auto& x, const auto& y) { return x.name < y.name; });
    });
    row("stable sort 100,000 by name", plain);
    std::cout << fmt::format("\nratio: {:.2f} (asked: at most 2)\n\n",
                             resort.seconds / plain.seconds);

    // 3. 1 GiB through the tab, from the download to the row's end.
    w.tab->navigate(w.dir.path().string());
    pump_until([&] { return !w.tab->loading(); });
    auto through = tarnwick::bench::best_of(
        3,
        [&] {
          fs::remove(w.down / "big");
          w.tab->clear_finished();
          const auto& order = w.tab->visible();
          for (std::size_t i = 0; i < order.size(); ++i)
            if (w.tab->entries()[order[i]].name == "big") w.tab->click_row(i, 1, {});
        },
        [&] {
          w.tab->download();
          pump_until([&] { return !w.tab->rows().empty() && !w.tab->rows().back().active(); });
        },
        [&] {
          if (fs::file_size(w.down / "big") != (mib << 20)) throw std::runtime_error("short copy");
        });
    row(fmt::format("{} MiB down through the tab", mib), through);
    // The same file through a queue of its own on the tab's session and connection, with
    // nothing drawn: what the tab adds is the difference.
    auto alone = tarnwick::bench::best_of(
        3, [&] { fs::remove(w.down / "big"); },
        [&] {
          const auto* live = w.tab->session();
          if (!live) throw std::runtime_error("the tab lost its session");
          auto [q, rx] = tarnwick::transfer::Transfers::start(live->sftp, live->lease->conn);
          auto id = q.submit(tarnwick::transfer::job::Download{(w.dir / "big").string(), w.down});
          for (;;) {
            auto ev = rx.pop();
            if (!ev) throw std::runtime_error("the queue ended");
            auto* f = std::get_if<tarnwick::transfer::event::Finished>(&*ev);
            if (!f || f->id != id) continue;
            if (!std::holds_alternative<tarnwick::transfer::outcome::Done>(f->outcome))
              throw std::runtime_error("the job ended " + tarnwick::transfer::debug(f->outcome));
            break;
          }
        },
        [&] {
          if (fs::file_size(w.down / "big") != (mib << 20)) throw std::runtime_error("short copy");
        });
    row(fmt::format("{} MiB down, the queue alone", mib), alone);
    std::cout << fmt::format("\nratio: {:.3f} (asked: within 5%)\n",
                             through.seconds / alone.seconds);
  } catch (const std::exception& e) {
    std::cerr << "files bench: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
