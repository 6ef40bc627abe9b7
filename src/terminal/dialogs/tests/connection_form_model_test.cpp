// The connection form's decisions as plain code: the order of a save's checks per protocol and
// their messages, what a protocol or login-kind change does, the jump-host and proxy check, the
// secret rules, the connect-script switches, and what a save keeps of the catalogue's record.

#include <gtest/gtest.h>

#include <functional>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/connection_form/model.hpp"

namespace tarnwick::dialogs::connection_form {
namespace {

using config::AuthKind;

// Host and user follow a fixed pattern: id 2 gives "h2" and "ann", which the jump-host hint
// "ann@h2" relies on. The protocol is left at the Connection default, which the tests take to be
// SSH.
config::Connection ssh(std::uint64_t id, std::string name, std::optional<config::Jump> jump = {}) {
  config::Connection c;
  c.id = id;
  c.name = std::move(name);
  c.host = "h" + std::to_string(id);
  c.user = "ann";
  c.jump = std::move(jump);
  return c;
}

// Starts from the SSH record and replaces port and protocol, so it still carries the user "ann".
config::Connection telnet(std::uint64_t id, std::string name) {
  config::Connection c = ssh(id, std::move(name));
  c.port = 23;
  c.protocol = config::TelnetOptions{};
  return c;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty catalogue and
// changes to it do not carry over.
class ConnectionFormModel : public ::testing::Test {
 protected:
  // The expected messages are compared as literal English text, so the locale is fixed before each
  // test and not left to the environment.
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }

  // A form opened on `editing` (or new), over `catalogue`.
  Opening opened(const std::optional<config::Connection>& editing = {}) {
    // The next free id is passed in when the form opens, which is 1 for an empty catalogue. Tests
    // therefore fill the catalogue first if the id or the groups matter.
    return open(editing, std::nullopt, catalogue.next_id(), "", catalogue.groups, catalogue, false,
                false);
  }
  // The message of a refused save, or "" when it passed.
  std::string refused(const Opening& o, KeyValue key = {}, bool typed = false) {
    auto r = submit(o.state, o.inputs, catalogue, key, typed);
    return r ? std::string() : r.error();
  }

  // Shared by the helpers and the test bodies. opened and refused read it as it stands at the
  // call, so a test can change it between opening a form and saving it.
  config::Connections catalogue;
};

// Runs both parsers over the same texts, so a row shows where they agree and where only the range
// differs.
TEST_F(ConnectionFormModel, PortAndBaudTexts) {
  struct Case {
    const char* text;
    std::optional<std::uint16_t> port;
    std::optional<std::uint32_t> baud;
  };
  // A leading plus, leading zeros and outer blanks are accepted; signs alone, minus, inner blanks,
  // fractions and exponents are not. Zero is refused by both. The limits are those of the types:
  // 65535 is the last port and 65536 only a baud rate, while 4294967295 is the last baud rate and
  // 4294967296 is neither.
  const Case cases[] = {
      {"22", 22, 22},
      {"+22", 22, 22},
      {"022", 22, 22},
      {" 22 ", 22, 22},
      {"65535", 65535, 65535},
      {"65536", {}, 65536},
      {"0", {}, {}},
      {"", {}, {}},
      {"+", {}, {}},
      {"-22", {}, {}},
      {"22a", {}, {}},
      {"1e3", {}, {}},
      {"1.5", {}, {}},
      {"11 5200", {}, {}},
      {"4294967295", {}, 4294967295u},
      {"4294967296", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_port(c.text), c.port) << c.text;
    EXPECT_EQ(parse_baud(c.text), c.baud) << c.text;
  }
}

// Fixes the defaults of a form opened on nothing. The serial baud rate is filled in although the
// form starts as SSH, so a later switch to serial finds a value there.
TEST_F(ConnectionFormModel, ANewConnectionStartsAsSsh) {
  Opening o = opened();
  EXPECT_EQ(o.state.protocol, Proto::Ssh);
  EXPECT_EQ(o.state.auth, AuthKind::Password);
  EXPECT_EQ(o.state.color, config::Color::Amber);
  EXPECT_EQ(o.inputs.port, "22");
  EXPECT_EQ(o.inputs.group, "");
  EXPECT_EQ(o.inputs.serial_baud, "9600");
  EXPECT_EQ(o.state.id, 1u);
  EXPECT_FALSE(o.state.editing);
}

// Each case opens a valid connection, breaks one or more fields and expects a single message.
// Where two fields are broken at once, the message shows which check comes first, so reordering
// the checks in submit fails here.
TEST_F(ConnectionFormModel, ChecksRunInTheirOrder) {
  // Credential 7 carries the user "root", which the case with an empty user field depends on.
  catalogue.credentials = {{7, "ops", "root", config::CredentialKind::Password, {}, {}, {}}};
  // Connection 5 goes through connection 1, so 1 may not become telnet or serial.
  catalogue.connections = {ssh(1, "bastion"), ssh(5, "inner", config::Jump::saved(1))};
  // "One connection" is the count of those going through connection 1, here only connection 5. The
  // telnet and serial cases both expect this same text.
  const std::string jump_one =
      "One connection goes through this machine; a Telnet connection cannot be a jump host. "
      "Change their jump host first.";
  struct Case {
    const char* what;
    std::function<void(Opening&)> set;
    std::string message;     // "" when the save passes
    bool jump_host = false;  // edits connection 1, which 5 goes through, instead of 5
  };
  const Case cases[] = {
      {"ssh without name", [](Opening& o) { o.inputs.name = "  "; },
       "Name, address and username are required."},
      {"ssh user of blanks", [](Opening& o) { o.inputs.user = " \t"; },
       "Name, address and username are required."},
      {"bad port after the required fields", [](Opening& o) { o.inputs.port = "0"; },
       "Port must be 1–65535."},
      // Hosts the connection step refuses are never saved: a line break would reach the
      // terminal at every connect.
      {"host with a space", [](Opening& o) { o.inputs.host = "my host name"; },
       "The address is not a valid host name or IP address."},
      {"host with a line feed", [](Opening& o) { o.inputs.host = "web\nevil"; },
       "The address is not a valid host name or IP address."},
      {"host before the port",
       [](Opening& o) {
         // Both fields are bad; the message about the address shows that the host is checked
         // before the port.
         o.inputs.host = "a;b";
         o.inputs.port = "0";
       },
       "The address is not a valid host name or IP address."},
      {"telnet host",
       [](Opening& o) {
         // Telnet puts its host through the same check as SSH and gives the same message.
         o.state.protocol = Proto::Telnet;
         o.inputs.host = "dev ice";
       },
       "The address is not a valid host name or IP address."},
      {"an IPv6 host passes", [](Opening& o) { o.inputs.host = "fe80::1%eth0"; }, ""},
      {"key kind without key, after the port",
       [](Opening& o) {
         // No key is chosen and the port is one past the limit, so the port message proves that
         // the key is checked later.
         o.state.auth = AuthKind::Key;
         o.inputs.port = "65536";
       },
       "Port must be 1–65535."},
      {"key kind without key", [](Opening& o) { o.state.auth = AuthKind::Key; },
       "Choose a private key file."},
      {"credential gone",
       [](Opening& o) {
         // Id 99 is not in the catalogue. A reference to a missing credential is refused just as
         // if none were chosen.
         o.state.auth = AuthKind::Credential;
         o.state.credential = 99;
       },
       "Choose a login credential."},
      {"credential supplies the user",
       [](Opening& o) {
         // The empty user passes because the login comes from credential 7, so the user field is
         // not required for this kind.
         o.state.auth = AuthKind::Credential;
         o.state.credential = 7;
         o.inputs.user = "";
       },
       ""},
      {"telnet needs name and address",
       [](Opening& o) {
         // Telnet has its own message, which leaves the user name out because telnet does not
         // require one.
         o.state.protocol = Proto::Telnet;
         o.inputs.host = "";
       },
       "Fill in the name and address."},
      {"telnet without user passes",
       [](Opening& o) {
         o.state.protocol = Proto::Telnet;
         o.inputs.user = "";
       },
       ""},
      {"telnet jump host", [](Opening& o) { o.state.protocol = Proto::Telnet; }, jump_one, true},
      {"serial name first",
       [](Opening& o) {
         // Name and device are both empty, and the name is reported first.
         o.state.protocol = Proto::Serial;
         o.inputs.name = "";
         o.inputs.serial_port = "";
       },
       "Fill in the name."},
      {"serial port before baud",
       [](Opening& o) {
         // A device of blanks counts as missing and is reported before the bad baud rate.
         o.state.protocol = Proto::Serial;
         o.inputs.serial_port = "  ";
         o.inputs.serial_baud = "0";
       },
       "Pick or type the port."},
      {"serial baud",
       [](Opening& o) {
         o.state.protocol = Proto::Serial;
         o.inputs.serial_port = "/dev/ttyS0";
         o.inputs.serial_baud = "-1";
       },
       "The baud rate is a positive whole number."},
      {"serial jump host",
       [](Opening& o) {
         // All serial fields are valid, so the save gets as far as the jump-host check and fails
         // there.
         o.state.protocol = Proto::Serial;
         o.inputs.serial_port = "/dev/ttyS0";
       },
       jump_one, true},
      {"an ssh jump host may stay one", [](Opening&) {}, "", true},
  };
  for (const Case& c : cases) {
    // Index 0 is connection 1, the jump host, and index 1 is connection 5. The form is opened anew
    // for each case, so one case's edits cannot reach the next.
    Opening o = opened(catalogue.connections[c.jump_host ? 0 : 1]);
    c.set(o);
    EXPECT_EQ(refused(o), c.message) << c.what;
  }
}

// Saves one form under several protocols in turn. The results are never written back to the
// catalogue, so each save is measured against the same stored record.
TEST_F(ConnectionFormModel, TheSavedConnectionFollowsTheProtocol) {
  config::Connection edited = ssh(3, "db");
  edited.startup = "htop";
  edited.last_connected = 1700000000;
  catalogue.connections = {edited};
  Opening o = opened(edited);
  o.inputs.name = "  db two ";
  // Windows line ends, empty lines in front and blanks behind are all tidied away, which leaves
  // "cd /srv\nls".
  o.inputs.startup = "\r\n\r\ncd /srv\r\nls   \n";
  o.inputs.port = "+2222";
  auto s = submit(o.state, o.inputs, catalogue, {}, false);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->connection.name, "db two");
  EXPECT_EQ(s->connection.port, 2222);
  EXPECT_EQ(s->connection.startup, "cd /srv\nls");
  // The form does not edit this value; it has to come through the save from the record.
  EXPECT_EQ(s->connection.last_connected, 1700000000u);

