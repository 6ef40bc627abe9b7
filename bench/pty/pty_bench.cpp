// How fast output leaves a child, and what turning it into log text costs.

#include <benchmark/benchmark.h>

#include <string>

#include "pty/pty.hpp"
#include "session/plain_text.hpp"

namespace tarnwick {
namespace {

// A child printing `bytes` as fast as it can, read through the capped event channel.
void BM_PtyOutput(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  std::size_t total = 0;
  std::size_t peak = 0;
  for (auto _ : state) {
    auto r = pty::Pty::spawn(
        pty::Launch{"head -c " + std::to_string(bytes) + " /dev/zero", {}, {}, 80, 24});
    if (!r) {
      state.SkipWithError(r.error().text().c_str());
      return;
    }
    auto& events = r->second;
    while (auto e = events.pop()) {
      peak = std::max(peak, events.queued_bytes());
      if (auto* o = std::get_if<pty::Output>(&*e)) total += o->bytes.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(total));
  state.counters["peak_queued_KiB"] = static_cast<double>(peak) / 1024;
}
BENCHMARK(BM_PtyOutput)->Arg(64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Coloured shell output with prompts and redrawn lines, as a text log sees it.
void BM_PlainTextFeed(benchmark::State& state) {
  std::string chunk;
  for (int i = 0; i < 200; ++i)
    chunk +=
        "\x1b[1;32muser@host\x1b[0m:\x1b[34m~/src\x1b[0m$ ls -l\r\n"
        "drwxr-xr-x 2 user user 4096 caf\xc3\xa9 \xe6\x96\x87\xe4\xbb\xb6\r\n"
        "progress 42%\r\x1b[Kprogress 43%\r\n";
  session::PlainText text(true, [] { return std::string("[2026-01-01 00:00:00] "); });
  std::size_t out = 0;
  for (auto _ : state) out += text.feed(chunk).size();
  benchmark::DoNotOptimize(out);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chunk.size()));
}
BENCHMARK(BM_PlainTextFeed);

}  // namespace
}  // namespace tarnwick
