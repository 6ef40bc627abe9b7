#pragma once

// The dialog in which a private key's text is pasted to go into the vault like an imported key
// file: OpenSSH, PEM (PKCS#1, PKCS#8) and PuTTY keys, recognised while typing, with an optional
// name and, for an encrypted key, an optional passphrase that is checked before it is accepted.
// It stores nothing: its owner does that with what the event carries.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "ssh/keys.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/ui/secret_field.hpp"

class QLineEdit;
class QPlainTextEdit;

namespace tarnwick::ui {
namespace controls {
class Button;
class Text;
}  // namespace controls
}  // namespace tarnwick::ui

namespace tarnwick::dialogs::paste_key {

// The key text has no surrounding white space; the passphrase is there only when the key is
// encrypted and the typed passphrase opened it.
struct Paste {
  std::string name;
  base::SecretBytes text;
  std::optional<base::SecretBytes> passphrase;
};
struct Cancel {};
using PasteKeyEvent = std::variant<Paste, Cancel>;

namespace recognized {
struct Empty {};
struct NotAKey {};
}  // namespace recognized
using Recognized = std::variant<recognized::Empty, recognized::NotAKey, ssh::KeySummary>;

// "ED25519 · SHA256:…(19)… · comment · passphrase", or "Encrypted PEM key" alone.
std::string summary_line(const ssh::KeySummary& key);

// Runs `work` away from the UI thread (opening a key with a passphrase may derive a key at a
// cost the key file chooses) and hands its answer to `done` on the UI thread.
using Runner = std::function<void(std::function<bool()> work, std::function<void(bool)> done)>;

class PasteKey final : public Dialog, public std::enable_shared_from_this<PasteKey> {
 public:
  using Event = PasteKeyEvent;

  // Without a runner the check runs at once (tests that need no thread).
  static std::shared_ptr<PasteKey> make(Runner runner = {});
  ~PasteKey() override;

  content::Emitter<PasteKeyEvent>& events() { return events_; }

  // Follows the text area: empty, not a key, or the key's summary. Clears the error only when
  // the kind of answer changed.
  void recognize();
  // Save, Enter in the name or passphrase field.
  void submit();

  const Recognized& state() const { return recognized_; }
  const std::optional<std::string>& error() const { return error_; }
  bool busy() const { return busy_; }
  QLineEdit* name_input() const { return name_; }
  QPlainTextEdit* text_input() const { return text_; }
  ui::SecretField* passphrase_field() const { return passphrase_; }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  // Enter belongs to the text area (a new line) and the fields.
  void enter() override {}
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  explicit PasteKey(Runner runner);
  void send(PasteKeyEvent e);
  std::string key_text_now() const;
  void fit_text_rows();

  Runner runner_;
  Recognized recognized_;
  std::optional<std::string> error_;
  bool busy_ = false;
  QPointer<QLineEdit> name_;
  QPointer<QPlainTextEdit> text_;
  QPointer<ui::SecretField> passphrase_;
  QPointer<ui::controls::Text> formats_, invalid_, summary_, error_line_;
  QPointer<QWidget> summary_row_, passphrase_block_;
  QPointer<ui::controls::Button> save_, working_;
  content::Emitter<PasteKeyEvent> events_;
};

}  // namespace tarnwick::dialogs::paste_key

namespace tarnwick::dialogs {
using paste_key::PasteKey;
using paste_key::PasteKeyEvent;
}  // namespace tarnwick::dialogs
