/*
 * Turns each call of an extension, a method name with JSON parameters, into an Answer and
 * sometimes an Effect that the caller has to carry out. call() checks permissions and parameters,
 * finds the saved connection through connection() and looks for a live one through lease(), which
 * keeps weak handles between calls. A pinned connection and its route take the place of the
 * catalogue's entry with the same id. Beside the dispatcher stands the promise pair: a Sender and
 * a Later share one State, where the first answer sent wins and waits until start() asks for it.
 */
#include "terminal/extensions/bridge.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "base/log.hpp"
#include "session/remote/plan.hpp"

namespace tarnwick::extensions::bridge {

namespace {

namespace ext = config::extensions;
using Fail = base::Err<std::string>;

std::string permission_text(Permission p) {
  return fmt::format(
      "permission \"{}\" not granted (declare it in extension.toml and allow it in Settings → "
      "Extensions)",
      ext::text_of(p));
}

// A decimal id as "connections.list" writes it: an optional "+" and digits, within 64 bits.
std::optional<std::uint64_t> id_text(std::string_view s) {
  // One sign at most is taken off, so "+7" gives 7, while "+", "++7" and "-7" fail the digit check
  // below.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Digits alone can still overflow: 18446744073709551616 is one past the largest id and gives
  // none instead of a wrapped number.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// The unsigned test has to come first: is_number_integer is true for unsigned values too, and an
// id above the signed 64-bit range would turn negative there.
std::optional<std::uint64_t> id_number(const json& j) {
  if (j.is_number_unsigned()) return j.get<std::uint64_t>();
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v >= 0) return static_cast<std::uint64_t>(v);
    return std::nullopt;
  }
  if (j.is_number_float()) {
    // 3.0 from JavaScript arrives as a float; only whole values in range name an id.
    const double d = j.get<double>();
    // The range is tested before the cast because converting a double outside it is undefined; NaN
    // fails the first comparison. 3.0 gives 3, while 3.5 casts to 3, differs from it and gives
    // none.
    if (d >= 0 && d < 18446744073709551616.0 &&
        d == static_cast<double>(static_cast<std::uint64_t>(d)))
      return static_cast<std::uint64_t>(d);
  }
  return std::nullopt;
}

// A missing key, an explicit null and parameters that are no object all read as null. The null is
// static so that the returned reference stays valid; a found value lives only as long as `params`.
const json& param(const json& params, const char* key) {
  static const json none;
  if (!params.is_object()) return none;
  auto it = params.find(key);
  return it == params.end() ? none : *it;
}

}  // namespace

// ---- promise ----

struct Promise::Sender::State {
  // Set by start() when no answer is there yet; emptied once it is used or the Later goes.
  std::function<void(CallResult)> done;
  std::optional<CallResult> early;  // sent before the later started
  std::string dropped;
  // Set by the first send, even when nobody listens, so a later send is refused.
  bool finished = false;
  bool listening = true;  // false once the Later was dropped
  std::function<void()> abandoned;
};

namespace {
class PromiseLater final : public Later {
 public:
  explicit PromiseLater(std::shared_ptr<Promise::Sender::State> s) : s_(std::move(s)) {}
  // Listening ends before the hook runs, so an answer sent from inside the hook is turned away.
  // The hook is moved out first and runs only if no answer was sent.
  ~PromiseLater() override {
    s_->listening = false;
    s_->done = nullptr;
    if (auto fn = std::move(s_->abandoned); fn && !s_->finished) fn();
  }
  void start(std::function<void(CallResult)> done) override {
    // The answer came before anyone asked: it is handed over within start() itself, and `done` is
    // not stored.
    if (s_->early) {
      auto r = std::move(*s_->early);
      s_->early.reset();
      done(std::move(r));
      return;
    }
    s_->done = std::move(done);
  }

 private:
  std::shared_ptr<Promise::Sender::State> s_;
};
}  // namespace

// Both ends hold the State and neither holds the other, so either may go first: a lost Sender
// answers with `dropped`, a lost Later runs the abandoned hook.
Promise promise(std::string dropped) {
  auto s = std::make_shared<Promise::Sender::State>();
  s->dropped = std::move(dropped);
  return Promise{std::make_shared<PromiseLater>(s), Promise::Sender(s)};
}

