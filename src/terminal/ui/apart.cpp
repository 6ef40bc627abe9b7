#include "terminal/ui/apart.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace tarnwick::ui::apart {

namespace {

const QChar kEllipsis(0x2026);

qsizetype common_start(const QString& a, const QString& b) {
  const qsizetype n = std::min(a.size(), b.size());
  qsizetype i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

QString reversed(const QString& s) {
  QString out(s);
  std::reverse(out.begin(), out.end());
  return out;
}

// For each name, the longest start it shares with a different name: in sorted order that is one
// of its nearest different neighbours.
std::vector<qsizetype> longest_common_starts(const std::vector<QString>& names) {
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  std::vector<qsizetype> out(names.size(), 0);
  std::size_t group = 0;
  while (group < order.size()) {
    std::size_t end = group;
    while (end < order.size() && names[order[end]] == names[order[group]]) ++end;
    qsizetype best = 0;
    if (group > 0) best = common_start(names[order[group]], names[order[group - 1]]);
    if (end < order.size())
      best = std::max(best, common_start(names[order[group]], names[order[end]]));
    for (std::size_t i = group; i < end; ++i) out[order[i]] = best;
    group = end;
  }
  return out;
}

// Grapheme boundaries of `s`, so that no cut splits a character.
qsizetype boundary_at_or_after(const QString& s, qsizetype at) {
  if (at <= 0) return 0;
  if (at >= s.size()) return s.size();
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
  f.setPosition(at);
  if (f.isAtBoundary()) return at;
  const qsizetype next = f.toNextBoundary();
  return next < 0 ? s.size() : next;
}
qsizetype boundary_at_or_before(const QString& s, qsizetype at) {
  if (at <= 0) return 0;
  if (at >= s.size()) return s.size();
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
  f.setPosition(at);
  if (f.isAtBoundary()) return at;
  const qsizetype prev = f.toPreviousBoundary();
  return prev < 0 ? 0 : prev;
}
// Where the first `count` characters of `s` end.
qsizetype after_graphemes(const QString& s, int count) {
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
  qsizetype end = 0;
  for (int i = 0; i < count; ++i) {
    const qsizetype next = f.toNextBoundary();
    if (next < 0) break;
    end = next;
  }
  return end;
}

float advance(const QFontMetricsF& fm, const QString& s) {
  return static_cast<float>(fm.horizontalAdvance(s));
}

// The characters of its start a name keeps where the start is not what tells it apart: half
// of them say which name it is, and the room of the rest goes to where it differs.
int shared_start_kept(int keep) { return std::max(1, keep / 2); }

// Where the part shown between two cuts begins: a few characters before the first that differs,
// so that names differing at different places ("…-01" and "…-11") do not show the same digit.
qsizetype window_start(const QString& one, Shared s, qsizetype kept) {
  const qsizetype at = boundary_at_or_before(one, std::min(s.head, one.size() - 1));
  return std::max(std::min(kept, at), boundary_at_or_before(one, std::max<qsizetype>(at - 3, 0)));
}

// Where the end that tells `one` apart begins: at its last character not shared with a
// sibling's end.
qsizetype telling_end(const QString& one, Shared s) {
  return boundary_at_or_before(one, std::max<qsizetype>(one.size() - s.tail - 1, 0));
}

}  // namespace

std::vector<Shared> shared(const std::vector<QString>& names) {
  const auto heads = longest_common_starts(names);
  std::vector<QString> backwards;
  backwards.reserve(names.size());
  for (const QString& n : names) backwards.push_back(reversed(n));
  const auto tails = longest_common_starts(backwards);
  std::vector<Shared> out(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) out[i] = {heads[i], tails[i]};
  return out;
}

QString fitted(const QFont& font, const QString& name, Shared s, float width, bool middle,
               int keep) {
  QString one = name;
  one.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QFontMetricsF fm(font);
  width = std::max(width, 0.0f);
  if (std::ceil(advance(fm, one)) <= width) return one;
  const qsizetype kept = after_graphemes(one, shared_start_kept(keep));

  // The plain cut, while what it keeps differs from every sibling.
  const QString plain = fm.elidedText(one, middle ? Qt::ElideMiddle : Qt::ElideRight, width);
  const qsizetype mark = plain.indexOf(kEllipsis);
  const qsizetype head = mark < 0 ? plain.size() : mark;
  const qsizetype tail = mark < 0 ? 0 : plain.size() - mark - 1;
  if (head > s.head || (middle && tail > s.tail)) return plain;

  // The start, and the end from where it differs.
  const qsizetype from = telling_end(one, s);
  const QString end = one.mid(from);
  for (qsizetype h = boundary_at_or_before(one, from - 1); h >= kept && h > 0;
       h = boundary_at_or_before(one, h - 1)) {
    const QString shown = one.left(h) + kEllipsis + end;
    if (advance(fm, shown) <= width) return shown;
  }

  // The start and the difference between two cuts, or the difference alone.
  const qsizetype at = window_start(one, s, kept);
  const QString rest = one.mid(at);
  for (const qsizetype h : {kept, qsizetype(0)}) {
    const QString start = one.left(std::min(h, at)) + kEllipsis;
    const float room = width - advance(fm, start);
    const QString window = fm.elidedText(rest, Qt::ElideRight, room);
    if (room > 0 && !window.isEmpty() && window != QString(kEllipsis)) return start + window;
  }
  return plain;
}

float least(const QFont& font, const QString& name, Shared s, int keep) {
  QString one = name;
  one.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QFontMetricsF fm(font);
  const float whole = advance(fm, one);
  const qsizetype start = after_graphemes(one, std::max(keep, 1));
  if (start >= one.size()) return std::ceil(whole);
  const qsizetype kept = after_graphemes(one, shared_start_kept(keep));
  // The start long enough to differ.
  const qsizetype head = std::max(start, boundary_at_or_after(one, s.head + 1));
  float best = head >= one.size() ? whole : advance(fm, one.left(head) + kEllipsis);
  // The kept start and the telling end.
  if (const qsizetype from = telling_end(one, s); from > kept)
    best = std::min(best, advance(fm, one.left(kept) + kEllipsis + one.mid(from)));
  // The kept start and the first differing character, with the few before it, between two cuts.
  if (s.head > kept && s.head < one.size()) {
    const qsizetype at = window_start(one, s, kept);
    const qsizetype next = boundary_at_or_after(one, std::min(s.head, one.size() - 1) + 1);
    best = std::min(best,
                    advance(fm, one.left(kept) + kEllipsis + one.mid(at, next - at) + kEllipsis));
  }
  // Two pixels spare: the cut text is measured again as it is drawn, where rounding may differ.
  return std::min(std::ceil(whole), std::ceil(best) + 2);
}

}  // namespace tarnwick::ui::apart
