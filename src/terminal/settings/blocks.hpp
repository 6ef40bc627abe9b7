#pragma once

// The few widget shapes every page is made of, so each page reads as its rows.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "i18n/i18n.hpp"
#include "terminal/ui/styles.hpp"

class QWidget;

namespace tarnwick::settings::blocks {

const ui::UiPalette& pal();
std::string str(i18n::Key k);

// Parts stacked top to bottom, or side by side and vertically centred.
QWidget* column(const std::vector<QWidget*>& parts, int spacing = 12);
QWidget* line(const std::vector<QWidget*>& parts, int spacing = 8);
// A form row: title and hint on the left, the control on the right.
QWidget* row(std::string title, std::optional<std::string> hint, QWidget* control);
QWidget* card(const std::vector<QWidget*>& rows);
// A page's tool row: `left` takes the room, `right` (the buttons) keeps its width at the end of
// the row; under `left` instead where the page is too narrow for both.
QWidget* toolbar(QWidget* left, QWidget* right);
// A segmented choice whose selected segment is `selected`; a click hands its index to `pick`.
QWidget* segmented(const std::string& id, const std::vector<std::string>& labels,
                   std::size_t selected, std::function<void(std::size_t)> pick);
QWidget* toggle(const std::string& id, bool on, std::function<void()> flip);
QWidget* button(const std::string& id, ui::Btn kind, std::string label,
                std::function<void()> click);
QWidget* note(std::string text, ui::Color color);
void dim(QWidget* w, double opacity);

}  // namespace tarnwick::settings::blocks
