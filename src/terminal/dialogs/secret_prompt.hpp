#pragma once

// The prompt for one secret while a connection is being made: a server's login password, a
// private key's passphrase or a proxy's password, with the choice to remember it once the
// connection succeeds. It only reports what was typed; its owner decides what happens.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::ui {
class SecretField;
namespace controls {
class Checkbox;
class Text;
}  // namespace controls
}  // namespace tarnwick::ui

namespace tarnwick::dialogs::secret_prompt {

// The typed secret is wiped when the event goes.
struct Submit {
  base::SecretBytes secret;
  bool remember = false;
};
struct Cancel {};
using SecretEvent = std::variant<Submit, Cancel>;

class SecretPrompt final : public Dialog, public std::enable_shared_from_this<SecretPrompt> {
 public:
  using Event = SecretEvent;

  // A server password (`passphrase` false; the hint names `user`) or a key passphrase. `name`
  // is the subtitle.
  static std::shared_ptr<SecretPrompt> make(bool passphrase, std::string name, std::string user,
                                            bool remember, std::optional<std::string> error);
  ~SecretPrompt() override;

  // The texts of a proxy's password, for the proxy user. Before the prompt is shown.
  SecretPrompt& for_proxy(const std::string& proxy_user);
  // The remember note names the login credential the secret is saved in.
  SecretPrompt& for_credential(const std::string& credential);
  // One answer for one login, nothing to keep: no remember box, and the note says so.
  SecretPrompt& once();
  // A further step of a login (a one-time code, a second password): titled so, labelled with
  // the server's prompt, and asked once.
  SecretPrompt& further_step(const std::string& server_prompt);
  bool offers_remember() const { return offer_remember_; }
  // The label of the remember box: what it keeps, a password or a passphrase.
  const std::string& remember_label() const { return remember_label_; }

  content::Emitter<SecretEvent>& events() { return events_; }

  // Emits the field's text (a copy) with the remember choice; an empty field emits nothing.
  void submit();
  void set_remember(bool on);
  bool remember() const { return remember_; }
  // The note under the check box as it reads now.
  std::string note() const;
  ui::SecretField* field() const;

  const std::string& title() const { return title_; }
  const std::string& subtitle() const { return subtitle_; }
  const std::string& label() const { return label_; }
  const std::string& hint() const { return hint_; }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}
  // Brings the check box and the note in line; the field keeps what was typed.
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  SecretPrompt(bool passphrase, std::string name, std::string user, bool remember,
               std::optional<std::string> error);
  void send(SecretEvent e);

  QPointer<ui::SecretField> secret_;
  std::optional<std::string> error_;
  std::string title_, subtitle_, label_, hint_, remember_note_, remember_label_;
  bool remember_ = false;
  bool offer_remember_ = true;
  QPointer<ui::controls::Checkbox> box_;
  QPointer<ui::controls::Text> note_;
  content::Emitter<SecretEvent> events_;
};

}  // namespace tarnwick::dialogs::secret_prompt

namespace tarnwick::dialogs {
using secret_prompt::SecretEvent;
using secret_prompt::SecretPrompt;
}  // namespace tarnwick::dialogs
