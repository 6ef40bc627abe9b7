// How long the editor tab holds the window while it fills its text area with a large file, and
// while it saves one: the longest gap of a 5 ms timer on the UI thread beside the time the whole
// open (or save) takes, for the kinds of file that lay out slowest. Each file is opened in a tab
// over one loopback sshd, best of three, with the machine's load.
//
//   QT_QPA_PLATFORM=offscreen tarnwick_editor_fill_bench
//   TARNWICK_FILL_BENCH_ONLY=line8 ...    one row (line2 line8 line50 lines80 lines20 lines64k
//                                         save)
//   TARNWICK_FILL_BENCH_RUNS=1 ...        one run per row

#include <fmt/format.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "../common/best_of.hpp"
#include "../common/login.hpp"
#include "../common/pump.hpp"
#include "i18n/i18n.hpp"
#include "session/remote/pool.hpp"
#include "terminal/content/editor/editor_tab.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"

namespace {

namespace t = tarnwick::testing;
namespace ssh = tarnwick::ssh;
namespace bench = tarnwick::bench;
namespace editor = tarnwick::content::editor;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::pump_until;

// The longest time between two ticks of a 5 ms timer while it lives.
class GapWatch {
 public:
  GapWatch() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const auto now = Clock::now();
      const double gap = std::chrono::duration<double>(now - last_).count();
      longest_ = std::max(longest_, gap);
      if (std::getenv("TARNWICK_FILL_BENCH_TRACE") && gap > 0.02)
        std::cerr << fmt::format("gap {:.0f} ms at {:.3f} s\n", gap * 1e3,
                                 std::chrono::duration<double>(now - start_).count());
      last_ = now;
    });
    last_ = start_ = Clock::now();
    timer_.start(5);
  }
  double longest() const {
    return std::max(longest_, std::chrono::duration<double>(Clock::now() - last_).count());
  }

 private:
  QTimer timer_;
  Clock::time_point last_, start_;
  double longest_ = 0;
};

// Words with spaces, as a log line or prose has them, `size` bytes without a line break.
std::string one_line(std::size_t size) {
  std::string out;
  out.reserve(size + 16);
  for (int i = 0; out.size() < size; ++i) out += fmt::format("word{} ", i % 9973);
  out.resize(size);
  return out;
}

// Lines of `width` characters (the break included), up to `size` bytes.
std::string lines_of(std::size_t size, std::size_t width) {
  const std::string body = one_line(width - 1) + "\n";
  std::string out;
  out.reserve(size);
  while (out.size() + body.size() <= size) out += body;
  return out;
}

struct World {
  t::Sshd sshd;
  t::TempDir dir{"tarnwick-fill-bench"};
  // A save asks for a new connection when the tab holds none.
  std::shared_ptr<tarnwick::session::pool::Shared> lease;
  ssh::Sftp sftp{nullptr};

  World() {
    bench::Started::add(sshd.pid());
    lease = std::make_shared<tarnwick::session::pool::Shared>(
        bench::log_in(sshd, dir.path()),
        std::vector<std::shared_ptr<tarnwick::session::pool::Shared>>{}, "bench");
    lease->pooled = false;
    auto s = ssh::sftp::wait(ssh::sftp::open(lease->conn));
    if (!s) throw std::runtime_error("no sftp session: " + s.error().message);
    sftp = *s;
  }
  ~World() { sftp = ssh::Sftp{nullptr}; }

  std::shared_ptr<editor::EditorTab> open_tab(const fs::path& path) const {
    tarnwick::content::OpenFile f;
    f.machine.id = 1;
    f.machine.name = "bench";
    f.path = path.string();
    f.name = path.filename().string();
    f.sftp = sftp;
    f.lease = lease;
    auto tab = editor::EditorTab::make(std::move(f), {});
    tab->element()->resize(1000, 700);
    tab->element()->show();
    return tab;
  }
};

bool settled(const editor::EditorTab& tab) {
  return tab.state() != editor::State::Loading && !tab.filling() && !tab.saving();
}

struct Row {
  double gap = 1e300;
  bench::Best total;
};

int runs() {
  const char* n = std::getenv("TARNWICK_FILL_BENCH_RUNS");
  return n ? std::max(1, std::atoi(n)) : 3;
}

