#pragma once

// How a row of tabs shares its width, for every tab strip of the program (a pane's tabs, the
// workspace tabs of the title bar). The chosen tab keeps its whole name; the others give up
// room evenly, the widest first, but each keeps enough of its name to be told apart; tabs that
// still do not fit are cut off at the row's end, and the row moves along only as far as it
// must to keep the chosen tab whole in view.

#include <optional>
#include <vector>

#include <QFont>
#include <QString>

#include "terminal/ui/apart.hpp"

namespace tarnwick::ui::tab_row {

// Characters of its name an unchosen tab keeps however short the row is.
inline constexpr int TELL_APART = 10;
// How much of the first tab past the row's end shows, to be chosen there.
inline constexpr float PEEK = 40;
// The widest name a tab shows whole; a longer one is cut in its middle.
inline constexpr float NAME_CAP = 400;

// One tab: its width with the whole name, and the least it gives up to; for the chosen tab that
// least still holds the whole name.
struct Want {
  float whole = 0;
  float least = 0;
};

struct Laid {
  std::vector<float> x;      // each tab's left edge in the row; below 0 when scrolled past
  std::vector<float> width;  // each tab's width
  float shown = 0;           // how much of the row the tabs take (no more than the room)
};

// Lays `tabs` side by side `gap` apart in `room` px, `chosen` the one that keeps its name.
Laid lay(const std::vector<Want>& tabs, std::optional<std::size_t> chosen, float room, float gap);

// The width of `name` drawn whole in `font`, no more than NAME_CAP.
float whole_name(const QFont& font, const QString& name);
// The width `name` needs in `font` to keep its first TELL_APART characters and the part where it
// differs from the names beside it (`shared`, from apart::shared over the row's names) with
// "…"; the whole name's when it is no longer than that.
float least_name(const QFont& font, const QString& name, apart::Shared shared = {});
// `name` fitted to `width`: a chosen tab cuts it in the middle, so its start and end (a file's
// extension, a host's number) both stay; the others keep the start. Either keeps the part where
// it differs from the names beside it.
QString fitted(const QFont& font, const QString& name, float width, bool chosen,
               apart::Shared shared = {});

}  // namespace tarnwick::ui::tab_row