// The promise held so far is answered with its own `dropped` text before the new one replaces it;
// otherwise its Later would wait for good.
Promise::Sender& Promise::Sender::operator=(Sender&& o) noexcept {
  if (this != &o) {
    if (s_ && !s_->finished) send(Fail{s_->dropped});
    s_ = std::move(o.s_);
  }
  return *this;
}

// A moved-from or default-made Sender has no State and sends nothing.
Promise::Sender::~Sender() {
  if (s_ && !s_->finished) send(Fail{s_->dropped});
}

// Has to be set while the Later is alive, since only its destructor runs the hook.
void Promise::Sender::on_abandoned(std::function<void()> fn) {
  if (s_) s_->abandoned = std::move(fn);
}

bool Promise::Sender::waiting() const { return s_ && !s_->finished && s_->listening; }

bool Promise::Sender::send(CallResult result) {
  if (!s_ || s_->finished) return false;
  // Marked before `done` runs, so a second send from inside the callback returns false.
  s_->finished = true;
  if (!s_->listening) return false;
  // Moved to a local first: the callback may drop the Later, whose destructor clears the stored
  // function.
  if (auto done = std::move(s_->done)) {
    s_->done = nullptr;
    done(std::move(result));
  } else {
    s_->early = std::move(result);
  }
  return true;
}

// ---- the dispatcher ----

Bridge::Bridge(Manifest manifest, std::vector<Permission> granted, Env env)
    : manifest_(std::move(manifest)), granted_(std::move(granted)), env_(std::move(env)) {}

Bridge::~Bridge() = default;

// Both belong together: lease() uses the route only for the connection with this id.
void Bridge::pin(config::Connection connection, std::string way) {
  run_connection_ = std::move(connection);
  run_way_ = std::move(way);
}

// Returns nothing when the permission is granted, else the refusal text to answer with.
std::optional<std::string> Bridge::check(const std::vector<Permission>& granted,
                                         Permission permission) {
  if (std::find(granted.begin(), granted.end(), permission) != granted.end()) return std::nullopt;
  return permission_text(permission);
}

std::string shown_word(std::string_view text) {
  const auto start = text.find_first_not_of(" \t\r\n\f\v");
  if (start == std::string_view::npos) return "…";
  auto word = text.substr(start);
  // With no further blank the search gives npos, and the smaller value keeps the whole rest. "
  // git pull" shows "git"; "KEY=abc run" shows "…" because of the "=".
  word = word.substr(0, std::min(word.size(), word.find_first_of(" \t\r\n\f\v")));
  const bool plain =
      !word.empty() && word.size() <= 64 && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '+' || c == '-' || c == '.' || c == '/' || c == '_';
      });
  return plain ? std::string(word) : "…";
}

void Bridge::audit(std::string_view method, std::string_view target, std::string_view text) const {
  constexpr std::string_view TARGET = "tarnwick_terminal::bridge";
  const auto* logger = log::installed();
  // Leaves before the line is built when either the general level or the installed logger's level
  // for this target would discard it.
  if (!log::enabled(log::Level::Info) || (logger && !logger->enabled(log::Level::Info, TARGET)))
    return;
  // What is typed into a terminal is logged by its length only, not even by its first word.
  const std::string word = method == "terminal.send" ? std::string("…") : shown_word(text);
  log::write_target(log::Level::Info, TARGET,
                    fmt::format("extension {}: {}{} `{}` ({} chars)", manifest_.id, method, target,
                                word, ask::chars(text)));
}

json connection_list(const config::Connections& catalogue) {
  json out = json::array();
  for (const auto& c : catalogue.connections) {
    json o = json::object();
    // Sent as text because a JavaScript number is exact only up to 2^53, while an id has 64 bits;
    // id_text reads it back.
    o["id"] = std::to_string(c.id);
    o["name"] = c.name;
    o["group"] = c.group;
    o["host"] = c.host;
    o["port"] = c.port;
    o["user"] = c.user;
    out.push_back(std::move(o));
  }
  return out;
}

