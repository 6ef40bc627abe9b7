#pragma once

// TunnelsTab: the port-forwarding panel of one saved SSH connection. It leases the connection
// from the pool, follows the lease through login, loss and reconnection, and runs the rules
// the user wants over it. The rules stay in the store; the panel keeps only what runs.
// UI thread only.

#include <QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "config/forward.hpp"
#include "session/remote/pool.hpp"
#include "session/remote/reconnect.hpp"
#include "session/remote/route.hpp"
#include "ssh/forward.hpp"
#include "ssh/known_hosts.hpp"
#include "ssh/pipe.hpp"
#include "terminal/content/content.hpp"
#include "terminal/content/form.hpp"
#include "terminal/content/lease_follower.hpp"
#include "terminal/content/tunnels/rules.hpp"
#include "terminal/model/machine.hpp"

class QTimer;

namespace tarnwick::store {
class Store;
}

namespace tarnwick::content::tunnels {

class TunnelsView;

// What the panel needs of the layers above it.
struct Hooks {
  // Makes the rule form for `rule` (none: a new rule that gets `new_id`). `answer` runs once
  // with the saved rule, or with none when the user cancelled.
  std::function<Form(std::optional<config::Forward> rule, std::uint64_t new_id,
                     std::function<void(std::optional<config::Forward>)> answer)>
      open_form;
  // Tells the user that the rules cannot be saved in this run; `content` is the panel's id.
  std::function<void(std::uint64_t content)> refuse_save;
};

// What the shell hands to a new panel and to a panel that reconnects.
struct TunnelsStart : LeaseStart {
  store::Store* store = nullptr;
  Hooks hooks;
};

using content::Timing;

// A running forward; dropping it stops it.
using Open = std::variant<ssh::Forwarding, ssh::RemoteForwarding>;

class TunnelsTab final : public Content, public std::enable_shared_from_this<TunnelsTab> {
 public:
  static std::shared_ptr<TunnelsTab> make(TunnelsStart start);
  ~TunnelsTab() override;

  // Every panel made after the change uses these.
  static Timing& timing();

  // Content.
  QWidget* element() override;
  void focus() override;
  std::optional<SessionState> session_state() const override { return lease_follower_.phase(); }
  bool is_live() const override { return content::is_live(lease_follower_.phase()); }
  void disconnect() override;
  std::vector<ui::MenuEntry> menu_items() override;
  std::optional<std::string> status_detail() const override;
  void retry_now() override;
  void retry_failed(const ssh::CloseReason* why) override;
  bool cancel_retry() override { return cancel_waiting(); }

  // One event of the lease, and the end of a connection (a failed lease, or a loss the watcher
  // found): forwards stop, the reason is shown and a retry is planned.
  void on_lease_event(session::LeaseEvent event) {
    lease_follower_.on_lease_event(std::move(event));
  }
  void fail(std::string text, const ssh::CloseReason& reason);

  // Leases again after a loss; ignored (the record released) unless the panel is lost.
  void reconnect(TunnelsStart start);
  // The Cancel of the connection line: true when a reconnect timer was pending.
  bool cancel_waiting();

  // The rules of the panel's connection, read from the store.
  std::vector<config::Forward> rules() const;
  std::optional<config::Forward> rule(std::uint64_t id) const;
  void start(std::uint64_t id);
  void stop(std::uint64_t id);
  void toggle(std::uint64_t id);
  void save_rule(config::Forward rule);
  void delete_rule(std::uint64_t id);
  // Opens the rule form for a copy of `rule`, or for a new rule.
  void edit_dialog(std::optional<config::Forward> rule);
  // A right press on a row (its rule) or elsewhere (none): the menu opens at the point.
  void open_menu(std::optional<std::uint64_t> rule, float x, float y);
  // A click on the connection line's Reconnect.
  void ask_reconnect();

  // What the view and the tests read.
  const model::Machine& machine() const { return lease_follower_.machine(); }
  const Run* run_of(std::uint64_t id) const;
  bool wanted(std::uint64_t id) const { return wanted_.count(id) > 0; }
  const std::set<std::uint64_t>& wanted_ids() const { return wanted_; }
  bool connected() const { return lease_ != nullptr; }
  bool retry_pending() const { return lease_follower_.retry_pending(); }
  const std::optional<std::string>& note() const { return lease_follower_.note(); }
  const std::optional<std::string>& error() const { return error_; }
  std::size_t running() const { return live_.size(); }
  std::uint64_t tries() const { return lease_follower_.tries(); }
  std::uint64_t generation() const { return lease_follower_.generation(); }
  std::optional<std::uint64_t> menu_rule() const { return menu_rule_; }
  const store::Store* store() const { return store_; }
  // The local port a running local or dynamic forward listens on.
  std::optional<std::uint16_t> local_port(std::uint64_t id) const;
  TunnelsView* view() const;

 private:
  explicit TunnelsTab(TunnelsStart& start);
  void on_ready(std::shared_ptr<session::pool::Shared> shared);
  void tick();
  void stop_loops();
  void drop_forwards();
  // Applies a change to the connection's rule list and saves the catalogue; false (nothing
  // changed) while the catalogue may not be written in this run.
  bool edit_rules(const std::function<void(std::vector<config::Forward>&)>& change);
  bool refused();
  void started(std::uint64_t id, std::uint64_t generation,
               base::Result<ssh::Forwarding, std::error_code> result);
  void started_remote(std::uint64_t id, std::uint16_t port, std::uint64_t generation,
                      base::Result<ssh::RemoteForwarding, ssh::RemoteForwardError> result);
  bool current(std::uint64_t id, std::uint64_t generation) const;
  void changed();

  store::Store* store_ = nullptr;
  LeaseFollower lease_follower_;
  std::shared_ptr<session::pool::Shared> lease_;
  std::map<std::uint64_t, Open> live_;
  std::map<std::uint64_t, Run> runs_;
  std::set<std::uint64_t> wanted_;
  std::optional<std::string> error_;
  std::optional<std::string> told_status_;  // the status detail the workspace last heard of
  Subscription store_watch_;
  std::optional<std::uint64_t> menu_rule_;
  bool auto_started_ = false;
  Hooks hooks_;
  std::unique_ptr<QTimer> ticker_;
  std::vector<std::shared_ptr<void>> forms_;
  QPointer<TunnelsView> view_;
};

}  // namespace tarnwick::content::tunnels
