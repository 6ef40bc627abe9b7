#include "terminal/ui/tab_row.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>

namespace tarnwick::ui::tab_row {

namespace {

// The width of the row when every unchosen tab is held to at most `cap`.
float total_at(const std::vector<Want>& tabs, std::optional<std::size_t> chosen, float chosen_w,
               float cap, float gap) {
  float total = tabs.empty() ? 0 : gap * static_cast<float>(tabs.size() - 1);
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    total += i == chosen ? chosen_w : std::clamp(cap, tabs[i].least, tabs[i].whole);
  }
  return total;
}

}  // namespace

Laid lay(const std::vector<Want>& in, std::optional<std::size_t> chosen, float room, float gap) {
  room = std::max(room, 0.0f);
  if (chosen && *chosen >= in.size()) chosen.reset();
  std::vector<Want> tabs = in;
  for (auto& t : tabs) t.least = std::min(t.least, t.whole);
  // The chosen tab gives up what it can spare (a machine's label, say) only as far as the others
  // need to keep their least, and more only when the row cannot hold it at all.
  float chosen_w = 0;
  if (chosen) {
    const float others = total_at(tabs, chosen, 0, 0, gap);
    chosen_w = std::min(std::clamp(room - others, tabs[*chosen].least, tabs[*chosen].whole), room);
  }

  float top = 0, bottom = 0;
  for (const auto& t : tabs) top = std::max(top, t.whole);
  float cap = top;
  if (total_at(tabs, chosen, chosen_w, top, gap) > room) {
    // The largest common cap that fits, found by halving: the widths are whole pixels' worth
    // of text, so a tenth of a pixel is exact enough.
    while (top - bottom > 0.1f) {
      const float mid = (top + bottom) / 2;
      (total_at(tabs, chosen, chosen_w, mid, gap) > room ? top : bottom) = mid;
    }
    cap = bottom;
  }

  Laid out;
  float x = 0;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const float w = i == chosen ? chosen_w : std::clamp(cap, tabs[i].least, tabs[i].whole);
    out.x.push_back(x);
    out.width.push_back(w);
    x += w + gap;
  }
  const float total = tabs.empty() ? 0 : x - gap;
  // Past the room the row is cut at its end, unless that would cut the chosen tab: then the row
  // moves left until the chosen tab is whole. The first tab past the end always shows a part of
  // itself, so that choosing it brings it and the ones after it into view.
  if (chosen && total > room) {
    const float left = out.x[*chosen];
    float by = std::max(left + out.width[*chosen] - room, 0.0f);
    for (std::size_t i = *chosen + 1; i < tabs.size(); ++i) {
      const float start = out.x[i] - by;
      if (start + out.width[i] <= room) continue;
      if (room - start < PEEK) by += PEEK - (room - start);
      break;
    }
    by = std::min(by, left);
    for (auto& x0 : out.x) x0 -= by;
  }
  out.shown = std::min(total, room);
  return out;
}

float whole_name(const QFont& font, const QString& name) {
  return std::min(static_cast<float>(std::ceil(QFontMetricsF(font).horizontalAdvance(name))),
                  NAME_CAP);
}

float least_name(const QFont& font, const QString& name, apart::Shared shared) {
  return std::min(apart::least(font, name, shared, TELL_APART), whole_name(font, name));
}

QString fitted(const QFont& font, const QString& name, float width, bool chosen,
               apart::Shared shared) {
  return apart::fitted(font, name, shared, width, chosen, chosen ? 1 : TELL_APART);
}

}  // namespace tarnwick::ui::tab_row
