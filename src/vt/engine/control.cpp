// C0 controls, escape sequences and control sequences (CSI).

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

#include "vt/engine/terminal_impl.hpp"

namespace tarnwick::vt::engine {

void TerminalCore::reply(std::string_view bytes) {
  if (on_write && !bytes.empty()) on_write(owner, userdata, bytes.data(), bytes.size());
}

// Formats into a fixed buffer. vsnprintf returns the length it wanted, which can exceed the
// buffer, so the view is cut to the 255 characters actually written; a formatting error sends
// nothing.
void TerminalCore::reply_fmt(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n > 0) reply(std::string_view(buf, std::min<size_t>(size_t(n), sizeof buf - 1)));
}

void TerminalCore::execute(uint8_t c) {
  switch (c) {
    case 0x07:
      if (on_bell) on_bell(owner, userdata);
      break;
    case 0x08: backspace(); break;
    case 0x09: tab_forward(1); break;
    // Line feed, vertical tab and form feed all act as a line feed.
    case 0x0A:
    case 0x0B:
    case 0x0C: linefeed(); break;
    case 0x0D: carriage_return(); break;
    // SO and SI only choose which of the charset slots in g is active; the ESC ( ) * + sequences
    // fill those slots.
    case 0x0E: gl = 1; break;
    case 0x0F: gl = 0; break;
    default:
      // NUL, ENQ (the answerback stays empty), DEL and the rest do nothing.
      break;
  }
  // Decides whether REP may still repeat the last character. BEL, NUL, SO and SI leave that state
  // alone; other controls end the run, even those ignored above.
  if (c != 0x07 && c != 0x00) last_cell_valid = c == 0x0E || c == 0x0F ? last_cell_valid : false;
}

void TerminalCore::esc_dispatch(const Sequence& s) {
  char i = s.intermediate();
  char f = s.final_byte;
  // No sequence handled here has more than one intermediate byte, so longer ones are dropped
  // rather than mistaken for a shorter one.
  if (s.inter_count > 1) return;
  if (i == 0) {
    switch (f) {
      case '7': save_cursor(); break;
      case '8': restore_cursor(); break;
      case 'D': index(); break;
      case 'E':
        index();
        carriage_return();
        break;
      case 'H':
        if (scr->x < cols) tabs[scr->x] = true;
        break;
      case 'M': reverse_index(); break;
      // Unlike gl, which stays until changed, a single shift is kept in a field of its own and
      // leaves gl as it is.
      case 'N': single_shift = 2; break;
      case 'O': single_shift = 3; break;
      case 'c': full_reset(); break;
      case '=': modes.keypad_app = true; break;
      case '>': modes.keypad_app = false; break;
      case 'n': gl = 2; break;
      case 'o': gl = 3; break;
      default: break;  // ESC \ (ST alone), ESC l / m (memory lock) and the rest are ignored
    }
    last_cell_valid = false;
    return;
  }
  // The intermediate byte picks the slot and the final byte the charset. ESC ) 0 puts the
  // line-drawing set in slot 1, which SO then makes active. An unknown final byte selects ASCII
  // rather than keeping the old set.
  if (i == '(' || i == ')' || i == '*' || i == '+') {
    int slot = i == '(' ? 0 : i == ')' ? 1 : i == '*' ? 2 : 3;
    Charset cs = Charset::ascii;
    if (f == '0')
      cs = Charset::dec_graphics;
    else if (f == 'A')
      cs = Charset::uk;
    g[slot] = cs;
    return;
  }
  if (i == '#' && f == '8') {
    decaln();
    return;
  }
  // ESC % G (UTF-8) is what we do anyway; ESC # 3..6 (double size lines) are not supported.
}

// ---------------------------------------------------------------------------------------------

