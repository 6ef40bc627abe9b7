#pragma once

// The modal form that creates or edits one saved SSH, telnet or serial connection. It owns what
// the user edits and, on a save that passes its checks, hands the assembled connection with the
// typed secret to the shell; it never writes the catalogue, the vault or any file and never
// closes itself.
//
// Every input is made once and lives as long as the form, whatever protocol or page is shown:
// the card is rebuilt only when what it shows changes shape (protocol, login kind, page, a menu,
// the connect-script rows), and the same inputs are put into the new card, so their text, caret
// and focus survive. Texts that follow typing (the secret's hint) change in place.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "config/connections.hpp"
#include "session/credentials/credentials.hpp"
#include "terminal/dialogs/connection_form/key_slot.hpp"
#include "terminal/dialogs/connection_form/model.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/ui/styles.hpp"

class QLineEdit;
class QPlainTextEdit;

namespace tarnwick::store {
class Store;
}
namespace tarnwick::ui {
class SecretField;
namespace controls {
class Text;
class Toggle;
}  // namespace controls
}  // namespace tarnwick::ui
namespace tarnwick::dialogs::network_field {
class NetworkField;
}

namespace tarnwick::dialogs::connection_form {

namespace event {
struct Saved {
  std::optional<session::credentials::FormSecret> secret;
  config::Connection connection;
  bool connect = false;
  bool forget = false;
};
struct ImportKey {
  std::filesystem::path path;
};
struct PasteKey {};
struct Delete {
  std::uint64_t id = 0;
};
struct ManageProxies {};
struct NewCredential {};
struct EditCredential {
  std::uint64_t id = 0;
};
struct SaveAsCredential {
  std::string label;
  std::optional<base::SecretBytes> secret;
  config::Credential credential;
};
struct Cancel {};
}  // namespace event
using FormEvent = std::variant<event::Saved, event::ImportKey, event::PasteKey, event::Delete,
                               event::ManageProxies, event::NewCredential, event::EditCredential,
                               event::SaveAsCredential, event::Cancel>;

using Clock = std::function<TimePoint()>;
using PortLister = std::function<std::vector<std::string>()>;

// What the opener hands the form.
struct Opener {
  std::optional<config::Connection> editing;
  std::optional<config::Connection> prefill;
  std::uint64_t new_id = 1;
  std::string group;
  std::vector<std::string> groups;
  std::vector<config::StoredKey> keys;
  bool has_password = false, has_passphrase = false;
};

class ConnectionForm final : public Dialog, public std::enable_shared_from_this<ConnectionForm> {
 public:
  using Event = FormEvent;

  static std::shared_ptr<ConnectionForm> make(Opener opener, store::Store& store);
  ~ConnectionForm() override;

  // The extensions whose connect scripts the form offers to turn off; once, after `make`.
  ConnectionForm& with_scripts(std::vector<ConnectScript> scripts);
  // The clock of the drop-downs' reopen guard and the serial port listing, for tests.
  void set_clock(Clock clock) { clock_ = std::move(clock); }
  void set_port_lister(PortLister lister) { ports_ = std::move(lister); }

  content::Emitter<FormEvent>& events() { return events_; }

  void pick_protocol(Proto protocol);
  void pick_auth(config::AuthKind kind);
  void use_credential(std::uint64_t id);
  void go(Page page);
  void fail(std::string message);
  void submit(bool connect);
  void save_as_credential();
  void flip_remember();
  void flip_forget();
  void toggle_group();
  void toggle_auth();
  void toggle_credential();
  void toggle_serial(SerialList which);
  void look_again();
  void flip_script(const std::string& id, bool was_on);

  const FormState& state() const { return state_; }
  const config::Credential* chosen_credential() const;
  Inputs inputs() const;
  // The form's inputs, for the shell's key flows and for tests.
  QLineEdit* input(const char* which) const;
  QPlainTextEdit* startup() const;
  ui::SecretField* secret() const;
  KeySlot& key_slot() { return *key_; }
  network_field::NetworkField& network() { return *network_; }
  const std::vector<std::string>& detected_ports() const { return detected_ports_; }
  // How often the card was built; stays put while only typed text changes.
  int builds() const { return builds_; }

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
  ConnectionForm(Opener opener, store::Store& store);
  void wire();
  void send(FormEvent e);
  void typed();
  void apply(const Change& change);
  std::string shape() const;
  void rebuild();
  void close_popups();
  void drop_later(QWidget* anchor, const char* id, QWidget* list, int min_width,
                  const ui::UiPalette& p, std::function<void()> on_outside);
  TimePoint now() const;
  std::vector<QWidget*> persistent() const;

  QWidget* nav(const ui::UiPalette& p);
  QWidget* page_basic(const ui::UiPalette& p);
  QWidget* login_card(const ui::UiPalette& p);
  std::vector<QWidget*> serial_cards(const ui::UiPalette& p);
  QWidget* combo(SerialList which, const ui::UiPalette& p);
  QWidget* group_field(const ui::UiPalette& p);
  QWidget* swatches(const ui::UiPalette& p);
  QWidget* script_rows(const ui::UiPalette& p);
  // Shows the rows of the scripts that match the name, group and protocol as they are now.
  void update_scripts();
  QWidget* credential_block(const ui::UiPalette& p);
  QWidget* secret_block(const ui::UiPalette& p);
  QWidget* auto_block(const ui::UiPalette& p);

  store::Store& store_;
  FormState state_;
  KeyValue opening_key_;
  std::vector<ConnectScript> scripts_;
  std::vector<std::string> detected_ports_;
  Clock clock_;
  PortLister ports_;

  QPointer<QLineEdit> name_, group_, host_, port_, user_, short_, note_, serial_port_, serial_baud_;
  QPointer<QPlainTextEdit> startup_;
  QPointer<ui::SecretField> password_;
  std::unique_ptr<KeySlot> key_;
  std::unique_ptr<network_field::NetworkField> network_;

  std::string shown_shape_;
  int builds_ = 0;
  bool rebuilding_ = false, rebuild_queued_ = false;
  // The error shown is the form's own check's (not one the shell reported), so it goes once the
  // fields no longer give it.
  bool checked_error_ = false;
  std::vector<QPointer<QWidget>> popups_;
  QPointer<ui::controls::Text> secret_hint_;
  // One row per offered script, made once: typing a name only shows and hides them.
  struct ScriptRow {
    QPointer<QWidget> row;
    QPointer<ui::controls::Text> label, hint;
    QPointer<ui::controls::Toggle> toggle;
  };
  std::vector<ScriptRow> script_widgets_;
  QPointer<QWidget> scripts_host_;
  content::Subscription store_sub_;
  content::Emitter<FormEvent> events_;
};

}  // namespace tarnwick::dialogs::connection_form

namespace tarnwick::dialogs {
using connection_form::ConnectionForm;
using connection_form::FormEvent;
}  // namespace tarnwick::dialogs
