/*
 * Carries the Info tab from a lease to figures on screen. The follower's ready handler stores the
 * lease and starts a sampling run; the run's events are posted to the UI thread, fed through the
 * reader and left in info_, sample_ and history_, which the view reads again when changed() asks
 * it to. Each run takes a new sample_generation_, and drains and timers carry the number they were
 * made with, so one from an earlier run returns without effect. Facts that do not come in time or
 * a command that exits can set stopped_ and keep the lease; a failed connection sets error_ and
 * drops it.
 */
#include "terminal/content/sysinfo/sysinfo_tab.hpp"

#include <QTimer>
#include <QWidget>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "i18n/i18n.hpp"
#include "session/sysinfo/script.hpp"
#include "terminal/content/close_reason.hpp"
#include "terminal/content/sysinfo/view.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/ui_receiver.hpp"

namespace tarnwick::content::sysinfo {

using i18n::Key;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Error output kept per run: enough for its first line, bounded whatever the server sends.
constexpr std::size_t kStderrCap = 4096;
constexpr std::size_t kSaidChars = 160;

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The first line of the error output, trimmed and cut to kSaidChars characters.
std::string said_of(const std::string& err) {
  // Decoding comes first because the server's bytes need not be UTF-8; the cut then counts decoded
  // characters, so it does not split one in the middle of its bytes.
  auto text = base::lossy_utf8(err);
  text = text.substr(0, text.find('\n'));
  const auto line = std::string(trimmed(text));
  const auto chars = base::decode_utf8(line);
  if (chars.size() <= kSaidChars) return line;
  std::string cut;
  for (std::size_t i = 0; i < kSaidChars; ++i) base::append_utf8(cut, chars[i]);
  return cut;
}

std::string status_text(std::optional<std::uint32_t> status) {
  return status ? "Some(" + std::to_string(*status) + ")" : std::string("None");
}

}  // namespace

Timing& SysinfoTab::timing() {
  static Timing t;
  return t;
}

// The follower is opened only once a shared_ptr owns the tab: weak_from_this() gives an empty
// pointer during the constructor, and the drains and timers started later depend on it.
std::shared_ptr<SysinfoTab> SysinfoTab::make(SysinfoStart start) {
  std::shared_ptr<SysinfoTab> tab(new SysinfoTab());
  tab->follower_.open(std::move(start));
  return tab;
}

SysinfoTab::SysinfoTab()
    : follower_("system info", timing(),
                LeaseFollower::Handlers{
                    .report = [this](ContentEvent e) { report(std::move(e)); },
                    .ready = [this](auto shared) { on_ready(std::move(shared)); },
                    .failed = [this](std::string text,
                                     const ssh::CloseReason& reason) { fail(text, reason); },
                    .changed = [this] { changed(); },
                }),
      interval_(ui::look::current().sysinfo_interval) {}

// The command goes before the lease whose connection it runs on. The view may already be gone with
// its Qt parent; view_ is then null and the delete does nothing.
SysinfoTab::~SysinfoTab() {
  exec_.reset();
  lease_.reset();
  delete view_.data();
}

QWidget* SysinfoTab::element() {
  // Made on first use, and again if Qt has deleted the earlier one, since the QPointer then reads
  // null.
  if (!view_) view_ = new SysinfoView(weak_from_this());
  return view_.data();
}

SysinfoView* SysinfoTab::view() const { return view_.data(); }

void SysinfoTab::focus() {
  if (auto* v = element()) v->setFocus(Qt::OtherFocusReason);
}

void SysinfoTab::changed() {
  if (view_) view_->refresh();
}

void SysinfoTab::on_ready(std::shared_ptr<session::pool::Shared> shared) {
  lease_ = std::move(shared);
  error_.reset();
  follower_.connected(lease_->conn);
  sample();
}

// ---- sampling -------------------------------------------------------------------------------

void SysinfoTab::sample() {
  if (!lease_) return;
  // A fresh reader makes reader_.info() speak for this run alone, while info_, sample_ and
  // history_ keep the earlier figures on screen.
  reader_ = rec::Reader{};
  stopped_.reset();
  stderr_.clear();
  const auto gen = ++sample_generation_;
  log::info("system info: sampling every {} s", interval_);
  const auto input = rec::script(interval_);
  exec_.emplace(lease_->conn.exec_with_input(
      std::string(rec::kCommand), std::vector<std::uint8_t>(input.begin(), input.end())));
  auto drain = [weak = weak_from_this(), gen] {
    ui::post_to_ui([weak, gen] {
      if (auto t = weak.lock()) t->drain_command(gen);
    });
  };
  exec_->set_waker(std::make_shared<base::FunctionWaker>(drain));
  // Drained once by hand, for events that arrived before the waker was set.
  drain();
  QTimer::singleShot(int(timing().no_answer.count()), [weak = weak_from_this(), gen] {
    if (auto t = weak.lock()) t->no_answer(gen);
  });
}

void SysinfoTab::drain_command(std::uint64_t generation) {
  if (generation != sample_generation_ || !exec_) return;
  auto batch = exec_->drain();
  bool output = false;
  for (auto& e : batch) {
    // The exit may have ended this run.
    if (generation != sample_generation_ || !exec_) break;
    // apply() stands left of || so that it runs for each event; the other way round, events after
    // the first output would be skipped.
    output = apply(std::move(e)) || output;
  }
  // One redraw for the whole batch, however many chunks a fast server sent.
  if (output) changed();
}

void SysinfoTab::on_command_event(ssh::ExecEvent event) {
  if (apply(std::move(event))) changed();
}

