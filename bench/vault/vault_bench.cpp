// What the user waits for: unlocking with the costs every new vault gets, and the quick
// operations around it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "vault/vault.hpp"

namespace {

using namespace tarnwick::vault;
namespace fs = std::filesystem;

constexpr std::string_view kPassword = "benchmark master password";

struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "tarnwick-vault-bench-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

Vault make_vault(const fs::path& dir, int entries, bool device) {
  auto v = Vault::create(dir, kPassword, device::platform_device_store(dir));
  if (!v) throw std::runtime_error(v.error().text());
  for (int i = 0; i < entries; ++i)
    (void)v->put("conn:" + std::to_string(i) + ":password", "a saved password");
  if (device) (void)v->enable_device_key(kPassword);
  return std::move(v).value();
}

// Argon2id at 64 MiB, 3 passes, 4 lanes, then the MAC check: the whole unlock.
void BM_UnlockDefaultCost(benchmark::State& state) {
  ScratchDir dir;
  Vault v = make_vault(dir.path, 20, state.range(0) != 0);
  v.lock();
  for (auto _ : state) {
    auto r = v.unlock(kPassword);
    if (!r) state.SkipWithError(r.error().text().c_str());
    v.lock();
  }
}
BENCHMARK(BM_UnlockDefaultCost)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("device_key")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Opening a file from disk: read, UTF-8 check and the strict parse, by number of entries.
void BM_OpenFile(benchmark::State& state) {
  ScratchDir dir;
  make_vault(dir.path, static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    auto r = Vault::open(dir.path, device::platform_device_store(dir.path));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_OpenFile)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

// One saved secret written: seal, MAC, serialise, fsync and rename.
void BM_PutEntry(benchmark::State& state) {
  ScratchDir dir;
  Vault v = make_vault(dir.path, static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    auto r = v.put("conn:bench:password", "a new password");
    if (!r) state.SkipWithError(r.error().text().c_str());
  }
}
BENCHMARK(BM_PutEntry)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetEntry(benchmark::State& state) {
  ScratchDir dir;
  Vault v = make_vault(dir.path, 10, false);
  for (auto _ : state) {
    auto r = v.get("conn:5:password");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_GetEntry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
