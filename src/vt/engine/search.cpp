/*
 * Finds a needle by comparing folded code points with logical lines rebuilt from terminal rows,
 * and keeps the hits as absolute line and column positions, oldest first. set_needle discards old
 * results, feed records what the terminal looks like now and decides how much must be scanned
 * again, and tick does the scanning and appends matches. The getters and selection steps work on
 * whatever has been found so far. Comparing the recorded snapshot with the live core tells callers
 * when another feed is due.
 */
#include "vt/engine/search.hpp"

#include <algorithm>

#include <utf8proc.h>

#include "vt/engine/fault.hpp"
#include "vt/engine/terminal_impl.hpp"
#include "vt/engine/utf8.hpp"

namespace tarnwick::vt::engine {
namespace {

// Maps one code point to exactly one, so needle and text can be compared entry by entry. ASCII
// skips the library lookup.
uint32_t fold(uint32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  return static_cast<uint32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
}

// Both ends are inclusive cells. Lines are absolute numbers, so pruning old scrollback does not
// shift stored matches.
struct Match {
  uint64_t start_line;
  uint16_t start_col;
  uint64_t end_line;
  uint16_t end_col;
};

bool before(const Match& m, uint64_t line, uint16_t col) {
  return m.start_line < line || (m.start_line == line && m.start_col < col);
}

}  // namespace

struct Search::Impl {
  Terminal* term = nullptr;
  std::vector<uint32_t> needle;
  std::vector<Match> matches;  // oldest first
  // Scan position: the next absolute line to read, and where the content ends.
  uint64_t next_line = 0;
  // True only with a non-empty needle; the match loop in tick() relies on that when it computes
  // needle.size() - 1.
  bool scanning = false;
  // Cleared by set_needle() so that tick() refuses to scan until feed() has set a start and an end
  // for the new needle.
  bool fed = false;
  // What the content looked like at the last feed, to tell when a feed is needed.
  uint64_t seen_gen = 0, seen_layout = 0, seen_first = 0, seen_base = 0;
  bool seen_alt = false;
  // One past the last row of the active area at the last feed. Rows added later wait for the next
  // feed.
  uint64_t scan_end = 0;
  // Held as a position because indexes count from the newest match and shift whenever a newer one
  // is appended.
  std::optional<std::pair<uint64_t, uint16_t>> selected;  // start of the selected match

  // Scratch for one logical line.
  std::vector<uint32_t> text;
  // Parallel to text: where[i] is the cell that text[i] came from, which turns a match offset back
  // into line and column.
  std::vector<std::pair<uint64_t, uint16_t>> where;
  Row scratch;

  const TerminalCore& core() const { return *term->impl().core; }

  bool changed() const {
    const TerminalCore& c = core();
    return c.gen_counter != seen_gen || c.layout_generation != seen_layout ||
           c.first_line_abs() != seen_first || c.screen_base() != seen_base ||
           c.alt_active() != seen_alt;
  }

  void restart() {
    matches.clear();
    next_line = core().first_line_abs();
    scanning = !needle.empty();
  }

  void feed() {
    const TerminalCore& c = core();
    bool layout_changed = !fed || c.layout_generation != seen_layout || c.alt_active() != seen_alt;
    // Must be read before seen_base is overwritten. Rows between the old and the new base were
    // still on screen at the last feed and may have been edited before they scrolled off.
    uint64_t old_base = seen_base;
    fed = true;
    seen_gen = c.gen_counter;
    seen_layout = c.layout_generation;
    seen_first = c.first_line_abs();
    seen_base = c.screen_base();
    seen_alt = c.alt_active();
    scan_end = c.screen_base() + c.rows;
    if (needle.empty()) {
      matches.clear();
      scanning = false;
      return;
    }
    if (layout_changed) {
      restart();
      return;
    }
    // The scrollback never changes once written: keep its matches, drop those that were pruned
    // and those in the active area (which may have changed), and rescan from there.
    uint64_t first = c.first_line_abs();
    // With an old base of 100 and a new one of 130, rescanning starts at 100; the smaller value
    // also covers a base that moved back.
    uint64_t from = std::min(old_base, c.screen_base());
    // Back to the start of the logical line holding `from`.
    Row& r = scratch;
    // Without this step, a match that begins on a soft-wrapped row above `from` and ends below it
    // would be erased and not found again.
    while (from > first) {
      const Row* prev = c.line_abs(from - 1, r);
      if (!prev || !prev->wrapped) break;
      --from;
    }
    std::erase_if(matches,
                  [&](const Match& m) { return m.start_line < first || m.end_line >= from; });
    // A scan that has not yet reached `from` keeps its place, so the older rows still get read and
    // matches stay in order.
    if (!scanning || next_line > from) next_line = from;
    scanning = true;
  }

