#pragma once

// The widget that covers a window while its stack holds a view: the dimmed background, the
// card in its box, the pointer and keyboard capture.

#include <QPointer>
#include <QWidget>
#include <vector>

#include "terminal/dialogs/modal.hpp"

namespace tarnwick::modals {

class Stack;

// The box around the top card: the drag handle and the container Tab stays in.
class CardBox : public QWidget {
 public:
  explicit CardBox(QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  bool event(QEvent*) override;

 private:
  Stack* stack() const;
};

class Layer : public QWidget {
 public:
  Layer(Stack& stack, QWidget* window);

  // The stack is going: the layer, deleted later, answers nothing from now on.
  void detach() { stack_ = nullptr; }
  Stack* stack() const { return stack_; }

  CardBox* box() const { return box_; }
  // Shows `view`'s card in the box and hides the one shown before; `entering` plays the entry
  // animation (a new push, not a view uncovered by a pop). A covered card stays in the box,
  // hidden, until its view leaves the stack: moving a card in and out of the box restyles every
  // widget in it.
  void show_view(dialogs::ModalView& view, bool entering);
  // Takes the view's card out of the box; the card stays its dialog's.
  void release(const dialogs::ModalView& view);
  // Takes every card out of the box.
  void release_card();
  // Places the card box from the window size, the top view's answers and its drag offset.
  void relayout();

  // Pointer moves seen by the layer or the card box, in layer coordinates.
  void pointer_moved(QPointF pos, bool left_held);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  bool event(QEvent*) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // A card in the box, shown or covered.
  struct Slot {
    const dialogs::ModalView* view;
    QPointer<QWidget> card;
    QPointer<QWidget> wrapper;  // the entry animation's column around the card, if it entered
    QWidget* outer() const { return wrapper ? wrapper.data() : card.data(); }
  };
  void release(std::size_t slot);

  Stack* stack_;
  CardBox* box_;
  std::vector<Slot> slots_;
  QPointer<QWidget> shown_;  // the top view's card
};

}  // namespace tarnwick::modals
