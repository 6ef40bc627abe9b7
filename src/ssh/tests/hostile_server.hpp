#pragma once

// An SSH server on 127.0.0.1, made with the library's server half, that misbehaves after the key
// exchange in ways sshd cannot be made to: it answers every login with keyboard-interactive
// rounds that hold no question, or it never answers the login at all, or it sends a banner
// of megabytes first; or it lets anyone in and cuts the connection at the first terminal
// request. One connection at a time; the host key is made fresh.

#include <libssh/libssh.h>
#include <libssh/server.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testing/process.hpp"

namespace tarnwick::ssh::test {

class HostileServer {
 public:
  // ManyAtOnce: one keyboard-interactive round of kManyAtOnce questions.
  // CutAtTerminal: every login is accepted, every session channel opened, and the connection is
  // cut when a terminal is asked for, with the requests after it still unanswered.
  enum class Mode { EmptyRounds, ManyAtOnce, Silent, HugeBanner, CutAtTerminal };
  static constexpr int kManyAtOnce = 40;

  explicit HostileServer(Mode mode) : mode_(mode) {
    namespace t = tarnwick::testing;
    t::run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (dir_ / "host_key").string()});
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~HostileServer() {
    stop_ = true;
    {
      std::lock_guard hold(lock_);
      if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    }
    thread_.join();
    ::close(listen_fd_);
  }
  int port() const { return port_; }
  // The line a known-hosts file holds for this server.
  std::string known_hosts_line() const {
    auto pub = tarnwick::testing::read_file(dir_ / "host_key.pub");
    while (!pub.empty() && (pub.back() == '\n' || pub.back() == '\r')) pub.pop_back();
    return "[127.0.0.1]:" + std::to_string(port_) + " " + pub;
  }
  // Keyboard-interactive requests answered (each with a round of no question).
  int rounds() const { return rounds_.load(); }

 private:
  void run() {
    while (!stop_) {
      pollfd p{listen_fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      {
        std::lock_guard hold(lock_);
        client_ = fd;
      }
      serve(fd);
    }
  }

  void serve(int fd) {
    ssh_bind bind = ssh_bind_new();
    ssh_session s = ssh_new();
    const std::string key = (dir_ / "host_key").string();
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_HOSTKEY, key.c_str());
    if (ssh_bind_accept_fd(bind, s, fd) == SSH_OK && ssh_handle_key_exchange(s) == SSH_OK) {
      ssh_set_auth_methods(s, SSH_AUTH_METHOD_INTERACTIVE);
      bool banner_sent = false;
      while (!stop_) {
        ssh_message m = ssh_message_get(s);
        if (!m) break;
        if (mode_ == Mode::CutAtTerminal) {
          if (!cut_at_terminal(fd, m)) {
            ssh_message_free(m);
            break;
          }
        } else if (ssh_message_type(m) != SSH_REQUEST_AUTH) {
          ssh_message_reply_default(m);
        } else if (mode_ == Mode::EmptyRounds &&
                   ssh_message_subtype(m) == SSH_AUTH_METHOD_INTERACTIVE) {
          ++rounds_;
          ssh_message_auth_interactive_request(m, "", "", 0, nullptr, nullptr);
        } else if (mode_ == Mode::ManyAtOnce &&
                   ssh_message_subtype(m) == SSH_AUTH_METHOD_INTERACTIVE) {
          ++rounds_;
          std::vector<std::string> texts;
          std::vector<const char*> prompts;
          std::vector<char> echo(kManyAtOnce, 0);
          for (int i = 0; i < kManyAtOnce; ++i) texts.push_back("Code " + std::to_string(i) + ": ");
          for (const auto& t : texts) prompts.push_back(t.c_str());
          ssh_message_auth_interactive_request(m, "", "", kManyAtOnce, prompts.data(), echo.data());
        } else if (mode_ == Mode::EmptyRounds || mode_ == Mode::ManyAtOnce) {
          ssh_message_auth_set_methods(m, SSH_AUTH_METHOD_INTERACTIVE);
          ssh_message_reply_default(m);
        } else if (mode_ == Mode::HugeBanner && !banner_sent) {
          // Then, as for Silent, no answer comes.
          banner_sent = true;
          const std::string text(4 << 20, 'B');
          ssh_string banner = ssh_string_new(text.size());
          ssh_string_fill(banner, text.data(), text.size());
          ssh_send_issue_banner(s, banner);
          ssh_string_free(banner);
        }
        ssh_message_free(m);
      }
    }
    {
      std::lock_guard hold(lock_);
      client_ = -1;
    }
    ssh_disconnect(s);
    ssh_free(s);
    ssh_bind_free(bind);
  }

  // False once the connection is cut.
  bool cut_at_terminal(int fd, ssh_message m) {
    const int type = ssh_message_type(m);
    const int sub = ssh_message_subtype(m);
    if (type == SSH_REQUEST_AUTH) {
      ssh_message_auth_reply_success(m, 0);
    } else if (type == SSH_REQUEST_CHANNEL_OPEN && sub == SSH_CHANNEL_SESSION) {
      channels_.push_back(ssh_message_channel_request_open_reply_accept(m));
    } else if (type == SSH_REQUEST_CHANNEL && sub == SSH_CHANNEL_REQUEST_PTY) {
      ::shutdown(fd, SHUT_RDWR);
      return false;
    } else {
      ssh_message_reply_default(m);
    }
    return true;
  }

  Mode mode_;
  std::vector<ssh_channel> channels_;  // freed with the session
  tarnwick::testing::TempDir dir_{"tarnwick-hostile-ssh"};
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  int client_ = -1;  // the connection served, for the end to cut
  std::atomic<int> rounds_{0};
  std::thread thread_;
};

}  // namespace tarnwick::ssh::test