bool SysinfoTab::apply(ssh::ExecEvent event) {
  bool output = false;
  std::visit(Overloaded{
                 [&](ssh::exec_event::Stdout& out) {
                   const std::string_view bytes(reinterpret_cast<const char*>(out.bytes.data()),
                                                out.bytes.size());
                   for (auto& e : reader_.feed(bytes)) {
                     if (auto* facts = std::get_if<rec::Info>(&e)) {
                       if (facts->os != "Linux")
                         log::info("system info: {} is not supported", facts->os);
                       info_ = std::move(*facts);
                     } else if (auto* s = std::get_if<rec::Sample>(&e)) {
                       // Recorded before the move below, which may leave *s without its values.
                       history_.add(*s, info_);
                       sample_ = std::move(*s);
                     }
                   }
                   output = true;
                 },
                 [&](ssh::exec_event::Stderr& err) {
                   if (stderr_.size() < kStderrCap)
                     stderr_.append(err.bytes.begin(), err.bytes.end());
                 },
                 [&](ssh::exec_event::Done& done) {
                   // drain_command() took its batch beforehand and leaves its loop once exec_ is
                   // empty.
                   exec_.reset();
                   log::info("system info: the command ended ({}): {}", status_text(done.status),
                             trimmed(base::lossy_utf8(stderr_)));
                   // For a system other than Linux the view shows its unsupported line instead of
                   // a stop notice, so no check follows.
                   if (info_ && info_->os != "Linux") return;
                   const auto gen = sample_generation_;
                   // The verdict waits, 1.5 s by default, so that a dropped connection can be told
                   // from a command that stopped by itself; the status travels along because exec_
                   // is gone by then.
                   QTimer::singleShot(int(timing().exit_check.count()),
                                      [weak = weak_from_this(), gen, status = done.status] {
                                        if (auto t = weak.lock()) t->exit_check(gen, status);
                                      });
                 },
             },
             event);
  return output;
}

void SysinfoTab::no_answer(std::uint64_t generation) {
  // reader_.info() is asked rather than info_, which may still hold the facts of an earlier run.
  if (generation != sample_generation_ || !lease_ || reader_.info()) return;
  log::info("system info: no answer from the server");
  exec_.reset();
  stopped_ = text(Key::sysinfo_no_answer);
  changed();
}

void SysinfoTab::exit_check(std::uint64_t generation, std::optional<std::uint32_t> status) {
  if (generation != sample_generation_ || !lease_) return;
  if (lease_->conn.is_closed()) {
    log::info("system info: connection lost");
    const auto why = lease_->conn.lost();
    return fail(closed::close_reason_text(why), why);
  }
  const auto said = said_of(stderr_);
  const auto code = status ? std::to_string(*status) : std::string("?");
  // An exit status without any facts from this run gets the no-sh text. In the other cases the
  // code is shown, "?" when there is no status, with the first line of the error output if it has
  // one.
  if (!reader_.info() && status) {
    stopped_ = text(Key::sysinfo_no_sh);
  } else if (said.empty()) {
    stopped_ = i18n::tf(Key::sysinfo_stopped, {{"code", code}});
  } else {
    stopped_ = i18n::tf(Key::sysinfo_stopped_said, {{"code", code}, {"said", said, true}});
  }
  changed();
}

// ---- failure and reconnection ---------------------------------------------------------------

void SysinfoTab::fail(std::string message, const ssh::CloseReason& reason) {
  exec_.reset();
  stopped_.reset();
  lease_.reset();
  history_.interrupt();
  error_ = std::move(message);
  follower_.fail(reason);
}

void SysinfoTab::reconnect(SysinfoStart start) {
  if (!follower_.reconnect(std::move(start))) return;
  error_.reset();
  changed();
}

bool SysinfoTab::cancel_waiting() { return follower_.cancel_waiting(); }

void SysinfoTab::retry_now() { follower_.retry_now(); }

void SysinfoTab::retry_failed(const ssh::CloseReason* why) {
  if (why && std::holds_alternative<state::Ended>(follower_.phase()))
    error_ = closed::close_reason_text(*why);
  follower_.retry_failed(why);
}

void SysinfoTab::disconnect() {
  follower_.disconnect();
  exec_.reset();
  lease_.reset();
  changed();
}

void SysinfoTab::ask_reconnect() { follower_.ask_reconnect(); }

// ---- interval, sort and the menu ------------------------------------------------------------

void SysinfoTab::set_interval(std::uint32_t seconds) {
  // Picking the current value again must not restart the run.
  if (seconds == interval_) return;
  interval_ = seconds;
  // The change captures only the number, so it does not depend on the tab when it is applied.
  report(ContentEvent::SaveSettings{
      std::make_shared<const std::function<void(config::settings::Settings&)>>(
          [seconds](config::settings::Settings& s) { s.sysinfo_interval = seconds; })});
  sample();
  changed();
}

void SysinfoTab::look_changed() {
  // When the settings come back with the interval this tab has just set, the two are equal and the
  // run goes on undisturbed.
  const auto wanted = ui::look::current().sysinfo_interval;
  if (wanted != interval_) {
    interval_ = wanted;
    sample();
  }
  changed();
}

void SysinfoTab::set_sort(Sort sort) {
  sort_ = sort;
  changed();
}

void SysinfoTab::open_menu(float x, float y) { report(ContentEvent::OpenMenu{x, y}); }

std::optional<std::string> SysinfoTab::status_detail() const {
  if (!lease_) return std::nullopt;
  return i18n::tf(Key::sysinfo_every, {{"n", std::to_string(interval_)}});
}

}  // namespace tarnwick::content::sysinfo
