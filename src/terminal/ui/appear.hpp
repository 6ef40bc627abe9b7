#pragma once

// The entry animation: content fades in while it rises 6 px into its place, once, when it
// first shows. Skipped when the desktop asks for less motion.

class QWidget;

namespace tarnwick::ui::motion {

// Wraps `element` in a container that plays the entry once; with reduced motion the element
// itself comes back, unwrapped.
QWidget* appear(QWidget* element);
// A dialog card in its column wrapper, made as a child of `parent`; the wrapper is there with
// reduced motion too.
QWidget* appear_dialog(QWidget* card, QWidget* parent = nullptr);
// Plays the entry on `container` (its top margin and opacity).
void appear_in(QWidget* container);
// Ends an entry still playing on `container` at once, as it looks when done.
void settle(QWidget* container);

}  // namespace tarnwick::ui::motion
