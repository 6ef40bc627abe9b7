#pragma once

// Tooltips: a raised child of the top-level window, shown after a short rest of the pointer
// and kept 8 px inside the window, so it looks the same on every platform plugin.

#include <vector>

#include <QWidget>

#include "terminal/ui/styles.hpp"

namespace tarnwick::ui::motion {

class Tip : public QWidget {
 public:
  // `notes`: every line, wrapped at 320 px, warnings in the danger colour; otherwise only the
  // first line, never wrapped.
  Tip(std::vector<NoteLine> lines, bool notes, const UiPalette& palette, QWidget* parent);
  QSize sizeHint() const override;
  // The texts shown, one per painted line, with whether each is a warning.
  const std::vector<NoteLine>& shown_lines() const { return pieces_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<NoteLine> pieces_;
  bool notes_;
  const UiPalette& palette_;
};

inline constexpr int kTipDelayMs = 500;

// Shows the lines when the pointer rests on `target`; a second call replaces the first.
void tip_view(QWidget* target, std::vector<NoteLine> lines, bool notes);
// One plain line.
void tip(QWidget* target, std::string text);
// The tooltip now shown for `target`, if any (for tests and for closing it early).
Tip* shown_tip(QWidget* target);
// Shows the tooltip at once instead of after the delay.
void show_tip_now(QWidget* target);
// For a widget whose painted parts have tips of their own (a bar of items): from its ToolTip
// event, shows `text` at once below `area` (the part, in the widget's coordinates), replacing
// any tip shown for the widget; empty text hides it. It goes once the pointer leaves the part.
void tip_at(QWidget* target, const QRect& area, std::string text);

}  // namespace tarnwick::ui::motion
