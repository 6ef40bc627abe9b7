// Reading frames: an unchanged screen must cost next to nothing and allocate nothing, since the
// view reads a frame before every paint; a full-screen change (a full-screen program redrawing)
// must be read well within a frame's budget. Also the other per-event paths of the binding.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "vt/key.hpp"
#include "vt/mouse.hpp"
#include "vt/scheme_colors.hpp"
#include "vt/terminal.hpp"

namespace {

// Bumped by the replaced operator new below. Relaxed order is enough because the benchmarks only
// subtract two readings of the count and use it to order no other data.
std::atomic<uint64_t> g_allocations{0};

}  // namespace

// Replaces the global allocator for the whole executable, so allocations that C++ code makes
// behind the terminal's interface are counted too; a direct malloc call is not. A zero size
// becomes 1, since malloc(0) may return null and that would be thrown as bad_alloc.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both deletes must free with std::free, to match the malloc in the replaced operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace tarnwick;

constexpr uint16_t kCols = 300;
constexpr uint16_t kRows = 100;

vt::Terminal make_terminal() {
  auto t = vt::Terminal::create(kCols, kRows, 10000);
  if (!t) std::abort();
  (void)t->set_colors(vt::colors_for(theme::TARNWICK_DARK));
  (void)t->resize(kCols, kRows, 9, 18);
  return std::move(t).value();
}

// A screen-full of text with a colour change every 10 cells, as a full-screen program draws.
std::string full_screen(char letter) {
  std::string s = "\x1b[H";
  for (int y = 0; y < kRows; ++y) {
    // Terminal rows count from 1, so y = 0 gives "\x1b[1;1H". Placing each row explicitly avoids
    // relying on line wrap at the last column.
    s += "\x1b[" + std::to_string(y + 1) + ";1H";
    for (int x = 0; x < kCols; x += 10) {
      // Colours cycle through 30 to 37: x = 70 gives 37, and x = 80 starts again at 30.
      s += "\x1b[3" + std::to_string((x / 10) % 8) + "m";
      s.append(10, letter);
    }
  }
  s += "\x1b[0m";
  return s;
}

void BM_FrameUnchanged(benchmark::State& state) {
  vt::Terminal term = make_terminal();
  term.write(full_screen('a'));
  (void)term.frame();
  // Read after the first frame, so the cost of taking in the initial screen stays out of the
  // count.
  const uint64_t before = g_allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(&term.frame());
  state.counters["allocs/iter"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameUnchanged);

void BM_FrameFullChange(benchmark::State& state) {
  vt::Terminal term = make_terminal();
  // Same layout, different letter: alternating them changes the text of every cell on each write.
  const std::string screens[2] = {full_screen('a'), full_screen('b')};
  (void)term.frame();
  uint64_t allocs = 0;
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    term.write(screens[i++ & 1]);
    // Taken after the write, so the count covers reading the frame and not parsing the input.
    const uint64_t before = g_allocations.load();
    state.ResumeTiming();
    benchmark::DoNotOptimize(&term.frame());
    allocs += g_allocations.load() - before;
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
  state.counters["cells"] = kCols * kRows;
}
BENCHMARK(BM_FrameFullChange)->Unit(benchmark::kMicrosecond);

void BM_FrameOneRowChanged(benchmark::State& state) {
  vt::Terminal term = make_terminal();
  term.write(full_screen('a'));
  (void)term.frame();
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Rewrites three cells of row 50. The text alternates, starting with "abc", so that each write
    // really changes the row.
    term.write(i++ & 1 ? "\x1b[50;1Hxyz" : "\x1b[50;1Habc");
    state.ResumeTiming();
    benchmark::DoNotOptimize(&term.frame());
  }
}
BENCHMARK(BM_FrameOneRowChanged)->Unit(benchmark::kMicrosecond);

void BM_WriteFullScreen(benchmark::State& state) {
  vt::Terminal term = make_terminal();
  const std::string screens[2] = {full_screen('a'), full_screen('b')};
  size_t i = 0;
  for (auto _ : state) term.write(screens[i++ & 1]);
  // The two screens differ only in a one-byte letter, so the size of the first holds for both.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screens[0].size()));
}
BENCHMARK(BM_WriteFullScreen)->Unit(benchmark::kMicrosecond);

void BM_KeyEncode(benchmark::State& state) {
  vt::Terminal term = make_terminal();
  auto enc = vt::KeyEncoder::create();
  vt::KeyPress press;
  press.key = vt::Key::Char(U'a');
  press.text = "a";
  for (auto _ : state) benchmark::DoNotOptimize(enc->encode(term, press));
}
BENCHMARK(BM_KeyEncode);

void BM_MouseMotion(benchmark::State& state) {
  vt::Terminal term = make_terminal();
  // Turns on reporting of any mouse motion (1003) in the SGR format (1006).
  term.write("\x1b[?1003h\x1b[?1006h");
  auto enc = vt::MouseEncoder::create();
  const vt::GridGeometry g{8.5f, 17.0f, 14.0f, 10.0f, 2578.0f, 1720.0f};
  vt::MouseInput m;
  m.action = vt::MouseAction::Motion;
  m.y = 100;
  float x = 20;
  for (auto _ : state) {
    m.x = x;
    // Sweeps from 20 in steps of 3 up to 2003, the first value above 2000, then starts again at
    // 20.
    x = x > 2000 ? 20 : x + 3;
    benchmark::DoNotOptimize(enc->encode(term, g, m, false));
  }
}
BENCHMARK(BM_MouseMotion);

void BM_PasteOneMiB(benchmark::State& state) {
  vt::Terminal term = make_terminal();
  // Turns on bracketed paste.
  term.write("\x1b[?2004h");
  // Grows by 25-byte lines until it reaches 1 MiB: 41944 lines, or 1048600 bytes.
  std::string text;
  while (text.size() < (1u << 20)) text += "some pasted line of text\n";
  for (auto _ : state) benchmark::DoNotOptimize(term.encode_paste(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PasteOneMiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