// Every CSI but the cursor positions, colours and line erases, which write.cpp's dispatch takes.
void TerminalCore::csi_sequence(const Sequence& s) {
  const Params& p = s.params;
  // Runs before the dispatch so that repeat_last sees the result: a final byte other than b ends
  // the run, whatever the sequence does.
  last_cell_valid = last_cell_valid && s.final_byte == 'b';
  // Prefixed forms share final bytes with plain ones but mean something else: CSI > c must not be
  // answered as CSI c.
  if (s.prefix || s.inter_count) {
    csi_private(s);
    return;
  }
  switch (s.final_byte) {
    case '@': insert_chars(p.get_nz(0, 1)); break;
    case 'A':
    case 'k': {
      uint32_t n = p.get_nz(0, 1);
      // The margin stops the cursor only when it starts on or below it. With top 5, moving up 10
      // from row 7 ends at row 5, but from row 3 it ends at row 0. Signed arithmetic lets the sum
      // go below zero before the clamp.
      int32_t lim = scr->y >= top ? top : 0;
      scr->pending_wrap = false;
      scr->y = static_cast<uint16_t>(std::max<int32_t>(lim, int32_t(scr->y) - int32_t(n)));
      break;
    }
    case 'B':
    case 'e': {
      uint32_t n = p.get_nz(0, 1);
      // The same rule downwards: with 24 rows and bottom 19, moving 5 down from row 18 stops at
      // 19, while from row 21 it stops at 23.
      int32_t lim = scr->y <= bottom ? bottom : rows - 1;
      int32_t y = std::min<int32_t>(lim, int32_t(scr->y) + int32_t(n));
      scr->pending_wrap = false;
      scr->y = static_cast<uint16_t>(y);
      break;
    }
    case 'C':
    case 'a': {
      uint32_t n = p.get_nz(0, 1);
      // A cursor already to the right of the right margin may go on to the last column; otherwise
      // the margin stops it.
      int32_t lim = scr->x <= right ? right : cols - 1;
      scr->pending_wrap = false;
      scr->x = static_cast<uint16_t>(std::min<int32_t>(lim, int32_t(scr->x) + int32_t(n)));
      break;
    }
    case 'D':
    case 'j': {
      uint32_t n = p.get_nz(0, 1);
      // The left margin holds the cursor only if it starts at or right of it; from further left it
      // can reach column 0.
      int32_t lim = scr->x >= left ? left : 0;
      scr->pending_wrap = false;
      scr->x = static_cast<uint16_t>(std::max<int32_t>(lim, int32_t(scr->x) - int32_t(n)));
      break;
    }
    case 'E':
    case 'F': {
      uint32_t n = p.get_nz(0, 1);
      if (s.final_byte == 'E') {
        int32_t lim = scr->y <= bottom ? bottom : rows - 1;
        scr->y = static_cast<uint16_t>(std::min<int32_t>(lim, int32_t(scr->y) + int32_t(n)));
      } else {
        int32_t lim = scr->y >= top ? top : 0;
        scr->y = static_cast<uint16_t>(std::max<int32_t>(lim, int32_t(scr->y) - int32_t(n)));
      }
      carriage_return();
      break;
    }
    case 'G':
    case '`': {
      // Columns arrive counted from 1. In origin mode with left and right margins on they count
      // from the left margin: with left 10, column 5 becomes 14 counted from 0. The clamp is to
      // the screen, not to the right margin.
      int32_t x = int32_t(p.get_nz(0, 1)) - 1;
      if (modes.origin && modes.lr_margins) x += left;
      scr->pending_wrap = false;
      scr->x = static_cast<uint16_t>(std::clamp<int32_t>(x, 0, cols - 1));
      break;
    }
    case 'f': cursor_position(p); break;
    case 'I': tab_forward(p.get_nz(0, 1)); break;
    case 'J': erase_display(p.get(0, 0), false); break;
    case 'L': insert_lines(p.get_nz(0, 1)); break;
    case 'M': delete_lines(p.get_nz(0, 1)); break;
    case 'P': delete_chars(p.get_nz(0, 1)); break;
    // Limited to the screen height before narrowing to 16 bits, since 65537 would otherwise turn
    // into 1.
    case 'S': scroll_up(static_cast<uint16_t>(std::min<uint32_t>(p.get_nz(0, 1), rows))); break;
    case 'T':
      // CSI > ... T and the five-parameter mouse-tracking form are not scroll-down.
      if (p.count <= 1)
        scroll_down(static_cast<uint16_t>(std::min<uint32_t>(p.get_nz(0, 1), rows)));
      break;
    case 'X': erase_chars(p.get_nz(0, 1)); break;
    case 'Z': tab_backward(p.get_nz(0, 1)); break;
    case 'b':
      // Bounded: REP with a huge count fills at most the screen.
      repeat_last(std::min<uint32_t>(p.get_nz(0, 1), uint32_t(cols) * rows));
      break;
    case 'c':
      // Only a zero or absent parameter is a request for the device attributes; other values get
      // no reply.
      if (p.get(0, 0) == 0) reply("\x1b[?62;22c");
      break;
    case 'd': {
      // A row of its own, the column and a wait to wrap kept, as for a line feed.
      int32_t y = int32_t(p.get_nz(0, 1)) - 1 + (modes.origin ? top : 0);
      // With origin mode on and top 5, row 3 becomes 7 counted from 0. min_y and max_y supply the
      // limits.
      scr->y = static_cast<uint16_t>(std::clamp<int32_t>(y, min_y(), max_y()));
      break;
    }
    case 'g': {
      // Zero clears the stop at the cursor and 3 clears them all; other values do nothing.
      uint32_t m = p.get(0, 0);
      if (m == 0 && scr->x < cols)
        tabs[scr->x] = false;
      else if (m == 3)
        std::fill(tabs.begin(), tabs.end(), false);
      break;
    }
    case 'h':
    case 'l':
      // One sequence may carry several modes. An empty list still runs once, with mode 0.
      for (uint8_t k = 0; k < std::max<uint8_t>(p.count, 1); ++k)
        set_ansi_mode(p.get(k, 0), s.final_byte == 'h');
      break;
    case 'n': report_device_status(s); break;
    case 'r': {
      uint32_t t = p.get_nz(0, 1), b = p.get_nz(1, rows);
      // A bottom past the screen is cut to the last row, and a region needs at least two rows.
      // With 24 rows, 5;99 gives rows 4 to 23 counted from 0, 5;5 is ignored, and no parameters
      // restore the full height. An accepted region also sends the cursor home.
      b = std::min<uint32_t>(b, rows);
      if (t < b) {
        top = static_cast<uint16_t>(t - 1);
        bottom = static_cast<uint16_t>(b - 1);
        move_to(modes.origin && modes.lr_margins ? left : 0, modes.origin ? top : 0);
      }
      break;
    }
    case 's':
      // This final byte has two meanings: it sets the left and right margins while that mode is on
      // and saves the cursor otherwise. Margins need at least two columns, and setting them homes
      // the cursor.
      if (modes.lr_margins) {
        uint32_t l = p.get_nz(0, 1), r = std::min<uint32_t>(p.get_nz(1, cols), cols);
        if (l < r) {
          left = static_cast<uint16_t>(l - 1);
          right = static_cast<uint16_t>(r - 1);
          move_to(modes.origin ? left : 0, modes.origin ? top : 0);
        }
      } else {
        save_cursor();
      }
      break;
    case 't': window_ops(p); break;
    case 'u': restore_cursor(); break;
    default:
      // CSI i (printer) and unknown finals are ignored.
      break;
  }
}

