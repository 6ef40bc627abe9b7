#pragma once

// The form that creates or edits one login credential: a name, a user name, a password or a
// private key, and a note. The secret itself never goes into the catalogue: the form hands what
// was typed (and the wish to forget what the vault holds) to its owner in its event, and never
// reads or writes the vault or any file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "config/credential.hpp"
#include "terminal/dialogs/credential_summary.hpp"
#include "terminal/dialogs/key_picker.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/ui/secret_field.hpp"

class QLineEdit;

namespace tarnwick::ui {
namespace controls {
class SegmentedChoice;
class Text;
}  // namespace controls
}  // namespace tarnwick::ui

namespace tarnwick::dialogs::credential_form {

namespace event {
// The credential as typed (trimmed; no key for the password kind), the typed secret when the
// field was not empty, and whether what the vault holds for the current kind is to go.
struct Save {
  config::Credential credential;
  std::optional<base::SecretBytes> secret;
  bool forget = false;
};
struct ImportKey {
  std::filesystem::path path;
};
struct PasteKey {};
struct Cancel {};
}  // namespace event
using CredentialFormEvent =
    std::variant<event::Save, event::ImportKey, event::PasteKey, event::Cancel>;

class CredentialForm final : public Dialog, public std::enable_shared_from_this<CredentialForm> {
 public:
  using Event = CredentialFormEvent;

  // `saved_password` / `saved_passphrase`: the vault holds that secret for the credential (or,
  // for one made from a connection, for the connection).
  static std::shared_ptr<CredentialForm> make(config::Credential credential, bool editing,
                                              std::size_t used_by, bool saved_password,
                                              bool saved_passphrase,
                                              std::vector<config::StoredKey> keys);
  ~CredentialForm() override;

  content::Emitter<CredentialFormEvent>& events() { return events_; }

  // Made from a saved connection: names it, and fills the secret field with its secret.
  void made_from(std::string connection_name, std::optional<base::SecretBytes> secret);
  // Checks the input and emits `Save`; a failed rule shows its message and emits nothing.
  void submit();
  void set_kind(config::CredentialKind kind);
  void toggle_forget();

  config::CredentialKind kind() const { return kind_; }
  bool forget() const { return forget_; }
  const std::optional<std::string>& error() const { return error_; }
  // The note under the secret field as it reads now.
  std::string note() const;
  std::string title() const;
  std::string subtitle() const;
  QLineEdit* name_input() const { return name_; }
  QLineEdit* user_input() const { return user_; }
  QLineEdit* note_input() const { return note_input_; }
  key_picker::KeyPicker* picker() const { return picker_; }
  ui::SecretField* secret_field() const { return secret_; }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  CredentialForm(config::Credential credential, bool editing, std::size_t used_by,
                 bool saved_password, bool saved_passphrase, std::vector<config::StoredKey> keys);
  void send(CredentialFormEvent e);
  bool saved_now() const;
  // Replaces the secret field's text (the old one is wiped); the field then reports a change.
  void put_secret(const base::SecretBytes& secret);

  std::uint64_t id_;
  config::CredentialKind kind_;
  bool editing_;
  std::size_t used_by_;
  bool saved_password_, saved_passphrase_;
  bool forget_ = false;
  std::optional<std::string> from_;
  std::optional<std::string> error_;

  QPointer<QLineEdit> name_, user_, note_input_;
  QPointer<key_picker::KeyPicker> picker_;
  QPointer<ui::SecretField> secret_;
  QPointer<ui::controls::SegmentedChoice> kinds_;
  QPointer<QWidget> key_block_, saved_row_;
  QPointer<ui::controls::Text> secret_label_, saved_text_, forget_link_, note_, error_line_;
  std::vector<content::Subscription> subscriptions_;
  content::Emitter<CredentialFormEvent> events_;
};

}  // namespace tarnwick::dialogs::credential_form

namespace tarnwick::dialogs {
using credential_form::CredentialForm;
using credential_form::CredentialFormEvent;
}  // namespace tarnwick::dialogs
