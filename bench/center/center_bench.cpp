// What one keystroke in the connection centre's search costs over a large catalogue, next to
// the search it must do anyway. Both run over the same 10,000 saved connections in the same run:
// `Connections::search` alone, and the centre on an offscreen window handed a changed text (the
// search, the kept indices, the layout and the rows in view painted). The last line gives their
// ratio.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "../common/offscreen.hpp"
#include "i18n/i18n.hpp"
#include "terminal/center/connection_center.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick {
namespace {

constexpr std::size_t kSaved = 10000;

config::Connections catalogue() {
  config::Connections out;
  for (std::size_t i = 0; i < 40; ++i) out.groups.push_back("group " + std::to_string(i));
  for (std::size_t i = 0; i < kSaved; ++i) {
    config::Connection c;
    c.id = i + 1;
    c.name = "server " + std::to_string(i);
    c.host = "web" + std::to_string(i) + ".example.net";
    c.user = i % 3 ? "deploy" : "root";
    c.group = "group " + std::to_string(i % 40);
    c.note = i % 5 ? "" : "rack " + std::to_string(i % 17);
    c.last_connected = 1'700'000'000 + i * 7;
    out.connections.push_back(std::move(c));
  }
  return out;
}

// Texts a user types, one more letter each: a broad match, then narrower ones.
const char* const kTexts[] = {"w", "we", "web", "web1", "web12", "s", "se", "deploy"};

std::filesystem::path scratch() {
  auto dir = std::filesystem::temp_directory_path() /
             ("tarnwick-center-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_Search(benchmark::State& state) {
  const auto cat = catalogue();
  std::size_t i = 0;
  for (auto _ : state) {
    std::vector<const config::Connection*> found;
    for (const auto& c : cat.search(std::nullopt, kTexts[i++ % std::size(kTexts)])) {
      found.push_back(&c);
    }
    benchmark::DoNotOptimize(found.data());
  }
}

void BM_CenterKeystroke(benchmark::State& state) {
  const auto dir = scratch();
  auto store = store::Store::load(dir);
  store->connections() = catalogue();
  center::ConnectionCenter view(*store, {});
  view.resize(1440, 900);
  view.show();
  std::size_t i = 0;
  for (auto _ : state) {
    view.search()->setText(QString::fromLatin1(kTexts[i++ % std::size(kTexts)]));
    // The frame as the next paint draws it.
    view.repaint();
    benchmark::DoNotOptimize(view.frame().rows.data());
  }
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CenterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  return tarnwick::bench::run_offscreen(argc, argv, [](tarnwick::bench::KeepTimes& keep) {
    const double search = keep.per_iteration["BM_Search"];
    const double key = keep.per_iteration["BM_CenterKeystroke"];
    if (search > 0) std::printf("centre keystroke / search = %.2f\n", key / search);
  });
}
