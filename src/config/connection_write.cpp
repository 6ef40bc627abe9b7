/*
 * Prints catalogue records as TOML tables, and holds the address texts of a connection and the
 * check of a forward. Each writer opens a Table, which appends its header and then one line per
 * value straight to the caller's string. A value TOML cannot hold does not stop the writing: the
 * first such problem is remembered and comes back from result() at the end. After an error `out`
 * already contains the unfinished or invalid text, so the caller must not use it.
 */
#include <limits>

#include "config/connection_text.hpp"
#include "config/connection_toml.hpp"
#include "config/toml_text.hpp"
#include "config/utf8.hpp"

namespace tarnwick::config {

// A serial connection has no host, so its device stands alone. Otherwise user "ann", host "box"
// and port 22 give "ann@box:22", and an empty user gives "box:22".
std::string Connection::address() const {
  if (const auto* s = serial()) return s->device;
  std::string at_host = user.empty() ? host : user + "@" + host;
  return at_host + ":" + std::to_string(port);
}

std::string Connection::short_address() const {
  if (const auto* s = serial()) return s->device;
  return user.empty() ? host : user + "@" + host;
}

// Reports one problem at a time, the port before the target. Port 0 passes only for a remote
// forward, where SSH lets the server pick the port. A dynamic forward returns before the target
// test because its clients name the destination; the other kinds need a non-blank host and a
// non-zero port.
base::Result<void, ForwardProblem> Forward::check() const {
  if (port == 0 && kind != ForwardKind::Remote) return base::err(ForwardProblem::Port);
  if (kind == ForwardKind::Dynamic) return base::Ok{};
  if (text::trim(to_host).empty() || to_port == 0) return base::err(ForwardProblem::Target);
  return base::Ok{};
}

}  // namespace tarnwick::config

namespace tarnwick::config::catalogue_toml {
namespace {

constexpr const char* kBadPath = "path contains invalid UTF-8 characters";

// One `key = value` line at a time; the first value TOML cannot hold is remembered.
class Table {
 public:
  // The header is written on construction, so every line appended to `out` from then on belongs to
  // this table until another header follows. `out` is held by reference and must outlive the
  // object.
  Table(std::string& out, std::string_view header) : out_(out) {
    out_ += "\n[[";
    out_ += header;
    out_ += "]]\n";
  }
  // The value goes out exactly as given and must already be valid TOML; text has to be quoted by
  // the caller.
  void raw(std::string_view key, std::string_view value) {
    out_ += key;
    out_ += " = ";
    out_ += value;
    out_ += '\n';
  }
  // A text that is not UTF-8 would make the whole file unreadable at the next start.
  void text(std::string_view key, std::string_view v) {
    if (!valid_utf8(v)) fail("text for key `" + std::string(key) + "` is not valid UTF-8");
    raw(key, toml_text::quote(v));
  }
  void text_if(std::string_view key, std::string_view v) {
    if (!v.empty()) text(key, v);
  }
  void path(std::string_view key, const std::filesystem::path& p) {
    if (!valid_utf8(p.native())) fail(kBadPath);
    raw(key, toml_text::quote(p.native()));
  }
  void integer(std::string_view key, uint64_t v) {
    // TOML integers are signed 64-bit: 9223372036854775807 is accepted and one more fails. The
    // line is still written, but result() reports the error.
    if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      fail("integer " + std::to_string(v) + " for key `" + std::string(key) +
           "` is out of range for a TOML integer");
    }
    raw(key, std::to_string(v));
  }
  void boolean(std::string_view key, bool v) { raw(key, v ? "true" : "false"); }
  void lines(std::string_view key, const std::vector<std::string>& texts) {
    // Checked here because array_lines returns a plain string and has no way to report a bad text.
    for (const auto& t : texts) {
      if (!valid_utf8(t)) fail("text for key `" + std::string(key) + "` is not valid UTF-8");
    }
    out_ += array_lines(key, texts);
  }
  void fail(std::string message) {
    // An empty error_ means success, so messages must not be empty. Later failures are dropped.
    if (error_.empty()) error_ = std::move(message);
  }
  base::Result<void, std::string> result() const {
    if (!error_.empty()) return base::err(error_);
    return base::Ok{};
  }

 private:
  std::string& out_;
  std::string error_;
};

// Uses a Table of its own, so its failure has to be handed to the parent, whose result() is the
// one write_connection returns. TOML attaches the entry to the latest [[connection]], so this must
// run before the next connection is written.
void write_forward(std::string& out, const Forward& f, Table& parent) {
  Table t(out, "connection.forward");
  t.integer("id", f.id);
  t.raw("kind", toml_text::quote(name_of(f.kind)));
  t.text("bind", f.bind);
  t.integer("port", f.port);
  t.text_if("to_host", f.to_host);
  if (f.to_port != 0) t.integer("to_port", f.to_port);
  t.boolean("auto_start", f.auto_start);
  t.text_if("note", f.note);
  if (auto r = t.result(); !r) parent.fail(r.error());
}

}  // namespace

std::string array_lines(std::string_view key, const std::vector<std::string>& texts) {
  std::string out(key);
  out += " = ";
  // Zero or one element stays on a single line. From two on, each element ends with a comma, the
  // last one too, which TOML allows in arrays.
  if (texts.size() < 2) {
    out += toml_text::string_array(texts);
    return out + "\n";
  }
  out += "[\n";
  for (const auto& t : texts) out += "    " + toml_text::quote(t) + ",\n";
  return out + "]\n";
}