  // Telnet and serial keep the start-up command they had; the field is SSH's alone.
  for (Proto p : {Proto::Telnet, Proto::Serial}) {
    // The startup input still holds the edited "cd /srv" text, so getting "htop" back shows that
    // the value is taken from the stored record and not from the field.
    o.state.protocol = p;
    o.inputs.serial_port = " /dev/ttyUSB1 ";
    auto t = submit(o.state, o.inputs, catalogue, {}, false);
    ASSERT_TRUE(t) << int(p);
    EXPECT_EQ(t->connection.startup, "htop");
  }
  // The loop ended on Serial, so this saves the serial form once more to look at its other fields.
  auto serial = submit(o.state, o.inputs, catalogue, {}, false);
  ASSERT_TRUE(serial->connection.serial());
  EXPECT_EQ(serial->connection.serial()->device, "/dev/ttyUSB1");
  // Port and host inputs are still filled from the SSH form, yet a serial connection stores 0 and
  // an empty host.
  EXPECT_EQ(serial->connection.port, 0);
  EXPECT_EQ(serial->connection.host, "");

  // A manual telnet login saves no user whatever was typed.
  o.state.protocol = Proto::Telnet;
  // Auto is the login kind that stands for a manual login under telnet. The user input still holds
  // "ann", so the empty user below comes from the save.
  o.state.auth = AuthKind::Auto;
  auto manual = submit(o.state, o.inputs, catalogue, {}, false);
  ASSERT_TRUE(manual);
  EXPECT_EQ(manual->connection.user, "");
  EXPECT_EQ(manual->connection.telnet()->login, config::TelnetLogin::Manual);
}

// Covers what pick_protocol does to the login kind, credential and port, then the menus and flags
// that pick_auth changes.
TEST_F(ConnectionFormModel, ProtocolAndLoginKindChanges) {
  catalogue.credentials = {{7, "pw", "root", config::CredentialKind::Password, {}, {}, {}},
                           {8, "key", "git", config::CredentialKind::Key, {}, {}, {}}};
  // The first fields set the form up, those ending in _after are what the change must leave
  // behind, and clears_secret is whether the caller is told to empty the secret field.
  struct Case {
    const char* what;
    Proto from;
    AuthKind auth;
    std::optional<std::uint64_t> credential;
    std::string port;
    Proto to;
    AuthKind auth_after;
    std::optional<std::uint64_t> credential_after;
    std::string port_after;
    bool clears_secret;
  };
  // The port moves to the new protocol's default when it is blank, 0 or the old default: 22
  // becomes 23 and back. A port of the user's own such as 2222 stays, and a change to serial
  // leaves the port alone. A key login cannot follow to telnet, so it becomes manual, and a key
  // credential is deselected while a password credential stays.
  const Case cases[] = {
      {"serial 0 to ssh",
       Proto::Serial,
       AuthKind::Password,
       {},
       "0",
       Proto::Ssh,
       AuthKind::Password,
       {},
       "22",
       false},
      {"serial 0 to telnet",
       Proto::Serial,
       AuthKind::Password,
       {},
       "0",
       Proto::Telnet,
       AuthKind::Password,
       {},
       "23",
       false},
      {"own port stays",
       Proto::Ssh,
       AuthKind::Password,
       {},
       "2222",
       Proto::Telnet,
       AuthKind::Password,
       {},
       "2222",
       false},
      {"empty port",
       Proto::Telnet,
       AuthKind::Password,
       {},
       " ",
       Proto::Ssh,
       AuthKind::Password,
       {},
       "22",
       false},
      {"to serial keeps the port",
       Proto::Ssh,
       AuthKind::Password,
       {},
       "22",
       Proto::Serial,
       AuthKind::Password,
       {},
       "22",
       false},
      {"auto is manual under telnet",
       Proto::Ssh,
       AuthKind::Auto,
       {},
       "22",
       Proto::Telnet,
       AuthKind::Auto,
       {},
       "23",
       false},
      {"manual back to ssh is password",
       Proto::Telnet,
       AuthKind::Auto,
       {},
       "23",
       Proto::Ssh,
       AuthKind::Password,
       {},
       "22",
       true},
      {"key becomes manual",
       Proto::Ssh,
       AuthKind::Key,
       {},
       "22",
       Proto::Telnet,
       AuthKind::Auto,
       {},
       "23",
       true},
      {"key credential dropped",
       Proto::Ssh,
       AuthKind::Credential,
       8,
       "22",
       Proto::Telnet,
       AuthKind::Credential,
       {},
       "23",
       false},
      {"password credential kept", Proto::Ssh, AuthKind::Credential, 7, "22", Proto::Telnet,
       AuthKind::Credential, 7, "23", false},
  };
  for (const Case& c : cases) {
    Opening o = opened();
    o.state.protocol = c.from;
    o.state.auth = c.auth;
    o.state.credential = c.credential;
    // A stale message and an open menu are planted here, so the checks below show that the change
    // clears both.
    o.state.error = "old";
    o.state.auth_open = true;
    o.inputs.port = c.port;
    Change ch = pick_protocol(o.state, o.inputs, c.to, catalogue);
    EXPECT_TRUE(ch.changed) << c.what;
    EXPECT_EQ(o.state.auth, c.auth_after) << c.what;
    EXPECT_EQ(o.state.credential, c.credential_after) << c.what;
    EXPECT_EQ(o.inputs.port, c.port_after) << c.what;
    EXPECT_EQ(ch.clear_secret, c.clears_secret) << c.what;
    EXPECT_FALSE(o.state.error) << c.what;
    EXPECT_FALSE(o.state.auth_open) << c.what;
  }
  // The same protocol changes nothing.
  Opening o = opened();
  // Picking the protocol already in use must be a plain no-op, so even an error on show survives
  // it.
  o.state.error = "kept";
  EXPECT_FALSE(pick_protocol(o.state, o.inputs, Proto::Ssh, catalogue).changed);
  EXPECT_EQ(o.state.error, "kept");

  // Credential without a chosen one opens its menu at once; a change clears forget.
  o.state.forget_secret = true;
  // The form is new and has no credential yet, which is why its menu opens right away.
  EXPECT_TRUE(pick_auth(o.state, AuthKind::Credential).clear_secret);
  EXPECT_TRUE(o.state.credential_open);
  EXPECT_FALSE(o.state.forget_secret);
  use_credential(o.state, 7);
  EXPECT_EQ(o.state.credential, 7u);
  // Choosing the kind already in use reports no change, so the caller has no reason to clear
  // anything.
  EXPECT_FALSE(pick_auth(o.state, AuthKind::Credential).changed);
}

TEST_F(ConnectionFormModel, JumpHostAndProxyChecks) {
  // A → B → C, where C has since become telnet; D → E → D would be a loop.
  catalogue.connections = {ssh(1, "A"), ssh(2, "B", config::Jump::saved(3)), telnet(3, "C"),
                           ssh(4, "D"), ssh(5, "E", config::Jump::saved(4)), ssh(6, "F")};
  // The one proxy, id 9, is selected in every case below.
  catalogue.proxies = {{9, "office", config::network::ProxyKind::Http, "p", 3128, "", {}}};
  // own is the connection being edited. The saved_ fields are compared only when message is empty,
  // so refused cases leave them empty.
  struct Case {
    const char* what;
    std::uint64_t own;
    JumpChoice jump;
    std::uint64_t jump_id;
    std::string hops;
    std::string message;
    std::optional<config::Jump> saved_jump;
    std::optional<std::uint64_t> saved_proxy;
  };
  // The loop case gives connection 4 the jump host 5, which already goes through 4. The next gives
  // 1 the jump host 2, whose own jump is the telnet connection 3, so the whole chain is followed
  // and not just its first host. Typed hops are split at commas: a list with no real hop is
  // refused, while an empty piece between two hops is tolerated. The accepted text loses only its
  // outer blanks.
  const Case cases[] = {
      {"loop",
       4,
       JumpChoice::Saved,
       5,
       "",
       "The jump hosts lead in a circle. Choose another jump host.",
       {},
       {}},
      {"non-ssh on the way",
       1,
       JumpChoice::Saved,
       2,
       "",
       "\u201cC\u201d is a Telnet or serial connection and cannot be a jump host.",
       {},
       {}},
      {"saved jump drops the proxy", 1, JumpChoice::Saved, 6, "", "", config::Jump::saved(6), {}},
      {"blanks and commas",
       1,
       JumpChoice::Typed,
       0,
       " , ,",
       "Enter the jump host address.",
       {},
       {}},
      {"blank inside a hop",
       1,
       JumpChoice::Typed,
       0,
       "a@b, bad hop ,c",
       "This jump host address is not valid: bad hop",
       {},
       {}},
      {"empty piece between two", 1, JumpChoice::Typed, 0, "  a@b:2200,, c  ", "",
       config::Jump::manual("a@b:2200,, c"), 9},
      {"none keeps the proxy", 1, JumpChoice::None, 0, "", "", {}, 9},
  };
  for (const Case& c : cases) {
    NetChoice n;
    n.jump = c.jump;
    n.jump_id = c.jump_id;
    // Always set, so an empty saved_proxy means that network_value dropped it: a saved jump host
    // does so, typed hops and no jump host do not.
    n.proxy = 9;
    // A copy of the record, which the check at the end relies on when it looks for a jump on
    // connection 4.
    config::Connection self = *catalogue.get(c.own);
    auto v = network_value(n, c.hops, catalogue, self);
    if (!c.message.empty()) {
      ASSERT_FALSE(v) << c.what;
      EXPECT_EQ(v.error(), c.message) << c.what;
      // A refused case has no value to look into.
      continue;
    }
    ASSERT_TRUE(v) << c.what << ": " << v.error();
    EXPECT_EQ(v->jump, c.saved_jump) << c.what;
    EXPECT_EQ(v->proxy, c.saved_proxy) << c.what;
  }
  // The check works on a copy: the catalogue is as it was.
  EXPECT_FALSE(catalogue.get(4)->jump);

  // Connection 1 itself and the telnet connection 3 are left out. Connection 2 is offered although
  // its chain ends at 3; that is refused only by network_value, once it is chosen.
  auto offered = jump_candidates(catalogue, 1);
  std::vector<std::uint64_t> ids;
  for (const auto& c : offered) ids.push_back(c.id);
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{2, 4, 5, 6}));
  EXPECT_EQ(offered[0].hint, "ann@h2");
}