// The pinned connection is tried first, then the catalogue by id, then by name, where the first
// match wins. A text of digits can be either: "12" finds id 12 before a connection named "12".
base::Result<config::Connection, std::string> Bridge::connection(const json& argument) const {
  const auto& catalogue = env_.catalogue();
  const config::Connection* found = nullptr;
  std::optional<std::uint64_t> as_id;
  if (argument.is_number()) {
    as_id = id_number(argument);
  } else if (argument.is_string()) {
    as_id = id_text(argument.get_ref<const std::string&>());
  }
  if (run_connection_) {
    if (as_id && *as_id == run_connection_->id) return catalogue.effective(*run_connection_);
    if (argument.is_string() && argument.get_ref<const std::string&>() == run_connection_->name) {
      // Say the run's connection has id 3 and the name "7": the text "7" is refused if a saved
      // connection has id 7, and otherwise means the run's own. The number 7 does not come here.
      if (as_id) {
        if (const auto* other = catalogue.get(*as_id)) {
          return Fail{
              fmt::format("\"{}\" is the name of this run's connection and the id of \"{}\": use "
                          "ctx.connection.id for this one, or the other's id as a number",
                          argument.get_ref<const std::string&>(), other->name)};
        }
      }
      return catalogue.effective(*run_connection_);
    }
  }
  if (argument.is_number()) {
    if (as_id) found = catalogue.get(*as_id);
  } else if (argument.is_string()) {
    const auto& text = argument.get_ref<const std::string&>();
    if (as_id) found = catalogue.get(*as_id);
    if (!found) {
      for (const auto& c : catalogue.connections) {
        if (c.name == text) {
          found = &c;
          break;
        }
      }
    }
  }
  if (!found) return Fail{fmt::format("no saved connection {}", argument.dump())};
  // Reached when the catalogue's name for the pinned id differs from the pinned copy's; the pinned
  // copy still counts.
  if (run_connection_ && found->id == run_connection_->id)
    return catalogue.effective(*run_connection_);
  return catalogue.effective(*found);
}

base::Result<config::Connection, std::string> Bridge::ssh_connection(const json& argument) const {
  auto c = connection(argument);
  if (!c) return c;
  if (!c->is_ssh()) return Fail{fmt::format("\"{}\" is not an SSH connection", c->name)};
  return c;
}

// Gives null when no route can be worked out or the pool has no fitting connection.
std::shared_ptr<session::pool::Shared> Bridge::lease(const config::Connection& c) {
  const auto target = session::plan::target_of(c);
  std::string way;
  if (run_connection_ && run_connection_->id == c.id) {
    way = run_way_;
  } else {
    auto w = session::plan::way_of(env_.catalogue(), c);
    if (!w) return nullptr;
    way = std::move(*w);
  }
  if (auto it = leases_.find(c.id); it != leases_.end()) {
    if (auto held = it->second.lock()) {
      const auto& t = held->conn.target();
      // A held connection is reused only while it is open and its host, port, user and route still
      // match, so an edited entry does not run commands on the old machine.
      if (!held->conn.is_closed() && t.port == target.port && t.host == target.host &&
          t.user == target.user && held->way == way)
        return held;
    }
  }
  auto shared = env_.pool.lease(c.id, target, way);
  if (!shared) return nullptr;
  leases_[c.id] = shared;
  return shared;
}

// Each entry's type is checked before the count, so a long list with a number in it gets the type
// message. 50 ids pass and 51 do not; repeated ids are kept and counted.
base::Result<std::optional<std::vector<std::string>>, std::string> send_to(const json& params) {
  using Out = std::optional<std::vector<std::string>>;
  const json& to = param(params, "to");
  constexpr const char* WRONG = "to must be a terminal id or a list of them (from terminal.list)";
  if (to.is_null()) return Out{};
  if (to.is_string()) return Out{std::vector<std::string>{to.get<std::string>()}};
  if (!to.is_array()) return Fail{WRONG};
  std::vector<std::string> ids;
  for (const auto& e : to) {
    if (!e.is_string()) return Fail{WRONG};
    ids.push_back(e.get<std::string>());
  }
  if (ids.empty()) return Fail{"to is empty"};
  if (ids.size() > 50) return Fail{"to names more than 50 terminals"};
  return Out{std::move(ids)};
}

