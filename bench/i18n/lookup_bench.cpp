// Views look texts up while they draw, many times a frame: after the first lookup of a key, `t`
// must cost no formatting and no allocation. `tf` formats every time; it is measured for scale.

#include <benchmark/benchmark.h>

#include "i18n/ftl.hpp"
#include "i18n/i18n.hpp"

namespace {

using tarnwick::i18n::Key;
using tarnwick::i18n::KEY_COUNT;
using tarnwick::i18n::Locale;

void BM_PlainLookupAfterFirst(benchmark::State& state) {
  tarnwick::i18n::set_locale(Locale::en);
  for (std::size_t k = 0; k < KEY_COUNT; ++k) (void)tarnwick::i18n::t(static_cast<Key>(k));
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tarnwick::i18n::t(static_cast<Key>(k)));
    k = k + 1 == KEY_COUNT ? 0 : k + 1;
  }
}
BENCHMARK(BM_PlainLookupAfterFirst);

void BM_FormatWithArguments(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(tarnwick::i18n::tf_in(
        Locale::en, Key::tunnel_listening, {{"n", "3"}, {"up", "1.2 MB"}, {"down", "640 KB"}}));
}
BENCHMARK(BM_FormatWithArguments);

// The first lookup in a language parses its whole catalogue; a run normally does this once.
void BM_ParseOneCatalogue(benchmark::State& state) {
  for (auto _ : state) {
    auto r = tarnwick::i18n::ftl::parse(tarnwick::i18n::LANGUAGES[Locale::zh_cn].catalogue);
    benchmark::DoNotOptimize(r.messages.data());
  }
}
BENCHMARK(BM_ParseOneCatalogue);

}  // namespace
