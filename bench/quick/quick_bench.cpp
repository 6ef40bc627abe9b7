// What one keystroke in the quick-connect palette costs over a large catalogue, next to the
// ranking it must do anyway. Both run over the same 10,000 saved connections in the same run:
// the ranking alone (`quick_connect::rank`), and the palette on an offscreen window handed a
// changed text (rank, rows, and building the rows in view). The last line gives their ratio.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../common/offscreen.hpp"
#include "config/quick_connect_rank.hpp"
#include "i18n/i18n.hpp"
#include "terminal/dialogs/quick_connect.hpp"

namespace tarnwick {
namespace {

constexpr std::size_t kSaved = 10000;

std::vector<config::Connection> catalogue() {
  std::vector<config::Connection> out;
  for (std::size_t i = 0; i < kSaved; ++i) {
    config::Connection c;
    c.id = i + 1;
    c.name = "server " + std::to_string(i);
    c.host = "web" + std::to_string(i) + ".example.net";
    c.user = i % 3 ? "deploy" : "root";
    c.group = "group " + std::to_string(i % 40);
    c.last_connected = i * 7 % 1000;
    out.push_back(std::move(c));
  }
  return out;
}

// Texts a user types, one more letter each: a broad match, then narrower ones.
const char* const kTexts[] = {"w", "we", "web", "web1", "web12", "s", "se", "root@web3"};

void BM_Rank(benchmark::State& state) {
  const auto cat = catalogue();
  config::Recent recent;
  std::size_t i = 0;
  for (auto _ : state) {
    auto r = config::quick_connect::rank(kTexts[i++ % std::size(kTexts)], cat, recent, {});
    benchmark::DoNotOptimize(r);
  }
}

void BM_PaletteKeystroke(benchmark::State& state) {
  auto palette = dialogs::QuickConnect::make(catalogue(), {}, false, true);
  QWidget window;
  window.resize(900, 700);
  palette->element()->setParent(&window);
  window.show();
  std::size_t i = 0;
  for (auto _ : state) {
    palette->input()->setText(QString::fromLatin1(kTexts[i++ % std::size(kTexts)]));
    // The rows that went out of the list are deleted here, as the event loop would.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    benchmark::DoNotOptimize(palette->state().rows().data());
  }
}

BENCHMARK(BM_Rank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  return tarnwick::bench::run_offscreen(argc, argv, [](tarnwick::bench::KeepTimes& keep) {
    const double rank = keep.per_iteration["BM_Rank"];
    const double key = keep.per_iteration["BM_PaletteKeystroke"];
    if (rank > 0) std::printf("palette keystroke / rank = %.2f\n", key / rank);
  });
}
