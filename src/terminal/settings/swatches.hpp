#pragma once
// Small coloured elements shared by the settings, the title bar and the charts: the rows of the
// terminal-scheme drop-down with their colour swatch, the coloured labels of the settings
// preview, and the machine-colour dots.

#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "terminal/schemes/scheme_list.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "theme/palette.hpp"

namespace tarnwick::schemes {

// A filled square with rounded corners and a 1 px outline.
class Swatch : public QWidget {
 public:
  Swatch(theme::Color fill, theme::Color outline, int size, float radius,
         QWidget* parent = nullptr);
  theme::Color fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  theme::Color fill_, outline_;
  float radius_;
};

// One row of the scheme drop-down ("scheme-item" and its position): the scheme's background
// as a swatch, then its name. It lights up under the pointer; a click picks the scheme.
class SchemeRow : public ui::motion::Fade {
 public:
  SchemeRow(size_t position, const theme::TerminalScheme& scheme, const theme::UiPalette& palette,
            QWidget* parent = nullptr);
  size_t position() const { return position_; }
  const theme::TerminalScheme& scheme() const { return *scheme_; }
  Swatch* swatch() const { return swatch_; }
  ui::controls::Text* name() const { return name_; }

 private:
  size_t position_;
  const theme::TerminalScheme* scheme_;
  Swatch* swatch_;
  ui::controls::Text* name_;
};

using PickFn = std::function<void(size_t position, const theme::TerminalScheme& scheme)>;

// A row for every scheme of `list`, in order; clicking one calls `pick`.
std::vector<SchemeRow*> scheme_rows(const SchemeList& list, const theme::UiPalette& palette,
                                    PickFn pick, QWidget* parent = nullptr);

// A label per (text, colour) pair, the text drawn in its colour.
std::vector<ui::controls::Text*> preview_items(
    const std::vector<std::pair<std::string, theme::Color>>& items, QWidget* parent = nullptr);

// A 6 px round dot per machine colour, in the palette's colour for the tag.
std::vector<QWidget*> machine_dots(const std::vector<theme::MachineColor>& tags,
                                   const theme::UiPalette& palette, QWidget* parent = nullptr);

}  // namespace tarnwick::schemes
