/*
 * Runs port forwards over a leased SSH connection, following the rules in the store. The lease
 * follower hands a connection to on_ready, which starts the wanted rules; start passes the work to
 * the SSH runtime, and started or started_remote takes the answer back on the UI thread. Three
 * collections carry the state: wanted_ is what should run and outlives a lost connection, runs_ is
 * what the rows show, and live_ owns the open forwards. The connection's generation tells late
 * answers from current ones, and changed() passes the outcome to the view and the workspace.
 */
#include "terminal/content/tunnels/tunnels_tab.hpp"

#include <QTimer>
#include <algorithm>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/content/call.hpp"
#include "terminal/content/close_reason.hpp"
#include "terminal/content/tunnels/view.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::content::tunnels {

using i18n::Key;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }

}  // namespace

// One object shared by all panels; the reference lets a caller change the values before making a
// panel.
Timing& TunnelsTab::timing() {
  static Timing t;
  return t;
}

// Finishes what the constructor cannot do: weak pointers to the panel exist once a shared_ptr owns
// it. The lease is opened last because a connection leads to on_ready, which needs such a pointer.
std::shared_ptr<TunnelsTab> TunnelsTab::make(TunnelsStart start) {
  std::shared_ptr<TunnelsTab> tab(new TunnelsTab(start));
  std::weak_ptr<TunnelsTab> weak = tab;
  if (tab->store_) {
    // The rules live in the store: any change there may change the rows.
    tab->store_watch_ = tab->store_->observe([weak] {
      if (auto t = weak.lock()) t->changed();
    });
  }
  tab->lease_follower_.open(std::move(start));
  return tab;
}

// Moves just the hooks out of `start`; the lease part stays in place for make to pass to the
// follower.
TunnelsTab::TunnelsTab(TunnelsStart& start)
    : store_(start.store),
      lease_follower_("tunnel panel", timing(),
                      LeaseFollower::Handlers{
                          .report = [this](ContentEvent e) { report(std::move(e)); },
                          .ready = [this](auto shared) { on_ready(std::move(shared)); },
                          .failed = [this](std::string text,
                                           const ssh::CloseReason& reason) { fail(text, reason); },
                          .changed = [this] { changed(); },
                      }),
      hooks_(std::move(start.hooks)) {}

// The timer goes first, then the forwards, then the lease they run over. The view may already have
// been destroyed by its Qt parent; the QPointer is null then and the delete does nothing.
TunnelsTab::~TunnelsTab() {
  stop_loops();
  live_.clear();
  lease_.reset();
  delete view_.data();
}

QWidget* TunnelsTab::element() {
  // Built on first use, and again if Qt has destroyed the earlier widget, since the QPointer then
  // reads null.
  if (!view_) view_ = new TunnelsView(weak_from_this());
  return view_.data();
}

TunnelsView* TunnelsTab::view() const { return view_.data(); }

void TunnelsTab::focus() {
  if (auto* v = static_cast<QWidget*>(element())) v->setFocus(Qt::OtherFocusReason);
}

void TunnelsTab::changed() {
  if (view_) view_->refresh();
  // The workspace's status bar counts the forwardings that run: it hears when the count moves.
  if (auto now = status_detail(); now != told_status_) {
    // Remembered before reporting, so a report that leads back into changed() finds nothing new
    // and does not repeat itself.
    told_status_ = std::move(now);
    report(ContentEvent::Changed{});
  }
}

// ---- the lease ------------------------------------------------------------------------------

void TunnelsTab::on_ready(std::shared_ptr<session::pool::Shared> shared) {
  lease_ = std::move(shared);
  error_.reset();
  stop_loops();
  // The follower's new generation marks this connection. The timer below compares it, so a tick
  // meant for an earlier connection does nothing.
  const auto gen = lease_follower_.connected(lease_->conn);
  // The auto-start flags count on the panel's first connection. After a reconnection wanted_ is
  // used as it stands, so a rule the user stopped stays stopped and one started by hand comes
  // back.
  if (!auto_started_) {
    auto_started_ = true;
    wanted_.clear();
    for (const auto& r : rules())
      if (r.auto_start) wanted_.insert(r.id);
  }
  // A copy: a start may change the set (never here, but the order must not depend on it).
  const auto ids = wanted_;
  for (auto id : ids) start(id);
  std::weak_ptr<TunnelsTab> weak = weak_from_this();
  ticker_ = std::make_unique<QTimer>();
  QObject::connect(ticker_.get(), &QTimer::timeout, [weak, gen] {
    if (auto t = weak.lock(); t && t->generation() == gen) t->tick();
  });
  ticker_->start(int(timing().tick.count()));
}

