// What opening and saving the largest file the editor takes (50 MiB) costs in decoding and
// encoding: UTF-8 (the common case, checked but not converted), a file with CR LF endings, a
// legacy file the detector must guess, and a chosen multi-byte encoding through ICU.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "session/textfile/codec.hpp"

namespace {

using namespace tarnwick::session::textfile;

constexpr std::size_t kLargest = 50 * 1024 * 1024;

// Lines of program text with a few accented words, repeated up to `size` bytes.
std::string utf8_text(std::size_t size, const char* eol) {
  const std::string line = std::string("  let größe = \"naïve café\"; // ") + "x = y + 1;" + eol;
  std::string out;
  out.reserve(size + line.size());
  while (out.size() < size) out += line;
  return out;
}

const Encoding& must(std::string_view label) {
  const Encoding* e = encoding(label);
  if (!e) throw std::runtime_error("no encoding " + std::string(label));
  return *e;
}

std::string in(std::string_view text, const Encoding& e) {
  auto bytes = encode(text, e, false, false);
  if (!bytes) throw std::runtime_error("text not encodable in " + std::string(e.name));
  return std::move(bytes).value();
}

void BM_DecodeUtf8(benchmark::State& state) {
  const std::string bytes = utf8_text(kLargest, "\n");
  for (auto _ : state) benchmark::DoNotOptimize(decode(bytes));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeUtf8)->Unit(benchmark::kMillisecond);

void BM_DecodeUtf8Crlf(benchmark::State& state) {
  const std::string bytes = utf8_text(kLargest, "\r\n");
  for (auto _ : state) benchmark::DoNotOptimize(decode(bytes));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeUtf8Crlf)->Unit(benchmark::kMillisecond);

// Latin text in windows-1252: not UTF-8, so the detector reads it before the conversion.
void BM_DecodeGuessed(benchmark::State& state) {
  const std::string bytes = in(utf8_text(kLargest, "\n"), must("windows-1252"));
  for (auto _ : state) benchmark::DoNotOptimize(decode(bytes));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeGuessed)->Unit(benchmark::kMillisecond);

void BM_DecodeChosenShiftJis(benchmark::State& state) {
  std::string text;
  const std::string line = "日本語のテキストと ASCII の行 = 1;\n";
  while (text.size() < kLargest) text += line;
  const Encoding& sjis = must("shift_jis");
  const std::string bytes = in(text, sjis);
  for (auto _ : state) benchmark::DoNotOptimize(decode(bytes, &sjis));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeChosenShiftJis)->Unit(benchmark::kMillisecond);

// Chinese lines in GBK: the detector guesses, then ICU converts; beside it the conversion alone.
std::string gbk_text(std::size_t size) {
  std::string text;
  const std::string line = "第0001234行：服务器上的配置文件使用国标编码保存。 value = 42;\n";
  while (text.size() < size) text += line;
  return in(text, must("GBK"));
}

void BM_DecodeGuessedGbk(benchmark::State& state) {
  const std::string bytes = gbk_text(kLargest);
  for (auto _ : state) benchmark::DoNotOptimize(decode(bytes));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeGuessedGbk)->Unit(benchmark::kMillisecond);

void BM_DecodeChosenGbk(benchmark::State& state) {
  const std::string bytes = gbk_text(kLargest);
  const Encoding& gbk = must("GBK");
  for (auto _ : state) benchmark::DoNotOptimize(decode(bytes, &gbk));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeChosenGbk)->Unit(benchmark::kMillisecond);

void BM_EncodeUtf8Crlf(benchmark::State& state) {
  const std::string text = utf8_text(kLargest, "\n");
  for (auto _ : state) benchmark::DoNotOptimize(encode(text, utf8(), false, true));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_EncodeUtf8Crlf)->Unit(benchmark::kMillisecond);

void BM_EncodeWindows1252(benchmark::State& state) {
  const std::string text = utf8_text(kLargest, "\n");
  const Encoding& e = must("windows-1252");
  for (auto _ : state) benchmark::DoNotOptimize(encode(text, e, false, false));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_EncodeWindows1252)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
