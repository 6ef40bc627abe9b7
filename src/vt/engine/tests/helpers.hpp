/*
 * Builds terminals for the tests and reads their state back as plain strings. When a test passes a
 * Recorder, make_terminal registers it as the terminal's user data and installs callbacks that
 * cast that pointer back, so replies, bells and clipboard writes collect in it while the test
 * writes bytes. The terminal holds a bare pointer, so the Recorder must live as long as the
 * terminal can call back.
 */
#pragma once

// Small helpers shared by the engine tests: a terminal that records its replies, and the screen
// as text.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vt/engine/engine.hpp"

namespace tarnwick::vt::engine::testing {

struct Recorder {
  std::string replies;
  int bells = 0;
  int pwd_changes = 0;
  // The four clipboard vectors grow together, one entry per write request, so the same index in
  // each describes the same request.
  std::vector<std::string> clipboard;
  std::vector<uint64_t> clipboard_sizes;
  std::vector<bool> clipboard_oversize;
  std::vector<ClipboardLocation> clipboard_where;
  ClipboardResult clipboard_answer = ClipboardResult::success;
  // While empty, the size query callback returns false and gives no answer; the colour scheme
  // works the same way.
  std::optional<SizeReport> size;
  std::optional<ColorScheme> scheme;
};

inline std::unique_ptr<Terminal> make_terminal(uint16_t cols, uint16_t rows,
                                               Recorder* rec = nullptr) {
  std::unique_ptr<Terminal> t;
  EXPECT_EQ(Terminal::create(cols, rows, t), Status::ok);
  if (rec) {
    (void)t->set_userdata(rec);
    (void)t->set_write_pty([](Terminal&, void* u, const char* b, size_t n) {
      static_cast<Recorder*>(u)->replies.append(b, n);
    });
    (void)t->set_bell([](Terminal&, void* u) { ++static_cast<Recorder*>(u)->bells; });
    (void)t->set_pwd_changed([](Terminal&, void* u) { ++static_cast<Recorder*>(u)->pwd_changes; });
    (void)t->set_size_query([](Terminal&, void* u, SizeReport* out) {
      auto* r = static_cast<Recorder*>(u);
      if (!r->size) return false;
      *out = *r->size;
      return true;
    });
    (void)t->set_color_scheme_query([](Terminal&, void* u, ColorScheme* out) {
      auto* r = static_cast<Recorder*>(u);
      if (!r->scheme) return false;
      *out = *r->scheme;
      return true;
    });
    (void)t->set_clipboard_write([](Terminal&, void* u, const ClipboardWriteRequest& req) {
      auto* r = static_cast<Recorder*>(u);
      // Records just the first content of a request, and takes for granted that there is one.
      const ClipboardContent& c = req.contents[0];
      r->clipboard.emplace_back(c.text());
      r->clipboard_sizes.push_back(c.size);
      r->clipboard_oversize.push_back(c.oversize);
      r->clipboard_where.push_back(req.location);
      req.reply(ClipboardReply{r->clipboard_answer, false});
    });
  }
  return t;
}

// The active screen as rows of text (trailing blanks removed) and the cursor.
inline std::vector<std::string> rows_of(const Terminal& t) {
  std::vector<std::string> out;
  for (uint16_t y = 0; y < t.rows(); ++y) out.push_back(t.row_text(y));
  return out;
}

// Gives "row,col", counted from zero, the reverse of Coordinate's own column-first order.
inline std::string cursor_of(const Terminal& t) {
  Coordinate c = t.cursor();
  return std::to_string(c.row) + "," + std::to_string(c.col);
}

}  // namespace tarnwick::vt::engine::testing
