#pragma once

// Turning an extension on: what it will be able to do, what runs by itself, the risk, and a
// sentence to type before "Turn on" answers. The dialog writes nothing; whoever opened it
// records the grant.

#include <QPointer>

#include <memory>
#include <string>
#include <variant>

#include "config/extensions.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

class QLineEdit;

namespace tarnwick::ui::controls {
class Button;
}

namespace tarnwick::dialogs::extension_consent {

struct Accept {};
struct Cancel {};
using ConsentEvent = std::variant<Accept, Cancel>;

// Whether the typed text is the sentence of the current language, blanks around it aside.
bool typed_ok(const std::string& typed);
// The subtitle: version and author when given, then the folder.
std::string subtitle(const config::extensions::Manifest& manifest);

class ExtensionConsent final : public Dialog,
                               public std::enable_shared_from_this<ExtensionConsent> {
 public:
  using Event = ConsentEvent;

  static std::shared_ptr<ExtensionConsent> make(config::extensions::Manifest manifest,
                                                bool changed);
  ~ExtensionConsent() override;

  content::Emitter<ConsentEvent>& events() { return events_; }
  const config::extensions::Manifest& manifest() const { return manifest_; }
  bool changed() const { return changed_; }
  bool copied() const { return copied_; }
  QLineEdit* input() const { return input_.data(); }
  // The "Turn on" button and Enter: an answer only while the sentence matches.
  void accept();
  void copy();
  // The "Turn on" button's opacity now: 1, or 0.45 while the sentence does not match.
  double accept_opacity() const;

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override { send(Cancel{}); }
  void enter() override {}
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  ExtensionConsent(config::extensions::Manifest manifest, bool changed);
  void send(ConsentEvent e);

  config::extensions::Manifest manifest_;
  bool changed_;
  bool copied_ = false;
  QPointer<QLineEdit> input_;
  QPointer<ui::controls::Button> accept_button_;
  QPointer<ui::controls::Button> copy_button_;
  content::Emitter<ConsentEvent> events_;
};

}  // namespace tarnwick::dialogs::extension_consent

namespace tarnwick::dialogs {
using extension_consent::ConsentEvent;
using extension_consent::ExtensionConsent;
}  // namespace tarnwick::dialogs
