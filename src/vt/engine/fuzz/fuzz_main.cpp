// Random and mutated streams against the engine, built with AddressSanitizer and UBSan.
//
//   tarnwick_vt_engine_fuzz SECONDS [SEED]
//
// Seeds are the recorded program streams plus a dictionary of sequences (huge parameters, endless
// strings, broken UTF-8, clipboard writes); each round mutates them, feeds them in random pieces
// with resizes, selections, references, searches and snapshots in between, and checks that the
// cursor stays on the screen, that no row holds more grapheme extras than clustered cells (a
// copy that keeps old extras doubles a row at every scroll) and that memory stays bounded.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "vt/engine/engine.hpp"
#include "vt/engine/terminal_impl.hpp"

using namespace tarnwick::vt::engine;

namespace {

// Bare introducers, separators and numbers stand beside whole sequences, so joining them at random
// gives valid, broken and half-finished input. Some literals are split after \x1b because a hex
// escape takes every hex digit that follows: "\x1b" "7" is two bytes, while the joined form would
// read as one escape 1b7. The entries end at a zero byte, so zero bytes reach the engine only
// through the random bytes in mutate.
const char* kTokens[] = {
    "\x1b[",
    "\x1b]",
    "\x1bP",
    "\x1b_",
    "\x1b^",
    "\x1bX",
    "\x1b\\",
    "\x07",
    "\x18",
    "\x1a",
    "\x1b",
    ";",
    ":",
    "?",
    ">",
    "<",
    "=",
    "$",
    " ",
    "!",
    "\"",
    "999999999",
    "65535",
    "0",
    "1",
    "\x1b[?1049h",
    "\x1b[?1049l",
    "\x1b[?47h",
    "\x1b[?69h",
    "\x1b[?69l",
    "\x1b[2;5s",
    "\x1b[1;40s",
    "\x1b[3;9s",
    "\x1b[s",
    "\x1b[u",
    "\x1b"
    "7",
    "\x1b"
    "8",
    "\x1b[?1048h",
    "\x1b[?1048l",
    "\x1b[?1047h",
    "\x1b[?1047l",
    "\x1b[?47l",
    "\x1b[5G",
    "\x1b[9G",
    "\x1b[40G",
    "\x1b[2;20r",
    // Wide characters and clusters where margins cut them.
    "\x1b[5G\xe4\xb8\xad\xcc\x81",
    "\x1b[9G\xe4\xb8\xad\xcc\x81",
    "\x1b[40G\xe4\xb8\xad\xcc\x81",
    "\xe4\xb8\xad\xcc\x81",
    "\xcc\x88",
    "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb",
    "\x1b[3;10r",
    "\x1b[r",
    "\x1b[?6h",
    "\x1b[?7l",
    "\x1b[4h",
    "\x1b[38:2::1:2:3m",
    "\x1b[4:3m",
    "\x1b[38;5;300m",
    "\x1b]52;c;",
    "aGVsbG8=",
    "\x1b]4;1;?\x07",
    "\x1b]11;rgb:ff/00/00\x1b\\",
    "\x1b]10;?\x07",
    "\x1b]104\x07",
    "\x1b]7;file:///tmp\x07",
    "\x1bP$qm\x1b\\",
    "\x1bP+q544e\x1b\\",
    "\x1b[c",
    "\x1b[>c",
    "\x1b[6n",
    "\x1b[?6n",
    "\x1b[?2004$p",
    "\x1b[>q",
    "\x1b[18t",
    "\x1b[?996n",
    "\x1b[>1u",
    "\x1b[<u",
    "\x1b[=5;2u",
    "\x1b[?u",
    "\x1b[>4;2m",
    "\x1b#8",
    "\x1b"
    "c",
    "\x1b[!p",
    "\x1b(0",
    "\x1b(B",
    "\x1b)0",
    "\x0e",
    "\x0f",
    "\x1bN",
    "\x1bO",
    "\xe4\xb8\xad",
    "\xf0\x9f\x98\x80",
    "e\xcc\x81",
    "\xef\xb8\x8f",
    "\xe2\x80\x8d",
    "\xff",
    "\xc3",
    "\xe4\xb8",
    "\xed\xa0\x80",
    "\xf4\x90\x80\x80",
    "\x1b[L",
    "\x1b[M",
    "\x1b[@",
    "\x1b[P",
    "\x1b[X",
    "\x1b[S",
    "\x1b[T",
    "\x1b[b",
    "\x1b[J",
    "\x1b[3J",
    "\x1b[K",
    "\x1b[1K",
    "\t",
    "\b",
    "\r",
    "\n",
    "\x1bM",
    "\x1b"
    "D",
    "\x1b"
    "E",
    "\x1bH",
    "\x1b[g",
    "\x1b[3g",
    "\x1b[Z",
    "\x1b[3j",
    "\x1b[2k",
    "e\xcc\x81\x1b[2b",
    "\x1b[?3h",
    "\x1b[?40h",
    "\x1b[?2027h",
    "\x1b[?2026h",
    "\x1b[?45h",
    "\x1b[5 q",
    "\x1b[99;99H",
};

std::vector<std::string> load_seeds(const char* dir) {
  std::vector<std::string> seeds;
  std::error_code ec;
  // With the error code, a directory that can't be opened gives an empty range instead of an
  // exception. mutate picks seeds by index, so replaying a run also needs the same files in the
  // same order.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.path().extension() != ".bin") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    seeds.push_back(s.str());
  }
  // Keeps the list from being empty, which mutate relies on when it takes a remainder by its size.
  seeds.emplace_back("plain text\r\n");
  return seeds;
}