Row open_row(const World& w, const fs::path& file, bool read_only) {
  Row r;
  std::shared_ptr<editor::EditorTab> tab;
  std::unique_ptr<GapWatch> gaps;
  r.total = bench::best_of(
      runs(),
      [&] {
        tab.reset();
        pump_until([] { return true; });
        gaps = std::make_unique<GapWatch>();
      },
      [&] {
        tab = w.open_tab(file);
        if (!pump_until([&] { return settled(*tab); })) throw std::runtime_error("no end");
        tab->element()->repaint();
      },
      [&] {
        r.gap = std::min(r.gap, gaps->longest());
        gaps.reset();
        if (tab->state() != editor::State::Ready)
          throw std::runtime_error("not opened: " + tab->failure().value_or(""));
        if (tab->text_area()->isReadOnly() != read_only)
          throw std::runtime_error(read_only ? "editable" : "read-only");
      });
  return r;
}

// A key typed at the start of a large file of ordinary lines, then saved.
Row save_row(const World& w, const fs::path& file) {
  Row r;
  auto tab = w.open_tab(file);
  if (!pump_until([&] { return settled(*tab); })) throw std::runtime_error("no end");
  std::unique_ptr<GapWatch> gaps;
  r.total = bench::best_of(
      runs(),
      [&] {
        auto* area = tab->text_area();
        QTextCursor c(area->document());
        c.insertText("x");
        pump_until([] { return true; });
        gaps = std::make_unique<GapWatch>();
      },
      [&] {
        tab->save_by(false, false);
        if (!pump_until([&] { return settled(*tab); })) throw std::runtime_error("no end");
      },
      [&] {
        r.gap = std::min(r.gap, gaps->longest());
        gaps.reset();
        if (tab->modified() || tab->notice())
          throw std::runtime_error("not saved: " + tab->notice().value_or(""));
      });
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  tarnwick::i18n::set_locale(tarnwick::i18n::Locale::english());
  const std::string only = std::getenv("TARNWICK_FILL_BENCH_ONLY") ?: "";
  try {
    World w;
    struct Kind {
      const char* id;
      const char* name;
      std::function<std::string()> bytes;
      bool read_only;
    };
    const std::size_t largest = editor::kLargest;
    const Kind kinds[] = {
        {"line2", "one line of 2 MB", [] { return one_line(2'000'000); }, true},
        {"line8", "one line of 8 MB", [] { return one_line(8'000'000); }, true},
        {"line50", "one line of 50 MiB", [&] { return one_line(largest); }, true},
        {"lines80", "50 MiB of 80-character lines", [&] { return lines_of(largest, 80); }, false},
        // Past a million lines, where the line numbers take a seventh digit.
        {"lines20", "50 MiB of 20-character lines", [&] { return lines_of(largest, 20); }, false},
        {"lines64k", "50 MiB of 64,000-character lines", [&] { return lines_of(largest, 64'000); },
         false},
    };
    std::cout << fmt::format("one loopback sshd; {} cores; {} runs a row\n\n",
                             std::thread::hardware_concurrency(), runs());
    std::cout << "| file | worst UI gap | loaded in | load (1, 5, 15 min) at the best run |\n"
                 "|---|---|---|---|\n";
    for (const auto& k : kinds) {
      if (!only.empty() && only != k.id) continue;
      const auto path = w.dir / (std::string(k.id) + ".txt");
      t::write_file(path, k.bytes());
      const auto r = open_row(w, path, k.read_only);
      std::cout << fmt::format("| {} | {:.0f} ms | {:.2f} s | {} |", k.name, r.gap * 1e3,
                               r.total.seconds, r.total.load)
                << std::endl;
      fs::remove(path);
    }
    if (only.empty() || only == "save") {
      const auto path = w.dir / "save.txt";
      t::write_file(path, lines_of(largest, 80));
      const auto r = save_row(w, path);
      std::cout << fmt::format(
                       "| saving 50 MiB of 80-character lines | {:.0f} ms | {:.2f} s | {} |",
                       r.gap * 1e3, r.total.seconds, r.total.load)
                << std::endl;
    }
  } catch (const std::exception& e) {
    std::cerr << "fill bench: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