// A secret goes with the save only if one was typed and the protocol and login kind have a use for
// it.
TEST_F(ConnectionFormModel, WhichSecretGoesWithTheSave) {
  catalogue.credentials = {{7, "pw", "root", config::CredentialKind::Password, {}, {}, {}}};
  struct Case {
    Proto proto;
    AuthKind auth;
    bool typed;
    bool taken;
  };
  // A credential brings its own secret, a manual telnet login has none, and serial has no login,
  // so typed text is not taken in these cases. The fifth row shows that an empty field is never
  // taken.
  const Case cases[] = {
      {Proto::Ssh, AuthKind::Password, true, true},
      {Proto::Ssh, AuthKind::Key, true, true},
      {Proto::Ssh, AuthKind::Auto, true, true},
      {Proto::Ssh, AuthKind::Credential, true, false},
      {Proto::Ssh, AuthKind::Password, false, false},
      {Proto::Telnet, AuthKind::Password, true, true},
      {Proto::Telnet, AuthKind::Auto, true, false},
      {Proto::Serial, AuthKind::Password, true, false},
  };
  for (const Case& c : cases) {
    Opening o = opened();
    o.inputs.name = "n";
    o.inputs.host = "h";
    o.inputs.user = "u";
    o.inputs.serial_port = "/dev/ttyS0";
    o.state.protocol = c.proto;
    o.state.auth = c.auth;
    // Set for all rows though only the Credential row needs it. Like the key path below, it lets
    // every save pass, so take_secret alone is under test.
    o.state.credential = 7;
    KeyValue key;
    key.key_path = "/k";
    auto s = submit(o.state, o.inputs, catalogue, key, c.typed);
    ASSERT_TRUE(s) << int(c.proto) << int(c.auth);
    EXPECT_EQ(s->take_secret, c.taken) << int(c.proto) << " " << int(c.auth);
  }
  // Remember and forget never stay set together.
  FormState s;
  // Turns forget on first, so that the next flip has to clear it as well as set remember.
  flip_forget(s);
  flip_remember(s);
  EXPECT_TRUE(s.remember_secret && !s.forget_secret);
  flip_forget(s);
  EXPECT_TRUE(s.forget_secret && !s.remember_secret);
  s.has_password = true;
  EXPECT_EQ(secret_hint(s, false), i18n::Key::form_note_forget);
  flip_forget(s);
  // Both flags are off now, so the second argument alone decides between the "empty, one is saved"
  // note and the "once" note. With remember or forget set, the flag's own note is expected.
  EXPECT_EQ(secret_hint(s, false), i18n::Key::form_note_empty_saved);
  EXPECT_EQ(secret_hint(s, true), i18n::Key::form_note_once);
  flip_remember(s);
  EXPECT_EQ(secret_hint(s, true), i18n::Key::form_note_remember);
}

