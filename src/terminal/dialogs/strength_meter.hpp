#pragma once

// How strong a new master password looks, and the meter that shows it under the field. Only
// advice: the vault's one rule is the length, which the dialogs check on submit.

#include <cstdint>
#include <string>
#include <string_view>

#include <QPointer>
#include <QWidget>

#include "terminal/ui/styles.hpp"

namespace tarnwick::ui::controls {
class Text;
}

namespace tarnwick::dialogs::vaults {

enum class Strength : std::uint8_t { Weak, Fair, Strong };

struct Rating {
  Strength level = Strength::Weak;
  double bits = 0;
  std::size_t chars = 0;  // Unicode scalar values
};

// A guess of the bits an attacker must search: the pool of character classes used, raised to a
// length that counts each distinct character at most twice, so repetition earns little.
Rating rate(std::string_view password);

// What the meter draws for a text: how many of the three bars are lit and in which colour, and
// the line beside them.
struct MeterLook {
  int lit = 0;
  ui::Color bar{};
  std::string text;
  ui::Color text_color{};
};
MeterLook meter_look(std::string_view password, const ui::UiPalette& p);

class StrengthMeter : public QWidget {
 public:
  explicit StrengthMeter(const ui::UiPalette& p, QWidget* parent = nullptr);
  // Recomputed from a copy the caller wipes; nothing of the text is kept.
  void show_for(std::string_view password);
  // The width the whole meter may take: its text wraps within what the bars leave.
  void set_wrap_width(int width);
  const MeterLook& look() const { return look_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const ui::UiPalette* palette_;
  MeterLook look_;
  QPointer<ui::controls::Text> line_;
  int reserved_ = 0;  // the height of the tallest of its texts
};

}  // namespace tarnwick::dialogs::vaults
