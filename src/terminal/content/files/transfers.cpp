/*
 * Keeps the transfer rows in step with the queue's events and turns them into the texts and
 * numbers the panel shows. apply() changes rows by job id, and the samples it records are what
 * speed() measures; state_text() adds that speed to a running row. A row counts as active until it
 * has an outcome, which is the test summary() and clear_finished() share.
 */
#include "terminal/content/files/transfers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "i18n/i18n.hpp"
#include "terminal/content/files/list.hpp"
#include "transfer/failure.hpp"

namespace tarnwick::content::files::transfers {

using i18n::Key;
namespace ev = transfer::event;

TransferRow* find(std::vector<TransferRow>& rows, transfer::JobId id) {
  for (auto& r : rows)
    if (r.id == id) return &r;
  return nullptr;
}

Applied apply(std::vector<TransferRow>& rows, const transfer::TransferEvent& event,
              Clock::time_point now) {
  Applied out;
  if (const auto* q = std::get_if<ev::Queued>(&event)) {
    // A known id that is queued again starts over in its own row, keeping its place and name.
    // Without the reset, the old outcome would leave the row inactive.
    if (auto* r = find(rows, q->id)) {
      r->outcome.reset();
      r->done = 0;
      r->started = false;
      r->samples.clear();
    } else {
      TransferRow row;
      row.id = q->id;
      row.job = q->job;
      row.name = transfer::name(q->job);
      row.upload = std::holds_alternative<transfer::job::Upload>(q->job);
      rows.push_back(std::move(row));
    }
  } else if (const auto* s = std::get_if<ev::Started>(&event)) {
    if (auto* r = find(rows, s->id)) {
      r->started = true;
      r->total = s->total;
      r->done = 0;
      // The zero sample gives the first progress event something to be measured against.
      r->samples = {Sample{now, 0}};
    }
  } else if (const auto* p = std::get_if<ev::Progress>(&event)) {
    if (auto* r = find(rows, p->id)) {
      r->done = p->done;
      r->total = p->total;
      r->samples.push_back(Sample{now, p->done});
      // The sample just added has age 0, so the list cannot become empty here. One that is exactly
      // a second old stays.
      std::erase_if(r->samples, [&](const Sample& x) {
        return std::chrono::duration<double>(now - x.at).count() > 1.0;
      });
    }
  } else if (const auto* f = std::get_if<ev::Finished>(&event)) {
    if (auto* r = find(rows, f->id)) {
      if (r->total) r->done = *r->total;
      if (const auto* done = std::get_if<transfer::outcome::Done>(&f->outcome)) {
        // The finished path may end in another name than the one queued; an empty name leaves the
        // row's own.
        if (auto name = transfer::last_name(done->path); !name.empty()) r->name = std::move(name);
        out.upload_done = r->upload;
      }
      r->outcome = f->outcome;
    }
  }
  return out;
}

// Takes only the oldest and newest samples: 1,000,000 bytes at 0 s and 1,500,000 at 0.5 s give
// 1,000,000 a second.
std::optional<std::uint64_t> speed(const TransferRow& row) {
  if (row.samples.empty()) return std::nullopt;
  const auto& first = row.samples.front();
  const auto& last = row.samples.back();
  const double span = std::chrono::duration<double>(last.at - first.at).count();
  if (span <= 0.2) return std::nullopt;
  // The counts are unsigned, so a newer count below the older one would wrap to a huge number; it
  // counts as no movement.
  const double moved = last.done >= first.done ? double(last.done - first.done) : 0.0;
  const double rate = moved / span;
  // The maximum rounds up to 2^64 as a double, so equality must be caught too: the cast below is
  // undefined from there on.
  if (rate >= double(std::numeric_limits<std::uint64_t>::max()))
    return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(rate);
}

std::string state_text(const TransferRow& row) {
  using namespace transfer::outcome;
  if (row.outcome) {
    if (std::holds_alternative<Done>(*row.outcome)) return std::string(i18n::t(Key::files_done));
    if (std::holds_alternative<Skipped>(*row.outcome))
      return std::string(i18n::t(Key::files_skipped));
    if (std::holds_alternative<Cancelled>(*row.outcome))
      return std::string(i18n::t(Key::files_cancelled));
    // Failed is what remains after the three tests above; std::get would throw if the outcome ever
    // held another alternative.
    const auto& failed = std::get<Failed>(*row.outcome);
    return i18n::tf(Key::files_failed, {{"error", transfer::failure_text(failed.failure)}});
  }
  if (!row.started) return std::string(i18n::t(Key::files_queued));
  std::string text = list::size_text(row.done);
  if (row.total) text += " / " + list::size_text(*row.total);
  if (auto s = speed(row)) text += " \u00b7 " + list::size_text(*s) + "/s";
  return text;
}

float fraction(const TransferRow& row) {
  // An unknown total and an empty file both give an empty bar, which also keeps zero out of the
  // division.
  if (!row.total || *row.total == 0) return 0.f;
  return std::min(1.f, float(row.done) / float(*row.total));
}

std::string summary(const std::vector<TransferRow>& rows) {
  std::uint64_t up = 0, down = 0, total = 0, done = 0, failed = 0;
  for (const auto& r : rows) {
    // Counted before the active test, since a failed row has an outcome and would be skipped
    // there.
    if (r.outcome && std::holds_alternative<transfer::outcome::Failed>(*r.outcome)) ++failed;
    if (!r.active()) continue;
    (r.upload ? up : down) += 1;
    // Rows without a total stay out of both sums. Two rows at 1 of 4 and 3 of 4 bytes make 4 of 8,
    // or 50%.
    if (r.total) {
      total += *r.total;
      done += r.done;
    }
  }
  // A failed job is not done: the head says so until the row is cleared or retried.
  const std::string failures =
      failed ? i18n::tf(Key::files_transfers_failed, {{"n", std::to_string(failed)}}) : "";
  if (up + down == 0) return failed ? failures : std::string(i18n::t(Key::files_transfers_done));
  std::vector<std::string> parts;
  if (up > 0) parts.push_back("\u2191 " + std::to_string(up));
  if (down > 0) parts.push_back("\u2193 " + std::to_string(down));
  if (total > 0) {
    const float pct = std::round(float(done) / float(total) * 100.f);
    const auto capped = pct >= float(std::numeric_limits<std::uint32_t>::max())
                            ? std::numeric_limits<std::uint32_t>::max()
                            : static_cast<std::uint32_t>(std::max(0.f, pct));
    parts.push_back(std::to_string(capped) + "%");
  }
  if (failed) parts.push_back(failures);
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += " \u00b7 ";
    out += parts[i];
  }
  return out;
}

void clear_finished(std::vector<TransferRow>& rows) {
  std::erase_if(rows, [](const TransferRow& r) { return !r.active(); });
}

}  // namespace tarnwick::content::files::transfers
