#pragma once

// What the connection form decides, apart from its widgets: the state it opens with, what a
// change of protocol or login kind does to it, the checks of a save and the connection a save
// assembles. Every text the user typed comes in as an `Inputs` value read from the widgets at
// that moment, so all of it is plain code over texts and the catalogue.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "config/connections.hpp"
#include "config/extensions.hpp"
#include "i18n/keys.hpp"
#include "terminal/model/machine.hpp"

namespace tarnwick::dialogs::connection_form {

using Proto = model::Proto;
using TimePoint = std::chrono::steady_clock::time_point;

enum class Page : std::uint8_t { General = 0, Jump = 1, Proxy = 2 };

// A press outside a drop-down closes it; the click on its own toggle that belongs to the same
// press must not open it again, so a toggle within this time of such a close only closes.
inline constexpr std::chrono::milliseconds kReopenGuard{300};
// The new open flag of a drop-down whose toggle was clicked at `now`.
bool toggled(bool open, const std::optional<TimePoint>& closed_at, TimePoint now);

// The input's text without white space at both ends (Unicode white space).
std::string trimmed(std::string_view text);
// A port of 1..65535 written in decimal digits, one leading "+" allowed.
std::optional<std::uint16_t> parse_port(std::string_view text);
// A positive baud rate that fits in 32 bits, the same way.
std::optional<std::uint32_t> parse_baud(std::string_view text);

// ---- the serial block ----

inline constexpr std::array<std::uint32_t, 10> kBauds{1200,  2400,  4800,   9600,   19200,
                                                      38400, 57600, 115200, 230400, 460800};

enum class SerialList : std::uint8_t { Ports = 0, Bauds = 1, None = 2 };

struct SerialChoice {
  std::uint8_t data_bits = 8;
  config::SerialParity parity = config::SerialParity::None;
  std::uint8_t stop_bits = 1;
  config::SerialFlow flow = config::SerialFlow::None;
  bool local_echo = false;
  config::EnterKey enter = config::EnterKey::Cr;
  SerialList open_list = SerialList::None;
  std::optional<TimePoint> closed_at;

  static SerialChoice from(const config::SerialOptions& o);
  // Opens, closes or (within the guard) keeps closed one of the two lists; true when the port
  // list was opened, which lists the ports afresh.
  bool toggle(SerialList which, TimePoint now);
};

// The serial options of the block, or the message id of the first field that cannot be saved.
base::Result<config::SerialOptions, i18n::Key> serial_value(const SerialChoice& choice,
                                                            std::string_view port,
                                                            std::string_view baud);

// ---- the jump host and the proxy ----

enum class JumpChoice : std::uint8_t { None = 0, Saved = 1, Typed = 2 };
enum class NetMenu : std::uint8_t { None, Jump, Proxy };

struct NetChoice {
  JumpChoice jump = JumpChoice::None;
  std::uint64_t jump_id = 0;
  std::optional<std::uint64_t> proxy;
  bool show_proxy = false;
  NetMenu open = NetMenu::None;
  std::optional<TimePoint> closed_at;

  static NetChoice from(const std::optional<config::Jump>& jump,
                        std::optional<std::uint64_t> proxy);
  void toggle(NetMenu which, TimePoint now);
  // Shows the jump-host card (false) or the proxy card; a real switch closes an open menu.
  void show(bool proxy_card);
  // What the navigation's dots say.
  bool jump_chosen() const { return jump != JumpChoice::None; }
  bool proxy_chosen() const { return proxy.has_value() && jump != JumpChoice::Saved; }
};

struct NetValue {
  std::optional<config::Jump> jump;
  std::optional<std::uint64_t> proxy;
};

// The jump setting and proxy to save, checked against a copy of the catalogue with the
// candidate in it; or the message to show.
base::Result<NetValue, std::string> network_value(const NetChoice& choice,
                                                  std::string_view hops_text,
                                                  const config::Connections& catalogue,
                                                  const config::Connection& candidate);

// A saved connection offered as jump host: every SSH connection but the form's own.
struct JumpCandidate {
  std::uint64_t id = 0;
  std::string name;
  std::string hint;  // user@host, the at sign even without a user
};
std::vector<JumpCandidate> jump_candidates(const config::Connections& catalogue,
                                           std::uint64_t own_id);
// "HTTPS proxy.example:443" beside a proxy in the menu.
std::string proxy_hint(const config::network::Proxy& proxy);

// ---- extension connect scripts ----

struct ConnectScript {
  std::string extension_id;
  std::string extension_name;
  std::vector<config::extensions::ConnectFilter> connect_filters;
};

const char* protocol_word(Proto p);
// The scripts, in list order, one of whose filters matches the name, group and protocol.
std::vector<const ConnectScript*> matching_scripts(std::span<const ConnectScript> scripts,
                                                   std::string_view name, std::string_view group,
                                                   Proto protocol);
bool script_on(const std::vector<std::string>& no_scripts, const std::string& id);
// A click on a script's switch that was drawn `was_on`.
void flip_script(std::vector<std::string>& no_scripts, const std::string& id, bool was_on);

// ---- the form ----

// Every text input of the form, as typed.
struct Inputs {
  std::string name, group, host, port, user, short_name, note, startup;
  std::string serial_port, serial_baud;
  std::string hops;
};

// What the key chooser reports: at most one of the two.
struct KeyValue {
  std::optional<std::filesystem::path> key_path;
  std::optional<std::string> key_id;
  bool empty() const { return !key_path && !key_id; }
};

// The form's state apart from its text inputs.
struct FormState {
  std::uint64_t id = 0;
  std::optional<config::Connection> editing;
  Proto protocol = Proto::Ssh;
  config::AuthKind auth = config::AuthKind::Password;
  std::optional<std::uint64_t> credential;
  config::Color color = config::Color::Amber;
  config::CopyGrant remote_copy = config::CopyGrant::Ask;
  bool log = false;
  std::vector<std::string> no_scripts;
  // When the record the form started from was last connected: a session saved as a
  // connection has been connected already.
  std::optional<std::uint64_t> last_connected;
  std::vector<std::string> groups;
  bool remember_secret = false, forget_secret = false;
  bool has_password = false, has_passphrase = false;
  SerialChoice serial;
  NetChoice net;

