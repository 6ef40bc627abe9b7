#pragma once

// Small pieces the connection form and its sibling dialogs share: a clickable row with a hover
// background, a clickable small text, and a horizontal or vertical box of widgets.

#include <functional>
#include <initializer_list>
#include <string>

#include "terminal/ui/styles.hpp"

class QWidget;
class QBoxLayout;

namespace tarnwick::ui::motion {
class Fade;
}
namespace tarnwick::ui::controls {
class Text;
}

namespace tarnwick::dialogs::widgets {

// A row `height` px high (0: as its content) with 8 px at the sides, a hover background and a
// pointing hand; `on_click` runs on a click. Its layout is a QHBoxLayout to fill.
ui::motion::Fade* row_button(const std::string& id, int height, const ui::UiPalette& p,
                             std::function<void()> on_click);
// A small text that acts on a click, in the secondary text colour.
ui::motion::Fade* link(const std::string& id, const std::string& text, const ui::UiPalette& p,
                       std::function<void()> on_click);
// The link's text, for tests and for updating it in place.
ui::controls::Text* link_text(ui::motion::Fade* link);
// Widgets side by side (or one under the other) `gap` px apart; null entries are skipped.
QWidget* hbox(int gap, std::initializer_list<QWidget*> children, bool stretch_end = false);
QWidget* vbox(int gap, std::initializer_list<QWidget*> children);
// Takes an input that outlives the cards out of the card it is in, before that card goes. The
// box around an input hands its focus on to it: that link goes too, or the box would take the
// input's focus with it when it is deleted.
void park(QWidget* input);

}  // namespace tarnwick::dialogs::widgets
