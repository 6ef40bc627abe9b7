#pragma once

// Names shown side by side (the tabs of a strip, the rows of a list, the items of a menu) that
// must still be told apart once cut. Cutting every name at its end turns
// "quarterly-report-v1.txt" and "quarterly-report-v2.txt" into the same "quarterly-…"; cut here,
// a name keeps the part where it differs from the others beside it: its start while that is
// where it differs, else its start and the end from the difference on, else the difference
// itself between two "…".

#include <vector>

#include <QFont>
#include <QString>

namespace tarnwick::ui::apart {

// How much of a name its siblings share: the longest start and the longest end it has in common
// with any other name beside it, in UTF-16 units. Equal names do not count as siblings.
struct Shared {
  qsizetype head = 0;
  qsizetype tail = 0;
  bool operator==(const Shared&) const = default;
};

// For each of `names`, what the others share of it; in O(n log n), so a folder of many files
// is cheap.
std::vector<Shared> shared(const std::vector<QString>& names);

// `name` on one line within `width` px of `font`: whole when it fits, else cut with "…" so that
// the part where it differs from its siblings shows. `middle` cuts a name that differs at its
// start in the middle rather than at the end. A name cut at its end keeps at least its first
// `keep` characters; one whose start it shares with a sibling keeps half as many, and then the
// part where it differs.
QString fitted(const QFont& font, const QString& name, Shared shared, float width,
               bool middle = false, int keep = 1);

// The least width within which `fitted` still tells `name` from its siblings and keeps as much
// of its start as it promises; the whole name's width when that is less.
float least(const QFont& font, const QString& name, Shared shared, int keep);

}  // namespace tarnwick::ui::apart