  Page page = Page::General;
  bool auth_open = false, group_open = false, credential_open = false;
  std::optional<TimePoint> auth_closed_at, group_closed_at, credential_closed_at;
  std::optional<std::string> error;

  // Closes every drop-down of the form and of its serial block.
  void close_menus();
};

// What a new form shows: its state, its texts and the key the key chooser starts with.
struct Opening {
  FormState state;
  Inputs inputs;
  KeyValue key;
};
// The connection to edit, else the prepared copy, else a new SSH connection with `new_id` in
// `group`. A credential the catalogue no longer holds is not chosen.
Opening open(const std::optional<config::Connection>& editing,
             const std::optional<config::Connection>& prefill, std::uint64_t new_id,
             const std::string& group, std::vector<std::string> groups,
             const config::Connections& catalogue, bool has_password, bool has_passphrase);

// The chosen credential while the catalogue holds it.
const config::Credential* chosen_credential(const FormState& s,
                                            const config::Connections& catalogue);

// What a change did beyond the state: whether anything changed, and whether the secret field
// is to be emptied.
struct Change {
  bool changed = false;
  bool clear_secret = false;
};
// Changes the protocol; the port text follows when it held a default.
Change pick_protocol(FormState& s, Inputs& in, Proto protocol,
                     const config::Connections& catalogue);
Change pick_auth(FormState& s, config::AuthKind kind);
Change use_credential(FormState& s, std::uint64_t id);
// A refused save: back to General with every menu closed and the message shown.
void fail(FormState& s, std::string message);
// The page switch of the navigation.
void go(FormState& s, Page page);

// What a save hands to the shell (the secret itself is read by the widget).
struct Saved {
  config::Connection connection;
  bool take_secret = false;
};
// The checks of a save in their order and the assembled connection. The values the form does
// not edit come from the catalogue's record of the connection as it is now (the copy taken at
// opening only when the record is gone), and a new connection whose id another one took
// meanwhile gets the next free id.
base::Result<Saved, std::string> submit(const FormState& s, const Inputs& in,
                                        const config::Connections& catalogue, const KeyValue& key,
                                        bool secret_typed);

// "Save as credential": the label, the prefilled credential; or the message to show.
struct AsCredential {
  std::string label;
  config::Credential credential;
};
base::Result<AsCredential, std::string> save_as_credential(const FormState& s, const Inputs& in,
                                                           const KeyValue& key);

// ---- texts that follow the state ----

i18n::Key title(const FormState& s);
i18n::Key auth_hint(Proto protocol, config::AuthKind kind);
// The label of the authentication select box, empty when the kind is not offered.
std::string auth_label(Proto protocol, config::AuthKind kind);
std::vector<config::AuthKind> auth_kinds(Proto protocol);
// The hint under the password or passphrase field.
i18n::Key secret_hint(const FormState& s, bool typed);
// The saved-state line of the automatic keys.
i18n::Key auto_saved_line(const FormState& s);
// The two switches of a typed secret, which never both stay set.
void flip_remember(FormState& s);
void flip_forget(FormState& s);
// The first line of the automatic keys: the key files tried, through `tilde`.
std::string auto_keys_line(const std::vector<std::filesystem::path>& keys,
                           const std::function<std::string(const std::string&)>& tilde);
// The offered credentials: all, or for telnet the password ones.
std::vector<const config::Credential*> offered_credentials(const config::Connections& catalogue,
                                                           Proto protocol);

}  // namespace tarnwick::dialogs::connection_form
