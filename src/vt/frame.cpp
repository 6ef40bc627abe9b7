#include <algorithm>
#include <array>
#include <cstring>

#include "vt/engine/engine.hpp"
#include "vt/terminal.hpp"
#include "vt/utf8.hpp"

namespace tarnwick::vt {
namespace {

using engine::Status;

CursorShape shape_of(engine::CursorStyle style) {
  switch (style) {
    case engine::CursorStyle::bar: return CursorShape::Bar;
    case engine::CursorStyle::block: return CursorShape::Block;
    case engine::CursorStyle::underline: return CursorShape::Underline;
    case engine::CursorStyle::block_hollow: return CursorShape::Hollow;
  }
  return CursorShape::Block;
}

bool differs(const engine::RenderColors& now, const Colors& last) {
  if (now.foreground != last.foreground || now.background != last.background) return true;
  if (now.has_cursor && now.cursor != last.cursor) return true;
  return now.palette != last.palette;
}

// Blank a cell in place except for its text, which the caller always sets.
void blank(Cell& cell) {
  cell.fg.reset();
  cell.bg.reset();
  cell.bold = cell.italic = cell.faint = cell.underline = false;
  cell.strikethrough = cell.inverse = cell.invisible = cell.selected = false;
  cell.width = CellWidth::Narrow;
}

// The cell's width and pen as the engine read them, whichever way they were read.
void take_width(Cell& cell, const engine::RawCell& raw) {
  switch (raw.width()) {
    case engine::CellWide::wide: cell.width = CellWidth::Wide; break;
    case engine::CellWide::spacer_tail: cell.width = CellWidth::SpacerTail; break;
    default: cell.width = CellWidth::Narrow; break;
  }
}
void take_style(Cell& cell, const engine::CellStyle& style) {
  cell.bold = style.bold;
  cell.italic = style.italic;
  cell.faint = style.faint;
  cell.inverse = style.inverse;
  cell.invisible = style.invisible;
  cell.strikethrough = style.strikethrough;
  cell.underline = style.underline != engine::Underline::none;
}

// The cell's text becomes the UTF-8 of one scalar value. A redraw mostly replaces a character
// by one of the same length, which is then written in place with no library call. Anything
// that is not a scalar value shows as U+FFFD.
void set_scalar(std::string& out, uint32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  char b[4];
  size_t n = 0;
  if (cp < 0x80) {
    b[n++] = static_cast<char>(cp);
  } else if (cp < 0x800) {
    b[n++] = static_cast<char>(0xC0 | (cp >> 6));
    b[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    b[n++] = static_cast<char>(0xE0 | (cp >> 12));
    b[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    b[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    b[n++] = static_cast<char>(0xF0 | (cp >> 18));
    b[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    b[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    b[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  if (out.size() == n) {
    std::memcpy(out.data(), b, n);
  } else {
    out.assign(b, n);
  }
}

FrameCursor cursor_of(const engine::RenderState& rs) {
  engine::RenderCursor cursor;
  if (rs.get_cursor(cursor) != Status::ok) {
    cursor = engine::RenderCursor{};
    cursor.visible = false;
    cursor.style = engine::CursorStyle::bar;  // the zero value
  }
  FrameCursor out;
  out.cursor_in_view = cursor.has_viewport_position;
  out.cursor_x = cursor.x;
  out.cursor_y = cursor.y;
  out.cursor_visible = cursor.visible;
  out.cursor_blinking = cursor.blinking;
  out.cursor_style = shape_of(cursor.style);
  return out;
}

}  // namespace

Colors Colors::from_ansi(const std::array<Rgb, 16>& ansi, Rgb foreground, Rgb background,
                         Rgb cursor) {
  Colors c;
  std::copy(ansi.begin(), ansi.end(), c.palette.begin());
  constexpr auto level = [](int k) { return static_cast<uint8_t>(k == 0 ? 0 : 55 + 40 * k); };
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        c.palette[16 + 36 * r + 6 * g + b] = {level(r), level(g), level(b)};
  for (int k = 0; k < 24; ++k) {
    const auto v = static_cast<uint8_t>(8 + 10 * k);
    c.palette[232 + k] = {v, v, v};
  }
  c.foreground = foreground;
  c.background = background;
  c.cursor = cursor;
  return c;
}

const Frame& Terminal::frame() {
  Frame& f = frame_;
  engine::RenderState& rs = *render_state_;
  if (rs.update(*terminal_) != Status::ok) return f;

  uint16_t cols = 0, rows = 0;
  if (rs.get_cols(cols) != Status::ok) cols = 0;
  if (rs.get_rows(rows) != Status::ok) rows = 0;
  if (cols != f.cols || rows != f.rows.size()) {
    f.cols = cols;
    f.rows.assign(rows, std::vector<Cell>(cols));
    f.versions.resize(rows);
    for (auto& v : f.versions) v = ++f.last_version;
  }

  // The engine's colour record, or an all-zero one when the read fails.
  engine::RenderColors colors;
  if (rs.get_colors(colors) != Status::ok) colors = engine::RenderColors{};
  f.foreground = colors.foreground;
  f.background = colors.background;
  f.cursor_color = colors.has_cursor ? std::optional<Rgb>(colors.cursor) : std::nullopt;
  f.colors_changed = last_colors_ != nullptr && differs(colors, *last_colors_);

  static_cast<FrameCursor&>(f) = cursor_of(rs);

  engine::RowIterator& it = *row_iterator_;
  engine::RowCells& cells = *row_cells_;
  if (rs.get_row_iterator(it) == Status::ok) {
    std::array<char, engine::kGraphemeBufferBytes> buffer;
    uint16_t y = 0;
    while (it.next_dirty(y)) {
      if (y >= f.rows.size()) continue;
      if (it.get_cells(cells) != Status::ok) continue;
      std::vector<Cell>& row = f.rows[y];
      f.versions[y] = ++f.last_version;
      engine::CellRead read;
      for (size_t x = 0; x < row.size() && cells.next(); ++x) {
        Cell& cell = row[x];
        // Most cells hold one code point and are read in one call; clusters, and any read that
        // fails, take the reads one by one below.
        if (cells.get_cell(read) == Status::ok && !read.raw.has_grapheme) {
          if (read.raw.codepoint != 0) {
            set_scalar(cell.text, read.raw.codepoint);
          } else {
            cell.text.clear();
          }
          take_width(cell, read.raw);
          take_style(cell, read.style);
          cell.fg = read.has_fg ? std::optional<Rgb>(read.fg) : std::nullopt;
          cell.bg = read.has_bg ? std::optional<Rgb>(read.bg) : std::nullopt;
          cell.selected = may_have_selection_ && read.selected;
          continue;
        }
        blank(cell);

        // Most cells hold one code point; those are encoded here, which saves an engine call
        // and a copy per cell. Only clusters (marks, joiners, selectors) go through the
        // grapheme buffer.
        engine::RawCell raw;
        const bool have_raw = cells.get_raw(raw) == Status::ok;
        if (have_raw && !raw.has_grapheme) {
          if (raw.codepoint != 0) {
            set_scalar(cell.text, raw.codepoint);
          } else {
            cell.text.clear();
          }
        } else {
          cell.text.clear();
          size_t len = 0;
          if (cells.get_graphemes_utf8(buffer, len) == Status::ok && len >= 1 &&
              len <= buffer.size())
            utf8::assign_lossy(cell.text, std::string_view(buffer.data(), len));
        }
        if (have_raw) take_width(cell, raw);

        engine::CellStyle style;
        if (cells.get_style(style) != Status::ok) style = engine::CellStyle{};
        take_style(cell, style);

        Rgb rgb;
        if (cells.get_fg(rgb) == Status::ok) cell.fg = rgb;
        if (cells.get_bg(rgb) == Status::ok) cell.bg = rgb;

        if (may_have_selection_) {
          bool selected = false;
          if (cells.get_selected(selected) == Status::ok) cell.selected = selected;
        }
      }
    }
  }
  rs.clean();
  return f;
}

FrameCursor Terminal::cursor() {
  engine::RenderState& rs = *render_state_;
  // A failed read leaves the cursor as the frame last gave it.
  if (rs.update_cursor(*terminal_) != Status::ok) return frame_;
  return cursor_of(rs);
}

}  // namespace tarnwick::vt