void TunnelsTab::tick() {
  if (!lease_) return stop_loops();
  // Byte and connection counters move without a store change, so running forwards need this
  // regular refresh; with none there is nothing to update.
  if (!live_.empty()) changed();
}

void TunnelsTab::stop_loops() { ticker_.reset(); }

// Leaves wanted_ alone on purpose: it is the list from which on_ready starts the rules again. The
// forwards go before the lease is released.
void TunnelsTab::drop_forwards() {
  live_.clear();
  runs_.clear();
  lease_.reset();
  stop_loops();
}

void TunnelsTab::fail(std::string text, const ssh::CloseReason& reason) {
  drop_forwards();
  error_ = std::move(text);
  lease_follower_.fail(reason);
}

void TunnelsTab::reconnect(TunnelsStart start) {
  // When the follower turns the request down, the error already on show stays.
  if (!lease_follower_.reconnect(std::move(start))) return;
  error_.reset();
  changed();
}

bool TunnelsTab::cancel_waiting() { return lease_follower_.cancel_waiting(); }

void TunnelsTab::retry_now() { lease_follower_.retry_now(); }

void TunnelsTab::retry_failed(const ssh::CloseReason* why) {
  // The shown reason is replaced just when the session has ended; in other phases the earlier text
  // stands. This is decided before the follower acts, as that may change the phase.
  if (why && std::holds_alternative<state::Ended>(lease_follower_.phase()))
    error_ = closed::close_reason_text(*why);
  lease_follower_.retry_failed(why);
}

void TunnelsTab::disconnect() {
  // The follower is told first, then the forwards are dropped. The wanted rules stay marked, so
  // their rows read as waiting, not stopped.
  lease_follower_.disconnect();
  drop_forwards();
  changed();
}

void TunnelsTab::ask_reconnect() { lease_follower_.ask_reconnect(); }

// ---- rules ----------------------------------------------------------------------------------

std::vector<config::Forward> TunnelsTab::rules() const {
  if (!store_) return {};
  return rules_of(*store_, machine().id);
}

std::optional<config::Forward> TunnelsTab::rule(std::uint64_t id) const {
  for (auto& r : rules())
    if (r.id == id) return r;
  return std::nullopt;
}

const Run* TunnelsTab::run_of(std::uint64_t id) const {
  auto it = runs_.find(id);
  return it == runs_.end() ? nullptr : &it->second;
}

std::optional<std::uint16_t> TunnelsTab::local_port(std::uint64_t id) const {
  auto it = live_.find(id);
  if (it == live_.end()) return std::nullopt;
  // A remote forward listens on the server, so it has no local port and yields none.
  if (const auto* f = std::get_if<ssh::Forwarding>(&it->second)) return f->local_port();
  return std::nullopt;
}

bool TunnelsTab::current(std::uint64_t id, std::uint64_t generation) const {
  // A result from before a loss is not applied even before the next connection comes: the
  // rule is started afresh then, and "Listening" over a dead connection would be a lie.
  return generation == this->generation() && lease_ && wanted_.count(id) > 0;
}

void TunnelsTab::start(std::uint64_t id) {
  // Marked before the checks below, so a start without a connection is not lost: on_ready picks
  // the rule up at the next login.
  wanted_.insert(id);
  const auto r = rule(id);
  if (!lease_ || !r) return;
  if (live_.count(id)) return;
  runs_[id] = run::Starting{};
  // The runtime works on its own copy of the connection, as lease_ may be reset on the UI thread
  // meanwhile.
  const ssh::Connection conn = lease_->conn;
  const auto gen = generation();
  std::weak_ptr<TunnelsTab> weak = weak_from_this();
  // A remote forward has to wait for the server, so its pending answer is passed on to the reply.
  // A local or dynamic one gets its result directly from the call on the runtime.
  if (r->kind == config::ForwardKind::Remote) {
    call<base::Result<ssh::RemoteForwarding, ssh::RemoteForwardError>>(
        [conn, bind = r->bind, port = r->port, host = r->to_host, to = r->to_port](auto reply) {
          pass_on(conn.forward_remote(bind, port, host, to), std::move(reply));
        },
        [weak, id, port = r->port, gen](auto result) {
          if (auto t = weak.lock()) t->started_remote(id, port, gen, std::move(result));
        });
  } else {
    // Dynamic rules keep the SOCKS target; local ones replace it with their fixed host and port.
    ssh::ForwardTo to = ssh::forward_to::Socks{};
    if (r->kind == config::ForwardKind::Local) to = ssh::forward_to::Fixed{r->to_host, r->to_port};
    call<base::Result<ssh::Forwarding, std::error_code>>(
        [conn, bind = r->bind, port = r->port, to](auto reply) {
          reply.send(conn.forward(bind, port, to));
        },
        [weak, id, gen](auto result) {
          if (auto t = weak.lock()) t->started(id, gen, std::move(result));
        });
  }
  changed();
}

