#pragma once

// A list that drops below a field of a form (the group list, the credential menu, the serial
// port and baud lists): a raised child of the window, as wide as the field but never narrower
// than a least width, closed by its owner. A press outside it runs `on_outside`; the press
// still reaches its target, so the toggle that belongs to it sees its click (and its guard
// against reopening at once).

#include <functional>
#include <string>

#include "terminal/ui/styles.hpp"

class QWidget;

namespace tarnwick::dialogs::widgets {

// Shows `content` (taken over) below `anchor`; returns the list, which its owner deletes.
QWidget* drop_below(QWidget* anchor, const std::string& id, QWidget* content, int min_width,
                    const ui::UiPalette& p, std::function<void()> on_outside);
// A 1 px line in the separator colour with 4 px above and below.
QWidget* separator(const ui::UiPalette& p);

}  // namespace tarnwick::dialogs::widgets
