#pragma once

// The toasts of one window: a column raised over the window's content, 16 px from its right and
// 38 px from its bottom edge, oldest at the top. It follows the toast list and the window's size,
// and never lies over the card of an open dialog (ui/notice_room.hpp).

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "terminal/app/toasts/toasts.hpp"

namespace tarnwick::app::toast {

// A card is as wide as its text needs, from CARD_WIDTH up to CARD_MAX_WIDTH (and the window's
// room); a longer text wraps at that width.
inline constexpr int CARD_WIDTH = 340;
inline constexpr int CARD_MAX_WIDTH = 480;
inline constexpr int RIGHT_GAP = 16;
inline constexpr int BOTTOM_GAP = 38;
inline constexpr int CARD_SPACING = 8;

// The lines a card shows of a notice's body in a text column `width` px wide: each line of the
// body wrapped, four lines at most.
std::vector<QString> body_lines(const Notice& notice, int width);

// One toast: icon, title, body of at most four lines and the optional action label. `most` is
// the widest it may grow.
class Card : public QWidget {
 public:
  Card(Toast toast, std::uint64_t window_id, Toasts& list, int most, QWidget* parent);
  std::uint64_t id() const { return toast_.id; }
  const Toast& toast() const { return toast_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int text_width() const;
  std::vector<QString> title_lines() const;
  std::vector<QString> body_lines() const;

  Toast toast_;
  int width_;
  std::uint64_t window_id_;
  Toasts& list_;
};

class ToastLayer : public QWidget {
 public:
  // `is_current`: whether this window shows the toasts that name no window.
  ToastLayer(QWidget* window, std::uint64_t window_id, std::function<bool()> is_current,
             Toasts& list);

  // Rebuilds the cards from the list; called on every change of the list.
  void refresh();
  std::vector<Card*> cards() const;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void place();
  // Hears the open dialog's card move, resize, show and go.
  void watch_card();

  std::uint64_t window_id_;
  std::function<bool()> is_current_;
  Toasts& list_;
  std::vector<QPointer<Card>> cards_;
  QPointer<QWidget> watched_card_;
  QRect wanted_;
  Toasts::Observation observation_;
};

}  // namespace tarnwick::app::toast
