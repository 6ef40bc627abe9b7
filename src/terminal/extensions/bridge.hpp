#pragma once

// The host side of the extension interface: one `Bridge` per script run (or extension page
// tab) answers every call of the frozen `tarnwick` object. It checks the granted permissions and
// each parameter, reads saved connections, runs remote commands on connections the user already
// has open, keeps the extension's small storage, and hands what only the shell can do (open a
// terminal, type, ask, notify, open an address) back as an `Effect`. UI thread only.
//
// No secret ever passes here: a bridge holds no broker, vault or login data, runs commands only
// on pooled connections that are logged in already, and shows connections as id, name, group,
// host, port and user.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "config/connections.hpp"
#include "config/extensions.hpp"
#include "script/engine.hpp"
#include "session/remote/pool.hpp"
#include "terminal/extensions/ask.hpp"

namespace tarnwick::extensions::bridge {

using config::extensions::Manifest;
using config::extensions::Permission;
using nlohmann::json;
using CallResult = script::CallResult;

// A deferred answer: work on the UI thread that ends with a value or an error. Dropping it
// before it ends cancels it and releases what it holds (lease, guard, timer, stream).
class Later {
 public:
  virtual ~Later() = default;
  // `done` runs at most once, on the UI thread, and never after the Later is gone.
  virtual void start(std::function<void(CallResult)> done) = 0;
};

struct Answer {
  struct Value {
    json value;
  };
  struct Error {
    std::string text;
  };
  struct Deferred {
    std::shared_ptr<Later> later;
  };
  std::variant<Value, Error, Deferred> v;

  static Answer value(json j) { return {Value{std::move(j)}}; }
  static Answer error(std::string text) { return {Error{std::move(text)}}; }
  static Answer later(std::shared_ptr<Later> l) { return {Deferred{std::move(l)}}; }
  const std::string* error_text() const {
    auto* e = std::get_if<Error>(&v);
    return e ? &e->text : nullptr;
  }
  const json* json_value() const {
    auto* e = std::get_if<Value>(&v);
    return e ? &e->value : nullptr;
  }
};

namespace effect {
struct Connect {
  std::uint64_t id = 0;
};
struct Send {
  std::string text;
  bool run = false;
  std::optional<std::vector<std::string>> to;
};
struct Terminals {};
struct Ask {
  ask::Question question;
};
struct Notify {
  std::string text;
};
struct OpenUrl {
  std::string url;
};
}  // namespace effect
using Effect = std::variant<effect::Connect, effect::Send, effect::Terminals, effect::Ask,
                            effect::Notify, effect::OpenUrl>;

struct Called {
  Answer answer;
  std::optional<Effect> effect;
};

// A promise whose sending end the shell keeps (a question waiting for the user): `later` answers
// with what is sent, or with `dropped` when the sender goes unanswered.
struct Promise {
  class Sender {
   public:
    Sender() = default;
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender&&) noexcept;
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    ~Sender();
    // False when an answer was sent already or nobody waits any more.
    bool send(CallResult result);
    bool waiting() const;
    // Runs once when the waiting side gives up before an answer was sent.
    void on_abandoned(std::function<void()> fn);

    struct State;
    explicit Sender(std::shared_ptr<State> s) : s_(std::move(s)) {}

   private:
    std::shared_ptr<State> s_;
  };
  std::shared_ptr<Later> later;
  Sender sender;
};
Promise promise(std::string dropped);

// A request of an extension page that only the shell can answer, with its reply; carried in
// the page tab's events. `to` names the terminals of a send.
struct PageRequest {
  struct Terminals {};
  struct Ask {
    Manifest asker;
    ask::Question question;
  };
  struct Send {
    std::vector<std::string> to;
    std::string text;
    bool run = false;
  };
  std::variant<Terminals, Ask, Send> v;
  std::shared_ptr<Promise::Sender> reply;
};

// Texts of the dispatcher that the shell's side of a call uses too.
inline constexpr const char* TURNED_OFF = "this extension was turned off or changed: open it again";
inline constexpr const char* NOT_HERE = "this call is not available here";
inline constexpr const char* AUTOMATIC =
    "a script run by itself (a trigger) opens no terminals and logs in nowhere: use machines "
    "that are connected already";

inline constexpr std::size_t MAX_RUNNING = 8;
inline constexpr std::size_t KEEP_OUTPUT = 8u * 1024 * 1024 - 1;  // appended while at most this
inline constexpr std::size_t MAX_STORAGE = 1u << 20;

// What a bridge reads of the program.
struct Env {
  std::filesystem::path data_dir;
  session::pool::Pool pool;
  // The store's catalogue, read at each call; never written.
  std::function<const config::Connections&()> catalogue;
  std::string program_version;
};

class Bridge {
 public:
  Bridge(Manifest manifest, std::vector<Permission> granted, Env env);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // The saved connection a connect-triggered run was started for, and its route text.
  void pin(config::Connection connection, std::string way);
  void set_automatic(bool on) { automatic_ = on; }
  bool automatic() const { return automatic_; }

  const Manifest& manifest() const { return manifest_; }
  const std::vector<Permission>& granted() const { return granted_; }

  // Answers one call. The caller has checked that the extension is still allowed.
  Called call(std::string_view method, const json& params);

  static std::optional<std::string> check(const std::vector<Permission>& granted,
                                          Permission permission);
  // The audit line of a call that reaches a machine or a terminal.
  void audit(std::string_view method, std::string_view target, std::string_view text) const;

  // The saved connection an argument names, with its login credential applied.
  base::Result<config::Connection, std::string> connection(const json& argument) const;
  base::Result<config::Connection, std::string> ssh_connection(const json& argument) const;
  // A live pooled connection for it; never starts one.
  std::shared_ptr<session::pool::Shared> lease(const config::Connection& c);
  // Commands of this bridge still running.
  std::size_t running() const { return *running_; }

  // The stored object of the extension, or why it cannot be read.
  base::Result<json, std::string> storage() const;

 private:
  Answer exec(const json& params);
  Answer storage_get(const json& params) const;
  Answer storage_set(const json& params) const;

  Manifest manifest_;
  std::vector<Permission> granted_;
  Env env_;
  std::optional<config::Connection> run_connection_;
  std::string run_way_;
  // Weak, so a connection whose last tab closed is not kept logged in by an idle run; a
  // running command holds its own lease.
  std::map<std::uint64_t, std::weak_ptr<session::pool::Shared>> leases_;
  std::shared_ptr<std::size_t> running_ = std::make_shared<std::size_t>(0);
  bool automatic_ = false;
};

// "to" of "terminal.send": none, a list of ids, or why it is refused.
base::Result<std::optional<std::vector<std::string>>, std::string> send_to(const json& params);

// The shown word of an audit line: the first word of `text` when it is 1 to 64 bytes of
// letters, digits and "+-./_", else "…".
std::string shown_word(std::string_view text);

// "connections.list" of a catalogue.
json connection_list(const config::Connections& catalogue);

}  // namespace tarnwick::extensions::bridge
