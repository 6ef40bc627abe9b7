#pragma once

// Shows the vault's recovery code: once when it was made, when the user must confirm having
// kept it before the view lets go, or again on request, when it closes at once.

#include <memory>
#include <string>
#include <string_view>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/dialogs/vault_parts.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::ui::controls {
class Checkbox;
}

namespace tarnwick::dialogs::vaults {

class TwoStateButton;

// The user is done with the code.
struct RecoveryEvent {};

class RecoveryView final : public Dialog, public std::enable_shared_from_this<RecoveryView> {
 public:
  using Event = RecoveryEvent;
  // `review`: shown again from the settings, not for the first time.
  static std::shared_ptr<RecoveryView> make(std::string_view code, bool review);

  content::Emitter<RecoveryEvent>& events() { return events_; }

  // Done, Escape and the close button alike: only once the code is confirmed as saved.
  void done();
  void copy();
  void set_saved(bool on);

  std::string_view code() const { return code_.view(); }
  bool review() const { return review_; }
  bool saved() const { return saved_; }
  bool copied() const { return copied_; }
  const TwoStateButton* copy_button() const { return copy_.data(); }
  const QWidget* done_button() const { return done_.data(); }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override { done(); }
  void enter() override {}
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  RecoveryView(std::string_view code, bool review);

  base::SecretBytes code_;
  bool review_ = false;
  bool saved_ = false;
  bool copied_ = false;
  QPointer<QWidget> focus_;
  QPointer<ui::controls::Checkbox> box_;
  QPointer<TwoStateButton> copy_;
  QPointer<QWidget> done_;
  content::Emitter<RecoveryEvent> events_;
};

}  // namespace tarnwick::dialogs::vaults

namespace tarnwick::dialogs {
using vaults::RecoveryEvent;
using vaults::RecoveryView;
}  // namespace tarnwick::dialogs
