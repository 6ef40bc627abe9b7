// Throughput of the engine against libvterm on the same bytes, side by side, on a 160x50
// screen; scrollback memory; allocations when reading an unchanged screen. Ends with the
// engine's rate over libvterm's for each kind of stream.
//
//   tarnwick_engine_bench --benchmark_counters_tabular=true
//   tarnwick_engine_bench --benchmark_filter='Engine|Libvterm' --benchmark_repetitions=3

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <vterm.h>

#include "vt/engine/engine.hpp"

using namespace tarnwick::vt::engine;

namespace {

// Bumped by the replaced operator new at the end of the file, so it counts allocations of the
// whole process. BM_UnchangedRead uses only the difference between two readings.
std::atomic<uint64_t> g_allocations{0};

constexpr int kCols = 160, kRows = 50;
// A lower bound: the generators test the size only between whole lines or updates, so each stream
// runs over it by part of one.
constexpr size_t kStreamBytes = 4 << 20;
// Both engines get the bytes in pieces the size of a large pty read.
constexpr size_t kChunk = 64 * 1024;

// The fixed seed makes a build produce the same bytes run after run; each generator has its own.
std::string plain_text() {
  std::string s;
  std::mt19937 rng(1);
  while (s.size() < kStreamBytes) {
    // 20 to 149 letters, below the 160 columns, so no line wraps at full width.
    size_t n = 20 + rng() % 130;
    // About one character in seven is shifted down by 'a' - ' ', which keeps its offset: offset 0
    // becomes a space, offset 25 becomes '9'. Those are spaces, punctuation and digits.
    for (size_t i = 0; i < n; ++i)
      s.push_back(static_cast<char>('a' + rng() % 26 + (rng() % 7 == 0 ? ' ' - 'a' : 0)));
    s += "\r\n";
  }
  return s;
}

std::string sgr_heavy() {
  std::string s;
  std::mt19937 rng(2);
  while (s.size() < kStreamBytes) {
    // At most 12 words of 8 columns, 96 in all, so the cost lies in the colour changes and not in
    // wrapping.
    for (int w = 0; w < 12; ++w) {
      switch (rng() % 4) {
        case 0: s += "\x1b[" + std::to_string(31 + rng() % 7) + "m"; break;
        case 1: s += "\x1b[1;38;5;" + std::to_string(rng() % 256) + "m"; break;
        case 2:
          s += "\x1b[38;2;" + std::to_string(rng() % 256) + ";" + std::to_string(rng() % 256) +
               ";" + std::to_string(rng() % 256) + "m";
          break;
        default: s += "\x1b[0m"; break;
      }
      s += "word" + std::to_string(rng() % 1000) + " ";
    }
    s += "\x1b[0m\r\n";
  }
  return s;
}

std::string unicode_mix() {
  static const char* pieces[] = {"\xe4\xb8\xad\xe6\x96\x87",
                                 "\xe6\xbc\xa2\xe5\xad\x97",
                                 "\xf0\x9f\x98\x80",
                                 "\xf0\x9f\x91\x8d",
                                 "e\xcc\x81",
                                 "a\xcc\x88",
                                 "\xd0\x9f\xd1\x80\xd0\xb8",
                                 "\xce\xb1\xce\xb2",
                                 "x",
                                 " "};
  std::string s;
  std::mt19937 rng(3);
  while (s.size() < kStreamBytes) {
    // The 10 is the number of entries in pieces and has to change with the table.
    for (int i = 0; i < 40; ++i) s += pieces[rng() % 10];
    s += "\r\n";
  }
  return s;
}

std::string cursor_addressing() {
  std::string s;
  std::mt19937 rng(4);
  // Positions count from 1. There are no line feeds, but a six-character word that starts past
  // column 155 runs over the right edge.
  while (s.size() < kStreamBytes) {
    s +=
        "\x1b[" + std::to_string(1 + rng() % kRows) + ";" + std::to_string(1 + rng() % kCols) + "H";
    s += "cell" + std::to_string(rng() % 100);
  }
  return s;
}

std::string scroll_churn() {
  std::string s;
  std::mt19937 rng(5);
  while (s.size() < kStreamBytes) {
    // The bottom is at most 20 + 24 = 44, inside the 50 rows, and the region has at least 6 rows.
    int top = 1 + rng() % 20, bottom = top + 5 + rng() % 20;
    s += "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
    s += "\x1b[" + std::to_string(bottom) + ";1H";
    // The cursor stands on the bottom margin, so each line feed scrolls the region by one. Without
    // a carriage return the text steps to the right: six pieces of 16 columns end at 96, short of
    // the edge.
    for (int i = 0; i < 6; ++i) s += "scrolling line " + std::to_string(i) + "\n";
    // Back at the top margin, each reverse index scrolls the region down; then two lines are
    // inserted and one is deleted.
    s += "\x1b[" + std::to_string(top) + ";1H\x1bM\x1bM\x1b[2L\x1b[1M";
  }
  // The stream is replayed on the same terminal, so the margins go back to the full screen at its
  // end.
  s += "\x1b[r";
  return s;
}

// A full-screen program redrawing: each update moves to a random cell, changes the colour,
// writes a word of 2 to 10 letters and often erases to the end of the line.
std::string redraw() {
  std::string s;
  std::mt19937 rng(6);
  while (s.size() < kStreamBytes) {
    s +=
        "\x1b[" + std::to_string(1 + rng() % kRows) + ";" + std::to_string(1 + rng() % kCols) + "H";
    if (rng() % 3 == 0)
      s += "\x1b[38;5;" + std::to_string(rng() % 256) + "m";
    else
      s += "\x1b[" + std::to_string(30 + rng() % 8) + ";" + std::to_string(40 + rng() % 8) + "m";
    size_t n = 2 + rng() % 9;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + rng() % 26));
    if (rng() % 2 == 0) s += "\x1b[K";
  }
  return s + "\x1b[0m";
}

