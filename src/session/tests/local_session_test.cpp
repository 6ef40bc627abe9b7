/*
 * Runs small shell scripts under a real pseudo-terminal and checks that typed bytes, the window
 * size and environment variables get through to them. A command line becomes a profile in own(),
 * local::launch turns that into start data for pty::Pty::spawn, and the child's output comes back
 * as events. Both readers stop after 20 seconds and return what they have, so a stuck child shows
 * up as a failed comparison rather than a hang.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "session/local_profiles.hpp"
#include "session/session.hpp"

namespace tarnwick::session {
namespace {

using namespace std::chrono_literals;

// Reads the child's output until it ends; true output only (the exit code is not looked at).
std::string run_to_end(pty::Events& events) {
  std::string out;
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!events.finished() && std::chrono::steady_clock::now() < deadline) {
    auto e = events.pop_for(100ms);
    if (!e) continue;
    if (auto* o = std::get_if<pty::Output>(&*e)) out.append(o->bytes.begin(), o->bytes.end());
  }
  std::erase(out, '\r');
  return out;
}

std::string until(pty::Events& events, std::string_view text) {
  std::string out;
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (out.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    auto e = events.pop_for(100ms);
    if (!e) continue;
    if (auto* o = std::get_if<pty::Output>(&*e)) out.append(o->bytes.begin(), o->bytes.end());
  }
  return out;
}

local::Profile own(std::string command, std::vector<std::pair<std::string, std::string>> env) {
  config::settings::LocalProfile p;
  p.id = "own";
  p.name = "Own";
  p.command = std::move(command);
  p.env = std::move(env);
  return local::from_own(p);
}

TEST(LocalSession, TypedBytesAndSizeReachTheProgram) {
  auto profile =
      own("/bin/sh -c 'stty -echo; echo ready; read line; echo \"got $line\"; stty size'", {});
  auto r = pty::Pty::spawn(local::launch(profile, 80, 24));
  ASSERT_TRUE(r.ok()) << r.error().text();
  auto events = std::move(r->second);
  std::shared_ptr<Session> s = std::make_shared<LocalSession>(std::move(r->first));
  // By the time ready is printed, stty -echo has run; typing earlier could put an echoed hello
  // into the output. The resize must come before the line, because the script asks for the size as
  // soon as read returns.
  until(events, "ready");
  s->resize(132, 43);
  std::string line = "hello\r";
  s->send({reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
  auto out = run_to_end(events);
  // stty size prints rows before columns, so resize(132, 43) reads back as 43 132.
  EXPECT_NE(out.find("got hello\n43 132\n"), std::string::npos) << out;
}

TEST(LocalProfileSpec, TerminalVariablesReachTheProgram) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    std::string seen;
  };
  const Case cases[] = {
      {"defaults", {}, "xterm-256color truecolor TarnwickTerminal"},
      {"profile overrides TERM", {{"TERM", "vt100"}}, "vt100 truecolor TarnwickTerminal"},
  };
  for (const auto& c : cases) {
    auto profile = own("/bin/sh -c 'echo $TERM $COLORTERM $TERM_PROGRAM'", c.env);
    auto r = pty::Pty::spawn(local::launch(profile, 80, 24));
    ASSERT_TRUE(r.ok()) << c.name;
    EXPECT_EQ(run_to_end(r->second), c.seen + "\n") << c.name;
  }
}

}  // namespace
}  // namespace tarnwick::session
