#include "session/local_terminal.hpp"

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "i18n/system_error_text.hpp"

namespace tarnwick::session {

using i18n::Key;

void LocalTerminal::notice(const std::string& text, bool fresh_line) {
  output_.send(status_line(text, fresh_line));
}

void LocalTerminal::restart_hint(const Startup& startup) {
  notice(std::string(i18n::t(startup.offers_command() ? Key::local_restart_hint_startup
                                                      : Key::local_restart_hint)),
         false);
}

std::optional<LocalTerminal::Attach> LocalTerminal::start(std::uint16_t cols, std::uint16_t rows,
                                                          std::uint64_t& sessions,
                                                          const Startup& startup) {
  if (is_live(state_) && session_) return std::nullopt;
  pending_start_ = false;
  std::uint64_t generation = ++sessions;
  auto [tx, rx] = output_channel();
  auto launch = local::launch(profile_, cols, rows);
  log::info("local terminal: starting {}", local::program(profile_.command));
  // The previous stream ends here, so the view's old pump stops.
  output_ = std::move(tx);
  generation_ = generation;
  events_.reset();

  auto spawned = pty::Pty::spawn(std::move(launch));
  Attach attach;
  attach.output = std::move(rx);
  if (!spawned) {
    const pty::Error& e = spawned.error();
    log::info("local terminal: {}", e.text());
    switch (e.kind) {
      case pty::Error::Kind::NotFound:
        notice(i18n::tf(Key::local_not_found, {{"program", e.subject}}), false);
        break;
      case pty::Error::Kind::BadCommandLine:
        notice(std::string(i18n::t(Key::local_bad_command)), false);
        break;
      // The system's error travels as its code: its own text is English.
      case pty::Error::Kind::NoFolder:
        notice(i18n::tf(Key::local_no_folder,
                        {{"folder", e.subject}, {"error", i18n::os_error_text(e.code)}}),
               false);
        break;
      case pty::Error::Kind::CannotRun:
        notice(i18n::tf(Key::local_cannot_run,
                        {{"program", e.subject}, {"error", i18n::os_error_text(e.code)}}),
               false);
        break;
      case pty::Error::Kind::Other:
        notice(i18n::tf(Key::local_start_failed, {{"error", i18n::os_error_text(e.code)}}), false);
        break;
    }
    restart_hint(startup);
    session_.reset();
    // A local program's failure is the system's, never the SSH library's.
    state_ = state::Ended{ssh::close::Error{e.text(), ssh::close::ErrorKind::System, e.code}};
    attach.session = std::make_shared<Dead>();
    return attach;
  }
  session_ = std::make_shared<LocalSession>(std::move(spawned->first));
  events_.emplace(std::move(spawned->second));
  state_ = state::Connected{};
  attach.session = session_;
  attach.started = true;
  return attach;
}

std::optional<std::pair<std::uint64_t, pty::Events>> LocalTerminal::take_events() {
  if (!events_) return std::nullopt;
  auto out = std::make_pair(generation_, std::move(*events_));
  // Moving the value out leaves the optional engaged; without the reset a second call would return
  // a moved-from receiver.
  events_.reset();
  return out;
}

LocalTerminal::Handled LocalTerminal::handle(std::uint64_t generation, pty::Event event,
                                             TabLog* log, Startup& startup, Clock::time_point now) {
  // Checked before any effect: a late exit of the previous program would otherwise release the
  // session of the current one.
  if (generation != generation_) return Handled::Stale;
  if (auto* out = std::get_if<pty::Output>(&event)) {
    // Logged first, because the send below moves the bytes away.
    if (log)
      log->log().write({reinterpret_cast<const char*>(out->bytes.data()), out->bytes.size()});
    output_.send(std::move(out->bytes));
    startup.output(now);
    return Handled::Output;
  }
  auto code = std::get<pty::Exited>(event).code;
  log::info("local terminal: ended ({})", code ? "Some(" + std::to_string(*code) + ")" : "None");
  if (code) {
    auto text = std::to_string(*code);
    notice(i18n::tf(Key::local_exited, {{"code", text}}), true);
  } else {
    notice(std::string(i18n::t(Key::local_exited_unknown)), true);
  }
  restart_hint(startup);
  startup.disarm(now);
  session_.reset();
  state_ = state::Ended{ssh::close::Exited{code}};
  return Handled::Exited;
}

void LocalTerminal::start_in(const std::filesystem::path& folder) {
  std::error_code ec;
  // pending_start_ falls with the first start, even a failed one. With the error code, a folder
  // that cannot be examined counts as no folder instead of throwing.
  if (pending_start_ && std::filesystem::is_directory(folder, ec)) profile_.dir = folder.string();
}

void LocalTerminal::disconnect() {
  // session_ stays set until handle sees the exit, so restartable remains false in between.
  if (session_) session_->kill();
}

bool LocalTerminal::restartable() const {
  return std::holds_alternative<state::Ended>(state_) || !session_;
}

}  // namespace tarnwick::session