void TunnelsTab::started(std::uint64_t id, std::uint64_t generation,
                         base::Result<ssh::Forwarding, std::error_code> result) {
  if (!current(id, generation)) return;  // the forward stops with `result`
  // Read again because the rule may have changed since the start. The port serves the failure text
  // alone.
  const auto r = rule(id);
  const std::uint16_t port = r ? r->port : 0;
  if (result) {
    auto& f = result.value();
    log::info("tunnel {}: listening on {}:{}", id, f.local_address(), f.local_port());
    // The statistics are taken before the next line moves the forward into live_. From there the
    // map owns it, and erasing the entry stops it.
    runs_[id] = run::Running{f.stats(), std::nullopt};
    live_.insert_or_assign(id, Open{std::move(f)});
  } else {
    log::info("tunnel {}: {}", id, result.error().message());
    runs_[id] = run::Failed{listen_failure(result.error(), port)};
  }
  changed();
}

void TunnelsTab::started_remote(
    std::uint64_t id, std::uint16_t port, std::uint64_t generation,
    base::Result<ssh::RemoteForwarding, ssh::RemoteForwardError> result) {
  // As with local forwards, a result that is out of date is dropped here, and the forward with it.
  if (!current(id, generation)) return;
  if (result) {
    auto& f = result.value();
    log::info("tunnel {}: the server listens on port {}", id, f.port());
    // This is the port the server reports, which matters when the rule left the choice to it. The
    // `port` argument is the requested one and appears in the failure text.
    runs_[id] = run::Running{f.stats(), f.port()};
    live_.insert_or_assign(id, Open{std::move(f)});
  } else {
    log::info("tunnel {}: {}", id, ssh::text(result.error()));
    runs_[id] = run::Failed{remote_failure(result.error(), port)};
  }
  changed();
}

void TunnelsTab::stop(std::uint64_t id) {
  // Clearing the wish also makes current() reject a start that has not answered yet.
  wanted_.erase(id);
  live_.erase(id);
  runs_.erase(id);
  changed();
}

void TunnelsTab::toggle(std::uint64_t id) {
  const auto* r = run_of(id);
  // A failed rule is still in wanted_, so this test must come before the next one, or a retry
  // would merely stop it. The stop clears the old failure first.
  if (r && std::holds_alternative<run::Failed>(*r)) {
    stop(id);
    start(id);
  } else if (wanted(id)) {
    stop(id);
  } else if (lease_) {
    start(id);
  }
}

// Besides answering, this tells the user through the hook, so callers can simply give up on true.
bool TunnelsTab::refused() {
  if (!store_ || !store_->unreadable()) return false;
  if (hooks_.refuse_save) hooks_.refuse_save(this->id());
  return true;
}

bool TunnelsTab::edit_rules(const std::function<void(std::vector<config::Forward>&)>& change) {
  if (!store_ || refused()) return false;
  if (machine().id) {
    config::Connection* c = store_->connections().get(*machine().id);
    if (!c) {
      if (auto* t = store_->temp(*machine().id)) c = &t->connection;
    }
    if (c && c->ssh()) change(c->ssh()->forward);
  }
  (void)store_->save();  // a failed write is logged and told by the store itself
  // Sent even when the write failed, because the list in memory has changed. The panel's own store
  // watch hears it and refreshes the rows.
  store_->notify();
  return true;
}

void TunnelsTab::save_rule(config::Forward rule) {
  // Read before the stop below, which erases the wish.
  const bool was_wanted = wanted(rule.id);
  const auto id = rule.id;
  if (machine().id) {
    const bool saved = edit_rules([&](std::vector<config::Forward>& list) {
      auto it = std::find_if(list.begin(), list.end(),
                             [&](const config::Forward& f) { return f.id == rule.id; });
      if (it != list.end()) {
        *it = rule;
      } else {
        list.push_back(rule);
      }
    });
    // Nothing was stored, so a forward that is running keeps its old settings and is not
    // interrupted.
    if (!saved) return;
  }
  // Restarting applies the new settings. A wanted rule starts again, and so does one marked for
  // auto-start: a new rule with that mark runs at once, while a stopped one without it stays
  // stopped.
  stop(id);
  if (was_wanted) {
    start(id);
  } else if (auto again = this->rule(id); again && again->auto_start) {
    start(id);
  }
}

