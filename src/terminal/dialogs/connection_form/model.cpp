/*
 * Holds the rules of the connection form apart from its widgets. open() turns an edited, prefilled
 * or new connection into a FormState and the text Inputs; the pick, toggle and flip functions
 * change that state; submit() checks state and texts and builds the connection to save. The
 * catalogue is only read, so storing the result and redrawing are left to the caller. Lookups
 * return pointers into the catalogue or the script list, which hold only while those stay
 * unchanged.
 */
#include "terminal/dialogs/connection_form/model.hpp"

#include <QString>

#include "config/host_name.hpp"
#include "i18n/i18n.hpp"
#include "session/startup.hpp"

namespace tarnwick::dialogs::connection_form {

namespace {

using config::AuthKind;
using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

// True if the menu has not been closed yet or kReopenGuard has passed since; exactly the guard
// time counts as passed. A press on a menu's button can first dismiss the menu and then arrive as
// a click, which would open it again without this pause.
bool guard_passed(const std::optional<TimePoint>& closed_at, TimePoint now) {
  return !closed_at || now - *closed_at >= kReopenGuard;
}

// Digits with one optional leading "+", at most `max`.
std::optional<std::uint64_t> parse_unsigned(std::string_view s, std::uint64_t max) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // A lone "+" is refused like an empty text, and so is a second sign, which fails the digit test
  // below.
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so v is at most max when it is next multiplied and cannot wrap in
    // 64 bits for the limits used below. With 65535, "65536" reaches 6553, then 65536, and is
    // refused.
    if (v > max) return std::nullopt;
  }
  return v;
}

// A connection that is neither telnet nor serial counts as SSH.
Proto protocol_of(const config::Connection& c) {
  if (c.telnet()) return Proto::Telnet;
  if (c.serial()) return Proto::Serial;
  return Proto::Ssh;
}

// Telnet's manual login is shown as Auto, and submit() maps it back. A serial connection has no
// login and gets Password, which is then the starting point if the user switches it to another
// protocol.
AuthKind auth_of(const config::Connection& c) {
  if (const auto* s = c.ssh()) return s->auth;
  if (const auto* t = c.telnet()) {
    switch (t->login) {
      case config::TelnetLogin::Manual: return AuthKind::Auto;
      case config::TelnetLogin::Password: return AuthKind::Password;
      case config::TelnetLogin::Credential: return AuthKind::Credential;
    }
  }
  return AuthKind::Password;
}

std::optional<std::uint64_t> credential_of(const config::Connection& c) {
  if (const auto* s = c.ssh()) return s->credential;
  if (const auto* t = c.telnet()) return t->credential;
  return std::nullopt;
}

}  // namespace

// Gives the new open state after a press: an open menu closes regardless of the time, a closed one
// opens only once the guard has passed.
bool toggled(bool open, const std::optional<TimePoint>& closed_at, TimePoint now) {
  return !open && guard_passed(closed_at, now);
}

// Goes through QString so that Unicode spaces, such as a pasted no-break space, are removed too.
// Bytes that are not valid UTF-8 come back as replacement characters.
std::string trimmed(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).trimmed().toStdString();
}

// Accepts 1 to 65535: " +22 " gives 22, while "0", "65536", "22a" and an empty text give nullopt.
// The limit makes the narrowing cast lossless.
std::optional<std::uint16_t> parse_port(std::string_view text) {
  const std::string t = trimmed(text);
  auto v = parse_unsigned(t, 65535);
  if (!v || *v == 0) return std::nullopt;
  return static_cast<std::uint16_t>(*v);
}

