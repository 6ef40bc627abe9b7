/*
 * Keeps a window's notices and its dialog card apart by pure rectangle arithmetic, plus a lookup
 * among the window's child widgets. The notices publish their wanted place as a property through
 * want, and wanted and open_card find each side by object name. leave_room asks clear_of first, so
 * the card gives way only when the notices have nowhere to go.
 */
#include "terminal/ui/notice_room.hpp"

#include <QVariant>
#include <QWidget>

#include "terminal/ui/styles.hpp"

namespace tarnwick::ui::notice_room {
namespace {

constexpr char kWanted[] = "tarnwick-notices-wanted";
constexpr char kNotices[] = "toast-layer";

bool clear(const QRect& spot, const QRect& card, const QRect& window) {
  const QRect inside =
      window.adjusted(kWindowMargin, kWindowMargin, -kWindowMargin, -kWindowMargin);
  return inside.contains(spot) && !spot.intersects(card.adjusted(-kGap, -kGap, kGap, kGap));
}

}  // namespace

std::optional<QRect> clear_of(const QRect& wanted, const QRect& card, const QRect& window) {
  // With no valid card, or no overlap, the wish is returned as it is, without checking it against
  // the window's margin.
  if (!card.isValid() || !wanted.intersects(card.adjusted(-kGap, -kGap, kGap, kGap))) return wanted;
  const QSize size = wanted.size();
  // QRect::bottom() is the last row inside, hence the 1: a card ending at row 99 puts the notices
  // at 108, which just clears the grown card.
  const QRect under(QPoint(wanted.x(), card.bottom() + 1 + kGap), size);
  const QRect left(QPoint(card.x() - kGap - size.width(), wanted.y()), size);
  const QRect over(QPoint(wanted.x(), card.y() - kGap - size.height()), size);
  for (const QRect& spot : {under, left, over})
    if (clear(spot, card, window)) return spot;
  return std::nullopt;
}

QRect leave_room(const QRect& card, const QRect& wanted, const QRect& window, int least) {
  if (clear_of(wanted, card, window)) return card;
  const int bottom = wanted.y() - kGap;  // the last row the card may take, plus one
  QRect r = card;
  // With notices wanted at y 500, a card at y 100 and 450 high shrinks to 392 and ends at 492. If
  // least is 420 it would end at 520, so it moves up to 72, window margin permitting.
  r.setHeight(std::max(least, std::min(card.height(), bottom - card.y())));
  // A card too tall to end above them even at its least rises as far as the window lets it.
  if (r.bottom() + 1 > bottom) r.moveTop(std::max(kWindowMargin, bottom - r.height()));
  return r;
}

void want(QWidget& notices, const std::optional<QRect>& wanted) {
  notices.setObjectName(QString::fromLatin1(kNotices));
  // An invalid QVariant removes the property, which wanted reads as nothing to show.
  notices.setProperty(kWanted, wanted ? QVariant(*wanted) : QVariant());
}

std::optional<QRect> wanted(const QWidget& window) {
  for (QObject* child : window.children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // isHidden reads the widget's own state, not whether its parents are on screen.
    if (!w || w->objectName() != QLatin1String(kNotices) || w->isHidden()) continue;
    const QVariant v = w->property(kWanted);
    if (v.isValid()) return v.toRect();
  }
  return std::nullopt;
}

QWidget* open_card(const QWidget& window) {
  for (QObject* child : window.children()) {
    auto* layer = qobject_cast<QWidget*>(child);
    if (!layer || layer->objectName() != QLatin1String("modal-layer") || layer->isHidden())
      continue;
    for (QObject* inner : layer->children()) {
      auto* box = qobject_cast<QWidget*>(inner);
      if (box && box->objectName() == QLatin1String("modal-card") && !box->isHidden()) return box;
    }
  }
  return nullptr;
}

}  // namespace tarnwick::ui::notice_room