// Prints the last character up to n times through put_cell, then gives each copy the combining
// marks that the original cell held. The marks are copied out first, because printing can change
// the rows they came from.
void TerminalCore::repeat_last(uint32_t n) {
  // Only the character just printed: any control since then ended the run, and REP has nothing
  // to repeat, as a mark then has nothing to join.
  if (!last_cell_valid || last_printed == 0) return;
  uint32_t cp = last_printed;
  int w = char_width(cp);
  // Its cell holds the rest of the grapheme (combining marks, a joiner and what it joined) and
  // the width the grapheme took, which a variation selector may have changed. A character that
  // was not shown left no cell of its own and repeats bare.
  std::u32string marks;
  if (last_cell_y < rows && last_cell_x < cols) {
    const Row& r = row(last_cell_y);
    const Cell& c = r.cells[last_cell_x];
    // The remembered position is trusted for width and marks only if it still holds the same
    // character; otherwise the values from char_width stand.
    if (c.cp == cp) {
      w = c.wide == uint8_t(CellWide::wide) ? 2 : 1;
      if (c.flags & cell_flag::grapheme)
        if (const Extra* e = r.extra_at(last_cell_x)) marks = e->cps;
    }
  }
  // A character without width takes no cell, so there is nothing to repeat.
  if (w <= 0) return;
  // put_cell returning false ends the loop early. The row is looked up again for each copy because
  // wrapping can put the next cell on another row.
  for (uint32_t k = 0; k < n && put_cell(cp, w); ++k) {
    if (marks.empty()) continue;
    Row& r = row(last_cell_y);
    r.cells[last_cell_x].flags |= cell_flag::grapheme;
    r.put_extra(last_cell_x, marks);
  }
}

