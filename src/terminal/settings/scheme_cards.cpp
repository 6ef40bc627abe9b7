/*
 * Lays out scheme cards in a grid and makes each one only when it comes near the visible part. The
 * constructor fixes the height for all schemes at once, so the scroll range is right before a card
 * exists. Showing, resizing and scrolling all lead to `make_in_view`, which fills the empty slots
 * of `cards_` in the rows near the viewport. `follow` has to be called before the grid shows for
 * this to save work, as without a viewport all cards are made.
 */
#include "terminal/settings/scheme_cards.hpp"

#include <QAbstractSlider>
#include <QTimer>
#include <algorithm>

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

// `cards_` is sized from the member `kept_`, which is declared before it; the argument has already
// been moved from.
SchemeGrid::SchemeGrid(std::vector<std::pair<size_t, const theme::TerminalScheme*>> kept,
                       int card_height, CardMaker make, QWidget* parent)
    : QWidget(parent),
      kept_(std::move(kept)),
      card_height_(card_height),
      make_(std::move(make)),
      cards_(kept_.size()) {
  setObjectName(QStringLiteral("scheme-grid"));
  // Rounded up to whole rows: 9 schemes make 3, and with cards 113 high the grid is 3 * 113 + 2 *
  // 12 = 363.
  const int rows = static_cast<int>((kept_.size() + kColumns - 1) / kColumns);
  setFixedHeight(rows == 0 ? 0 : rows * card_height_ + (rows - 1) * kGap);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SchemeGrid::follow(QWidget* viewport, QObject* scrolled_by) {
  viewport_ = viewport;
  // A scroll bar reports its value; anything else that moves the view may call make_in_view.
  if (auto* bar = qobject_cast<QAbstractSlider*>(scrolled_by))
    connect(bar, &QAbstractSlider::valueChanged, this, [this] { make_in_view(); });
}

// Both edges are rounded from the exact position, so rounding does not add up along the row. At a
// width of 1001 a column is 241.25: the cards come out 241, 241, 241 and 242 wide and the last
// ends at 1001.
QRect SchemeGrid::cell(size_t i) const {
  const int column = static_cast<int>(i % kColumns);
  const int row = static_cast<int>(i / kColumns);
  const double width = std::max(0.0, (this->width() - (kColumns - 1) * kGap) / double(kColumns));
  const int left = static_cast<int>(column * (width + kGap));
  const int right = static_cast<int>((column + 1) * (width + kGap) - kGap);
  return {left, row * (card_height_ + kGap), std::max(0, right - left), card_height_};
}

void SchemeGrid::make_in_view() {
  if (kept_.empty() || !isVisible()) return;
  size_t first = 0, last = kept_.size();
  if (viewport_) {
    // The viewport in the grid's coordinates. At scroll position 1000 with a height of 700 and
    // cards 113 high, the range is 300 to 2399, so rows 2 to 19, or indices 8 to 79.
    const QRect view(mapFrom(viewport_, QPoint(0, 0)), viewport_->size());
    // A view's height more on either side, so a scroll by a page finds its cards made.
    const int margin = std::max(view.height(), 600);
    const int top = std::max(0, view.top() - margin);
    const int bottom = view.bottom() + margin;
    if (bottom < 0 || top > height()) return;
    const int row_step = card_height_ + kGap;
    first = static_cast<size_t>(top / row_step) * kColumns;
    last = std::min(kept_.size(), static_cast<size_t>(bottom / row_step + 1) * kColumns);
  }
  for (size_t i = first; i < last; ++i) {
    // A card once made stays when it scrolls away. A slot whose maker gave nothing is tried again
    // at the next call.
    if (cards_[i]) continue;
    QWidget* card = make_(kept_[i].first, *kept_[i].second);
    if (!card) continue;
    card->setParent(this);
    card->setGeometry(cell(i));
    card->show();
    cards_[i] = card;
  }
}

void SchemeGrid::resizeEvent(QResizeEvent*) {
  for (size_t i = 0; i < cards_.size(); ++i)
    if (cards_[i]) cards_[i]->setGeometry(cell(i));
  make_in_view();
}

void SchemeGrid::showEvent(QShowEvent*) {
  // Placed by then: the view around it is known once the layout has run.
  QTimer::singleShot(0, this, [this] { make_in_view(); });
}

}  // namespace tarnwick::schemes
