#include "terminal/settings/scheme_cards.hpp"

namespace tarnwick::schemes {

std::vector<QWidget*> scheme_cards(const SchemeList& all, SchemeFilter filter,
                                   const CardMaker& card) {
  std::vector<QWidget*> out;
  const auto kept = filtered(all, filter);
  out.reserve(kept.size());
  for (const auto& [position, scheme] : kept)
    if (QWidget* w = card(position, *scheme)) out.push_back(w);
  return out;
}

}  // namespace tarnwick::schemes
