// Recordings of real programs (vim, less, top, tmux with split panes, bash with readline,
// ls --color, git log --graph), replayed and compared with two reference engines on the same
// bytes: libvterm, run here, and tmux, whose screens were captured with tests/tools/tmux_screen.sh
// into the .tmux.txt files beside each recording. vttest's terminal-report screens were recorded
// under tmux (tests/tools/vttest_under_tmux.sh), which answered its queries.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "helpers.hpp"
#include "vterm_screen.hpp"

namespace tarnwick::vt::engine::testing {
namespace {

namespace fs = std::filesystem;

struct Fixture {
  std::string name;
  int cols = 0, rows = 0;
  std::string bytes;
  std::string tmux;
};

// Test names already say which case failed; print only the name, not the bytes.
void PrintTo(const Fixture& c, std::ostream* os) { *os << c.name; }

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<Fixture> fixtures() {
  std::vector<Fixture> out;
  fs::path dir = fs::path(TARNWICK_TEST_DATA) / "programs";
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".bin") continue;
    Fixture f;
    std::string stem = e.path().stem().string();  // name.COLSxROWS
    size_t dot = stem.rfind('.');
    f.name = stem.substr(0, dot);
    std::string size = stem.substr(dot + 1);
    f.cols = std::stoi(size.substr(0, size.find('x')));
    f.rows = std::stoi(size.substr(size.find('x') + 1));
    f.bytes = read_file(e.path());
    f.tmux = read_file(dir / (stem + ".tmux.txt"));
    out.push_back(std::move(f));
  }
  std::sort(out.begin(), out.end(),
            [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
  return out;
}

std::string ours(const Fixture& f, const std::vector<size_t>& splits = {}) {
  auto t = make_terminal(uint16_t(f.cols), uint16_t(f.rows));
  size_t at = 0;
  for (size_t s : splits) {
    t->write(f.bytes.data() + at, s - at);
    at = s;
  }
  t->write(f.bytes.data() + at, f.bytes.size() - at);
  Coordinate c = t->cursor();
  return t->screen_text() + "cursor " + std::to_string(c.row) + " " + std::to_string(c.col) + "\n";
}

// tmux keeps a pending wrap as a cursor one past the last column; we (like libvterm and xterm)
// show it on the last column. Nothing else is adjusted.
std::string normalise_tmux(std::string s, int cols) {
  std::string bad = " " + std::to_string(cols) + "\n";
  size_t at = s.rfind("cursor ");
  if (at != std::string::npos && s.size() >= bad.size() &&
      s.compare(s.size() - bad.size(), bad.size(), bad) == 0)
    s.replace(s.size() - bad.size(), bad.size(), " " + std::to_string(cols - 1) + "\n");
  return s;
}

// Lines that differ, for a readable failure.
std::string diff(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string la, lb, out;
  int n = 0;
  while (true) {
    bool ga = bool(std::getline(x, la)), gb = bool(std::getline(y, lb));
    if (!ga && !gb) break;
    if (!ga) la = "<none>";
    if (!gb) lb = "<none>";
    if (la != lb)
      out += "line " + std::to_string(n) + ":\n  ours: " + la + "\n  ref:  " + lb + "\n";
    ++n;
  }
  return out;
}

// Where the references disagree with each other (or with what the program asks for), which one
// we follow and why. With `replace` the reference's screen is compared after those edits; without,
// that comparison is skipped.
struct Disagreement {
  const char* fixture;
  const char* not_followed;  // "tmux" or "libvterm"
  std::vector<std::pair<std::string, std::string>> replace;
  const char* why;
};

const std::vector<Disagreement> kDisagreements = {
    {"vttest-1-cursor-b",
     "tmux",
     {},
     "DECCOLM: tmux clears the screen on the 80/132 switch; libvterm and we keep it, as the width "
     "belongs to the window (the screen drawn for 132 columns then differs in its last column)"},
    {"vttest-1-cursor-c",
     "tmux",
     {},
     "BS at a pending wrap: tmux leaves the cursor on the last column; libvterm and we move left, "
     "which vttest's autowrap screen requires (its margins then show the letters in order)"},
    {"vttest-1-cursor-d", "tmux", {}, "as vttest-1-cursor-c"},
    {"vttest-3-charsets",
     "tmux",
     {},
     "tmux stores line-drawing cells as their ASCII letters and capture-pane prints the letters; "
     "it has no British set either"},
    {"vttest-3-charsets",
     "libvterm",
     {{"\u2a7d", "\u2264"},
      {"\u2a7e", "\u2265"},
      {"^_      @ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_\n         \u25c6",
       "^       @ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^\n         \u25c6"}},
     "DEC graphics: libvterm draws y and z as the slanted forms and leaves _ as it is; we follow "
     "xterm (less-equal and greater-equal signs, which every font has, and _ as a blank)"},
};

std::optional<std::string> adjusted(const Fixture& f, const char* which, std::string ref) {
  for (const Disagreement& d : kDisagreements) {
    if (f.name != d.fixture || std::string(which) != d.not_followed) continue;
    if (d.replace.empty()) return std::nullopt;
    for (const auto& [from, to] : d.replace)
      for (size_t at = ref.find(from); at != std::string::npos; at = ref.find(from, at + to.size()))
        ref.replace(at, from.size(), to);
  }
  return ref;
}

std::string why(const Fixture& f, const char* which) {
  for (const Disagreement& d : kDisagreements)
    if (f.name == d.fixture && std::string(which) == d.not_followed) return d.why;
  return {};
}

class Programs : public ::testing::TestWithParam<Fixture> {};

TEST_P(Programs, MatchesTmux) {
  const Fixture& f = GetParam();
  auto ref = adjusted(f, "tmux", normalise_tmux(f.tmux, f.cols));
  if (!ref) GTEST_SKIP() << "follows libvterm: " << why(f, "tmux");
  std::string mine = ours(f);
  EXPECT_EQ(mine, *ref) << diff(mine, *ref);
}

TEST_P(Programs, MatchesLibvterm) {
  const Fixture& f = GetParam();
  auto ref = adjusted(f, "libvterm", reference::vterm_screen(f.cols, f.rows, f.bytes));
  if (!ref) GTEST_SKIP() << "follows tmux: " << why(f, "libvterm");
  std::string mine = ours(f);
  EXPECT_EQ(mine, *ref) << diff(mine, *ref);
}

TEST_P(Programs, AnySplitGivesTheSameScreen) {
  const Fixture& f = GetParam();
  std::string whole = ours(f);
  std::mt19937 rng(7);
  for (int round = 0; round < 8; ++round) {
    std::vector<size_t> splits;
    size_t at = 0;
    while (true) {
      at += 1 + rng() % (round < 4 ? 7 : 300);
      if (at >= f.bytes.size()) break;
      splits.push_back(at);
    }
    ASSERT_EQ(ours(f, splits), whole) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Recorded, Programs, ::testing::ValuesIn(fixtures()), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

}  // namespace
}  // namespace tarnwick::vt::engine::testing
