#include "terminal/content/terminal/paint.hpp"

#include <algorithm>

#include "terminal/content/terminal/cell_glyphs.hpp"

namespace tarnwick::terminal_view {

namespace {

using theme::Color;

// A colour picture fills the em square, which a wide cell holds.
constexpr float kPictureCells = 2;

bool same_rgb(Color a, Color b) { return (a.value >> 8) == (b.value >> 8); }

std::optional<Color> cell_background(const vt::Cell& c, const Paint& p) {
  if (c.selected) return p.selection;
  if (c.inverse) return opaque(c.fg.value_or(p.frame.foreground));
  if (c.bg) return opaque(*c.bg);
  return std::nullopt;
}

Color cell_text_color(const vt::Cell& c, const Paint& p) {
  Color base = c.inverse ? opaque(c.bg.value_or(p.frame.background))
                         : opaque(c.fg.value_or(p.frame.foreground));
  return c.faint ? Color::with_alpha(base, 0.6f) : base;
}

bool same_style(const vt::Cell& a, const vt::Cell& b) {
  return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         a.strikethrough == b.strikethrough && a.faint == b.faint;
}

fonts::FontDesc styled(const fonts::FontDesc& base, bool bold, bool italic) {
  fonts::FontDesc d = base;
  if (bold) d.weight = 700;
  d.italic = italic;
  return d;
}

void paint_row(const std::vector<vt::Cell>& row, size_t r, const Paint& p, float x0, float row_top,
               Canvas& canvas, fonts::TextSystem& ts, const paint::Across* across = nullptr) {
  const float cw = p.metrics.cell_width, ch = p.metrics.cell_height;
  const size_t n = row.size();

  // Backgrounds: one quad per run of equal colour.
  for (size_t c = 0; c < n;) {
    auto bg = cell_background(row[c], p);
    if (!bg) {
      ++c;
      continue;
    }
    size_t e = c + 1;
    while (e < n) {
      auto next = cell_background(row[e], p);
      if (!next || *next != *bg) break;
      ++e;
    }
    canvas.quad({x0 + c * cw, row_top, (e - c) * cw, ch}, *bg);
    c = e;
  }

  for (const auto& s : p.spans) {
    if (s.row != r) continue;
    canvas.quad({x0 + s.start * cw, row_top, (s.end - s.start + 1) * cw, ch},
                s.selected ? p.current_match_color : p.match_color);
  }

  // Text: one shaping call per run of equal style and colour. With ligatures on, a never-written
  // cell ends the run: "=" and ">" a tab apart must not be shaped into one arrow.
  const bool ligatures = joins_cells(p.metrics);
  for (size_t c = 0; c < n;) {
    const auto& first = row[c];
    if (first.width == vt::CellWidth::SpacerTail || first.invisible ||
        (first.text.empty() && !first.underline && !first.strikethrough)) {
      ++c;
      continue;
    }
    Color color = cell_text_color(first, p);
    // Where the run ends, then, when it can reach into the band asked for, its text: a run
    // outside it is neither gathered nor shaped.
    const size_t start = c;
    size_t end = c, k = c;
    bool box = false;
    for (; k < n; ++k) {
      const auto& cell = row[k];
      if (cell.width == vt::CellWidth::SpacerTail) continue;
      // Blocks and box lines are drawn from the cell's box: they end a run like a never-written
      // cell, and the cell stands alone.
      const bool drawn = cell_glyphs::covers(cell.text);
      if (k != c &&
          (drawn || cell.invisible || !same_style(cell, first) ||
           !same_rgb(cell_text_color(cell, p), color) || (ligatures && cell.text.empty())))
        break;
      end = k + (cell.width == vt::CellWidth::Wide ? 2 : 1);
      if (drawn) {
        box = true;
        ++k;
        break;
      }
    }
    const bool seen = !across || (x0 + end * cw + across->reach >= across->left &&
                                  x0 + start * cw - across->reach <= across->right);
    if (box && seen) {
      const uint8_t w = uint8_t(end - start);
      auto box_at = cell_glyphs::cell_box(x0, row_top, cw, ch, start, w, canvas.pixel_ratio());
      cell_glyphs::draw(first.text, box_at, p.metrics.size, canvas.pixel_ratio(), color, canvas);
    } else if (seen) {
      thread_local std::string text;
      thread_local std::vector<paint::Slot> run_slots;
      text.clear();
      run_slots.clear();
      for (size_t x = start; x < k; ++x) {
        const auto& cell = row[x];
        if (cell.width == vt::CellWidth::SpacerTail || cell.text.empty()) continue;
        const uint8_t w = cell.width == vt::CellWidth::Wide ? 2 : 1;
        run_slots.push_back({text.size(), static_cast<uint16_t>(x), w});
        text += cell.text;
      }
      if (!text.empty())
        paint_run(text, run_slots, styled(p.metrics.font, first.bold, first.italic), color, x0,
                  row_top, p.metrics, ts, canvas, across);
    }
    if (first.underline)
      canvas.quad({x0 + start * cw, row_top + p.metrics.underline_y, (end - start) * cw, 1.0f},
                  color);
    if (first.strikethrough)
      canvas.quad({x0 + start * cw, row_top + p.metrics.strike_y, (end - start) * cw, 1.0f}, color);
    c = k;
  }
}

void paint_cursor(const Paint& p, const std::vector<std::vector<vt::Cell>>& rows, float x0,
                  float y0, Canvas& canvas, fonts::TextSystem& ts) {
  const auto& f = p.frame;
  if (!f.cursor_in_view) return;
  const float cw = p.metrics.cell_width, ch = p.metrics.cell_height;
  const uint16_t cx = f.cursor_x, cy = f.cursor_y;
  if (p.preedit && !p.preedit->empty()) {
    float ox = x0 + cx * cw, oy = y0 + cy * ch;
    auto line = ts.shape(*p.preedit, p.metrics.font, p.metrics.size);
    canvas.quad({ox, oy, line.width, ch}, p.background);
    std::vector<PlacedGlyph> placed;
    for (const auto& g : line.glyphs)
      placed.push_back({g.face, g.id, ox + g.x, oy + p.metrics.baseline + g.y, g.emoji});
    Color fg = opaque(f.foreground);
    canvas.glyphs(*p.preedit, placed, fg, p.metrics.size);
    canvas.quad({ox, oy + p.metrics.underline_y, line.width, 1.0f}, fg);
    return;
  }
  if (!f.cursor_visible) return;
  if (p.focused && !p.blink_on) return;
  float X = p.glide ? p.glide->first : cx, Y = p.glide ? p.glide->second : cy;
  float px = x0 + cw * X, py = y0 + ch * Y;
  const vt::Cell* cell = cy < rows.size() && cx < rows[cy].size() ? &rows[cy][cx] : nullptr;
  bool wide = cell && cell->width == vt::CellWidth::Wide;
  float w = wide ? 2 * cw : cw;
  float top = py + p.metrics.box_top, h = p.metrics.box_height;
  auto style = f.cursor_style;
  if (!p.focused || style == vt::CursorShape::Hollow) {
    canvas.quad({px, top, w, h}, p.cursor_color, 1.0f);
    return;
  }
  switch (style) {
    case vt::CursorShape::Block: canvas.quad({px, top, w, h}, p.cursor_color); break;
    case vt::CursorShape::Bar: canvas.quad({px, top, 2.0f, h}, p.cursor_color); break;
    case vt::CursorShape::Underline:
      canvas.quad({px, top + h - 2.0f, w, 2.0f}, p.cursor_color);
      break;
    case vt::CursorShape::Hollow: break;
  }
  if (style == vt::CursorShape::Block && X == cx && Y == cy && cell &&
      cell_glyphs::covers(cell->text)) {
    auto box = cell_glyphs::cell_box(x0, py, cw, ch, cx, wide ? 2 : 1, canvas.pixel_ratio());
    cell_glyphs::draw(cell->text, box, p.metrics.size, canvas.pixel_ratio(), opaque(f.background),
                      canvas);
  } else if (style == vt::CursorShape::Block && X == cx && Y == cy && cell && !cell->text.empty()) {
    std::vector<paint::Slot> slot{{0, cx, static_cast<uint8_t>(wide ? 2 : 1)}};
    paint_run(cell->text, slot, styled(p.metrics.font, cell->bold, cell->italic),
              opaque(f.background), x0, py, p.metrics, ts, canvas);
  }
}

}  // namespace

bool joins_cells(const Metrics& m) {
  const auto& features = m.font.features;
  return std::none_of(features.begin(), features.end(),
                      [](const auto& f) { return f.first == "calt" && f.second == 0; });
}

void paint_run(std::string_view text, const std::vector<paint::Slot>& run_slots,
               const fonts::FontDesc& font, theme::Color color, float origin_x, float row_top,
               const Metrics& m, fonts::TextSystem& ts, Canvas& canvas,
               const paint::Across* across) {
  if (run_slots.empty() || text.empty()) return;
  auto line = ts.shape(text, font, m.size);
  const auto& gs = line.glyphs;
  // The slot each byte of the text belongs to: the last one starting at or before it. Slots are
  // in the order of their text. A table, as every glyph asks it two or three times.
  thread_local std::vector<uint32_t> slot_at;
  slot_at.assign(text.size() + 1, 0);
  for (size_t s = 1; s < run_slots.size(); ++s)
    if (run_slots[s].offset < slot_at.size()) slot_at[run_slots[s].offset] = uint32_t(s);
  for (size_t b = 1; b < slot_at.size(); ++b) slot_at[b] = std::max(slot_at[b], slot_at[b - 1]);
  auto slot_of = [&](uint32_t byte) -> size_t {
    return byte < slot_at.size() ? slot_at[byte] : slot_at.back();
  };
  thread_local std::vector<PlacedGlyph> placed;
  placed.clear();
  // Colour pictures are drawn the size of the em square; one the engine gave fewer cells than
  // that (an emoji shown narrow, as the program beside it counts it) is drawn smaller, in its
  // own cells, so the next character is never drawn over it.
  std::vector<std::pair<float, std::vector<PlacedGlyph>>> shrunk;
  // A picture the font makes of several graphemes (a joiner sequence the engine counts as its
  // parts, as programs do) is drawn as those graphemes, each on its own cells: one picture
  // centred in all their cells would leave a gap of several cells beside it.
  std::vector<size_t> alone;
  const float cw = m.cell_width;
  const float lo = across ? across->left - across->reach : 0;
  const float hi = across ? across->right + across->reach : 0;
  for (size_t k = 0; k < gs.size();) {
    size_t f = slot_of(gs[k].byte);
    size_t e = k + 1;
    while (e < gs.size() && slot_of(gs[e].byte) == f) ++e;
    if (across) {
      const float at = origin_x + run_slots[f].column * cw;
      if (at < lo || at > hi) {
        k = e;
        continue;
      }
    }
    size_t h = e < gs.size() ? slot_of(gs[e].byte) : run_slots.size();
    float next_x = e < gs.size() ? gs[e].x : line.width;
    // A glyph of a later slot can sort before an earlier one (reordering); it then covers
    // its own slot only.
    size_t last = std::max(h, f + 1);
    float cells = 0;
    for (size_t s = f; s < last && s < run_slots.size(); ++s) cells += run_slots[s].width;
    if (cells > kPictureCells &&
        std::any_of(gs.begin() + k, gs.begin() + e, [](const auto& g) { return g.emoji; })) {
      for (size_t s = f; s < last && s < run_slots.size(); ++s) alone.push_back(s);
      k = e;
      continue;
    }
    float xk = gs[k].x;
    float left = run_slots[f].column * cw + std::max(0.0f, (cells * cw - (next_x - xk)) * 0.5f);
    const float room = cells * cw;
    for (size_t i = k; i < e; ++i) {
      if (gs[i].emoji && m.size > room + 0.01f && room > 0) {
        // Scaled about the middle of the cell's height, where the full-size picture sits.
        const float scale = room / m.size;
        const float lift = (1 - scale) * (m.baseline - m.cell_height / 2);
        auto at = std::find_if(shrunk.begin(), shrunk.end(),
                               [&](const auto& g) { return g.first == room; });
        if (at == shrunk.end()) {
          shrunk.emplace_back(room, std::vector<PlacedGlyph>{});
          at = shrunk.end() - 1;
        }
        at->second.push_back({gs[i].face, gs[i].id,
                              origin_x + run_slots[f].column * cw + (gs[i].x - xk) * scale,
                              row_top + m.baseline - lift + gs[i].y * scale, true});
        continue;
      }
      placed.push_back({gs[i].face, gs[i].id, origin_x + left + (gs[i].x - xk),
                        row_top + m.baseline + gs[i].y, gs[i].emoji});
    }
    k = e;
  }
  if (!placed.empty() || !across) canvas.glyphs(text, placed, color, m.size);
  for (const auto& [size, glyphs] : shrunk) canvas.glyphs(text, glyphs, color, size);
  // Each shaped alone, so the font cannot join it to its neighbours again.
  for (size_t s : alone) {
    const size_t from = run_slots[s].offset;
    const size_t to = s + 1 < run_slots.size() ? run_slots[s + 1].offset : text.size();
    if (from >= to || to > text.size()) continue;
    paint_run(text.substr(from, to - from), {{0, run_slots[s].column, run_slots[s].width}}, font,
              color, origin_x, row_top, m, ts, canvas, across);
  }
}

void paint_frame(const Rect& bounds, Paint p, Canvas& canvas, fonts::TextSystem& ts) {
  canvas.quad(bounds, p.fill);
  const float x0 = bounds.x + kPadX, y0 = bounds.y + kPadY;
  for (size_t r = 0; r < p.frame.rows.size(); ++r)
    paint_row(p.frame.rows[r], r, p, x0, y0 + r * p.metrics.cell_height, canvas, ts);
  paint_cursor(p, p.frame.rows, x0, y0, canvas, ts);
}

namespace {

// Keeps what a row draws while passing it on.
class Recording final : public Canvas {
 public:
  Recording(Canvas& to, std::vector<RowPictures::Op>& ops) : to_(to), ops_(ops) {}
  void quad(const Rect& r, Color color, float border) override {
    ops_.push_back({r, color, border, {}, 0});
    to_.quad(r, color, border);
  }
  void glyphs(std::string_view text, const std::vector<PlacedGlyph>& glyphs, Color color,
              float size) override {
    ops_.push_back({{}, color, 0, glyphs, size});
    to_.glyphs(text, glyphs, color, size);
  }
  float pixel_ratio() const override { return to_.pixel_ratio(); }

