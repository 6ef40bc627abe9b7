// Opening the largest file the editor takes (50 MiB of ordinary lines, in UTF-8 and in GBK) in an
// editor tab over one loopback sshd, beside what it is compared with: OpenSSH's sftp fetching the
// same file plus one setPlainText of its text into the same kind of text area. Rows, best of
// three with the machine's load:
//   - the time until the tab's text is editable;
//   - the longest gap of a 5 ms timer while the tab opens, and of a control run (the same window
//     and the same fetch, no text): what the tab's own work holds the window for is the
//     difference;
//   - the peak memory above what the process held before the open;
//   - a keystroke in one long line of 4 KiB to 4 MiB (the text area lays a whole line out at
//     each change).
// The keystroke in a highlighted 4 MiB JSON file against a 4 KiB one is tarnwick_highlight_bench.
//
//   QT_QPA_PLATFORM=offscreen tarnwick_editor_open_bench
//   TARNWICK_EDITOR_BENCH_MIB=8 ...    a quick run with smaller files

#include <fcntl.h>
#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "../common/best_of.hpp"
#include "../common/login.hpp"
#include "../common/pump.hpp"
#include "i18n/i18n.hpp"
#include "session/textfile/codec.hpp"
#include "terminal/content/call.hpp"
#include "terminal/content/editor/editor_tab.hpp"
#include "terminal/content/editor/text_area.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"

namespace {

namespace t = tarnwick::testing;
namespace ssh = tarnwick::ssh;
namespace bench = tarnwick::bench;
namespace editor = tarnwick::content::editor;
namespace textfile = tarnwick::session::textfile;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1000, kHeight = 700;

std::uint64_t file_bytes() {
  const char* mib = std::getenv("TARNWICK_EDITOR_BENCH_MIB");
  const std::uint64_t n = mib ? std::strtoull(mib, nullptr, 10) << 20 : editor::kLargest;
  return std::min<std::uint64_t>(n, editor::kLargest);
}

// Sleeps between events as the program's own loop does (a polling loop would take a core from
// the runtime's threads).
using tarnwick::bench::pump_until;

// The longest time between two ticks of a 5 ms timer while it lives.
class GapWatch {
 public:
  GapWatch() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const auto now = Clock::now();
      longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
      last_ = now;
    });
    last_ = Clock::now();
    timer_.start(5);
  }
  double longest() const {
    return std::max(longest_, std::chrono::duration<double>(Clock::now() - last_).count());
  }

 private:
  QTimer timer_;
  Clock::time_point last_;
  double longest_ = 0;
};