  // Scans up to `budget` lines; returns true when done.
  bool tick(size_t budget) {
    if (!scanning) return true;
    const TerminalCore& c = core();
    while (budget > 0 && next_line < scan_end) {
      // One logical line: rows joined while soft-wrapped.
      text.clear();
      where.clear();
      // next_line moves only after the whole logical line has been matched, so a match across a
      // soft wrap is not split between ticks.
      uint64_t line = next_line;
      while (line < scan_end) {
        const Row* row = c.line_abs(line, scratch);
        if (!row) break;
        // A wrapped row counts in full because its text continues on the next row; otherwise the
        // trailing unused cells are left out.
        uint16_t n = row->wrapped ? static_cast<uint16_t>(row->cells.size()) : row->used_len();
        for (uint16_t x = 0; x < n; ++x) {
          const Cell& cell = row->cells[x];
          // Spacers belong to a wide character and hold no text of their own; keeping them would
          // put gaps between adjacent wide characters.
          if (cell.wide == uint8_t(CellWide::spacer_tail) ||
              cell.wide == uint8_t(CellWide::spacer_head))
            continue;
          text.push_back(cell.cp ? fold(cell.cp) : ' ');
          where.emplace_back(line, x);
          // The extra code points of a grapheme map to the same cell, so a match ending on one of
          // them still ends at that column.
          if (cell.flags & cell_flag::grapheme)
            if (const Extra* e = row->extra_at(x))
              for (char32_t cp : e->cps) {
                text.push_back(fold(cp));
                where.emplace_back(line, x);
              }
        }
        ++line;
        --budget;
        if (!row->wrapped) break;
      }
      // When the first row cannot be read, line has not moved; stepping past it keeps the loop
      // from spinning.
      if (line == next_line) line = next_line + 1;
      if (text.size() >= needle.size()) {
        for (size_t i = 0; i + needle.size() <= text.size(); ++i) {
          if (!std::equal(needle.begin(), needle.end(),
                          text.begin() + static_cast<std::ptrdiff_t>(i)))
            continue;
          const auto& s = where[i];
          const auto& e = where[i + needle.size() - 1];
          matches.push_back(Match{s.first, s.second, e.first, e.second});
          // Together with the loop's own increment this resumes right after the match: "aa" in
          // "aaaa" is found at 0 and 2, not at 1.
          i += needle.size() - 1;  // matches do not overlap
        }
      }
      next_line = line;
    }
    if (next_line >= scan_end) {
      scanning = false;
      return true;
    }
    return false;
  }

  // Index among matches where 0 is the newest.
  std::optional<size_t> selected_index() const {
    // Looks the stored position up again on every call. If no match starts there any more, the
    // result is the same as having no selection, and the next step begins at the newest match.
    if (!selected) return std::nullopt;
    for (size_t i = 0; i < matches.size(); ++i)
      if (matches[i].start_line == selected->first && matches[i].start_col == selected->second)
        return matches.size() - 1 - i;
    return std::nullopt;
  }

  // Positive steps go to older matches, and both directions wrap around. With 5 matches, stepping
  // newer from index 0 gives (0 + 5 - 1) % 5 = 4; adding n first keeps the unsigned value from
  // going below zero.
  void select_step(int dir) {
    if (matches.empty()) return;
    auto cur = selected_index();
    size_t n = matches.size();
    size_t idx;
    if (!cur)
      idx = 0;
    else if (dir > 0)
      idx = (*cur + 1) % n;
    else
      idx = (*cur + n - 1) % n;
    const Match& m = matches[n - 1 - idx];
    selected = std::make_pair(m.start_line, m.start_col);
  }

