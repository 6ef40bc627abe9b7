#pragma once

// The transfers panel's rows: one per job the tab has seen, built only from the queue's events
// and kept until the user clears them, with the texts the panel shows. Plain data; the tab
// applies the events and the view draws the rows.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "transfer/job.hpp"

namespace tarnwick::content::files::transfers {

using Clock = std::chrono::steady_clock;

struct Sample {
  Clock::time_point at;
  std::uint64_t done = 0;
};

struct TransferRow {
  transfer::JobId id = 0;
  transfer::Job job;
  std::string name;
  bool upload = false;
  std::optional<std::uint64_t> total;
  std::uint64_t done = 0;
  bool started = false;
  std::vector<Sample> samples;  // the last second, oldest first
  std::optional<transfer::Outcome> outcome;

  bool active() const { return !outcome.has_value(); }
};

// What an event did to the rows, for the tab's own follow-up.
struct Applied {
  // An upload finished well: the folder shown may hold new files.
  bool upload_done = false;
};

// Applies one event (an Ask changes no row). `now` stamps the progress samples.
Applied apply(std::vector<TransferRow>& rows, const transfer::TransferEvent& event,
              Clock::time_point now);

// Bytes per second over the samples' span; none within 0.2 s or without samples.
std::optional<std::uint64_t> speed(const TransferRow& row);
// The row's state line: "Waiting", "1.5 MB / 3.0 MB · 1.0 MB/s", "Done", "Failed: …".
std::string state_text(const TransferRow& row);
// The fill of the progress bar, 0 to 1.
float fraction(const TransferRow& row);
// The panel head: "↑ 2 · ↓ 1 · 40%", then "1 failed" while a failed row is kept; "All done"
// once nothing is active and nothing failed.
std::string summary(const std::vector<TransferRow>& rows);
// Removes every finished row; active rows keep their order.
void clear_finished(std::vector<TransferRow>& rows);
TransferRow* find(std::vector<TransferRow>& rows, transfer::JobId id);

}  // namespace tarnwick::content::files::transfers
