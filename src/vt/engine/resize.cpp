// Resizing: the primary screen and its scrollback reflow (soft-wrapped lines are rejoined and
// wrapped again at the new width); the alternate screen is cut or padded, as full-screen
// programs redraw it anyway.

#include <algorithm>
#include <limits>

#include "vt/engine/terminal_impl.hpp"

namespace tarnwick::vt::engine {
namespace {

struct Marker {
  size_t offset;       // cell index in the logical line
  TrackedState* ref;   // null for the cursor
  size_t out_row = 0;  // results
  uint16_t out_col = 0;
  bool placed = false;
};

// Builds rows of `cols` cells from logical lines and hands them to a scrollback.
class Rewrapper {
 public:
  Rewrapper(Scrollback& out, uint16_t cols) : out_(out), cols_(cols) {
    row_.cells.assign(cols, Cell{});
  }

  // Appends the cells of one physical source row to the current logical line.
  void add(const Row& r, size_t len) {
    for (size_t x = 0; x < len && x < r.cells.size(); ++x) {
      const Cell& c = r.cells[x];
      if (c.wide == uint8_t(CellWide::spacer_head)) continue;
      cells_.push_back(c);
      if (c.flags & cell_flag::grapheme)
        if (const Extra* e = r.extra_at(static_cast<uint16_t>(x)))
          extras_.push_back(Extra{uint16_t(0), e->cps}), extra_at_.push_back(cells_.size() - 1);
    }
  }
  size_t size() const { return cells_.size(); }
  void pad_to(size_t n) {
    while (cells_.size() < n) cells_.push_back(Cell{});
  }
  void mark(Marker* m) { markers_.push_back(m); }

  // Ends the logical line: emits its rows.
  void finish() {
    // Trailing blanks of a logical line carry nothing (markers pad it when needed).
    size_t n = cells_.size();
    while (n > 0 && cells_[n - 1].is_plain_blank() && cells_[n - 1].wide == 0) --n;
    for (Marker* m : markers_) n = std::max(n, m->offset + 1);
    clear_row();
    uint16_t x = 0;
    size_t next_extra = 0;
    size_t next_marker = 0;
    std::sort(markers_.begin(), markers_.end(),
              [](Marker* a, Marker* b) { return a->offset < b->offset; });
    for (size_t i = 0; i < n; ++i) {
      const Cell& c = i < cells_.size() ? cells_[i] : Cell{};
      bool wide = c.wide == uint8_t(CellWide::wide);
      if (x >= cols_ || (wide && x + 1 >= cols_ && cols_ > 1)) {
        if (x < cols_) {
          row_.cells[x] = Cell{};
          row_.cells[x].wide = uint8_t(CellWide::spacer_head);
        }
        row_.wrapped = true;
        emit();
        x = 0;
      }
      Cell put = c;
      if (wide && cols_ == 1) put.wide = 0, put.cp = 0;
      row_.cells[x] = put;
      while (next_extra < extra_at_.size() && extra_at_[next_extra] < i) ++next_extra;
      if (next_extra < extra_at_.size() && extra_at_[next_extra] == i) {
        Extra e = extras_[next_extra];
        e.col = x;
        row_.extras.push_back(std::move(e));
      }
      while (next_marker < markers_.size() && markers_[next_marker]->offset <= i) {
        Marker* m = markers_[next_marker++];
        m->out_row = emitted_;
        m->out_col = x;
        m->placed = true;
      }
      ++x;
    }
    emit();
    cells_.clear();
    extras_.clear();
    extra_at_.clear();
    markers_.clear();
  }

  size_t emitted() const { return emitted_; }
  void count_external() { ++emitted_; }

 private:
  void clear_row() {
    std::fill(row_.cells.begin(), row_.cells.end(), Cell{});
    row_.extras.clear();
    row_.wrapped = false;
  }
  void emit() {
    out_.push(row_);
    ++emitted_;
    clear_row();
  }