// In each branch refusals come before the audit line and the effect, so a refused call leaves
// neither.
Called Bridge::call(std::string_view method, const json& params) {
  auto error = [](std::string text) { return Called{Answer::error(std::move(text)), {}}; };
  auto need = [&](Permission p) { return check(granted_, p); };

  if (method == "info") {
    json perms = json::array();
    for (Permission p : granted_) perms.push_back(std::string(ext::text_of(p)));
    json o = json::object();
    o["id"] = manifest_.id;
    o["name"] = manifest_.name;
    o["version"] = manifest_.version;
    o["permissions"] = std::move(perms);
    o["tarnwick"] = env_.program_version;
    return {Answer::value(std::move(o)), {}};
  }
  if (method == "connections.list") {
    if (auto refused = need(Permission::Connections)) return error(*refused);
    return {Answer::value(connection_list(env_.catalogue())), {}};
  }
  if (method == "ssh.connected") {
    if (auto refused = need(Permission::Exec)) return error(*refused);
    auto c = ssh_connection(param(params, "connection"));
    if (!c) return error(c.error());
    // Only looks for a live connection and answers true or false; being unconnected is no error
    // here.
    return {Answer::value(lease(*c) != nullptr), {}};
  }
  if (method == "ssh.connect" || method == "terminal.open") {
    const bool ssh = method == "ssh.connect";
    if (automatic_) return error(AUTOMATIC);
    if (auto refused = need(ssh ? Permission::Exec : Permission::Terminal)) return error(*refused);
    auto c =
        ssh ? ssh_connection(param(params, "connection")) : connection(param(params, "connection"));
    if (!c) return error(c.error());
    // There is no command to show, so the empty text is logged as "…" with 0 chars.
    audit(method, fmt::format(" on {}", c->name), "");
    return {Answer::value(nullptr), effect::Connect{c->id}};
  }
  if (method == "ssh.exec") return {exec(params), {}};
  if (method == "terminal.list") {
    if (auto refused = need(Permission::Terminals)) return error(*refused);
    // The bridge has no list of terminals: the error stands unless whoever handles the effect
    // supplies the real answer.
    return {Answer::error(NOT_HERE), effect::Terminals{}};
  }
  if (method == "terminal.send") {
    // Read before the permission check because it decides which permission is needed: Terminals
    // with a list of ids, Terminal without one.
    auto to = send_to(params);
    if (!to) return error(to.error());
    if (auto refused = need(*to ? Permission::Terminals : Permission::Terminal))
      return error(*refused);
    const json& text = param(params, "text");
    effect::Send send;
    send.text = text.is_string() ? text.get<std::string>() : std::string();
    // Only a JSON true counts; 1 or "true" leaves it off.
    send.run = param(params, "run").is_boolean() && param(params, "run").get<bool>();
    // Without a list the send counts as one terminal. Taken here because `to` is moved away below.
    const std::size_t n = *to ? (*to)->size() : 1;
    audit(method, fmt::format(" on {} terminal(s)", n), send.text);
    send.to = std::move(*to);
    return {Answer::value(nullptr), std::move(send)};
  }
  if (method == "storage.get") return {storage_get(params), {}};
  if (method == "storage.set") return {storage_set(params), {}};
  if (method == "ui.notify") {
    const json& text = param(params, "text");
    if (!text.is_string()) return error("text is missing");
    return {Answer::value(nullptr), effect::Notify{text.get<std::string>()}};
  }
  if (method == "ui.openUrl") {
    const json& url = param(params, "url");
    if (!url.is_string()) return error("url is missing");
    return {Answer::value(nullptr), effect::OpenUrl{url.get<std::string>()}};
  }
  if (method == "ui.prompt" || method == "ui.confirm" || method == "ui.select") {
    auto q = ask::parse(method, params);
    if (!q) return error(q.error());
    // The question is already validated; its answer has to come from the side that shows it, as
    // with terminal.list.
    return {Answer::error(NOT_HERE), effect::Ask{std::move(*q)}};
  }
  return error(fmt::format("unknown method {}", method));
}

}  // namespace tarnwick::extensions::bridge