// Picks one of four kinds of input with equal odds. The result may be empty, in which case the
// step in main writes nothing.
std::string mutate(std::mt19937& rng, const std::vector<std::string>& seeds) {
  std::string s;
  switch (rng() % 4) {
    case 0: {  // a seed, mutated
      s = seeds[rng() % seeds.size()];
      size_t edits = 1 + rng() % 64;
      // Erasing can empty the string midway, and the remainder by its size would then divide by
      // zero.
      for (size_t i = 0; i < edits && !s.empty(); ++i) {
        size_t at = rng() % s.size();
        switch (rng() % 4) {
          case 0: s[at] = static_cast<char>(rng()); break;
          case 1: s.insert(at, kTokens[rng() % std::size(kTokens)]); break;
          case 2: s.erase(at, rng() % 16); break;
          // substr makes a copy first, so inserting a piece of the string into itself is well
          // defined. The piece is at most 63 bytes and is cut short at the end of the string.
          default: s.insert(at, s.substr(rng() % s.size(), rng() % 64)); break;
        }
      }
      break;
    }
    case 1: {  // tokens only
      size_t n = 1 + rng() % 400;
      for (size_t i = 0; i < n; ++i) s += kTokens[rng() % std::size(kTokens)];
      break;
    }
    case 2: {  // random bytes
      size_t n = rng() % 4096;
      for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(rng()));
      break;
    }
    default: {  // an endless string or parameter list
      const char* heads[] = {"\x1b]0;", "\x1b]52;c;", "\x1bP", "\x1b_", "\x1b[", "\x1b]4;"};
      s = heads[rng() % std::size(heads)];
      // Between 100,000 and 2,099,999 copies of one character. In half the cases no terminator
      // follows, so the sequence is still open when the next step writes to the same terminal.
      size_t n = 100000 + rng() % 2000000;
      char fill = "A9;:x="[rng() % 6];
      s.append(n, fill);
      if (rng() % 2) s += "\x07";
      break;
    }
  }
  return s;
}

// The first row of either screen (or, with `history`, of the scrollback too) whose extras break
// their bound; empty when none does.
std::string unbounded_row(const Terminal& t, bool history) {
  const TerminalCore& c = *t.impl().core;
  for (const Screen* s : {&c.primary, &c.alternate})
    for (uint16_t y = 0; y < s->ring.size(); ++y)
      if (!s->at(y).extras_bounded())
        return std::string(s == &c.primary ? "primary" : "alternate") + " row " +
               std::to_string(y) + " with " + std::to_string(s->at(y).extras.size()) + " extras";
  // Walks the whole scrollback, so main asks for this once per round and checks just the two
  // screens after each write.
  if (history) {
    Row r;
    for (size_t i = 0; i < c.history.size(); ++i) {
      c.history.get(i, r, c.cols);
      if (!r.extras_bounded()) return "scrollback line " + std::to_string(i);
    }
  }
  return {};
}

// Reaches the callbacks as their userdata pointer, since the lambdas capture nothing. One instance
// serves every round, so it is declared outside the loop and outlives each terminal.
struct Sink {
  size_t replies = 0;
  size_t clips = 0;
};

}  // namespace

