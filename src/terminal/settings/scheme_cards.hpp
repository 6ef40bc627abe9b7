#pragma once
// The cards of the colour-schemes settings page. The settings dialog makes each card itself
// (`SettingsDialog::scheme_card`: the dialog, the scheme's position in the list of all
// schemes, the scheme and the window give the card with its colour preview, name, "in use"
// mark and menu); this lays them out in the order the chosen filter keeps, each named by its
// position in the full list so that a card keeps its index whatever the filter.

#include <QWidget>
#include <cstddef>
#include <functional>
#include <vector>

#include "terminal/schemes/scheme_list.hpp"

namespace tarnwick::schemes {

// `SettingsDialog::scheme_card` with the dialog and the window already bound.
using CardMaker = std::function<QWidget*(size_t position, const theme::TerminalScheme& scheme)>;

// One card per scheme `filter` keeps, in list order. Makers may give no card (nullptr) for a
// scheme they cannot show; such schemes are left out.
std::vector<QWidget*> scheme_cards(const SchemeList& all, SchemeFilter filter,
                                   const CardMaker& card);

}  // namespace tarnwick::schemes