// Two forms stay open while the catalogue changes under them. A save must merge with the record as
// it is then, not as it was when the form opened.
TEST_F(ConnectionFormModel, WhatASaveKeepsOfTheCatalogue) {
  config::Connection edited = ssh(2, "web");
  config::SshOptions o;
  // The form has no say over identity files in this test; they matter as data that a save must
  // carry over.
  o.identity_files = {"/home/a/.ssh/id_work"};
  edited.protocol = o;
  catalogue.connections = {ssh(1, "a"), edited};
  Opening form = opened(edited);

  // Meanwhile the tunnels panel adds a rule and a second form saves a new connection 3.
  auto* now = std::get_if<config::SshOptions>(&catalogue.get(2)->protocol);
  // Changes the stored record after the form was opened, so the form's own copy knows nothing of
  // this rule.
  now->forward.push_back({});
  Opening fresh = opened();
  // The id is only suggested at opening and not reserved, which lets the next line take it.
  EXPECT_EQ(fresh.state.id, 3u);
  catalogue.connections.push_back(ssh(3, "taken"));

  // The edit keeps the new rule and the identity files, also through telnet and back.
  pick_protocol(form.state, form.inputs, Proto::Telnet, catalogue);
  pick_protocol(form.state, form.inputs, Proto::Ssh, catalogue);
  auto saved = submit(form.state, form.inputs, catalogue, {}, false);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->connection.ssh()->forward.size(), 1u);
  EXPECT_EQ(saved->connection.ssh()->identity_files, o.identity_files);

  // The new one does not replace connection 3: it takes the next free id.
  fresh.inputs.name = "second";
  fresh.inputs.host = "h";
  fresh.inputs.user = "u";
  auto second = submit(fresh.state, fresh.inputs, catalogue, {}, false);
  ASSERT_TRUE(second);
  // Ids 1 to 3 are in use by now, so the save moves from 3 to 4.
  EXPECT_EQ(second->connection.id, 4u);

  // A prepared copy has no record to keep anything from.
  config::Connection copy = edited;
  // No record has id 4: the second save above was never added to the catalogue.
  copy.id = 4;
  // The copy goes in as the second argument with nothing as the edited connection, so the form
  // counts as new though its fields are filled.
  Opening prepared = open(std::nullopt, copy, 4, "", {}, catalogue, false, false);
  auto from_copy = submit(prepared.state, prepared.inputs, catalogue, {}, false);
  ASSERT_TRUE(from_copy);
  // The copy still held the identity file. It is missing from the save because such data is taken
  // from the catalogue's record, and there is none for this id.
  EXPECT_TRUE(from_copy->connection.ssh()->identity_files.empty());
}

