#pragma once

// A window's notices and its open dialog never cover each other. The notices want their corner;
// where that lies over the dialog's card they go where they are clear of it (under it, to its
// left, over it), and where no such place is, the card leaves them the room under it. Both
// sides ask the same question here, so neither waits on the other's answer.

#include <optional>

#include <QRect>

class QWidget;

namespace tarnwick::ui::notice_room {

// The room kept between the notices and the card.
inline constexpr int kGap = 8;

// Where a column of notices that wants `wanted` goes in `window` clear of `card`: `wanted`
// itself when it is clear, else the nearest clear place inside the window; none when there is
// no such place.
std::optional<QRect> clear_of(const QRect& wanted, const QRect& card, const QRect& window);

// The card shown at `card` when the notices want `wanted`: as it is while the notices find a
// place clear of it, else ending above them, no lower than `least` px.
QRect leave_room(const QRect& card, const QRect& wanted, const QRect& window, int least);

// The window's notices say where they want to be (window coordinates), or that they show
// nothing; the card box of the window's open dialog reads it.
void want(QWidget& notices, const std::optional<QRect>& wanted);
std::optional<QRect> wanted(const QWidget& window);

// The card box of the dialog open over `window`, if one shows.
QWidget* open_card(const QWidget& window);

}  // namespace tarnwick::ui::notice_room
