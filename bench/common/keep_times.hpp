#pragma once

// A console reporter that also keeps each benchmark's time per iteration, so a bench can print
// the ratio of two of its rows after the run. Run with repetitions, a benchmark keeps its best.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tarnwick::bench {

class KeepTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      const std::string name = r.run_name.function_name;
      const double t = r.GetAdjustedRealTime();
      auto [at, fresh] = per_iteration.emplace(name, t);
      if (!fresh && t < at->second) at->second = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> per_iteration;
};

}  // namespace tarnwick::bench
