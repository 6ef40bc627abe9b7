// How much of a pseudo-terminal's throughput survives the trip into a terminal view.
//
// One run, the same bytes both ways: a plain-text stream (64 MiB unless TARNWICK_BENCH_MIB
// says otherwise) is printed by `cat` on a real pseudo-terminal at 160×50, once drained by a
// plain reader and once shown in an offscreen view fed the way a tab feeds it (the child's
// capped event channel drained on the UI thread into the view's output stream). It reports
// both rates, their ratio, the paints against the one-per-16 ms budget, and the peak memory.

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "base/waker.hpp"
#include "pty/pty.hpp"
#include "session/output.hpp"
#include "session/session.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "terminal/ui/ui_receiver.hpp"
#include "theme/scheme.hpp"

namespace tarnwick {
namespace {

constexpr std::uint16_t kCols = 160, kRows = 50;
constexpr const char* kMarker = "end-of-stream-7f3a";

// Words of lower-case letters and digits on lines of up to 150 columns: what a build log or a
// `cat` of source looks like to the terminal, without escapes.
std::filesystem::path write_stream(std::size_t bytes) {
  auto path = std::filesystem::temp_directory_path() / "tarnwick-view-bench.txt";
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  std::mt19937 rng(7);
  std::string line;
  std::size_t written = 0;
  while (written < bytes) {
    line.clear();
    const std::size_t width = 40 + rng() % 110;
    while (line.size() < width) {
      const int n = 2 + static_cast<int>(rng() % 9);
      for (int i = 0; i < n; ++i) line += "abcdefghijklmnopqrstuvwxyz0123456789"[rng() % 36];
      line += ' ';
    }
    line += '\n';
    f << line;
    written += line.size();
  }
  f << kMarker << '\n';
  return path;
}

long peak_rss_kib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

pty::Launch cat_of(const std::filesystem::path& file) {
  return pty::Launch{"cat " + file.string(), {{"TERM", "xterm-256color"}}, {}, kCols, kRows};
}

struct Rate {
  std::size_t bytes = 0;
  double seconds = 0;
  double mb_s() const { return static_cast<double>(bytes) / 1e6 / seconds; }
};

Rate plain_reader(const std::filesystem::path& file) {
  auto r = pty::Pty::spawn(cat_of(file));
  if (!r) {
    std::fprintf(stderr, "spawn: %s\n", r.error().text().c_str());
    std::exit(1);
  }
  auto& events = r->second;
  Rate rate;
  const auto start = std::chrono::steady_clock::now();
  while (auto e = events.pop())
    if (auto* o = std::get_if<pty::Output>(&*e)) rate.bytes += o->bytes.size();
  rate.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return rate;
}

struct ViewRun {
  Rate rate;
  std::uint64_t paints = 0;
  std::size_t peak_queued = 0;
};

bool marker_on_screen(terminal_view::TerminalView& view) {
  for (const auto& row : view.terminal().frame().rows) {
    std::string text;
    for (const auto& c : row) text += c.text.empty() ? " " : c.text;
    if (text.find(kMarker) != std::string::npos) return true;
  }
  return false;
}

ViewRun into_view(const std::filesystem::path& file) {
  auto r = pty::Pty::spawn(cat_of(file));
  if (!r) std::exit(1);
  auto [child, events] = std::move(*r);
  auto [out, rx] = session::output_channel();
  auto local = std::make_shared<session::LocalSession>(std::move(child));
  terminal_view::TerminalView view(local, std::move(rx), theme::TARNWICK_DARK, {});
  // 28 px of padding beside 160 cells of 7.8 px, 20 px above 50 rows of 18 px.
  view.resize(28 + static_cast<int>(kCols * 7.8) + 2, 20 + kRows * 18 + 2);
  view.show();
  QApplication::processEvents();

  ViewRun run;
  bool exited = false;
  auto forward = std::make_shared<std::function<void()>>();
  auto ev = std::make_shared<pty::Events>(std::move(events));
  *forward = [&, ev] {
    run.peak_queued = std::max(run.peak_queued, ev->queued_bytes());
    for (auto& e : ev->drain()) {
      if (auto* o = std::get_if<pty::Output>(&e)) {
        run.rate.bytes += o->bytes.size();
        out.send(std::move(o->bytes));
      } else {
        exited = true;
      }
    }
  };
  ev->set_waker(std::make_shared<base::FunctionWaker>(
      [forward] { ui::post_to_ui([forward] { (*forward)(); }); }));

  QElapsedTimer clock;
  clock.start();
  const std::uint64_t paints_before = view.paints();
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (exited && marker_on_screen(view)) loop.quit();
  });
  check.start(20);
  (*forward)();  // anything queued before the waker was set
  loop.exec();
  run.rate.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  run.paints = view.paints() - paints_before;
  ev->set_waker(nullptr);
  return run;
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  using namespace tarnwick;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  std::size_t mib = 64;
  if (const char* m = std::getenv("TARNWICK_BENCH_MIB")) mib = std::strtoul(m, nullptr, 10);
  const auto file = write_stream(mib << 20);
  const long rss_start = peak_rss_kib();

  const Rate plain = plain_reader(file);
  const long rss_plain = peak_rss_kib();
  const ViewRun view = into_view(file);
  const long rss_view = peak_rss_kib();
  std::filesystem::remove(file);

  const double budget = view.rate.seconds * 1000.0 / 16.0;
  std::printf("stream            %zu MiB of plain text at %ux%u\n", mib, kCols, kRows);
  std::printf("plain reader      %8.1f MB/s  (%zu bytes in %.2f s)\n", plain.mb_s(), plain.bytes,
              plain.seconds);
  std::printf("terminal view     %8.1f MB/s  (%zu bytes in %.2f s)\n", view.rate.mb_s(),
              view.rate.bytes, view.rate.seconds);
  std::printf("view / plain      %8.1f %%   (target at least 70 %%)\n",
              100.0 * view.rate.mb_s() / plain.mb_s());
  std::printf("paints            %8llu     (one per 16 ms allows %.0f)\n",
              static_cast<unsigned long long>(view.paints), budget);
  std::printf("peak queued       %8zu KiB in the child's channel\n", view.peak_queued / 1024);
  std::printf("peak RSS          %8ld MiB at start, %ld after the plain run, %ld after the view\n",
              rss_start / 1024, rss_plain / 1024, rss_view / 1024);
  return 0;
}