TEST_F(ConnectionFormModel, ConnectScriptsFollowNameGroupAndProtocol) {
  using config::extensions::ConnectFilter;
  // An empty list inside a filter matches anything, so "log" takes any group and "Log" any name.
  // An empty list of filters matches nothing, so "none" never appears. The first two ids differ
  // only in case and must be told apart.
  const std::vector<ConnectScript> scripts{
      {"log", "Logger", {ConnectFilter{{}, {"web-*"}, {"ssh"}}}},
      {"Log", "Other case", {ConnectFilter{{"lab"}, {}, {"ssh", "serial"}}}},
      {"none", "No filter left", {}},
  };
  // Reduces the matches to their ids, in the order in which the scripts are listed.
  auto ids = [&](std::string name, std::string group, Proto p) {
    std::vector<std::string> out;
    for (const auto* s : matching_scripts(scripts, name, group, p)) out.push_back(s->extension_id);
    return out;
  };
  EXPECT_EQ(ids("web-1", "", Proto::Ssh), std::vector<std::string>{"log"});
  EXPECT_EQ(ids("web-1", "lab", Proto::Ssh), (std::vector<std::string>{"log", "Log"}));
  EXPECT_EQ(ids("db", "lab", Proto::Serial), std::vector<std::string>{"Log"});
  // Name and group fit both scripts, but neither lists telnet.
  EXPECT_TRUE(ids("web-1", "lab", Proto::Telnet).empty());

  // Off appends; on removes every copy; unknown ids stay.
  std::vector<std::string> off{"gone", "log", "x", "log"};
  EXPECT_FALSE(script_on(off, "log"));
  EXPECT_TRUE(script_on(off, "Log"));
  // The last argument is the switch's state before the flip. "log" was off, so it is turned on and
  // both of its entries leave the list; "Log" was on, so it is added at the end.
  flip_script(off, "log", false);
  EXPECT_EQ(off, (std::vector<std::string>{"gone", "x"}));
  flip_script(off, "Log", true);
  EXPECT_EQ(off, (std::vector<std::string>{"gone", "x", "Log"}));
}

