/*
 * Runs one terminal tab: a view joined to a local program, a remote session or a loopback. Other
 * threads put events into channels and wake the tab, which drains them on the UI thread in
 * pump_local() or pump_remote(). A generation number ties each wake to its session, so late wakes
 * from a replaced one are ignored. Events change the state, feed the view and the log, arm the
 * start-up command and are reported to the workspace. Callbacks that may outlive the tab hold it
 * weakly; the reconnector's hooks don't, so it is destroyed first.
 */
#include "terminal/content/tab/terminal_tab.hpp"

#include <QTimer>
#include <QVBoxLayout>

#include "base/log.hpp"
#include "base/waker.hpp"
#include "i18n/i18n.hpp"
#include "session/remote/launch.hpp"
#include "session/remote/reconnect.hpp"
#include "ssh/words.hpp"
#include "terminal/content/close_reason.hpp"
#include "terminal/content/tab/tab_element.hpp"
#include "terminal/content/terminal/options.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/ui_receiver.hpp"

namespace tarnwick::content::tab {

using i18n::Key;
using terminal_view::TerminalEvent;
using terminal_view::TerminalView;

namespace {

// Producers on other threads wake the tab; the work runs on the UI thread.
class PostWaker final : public base::Waker {
 public:
  explicit PostWaker(std::function<void()> fn) : fn_(std::move(fn)) {}
  // Posts a copy of the function for each wake, so it may run after the tab has gone; the
  // functions given here therefore lock a weak pointer first.
  void wake() override { ui::post_to_ui(fn_); }

 private:
  std::function<void()> fn_;
};

// A reconnection countdown on the UI thread's event loop; dropping it stops it.
class QtCountdown final : public session::remote::Countdown {
 public:
  // The delay is turned into milliseconds, 5 s into 5000, and must fit an int. The timer has no
  // parent, so the destructor has to dispose of it.
  QtCountdown(std::chrono::seconds delay, std::function<void()> fire) : timer_(new QTimer) {
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, [fire = std::move(fire)] { fire(); });
    timer_->start(int(std::chrono::milliseconds(delay).count()));
  }
  // The countdown may be dropped from inside its own timeout: the timer goes later.
  ~QtCountdown() override {
    timer_->stop();
    QObject::disconnect(timer_, nullptr, nullptr, nullptr);
    timer_->deleteLater();
  }