// The order in stream() and in kNames must agree, since the benchmark argument indexes both.
constexpr int kKinds = 6;

// The first call builds all six streams and keeps them until exit. The benchmarks call it before
// their timed loop, so the building isn't measured.
const std::string& stream(int kind) {
  static const std::string s[kKinds] = {plain_text(),        sgr_heavy(),    unicode_mix(),
                                        cursor_addressing(), scroll_churn(), redraw()};
  return s[kind];
}

const char* kNames[kKinds] = {"plain", "sgr", "unicode", "cursor", "scroll_region", "redraw"};

// Keeps each engine's best rate per kind and prints the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // With repetitions the library also reports means and medians; only the measured runs count
      // towards the best.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      auto rate = run.counters.find("bytes_per_second");
      if (rate == run.counters.end()) continue;
      std::string name = run.benchmark_name();
      bool ours = name.rfind("BM_Engine/", 0) == 0;
      if (!ours && name.rfind("BM_Libvterm/", 0) != 0) continue;
      // The label set by SetLabel is the key that pairs an engine run with the libvterm run of the
      // same stream.
      double& best = (ours ? ours_ : theirs_)[run.report_label];
      best = std::max(best, double(rate->second));
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [kind, ours] : ours_) {
      auto theirs = theirs_.find(kind);
      // A kind that the filter left out on one side gets no ratio. 300 MiB/s against 150 prints
      // 2.00x.
      if (theirs == theirs_.end() || theirs->second <= 0) continue;
      std::printf("%-14s engine %8.1f MiB/s  libvterm %8.1f MiB/s  %5.2fx\n", kind.c_str(),
                  ours / (1 << 20), theirs->second / (1 << 20), ours / theirs->second);
    }
  }

 private:
  std::map<std::string, double> ours_, theirs_;
};

void BM_Engine(benchmark::State& state) {
  const std::string& bytes = stream(int(state.range(0)));
  std::unique_ptr<Terminal> t;
  (void)Terminal::create(kCols, kRows, t);
  (void)t->set_scrollback_max_lines(10000);
  for (auto _ : state) {
    // Pieces are cut by byte count, so one may end inside an escape sequence or a character; the
    // parser must carry its state into the next write.
    for (size_t at = 0; at < bytes.size(); at += kChunk)
      t->write(bytes.data() + at, std::min(kChunk, bytes.size() - at));
    benchmark::ClobberMemory();
  }
  // The library turns this into bytes_per_second, the counter RatioReporter looks up.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.SetLabel(kNames[state.range(0)]);
}

