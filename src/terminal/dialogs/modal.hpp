#pragma once

// What a window's modal stack knows of a dialog. A dialog never removes itself and never acts on
// the rest of the program: it reports the user's answer through its own event type, and
// whoever opened it removes it from the stack.
//
// Every dialog type derives from `Dialog` and is held by std::shared_ptr; `modal(dialog)` wraps
// that handle as the `ModalView` the stack keeps. `as_any` gives the handle back
// (std::shared_ptr<D> inside the std::any), so the stack can tell "this very dialog of type D".

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace tarnwick::dialogs {

using EntityId = std::uint64_t;

// Process-wide, counting up from 1; never reused.
EntityId next_entity_id();

// One entry of a window's modal stack.
class ModalView {
 public:
  virtual ~ModalView() = default;
  // The dialog's card. The dialog owns it; the layer parents and shows it while the view is on
  // top and takes it back when the view is covered or removed.
  virtual QWidget* element() = 0;
  // Put the keyboard focus into the dialog (its first field).
  virtual void focus() = 0;
  // The dialog focuses its own fields and handles Enter itself.
  virtual bool has_fields() const = 0;
  // The card stands in the vertical centre instead of 110 px below the top.
  virtual bool centered() const = 0;
  // A press on the dimmed area acts as `escape`.
  virtual bool closes_on_outside_click() const = 0;
  virtual void escape() = 0;
  // Enter in a dialog without fields.
  virtual void enter() = 0;
  // std::shared_ptr<D> of the dialog's own type D.
  virtual std::any as_any() const = 0;
  virtual EntityId entity_id() const = 0;
};

// The state side of every dialog type. The card is built once, on first demand, and kept until
// the dialog goes; `refresh` brings it up to date after a change of state.
class Dialog {
 public:
  Dialog();
  Dialog(Dialog&& other) noexcept;
  Dialog& operator=(Dialog&&) = delete;
  Dialog(const Dialog&) = delete;
  virtual ~Dialog();

  EntityId id() const { return id_; }

  virtual void focus() = 0;
  virtual bool has_fields() const = 0;
  virtual bool centered() const = 0;
  virtual bool closes_on_outside_click() const = 0;
  virtual void escape() = 0;
  virtual void enter() = 0;

  // The card, built by `render` the first time it is asked for.
  QWidget* element();
  // Rebuilds the card's content from the state; the default renders it anew.
  virtual void refresh();
  // Whether the card exists (it is built lazily).
  bool built() const { return !host_.isNull(); }

 protected:
  // Builds the card (the frame with this dialog's parts). Called with the host existing.
  virtual QWidget* render() = 0;
  QWidget* host() const { return host_.data(); }

 private:
  EntityId id_;
  // A plain box around the rendered card, so a refresh can swap the card while the layer keeps
  // holding the same widget.
  QPointer<QWidget> host_;
  QPointer<QWidget> card_;
};

template <class D>
class Modal final : public ModalView {
 public:
  explicit Modal(std::shared_ptr<D> dialog) : dialog_(std::move(dialog)) {}
  QWidget* element() override { return dialog_->element(); }
  void focus() override { dialog_->focus(); }
  bool has_fields() const override { return dialog_->has_fields(); }
  bool centered() const override { return dialog_->centered(); }
  bool closes_on_outside_click() const override { return dialog_->closes_on_outside_click(); }
  void escape() override { dialog_->escape(); }
  void enter() override { dialog_->enter(); }
  std::any as_any() const override { return dialog_; }
  EntityId entity_id() const override { return dialog_->id(); }
  const std::shared_ptr<D>& dialog() const { return dialog_; }

 private:
  std::shared_ptr<D> dialog_;
};

template <class D>
std::shared_ptr<ModalView> modal(std::shared_ptr<D> dialog) {
  return std::make_shared<Modal<D>>(std::move(dialog));
}

// The dialog of type D behind a view, or null when the view holds another type.
template <class D>
std::shared_ptr<D> as(const ModalView& view) {
  const std::any a = view.as_any();
  if (const auto* p = std::any_cast<std::shared_ptr<D>>(&a)) return *p;
  return nullptr;
}

// A single-line text input with its initial text and placeholder; not masked, not validated.
QLineEdit* input(const std::string& value, const std::string& placeholder);
// Enter in the input (with any modifiers) runs `on_enter`; any other change of the input (text,
// focus) runs `on_change`, which is the dialog's refresh. The connections die with `context`.
void on_input(QLineEdit* input, QObject* context, std::function<void()> on_enter,
              std::function<void()> on_change);
// Gives the input the keyboard focus, leaving its text, caret and selection alone.
void focus(QLineEdit* input);

}  // namespace tarnwick::dialogs