 private:
  QTimer* timer_;
};

// Joins several lambdas into one visitor: std::visit picks the one whose parameter fits the value
// held. An alternative that no lambda takes is a compile error, so a new event kind must be
// handled where it is visited.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

TerminalTab::TerminalTab() {
  // The tab owns the reconnector, and countdowns that outlive it do nothing.
  session::remote::RetryHooks hooks;
  // A remote session must exist for the text to be shown, so retry messages can't land in a local
  // program's output.
  hooks.status = [this](const std::string& text) {
    if (ssh_) notice(text);
  };
  // The tab doesn't reconnect by itself: it reports the wish, and a new session comes in through
  // reconnect() or adopt().
  hooks.reconnect = [this] { report(ContentEvent::Reconnect{true}); };
  hooks.offers_startup = [this] { return offers_startup(); };
  retry_ = std::make_unique<session::remote::Reconnector>(
      [](std::chrono::seconds delay, std::function<void()> fire) {
        return std::make_unique<QtCountdown>(delay, std::move(fire));
      },
      std::move(hooks));
}

void TerminalTab::let_go(Remote& part) {
  // The task sees its tab gone; questions still queued are dropped, which cancels them.
  part.events.set_waker(nullptr);
  part.events.drop();
}

TerminalTab::~TerminalTab() {
  // The order matters: the reconnector's hooks hold a bare pointer to this tab, so it goes before
  // the members they use. The view subscription ends before the element, and with it the view, is
  // deleted.
  retry_.reset();
  startup_task_.reset();
  view_events_.reset();
  if (ssh_) let_go(*ssh_);
  // The element may already be gone with a parent widget that was deleted first.
  delete element_.data();
}

std::shared_ptr<TerminalTab> TerminalTab::local(session::local::Profile profile,
                                                ProfileLookup lookup) {
  std::shared_ptr<TerminalTab> tab(new TerminalTab());
  {
    // The view shows nothing until the first start replaces both ends.
    auto [tx, rx] = session::output_channel();
    // Done after the shared pointer exists, because build_view() calls weak_from_this().
    tab->build_view(std::make_shared<session::Dead>(), std::move(rx));
  }
  // Read before the next line moves the profile away.
  tab->startup_.default_text = profile.startup;
  tab->local_.emplace(std::move(profile));
  tab->lookup_ = std::move(lookup);
  // A fallback for a view that reports no size. Normally the first Resized event starts the
  // program with the real grid; pending_start() lets whichever comes second do nothing. With the
  // element as context, the timer is dropped when the widget goes.
  QTimer::singleShot(kFirstStartMs, tab->element_, [weak = tab->weak_from_this()] {
    auto t = weak.lock();
    if (t && t->local_ && t->local_->pending_start()) t->start_local();
  });
  return tab;
}

std::shared_ptr<TerminalTab> TerminalTab::ssh(RemoteStart start) {
  std::shared_ptr<TerminalTab> tab(new TerminalTab());
  tab->adopt(std::move(start));
  return tab;
}

std::shared_ptr<TerminalTab> TerminalTab::launch(session::SshStart start) {
  return ssh(RemoteStart::of(std::move(start)));
}

RemoteStart RemoteStart::of(session::SshStart start) {
  RemoteStart r;
  // The fields are copied out first, since the start is moved into the launch below. A session
  // counts as reconnectable when it comes from a saved connection.
  r.startup = start.startup;
  r.reconnectable = start.saved_id.has_value();
  r.serial = std::holds_alternative<session::wire::Serial>(start.wire);
  r.telnet = std::holds_alternative<session::wire::Telnet>(start.wire);
  r.launch = std::make_shared<session::Launch>(session::Launch::create(std::move(start)));
  r.address = r.launch->address;
  r.host = r.launch->host;
  r.port = r.launch->port;
  r.attempt = r.launch->attempt;
  return r;
}

std::shared_ptr<TerminalTab> TerminalTab::loopback(std::string prompt, std::string banner) {
  // A loopback tab has neither ssh_ nor local_: it has no session state, counts as not live, and
  // its notices go nowhere.
  std::shared_ptr<TerminalTab> tab(new TerminalTab());
  auto [echo, rx] = session::Loopback::create(std::move(prompt), std::move(banner));
  tab->loopback_ = echo;
  tab->build_view(echo, std::move(rx));
  return tab;
}

void TerminalTab::build_view(std::shared_ptr<session::Session> session,
                             session::OutputReceiver output) {
  const auto& look = ui::look::current();
  // Kept as an address, which look_changed() compares to tell whether the scheme was switched.
  scheme_ = &look.scheme();
  auto* element = new TabElement(weak_from_this());
  auto* view = new TerminalView(std::move(session), std::move(output), *scheme_,
                                terminal_view::TerminalOptions::from_look(look), element);
  element->set_view(view);
  element_ = element;
  view_ = view;
  // The tab owns the subscription, so a strong pointer in it would keep the tab alive for good.
  view_events_ = view->subscribe([weak = weak_from_this()](const TerminalEvent& e) {
    if (auto t = weak.lock()) t->on_view_event(e);
  });
}

TerminalView* TerminalTab::view() const { return view_.data(); }

QWidget* TerminalTab::element() { return element_.data(); }

void TerminalTab::on_view_event(const TerminalEvent& e) {
  std::visit(
      Overloaded{
          [&](const TerminalEvent::ContextMenu& m) {
            report(ContentEvent::OpenMenu{float(m.at.x()), float(m.at.y())});
          },
          [&](const TerminalEvent::CwdChanged& c) { report(ContentEvent::WorkingDir{c.path}); },
          [&](const TerminalEvent::ClipboardWrite& w) {
            // A write that isn't text is still reported, with the fields left at their defaults.
            ContentEvent::ClipboardWrite out;
            if (auto* text = std::get_if<vt::ClipboardWrite::Text>(&w.write.value)) {
              out.text = text->text;
              out.primary = text->primary;
            }
            report(std::move(out));
          },
          [&](const TerminalEvent::Resized&) {
            // The first size known starts a waiting local program, so it begins with the grid it
            // will really have. Later resizes find no pending start and just report.
            if (local_ && local_->pending_start()) start_local();
            // The status bar shows the grid size (a zoom changes it without a resize of
            // the workspace), so the workspace reads it again.
            report(ContentEvent::Changed{});
          },
      },
      e.value);
}

// --- local programs -------------------------------------------------------------------------

void TerminalTab::start_local() {
  if (!local_) return;
  // The profile may have been edited since the tab opened, so its start-up text is read again by
  // id. When the lookup finds nothing, the earlier text stays.
  if (lookup_) {
    if (auto now = lookup_(local_->profile().id)) startup_.default_text = now->startup;
  }
  // Without a view there is no grid to ask, so the program gets 80 by 24.
  auto [cols, rows] = view_ ? view_->grid() : std::pair<std::uint16_t, std::uint16_t>{80, 24};
  auto attach = local_->start(cols, rows, sessions_, startup_);
  // When no start was made, the view and the event stream stay as they were.
  if (!attach) return;
  local_events_.reset();
  if (auto taken = local_->take_events()) {
    local_events_.emplace(std::move(taken->second));
    local_events_->set_waker(
        std::make_shared<PostWaker>([weak = weak_from_this(), generation = taken->first] {
          if (auto t = weak.lock()) t->pump_local(generation);
        }));
  }
  if (view_) view_->attach(attach->session, std::move(attach->output));
  // The view is attached whether or not a program came up, but a log mark and the start-up command
  // need one that did.
  if (attach->started) {
    log_connected(true);
    shell_started();
  }
  changed();
}

void TerminalTab::pump_local(std::uint64_t generation) {
  // A wake posted by an earlier program carries its old number and ends here.
  if (!local_ || generation != local_->generation() || !local_events_) return;
  if (log_ && log_->log().behind()) {
    // The child waits in its own capped channel until the log has caught up.
    log_->log().when_caught_up([weak = weak_from_this(), generation] {
      ui::post_to_ui([weak, generation] {
        if (auto t = weak.lock()) t->pump_local(generation);
      });
    });
    return;
  }
  bool ended = false;
  for (auto& event : local_events_->drain()) {
    auto handled = local_->handle(generation, std::move(event), log_ ? &*log_ : nullptr, startup_,
                                  Clock::now());
    // Noted here and acted on after the loop, so events queued behind the exit are still handled
    // and the stream isn't dropped while it is being read.
    if (handled == session::LocalTerminal::Handled::Exited) ended = true;
  }
  if (ended) {
    startup_task_.reset();
    local_events_.reset();
    changed();
  } else if (local_events_->finished()) {
    local_events_.reset();
  }
}

void TerminalTab::start_in(const std::string& folder) {
  if (local_) local_->start_in(folder);
}

void TerminalTab::drop_paths(const std::vector<std::filesystem::path>& paths) {
  if (!local_ || !local_->running() || !view_) return;
  auto text = session::local::dropped(paths, local_->profile());
  // No value means that the whole drop is refused, even if a single path is at fault. Otherwise
  // the text is typed with `run` false, so the user can still edit the line.
  if (!text) {
    log::info("local terminal: a dropped path holds a control character; nothing typed");
    return;
  }
  if (!text->empty()) view_->send_text(*text, false);
}

// --- remote sessions ------------------------------------------------------------------------

void TerminalTab::adopt(RemoteStart start) {
  hex_view_ = false;
  // The old session goes first, which cancels questions it still had open, before a new one takes
  // its place.
  if (ssh_) let_go(*ssh_);
  Remote part;
  part.address = std::move(start.address);
  part.host = std::move(start.host);
  part.port = start.port;
  // From here on, wakes posted for the previous session no longer match and are dropped.
  part.generation = ++sessions_;
  part.attempt = start.attempt;
  behind_.clear();
  std::shared_ptr<session::Session> session;
  session::OutputReceiver rx;
  // The session comes either as a launch with its channels already made or as bare command and
  // event channels, for which an output channel is made here. The launch's events and output are
  // moved out, so one launch can serve a single tab.
  if (auto& l = start.launch) {
    // The launch's own channels; its first line already waits in the output.
    part.commands = l->handle.commands;
    part.events = std::move(l->handle.events);
    part.output = l->output_tx;
    if (l->output) rx = std::move(*l->output);
    session = l->session;
  } else {
    auto [tx, out] = session::output_channel();
    part.output = std::move(tx);
    rx = std::move(out);
    if (start.commands) part.commands = ssh::Sender<ssh::Command>(start.commands);
    // A start without events still gets a stream, one that never says anything.
    part.events = ssh::Receiver<ssh::Event>(
        start.events ? start.events : std::make_shared<base::Channel<ssh::Event>>());
    session = std::make_shared<session::SshSession>(start.commands);
  }
  start.launch.reset();
  ssh_ = std::move(part);
  // A tab is remote or local, not both; after this the accessors answer for the remote session.
  local_.reset();
  startup_.default_text = std::move(start.startup);
  // Serial and Telnet sessions run no start-up command, whatever text came with the start.
  startup_.disabled = start.serial || start.telnet;
  reconnectable_ = start.reconnectable;
  serial_ = start.serial;
  retry_->adopted(ssh_->commands);

  // A reconnection keeps the view and changes just its session and output; a first start has to
  // build one.
  if (view_)
    view_->attach(std::move(session), std::move(rx));
  else
    build_view(std::move(session), std::move(rx));
  // Set last, because the callback takes its number from ssh_ and pumping needs the session and
  // the view in place.
  ssh_->events.set_waker(
      std::make_shared<PostWaker>([weak = weak_from_this(), generation = ssh_->generation] {
        if (auto t = weak.lock()) t->pump_remote(generation);
      }));
}

bool TerminalTab::reconnect(session::SshStart start) {
  // A live session is never replaced, and this start is not even launched.
  if (ssh_ && content::is_live(ssh_->state)) return false;
  adopt(RemoteStart::of(std::move(start)));
  changed();
  return true;
}

bool TerminalTab::waiting_to_reconnect() const { return retry_->waiting(); }

void TerminalTab::retry_now() { retry_->retry_now(); }

// A terminal keeps the reason it printed when its own session ended.
void TerminalTab::retry_failed(const ssh::CloseReason*) { retry_->retry_failed(); }

bool TerminalTab::cancel_retry() { return retry_->cancel_retry(); }

void TerminalTab::behind_key_question(const std::string& line) {
  // Applies to a session that has ended, and prints a line once. If "waiting for another tab" is
  // in behind_, the same text again does nothing, while an empty line clears it and prints the
  // close reason, with a hint when the tab can reconnect.
  const auto* why = ssh_ ? content::ended(ssh_->state) : nullptr;
  if (!why || line == behind_) return;
  behind_ = line;
  if (!line.empty()) return notice(line);
  // Nobody asks about the key any more (the question was declined):
  // the tab is blocked as any other, and says so.
  notice(session::closed::close_reason_text(*why));
  if (reconnectable_) notice(session::remote::reconnect_hint(offers_startup()));
}

bool TerminalTab::offers_startup() const {
  if (startup_.disabled) return false;
  auto text = startup_.selected();
  // Text made of blanks alone counts as no command, so the hint doesn't offer to skip something
  // that would not run.
  return text && text->find_first_not_of(" \t\r\n") != std::string::npos;
}

void TerminalTab::pump_remote(std::uint64_t generation) {
  if (!ssh_ || ssh_->generation != generation) return;
  // While the log is behind, events stay in their channel and the pump is posted again later. The
  // close waits there too, so it can't overtake output that the log has yet to take.
  if (log_ && log_->log().behind()) {
    log_->log().when_caught_up([weak = weak_from_this(), generation] {
      ui::post_to_ui([weak, generation] {
        if (auto t = weak.lock()) t->pump_remote(generation);
      });
    });
    return;
  }
  auto batch = ssh_->events.drain();
  for (auto& event : batch) {
    // A handler of an event may have put a new session in; what is left belongs to the old one
    // and goes, cancelling any question it carries.
    if (!ssh_ || ssh_->generation != generation) return;
    handle_remote(std::move(event));
  }
}

void TerminalTab::handle_remote(ssh::Event event) {
  // This refers to the value inside ssh_. When a report leads to adopt(), the same place holds the
  // new session, so values needed after such a call are copied first, as `attempt` is below.
  auto& part = *ssh_;
  std::visit(
      Overloaded{
          [&](ssh::event::Hop& e) {
            // No hop means that the target itself is next. The hop is remembered because the
            // questions that follow carry it, to say which machine asks.
            notice(e.hop ? i18n::tf(Key::session_via, {{"name", e.hop->name}})
                         : i18n::tf(Key::session_connecting, {{"address", part.address}}));
            part.hop = e.hop;
          },
          [&](ssh::event::Connecting&) { part.state = state::Connecting{}; },
          [&](ssh::event::HostKey& e) {
            report(confirm_host_key(part.host, std::move(e.key), std::move(e.reply), part.hop,
                                    part.port));
          },
          [&](ssh::event::LoggingIn&) {
            part.state = state::Authenticating{};
            notice(std::string(i18n::t(Key::session_authenticating)));
          },
          [&](ssh::event::Secret& e) {
            report(need_secret(std::move(e.request), part.hop, part.attempt, std::move(e.way)));
          },
          [&](ssh::event::Questions& e) { report(need_answers(std::move(e.questions), part.hop)); },
          [&](ssh::event::ProxyCert& e) {
            report(
                confirm_proxy_cert(e.id, std::move(e.name), std::move(e.cert), std::move(e.reply)));
          },
          [&](ssh::event::Opened&) {
            // The state changes before anyone is told, so handlers of the reports below find the
            // tab connected.
            part.state = state::Connected{};
            retry_->connected();
            auto attempt = part.attempt;
            log_connected(false);
            shell_started();
            report(ContentEvent::Connected{attempt});
          },
          [&](ssh::event::Output& e) {
            // Bytes made here (a local echo, the hexadecimal view) were never received.
            if (log_ && !e.local)
              log_->log().write({reinterpret_cast<const char*>(e.bytes.data()), e.bytes.size()});
            part.output.send(std::move(e.bytes));
            startup_.output(Clock::now());
          },
          [&](ssh::event::Closed& e) {
            log::info("terminal session closed: {}", ssh::words(e.reason));
            // Stops a start-up command that is still waiting, so it can't be typed into a closed
            // session.
            startup_.disarm(Clock::now());
            startup_task_.reset();
            // When this hook returns a line, it is shown in place of the close reason and kept in
            // behind_, so behind_key_question() won't print it twice.
            const auto elsewhere = key_questions_ ? key_questions_(id(), e.reason) : std::nullopt;
            notice(elsewhere ? *elsewhere : session::closed::close_reason_text(e.reason), true);
            if (elsewhere) behind_ = *elsewhere;
            auto attempt = part.attempt;
            auto host = part.host;
            auto port = part.port;
            // Ended is set before the reconnector hears of the close, because reconnect() turns
            // down a session that is still live.
            part.state = state::Ended{e.reason};
            retry_->closed(e.reason, ui::look::current().auto_reconnect, reconnectable_,
                           !elsewhere);
            // Reported ahead of the general end, with the host and port copied above, as a handler
            // may already have replaced the session.
            if (auto* changed_key = e.reason.get<ssh::close::HostKeyChanged>()) {
              report(ContentEvent::HostKeyChanged{host, port, changed_key->received,
                                                  changed_key->file, changed_key->line});
            }
            report(ContentEvent::SessionEnded{Rejected::of(e.reason), attempt});
            changed();
          },
      },
      event);
}

// --- start-up command -----------------------------------------------------------------------

void TerminalTab::shell_started() {
  // A timer left from an earlier shell is dropped first, so two can't run at once. When there is
  // no command to wait for, no new one is made.
  startup_task_.reset();
  if (!startup_.shell_started(Clock::now())) return;
  startup_task_ = std::make_unique<QTimer>();
  startup_task_->setInterval(int(Startup::kCheckEvery.count()));
  QObject::connect(startup_task_.get(), &QTimer::timeout, [weak = weak_from_this()] {
    if (auto t = weak.lock()) t->check_startup();
  });
  startup_task_->start();
}

void TerminalTab::check_startup() {
  // The text comes once its moment is reached and is sent with `run` true. The timer stops as soon
  // as nothing is armed, whether the command ran or was called off.
  if (auto text = startup_.due(Clock::now())) {
    log::info("terminal: running its startup command");
    if (view_) view_->send_text(*text, true);
  }
  // Stopping from inside its own timeout is fine; the timer is deleted later.
  if (!startup_.armed() && startup_task_) {
    startup_task_->stop();
    // release() is needed: reset() would delete the timer while its own timeout is still running.
    startup_task_.release()->deleteLater();
  }
}

// --- notices and state ----------------------------------------------------------------------

const session::OutputSender* TerminalTab::output() const {
  // Points into the current session's data, so use it at once; the next adopt() or start can
  // replace what it points to.
  if (ssh_) return &ssh_->output;
  if (local_) return &local_->output();
  return nullptr;
}

void TerminalTab::notice(const std::string& text, bool fresh_line) {
  // Notices travel through the session's own output stream, so they appear in order with what the
  // program prints.
  auto chunk = session::status_line(text, fresh_line);
  // A tab without a stream of its own (a demonstration) shows nothing.
  if (auto* out = output()) out->send(std::move(chunk));
}

void TerminalTab::changed() {
  report(ContentEvent::Changed{});
  if (element_) element_->update();
}

std::optional<SessionState> TerminalTab::session_state() const {
  // No value means a tab with no session to speak of, such as a loopback; is_live() then answers
  // false.
  if (ssh_) return ssh_->state;
  if (local_) return local_->state();
  return std::nullopt;
}

bool TerminalTab::is_live() const {
  auto s = session_state();
  return s && content::is_live(*s);
}

std::optional<std::string> TerminalTab::title() const {
  if (local_) return local_->profile().name;
  return std::nullopt;
}

std::optional<std::string> TerminalTab::address() const {
  if (local_) return local_->profile().command;
  return std::nullopt;
}

std::optional<std::string> TerminalTab::reopen() const {
  // The profile id, the same key that start_local() gives to the lookup.
  if (local_) return local_->profile().id;
  return std::nullopt;
}

std::optional<std::string> TerminalTab::profile_id() const {
  if (local_) return local_->profile().id;
  return std::nullopt;
}

std::optional<std::string> TerminalTab::cwd() const {
  if (!view_) return std::nullopt;
  return view_->cwd();
}

void TerminalTab::focus() {
  if (view_) view_->setFocus(Qt::OtherFocusReason);
}

void TerminalTab::disconnect() {
  // Just a request: the remote state stays as it is until the Closed event arrives in
  // handle_remote().
  if (ssh_) {
    (void)ssh_->commands.send(ssh::command::Disconnect{});
    return;
  }
  if (local_) local_->disconnect();
}

bool TerminalTab::restart() {
  // For local programs; a remote session comes back through reconnect(). True says that a start
  // was asked for, not that the program came up.
  if (!local_ || !local_->restartable()) return false;
  start_local();
  return true;
}

void TerminalTab::send_break() {
  // A break makes sense on an open connection, so it is dropped while connecting, logging in or
  // after the end.
  if (!ssh_ || !std::holds_alternative<state::Connected>(ssh_->state)) return;
  log::info("terminal: sending a break");
  (void)ssh_->commands.send(ssh::command::Break{});
}

bool TerminalTab::send_text(const std::string& text, bool run) {
  if (!view_) return false;
  return view_->send_text(text, run);
}

void TerminalTab::look_changed() {
  if (!view_) return;
  const auto& look = ui::look::current();
  // A scheme that is the same one keeps the colours the program set.
  if (&look.scheme() != scheme_) {
    scheme_ = &look.scheme();
    view_->set_scheme(*scheme_);
  }
  // Options such as the font are applied even when the scheme is unchanged, since a look can
  // change in those alone.
  view_->set_options(terminal_view::TerminalOptions::from_look(look));
  view_->look_changed();
}

}  // namespace tarnwick::content::tab
