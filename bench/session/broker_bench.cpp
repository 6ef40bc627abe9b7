// What a saved secret costs the UI thread: one broker write commits the whole vault file, and
// is set against saving the catalogue, the other whole-file write the UI thread makes.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "config/connections.hpp"
#include "config/durable.hpp"
#include "session/credentials/credentials.hpp"

namespace {

using namespace tarnwick;
namespace fs = std::filesystem;

// Owns a fresh temporary directory for one benchmark run and deletes it with its contents at scope
// end. Declare it before whatever keeps files in it, since locals are destroyed in reverse order.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    // mkdtemp overwrites the trailing X characters in place, so it needs a writable string, not a
    // literal.
    std::string tmpl = (fs::temp_directory_path() / "tarnwick-broker-bench-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~ScratchDir() {
    // The error_code overload reports failure without throwing; a filesystem exception leaving a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// 100 entries: 95 saved passwords and five stored keys the size of an RSA-4096 private key.
session::Credentials broker_with_entries(const fs::path& dir) {
  auto v = vault::Vault::create(dir, "benchmark master password",
                                std::make_unique<vault::MemoryDeviceStore>(), {64, 1, 1});
  if (!v) throw std::runtime_error(v.error().text());
  for (int i = 0; i < 95; ++i)
    (void)v->put("conn:" + std::to_string(i) + ":password",
                 "ssh-password ops@host-" + std::to_string(i) + ".example:22\na saved password");
  // Fifteen letters and one digit give five distinct 16-character ids; each value is 3272 + 1 =
  // 3273 bytes.
  for (int i = 0; i < 5; ++i)
    (void)v->put("key:" + std::string(15, 'a') + std::to_string(i), std::string(3272, 'k') + "\n");
  return session::Credentials::with_vault(dir, session::vault_state::Open{std::move(v).value()});
}

void BM_BrokerWrite(benchmark::State& state) {
  ScratchDir dir;
  // Filling the vault happens before the loop, so the time per iteration covers the save alone.
  auto broker = broker_with_entries(dir.path);
  config::network::Proxy px;
  px.id = 1;
  px.host = "proxy.example";
  px.port = 3128;
  px.user = "ops";
  base::SecretBytes secret("a proxy password");
  for (auto _ : state) {
    if (!broker.save_proxy_secret(px, secret)) state.SkipWithError("write failed");
  }
}
// Wall-clock time also counts waiting for the disk, which CPU time would miss.
BENCHMARK(BM_BrokerWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

std::string catalogue_text(int connections) {
  config::Connections cat;
  for (int i = 1; i <= connections; ++i) {
    config::Connection c;
    c.id = static_cast<std::uint64_t>(i);
    c.name = "server " + std::to_string(i);
    c.group = "group " + std::to_string(i % 10);
    c.host = "host-" + std::to_string(i) + ".example";
    c.user = "ops";
    c.note = "rack " + std::to_string(i % 40);
    // Connections 5, 10 and so on jump through connection 1: 40 of the 200 used below.
    if (i > 1 && i % 5 == 0) c.jump = config::Jump::saved(1);
    cat.connections.push_back(std::move(c));
  }
  // These names cover every i % 10 result above, so each connection's group is listed.
  for (int g = 0; g < 10; ++g) cat.groups.push_back("group " + std::to_string(g));
  auto text = cat.render();
  if (!text) throw std::runtime_error(text.error().text());
  return std::move(text).value();
}

void BM_CatalogueReplace(benchmark::State& state) {
  ScratchDir dir;
  // Rendered once up front, so the loop times only the file replacement, not serialisation.
  auto text = catalogue_text(200);
  auto path = dir.path / config::Connections::kFileName;
  for (auto _ : state) {
    if (!config::durable::replace(path, text)) state.SkipWithError("write failed");
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_CatalogueReplace)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
