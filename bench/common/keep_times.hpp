#pragma once

// A console reporter that also keeps each benchmark's time per iteration, so a bench can print
// the ratio of two of its rows after the run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tarnwick::bench {

class KeepTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) per_iteration[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> per_iteration;
};

}  // namespace tarnwick::bench
