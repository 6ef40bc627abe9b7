/*
 * Turns one start record into a running session and the channels a tab needs to drive it. The
 * address is worked out first, then the record's wire picks telnet, serial or SSH, whose login
 * data and route are moved out of the record. Whichever transport runs, its ends are packed into
 * the same handle of commands and events. The output channel and the session object are built
 * last, on top of that handle.
 */
#include "session/remote/launch.hpp"

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "pty/serial_session.hpp"
#include "session/remote/telnet_route.hpp"
#include "telnet/session.hpp"

namespace tarnwick::session {

namespace {

// The size SSH and telnet sessions start with; a serial line is given none.
constexpr std::uint16_t kCols = 80, kRows = 24;

// A session that is over before it began: its one event says why.
SessionHandle ended(ssh::CloseReason reason) {
  // The receiving end goes when this returns, so commands sent to such a session reach nobody.
  auto [commands, unused] = ssh::make_pipe<ssh::Command>();
  auto [tx, rx] = ssh::make_pipe<ssh::Event>();
  tx.send(ssh::event::Closed{std::move(reason)});
  return {std::move(commands), std::move(rx)};
}

SessionHandle start_ssh(SshStart& s) {
  if (s.saved_id) {
    Leasing leasing;
    leasing.login = std::move(s.login);
    leasing.target = s.target;
    leasing.upstream = std::move(s.upstream);
    leasing.id = *s.saved_id;
    return pool::terminal(s.pool, std::move(leasing), s.known_hosts, kCols, kRows);
  }
  if (!s.login) {
    // Only the routing flows build starts, and every start they build names its saved
    // connection; should one arrive without either anyway, it is the program's own fault and
    // the tab says so, nothing worse.
    log::error("terminal: {}: a start without a saved connection asks for a pooled one",
               s.target.display());
    return ended(
        ssh::close::Error{"only saved connections are pooled", ssh::close::ErrorKind::Internal});
  }
  return ssh::connect(s.target, std::move(*s.login), s.known_hosts, kCols, kRows);
}

}  // namespace

std::string address_of(const SshStart& start) {
  // With host "box", port 23 and no target user this gives "box:23"; a target with a user takes
  // the general form below.
  if (std::holds_alternative<wire::Telnet>(start.wire) && start.target.user.empty())
    return start.target.host + ":" + std::to_string(start.target.port);
  if (auto* serial = std::get_if<wire::Serial>(&start.wire)) return serial->options.device;
  return route::address(start.target);
}

Launch Launch::create(SshStart start) {
  Launch l;
  // Must come before the branches: the serial one moves away the options that hold the device
  // name.
  l.address = address_of(start);
  l.host = start.target.host;
  l.port = start.target.port;
  l.attempt = start.attempt;

  if (auto* t = std::get_if<wire::Telnet>(&start.wire)) {
    telnet::TelnetStart ts;
    ts.host = start.target.host;
    ts.port = start.target.port;
    ts.term = std::move(t->term);
    ts.user = std::move(t->user);
    ts.password = std::move(t->password);
    // Escape code 2 dims the text and 0 resets it, so later output keeps its normal look.
    auto notice =
        "\r\n\x1b[2m" + std::string(i18n::t(i18n::Key::telnet_login_failed)) + "\x1b[0m\r\n";
    ts.notice = std::move(notice);
    ts.reach = telnet_reach(std::move(start.upstream), start.pool, start.known_hosts);
    auto h = telnet::terminal(std::move(ts), kCols, kRows);
    l.handle = {std::move(h.commands), std::move(h.events)};
  } else if (auto* serial = std::get_if<wire::Serial>(&start.wire)) {
    auto h = pty::serial::terminal(std::move(serial->options));
    l.handle = {std::move(h.commands), std::move(h.events)};
  } else {
    l.handle = start_ssh(start);
  }

  auto [tx, rx] = output_channel();
  // Queued before the tab gets the sender, so this line precedes any session output.
  tx.send(status_line(i18n::tf(i18n::Key::session_connecting, {{"address", l.address}})));
  l.output.emplace(std::move(rx));
  l.output_tx = std::move(tx);
  l.session = std::make_shared<SshSession>(l.handle.commands);
  return l;
}

}  // namespace tarnwick::session