  Scrollback& out_;
  uint16_t cols_;
  Row row_;
  std::vector<Cell> cells_;
  std::vector<Extra> extras_;
  std::vector<size_t> extra_at_;
  std::vector<Marker*> markers_;
  size_t emitted_ = 0;
};

bool row_empty(const Row& r) { return r.used_len() == 0; }

// A cursor waiting to wrap stands after the character it printed last, on that character's cell
// only because there is no column past the edge. Once the cursor is on that character's new cell
// (x), it goes back after it: on the next column when the new width has one, else it waits again
// at the last column. Left on the character, the next one printed would overwrite it.
void stand_after(uint16_t& x, bool& pending, uint16_t cols) {
  if (pending && x + 1u < cols) {
    ++x;
    pending = false;
  }
  x = std::min<uint16_t>(x, cols - 1);
}

}  // namespace

void TerminalCore::resize_plain(Screen& s, uint16_t nc, uint16_t nr) {
  std::vector<Row> rows_in;
  rows_in.reserve(rows);
  for (uint16_t y = 0; y < rows; ++y) rows_in.push_back(std::move(s.at(y)));
  // Shrinking keeps the cursor's row on screen by dropping rows from the top.
  size_t drop_top = 0;
  if (nr < rows && s.y >= nr) drop_top = s.y - nr + 1u;
  std::vector<Row> out;
  out.reserve(nr);
  for (size_t i = drop_top; i < rows_in.size() && out.size() < nr; ++i) {
    Row r = std::move(rows_in[i]);
    if (nc < r.cells.size()) {
      // Cutting through a wide character blanks its head.
      if (r.cells[nc - 1].wide == uint8_t(CellWide::wide)) r.erase_at(nc - 1, Cell{});
      r.cells.resize(nc);
      r.drop_extras_in(nc, 0xFFFF);
      r.wrapped = false;
    } else {
      r.cells.resize(nc, Cell{});
      if (r.wrapped) r.wrapped = false;
    }
    out.push_back(std::move(r));
  }
  while (out.size() < nr) {
    Row r;
    r.cells.assign(nc, Cell{});
    out.push_back(std::move(r));
  }
  for (Row& r : out) touch(r);
  s.ring = std::move(out);
  s.origin = 0;
  s.y = static_cast<uint16_t>(std::min<size_t>(s.y - drop_top, nr - 1u));
  stand_after(s.x, s.pending_wrap, nc);
  if (&s == &alternate) s.alt_base += drop_top;
}

void TerminalCore::reflow_primary(uint16_t nc, uint16_t nr) {
  Screen& s = primary;
  Scrollback nh;
  nh.set_max_lines(std::numeric_limits<size_t>::max());
  nh.set_first_abs(history.first_abs());

  // The rows of the screen worth keeping: up to the cursor or the last non-empty row.
  uint16_t last = s.y;
  for (uint16_t y = rows; y-- > 0;)
    if (!row_empty(s.at(y))) {
      last = std::max(last, y);
      break;
    }

  Marker cursor{0, nullptr};
  std::vector<Marker> refs;
  std::vector<std::shared_ptr<TrackedState>> live;
  uint64_t base = base_of(s);
  for (auto& w : tracked) {
    auto t = w.lock();
    if (!t || !t->valid || t->alt) continue;
    if (t->line >= base && t->line < base + rows) live.push_back(t);
    // Gone into the scrollback: it stays gone, even if the lines are renumbered below.
    else
      t->valid = false;
  }
  refs.reserve(live.size());

  size_t emitted = 0;
  // Where the screen's own rows begin in the output: rows above it came from the scrollback.
  Marker screen_top{0, nullptr};
  // The scrollback line the floor of the last clear falls on, and where it lands in the output.
  const size_t hn = history.size();
  const size_t floor_in = history_floor > history.first_abs()
                              ? size_t(std::min<uint64_t>(history_floor - history.first_abs(), hn))
                              : 0;
  size_t floor_out = floor_in;
  if (nc == cols) {
    // Same width: nothing rewraps; the scrollback is kept as it is.
    nh.swap_lines(history);
    nh.set_first_abs(history.first_abs());
    emitted = nh.size();
    screen_top.out_row = emitted;
    screen_top.placed = true;
    for (uint16_t y = 0; y <= last; ++y) {
      Row& r = s.at(y);
      if (y == s.y) {
        cursor.out_row = emitted;
        cursor.out_col = s.x;
        cursor.placed = true;
      }
      for (auto& t : live)
        if (t->line == base + y) refs.push_back(Marker{0, t.get(), emitted, t->col, true});
      nh.push(r);
      ++emitted;
    }
  } else {
    Rewrapper rw(nh, nc);
    Row scratch;
    bool in_group = false;
    // A line cut by a clear does not go on in what was written after it.
    auto reach_floor = [&] {
      if (in_group) rw.finish();
      in_group = false;
      floor_out = nh.size();
    };
    for (size_t i = 0; i < hn; ++i) {
      if (i == floor_in) reach_floor();
      bool wrapped = history.wrapped(i);
      if (!in_group && !wrapped && history.cell_count(i) <= nc) {
        nh.push_copy(history, i);
        rw.count_external();
        continue;
      }
      history.get(i, scratch, cols);
      rw.add(scratch, wrapped ? cols : scratch.used_len());
      in_group = wrapped;
      if (!wrapped) rw.finish();
    }
    if (floor_in == hn) reach_floor();
    for (uint16_t y = 0; y <= last; ++y) {
      Row& r = s.at(y);
      size_t start = rw.size();
      if (y == 0) {
        screen_top.offset = start;
        rw.mark(&screen_top);
      }
      rw.add(r, r.wrapped ? cols : r.used_len());
      if (y == s.y) {
        rw.pad_to(start + s.x + 1u);
        cursor.offset = start + s.x;
        rw.mark(&cursor);
      }
      for (auto& t : live)
        if (t->line == base + y) {
          // Capacity was reserved for every live reference, so this pointer stays valid.
          refs.push_back(Marker{start + t->col, t.get()});
          rw.mark(&refs.back());
        }
      if (!r.wrapped || y == last) rw.finish();
    }
  }
  emitted = nh.size();

  // The window: the last nr rows, but always including the cursor row.
  size_t total = emitted;
  size_t end = total;
  if (cursor.placed && cursor.out_row + nr < end) end = cursor.out_row + nr;
  size_t start = end > nr ? end - nr : 0;
  // Rows come back from the scrollback only when the cursor sat on the last row, so the screen
  // was the continuation of the scrollback. A screen that was cleared, or holds less than it
  // could, keeps its top where it was: the old lines above stay in the scrollback.
  bool continues_history = s.y + 1u == rows;
  if (!continues_history && screen_top.placed && start < screen_top.out_row)
    start = std::min(screen_top.out_row, end);
  // Nor do rows from before the last clear, whatever the resizes since then did with the screen.
  if (start < floor_out) start = std::min(floor_out, end);
  // Rows below the window (only when the cursor forced it) are dropped.
  std::vector<Row> screen_rows(nr);
  Row tmp;
  while (nh.size() > end) nh.pop_newest(tmp, nc);
  for (size_t k = end; k-- > start;) nh.pop_newest(screen_rows[k - start], nc);
  for (Row& r : screen_rows) {
    if (r.cells.size() != nc) r.cells.assign(nc, Cell{});
    touch(r);
  }
  s.ring = std::move(screen_rows);
  s.origin = 0;
  history.set_first_abs(nh.first_abs());
  history_floor = nh.first_abs() + floor_out;
  history.swap_lines(nh);  // prunes to the configured limits

  if (cursor.placed) {
    s.y = static_cast<uint16_t>(cursor.out_row - start);
    s.x = cursor.out_col;
  } else {
    s.y = std::min<uint16_t>(s.y, nr - 1);
  }
  stand_after(s.x, s.pending_wrap, nc);
  uint64_t new_base = history.first_abs() + history.size();
  for (Marker& m : refs) {
    if (!m.placed || m.out_row < start || m.out_row >= start + nr) {
      m.ref->valid = false;
      continue;
    }
    m.ref->line = new_base + (m.out_row - start);
    m.ref->col = m.out_col;
  }
  for (auto& t : live) {
    bool found = false;
    for (Marker& m : refs) found |= m.ref == t.get();
    if (!found) t->valid = false;
  }
}

void TerminalCore::resize(uint16_t nc, uint16_t nr) {
  if (nc == cols && nr == rows) {
    ++render_epoch;
    return;
  }
  reflow_primary(nc, nr);
  resize_plain(alternate, nc, nr);
  cols = nc;
  rows = nr;
  // A saved cursor does not follow its text, but it too goes back after its character.
  for (Screen* s : {&primary, &alternate}) {
    stand_after(s->saved.x, s->saved.pending_wrap, nc);
    s->saved.y = std::min<uint16_t>(s->saved.y, nr - 1);
  }
  // Tab stops: kept where they were, defaults added in new columns.
  size_t old = tabs.size();
  tabs.resize(nc, false);
  for (size_t x = old; x < nc; ++x) tabs[x] = x % 8 == 0 && x > 0;
  reset_margins();
  viewport_offset = std::min(viewport_offset, history.size());
  last_cell_valid = false;
  if (selection) {
    selection.reset();
    ++selection_epoch;
  }
  // Tracked references on the alternate screen lose their rows when it is cut.
  for (auto& w : tracked)
    if (auto t = w.lock(); t && t->alt) {
      if (t->line < alternate.alt_base || t->line >= alternate.alt_base + nr || t->col >= nc)
        t->valid = false;
    }
  ++layout_generation;
  ++render_epoch;
}

}  // namespace tarnwick::vt::engine