// Follows the checks in order: the user name first, then the key for a key login. Only when both
// pass is a credential made.
TEST_F(ConnectionFormModel, SaveAsCredential) {
  Opening o = opened();
  o.inputs.user = " ";
  auto r = save_as_credential(o.state, o.inputs, {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Enter a user name first.");
  o.inputs.user = "ann";
  o.state.auth = AuthKind::Key;
  EXPECT_EQ(save_as_credential(o.state, o.inputs, {}).error(), "Choose a private key file.");
  o.inputs.host = " db.lan ";
  KeyValue key;
  // A key id is enough by itself; no key path is set here.
  key.key_id = "0011223344556677";
  auto made = save_as_credential(o.state, o.inputs, key);
  ASSERT_TRUE(made);
  // The form has no name, and the label is its host without the outer blanks.
  EXPECT_EQ(made->label, "db.lan");
  EXPECT_EQ(made->credential.user, "ann");
  EXPECT_EQ(made->credential.kind, config::CredentialKind::Key);
  EXPECT_EQ(made->credential.key_id, key.key_id);
  // The id stays 0, since making the credential does not assign one.
  EXPECT_EQ(made->credential.id, 0u);
}

// Time is passed in, so the 300 ms guard is tested at its exact edge without waiting.
TEST_F(ConnectionFormModel, DropDownGuards) {
  const TimePoint t0{};
  using std::chrono::milliseconds;
  // The arguments are whether the menu is open, when it was last closed, and the time now; the
  // result is whether it should be open. At 299 ms after closing a click leaves it closed, and at
  // 300 ms it opens again. Without the guard, the click that closed a menu would open it at once.
  EXPECT_TRUE(toggled(false, std::nullopt, t0));
  EXPECT_FALSE(toggled(true, std::nullopt, t0));
  EXPECT_FALSE(toggled(false, t0, t0 + milliseconds(299)));
  EXPECT_TRUE(toggled(false, t0, t0 + milliseconds(300)));

  SerialChoice s;
  // The result does not say whether a list is open: the call for Bauds returns false and still
  // leaves Bauds open in place of Ports.
  EXPECT_TRUE(s.toggle(SerialList::Ports, t0));
  EXPECT_FALSE(s.toggle(SerialList::Bauds, t0));  // the other list replaces it
  EXPECT_EQ(s.open_list, SerialList::Bauds);
  s.open_list = SerialList::None;
  // Imitates a close at t0. The guard covers the lists together, so 100 ms later neither may open,
  // whichever was closed.
  s.closed_at = t0;
  EXPECT_FALSE(s.toggle(SerialList::Bauds, t0 + milliseconds(100)));
  EXPECT_EQ(s.open_list, SerialList::None);

  NetChoice n;
  // True selects the proxy card. Showing the card already in view keeps its open menu, while going
  // over to the other card closes it.
  n.show(true);
  n.toggle(NetMenu::Proxy, t0);
  EXPECT_EQ(n.open, NetMenu::Proxy);
  n.show(true);
  EXPECT_EQ(n.open, NetMenu::Proxy);  // already the proxy card
  n.show(false);
  EXPECT_EQ(n.open, NetMenu::None);
  n.closed_at = t0;
  // Only 10 ms after the close, so the jump menu stays shut although the menu opened before was
  // the proxy's.
  n.toggle(NetMenu::Jump, t0 + milliseconds(10));
  EXPECT_EQ(n.open, NetMenu::None);
}

}  // namespace
}  // namespace tarnwick::dialogs::connection_form
