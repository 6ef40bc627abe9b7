#pragma once

// The dialog that adds a saved proxy or edits one: name, kind, address, an optional user and
// that user's password (which goes to the vault, never into the catalogue), and the certificate
// of an HTTPS proxy the user once chose to trust. It reports what was typed; the shell writes
// the catalogue and the vault.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <QPointer>

#include "base/result.hpp"
#include "base/secret_bytes.hpp"
#include "config/proxy.hpp"
#include "i18n/keys.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

class QLineEdit;

namespace tarnwick::ui {
class SecretField;
namespace controls {
class Text;
}
}  // namespace tarnwick::ui

namespace tarnwick::dialogs::proxy_form {

using config::network::Proxy;
using config::network::ProxyKind;

namespace event {
struct Saved {
  Proxy proxy;
  std::optional<base::SecretBytes> password;
  bool forget_password = false;
};
struct Cancelled {};
}  // namespace event
using ProxyFormEvent = std::variant<event::Saved, event::Cancelled>;

std::uint16_t default_port(ProxyKind kind);
// The port text after the kind changes from `from` to `to`: a port that was empty or the old
// kind's default becomes the new default; any other stays.
std::string port_for_kind(const std::string& port, ProxyKind from, ProxyKind to);

struct Typed {
  std::string name, host, port, user;
  bool password_typed = false;
};
// The proxy to save and whether the typed password goes with it, or the message id.
struct Checked {
  Proxy proxy;
  bool send_password = false;
  bool forget_password = false;
};
base::Result<Checked, i18n::Key> check(std::uint64_t id, ProxyKind kind, const Typed& typed,
                                       const std::optional<std::string>& trusted_cert,
                                       bool forget_password);
// "A1B2C3D4E5F60718…" of a remembered fingerprint.
std::string cert_short(const std::string& fingerprint);

class ProxyForm final : public Dialog, public std::enable_shared_from_this<ProxyForm> {
 public:
  using Event = ProxyFormEvent;

  static std::shared_ptr<ProxyForm> make(std::optional<Proxy> proxy, std::uint64_t new_id,
                                         bool has_saved_password);
  ~ProxyForm() override;

  content::Emitter<ProxyFormEvent>& events() { return events_; }

  void submit();
  void set_kind(ProxyKind kind);
  void flip_forget();
  void forget_cert();
  // A message of the shell (a failed write), shown like a refused save.
  void set_error(std::string message) {
    error_ = std::move(message);
    refresh();
  }

  std::uint64_t id() const { return id_; }
  ProxyKind kind() const { return kind_; }
  bool forget_password() const { return forget_; }
  const std::optional<std::string>& trusted_cert() const { return cert_; }
  const std::optional<std::string>& error() const { return error_; }
  i18n::Key password_hint() const;
  QLineEdit* name_input() const;
  QLineEdit* host_input() const;
  QLineEdit* port_input() const;
  QLineEdit* user_input() const;
  ui::SecretField* password() const;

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
  ProxyForm(std::optional<Proxy> proxy, std::uint64_t new_id, bool has_saved_password);
  void send(ProxyFormEvent e);
  void update_hint();

  std::uint64_t id_;
  bool editing_;
  ProxyKind kind_ = ProxyKind::Http;
  bool has_saved_;
  bool forget_ = false;
  std::optional<std::string> cert_;
  std::optional<std::string> error_;
  QPointer<QLineEdit> name_, host_, port_, user_;
  QPointer<ui::SecretField> password_;
  QPointer<ui::controls::Text> hint_;
  content::Emitter<ProxyFormEvent> events_;
};

}  // namespace tarnwick::dialogs::proxy_form

namespace tarnwick::dialogs {
using proxy_form::ProxyForm;
using proxy_form::ProxyFormEvent;
}  // namespace tarnwick::dialogs