base::Result<void, std::string> write_connection(std::string& out, const Connection& c) {
  Table t(out, "connection");
  t.integer("id", c.id);
  t.text("name", c.name);
  t.text_if("group", c.group);
  t.text("host", c.host);
  t.integer("port", c.port);
  t.text("user", c.user);
  // Only remembered here and written at the very end: a [[connection.forward]] header opens a new
  // table, and any connection key printed after it would be read as part of the forward.
  const std::vector<Forward>* forwards = nullptr;
  // The options are printed at the same level as the common keys, which is the flat form
  // read_protocol expects. Every key name must match the one in the reader's table, since unknown
  // keys are skipped on reading.
  if (const auto* s = c.ssh()) {
    t.raw("protocol", "\"ssh\"");
    t.raw("auth", toml_text::quote(name_of(s->auth)));
    if (s->credential) t.integer("credential", *s->credential);
    if (s->key_path) t.path("key_path", *s->key_path);
    if (s->key_id) t.text("key_id", *s->key_id);
    if (!s->identity_files.empty()) {
      std::vector<std::string> texts;
      for (const auto& p : s->identity_files) {
        // Recorded before lines() runs its own test, so a bad path is reported with the path
        // message rather than the general one for text.
        if (!valid_utf8(p.native())) t.fail(kBadPath);
        texts.push_back(p.native());
      }
      t.lines("identity_files", texts);
    }
    if (!s->forward.empty()) forwards = &s->forward;
  } else if (const auto* tn = c.telnet()) {
    t.raw("protocol", "\"telnet\"");
    t.raw("login", toml_text::quote(name_of(tn->login)));
    if (tn->credential) t.integer("credential", *tn->credential);
  } else if (const auto* se = c.serial()) {
    t.raw("protocol", "\"serial\"");
    t.text("device", se->device);
    t.integer("baud", se->baud);
    t.integer("data_bits", se->data_bits);
    t.raw("parity", toml_text::quote(name_of(se->parity)));
    t.integer("stop_bits", se->stop_bits);
    t.raw("flow", toml_text::quote(name_of(se->flow)));
    // Left out when false, as is `log` below, so both fields must default to false for the file to
    // read back the same.
    if (se->local_echo) t.boolean("local_echo", true);
    t.raw("enter", toml_text::quote(name_of(se->enter)));
  }
  if (c.jump) {
    // A saved jump is written as an integer and a manual one as a string; read_jump tells them
    // apart by that type alone.
    if (const auto* saved = std::get_if<Jump::Saved>(&c.jump->value)) {
      t.integer("jump", saved->id);
    } else {
      t.text("jump", std::get<Jump::Manual>(c.jump->value).hops);
    }
  }
  if (c.proxy) t.integer("proxy", *c.proxy);
  t.text_if("short", c.short_name);
  t.raw("color", toml_text::quote(name_of(c.color)));
  t.text_if("note", c.note);
  if (c.last_connected) t.integer("last_connected", *c.last_connected);
  // Ask is expressed by leaving the key out, so the field's default has to remain Ask.
  if (c.remote_copy != CopyGrant::Ask)
    t.raw("remote_copy", toml_text::quote(name_of(c.remote_copy)));
  t.text_if("startup", c.startup);
  if (c.log) t.boolean("log", true);
  if (!c.no_scripts.empty()) t.lines("no_scripts", c.no_scripts);
  if (forwards) {
    for (const auto& f : *forwards) write_forward(out, f, t);
  }
  return t.result();
}

// `id` and `name` are written even when empty because read_key requires them; the descriptive
// texts are left out when empty.
base::Result<void, std::string> write_key(std::string& out, const StoredKey& k) {
  Table t(out, "key");
  t.text("id", k.id);
  t.text("name", k.name);
  t.text_if("algorithm", k.algorithm);
  t.text_if("fingerprint", k.fingerprint);
  t.text_if("public", k.public_key);
  t.boolean("encrypted", k.encrypted);
  t.integer("imported", k.imported);
  return t.result();
}

// The optional fields depend only on being set, not on `kind`, so a key path kept on a password
// credential survives a save.
base::Result<void, std::string> write_credential(std::string& out, const Credential& c) {
  Table t(out, "credential");
  t.integer("id", c.id);
  t.text("name", c.name);
  t.text("user", c.user);
  t.raw("kind", toml_text::quote(name_of_kind(c.kind)));
  if (c.key_path) t.path("key_path", *c.key_path);
  if (c.key_id) t.text("key_id", *c.key_id);
  t.text_if("note", c.note);
  return t.result();
}

// The five keys read_proxy requires are always printed, and only `user` and `trusted_cert` may be
// absent.
base::Result<void, std::string> write_proxy(std::string& out, const network::Proxy& p) {
  Table t(out, "proxy");
  t.integer("id", p.id);
  t.text("name", p.name);
  t.raw("kind", toml_text::quote(name_of_kind(p.kind)));
  t.text("host", p.host);
  t.integer("port", p.port);
  t.text_if("user", p.user);
  if (p.trusted_cert) t.text("trusted_cert", *p.trusted_cert);
  return t.result();
}

}  // namespace tarnwick::config::catalogue_toml
