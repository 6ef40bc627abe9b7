#pragma once

// The crop dialog of the application icon: the user drags and zooms the picture under a fixed
// 280-px square; what the square covers becomes the icon. The dialog draws a display copy of at
// most 1024 px (made by whoever opens it, off the UI thread) and reports only where to cut; the
// cut of the full picture to 256 × 256 is `cut_out`, run where the opener likes.

#include <QImage>
#include <QPointF>
#include <memory>
#include <optional>

#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::dialogs::icon_crop {

inline constexpr float kView = 280;
inline constexpr int kShownMax = 1024;
inline constexpr int kIconSide = 256;
inline constexpr int kMinSide = 64;
inline constexpr float kZoomStep = 1.2f;

// A square of the source picture, in source pixels.
struct Cut {
  int x = 0, y = 0, side = 1;
  bool operator==(const Cut&) const = default;
};

// Where the square stands, in display-copy pixels, and how much it is zoomed.
struct Geometry {
  int source_w = 0, source_h = 0;
  float w = 0, h = 0;  // the display copy
  float scale = 1;     // display-copy pixels per source pixel, at most 1
  float zoom = 1;      // viewport pixels per display-copy pixel
  float x = 0, y = 0;  // the visible square's top left corner

  static Geometry start(int source_w, int source_h);
  // The shorter side of the display copy fills the viewport.
  float z_min() const;
  // 64 source pixels fill the viewport.
  float z_max() const;
  // Zoom into its range, the corner into its free range.
  void clamp();
  // The largest centred square.
  void reset();
  // Zooms keeping the centre of the square where it is.
  void zoom_by(float factor);
  // The square follows a pointer moved by (dx, dy) viewport pixels since it was pressed with
  // the corner at `from`.
  void drag(QPointF from, QPointF moved);
  Cut cut() const;
};

// `source` cut at `c` and resampled to 256 × 256 with a Lanczos-3 filter; RGBA8888.
QImage cut_out(const QImage& source, const Cut& c);
// The display copy: at most 1024 px on its longer side (triangle filter).
QImage display_copy(const QImage& source);

// What the dialog reports: where to cut when the user saved, nothing when they cancelled.
struct IconCropEvent {
  std::optional<Cut> cut;
};

class IconCrop final : public Dialog, public std::enable_shared_from_this<IconCrop> {
 public:
  using Event = IconCropEvent;

  // `source` has at least 64 px on each side; `shown` is its `display_copy`.
  IconCrop(QImage source, QImage shown);
  ~IconCrop() override;

  content::Emitter<IconCropEvent>& events() { return events_; }
  const Geometry& geometry() const { return geometry_; }
  const QImage& source() const { return source_; }
  const QImage& shown() const { return shown_; }
  bool dragging() const { return drag_.has_value(); }

  void zoom_by(float factor);
  void reset();
  // The pointer in viewport pixels; `held` whether the left button is still down.
  void press(QPointF at);
  void move(QPointF at, bool held);
  void release();
  // One wheel event: only the sign of the vertical delta counts.
  void wheel(float dy);
  // The 256² result of the current square.
  QImage crop() const;
  void save();
  void cancel();

  void focus() override {}
  bool has_fields() const override { return false; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override { cancel(); }
  void enter() override { save(); }

 protected:
  QWidget* render() override;

 private:
  void redraw();

  QImage source_, shown_;
  Geometry geometry_;
  struct Drag {
    QPointF at, from;
  };
  std::optional<Drag> drag_;
  std::vector<QPointer<QWidget>> views_;
  content::Emitter<IconCropEvent> events_;
};

}  // namespace tarnwick::dialogs::icon_crop

namespace tarnwick::dialogs {
using icon_crop::IconCrop;
using icon_crop::IconCropEvent;
}  // namespace tarnwick::dialogs