// Kilobytes from /proc/self/status ("VmRSS", "VmHWM").
long status_kib(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string k;
  long v = 0;
  while (in >> k) {
    if (k == key + ":") {
      in >> v;
      return v;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

// Resets the peak to what is resident now and returns that.
long reset_peak() {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return status_kib("VmRSS");
}

// Lines of program text with a few accented words, up to `size` bytes in whole lines.
std::string utf8_lines(std::size_t size) {
  std::string out;
  out.reserve(size);
  for (int i = 0;; ++i) {
    auto line = fmt::format("  let größe_{:07} = \"naïve café\"; // x = y + {};\n", i, i % 97);
    if (out.size() + line.size() > size) break;
    out += line;
  }
  return out;
}

// Lines of Chinese prose and code in GBK, up to `size` bytes in whole lines.
std::string gbk_lines(std::size_t size) {
  const auto* gbk = textfile::encoding("GBK");
  std::string out;
  out.reserve(size);
  for (int i = 0;; ++i) {
    auto line =
        fmt::format("第{:07}行：服务器上的配置文件使用国标编码保存。 value = {};\n", i, i % 97);
    auto bytes = textfile::encode(line, *gbk, false, false);
    if (!bytes) throw std::runtime_error("a line has no GBK bytes");
    if (out.size() + bytes->size() > size) break;
    out += *bytes;
  }
  return out;
}

struct World {
  t::Sshd sshd;
  t::TempDir dir{"tarnwick-editor-bench"};
  std::optional<ssh::Connection> connection;
  ssh::Sftp sftp{nullptr};

  World() {
    bench::Started::add(sshd.pid());
    connection = bench::log_in(sshd, dir.path());
    auto s = ssh::sftp::wait(ssh::sftp::open(*connection));
    if (!s) throw std::runtime_error("no sftp session: " + s.error().message);
    sftp = *s;
  }
  ~World() {
    sftp = ssh::Sftp{nullptr};
    if (connection) connection->disconnect();
  }

  void openssh_get(const fs::path& remote, const fs::path& local) const {
    auto batch = dir / "batch";
    t::write_file(batch,
                  remote.empty() ? "" : "get " + remote.string() + " " + local.string() + "\n");
    auto args = sshd.ssh_args();  // ssh -F /dev/null -i KEY -p PORT ... user@host
    args[0] = "sftp";
    for (auto& a : args)
      if (a == "-p") a = "-P";
    args.insert(args.begin() + 1, {"-q", "-b", batch.string()});
    auto r = t::run(args);
    if (r.exit_code != 0) throw std::runtime_error("sftp: " + r.output);
  }

  std::shared_ptr<editor::EditorTab> open_tab(const fs::path& path) const {
    tarnwick::content::OpenFile f;
    f.machine.id = 1;
    f.machine.name = "bench";
    f.path = path.string();
    f.name = path.filename().string();
    f.sftp = sftp;
    auto tab = editor::EditorTab::make(std::move(f), {});
    tab->element()->resize(kWidth, kHeight);
    tab->element()->show();
    return tab;
  }
};

struct Opened {
  bench::Best editable;
  double gap = 1e300, control_gap = 1e300;
  double peak_mib = 1e300, plain_peak_mib = 1e300;
  bench::Best fetch, plain;
};

void row(const std::string& name, double seconds, const std::string& load) {
  std::cout << fmt::format("| {} | {:.3f} s | {} |", name, seconds, load) << std::endl;
}
void row_mib(const std::string& name, double mib) {
  std::cout << fmt::format("| {} | {:.0f} MiB | |", name, mib) << std::endl;
}

Opened measure(const World& w, const fs::path& file, const std::string& bytes) {
  Opened o;
  const auto local = w.dir / "fetched";
  o.fetch = bench::best_of(
      3, [&] { fs::remove(local); }, [&] { w.openssh_get(file, local); },
      [&] {
        if (fs::file_size(local) != bytes.size()) throw std::runtime_error("short fetch");
      });

  // One setPlainText of the decoded text into the editor's text area, drawn once.
  const auto decoded = textfile::decode(bytes);
  {
    const QString text = QString::fromStdString(decoded.text);
    auto* area = editor::make_text_area(file.filename().string(), nullptr);
    area->resize(kWidth, kHeight);
    area->show();
    pump_until([] { return true; });
    long before = 0;
    o.plain = bench::best_of(
        3,
        [&] {
          area->clear();
          before = reset_peak();
        },
        [&] {
          area->setPlainText(text);
          area->repaint();
        },
        [&] {
          o.plain_peak_mib = std::min(o.plain_peak_mib, (status_kib("VmHWM") - before) / 1024.0);
          if (area->document()->characterCount() != text.size() + 1)
            throw std::runtime_error("the text area holds less than the text");
        });
    delete area;
  }

  // The tab, from its start to an editable text, with the timer beside it.
  std::shared_ptr<editor::EditorTab> tab;
  std::unique_ptr<GapWatch> gaps;
  long before = 0;
  o.editable = bench::best_of(
      3,
      [&] {
        tab.reset();
        before = reset_peak();
        gaps = std::make_unique<GapWatch>();
      },
      [&] {
        tab = w.open_tab(file);
        if (!pump_until([&] { return tab->state() != editor::State::Loading && !tab->filling(); }))
          throw std::runtime_error("the tab did not open");
        tab->element()->repaint();
      },
      [&] {
        o.gap = std::min(o.gap, gaps->longest());
        gaps.reset();
        o.peak_mib = std::min(o.peak_mib, (status_kib("VmHWM") - before) / 1024.0);
        if (tab->state() != editor::State::Ready || tab->text_area()->isReadOnly())
          throw std::runtime_error("the tab is not editable: " + tab->failure().value_or(""));
        if (tab->text() != decoded.text) throw std::runtime_error("the tab shows another text");
      });
  tab.reset();

  // Control: the same window and the same fetch to the UI thread, no text.
  for (int i = 0; i < 3; ++i) {
    auto* area = editor::make_text_area(file.filename().string(), nullptr);
    area->resize(kWidth, kHeight);
    area->show();
    pump_until([] { return true; });
    GapWatch watch;
    bool done = false, whole = false;
    auto sftp = w.sftp;
    auto path = file.string();
    using Got = ssh::sftp::Outcome<std::string>;
    tarnwick::content::call<Got>(
        [sftp, path](tarnwick::base::Reply<Got> reply) {
          auto stat = sftp.stat(path);
          tarnwick::content::then(
              std::move(stat),
              [sftp, path, reply = std::move(reply)](ssh::sftp::Outcome<ssh::RemoteEntry>) mutable {
                tarnwick::content::pass_on(sftp.read_all(path, editor::kLargest), std::move(reply));
              });
        },
        [&](Got got) {
          whole = got && got->size() == bytes.size();
          done = true;
        });
    if (!pump_until([&] { return done; })) throw std::runtime_error("the control read hung");
    if (!whole) throw std::runtime_error("the control read failed");
    area->repaint();
    o.control_gap = std::min(o.control_gap, watch.longest());
    delete area;
  }
  return o;
}

// Per key: `keys` characters typed into the middle of one line of `bytes` words (a long log line,
// a minified data file), each drawn before the next.
// With `unbroken`, the line is one run of letters that wrapping can only cut anywhere.
bench::Best long_line_key(std::size_t bytes, int keys, bool wrap, bool unbroken = false) {
  auto* area = editor::make_text_area("long.txt", nullptr);
  area->resize(kWidth, kHeight);
  area->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  area->show();
  QString words;
  for (int i = 0; words.size() < static_cast<qsizetype>(bytes); ++i)
    words += QString("word%1=%2, ").arg(i).arg(i % 13);
  words.truncate(static_cast<qsizetype>(bytes));
  if (unbroken) words.fill(QChar('x'));
  QString text = "before\n" + words + "\nafter\n";
  area->setPlainText(text);
  area->repaint();
  auto b = bench::best_of(3, {}, [&] {
    QTextCursor c(area->document()->findBlockByNumber(1));
    c.setPosition(c.position() + static_cast<int>(bytes / 2));
    for (int i = 0; i < keys; ++i) {
      c.insertText("y");
      area->repaint();
      QCoreApplication::processEvents();
    }
  });
  delete area;
  b.seconds /= keys;
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  tarnwick::i18n::set_locale(tarnwick::i18n::Locale::english());
  try {
    World w;
    const auto size = file_bytes();
    struct Input {
      const char* name;
      fs::path path;
      std::string bytes;
    } inputs[] = {
        {"UTF-8", w.dir / "utf8.txt", utf8_lines(size)},
        {"GBK", w.dir / "gbk.txt", gbk_lines(size)},
    };
    for (auto& in : inputs) t::write_file(in.path, in.bytes);
    // "open" or "keys" runs that part alone.
    const std::string part = std::getenv("TARNWICK_EDITOR_BENCH_PART") ?: "";

    std::cout << fmt::format("{} bytes each of ordinary lines, one loopback sshd; {} cores\n\n",
                             inputs[0].bytes.size(), std::thread::hardware_concurrency());
    std::cout << "| what | best of 3 | load (1, 5, 15 min) at the best run |\n|---|---|---|\n";
    const auto start = bench::best_of(3, {}, [&] { w.openssh_get({}, {}); });
    row("OpenSSH's sftp, its start alone", start.seconds, start.load);

    std::vector<std::pair<std::string, Opened>> results;
    for (const auto& in : inputs) {
      if (part == "keys") break;
      auto o = measure(w, in.path, in.bytes);
      const std::string n = in.name;
      row(n + ": OpenSSH's sftp fetching it", o.fetch.seconds, o.fetch.load);
      row(n + ": one setPlainText of its text, drawn", o.plain.seconds, o.plain.load);
      row(n + ": the tab, to an editable text", o.editable.seconds, o.editable.load);
      row(n + ": longest gap of a 5 ms timer, the tab", o.gap, bench::load());
      row(n + ": longest gap of a 5 ms timer, the control", o.control_gap, bench::load());
      row_mib(n + ": peak memory above the start, the tab", o.peak_mib);
      row_mib(n + ": peak memory above the start, one setPlainText", o.plain_peak_mib);
      results.emplace_back(n, o);
    }
    for (bool wrap : {true, false}) {
      if (part == "open") break;
      for (std::size_t bytes : {4u << 10, 64u << 10, 256u << 10, 1u << 20, 4u << 20}) {
        const int keys = bytes <= (64u << 10) ? 20 : bytes <= (256u << 10) ? 5 : 2;
        auto k = long_line_key(bytes, keys, wrap);
        row(fmt::format("a key in a line of {} KiB, {}", bytes >> 10,
                        wrap ? "wrapped" : "not wrapped"),
            k.seconds, k.load);
      }
    }
    for (std::size_t bytes : {64u << 10, 256u << 10}) {
      if (part == "open") break;
      auto k = long_line_key(bytes, 5, true, true);
      row(fmt::format("a key in an unbroken run of {} KiB, wrapped", bytes >> 10), k.seconds,
          k.load);
    }

    std::cout << "\n";
    for (const auto& [name, o] : results) {
      const double bare = std::max(0.0, o.fetch.seconds - start.seconds);
      std::cout << fmt::format(
          "{}: to editable / (sftp + setPlainText) = {:.2f} ({:.2f} against sftp without its "
          "start; aim: 1.5 at most)\n",
          name, o.editable.seconds / (o.fetch.seconds + o.plain.seconds),
          o.editable.seconds / (bare + o.plain.seconds));
      std::cout << fmt::format(
          "{}: (timer gap - control's) / setPlainText = {:.3f} (aim: 0.25 at most)\n", name,
          (o.gap - o.control_gap) / o.plain.seconds);
    }
  } catch (const std::exception& e) {
    std::cerr << "editor bench: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