// Each round builds a new terminal of random size and drives it through six inputs. The first
// broken check prints the seed and round and returns 1; a sanitizer report ends the run in its own
// way.
int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 10;
  // The generator is the only source of randomness after this, so a printed seed passed back in
  // repeats the same rounds. The time limit only decides how many of them run.
  uint32_t seed =
      argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : uint32_t(std::random_device{}());
  std::printf("fuzz: seed %u for %.0f s\n", seed, seconds);
  // Flushed at once, because a crash would lose buffered output and with it the seed needed to
  // repeat the run.
  std::fflush(stdout);
  std::mt19937 rng(seed);
  auto seeds = load_seeds(TARNWICK_FUZZ_SEEDS);
  const auto start = std::chrono::steady_clock::now();
  auto until = start + std::chrono::duration<double>(seconds);
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  uint64_t rounds = 0, bytes = 0;
  Sink sink;
  // The clock is read only between rounds, so a run goes past its limit by the rest of the last
  // round, and a limit of 0 runs none.
  while (std::chrono::steady_clock::now() < until) {
    std::unique_ptr<Terminal> t;
    // Adding one after the remainder keeps both sizes above zero: 1 to 200 columns and 1 to 60
    // rows.
    uint16_t cols = uint16_t(1 + rng() % 200), rows = uint16_t(1 + rng() % 60);
    if (Terminal::create(cols, rows, t) != Status::ok) return 1;
    (void)t->set_userdata(&sink);
    (void)t->set_write_pty(
        [](Terminal&, void* u, const char*, size_t n) { static_cast<Sink*>(u)->replies += n; });
    (void)t->set_clipboard_write([](Terminal&, void* u, const ClipboardWriteRequest& r) {
      ++static_cast<Sink*>(u)->clips;
      // Reads the last byte the request claims to hold, so AddressSanitizer catches a size that
      // runs past the buffer. The volatile keeps the compiler from dropping a read whose value
      // goes unused.
      if (!r.contents.empty() && !r.contents[0].oversize && r.contents[0].size) {
        volatile char c = r.contents[0].data[r.contents[0].size - 1];
        (void)c;
      }
      r.reply(ClipboardReply{ClipboardResult::success, false});
    });
    (void)t->set_size_query([](Terminal&, void*, SizeReport* out) {
      *out = SizeReport{24, 80, 8, 16};
      return true;
    });
    (void)t->set_scrollback_max_lines(rng() % 3 ? 2000 : rng() % 20);
    // These live for the whole round, so each later update starts from what an earlier snapshot
    // left behind, across writes and resizes.
    std::unique_ptr<RenderState> rs;
    std::unique_ptr<RowIterator> it;
    std::unique_ptr<RowCells> cells;
    (void)RenderState::create(rs);
    (void)RowIterator::create(it);
    (void)RowCells::create(cells);
    // Bound to this terminal and declared after it, so it is destroyed first; keep that order.
    std::unique_ptr<Search> search;
    (void)Search::create(*t, search);
    (void)search->set_needle(rng() % 2 ? "a" : "line");
    // References pile up through the round, so old ones have to survive later scrolling, resizes
    // and screen switches. Like the search, they are destroyed before the terminal.
    std::vector<std::unique_ptr<TrackedGridRef>> refs;

    // The terminal is kept between steps, so modes, margins and unfinished sequences from one
    // input affect the next.
    for (int step = 0; step < 6; ++step) {
      std::string s = mutate(rng, seeds);
      bytes += s.size();
      size_t at = 0;
      while (at < s.size()) {
        // Pieces of 1 to 5000 bytes are cut without regard to content, so a sequence or a UTF-8
        // character may be split between two writes. The minimum of one byte makes the loop
        // advance.
        size_t n = std::min(s.size() - at, size_t(1 + rng() % 5000));
        t->write(s.data() + at, n);
        at += n;
        // Values 0 to 5 act and 6 to 11 do nothing, so about half of the pieces are followed
        // directly by the next one.
        switch (rng() % 12) {
          case 0:
            (void)t->resize(uint16_t(1 + rng() % 250), uint16_t(1 + rng() % 80), 8, 16);
            break;
          case 1: {
            // The two points are drawn independently, so the second may lie before the first and
            // the selection may run backwards. Their bounds are read from the terminal each time,
            // because a resize changes them.
            GridRef a, b;
            if (t->grid_ref(Point{PointTag::viewport,
                                  {uint16_t(rng() % t->cols()), uint32_t(rng() % t->rows())}},
                            a) == Status::ok &&
                t->grid_ref(Point{PointTag::viewport,
                                  {uint16_t(rng() % t->cols()), uint32_t(rng() % t->rows())}},
                            b) == Status::ok) {
              Selection sel{a, b, false};
              (void)t->set_selection(&sel);
              std::string text;
              (void)t->format_selection(SelectionFormatOptions{}, text);
            }
            break;
          }
          case 2: {
            std::unique_ptr<TrackedGridRef> r;
            if (t->grid_ref_track(Point{PointTag::active,
                                        {uint16_t(rng() % t->cols()), uint32_t(rng() % t->rows())}},
                                  r) == Status::ok)
              refs.push_back(std::move(r));
            // Checks every reference held so far, not just the new one. A reference whose point
            // call does not return ok is passed over; one that does must lie on the screen, so
            // with 80 columns 79 passes and 80 fails.
            for (auto& r2 : refs) {
              Coordinate c;
              if (r2->point(PointTag::active, c) == Status::ok &&
                  (c.col >= t->cols() || c.row >= t->rows())) {
                std::printf(
                    "fuzz: tracked reference at %u,%u outside %ux%u (alt %d, seed %u round %llu)\n",
                    c.row, c.col, t->rows(), t->cols(), int(t->alternate_screen_active()), seed,
                    (unsigned long long)rounds);
                return 1;
              }
            }
            break;
          }
          case 3:
            // Gives -20 to 20, scrolling either way. The cast comes before the subtraction because
            // the generator's values are unsigned: 5 must become -15, not a huge number.
            t->scroll_viewport(ScrollViewport{ScrollTag::delta, int64_t(rng() % 41) - 20});
            break;
          case 4: {
            (void)search->feed();
            SearchStatus st;
            // Sixteen ticks need not finish the search, so the calls below may also run while it
            // is only partly done.
            for (int k = 0; k < 16; ++k) (void)search->tick(st);
            (void)search->select_next();
            Selection m[8];
            size_t len;
            (void)search->get_viewport_matches(m, len);
            break;
          }
          // Follows the order of a caller that draws: update, walk the dirty rows and read their
          // cells, then clean. The text is dropped; the reads are there for the sanitizers.
          case 5: {
            (void)rs->update(*t);
            (void)rs->get_row_iterator(*it);
            uint16_t y;
            while (it->next_dirty(y)) {
              (void)it->get_cells(*cells);
              char buf[64];
              size_t len;
              while (cells->next()) (void)cells->get_graphemes_utf8(buf, len);
            }
            (void)rs->clean();
            break;
          }
          default: break;
        }
        // Checked after each piece, so a failure is tied to at most 5000 bytes and one action.
        // Positions count from zero, so a column equal to the width is already outside.
        Coordinate c = t->cursor();
        if (c.col >= t->cols() || c.row >= t->rows()) {
          std::printf("fuzz: cursor %u,%u outside %ux%u (seed %u round %llu)\n", c.row, c.col,
                      t->rows(), t->cols(), seed, (unsigned long long)rounds);
          return 1;
        }
        if (std::string bad = unbounded_row(*t, false); !bad.empty()) {
          std::printf("fuzz: %s breaks the bound on extras (seed %u round %llu, %.1f s)\n",
                      bad.c_str(), seed, (unsigned long long)rounds, elapsed());
          return 1;
        }
      }
      // Reads every row once more after the step, just to run the code under the sanitizers.
      for (uint16_t y = 0; y < t->rows(); ++y) (void)t->row_text(y);
    }
    if (std::string bad = unbounded_row(*t, true); !bad.empty()) {
      std::printf("fuzz: %s breaks the bound on extras (seed %u round %llu, %.1f s)\n", bad.c_str(),
                  seed, (unsigned long long)rounds, elapsed());
      return 1;
    }
    ++rounds;
  }
  rusage ru{};
  // Linux reports ru_maxrss in kilobytes, so dividing by 1024 prints megabytes and the limit of
  // 1024 * 1024 below is 1 GB. It is the peak of the whole process over all rounds, with the
  // inputs and the sanitizer's own memory included.
  getrusage(RUSAGE_SELF, &ru);
  std::printf("fuzz: %llu rounds, %.1f MB fed, peak memory %.0f MB\n", (unsigned long long)rounds,
              bytes / 1e6, ru.ru_maxrss / 1024.0);
  // Every terminal is small; a peak far above this means some buffer grew without bound.
  if (ru.ru_maxrss > 1024 * 1024) {
    std::printf("fuzz: memory grew past 1 GB\n");
    return 1;
  }
  return 0;
}
