#pragma once

// A colour chosen by eye: a swatch that shows the colour and opens a pop-up with a
// saturation/lightness square over the current hue and a hue strip. The value may be "no
// colour" where the holder offers that. Only the user's picks are reported; the holder sets the
// value without hearing it back, so two controls showing one colour never echo each other.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "terminal/ui/styles.hpp"

namespace tarnwick::ui {

namespace picker {

// 0x00RRGGBB of a colour in hue, saturation and lightness (each 0..1): every channel clamped to
// 0..1, times 255, rounded half away from zero.
std::uint32_t rgb_of(const theme::Hsla& c);
theme::Hsla hsla_of(std::uint32_t rgb);

}  // namespace picker

class ColorPicker : public QWidget {
 public:
  using Clock = std::chrono::steady_clock;
  // A click on the swatch this soon after a press outside closed the pop-up is that press's own
  // click, not a new request.
  static constexpr auto kReopenAfter = std::chrono::milliseconds(300);
  using OnChange = std::function<void(std::optional<theme::Hsla>)>;

  // `id` names the swatch; the pop-up is id + "-popup", its parts id + "-square", "-hue" and
  // "-none".
  ColorPicker(std::string id, const UiPalette& p, QWidget* parent = nullptr);
  ~ColorPicker() override;

  // With a label the pop-up offers "no colour" under it.
  void set_none_label(std::optional<std::string> label) { none_label_ = std::move(label); }
  void set_on_change(OnChange fn) { on_change_ = std::move(fn); }
  void set_clock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }

  std::optional<theme::Hsla> value() const;
  std::optional<std::uint32_t> rgb() const;
  // What the pop-up shows: the value, or the last colour while there is none.
  const theme::Hsla& shown() const { return hsla_; }
  // Silent setters: nothing is reported. A grey keeps the hue the strip showed.
  void set_value(std::optional<theme::Hsla> c);
  void set_rgb(std::optional<std::uint32_t> rgb);

  bool popup_open() const { return popup_ != nullptr; }
  QWidget* popup() const { return popup_; }
  void open_popup();
  void close_popup();

  // The user chose `c` in the pop-up: taken and reported.
  void pick(std::optional<theme::Hsla> c);

  QSize sizeHint() const override { return {22, 22}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void moveEvent(QMoveEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  void place_popup();
  void show_in_swatch();
  Clock::time_point now() const { return clock_ ? clock_() : Clock::now(); }

  std::string id_;
  const UiPalette& palette_;
  theme::Hsla hsla_{0, 1, 0.5f, 1};
  bool has_ = false;
  std::optional<std::string> none_label_;
  OnChange on_change_;
  std::function<Clock::time_point()> clock_;
  std::optional<Clock::time_point> closed_outside_at_;
  bool pressed_ = false;
  QPointer<QWidget> popup_;
};

}  // namespace tarnwick::ui
