#include "terminal/content/tunnels/tunnels_tab.hpp"

#include <QTimer>
#include <algorithm>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "session/remote/lease.hpp"
#include "terminal/content/close_reason.hpp"
#include "terminal/content/tunnels/call.hpp"
#include "terminal/content/tunnels/view.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/ui_receiver.hpp"

namespace tarnwick::content::tunnels {

using i18n::Key;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

Timing& TunnelsTab::timing() {
  static Timing t;
  return t;
}

std::shared_ptr<TunnelsTab> TunnelsTab::make(TunnelsStart start) {
  std::shared_ptr<TunnelsTab> tab(new TunnelsTab(start));
  std::weak_ptr<TunnelsTab> weak = tab;
  if (tab->store_) {
    // The rules live in the store: any change there may change the rows.
    tab->store_watch_ = tab->store_->observe([weak] {
      if (auto t = weak.lock()) t->changed();
    });
  }
  tab->open(std::move(start));
  return tab;
}

TunnelsTab::TunnelsTab(TunnelsStart& start)
    : machine_(start.machine),
      store_(start.store),
      attempt_(start.attempt),
      hooks_(std::move(start.hooks)) {}

TunnelsTab::~TunnelsTab() {
  stop_loops();
  retry_.reset();
  events_.reset();
  live_.clear();
  lease_.reset();
  delete view_.data();
}

QWidget* TunnelsTab::element() {
  if (!view_) view_ = new TunnelsView(weak_from_this());
  return view_.data();
}

TunnelsView* TunnelsTab::view() const { return view_.data(); }

void TunnelsTab::focus() {
  if (auto* v = static_cast<QWidget*>(element())) v->setFocus(Qt::OtherFocusReason);
}

void TunnelsTab::changed() {
  if (view_) view_->refresh();
}

// ---- the lease ------------------------------------------------------------------------------

void TunnelsTab::open(TunnelsStart start) {
  hop_.reset();
  if (!machine_.id) return;  // never leased: the panel stays connecting
  session::Leasing leasing;
  leasing.login = std::move(start.login);
  leasing.target = std::move(start.target);
  leasing.upstream = std::move(start.upstream);
  leasing.id = *machine_.id;
  events_.emplace(session::pool::connect(start.pool, std::move(leasing), start.known_hosts));
  const auto no = ++lease_no_;
  events_->set_waker(std::make_shared<base::FunctionWaker>([weak = weak_from_this(), no] {
    ui::post_to_ui([weak, no] {
      if (auto t = weak.lock()) t->drain_lease(no);
    });
  }));
  // Events that came before the waker was set would otherwise wait for the next one.
  ui::post_to_ui([weak = weak_from_this(), no] {
    if (auto t = weak.lock()) t->drain_lease(no);
  });
}

void TunnelsTab::drain_lease(std::uint64_t lease_no) {
  if (lease_no != lease_no_ || !events_) return;
  auto batch = events_->drain();
  for (auto& e : batch) {
    // An event may end this lease (a failure) or replace it (a reconnect by a handler).
    if (lease_no != lease_no_ || !events_) return;
    on_lease_event(std::move(e));
  }
}

void TunnelsTab::on_lease_event(session::LeaseEvent event) {
  std::visit(
      Overloaded{
          [&](ssh::event::Hop& e) { hop_ = std::move(e.hop); },
          [&](ssh::event::Connecting&) { phase_ = state::Connecting{}; },
          [&](ssh::event::LoggingIn&) { phase_ = state::Authenticating{}; },
          [&](ssh::event::HostKey& e) {
            report(confirm_host_key(machine_.host, std::move(e.key), std::move(e.reply), hop_));
          },
          [&](ssh::event::Secret& e) { report(need_secret(std::move(e.request), hop_, attempt_)); },
          [&](ssh::event::Questions& e) { report(need_answers(std::move(e.questions), hop_)); },
          [&](ssh::event::ProxyCert& e) {
            report(
                confirm_proxy_cert(e.id, std::move(e.name), std::move(e.cert), std::move(e.reply)));
          },
          [&](session::lease::Ready& e) { on_ready(std::move(e.shared)); },
          [&](session::lease::Failed& e) {
            fail(session::closed::close_reason_text(e.reason), e.reason);
          },
      },
      event);
  changed();
}

void TunnelsTab::on_ready(std::shared_ptr<session::pool::Shared> shared) {
  report(ContentEvent::Connected{attempt_});
  retries_.connected();
  retry_.reset();
  ++generation_;
  lease_ = std::move(shared);
  phase_ = state::Connected{};
  error_.reset();
  note_.reset();
  stop_loops();
  const auto gen = generation_;
  std::weak_ptr<TunnelsTab> weak = weak_from_this();
  watcher_ = std::make_unique<QTimer>();
  QObject::connect(watcher_.get(), &QTimer::timeout, [weak, gen] {
    if (auto t = weak.lock(); t && t->generation_ == gen) t->watch();
  });
  watcher_->start(int(timing().watch.count()));
  if (!auto_started_) {
    auto_started_ = true;
    wanted_.clear();
    for (const auto& r : rules())
      if (r.auto_start) wanted_.insert(r.id);
  }
  // A copy: a start may change the set (never here, but the order must not depend on it).
  const auto ids = wanted_;
  for (auto id : ids) start(id);
  ticker_ = std::make_unique<QTimer>();
  QObject::connect(ticker_.get(), &QTimer::timeout, [weak, gen] {
    if (auto t = weak.lock(); t && t->generation_ == gen) t->tick();
  });
  ticker_->start(int(timing().tick.count()));
}

void TunnelsTab::watch() {
  if (!lease_) return stop_loops();
  if (!lease_->conn.is_closed()) return;
  log::info("tunnel panel: connection lost");
  fail(text(Key::session_closed_lost), ssh::close::ConnectionLost{});
}

void TunnelsTab::tick() {
  if (!lease_) return stop_loops();
  if (!live_.empty()) changed();
}

void TunnelsTab::stop_loops() {
  watcher_.reset();
  ticker_.reset();
}

void TunnelsTab::drop_forwards() {
  live_.clear();
  runs_.clear();
  lease_.reset();
  stop_loops();
}

void TunnelsTab::fail(std::string text, const ssh::CloseReason& reason) {
  const auto rejected = Rejected::of(reason);
  drop_forwards();
  error_ = std::move(text);
  retry_.reset();
  const auto plan = retries_.closed(reason, ui::look::current().auto_reconnect);
  phase_ = state::Ended{reason};
  // The plan stands before the shell hears of the end: its handling may cancel the retry
  // (a login given up), which must not be undone afterwards.
  follow_retry(plan);
  report(ContentEvent::SessionEnded{rejected, attempt_});
  changed();
}

void TunnelsTab::follow_retry(const session::remote::RetryPlan& plan) {
  std::visit(Overloaded{
                 [&](const session::remote::retry_plan::Idle&) { note_.reset(); },
                 [&](const session::remote::retry_plan::GaveUp&) {
                   note_ = text(Key::session_retry_gave_up);
                 },
                 [&](const session::remote::retry_plan::Retry& r) {
                   retry_ = std::make_unique<QTimer>();
                   retry_->setSingleShot(true);
                   QObject::connect(retry_.get(), &QTimer::timeout, [weak = weak_from_this()] {
                     if (auto t = weak.lock()) t->fire_retry();
                   });
                   retry_->start(int(timing().second.count() * std::int64_t(r.delay)));
                   note_ =
                       i18n::tf(Key::files_retry_in,
                                {{"secs", std::to_string(r.delay)},
                                 {"n", std::to_string(r.attempt)},
                                 {"total", std::to_string(session::remote::kRetryDelays.size())}});
                 },
             },
             plan);
}

void TunnelsTab::fire_retry() {
  // Dropped later: this runs inside the timer's own signal.
  if (retry_) retry_.release()->deleteLater();
  note_ = text(Key::status_connecting);
  report(ContentEvent::Reconnect{true});
  changed();
}

void TunnelsTab::reconnect(TunnelsStart start) {
  if (!std::holds_alternative<state::Ended>(phase_)) return;
  retry_.reset();
  note_.reset();
  machine_ = start.machine;
  attempt_ = start.attempt;
  phase_ = state::Connecting{};
  error_.reset();
  open(std::move(start));
  changed();
}

bool TunnelsTab::cancel_waiting() {
  const bool had_timer = retry_ != nullptr;
  const bool had_tries = retries_.cancel() > 0;
  retry_.reset();
  if (had_timer || had_tries) {
    note_ = text(Key::session_retry_cancelled);
    changed();
  }
  return had_timer;
}

void TunnelsTab::retry_now() {
  if (!retry_) return;
  fire_retry();
}

void TunnelsTab::retry_failed() {
  auto plan = retries_.failed();
  if (!plan) return;
  retry_.reset();
  follow_retry(*plan);
  changed();
}

void TunnelsTab::disconnect() {
  retries_.cancel();
  retry_.reset();
  // A lease still on its way is given up too: the user asked for no connection.
  events_.reset();
  ++lease_no_;
  drop_forwards();
  phase_ = state::Ended{ssh::close::ByUser{}};
  changed();
}

void TunnelsTab::ask_reconnect() { report(ContentEvent::Reconnect{false}); }

// ---- rules ----------------------------------------------------------------------------------

std::vector<config::Forward> TunnelsTab::rules() const {
  if (!store_) return {};
  return rules_of(*store_, machine_.id);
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
  if (const auto* f = std::get_if<ssh::Forwarding>(&it->second)) return f->local_port();
  return std::nullopt;
}

bool TunnelsTab::current(std::uint64_t id, std::uint64_t generation) const {
  // A result from before a loss is not applied even before the next connection comes: the
  // rule is started afresh then, and "Listening" over a dead connection would be a lie.
  return generation == generation_ && lease_ && wanted_.count(id) > 0;
}

void TunnelsTab::start(std::uint64_t id) {
  wanted_.insert(id);
  const auto r = rule(id);
  if (!lease_ || !r) return;
  if (live_.count(id)) return;
  runs_[id] = run::Starting{};
  const ssh::Connection conn = lease_->conn;
  const auto gen = generation_;
  std::weak_ptr<TunnelsTab> weak = weak_from_this();
  if (r->kind == config::ForwardKind::Remote) {
    call<base::Result<ssh::RemoteForwarding, ssh::RemoteForwardError>>(
        [conn, bind = r->bind, port = r->port, host = r->to_host, to = r->to_port](auto reply) {
          auto answer = conn.forward_remote(bind, port, host, to);
          auto shared = std::make_shared<decltype(reply)>(std::move(reply));
          answer.on_ready([shared](auto got) {
            if (got) shared->send(std::move(*got));
          });
        },
        [weak, id, port = r->port, gen](auto result) {
          if (auto t = weak.lock()) t->started_remote(id, port, gen, std::move(result));
        });
  } else {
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
  const auto r = rule(id);
  const std::uint16_t port = r ? r->port : 0;
  if (result) {
    auto& f = result.value();
    log::info("tunnel {}: listening on {}:{}", id, f.local_address(), f.local_port());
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
  if (!current(id, generation)) return;
  if (result) {
    auto& f = result.value();
    log::info("tunnel {}: the server listens on port {}", id, f.port());
    runs_[id] = run::Running{f.stats(), f.port()};
    live_.insert_or_assign(id, Open{std::move(f)});
  } else {
    log::info("tunnel {}: {}", id, ssh::text(result.error()));
    runs_[id] = run::Failed{remote_failure(result.error(), port)};
  }
  changed();
}

void TunnelsTab::stop(std::uint64_t id) {
  wanted_.erase(id);
  live_.erase(id);
  runs_.erase(id);
  changed();
}

void TunnelsTab::toggle(std::uint64_t id) {
  const auto* r = run_of(id);
  if (r && std::holds_alternative<run::Failed>(*r)) {
    stop(id);
    start(id);
  } else if (wanted(id)) {
    stop(id);
  } else if (lease_) {
    start(id);
  }
}

bool TunnelsTab::refused() {
  if (!store_ || !store_->unreadable()) return false;
  if (hooks_.refuse_save) hooks_.refuse_save(this->id());
  return true;
}

bool TunnelsTab::edit_rules(const std::function<void(std::vector<config::Forward>&)>& change) {
  if (!store_ || refused()) return false;
  if (machine_.id) {
    config::Connection* c = store_->connections().get(*machine_.id);
    if (!c) {
      if (auto* t = store_->temp(*machine_.id)) c = &t->connection;
    }
    if (c && c->ssh()) change(c->ssh()->forward);
  }
  (void)store_->save();  // a failed write is logged and told by the store itself
  store_->notify();
  return true;
}

void TunnelsTab::save_rule(config::Forward rule) {
  const bool was_wanted = wanted(rule.id);
  const auto id = rule.id;
  if (machine_.id) {
    const bool saved = edit_rules([&](std::vector<config::Forward>& list) {
      auto it = std::find_if(list.begin(), list.end(),
                             [&](const config::Forward& f) { return f.id == rule.id; });
      if (it != list.end()) {
        *it = rule;
      } else {
        list.push_back(rule);
      }
    });
    if (!saved) return;
  }
  stop(id);
  if (was_wanted) {
    start(id);
  } else if (auto again = this->rule(id); again && again->auto_start) {
    start(id);
  }
}

void TunnelsTab::delete_rule(std::uint64_t id) {
  if (refused()) return;
  stop(id);
  if (machine_.id) {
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
  if (live_.empty()) return std::nullopt;
  return i18n::tf(Key::tunnel_status, {{"n", std::to_string(live_.size())}});
}

}  // namespace tarnwick::content::tunnels
