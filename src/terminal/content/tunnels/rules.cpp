/*
 * Turns stored forwarding rules and their run state into the texts and button choices that the
 * tunnels panel shows. The functions keep no state of their own: each answer is worked out from
 * the arguments, the current language and, for the rule list, the store. Failures become user
 * texts first, which a failed run then carries into its status line unchanged.
 */
#include "terminal/content/tunnels/rules.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "i18n/i18n.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::content::tunnels {

using i18n::Key;

// Saved connections are searched before temporary ones. The result is a copy, so changing it does
// not change the store.
std::vector<config::Forward> rules_of(const store::Store& store, std::optional<std::uint64_t> id) {
  if (!id) return {};
  const config::Connection* c = store.connections().get(*id);
  if (!c) {
    const auto& temps = store.temps();
    auto it = std::find_if(temps.begin(), temps.end(),
                           [&](const store::Temp& t) { return t.connection.id == *id; });
    if (it != temps.end()) c = &it->connection;
  }
  if (!c || !c->ssh()) return {};
  return c->ssh()->forward;
}

// Gaps are not filled: rules 2 and 7 give 8.
std::uint64_t next_rule_id(const std::vector<config::Forward>& rules) {
  std::uint64_t top = 0;
  for (const auto& r : rules) top = std::max(top, r.id);
  return top + 1;
}

std::string byte_text(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  double v = static_cast<double>(bytes) / 1024.0;
  std::size_t unit = 0;
  // Stops at the last unit, so larger amounts just grow in front of TB: 2048 TB reads 2048.0 TB.
  while (v >= 1024.0 && unit + 1 < std::size(kUnits)) {
    v /= 1024.0;
    ++unit;
  }
  // printf rounds the exact binary value half to even, so 1280 bytes read 1.2 KB.
  char out[48];
  std::snprintf(out, sizeof out, "%.1f %s", v, kUnits[unit]);
  return out;
}

bool open_to_others(const std::string& bind) {
  return bind != "127.0.0.1" && bind != "::1" && bind != "localhost";
}

namespace view {

std::string describe(const config::Forward& rule, std::optional<std::uint16_t> server_port) {
  const std::string arrow = "  \u2192  ";
  const std::string target = rule.to_host + ":" + std::to_string(rule.to_port);
  switch (rule.kind) {
    case config::ForwardKind::Local:
      return rule.bind + ":" + std::to_string(rule.port) + arrow + target;
    case config::ForwardKind::Dynamic:
      return rule.bind + ":" + std::to_string(rule.port) + "  \u00b7  SOCKS5";
    case config::ForwardKind::Remote: {
      // The port the server really gave comes first, then the one the rule asks for. A rule with
      // port 0 that is not running has neither, so it shows the automatic text.
      std::string port = server_port ? std::to_string(*server_port)
                         : rule.port ? std::to_string(rule.port)
                                     : std::string(i18n::t(Key::tunnel_port_auto));
      return std::string(i18n::t(Key::tunnel_on_server)) + " " + rule.bind + ":" + port + arrow +
             target;
    }
  }
  return {};
}

}  // namespace view

std::string listen_failure(const std::error_code& error, std::uint16_t port) {
  const std::string p = std::to_string(port);
  // Maps the platform's own error code to the portable errno values compared below. A code with no
  // such equivalent becomes 0 and falls through to the general text.
  const auto cond = error.default_error_condition();
  const bool generic = cond.category() == std::generic_category();
  const int code = generic ? cond.value() : 0;
  if (code == EACCES || code == EPERM) {
    // Ports below 1024 usually need special rights, so a refusal on port 80 is worded differently
    // from one on 8080.
    return i18n::tf(port < 1024 ? Key::tunnel_err_denied : Key::tunnel_err_blocked, {{"port", p}});
  }
  if (code == EADDRINUSE) return i18n::tf(Key::tunnel_err_in_use, {{"port", p}});
  if (code == EADDRNOTAVAIL) return std::string(i18n::t(Key::tunnel_err_address));
  return i18n::tf(Key::tunnel_err_other, {{"error", model::error_code_text(error)}});
}

std::string remote_failure(ssh::RemoteForwardError error, std::uint16_t port) {
  if (error == ssh::RemoteForwardError::Refused) {
    return i18n::tf(Key::tunnel_err_remote_refused, {{"port", std::to_string(port)}});
  }
  return std::string(i18n::t(Key::tunnel_err_closed));
}

Status status_of(const Run* run, bool wanted, std::chrono::steady_clock::time_point now) {
  // Without a run state, a wanted rule is waiting for the connection and an unwanted one is
  // stopped.
  if (!run) {
    return wanted ? Status{std::string(i18n::t(Key::tunnel_waiting)), Tone::Secondary}
                  : Status{std::string(i18n::t(Key::tunnel_stopped)), Tone::Muted};
  }
  if (std::holds_alternative<run::Starting>(*run)) {
    return {std::string(i18n::t(Key::tunnel_starting)), Tone::Secondary};
  }
  if (const auto* f = std::get_if<run::Failed>(run)) return {f->text, Tone::Danger};
  // Starting and Failed have returned by now, so Running is the one alternative left; std::get
  // would throw on another.
  const auto& r = std::get<run::Running>(*run);
  // The tunnel listens, but the connection a program just made through it went nowhere: say
  // where and why while it is fresh, or "0 connections" is all the person sees.
  if (auto f = r.stats ? r.stats->last_failure() : std::nullopt; f && now - f->at < kFailureShown) {
    return {f->refused ? i18n::tf(Key::tunnel_target_refused, {{"target", f->target}})
                       : i18n::tf(Key::tunnel_target_failed,
                                  {{"target", f->target}, {"error", f->detail}}),
            Tone::Danger};
  }
  // Every connection made since the tunnel started, as the byte counters beside it count.
  const auto n = std::to_string(r.stats ? r.stats->total.load() : 0);
  // Missing statistics read as zero, so the line still shows "0 B".
  const auto up = byte_text(r.stats ? r.stats->up.load() : 0);
  const auto down = byte_text(r.stats ? r.stats->down.load() : 0);
  // A server port is set for remote forwards, whose line names it because the server may have
  // chosen it.
  if (r.server_port) {
    return {
        i18n::tf(Key::tunnel_listening_remote,
                 {{"port", std::to_string(*r.server_port)}, {"n", n}, {"up", up}, {"down", down}}),
        Tone::Success};
  }
  return {i18n::tf(Key::tunnel_listening, {{"n", n}, {"up", up}, {"down", down}}), Tone::Success};
}

ToggleLook toggle_of(const Run* run, bool wanted, bool connected) {
  ToggleLook look;
  const bool failed = run && std::holds_alternative<run::Failed>(*run);
  // Failure is checked first because a failed rule is usually still wanted, and would otherwise
  // offer Stop instead of Retry.
  if (failed) {
    look.label = ToggleLook::Label::Retry;
  } else if (wanted) {
    look.label = ToggleLook::Label::Stop;
    look.primary = false;
  }
  // A wanted rule stays clickable without a connection, so the user can take the wish back before
  // the next login.
  look.inert = !connected && !wanted;
  return look;
}

}  // namespace tarnwick::content::tunnels
