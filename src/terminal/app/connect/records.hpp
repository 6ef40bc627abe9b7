#pragma once

// The records a connect carries from one step to the next (what it opens, the prompts still to
// answer, the logins of its jump hosts) and the tables the shell keeps between connects. All of
// it lives on the UI thread.
//
// Workspaces are named by id, never held: a workspace closed while its connect waits for an
// answer must go (Qt owns it), and the connect then ends as cancelled when it finds the id gone.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/secret_bytes.hpp"
#include "config/connection.hpp"
#include "config/connections.hpp"
#include "layout/ids.hpp"
#include "session/remote/plan.hpp"
#include "session/remote/pool.hpp"
#include "session/reply_slot.hpp"
#include "ssh/question.hpp"
#include "terminal/workspace/place.hpp"

namespace tarnwick::model {
struct Machine;
}

namespace tarnwick::app::connect {

// The number the secret broker gives every started connect and every jump-host login. It names
// the connect in the jump-attempt table and comes back with the tab's connected and ended events.
using Attempt = std::uint64_t;
using WorkspaceId = std::uint64_t;

struct Pending;

// What a connect opens once the connection stands.
struct Dest {
  // A terminal tab in a new workspace of the window.
  struct NewWorkspace {};
  // A terminal tab at `place` in the workspace.
  struct Terminal {
    workspace::Place place;
    WorkspaceId workspace = 0;
  };
  // The same tab again, its content restarted over the new connection.
  struct Reconnect {
    WorkspaceId workspace = 0;
    layout::TabId tab;
  };
  // A files tab at `place`; without a workspace, in a new one.
  struct Files {
    std::optional<std::string> folder;
    workspace::Place place;
    std::optional<WorkspaceId> workspace;
  };
  struct Tunnels {
    workspace::Place place;
    WorkspaceId workspace = 0;
  };
  struct Info {
    workspace::Place place;
    WorkspaceId workspace = 0;
  };
  // Nothing of its own: the connect is the login of a jump host, and `outer` the connect that
  // waits for it. Copying copies the waiting connect (its route preparation stays shared).
  struct Jump {
    explicit Jump(Pending outer);
    Jump(const Jump& other);
    Jump& operator=(const Jump& other);
    Jump(Jump&&) noexcept = default;
    Jump& operator=(Jump&&) noexcept = default;
    ~Jump();
    std::unique_ptr<Pending> outer;
  };

  // Nothing to open either: a login already on its way asks for its password or passphrase,
  // and the secret found or typed goes back to it through `reply`.
  struct Answer {
    session::ReplySlot<base::SecretBytes> reply;
    Attempt attempt = 0;  // the asking login's own (a jump host's login has its own number)
    Attempt connect = 0;  // the connect it belongs to
    std::string login;    // what a typed secret answers, for the broker to give it again
    ssh::LoginQuestion question;
  };

  using Variant =
      std::variant<NewWorkspace, Terminal, Reconnect, Files, Tunnels, Info, Jump, Answer>;
  Variant v = NewWorkspace{};

  template <class T>
  const T* get() const {
    return std::get_if<T>(&v);
  }
  template <class T>
  T* get() {
    return std::get_if<T>(&v);
  }
  // The workspace the destination names, if any.
  std::optional<WorkspaceId> workspace() const;
};

// The proxy password of a route: not settled yet, settled as "none", or settled with a password.
struct ProxyUnsettled {};
struct ProxyNoPassword {};
using ProxyPassword = std::variant<ProxyUnsettled, ProxyNoPassword, base::SecretBytes>;

// What a connect through a proxy or jump hosts settles before its own login: shared by the
// connect and every question it spawns.
struct RoutePrep {
  config::network::Route route;
  // One per saved jump host whose login was settled, in the order they were.
  std::vector<session::plan::HopLogin> logins;
  ProxyPassword proxy = ProxyUnsettled{};
  // The connection's own login, settled already when a jump host the route was to reuse
  // turned out gone: the route is prepared again, and the login goes on once it stands.
  struct Settled {
    ssh::Auth auth;
    Attempt attempt = 0;
  };
  std::optional<Settled> settled;

  bool proxy_settled() const { return !std::holds_alternative<ProxyUnsettled>(proxy); }
};

// A connect waiting for its route and its prompts. It moves by value from step to step; a copy
// copies every field (the key text too) except `prep`, which copies share.
struct Pending {
  // The catalogue entry with its login credential applied.
  config::Connection connection;
  // Private-key text read from the vault for this login; wiped when dropped.
  std::optional<base::SecretBytes> key_text;
  Dest dest;
  // A line the next secret prompt of this connect shows.
  std::shared_ptr<const std::string> note;
  std::shared_ptr<RoutePrep> prep;
  // The server rejected the saved secret of this connection in an earlier attempt.
  bool rejected = false;