void TerminalCore::csi_private(const Sequence& s) {
  const Params& p = s.params;
  char pre = s.prefix, in = s.intermediate(), f = s.final_byte;
  if (pre == '?' && in == 0 && (f == 'h' || f == 'l')) {
    for (uint8_t k = 0; k < std::max<uint8_t>(p.count, 1); ++k) set_dec_mode(p.get(k, 0), f == 'h');
    return;
  }
  if (pre == '?' && in == 0 && (f == 'n')) {
    report_device_status(s);
    return;
  }
  // Accepts the request with or without the ? prefix; report_mode uses the prefix to choose
  // between private and ANSI modes.
  if (in == '$' && f == 'p') {
    report_mode(s);
    return;
  }
  if (pre == 0 && in == ' ' && f == 'q') {
    // Zero drops the program's choice of style and blinking. From 1 to 6 each shape takes two
    // values, the odd one blinking: 5 is a blinking bar and 6 a steady one. Higher values change
    // nothing.
    uint32_t v = p.get(0, 0);
    if (v == 0) {
      program_style.reset();
      program_blink.reset();
    } else if (v <= 6) {
      program_style = v <= 2   ? CursorStyle::block
                      : v <= 4 ? CursorStyle::underline
                               : CursorStyle::bar;
      program_blink = (v % 2) == 1;
    }
    return;
  }
  if (pre == 0 && in == '!' && f == 'p') {
    soft_reset();
    return;
  }
  if (pre == '>' && in == 0 && f == 'c') {
    if (p.get(0, 0) == 0) reply("\x1b[>1;10;0c");
    return;
  }
  if (pre == '>' && in == 0 && f == 'q') {
    if (p.get(0, 0) == 0) reply("\x1bP>|tarnwick 0.1\x1b\\");
    return;
  }
  if (pre == '>' && in == 0 && f == 'm') {
    // XTMODKEYS: only modifyOtherKeys (resource 4) changes key encoding.
    uint32_t res = p.get(0, 0);
    // No parameters at all, or resource 4 without a value, turns the setting off. A value above 2
    // is held to 2, so CSI > 4 ; 3 m stores 2.
    if (p.count == 0 || res == 4) {
      uint32_t v = p.count >= 2 ? p.get(1, 0) : 0;
      modify_other_keys = static_cast<uint8_t>(std::min<uint32_t>(v, 2));
    }
    return;
  }
  if (pre == '>' && in == 0 && f == 'n') {
    if (p.count == 0 || p.get(0, 0) == 4) modify_other_keys = 0;
    return;
  }
  if (f == 'u' && in == 0 && (pre == '?' || pre == '>' || pre == '<' || pre == '=')) {
    kitty_keyboard(s);
    return;
  }
  if (pre == '?' && in == 0 && f == 'J') {
    erase_display(p.get(0, 0), true);
    return;
  }
  if (pre == '?' && in == 0 && f == 'K') {
    erase_line(p.get(0, 0));
    return;
  }
  if (pre == '?' && in == 0 && (f == 's' || f == 'r')) {
    return;  // XTSAVE / XTRESTORE of private modes: not kept
  }
}

void TerminalCore::kitty_keyboard(const Sequence& s) {
  const Params& p = s.params;
  // The flag stack belongs to the screen in use, so changes made here do not reach another
  // screen's stack.
  Screen& sc = *scr;
  switch (s.prefix) {
    case '?': reply_fmt("\x1b[?%uu", unsigned(sc.kitty_flags())); break;
    case '>': {
      // Only the low five bits are kept as flags.
      uint8_t flags = static_cast<uint8_t>(p.get(0, 0) & 0x1F);
      if (sc.kitty_depth == sc.kitty_stack.size()) {
        // Full: the oldest entry gives way.
        std::move(sc.kitty_stack.begin() + 1, sc.kitty_stack.end(), sc.kitty_stack.begin());
        --sc.kitty_depth;
      }
      sc.kitty_stack[sc.kitty_depth++] = flags;
      break;
    }
    case '<': {
      uint32_t n = p.get_nz(0, 1);
      // Popping as many entries as there are, or more, empties the stack instead of wrapping the
      // unsigned depth below zero.
      sc.kitty_depth = n >= sc.kitty_depth ? 0 : static_cast<uint8_t>(sc.kitty_depth - n);
      break;
    }
    case '=': {
      uint8_t flags = static_cast<uint8_t>(p.get(0, 0) & 0x1F);
      uint32_t how = p.get_nz(1, 1);
      // This form edits the top entry in place, so an empty stack first gets an entry of zero to
      // work on.
      if (sc.kitty_depth == 0) {
        sc.kitty_stack[0] = 0;
        sc.kitty_depth = 1;
      }
      uint8_t& top_flags = sc.kitty_stack[sc.kitty_depth - 1];
      // Mode 1 replaces, 2 adds and 3 removes bits. With 5 on top and 3 given, the results are 3,
      // 7 and 4. Other modes leave the entry unchanged.
      if (how == 1)
        top_flags = flags;
      else if (how == 2)
        top_flags |= flags;
      else if (how == 3)
        top_flags &= static_cast<uint8_t>(~flags);
      break;
    }
    default: break;
  }
}