void BM_Libvterm(benchmark::State& state) {
  const std::string& bytes = stream(int(state.range(0)));
  // Rows come first here, the reverse of Terminal::create.
  VTerm* vt = vterm_new(kRows, kCols);
  vterm_set_utf8(vt, 1);
  // With the screen layer libvterm keeps a cell grid too, instead of only parsing. No callbacks
  // are set, so lines that scroll off are dropped, while the engine has a scrollback of 10,000
  // lines.
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  for (auto _ : state) {
    for (size_t at = 0; at < bytes.size(); at += kChunk)
      vterm_input_write(vt, bytes.data() + at, std::min(kChunk, bytes.size() - at));
    benchmark::ClobberMemory();
  }
  vterm_free(vt);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.SetLabel(kNames[state.range(0)]);
}

// 100,000 lines of plain 160-column text in the scrollback.
void BM_ScrollbackMemory(benchmark::State& state) {
  std::string line(158, 'x');
  for (size_t i = 0; i < line.size(); i += 9) line[i] = ' ';
  line += "\r\n";
  size_t bytes = 0;
  for (auto _ : state) {
    std::unique_ptr<Terminal> t;
    (void)Terminal::create(kCols, kRows, t);
    (void)t->set_scrollback_max_lines(100000);
    // Each line fills 158 columns, one row. After 100,050 line feeds 100,001 rows have left the
    // screen, just enough to reach the limit.
    for (int i = 0; i < 100000 + kRows; ++i) t->write(line);
    bytes = t->scrollback_bytes();
    state.counters["lines"] = double(t->scrollback_lines());
  }
  state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
}

// Resizing with a full scrollback: every line is rewrapped to the new width and back.
void BM_ReflowFullScrollback(benchmark::State& state) {
  std::unique_ptr<Terminal> t;
  (void)Terminal::create(kCols, kRows, t);
  (void)t->set_scrollback_max_lines(100000);
  // The fill loop ends only when the scrollback reports 100,000 lines, so its figure must not
  // exceed the limit set above.
  const std::string& text = stream(0);
  while (t->scrollback_lines() < 100000) t->write(text);
  // Each iteration is one resize, alternately to 120 and 160 columns. At 120 the lines of 121 to
  // 149 characters take two rows.
  bool narrow = true;
  for (auto _ : state) {
    (void)t->resize(narrow ? 120 : kCols, kRows, 8, 16);
    narrow = !narrow;
  }
  state.counters["lines"] = double(t->scrollback_lines());
}

// Updating the render state of an unchanged screen, and walking it, allocates nothing.
void BM_UnchangedRead(benchmark::State& state) {
  std::unique_ptr<Terminal> t;
  (void)Terminal::create(kCols, kRows, t);
  t->write(stream(1).substr(0, 200000));
  std::unique_ptr<RenderState> rs;
  std::unique_ptr<RowIterator> it;
  std::unique_ptr<RowCells> cells;
  (void)RenderState::create(rs);
  (void)RowIterator::create(it);
  (void)RowCells::create(cells);
  (void)rs->update(*t);
  (void)rs->clean();
  // Read after the first update and clean, so what the setup allocates stays out of the count.
  uint64_t before = g_allocations.load();
  for (auto _ : state) {
    (void)rs->update(*t);
    (void)rs->get_row_iterator(*it);
    uint16_t y;
    while (it->next_dirty(y)) benchmark::DoNotOptimize(y);
    (void)rs->clean();
  }
  state.counters["allocs_per_read"] =
      double(g_allocations.load() - before) / double(state.iterations());
}

}  // namespace

// Must stand outside the namespace to replace the global operator. The default array form calls
// this one and is counted as well.
void* operator new(size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure, so one byte is asked for.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }  // NOLINT: pairs with the malloc above
void operator delete(void* p, size_t) noexcept { std::free(p); }

// DenseRange includes both ends: arguments 0 to 5.
BENCHMARK(BM_Engine)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libvterm)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);
// One pass writes the whole scrollback, and the result is its size, so repeating it would add
// nothing.
BENCHMARK(BM_ScrollbackMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReflowFullScrollback)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnchangedRead)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) {
  // Initialize removes the flags it knows from argv; whatever is left is reported as an error.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
