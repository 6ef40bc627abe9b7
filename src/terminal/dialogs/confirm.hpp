#pragma once

// The one confirmation dialog: questions, notices and small choices. Built as a value with
// chained setters, then made shared (`std::make_shared<Confirm>(std::move(c))`) and pushed on a
// window's stack. Every answer, from a button, Enter, Escape or the close button, is one
// ConfirmEvent; the subscriber removes the dialog.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/ui/styles.hpp"

namespace tarnwick::ui::controls {
class Button;
class Checkbox;
}  // namespace tarnwick::ui::controls

namespace tarnwick::dialogs::confirm {

struct Accept {
  bool remember = false;
  bool operator==(const Accept&) const = default;
};
struct Cancel {
  bool operator==(const Cancel&) const = default;
};
struct Decline {
  bool remember = false;
  bool operator==(const Decline&) const = default;
};
struct Action {
  const char* id;
  bool operator==(const Action& o) const { return std::string_view(id) == o.id; }
};
using ConfirmEvent = std::variant<Accept, Cancel, Decline, Action>;

// Builds the body anew from the palette each time the card is rendered.
using Body = std::function<QWidget*(const ui::UiPalette&)>;

class Confirm final : public Dialog, public std::enable_shared_from_this<Confirm> {
 public:
  using Event = ConfirmEvent;

  struct Extra {
    enum Kind { Action, Remember, Check } kind;
    const char* action_id;  // Action only
    std::string label;
  };
  struct AcceptButton {
    const char* id;
    std::string label;
    ui::Btn kind;
  };
  struct DeclineButton {
    const char* id;
    std::string label;
  };

  explicit Confirm(std::string title, float width = 460);
  Confirm(Confirm&&) noexcept;
  ~Confirm() override;

  // Each setter returns the dialog, so calls chain on a temporary or on a named value.
  Confirm& subtitle(std::string text) &;
  Confirm& body(Body builder) &;
  Confirm& accept(const char* id, std::string label, ui::Btn kind) &;
  Confirm& decline(const char* id, std::string label) &;
  Confirm& action(const char* id, std::string label) &;
  Confirm& accept_and_remember(std::string label) &;
  Confirm& checkbox(std::string label) &;
  Confirm& danger() &;
  Confirm& no_cancel() &;
  Confirm& no_enter() &;
  Confirm& require_check() &;
  Confirm&& subtitle(std::string text) && { return std::move(subtitle(std::move(text))); }
  Confirm&& body(Body builder) && { return std::move(body(std::move(builder))); }
  Confirm&& accept(const char* id, std::string label, ui::Btn kind) && {
    return std::move(accept(id, std::move(label), kind));
  }
  Confirm&& decline(const char* id, std::string label) && {
    return std::move(decline(id, std::move(label)));
  }
  Confirm&& action(const char* id, std::string label) && {
    return std::move(action(id, std::move(label)));
  }
  Confirm&& accept_and_remember(std::string label) && {
    return std::move(accept_and_remember(std::move(label)));
  }
  Confirm&& checkbox(std::string label) && { return std::move(checkbox(std::move(label))); }
  Confirm&& danger() && { return std::move(danger()); }
  Confirm&& no_cancel() && { return std::move(no_cancel()); }
  Confirm&& no_enter() && { return std::move(no_enter()); }
  Confirm&& require_check() && { return std::move(require_check()); }

  content::Emitter<ConfirmEvent>& events() { return *events_; }

  const std::string& title() const { return title_; }
  const std::optional<std::string>& subtitle_text() const { return subtitle_; }
  const std::vector<Extra>& extras() const { return extras_; }
  const std::optional<AcceptButton>& accept_button() const { return accept_; }
  const std::optional<DeclineButton>& decline_button() const { return decline_; }
  float width() const { return width_; }
  bool has_danger() const { return danger_; }
  bool ticked() const { return ticked_; }
  bool shows_cancel() const { return show_cancel_; }
  bool enter_off() const { return no_enter_; }
  bool requires_check() const { return require_check_; }
  // Whether a press on the accept button answers now.
  bool accept_allowed() const { return !require_check_ || ticked_; }

  // Flips the check state (every check box of the dialog shows it) and redraws.
  void toggle();

  void focus() override {}
  bool has_fields() const override { return false; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override;
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  void emit_event(ConfirmEvent e);

  std::string title_;
  std::optional<std::string> subtitle_;
  std::shared_ptr<const Body> body_;
  std::vector<Extra> extras_;
  std::optional<AcceptButton> accept_;
  std::optional<DeclineButton> decline_;
  float width_;
  bool danger_ = false;
  bool ticked_ = false;
  bool show_cancel_ = true;
  bool no_enter_ = false;
  bool require_check_ = false;
  std::unique_ptr<content::Emitter<ConfirmEvent>> events_;
  // The rendered controls whose look follows the state.
  std::vector<QPointer<ui::controls::Checkbox>> boxes_;
  QPointer<ui::controls::Button> accept_widget_;
};

}  // namespace tarnwick::dialogs::confirm

namespace tarnwick::dialogs {
using confirm::Confirm;
using confirm::ConfirmEvent;
}  // namespace tarnwick::dialogs
