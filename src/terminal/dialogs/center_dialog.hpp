#pragma once

// A window's connection centre shown in a large card, for windows in mini mode. The dialog
// borrows the window's centre widget for as long as it is shown and gives it back when it goes;
// the centre keeps reporting to the shell as it does inside the window.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <QPointer>

#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::dialogs::center_dialog {

// What the dialog and the shell ask of a connection centre; a placeholder ignores it.
class CenterSurface {
 public:
  virtual ~CenterSurface() = default;
  // Lays the centre out for this width instead of the window's; none: the window's again.
  virtual void fit_width(std::optional<float> width) = 0;
  // Shows this group in the sidebar (the empty text: connections without a group).
  virtual void select_group(const std::string& group) = 0;
};

// The card's size for a window content of w × h logical pixels.
struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};
Size card_size(int w, int h);

struct CloseRequest {
  bool operator==(const CloseRequest&) const = default;
};
using CenterDialogEvent = std::variant<CloseRequest>;

class CenterDialog final : public Dialog, public std::enable_shared_from_this<CenterDialog> {
 public:
  using Event = CenterDialogEvent;

  // `give_back` takes the centre widget home when the dialog lets it go.
  static std::shared_ptr<CenterDialog> make(QWidget* center,
                                            std::function<void(QWidget*)> give_back);
  ~CenterDialog() override;

  content::Emitter<CenterDialogEvent>& events() { return events_; }
  QWidget* center() const { return center_; }
  // Lets the centre go home (laid out for its window again); done when the dialog closes, and
  // at the latest when it is dropped.
  void give_back();
  // Sizes the card for the window it is shown in and tells the centre the width.
  void fit(int window_w, int window_h);

  void focus() override {}
  bool has_fields() const override { return false; }
  bool centered() const override { return true; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}

 protected:
  QWidget* render() override;

 private:
  CenterDialog(QWidget* center, std::function<void(QWidget*)> give_back)
      : center_(center), give_back_(std::move(give_back)) {}
  void send(CenterDialogEvent e);

  QPointer<QWidget> center_;
  std::function<void(QWidget*)> give_back_;
  QPointer<QWidget> card_;
  content::Emitter<CenterDialogEvent> events_;
};

}  // namespace tarnwick::dialogs::center_dialog

namespace tarnwick::dialogs {
using center_dialog::CenterDialog;
using center_dialog::CenterDialogEvent;
using center_dialog::CenterSurface;
}  // namespace tarnwick::dialogs
