#include "session/textfile/lines.hpp"

#include <algorithm>
#include <optional>

namespace tarnwick::session::textfile {

namespace {

// Each break the text area makes, found at `at`: its kind and its length in bytes.
struct Found {
  Break kind;
  std::size_t size = 0;
};

std::optional<Found> break_at(std::string_view s, std::size_t at) {
  const char c = s[at];
  if (c == '\n') return Found{Break::Lf, 1};
  if (c == '\r') {
    if (at + 1 < s.size() && s[at + 1] == '\n') return Found{Break::CrLf, 2};
    return Found{Break::Cr, 1};
  }
  if (at + 2 < s.size()) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    if (b(0) == 0xE2 && b(1) == 0x80 && b(2) == 0xA9) return Found{Break::Para, 3};
    if (b(0) == 0xEF && b(1) == 0xB7 && b(2) == 0x90) return Found{Break::Fdd0, 3};
    if (b(0) == 0xEF && b(1) == 0xB7 && b(2) == 0x91) return Found{Break::Fdd1, 3};
  }
  return std::nullopt;
}

// Only the bytes that may start a break are looked at more closely.
bool may_break(char c) { return c == '\n' || c == '\r' || c == '\xE2' || c == '\xEF'; }

std::uint64_t hash_line(std::string_view line) {
  // FNV-1a with the length folded in: enough to tell lines apart, and a collision only gives a
  // line another line's break.
  std::uint64_t h = 14695981039346656037ull ^ line.size();
  for (unsigned char c : line) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Matching lines of `a` and `b` in order, as pairs of indices, by the shortest edit script.
// Gives up (and answers nothing) when the script grows past what a save should spend on it.
std::optional<std::vector<std::pair<std::size_t, std::size_t>>> matches(const std::uint64_t* a,
                                                                        std::size_t n,
                                                                        const std::uint64_t* b,
                                                                        std::size_t m) {
  constexpr std::size_t kMostEdits = 2000;
  constexpr std::size_t kMostSteps = 100'000'000;
  const std::size_t total = n + m;
  const std::size_t most =
      std::min({total, kMostEdits, kMostSteps / std::max<std::size_t>(1, total)});
  const long off = static_cast<long>(most) + 1;
  std::vector<long> v(2 * static_cast<std::size_t>(off) + 1, 0);
  std::vector<std::vector<long>> trace;
  std::optional<std::size_t> found;
  for (std::size_t d = 0; d <= most && !found; ++d) {
    const long dl = static_cast<long>(d);
    for (long k = -dl; k <= dl; k += 2) {
      long x = (k == -dl || (k != dl && v[off + k - 1] < v[off + k + 1])) ? v[off + k + 1]
                                                                          : v[off + k - 1] + 1;
      long y = x - k;
      while (x < long(n) && y < long(m) && a[x] == b[y]) ++x, ++y;
      v[off + k] = x;
      if (x >= long(n) && y >= long(m)) {
        found = d;
        break;
      }
    }
    trace.emplace_back(v.begin() + (off - dl - 1), v.begin() + (off + dl + 2));
  }
  if (!found) return std::nullopt;
  std::vector<std::pair<std::size_t, std::size_t>> out;
  long x = long(n), y = long(m);
  for (long d = long(*found); d > 0; --d) {
    const auto& prev = trace[d - 1];  // holds k from -(d-1)-1 to (d-1)+1
    auto at = [&](long k) { return prev[k + d]; };
    const long k = x - y;
    const long pk = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
    const long px = at(pk), py = px - pk;
    while (x > px && y > py) out.emplace_back(--x, --y);
    x = px, y = py;
  }
  while (x > 0 && y > 0) out.emplace_back(--x, --y);
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

std::string_view break_bytes(Break b) {
  switch (b) {
    case Break::Lf: return "\n";
    case Break::CrLf: return "\r\n";
    case Break::Cr: return "\r";
    case Break::Para: return "\xE2\x80\xA9";
    case Break::Fdd0: return "\xEF\xB7\x90";
    case Break::Fdd1: return "\xEF\xB7\x91";
  }
  return "\n";
}

LineBreaks line_breaks(std::string_view text) {
  LineBreaks out;
  std::size_t line = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (may_break(text[at])) {
      if (auto f = break_at(text, at)) {
        out.breaks.push_back(f->kind);
        out.longest = std::max(out.longest, line);
        line = 0;
        at += f->size;
        continue;
      }
    }
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ++line;
    ++at;
  }
  out.longest = std::max(out.longest, line);
  return out;
}

std::string one_lf_each(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '\r') {
      // Alone here: each CR LF pair of the file is one LF by now.
      out += '\n';
      ++at;
      continue;
    }
    if (may_break(text[at])) {
      if (auto f = break_at(text, at)) {
        out += '\n';
        at += f->size;
        continue;
      }
    }
    out += text[at++];
  }
  return out;
}

std::vector<std::uint64_t> line_hashes(std::string_view text) {
  std::vector<std::uint64_t> out;
  std::size_t start = 0;
  for (;;) {
    const auto lf = text.find('\n', start);
    out.push_back(hash_line(text.substr(start, lf == std::string_view::npos ? lf : lf - start)));
    if (lf == std::string_view::npos) return out;
    start = lf + 1;
  }
}

std::vector<Break> carry_breaks(const std::vector<std::uint64_t>& before,
                                const std::vector<Break>& before_breaks,
                                const std::vector<std::uint64_t>& now, Break fresh) {
  const std::size_t n = before.size(), m = now.size();
  std::vector<Break> out(m > 0 ? m - 1 : 0, fresh);
  if (n == 0 || m == 0) return out;
  auto from = [&](std::size_t i) {
    return i + 1 < n && i < before_breaks.size() ? before_breaks[i] : fresh;
  };
  auto give = [&](std::size_t j, std::size_t i) {
    if (j + 1 < m) out[j] = from(i);
  };
  std::size_t p = 0;
  while (p < n && p < m && before[p] == now[p]) ++p;
  std::size_t s = 0;
  while (s < n - p && s < m - p && before[n - 1 - s] == now[m - 1 - s]) ++s;

  // Lines that match, in order; between two of them the replaced lines hand their breaks to the
  // lines that replaced them from the end, so that typing in a line or splitting it keeps the
  // break that ended it.
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < p; ++i) pairs.emplace_back(i, i);
  if (auto middle = matches(before.data() + p, n - p - s, now.data() + p, m - p - s)) {
    for (auto [i, j] : *middle) pairs.emplace_back(i + p, j + p);
  }
  for (std::size_t t = s; t > 0; --t) pairs.emplace_back(n - t, m - t);
  pairs.emplace_back(n, m);  // the end, past both

  std::size_t bi = 0, bj = 0;  // the first lines after the last match
  for (auto [i, j] : pairs) {
    for (std::size_t t = 0; t < std::min(i - bi, j - bj); ++t) give(j - 1 - t, i - 1 - t);
    if (j < m) give(j, i);
    bi = i + 1, bj = j + 1;
  }
  return out;
}

std::string with_breaks(std::string_view text, const std::vector<Break>& breaks, Break fresh) {
  std::string out;
  out.reserve(text.size() + breaks.size() / 8 + 16);
  std::size_t nth = 0, start = 0;
  for (;;) {
    const auto lf = text.find('\n', start);
    out.append(text.substr(start, lf == std::string_view::npos ? lf : lf - start));
    if (lf == std::string_view::npos) return out;
    out.append(break_bytes(nth < breaks.size() ? breaks[nth] : fresh));
    ++nth;
    start = lf + 1;
  }
}

}  // namespace tarnwick::session::textfile