  // Bit 62 of the line marks references into the alternate screen, and the layout generation
  // records which layout the coordinates belong to.
  GridRef ref(uint64_t line, uint16_t col) const {
    const TerminalCore& c = core();
    return GridRef{line | (c.alt_active() ? (1ull << 62) : 0), col, uint32_t(c.layout_generation)};
  }
};

Search::Search() : impl_(std::make_unique<Impl>()) {}
Search::~Search() = default;

Status Search::create(Terminal& terminal, std::unique_ptr<Search>& out) {
  if (Status s = fault::check(fault::Call::search_new); s != Status::ok) return s;
  // The constructor is private, so std::make_unique cannot be used here.
  out.reset(new Search());
  out->impl_->term = &terminal;
  return Status::ok;
}

Status Search::set_needle(std::string_view needle) {
  if (Status s = fault::check(fault::Call::search_set); s != Status::ok) return s;
  Impl& im = *impl_;
  std::vector<uint32_t> n;
  const char* p = needle.data();
  const char* end = p + needle.size();
  while (p < end) n.push_back(fold(utf8_decode_one(p, end)));
  // Setting the same needle again after a feed keeps the matches and the scan progress.
  if (n == im.needle && im.fed) return Status::ok;
  im.needle = std::move(n);
  // `selected` is left alone on purpose: if the new needle also matches at that start, the
  // selection survives.
  im.fed = false;
  im.matches.clear();
  im.scanning = false;
  return Status::ok;
}

// Steps through the matches found so far. Since scanning runs from old to new, "newest" can change
// until the scan completes.
Status Search::select_next() {
  if (Status s = fault::check(fault::Call::search_set); s != Status::ok) return s;
  impl_->select_step(+1);
  return Status::ok;
}

Status Search::select_prev() {
  if (Status s = fault::check(fault::Call::search_set); s != Status::ok) return s;
  impl_->select_step(-1);
  return Status::ok;
}

Status Search::feed() {
  if (Status s = fault::check(fault::Call::search_feed); s != Status::ok) return s;
  impl_->feed();
  return Status::ok;
}

Status Search::tick(SearchStatus& status) {
  if (Status s = fault::check(fault::Call::search_tick); s != Status::ok) return s;
  Impl& im = *impl_;
  if (!im.fed) {
    status = SearchStatus::feed_required;
    return Status::ok;
  }
  bool done = im.tick(kSearchLinesPerTick);
  // A finished scan only covers the content of the last feed, so output that arrived meanwhile
  // turns "complete" into "feed_required".
  if (done)
    status = im.changed() ? SearchStatus::feed_required : SearchStatus::complete;
  else
    status = SearchStatus::running;
  return Status::ok;
}

Status Search::get_status(SearchStatus& out) const {
  if (Status s = fault::check(fault::Call::search_get); s != Status::ok) return s;
  const Impl& im = *impl_;
  if (!im.fed)
    out = SearchStatus::feed_required;
  else if (im.scanning)
    out = SearchStatus::running;
  else
    out = im.changed() ? SearchStatus::feed_required : SearchStatus::complete;
  return Status::ok;
}

Status Search::get_total_matches(uint64_t& out) const {
  if (Status s = fault::check(fault::Call::search_get); s != Status::ok) return s;
  out = impl_->matches.size();
  return Status::ok;
}

Status Search::get_selected_index(uint64_t& out) const {
  if (Status s = fault::check(fault::Call::search_get); s != Status::ok) return s;
  auto i = impl_->selected_index();
  if (!i) return Status::no_value;
  out = *i;
  return Status::ok;
}

Status Search::get_selected_match(Selection& out) const {
  if (Status s = fault::check(fault::Call::search_get); s != Status::ok) return s;
  const Impl& im = *impl_;
  auto i = im.selected_index();
  if (!i) return Status::no_value;
  // Converts the newest-first index back to a position in the oldest-first vector.
  const Match& m = im.matches[im.matches.size() - 1 - *i];
  out = Selection{im.ref(m.start_line, m.start_col), im.ref(m.end_line, m.end_col), false};
  return Status::ok;
}

Status Search::get_viewport_matches(std::span<Selection> buffer, size_t& len) const {
  if (Status s = fault::check(fault::Call::search_get); s != Status::ok) return s;
  const Impl& im = *impl_;
  const TerminalCore& c = im.core();
  uint64_t top = c.viewport_top_abs(), bottom = top + c.rows;
  // Matches are ordered by start; the first one that may reach the viewport ends at or after top.
  auto it = std::lower_bound(
      im.matches.begin(), im.matches.end(), top,
      [](const Match& m, uint64_t t) { return m.end_line < t && before(m, t, 0); });
  size_t n = 0;
  for (auto m = it; m != im.matches.end() && m->start_line < bottom; ++m) {
    if (m->end_line < top) continue;
    if (n < buffer.size())
      buffer[n] =
          Selection{im.ref(m->start_line, m->start_col), im.ref(m->end_line, m->end_col), false};
    // Counts matches that did not fit as well, so that len tells the caller the size to retry
    // with.
    ++n;
  }
  len = n;
  if (n > buffer.size()) return Status::out_of_space;
  return Status::ok;
}

}  // namespace tarnwick::vt::engine