  // Follows jump-login destinations to the connect that waits at the end.
  const Pending& innermost() const;
  const Dest& innermost_dest() const { return innermost().dest; }
  // The reconnect of a tab this connect serves in the end, if it does.
  const Dest::Reconnect* reconnect_of() const { return innermost_dest().get<Dest::Reconnect>(); }
  // Every connect on the way owns the next one, so the reconnect may be re-aimed in place.
  Dest::Reconnect* reconnect_of() {
    return const_cast<Dest::Reconnect*>(std::as_const(*this).reconnect_of());
  }
};

// The jump-host logins a started connect used, kept under its attempt number until it succeeds
// or fails, to tell the secret broker which saved secrets worked.
struct JumpAttempts {
  struct Hop {
    std::uint64_t hop = 0;
    Attempt attempt = 0;
  };
  std::vector<Hop> hops;
  std::uint64_t connection = 0;
};

// A tab of the connection leads a reconnect; the others that asked meanwhile wait for it.
struct TabRef {
  WorkspaceId workspace = 0;
  layout::TabId tab;
  bool operator==(const TabRef&) const = default;
};
struct Reconnecting {
  std::vector<TabRef> waiting;  // no duplicates
  WorkspaceId workspace = 0;
  layout::TabId tab;
};

// A host-key question open for one host and port and the one key it shows. Connects that meet
// the same key while it is open ask nothing of their own: they wait for its answer and follow
// it, since a second question would show a record the first answer is about to change. A
// connect that meets another key is asked about that key: an answer covers only the key its
// question showed.
struct HostQuestion {
  std::uint64_t window = 0;
  std::uint64_t dialog = 0;   // the question's view id on that window's stack
  bool changed = false;       // a changed key, else a key seen for the first time
  std::string key;            // the fingerprint of the key it shows
  std::uint64_t waiting = 0;  // while it waits for its tab to be shown: its number there
  // Logins asking to trust the same new key: they get the question's answer. Each keeps its
  // tab and the name its own question gives the server: when the login the question was
  // asked for goes unanswered, the question passes to one of them.
  struct Trusting {
    session::ReplySlot<bool> reply;
    TabRef tab;
    std::string label;
  };
  std::vector<Trusting> trusting;
  // Tabs stopped by the same changed key: reconnected once the new key is in.
  struct Stopped {
    std::uint64_t window = 0;
    TabRef tab;
    std::uint64_t id = 0;
  };
  std::vector<Stopped> stopped;
};

// A login started without its password or passphrase: the user gives it when the server asks,
// once the route is up and the host key settled, so a host that cannot be reached asks nothing.
struct LateLogin {
  config::Connection connection;  // in its effective form
  // For the first question: why the saved secret is asked again.
  std::shared_ptr<const std::string> note;
  bool rejected = false;
};

// An answer given to a question of a login.
struct GivenAnswer {
  std::string login;  // what is asked, of whom, by which road
  ssh::LoginQuestion question;
  base::SecretBytes secret;
  bool typed = false;  // by the user, now (not kept from before)
};

// The shell's tables between connects, with the pool of live SSH connections its tabs share.
struct Tables {
  session::pool::Pool pool;
  // By connection id (saved and temporary alike); at most one entry each.
  std::map<std::uint64_t, Reconnecting> reconnecting;
  std::map<Attempt, JumpAttempts> jump_attempts;
  // Jump hosts whose saved password the server rejected: asked again at their next login.
  std::set<std::uint64_t> rejected_jumps;
  // By the login's attempt number, until its connect ends.
  std::map<Attempt, LateLogin> late_logins;
  // By connect, then by the name an answer to the question is kept under: the last answer the
  // program gave each question of its logins that keeps answers. What the user typed goes to
  // the broker once the connect is in; a question asked again as a retry refused the one here.
  std::map<Attempt, std::map<std::string, GivenAnswer>> given;
  // By "host:port" as the questions name it; one for each key met there.
  std::multimap<std::string, HostQuestion> host_questions;
  // Numbers connects in a shell without a secret broker.
  Attempt last_attempt = 0;
};

// Notes the answer given to a question of a connect's login, when the question keeps answers;
// `typed`: by the user just now.
void note_given(Tables& tables, Attempt connect, const std::string& login,
                const ssh::LoginQuestion& question, const base::SecretBytes& secret, bool typed);
// The last answer the connect's login had for the question: refused, when it is asked again.
const GivenAnswer* last_given(const Tables& tables, Attempt connect, const std::string& login,
                              const ssh::LoginQuestion& question);

// The machine record of a tab of the pending connect's connection; way and route summary empty.
model::Machine machine_of(const Pending& pending);
model::Machine machine_of(const config::Connection& connection);

}  // namespace tarnwick::app::connect
