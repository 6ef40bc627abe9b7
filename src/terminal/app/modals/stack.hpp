#pragma once

// The modal dialogs of one window.
//
// How the shell uses it (one line per shell operation; keep one Stack per window id, made on
// the first push for that window and dropped when the window closes):
//
//   Shell::push_view(view, window)    stack(window).push(std::move(view));
//   Shell::pop(window)                if (auto* s = find(window)) s->pop(); else <blur, focus tab>
//   Shell::focus_top(window)          if (auto* s = find(window)) s->focus_top(); else <same>
//   Shell::close_modal<T>(d, window)  auto* s = find(window); return s && s->close_modal(d);
//   Shell::is_top<T>(id, window)      auto* s = find(window); return s && s->is_top<T>(id);
//   Shell::modals_of<T>()             for each stack: append s.of<T>();
//   Shell::close_view(id, window)     any = OR over stacks of s.remove(id); then focus_top(window)
//   Shell::error(window, t, m)        subscriptions.push_back(modals::error(stack(window), t, m));
//   Shell::confirm(window, c, fn)     subscriptions.push_back(modals::confirm(stack(window),
//                                                                  std::move(c), fn));
//   Shell::sub_in(window, view, fn)   subscriptions.push_back(modals::sub_in(window, view, fn));
//   key bindings                      skip while !stack.empty()
//
// (`modals::error`, `modals::confirm` are in "terminal/app/modals/error.hpp"; `modals::sub_in`
// in "terminal/app/modals/sub_in.hpp".)
//
// Give each new stack `set_focus_behind` (what gets the focus when the stack is empty: the active
// tab of the active workspace) and `set_on_change` (redraw / notify the shell's observers).
//
// The layer is a raised child of the window covering all of it while the stack holds a view:
// it dims the window, draws only the top view's card, takes the pointer (nothing behind gets a
// press, hover or wheel) and the keyboard (Escape, Enter for views without fields, Tab kept
// inside the card; window shortcuts do not fire while it is up).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>

#include "terminal/dialogs/modal.hpp"

class QWidget;

namespace tarnwick::modals {

using dialogs::EntityId;
using dialogs::ModalView;

class Layer;

// The drag state of one window's dialogs; logical pixels in window coordinates.
class Moves {
 public:
  struct Offset {
    const void* view;
    float x, y;
  };
  struct Drag {
    const void* view;
    float px, py;  // pointer at the press
    float sx, sy;  // the view's offset at the press
  };
  struct Bounds {
    float x, y, w, h;
  };

  // Only this many pixels of the card's top start a drag: the title strip.
  static constexpr float kHeaderDrag = 44;
  // What stays of a card inside the window while it is dragged.
  static constexpr float kKeepX = 80;
  static constexpr float kKeepBottom = 44;

  // (0, 0) when the view was never dragged.
  std::pair<float, float> offset(const void* view) const;
  void forget(const void* view);
  // A left press on the card at (x, y): starts a drag when it lies in the header strip of the
  // last laid out bounds. Returns whether it did.
  bool press(const void* view, float x, float y);
  void release() { drag_.reset(); }
  // A pointer move with the left button held or not, in a window of w × h: moves the dragged
  // card and returns whether it moved.
  bool follow(float x, float y, bool left_held, float w, float h);

  bool dragging() const { return drag_.has_value(); }
  const std::vector<Offset>& offsets() const { return offsets_; }
  const std::optional<Bounds>& bounds() const { return bounds_; }
  void set_bounds(Bounds b) { bounds_ = b; }

 private:
  std::vector<Offset> offsets_;
  std::optional<Drag> drag_;
  std::optional<Bounds> bounds_;
};

class Stack {
 public:
  // `window`: the top-level widget the stack's layer covers.
  explicit Stack(QWidget* window);
  ~Stack();
  Stack(const Stack&) = delete;
  Stack& operator=(const Stack&) = delete;

  // Puts the view on top, shows it with its entry animation and focuses it.
  void push(std::shared_ptr<ModalView> view);
  // Removes the top view (if any), forgets its drag offset, focuses what should have the focus
  // now and reports the change, empty or not.
  void pop();
  // The top view's `focus` when it has fields, else the layer; with no view the focus leaves
  // the window and goes to `focus_behind`.
  void focus_top();
  // Removes every view with this entity id from any position; true when any went. Focus and
  // change report are the caller's (the shell re-focuses the window that asked).
  bool remove(EntityId id);

  // Pops only when the top view is this very dialog of type T.
  template <class T>
  bool close_modal(const std::shared_ptr<T>& dialog) {
    if (!is_top<T>(dialog->id())) return false;
    pop();
    return true;
  }
  template <class T>
  bool is_top(EntityId id) const {
    if (views_.empty()) return false;
    auto d = dialogs::as<T>(*views_.back());
    return d && d->id() == id;
  }
  // Every dialog of type T on this stack, bottom first.
  template <class T>
  std::vector<std::shared_ptr<T>> of() const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& v : views_)
      if (auto d = dialogs::as<T>(*v)) out.push_back(std::move(d));
    return out;
  }

  bool empty() const { return views_.empty(); }
  std::size_t size() const { return views_.size(); }
  // Null when empty.
  std::shared_ptr<ModalView> top() const { return views_.empty() ? nullptr : views_.back(); }
  const std::vector<std::shared_ptr<ModalView>>& views() const { return views_; }
  Moves& moves() { return moves_; }
  QWidget* window() const;
  // The layer widget while the stack holds a view, else null.
  QWidget* layer() const;
  // The box around the top card: Tab stays inside it.
  QWidget* card_box() const;

  void set_on_change(std::function<void()> fn) { on_change_ = std::move(fn); }
  void set_focus_behind(std::function<void()> fn) { focus_behind_ = std::move(fn); }

  // Count of pushes on every stack of the run; keys the entry animation.
  static std::uint64_t serial();

  // Empty once the stack is gone: for answers that arrive later.
  std::weak_ptr<Stack*> handle() const { return self_; }

 private:
  friend class Layer;
  void show_top(bool entering);
  void changed();

  QPointer<QWidget> window_;
  QPointer<Layer> layer_;
  std::vector<std::shared_ptr<ModalView>> views_;
  Moves moves_;
  std::function<void()> on_change_;
  std::function<void()> focus_behind_;
  std::shared_ptr<Stack*> self_ = std::make_shared<Stack*>(this);
};

// Moves the window's focus to the next (or previous) element in tab order that lies inside
// `container`, passing over everything outside it without focusing it, and selects the text of
// an input it lands on. Leaves the focus alone when nothing inside can take it.
void cycle_focus(QWidget* container, bool backwards);

}  // namespace tarnwick::modals
