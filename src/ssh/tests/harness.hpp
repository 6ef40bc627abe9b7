#pragma once

// Drives one connection attempt from the test thread the way the interface would: answers its
// questions from a script and records what it was asked.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ssh/attempt.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"

namespace tarnwick::ssh::test {

namespace t = tarnwick::testing;

struct Script {
  std::optional<bool> trust_host = true;  // none: drop the question unanswered
  std::optional<bool> trust_cert = true;
  std::deque<std::optional<std::string>> secrets;  // none: cancel
  std::deque<std::vector<std::string>> answers;    // keyboard-interactive
};

struct Asked {
  std::vector<std::string> events;
  int host_keys = 0;
  int certs = 0;
  std::vector<SecretRequest> secrets;  // replies already used
  std::vector<kbd::Questions> questions;
  std::optional<Connection> connection;
  std::optional<CloseReason> failed;
};

inline Asked drive(Receiver<ConnectEvent> rx, Script script = {},
                   std::chrono::seconds limit = std::chrono::seconds(30)) {
  Asked out;
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    auto ev = rx.pop_for(std::chrono::milliseconds(100));
    if (!ev) continue;
    if (std::get_if<connect_event::Connecting>(&*ev)) out.events.push_back("Connecting");
    if (std::get_if<connect_event::LoggingIn>(&*ev)) out.events.push_back("LoggingIn");
    if (auto* h = std::get_if<connect_event::HostKey>(&*ev)) {
      out.events.push_back("HostKey");
      ++out.host_keys;
      if (script.trust_host)
        h->reply.send(*script.trust_host);
      else
        h->reply.cancel();
    }
    if (auto* c = std::get_if<connect_event::ProxyCert>(&*ev)) {
      out.events.push_back("ProxyCert");
      ++out.certs;
      if (script.trust_cert) c->reply.send(*script.trust_cert);
    }
    if (auto* s = std::get_if<connect_event::Secret>(&*ev)) {
      out.events.push_back("Secret");
      std::optional<std::string> answer;
      if (!script.secrets.empty()) {
        answer = script.secrets.front();
        script.secrets.pop_front();
      }
      if (answer)
        s->request.reply.send(base::SecretBytes(*answer));
      else
        s->request.reply.cancel();
      out.secrets.push_back(std::move(s->request));
    }
    if (auto* q = std::get_if<connect_event::Questions>(&*ev)) {
      out.events.push_back("Questions");
      if (!script.answers.empty()) {
        std::vector<base::SecretBytes> a;
        for (auto& s : script.answers.front()) a.emplace_back(s);
        script.answers.pop_front();
        q->questions.reply.send(std::move(a));
      }
      out.questions.push_back(std::move(q->questions));
    }
    if (auto* c = std::get_if<connect_event::Connected>(&*ev)) {
      out.events.push_back("Connected");
      out.connection = c->connection;
      return out;
    }
    if (auto* f = std::get_if<connect_event::Failed>(&*ev)) {
      out.events.push_back("Failed");
      out.failed = f->reason;
      return out;
    }
  }
  out.events.push_back("gave up waiting");
  return out;
}

inline Target local_target(int port, std::string user = t::current_user()) {
  return Target{"127.0.0.1", std::move(user), static_cast<std::uint16_t>(port)};
}

// Known-hosts files of a test: the own file in a scratch folder, no user file.
struct Hosts {
  t::TempDir dir{"tarnwick-ssh-kh"};
  KnownHosts kh{dir / "known_hosts", std::nullopt};
  void trust(const t::Sshd& sshd) { t::write_file(kh.own, sshd.known_hosts_line() + "\n"); }
};

inline Auth key_auth(const fs::path& p) {
  return auth_data::Key{key_source::File{p}, std::nullopt};
}

// Open descriptors of this process, for leak checks.
inline int open_descriptors() {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
}

inline int thread_count() {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)e;
    ++n;
  }
  return n;
}

// Polls `pred` until it holds or `limit` passed, for states nothing signals (a process's view
// of a peer, a counter, a log line); the answer of the last look.
template <class P>
bool eventually(P pred, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!pred() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return pred();
}

inline pid_t parent_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The command name in parentheses may hold spaces; the fields after it do not.
  auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 2));
  char state;
  pid_t ppid = 0;
  rest >> state >> ppid;
  return ppid;
}

// Every process below `root`: the ones sshd runs for its connections and their sessions.
inline std::vector<pid_t> descendants_of(pid_t root) {
  std::vector<pid_t> out;
  for (auto& e : std::filesystem::directory_iterator("/proc")) {
    auto name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    auto pid = static_cast<pid_t>(std::stol(name));
    for (pid_t p = parent_of(pid); p > 1; p = parent_of(p))
      if (p == root) {
        out.push_back(pid);
        break;
      }
  }
  return out;
}

}  // namespace tarnwick::ssh::test
