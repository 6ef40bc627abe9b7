// The fingerprint of an extension folder at its caps (2000 files, 64 MiB) against sha256sum of
// the same files, and how far past its time limit a script run ends.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/extensions.hpp"
#include "script/engine.hpp"
#include "script/prelude.hpp"

namespace {

namespace fs = std::filesystem;
namespace ext = tarnwick::config::extensions;
using Clock = std::chrono::steady_clock;

// One folder of 2000 files that add up to just under 64 MiB, made once.
const fs::path& folder_at_caps() {
  // The lambda runs on the first call only, and both benchmarks make that call ahead of their
  // timed loop, so writing the files is never measured and both hash the same folder.
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("tarnwick-bench-ext-" + std::to_string(::getpid()));
    fs::create_directories(d / "sub");
    // The division rounds down: 67108864 / 2000 gives 33554 bytes a file, 67108000 in all, which
    // leaves the total 864 bytes under the cap.
    const std::size_t size = ext::MAX_BYTES / ext::MAX_FILES;
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
    for (std::size_t i = 0; i < ext::MAX_FILES; ++i) {
      bytes[0] = static_cast<char>(i);
      // Odd numbers go into the subfolder (f0.js on top, sub/f1.js below), so a walk has to
      // descend to find half of the files.
      std::ofstream(d / (i % 2 ? "sub" : ".") / ("f" + std::to_string(i) + ".js"), std::ios::binary)
          << bytes;
    }
    // atexit takes a plain function pointer, so the lambda can't capture the path and builds it
    // again; the two expressions must stay the same.
    std::atexit([] {
      fs::remove_all(fs::temp_directory_path() /
                     ("tarnwick-bench-ext-" + std::to_string(::getpid())));
    });
    return d;
  }();
  return dir;
}

void BM_Fingerprint(benchmark::State& state) {
  const auto& dir = folder_at_caps();
  for (auto _ : state) {
    auto r = ext::fingerprint(dir);
    if (!r) state.SkipWithError(r.error().text().c_str());
    benchmark::DoNotOptimize(r);
  }
  // Dividing before multiplying repeats the rounding of the file size, so this counts the bytes
  // really written, as long as 2000 equals MAX_FILES.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2000 *
                          (ext::MAX_BYTES / 2000));
}
BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sha256sum(benchmark::State& state) {
  const auto& dir = folder_at_caps();
  const std::string cmd =
      "find '" + dir.string() + "' -type f -print0 | xargs -0 sha256sum > /dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sha256sum failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2000 *
                          (ext::MAX_BYTES / 2000));
}
// The hashing happens in child processes, whose processor time isn't the benchmark's own, so only
// wall time is meaningful.
BENCHMARK(BM_Sha256sum)->Unit(benchmark::kMillisecond)->UseRealTime();

// Wall time from start to the end of a run that the watchdog must stop, minus the 1 s limit.
void overshoot(benchmark::State& state, const char* source) {
  double worst = 0, sum = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto r = tarnwick::script::start(
        tarnwick::script::Options{"main.js", source, std::string(tarnwick::script::prelude()),
                                  nullptr, std::chrono::seconds(1), 64u << 20});
    if (!r.ok()) {
      state.SkipWithError("no thread");
      return;
    }
    bool timed_out = false;
    // Reads until the queue ends, not just until Done, so the time below includes the run's
    // closing down.
    while (auto ev = r->events.pop())
      if (auto* d = std::get_if<tarnwick::script::Done>(&*ev))
        timed_out =
            !d->outcome.ok() && d->outcome.error().kind == tarnwick::script::Failure::Kind::Timeout;
    // The 1000 ms must match the limit given to start: a run that ends after 1012 ms counts as 12.
    const double over =
        std::chrono::duration<double, std::milli>(Clock::now() - t0).count() - 1000.0;
    if (!timed_out) state.SkipWithError("the run did not time out");
    worst = std::max(worst, over);
    sum += over;
  }
  state.counters["overshoot_ms_mean"] = sum / static_cast<double>(state.iterations());
  state.counters["overshoot_ms_max"] = worst;
}

void BM_OvershootLoop(benchmark::State& state) { overshoot(state, "for (;;) {}"); }
// The final 'b' rules out a match, so a backtracking matcher tries exponentially many ways to
// split the 30 letters, all inside one test() call.
void BM_OvershootRegex(benchmark::State& state) {
  overshoot(state, "export default () => /(a+)+$/.test('a'.repeat(30) + 'b');");
}
BENCHMARK(BM_OvershootLoop)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OvershootRegex)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