void TerminalCore::report_device_status(const Sequence& s) {
  uint32_t v = s.params.get(0, 0);
  if (s.prefix == 0) {
    if (v == 5) reply("\x1b[0n");
    if (v == 6) {
      // Reported from 1 and, in origin mode, relative to the margins, to match how positions are
      // then addressed. With top 4 and the cursor on row 6 counted from 0, the reply says row 3.
      uint32_t y = scr->y + 1 - (modes.origin ? top : 0);
      uint32_t x = scr->x + 1 - (modes.origin && modes.lr_margins ? left : 0);
      reply_fmt("\x1b[%u;%uR", y, x);
    }
    return;
  }
  if (s.prefix == '?') {
    if (v == 6) {
      uint32_t y = scr->y + 1 - (modes.origin ? top : 0);
      uint32_t x = scr->x + 1 - (modes.origin && modes.lr_margins ? left : 0);
      reply_fmt("\x1b[?%u;%u;1R", y, x);
    } else if (v == 996) {
      ColorScheme cs;
      // Without a callback, or when it returns false, no reply is sent, so a guessed scheme is
      // never reported.
      if (on_scheme && on_scheme(owner, userdata, &cs))
        reply(cs == ColorScheme::dark ? "\x1b[?997;1n" : "\x1b[?997;2n");
    } else if (v == 15) {
      reply("\x1b[?13n");  // no printer
    } else if (v == 25) {
      reply("\x1b[?21n");  // user-defined keys locked
    } else if (v == 26) {
      reply("\x1b[?27;1;0;0n");  // North American keyboard
    }
  }
}

void TerminalCore::report_mode(const Sequence& s) {
  uint32_t m = s.params.get(0, 0);
  // The same number can name different modes with and without the ? prefix, so the lookup and the
  // reply both follow it. An empty result means the mode is unknown.
  std::optional<bool> v = s.prefix == '?' ? dec_mode(m) : ansi_mode(m);
  // 0 not recognised, 1 set, 2 reset.
  int code = !v ? 0 : *v ? 1 : 2;
  if (s.prefix == '?')
    reply_fmt("\x1b[?%u;%d$y", m, code);
  else
    reply_fmt("\x1b[%u;%d$y", m, code);
}

void TerminalCore::window_ops(const Params& p) {
  uint32_t op = p.get(0, 0);
  if (op != 14 && op != 16 && op != 18) return;  // titles stack (22/23), resize (8): ignored
  // Without a known size there is no reply, rather than one with made-up numbers.
  if (!sized || !on_size) return;
  SizeReport sz;
  if (!on_size(owner, userdata, &sz)) return;
  // Height comes before width in all three replies. Operation 14 gives the text area in pixels: 24
  // rows of 16 and 80 columns of 8 report 384 and 640. Operation 16 gives one cell, and 18 the
  // rows and columns.
  if (op == 14)
    reply_fmt("\x1b[4;%u;%ut", unsigned(sz.rows * sz.cell_height),
              unsigned(sz.cols * sz.cell_width));
  else if (op == 16)
    reply_fmt("\x1b[6;%u;%ut", unsigned(sz.cell_height), unsigned(sz.cell_width));
  else
    reply_fmt("\x1b[8;%u;%ut", unsigned(sz.rows), unsigned(sz.cols));
}

}  // namespace tarnwick::vt::engine