void TunnelsTab::delete_rule(std::uint64_t id) {
  // Checked before the stop, so a rule that cannot be removed from the store also keeps running.
  if (refused()) return;
  stop(id);
  if (machine().id) {
    edit_rules([&](std::vector<config::Forward>& list) {
      std::erase_if(list, [&](const config::Forward& f) { return f.id == id; });
    });
  }
}

void TunnelsTab::edit_dialog(std::optional<config::Forward> rule) {
  if (!hooks_.open_form) {
    log::debug("tunnels: no rule form here");
    return;
  }
  const auto new_id = next_rule_id(rules());
  // The answer callback is made before the form has an id, so both share this cell, which is
  // filled once the form exists.
  auto form_id = std::make_shared<std::uint64_t>(0);
  std::weak_ptr<TunnelsTab> weak = weak_from_this();
  auto form = hooks_.open_form(std::move(rule), new_id,
                               [weak, form_id](std::optional<config::Forward> saved) {
                                 auto t = weak.lock();
                                 if (!t) return;
                                 t->report(ContentEvent::CloseModal{*form_id});
                                 if (saved) t->save_rule(std::move(*saved));
                               });
  if (!form.view) return;
  *form_id = form.id;
  report(ContentEvent::ShowModal{std::move(form.view)});
  // Only the subscription stays, for the life of the panel (inert once its form is gone): the
  // form itself lives on the window's stack and goes when it is taken off.
  forms_.push_back(std::move(form.keep));
}

void TunnelsTab::open_menu(std::optional<std::uint64_t> rule, float x, float y) {
  // Stored before the report, because menu_items() reads it to decide what the menu offers.
  menu_rule_ = rule;
  report(ContentEvent::OpenMenu{x, y});
}

std::vector<ui::MenuEntry> TunnelsTab::menu_items() {
  std::weak_ptr<TunnelsTab> weak = weak_from_this();
  // Actions hold the panel weakly: one chosen after the panel closed does nothing.
  auto act = [weak](std::function<void(TunnelsTab&)> body) {
    return ui::action([weak, body = std::move(body)] {
      if (auto t = weak.lock()) {
        body(*t);
        t->changed();
      }
    });
  };
  auto add = ui::MenuEntry::item(text(Key::tunnel_add), "plus",
                                 act([](TunnelsTab& t) { t.edit_dialog(std::nullopt); }));
  std::optional<config::Forward> r;
  if (menu_rule_) r = rule(*menu_rule_);
  // A press outside the rows, or on a rule deleted since, leaves just the Add entry.
  if (!r) return {add};
  const auto id = r->id;
  const auto look = toggle_of(run_of(id), wanted(id), connected());
  std::string label, icon;
  switch (look.label) {
    case ToggleLook::Label::Retry: label = text(Key::tunnel_retry), icon = "refresh"; break;
    case ToggleLook::Label::Stop: label = text(Key::tunnel_stop), icon = "stop"; break;
    case ToggleLook::Label::Start: label = text(Key::tunnel_start), icon = "play"; break;
  }
  ui::Action toggle;
  // An inert toggle keeps its label but gets an empty action, which marks the item as disabled.
  if (!look.inert) toggle = act([id](TunnelsTab& t) { t.toggle(id); });
  return {
      ui::MenuEntry::item(std::move(label), std::move(icon), std::move(toggle)),
      ui::MenuEntry::item(text(Key::tunnel_edit), "pencil",
                          act([copy = *r](TunnelsTab& t) { t.edit_dialog(copy); })),
      ui::MenuEntry::item(text(Key::form_delete), "x",
                          act([id](TunnelsTab& t) { t.delete_rule(id); })),
      ui::MenuEntry{ui::MenuSeparator{}},
      add,
  };
}

std::optional<std::string> TunnelsTab::status_detail() const {
  // No text at all with nothing running, so changed() sees a difference when the first forward
  // opens and when the last one closes.
  if (live_.empty()) return std::nullopt;
  return i18n::tf(Key::tunnel_status, {{"n", std::to_string(live_.size())}});
}

}  // namespace tarnwick::content::tunnels
