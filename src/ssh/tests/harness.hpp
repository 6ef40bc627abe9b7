#pragma once

// Drives one connection attempt from the test thread the way the interface would: answers its
// questions from a script and records what it was asked.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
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

}  // namespace tarnwick::ssh::test