// Takes any positive rate that fits 32 bits, not just those in the offered list.
std::optional<std::uint32_t> parse_baud(std::string_view text) {
  const std::string t = trimmed(text);
  auto v = parse_unsigned(t, 0xFFFFFFFFu);
  if (!v || *v == 0) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

// ---- serial ----

SerialChoice SerialChoice::from(const config::SerialOptions& o) {
  // Device and baud are not copied: the form keeps them as text in Inputs, and serial_value()
  // joins the two halves again.
  SerialChoice c;
  c.data_bits = o.data_bits;
  c.parity = o.parity;
  c.stop_bits = o.stop_bits;
  c.flow = o.flow;
  c.local_echo = o.local_echo;
  c.enter = o.enter;
  return c;
}

// Returns true only when the port list has just been opened, so the caller can tell that moment
// from a closing or from the baud list. A press within the guard time leaves both lists closed.
// Opening one list replaces the other, as they share open_list.
bool SerialChoice::toggle(SerialList which, TimePoint now) {
  if (!guard_passed(closed_at, now)) {
    open_list = SerialList::None;
    return false;
  }
  if (open_list == which) {
    open_list = SerialList::None;
    return false;
  }
  open_list = which;
  return which == SerialList::Ports;
}

// Reports the first problem only, the device before the baud rate. The error is a message key,
// which submit() turns into text.
base::Result<config::SerialOptions, i18n::Key> serial_value(const SerialChoice& choice,
                                                            std::string_view port,
                                                            std::string_view baud) {
  config::SerialOptions o;
  o.device = trimmed(port);
  if (o.device.empty()) return base::err(Key::form_serial_device_required);
  auto rate = parse_baud(baud);
  if (!rate) return base::err(Key::form_serial_bad_baud);
  o.baud = *rate;
  o.data_bits = choice.data_bits;
  o.parity = choice.parity;
  o.stop_bits = choice.stop_bits;
  o.flow = choice.flow;
  o.local_echo = choice.local_echo;
  o.enter = choice.enter;
  return o;
}

// ---- network ----

NetChoice NetChoice::from(const std::optional<config::Jump>& jump,
                          std::optional<std::uint64_t> proxy) {
  NetChoice n;
  if (jump) {
    if (const auto* saved = std::get_if<config::Jump::Saved>(&jump->value)) {
      n.jump = JumpChoice::Saved;
      n.jump_id = saved->id;
    } else {
      // The hops themselves are not kept here; open() copies their text into Inputs.
      n.jump = JumpChoice::Typed;
    }
  }
  n.proxy = proxy;
  return n;
}

void NetChoice::toggle(NetMenu which, TimePoint now) {
  if (!guard_passed(closed_at, now)) {
    open = NetMenu::None;
    return;
  }
  open = open == which ? NetMenu::None : which;
}

// Asking for the card already shown changes nothing, so its menu stays open; a real switch closes
// the menu of the card that goes away.
void NetChoice::show(bool proxy_card) {
  if (show_proxy == proxy_card) return;
  show_proxy = proxy_card;
  open = NetMenu::None;
}

// Turns the jump and proxy choice into the values to store, or a message. The candidate must
// already have its final id and protocol, because the route is walked from it through the
// catalogue. No jump and typed hops keep the chosen proxy; a saved jump host drops it.
base::Result<NetValue, std::string> network_value(const NetChoice& choice,
                                                  std::string_view hops_text,
                                                  const config::Connections& catalogue,
                                                  const config::Connection& candidate) {
  switch (choice.jump) {
    case JumpChoice::None: return NetValue{std::nullopt, choice.proxy};
    case JumpChoice::Saved: {
      // Tried on a copy, so a refused choice leaves the catalogue as it was.
      config::Connections copy = catalogue;
      config::Connection self = candidate;
      // The trial record gets the new jump in place of its stored one, so a loop that this very
      // choice would create is found: if B already jumps through A, giving A the jump host B is
      // refused.
      self.jump = config::Jump::saved(choice.jump_id);
      self.proxy.reset();
      copy.upsert(std::move(self));
      auto route = copy.route(candidate.id);
      if (!route) {
        // Just these two route errors refuse the choice; any other lets it through.
        const auto& e = route.error();
        if (e.kind == config::network::RouteError::Kind::Cycle)
          return base::err(text(Key::net_loop));
        if (e.kind == config::network::RouteError::Kind::NotSsh) {
          const auto* hop = copy.get(e.connection);
          // The hop may be missing from the catalogue, and then the name in the message is empty.
          return base::err(i18n::tf(Key::route_not_ssh, {{"name", hop ? hop->name : ""}}));
        }
      }
      // The jump host's own settings, its proxy among them, reach the first machine.
      return NetValue{config::Jump::saved(choice.jump_id), std::nullopt};
    }
    case JumpChoice::Typed: {
      std::string typed = trimmed(hops_text);
      auto hops = config::network::parse_hops(typed);
      if (!hops) {
        // An empty faulty hop cannot be quoted, so it has a message of its own.
        if (hops.error().hop.empty()) return base::err(text(Key::net_hops_empty));
        return base::err(i18n::tf(Key::net_hops_bad, {{"hop", hops.error().hop}}));
      }
      // Parsing serves only as a check: the trimmed text is stored as typed, not rebuilt from the
      // parsed hops.
      return NetValue{config::Jump::manual(std::move(typed)), choice.proxy};
    }
  }
  return NetValue{};
}

std::vector<JumpCandidate> jump_candidates(const config::Connections& catalogue,
                                           std::uint64_t own_id) {
  std::vector<JumpCandidate> out;
  for (const auto& c : catalogue.connections) {
    // A connection cannot jump through itself, and a jump host has to be SSH. Longer loops are
    // still offered and are caught by network_value().
    if (!c.is_ssh() || c.id == own_id) continue;
    out.push_back({c.id, c.name, c.user + "@" + c.host});
  }
  return out;
}

// A kind that is neither Http nor Https is written as SOCKS5: host "gw" with port 1080 gives
// "SOCKS5 gw:1080".
std::string proxy_hint(const config::network::Proxy& proxy) {
  const char* kind = proxy.kind == config::network::ProxyKind::Http    ? "HTTP"
                     : proxy.kind == config::network::ProxyKind::Https ? "HTTPS"
                                                                       : "SOCKS5";
  return std::string(kind) + " " + proxy.host + ":" + std::to_string(proxy.port);
}

// ---- scripts ----

const char* protocol_word(Proto p) {
  switch (p) {
    case Proto::Ssh: return "ssh";
    case Proto::Telnet: return "telnet";
    case Proto::Serial: return "serial";
  }
  return "ssh";
}

std::vector<const ConnectScript*> matching_scripts(std::span<const ConnectScript> scripts,
                                                   std::string_view name, std::string_view group,
                                                   Proto protocol) {
  std::vector<const ConnectScript*> out;
  const char* word = protocol_word(protocol);
  for (const auto& s : scripts) {
    for (const auto& f : s.connect_filters) {
      if (f.matches(name, group, word)) {
        out.push_back(&s);
        // One matching filter is enough, and stopping there keeps a script with several matching
        // filters from being listed twice. A script without filters is not listed at all.
        break;
      }
    }
  }
  return out;
}

// The list names the scripts that are switched off, so a script it does not know, such as a newly
// added one, counts as on.
bool script_on(const std::vector<std::string>& no_scripts, const std::string& id) {
  return std::find(no_scripts.begin(), no_scripts.end(), id) == no_scripts.end();
}

// was_on is the state before the click and must agree with script_on(): switching off appends
// without looking for the id, so a wrong value would store it twice. Switching on removes every
// copy.
void flip_script(std::vector<std::string>& no_scripts, const std::string& id, bool was_on) {
  if (was_on) {
    no_scripts.push_back(id);
  } else {
    std::erase(no_scripts, id);
  }
}

// ---- the form ----

void FormState::close_menus() {
  // The network menu is not closed here; go() decides about it by page.
  auth_open = group_open = credential_open = false;
  serial.open_list = SerialList::None;
}

// The edited connection wins over the prefill, and the prefill over a blank connection with the
// new id and group. Only the edited one is stored in editing, so a prefilled form is submitted as
// a new connection even though it starts with the id of its source.
Opening open(const std::optional<config::Connection>& editing,
             const std::optional<config::Connection>& prefill, std::uint64_t new_id,
             const std::string& group, std::vector<std::string> groups,
             const config::Connections& catalogue, bool has_password, bool has_passphrase) {
  config::Connection source;
  if (editing) {
    source = *editing;
  } else if (prefill) {
    source = *prefill;
  } else {
    source.id = new_id;
    source.group = group;
  }
  Opening o;
  FormState& s = o.state;
  s.id = source.id;
  s.editing = editing;
  s.protocol = protocol_of(source);
  s.auth = auth_of(source);
  // A credential that has been deleted since is left unset, so submit() asks for another instead
  // of saving a dead reference.
  if (auto id = credential_of(source); id && catalogue.credential(*id)) s.credential = id;
  s.color = source.color;
  s.remote_copy = source.remote_copy;
  s.log = source.log;
  s.no_scripts = source.no_scripts;
  s.last_connected = source.last_connected;
  s.groups = std::move(groups);
  s.has_password = has_password;
  s.has_passphrase = has_passphrase;
  if (const auto* serial = source.serial()) {
    s.serial = SerialChoice::from(*serial);
    o.inputs.serial_port = serial->device;
    o.inputs.serial_baud = std::to_string(serial->baud);
  } else {
    // Other protocols get the serial defaults, so a switch to serial finds the settings and the
    // baud rate filled in; the device stays empty.
    s.serial = SerialChoice::from(config::SerialOptions{});
    o.inputs.serial_baud = std::to_string(config::SerialOptions{}.baud);
  }
  s.net = NetChoice::from(source.jump, source.proxy);
  if (source.jump) {
    if (const auto* typed = std::get_if<config::Jump::Manual>(&source.jump->value)) {
      o.inputs.hops = typed->hops;
    }
  }
  Inputs& in = o.inputs;
  in.name = source.name;
  in.group = source.group;
  in.host = source.host;
  in.port = std::to_string(source.port);
  in.user = source.user;
  in.short_name = source.short_name;
  in.note = source.note;
  in.startup = source.startup;
  if (const auto* ssh = source.ssh()) {
    o.key.key_path = ssh->key_path;
    o.key.key_id = ssh->key_id;
  }
  return o;
}

// Looked up anew at each call, so a credential deleted while the form is open gives null, the same
// as no choice.
const config::Credential* chosen_credential(const FormState& s,
                                            const config::Connections& catalogue) {
  return s.credential ? catalogue.credential(*s.credential) : nullptr;
}

// A real change drops a pending forget and asks the caller to clear the typed secret, since a
// password is no use as a passphrase. Picking the current kind returns an empty Change, so what
// was typed stays.
Change pick_auth(FormState& s, AuthKind kind) {
  if (kind == s.auth) return {};
  s.auth = kind;
  s.forget_secret = false;
  s.error.reset();
  // The chooser opens by itself only if no credential was chosen earlier.
  s.credential_open = kind == AuthKind::Credential && !s.credential;
  return {true, true};
}

// Moves the form to another protocol and carries over what still fits. The typed secret is to be
// cleared only if the login kind changes with it.
Change pick_protocol(FormState& s, Inputs& in, Proto protocol,
                     const config::Connections& catalogue) {
  if (protocol == s.protocol) return {};
  s.protocol = protocol;
  s.serial.open_list = SerialList::None;
  if (protocol != Proto::Serial) {
    // A port that only held a protocol's default follows the protocol.
    const std::string port = trimmed(in.port);
    // 22 becomes 23 on the way to telnet, while a port such as 2222 stays. The 0 is what submit()
    // stores for a serial connection, so it counts as unset.
    if (port.empty() || port == "22" || port == "23" || port == "0") {
      in.port = protocol == Proto::Ssh ? "22" : "23";
    }
  }
  AuthKind kind = s.auth;
  const bool telnet = protocol == Proto::Telnet;
  // Telnet has no key login, so Key falls back to the manual one, which is Auto. The way back does
  // not restore it: SSH with Key becomes Auto on telnet and Password on SSH again.
  if (kind == AuthKind::Key)
    kind = telnet ? AuthKind::Auto : AuthKind::Key;
  else if (kind == AuthKind::Auto)
    kind = telnet ? AuthKind::Auto : AuthKind::Password;
  if (telnet) {
    // A telnet login can only type a password.
    const auto* c = chosen_credential(s, catalogue);
    // The login kind may stay Credential with none chosen; submit() refuses that until the user
    // picks one.
    if (c && c->kind == config::CredentialKind::Key) s.credential.reset();
  }
  s.auth_open = s.credential_open = false;
  s.error.reset();
  Change out{true, false};
  // Serial has no login, so the kind is left untouched: with Key selected, going from SSH to
  // serial and back finds Key again.
  if (protocol != Proto::Serial && kind != s.auth)
    out.clear_secret = pick_auth(s, kind).clear_secret;
  return out;
}

// Has no early return for an unchanged kind, so it also replaces one credential by another. The id
// is not checked; submit() refuses one that the catalogue lacks.
Change use_credential(FormState& s, std::uint64_t id) {
  s.auth = AuthKind::Credential;
  s.credential = id;
  s.forget_secret = false;
  s.error.reset();
  return {true, true};
}

// Going to the page already shown leaves its menus open.
void go(FormState& s, Page page) {
  if (page == s.page) return;
  s.page = page;
  s.close_menus();
  // Jump and proxy share one NetChoice, and show() selects the card to draw. It closes the network
  // menu only if the card changes.
  if (page == Page::Jump) s.net.show(false);
  if (page == Page::Proxy) s.net.show(true);
  // The chooser's cards are not shown on General: its menu would float over the page.
  if (page == Page::General) s.net.open = NetMenu::None;
}

void fail(FormState& s, std::string message) {
  // The message belongs to General, so the form goes there first, whichever page the user was on.
  go(s, Page::General);
  s.error = std::move(message);
}

// Checks the form in a fixed order, returns the first failure as text, and otherwise builds the
// whole record anew. The typed secret does not pass through here: secret_typed only helps to
// decide the flag in Saved that tells the caller whether to take it.
base::Result<Saved, std::string> submit(const FormState& s, const Inputs& in,
                                        const config::Connections& catalogue, const KeyValue& key,
                                        bool secret_typed) {
  const std::string name = trimmed(in.name);
  // A new connection never replaces one that took its id while the form was open.
  const std::uint64_t id = !s.editing && catalogue.get(s.id) ? catalogue.next_id() : s.id;
  // What the form does not edit is taken from the record as it is now: a forwarding rule added
  // in the tunnels panel while the form was open stays.
  const config::Connection* kept = s.editing ? catalogue.get(s.id) : nullptr;
  // If the record was deleted while the form was open, the copy made at opening stands in for it.
  if (!kept && s.editing) kept = &*s.editing;
  // Other connections jump through this one only while it is SSH, so changing it to telnet or
  // serial is refused as long as it has such users. Evaluated on demand, as SSH does not need the
  // count.
  auto jump_users = [&] { return catalogue.jump_users(id); };
  auto is_jump = [&](std::size_t n) {
    return i18n::tf(Key::form_telnet_is_jump, {{"count", std::to_string(n)}});
  };

  config::Connection c;
  c.id = id;
  c.name = name;
  c.group = trimmed(in.group);
  c.short_name = trimmed(in.short_name);
  c.color = s.color;
  c.note = trimmed(in.note);
  c.last_connected = kept ? kept->last_connected : s.last_connected;
  c.remote_copy = s.remote_copy;
  c.log = s.log;
  c.no_scripts = s.no_scripts;

  if (s.protocol == Proto::Serial) {
    if (name.empty()) return base::err(text(Key::form_serial_required));
    auto serial = serial_value(s.serial, in.serial_port, in.serial_baud);
    if (!serial) return base::err(text(serial.error()));
    if (auto n = jump_users()) return base::err(is_jump(n));
    c.port = 0;
    c.protocol = std::move(*serial);
    // For serial and telnet the startup text of the form is not used; the stored one is carried
    // over, so saving under such a protocol does not erase it.
    if (kept) c.startup = kept->startup;
    return Saved{std::move(c), false};
  }

  const bool telnet = s.protocol == Proto::Telnet;
  std::string host = trimmed(in.host);
  std::string user = trimmed(in.user);
  std::optional<std::uint64_t> credential;
  // Done before the check for empty fields, so that an SSH form with a credential passes on the
  // credential's user name even if nothing was typed.
  if (s.auth == AuthKind::Credential) {
    const auto* chosen = chosen_credential(s, catalogue);
    if (!chosen) return base::err(text(Key::form_cred_required));
    user = chosen->user;
    credential = chosen->id;
  }
  if (telnet) {
    // The user name is not required for telnet.
    if (name.empty() || host.empty()) return base::err(text(Key::form_required_telnet));
    if (auto n = jump_users()) return base::err(is_jump(n));
  } else if (name.empty() || host.empty() || user.empty()) {
    return base::err(text(Key::form_required));
  }
  // The connection step refuses such a host; saved, it would stay in connections.toml and a line
  // break in it would reach the terminal at every connect.
  if (!config::valid_host(host)) return base::err(text(Key::form_bad_host));
  auto port = parse_port(in.port);
  if (!port) return base::err(text(Key::form_bad_port));
  if (s.auth == AuthKind::Key && key.empty()) return base::err(text(Key::form_key_required));

  c.host = std::move(host);
  c.port = *port;
  if (telnet) {
    config::TelnetOptions t;
    // Any kind other than Password and Credential becomes Manual, the reverse of auth_of().
    t.login = s.auth == AuthKind::Password     ? config::TelnetLogin::Password
              : s.auth == AuthKind::Credential ? config::TelnetLogin::Credential
                                               : config::TelnetLogin::Manual;
    t.credential = credential;
    // A name left over from another login kind is not saved with a manual login.
    c.user = t.login == config::TelnetLogin::Manual ? std::string() : std::move(user);
    c.protocol = t;
    if (kept) c.startup = kept->startup;
  } else {
    config::SshOptions o;
    o.auth = s.auth;
    o.credential = credential;
    // The key is stored only for key login, so changing to another kind drops the reference to it.
    if (s.auth == AuthKind::Key) {
      o.key_path = key.key_path;
      o.key_id = key.key_id;
    }
    // A record that was telnet or serial until now has no identity files or forwarding rules to
    // carry over.
    if (kept && kept->ssh()) {
      o.identity_files = kept->ssh()->identity_files;
      o.forward = kept->ssh()->forward;
    }
    c.user = std::move(user);
    c.protocol = std::move(o);
    c.startup = session::startup::clean(in.startup);
  }

  // Comes last because network_value() follows the route from c, which needs its id and protocol
  // in place.
  auto net = network_value(s.net, in.hops, catalogue, c);
  if (!net) return base::err(net.error());
  c.jump = net->jump;
  c.proxy = net->proxy;

  // With a credential, or a manual telnet login, text left in the secret field is ignored. Under
  // SSH, Auto still takes it.
  const bool take = secret_typed && (s.auth == AuthKind::Password || s.auth == AuthKind::Key ||
                                     (s.auth == AuthKind::Auto && !telnet));
  return Saved{std::move(c), take};
}

// Builds a credential from the login fields without storing it. Host and port are not checked, as
// a credential has neither. The credential is named after the user, while the label comes from the
// connection's name or, if that is blank, from its host.
base::Result<AsCredential, std::string> save_as_credential(const FormState& s, const Inputs& in,
                                                           const KeyValue& key) {
  const std::string user = trimmed(in.user);
  if (user.empty()) return base::err(text(Key::form_cred_need_user));
  const bool with_key = s.auth == AuthKind::Key;
  if (with_key && key.empty()) return base::err(text(Key::form_key_required));
  AsCredential out;
  out.label = trimmed(in.name);
  if (out.label.empty()) out.label = trimmed(in.host);
  out.credential.name = user;
  out.credential.user = user;
  out.credential.kind = with_key ? config::CredentialKind::Key : config::CredentialKind::Password;
  if (with_key) {
    out.credential.key_path = key.key_path;
    out.credential.key_id = key.key_id;
  }
  return out;
}

// ---- texts ----

i18n::Key title(const FormState& s) {
  // A prefilled form gets the title of a new connection, since open() leaves editing empty for it.
  const bool edit = s.editing.has_value();
  switch (s.protocol) {
    case Proto::Telnet: return edit ? Key::form_edit_title_telnet : Key::form_new_title_telnet;
    case Proto::Serial: return edit ? Key::form_edit_title_serial : Key::form_new_title_serial;
    case Proto::Ssh: break;
  }
  return edit ? Key::form_edit_title : Key::form_new_title;
}

i18n::Key auth_hint(Proto protocol, AuthKind kind) {
  if (protocol == Proto::Telnet) {
    switch (kind) {
      case AuthKind::Auto: return Key::form_telnet_hint_manual;
      case AuthKind::Credential: return Key::form_telnet_hint_credential;
      // Covers Password, and also Key, which auth_kinds() does not offer for telnet.
      default: return Key::form_telnet_hint_password;
    }
  }
  switch (kind) {
    case AuthKind::Key: return Key::form_auth_hint_key;
    case AuthKind::Auto: return Key::form_auth_hint_auto;
    case AuthKind::Credential: return Key::form_auth_hint_credential;
    case AuthKind::Password: break;
  }
  return Key::form_auth_hint_password;
}

// The order is that of the entries in the authentication list.
std::vector<AuthKind> auth_kinds(Proto protocol) {
  if (protocol == Proto::Telnet) return {AuthKind::Auto, AuthKind::Password, AuthKind::Credential};
  return {AuthKind::Password, AuthKind::Key, AuthKind::Auto, AuthKind::Credential};
}

std::string auth_label(Proto protocol, AuthKind kind) {
  if (protocol == Proto::Telnet) {
    switch (kind) {
      case AuthKind::Auto: return text(Key::form_telnet_manual);
      case AuthKind::Password: return text(Key::form_telnet_password);
      case AuthKind::Credential: return text(Key::form_auth_credential);
      case AuthKind::Key: return {};
    }
  }
  switch (kind) {
    case AuthKind::Password: return text(Key::form_auth_password);
    case AuthKind::Key: return text(Key::form_auth_key);
    case AuthKind::Auto: return text(Key::form_auth_auto);
    case AuthKind::Credential: return text(Key::form_auth_credential);
  }
  return {};
}

// A pending forget outranks typed text, and typed text outranks a saved secret. With a saved
// password, nothing typed and no forget, the result is form_note_empty_saved; one typed character
// changes it to the remember or the once note.
i18n::Key secret_hint(const FormState& s, bool typed) {
  if (s.forget_secret) return Key::form_note_forget;
  if (typed) return s.remember_secret ? Key::form_note_remember : Key::form_note_once;
  const bool saved = s.auth == AuthKind::Key ? s.has_passphrase : s.has_password;
  return saved ? Key::form_note_empty_saved : Key::form_note_empty;
}

i18n::Key auto_saved_line(const FormState& s) {
  if (s.forget_secret) return Key::form_saved_forget;
  return s.has_password ? Key::form_auto_saved : Key::form_auto_ask;
}

// Remember and forget contradict each other, so switching one on switches the other off, here and
// in flip_forget(). Switching one off leaves the other alone, so both may be off.
void flip_remember(FormState& s) {
  s.remember_secret = !s.remember_secret;
  if (s.remember_secret) s.forget_secret = false;
}

void flip_forget(FormState& s) {
  s.forget_secret = !s.forget_secret;
  if (s.forget_secret) s.remember_secret = false;
}

// The paths are shortened by the function passed in and joined with commas: two keys might read
// "~/.ssh/a, ~/.ssh/b". No keys at all has a sentence of its own.
std::string auto_keys_line(const std::vector<std::filesystem::path>& keys,
                           const std::function<std::string(const std::string&)>& tilde) {
  if (keys.empty()) return text(Key::form_auto_no_keys);
  std::string joined;
  for (const auto& k : keys) {
    if (!joined.empty()) joined += ", ";
    joined += tilde(k.string());
  }
  return i18n::tf(Key::form_auto_keys, {{"keys", joined}});
}

std::vector<const config::Credential*> offered_credentials(const config::Connections& catalogue,
                                                           Proto protocol) {
  std::vector<const config::Credential*> out;
  for (const auto& c : catalogue.credentials) {
    // A telnet login can only type a password, so key credentials are left out. pick_protocol()
    // drops a chosen one for the same reason, and the two conditions have to agree.
    if (protocol == Proto::Telnet && c.kind == config::CredentialKind::Key) continue;
    out.push_back(&c);
  }
  return out;
}

}  // namespace tarnwick::dialogs::connection_form
