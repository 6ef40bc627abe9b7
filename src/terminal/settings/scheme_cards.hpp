#pragma once
// The cards of the colour-schemes settings page. The settings dialog makes each card itself
// (`SettingsDialog::scheme_card`: the dialog, the scheme's position in the list of all
// schemes, the scheme and the window give the card with its colour preview, name, "in use"
// mark and menu); this lays them out in the order the chosen filter keeps, each named by its
// position in the full list so that a card keeps its index whatever the filter.

#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "terminal/schemes/scheme_list.hpp"

namespace tarnwick::schemes {

// `SettingsDialog::scheme_card` with the dialog and the window already bound.
using CardMaker = std::function<QWidget*(size_t position, const theme::TerminalScheme& scheme)>;

// One card per scheme `filter` keeps, in list order. Makers may give no card (nullptr) for a
// scheme they cannot show; such schemes are left out.
std::vector<QWidget*> scheme_cards(const SchemeList& all, SchemeFilter filter,
                                   const CardMaker& card);

// The card grid: four equal columns, 12 px apart both ways, cards of one height. Only the cards
// in view of the scroll area it follows (and a view's height around them) are made, and more as
// it scrolls, so a folder of hundreds of schemes opens and filters as fast as a few.
class SchemeGrid : public QWidget {
 public:
  static constexpr int kColumns = 4;
  static constexpr int kGap = 12;

  // `kept`: (position in the full list, scheme), in the order shown; `card_height` is that of
  // every card.
  SchemeGrid(std::vector<std::pair<size_t, const theme::TerminalScheme*>> kept, int card_height,
             CardMaker make, QWidget* parent = nullptr);
  // Makes cards as `area` scrolls; without one every card is made when the grid shows.
  void follow(QWidget* viewport, QObject* scrolled_by);
  size_t size() const { return kept_.size(); }
  // The card of the i-th scheme shown, when it has been made.
  QWidget* card(size_t i) const { return i < cards_.size() ? cards_[i].data() : nullptr; }
  // Makes the cards now in view.
  void make_in_view();

 protected:
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  QRect cell(size_t i) const;

  std::vector<std::pair<size_t, const theme::TerminalScheme*>> kept_;
  int card_height_;
  CardMaker make_;
  std::vector<QPointer<QWidget>> cards_;
  QPointer<QWidget> viewport_;
};

}  // namespace tarnwick::schemes
