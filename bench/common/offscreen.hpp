#pragma once

// The start of a bench of the interface: an offscreen Qt application in English, the
// benchmarks run with a reporter that keeps their times, and `report` printing from them.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "../common/keep_times.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::bench {

template <class Report>
int run_offscreen(int argc, char** argv, Report report) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  i18n::set_locale(i18n::Locale::english());
  benchmark::Initialize(&argc, argv);
  KeepTimes keep;
  benchmark::RunSpecifiedBenchmarks(&keep);
  report(keep);
  benchmark::Shutdown();
  return 0;
}

}  // namespace tarnwick::bench