 private:
  Canvas& to_;
  std::vector<RowPictures::Op>& ops_;
};

}  // namespace

void paint_rows(const Rect& bounds, const Paint& p, const std::vector<std::vector<vt::Cell>>& rows,
                const std::vector<uint64_t>& versions, const std::vector<char>& which,
                const std::vector<paint::Across>* across, Canvas& canvas, fonts::TextSystem& ts,
                RowPictures* pictures) {
  const float x0 = bounds.x + kPadX, y0 = bounds.y + kPadY;
  if (pictures) pictures->rows_.resize(rows.size());
  std::vector<vt::MatchSpan> spans;
  for (size_t r = 0; r < rows.size() && r < which.size(); ++r) {
    if (!which[r]) continue;
    const float top = y0 + r * p.metrics.cell_height;
    // Only a band of the row: what reaches into it is drawn, and no picture is kept of that.
    const paint::Across* band = nullptr;
    if (across && r < across->size() &&
        ((*across)[r].left > bounds.x || (*across)[r].right < bounds.x + bounds.w))
      band = &(*across)[r];
    if (!pictures || r >= versions.size()) {
      paint_row(rows[r], r, p, x0, top, canvas, ts, band);
      continue;
    }
    spans.clear();
    for (const auto& s : p.spans)
      if (s.row == r) spans.push_back(s);
    auto& pic = pictures->rows_[r];
    if (pic.version == versions[r] && pic.spans == spans) {
      for (const auto& op : pic.ops) {
        if (op.size <= 0) {
          canvas.quad(op.r, op.color, op.border);
        } else if (!band) {
          canvas.glyphs({}, op.glyphs, op.color, op.size);
        } else {
          auto& seen = pictures->scratch_;
          seen.clear();
          for (const auto& g : op.glyphs)
            if (g.x >= band->left - band->reach - p.metrics.cell_width &&
                g.x <= band->right + band->reach)
              seen.push_back(g);
          if (!seen.empty()) canvas.glyphs({}, seen, op.color, op.size);
        }
      }
      continue;
    }
    if (band) {
      pic.version = 0;  // no row has version 0
      pic.ops.clear();
      paint_row(rows[r], r, p, x0, top, canvas, ts, band);
      continue;
    }
    pic.version = versions[r];
    pic.spans = spans;
    pic.ops.clear();
    Recording recording(canvas, pic.ops);
    paint_row(rows[r], r, p, x0, top, recording, ts);
  }
  paint_cursor(p, rows, x0, y0, canvas, ts);
}

}  // namespace tarnwick::terminal_view
