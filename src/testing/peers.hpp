#pragma once

// Real peers on 127.0.0.1 for tests: each starts in its constructor on a free port, waits until
// it answers, and stops (by pid) in its destructor. Constructors throw std::runtime_error with
// the peer's log when it does not come up, so a test fails with the reason.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/process.hpp"

namespace tarnwick::testing {

// The user the tests run as (sshd logs in as this user).
std::string current_user();

// Whether `pid` or a process below it holds a socket listening on TCP port `port`.
bool listens_on(pid_t pid, int port);
// Waits until the process itself listens on `port`: false once it has exited or the time is up.
bool wait_listening(Process& process, int port,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Starts a peer on a port that was free a moment ago: `launch(port)` starts it, and it counts
// only once it listens there itself. Another test's server may take the port in between, and
// what accepts on it would then be that server: the next free port is tried. Returns the port.
int start_on_free_port(Process& process, const std::string& what,
                       const std::function<Process(int)>& launch);

// An OpenSSH sshd with a temporary host key and one authorised client key.
struct SshdOptions {
  // Host key type for ssh-keygen -t ("ed25519", "rsa", "ecdsa").
  std::string host_key_type = "ed25519";
  // Lines placed before the defaults: sshd takes the first value of a keyword, so these win.
  // The start is seen in the log: a LogLevel here must keep INFO lines.
  std::vector<std::string> config;
  // Subsystem line; empty leaves SFTP out.
  std::string sftp = "internal-sftp";
  // PATH of every session (a folder of chosen tools first, say); empty keeps sshd's own.
  std::string path;
};

class Sshd {
 public:
  explicit Sshd(SshdOptions options = {});
  ~Sshd();
  Sshd(const Sshd&) = delete;
  Sshd& operator=(const Sshd&) = delete;

  int port() const { return port_; }
  std::string user() const { return current_user(); }
  const fs::path& dir() const { return dir_.path(); }
  // ed25519 client key without passphrase, listed in authorized_keys().
  fs::path client_key() const { return dir_ / "client_key"; }
  fs::path authorized_keys() const { return dir_ / "authorized_keys"; }
  fs::path host_key() const { return dir_ / "host_key"; }
  fs::path host_public_key() const { return dir_ / "host_key.pub"; }
  // HOME of every session: an empty folder, so shells start without the user's rc files.
  fs::path session_home() const { return dir_ / "home"; }
  // "[127.0.0.1]:PORT TYPE BASE64" as OpenSSH writes it for a non-default port.
  std::string known_hosts_line() const;
  pid_t pid() const { return process_.pid(); }
  std::string log() const { return process_.log(); }
  // Arguments for the OpenSSH client that reach this server with the client key and no checks
  // of ~/.ssh (for oracles and smoke tests).
  std::vector<std::string> ssh_args() const;
  void stop() { process_.stop(); }
  // Stops the server together with every session it runs, as when its machine goes down: the
  // clients see their connections drop. `start` brings it back on the same port with the same
  // keys and a fresh log.
  void stop_all();
  void start();

 private:
  // Starts sshd on port_: false when it did not come to listen there (the port was taken).
  bool launch();

  TempDir dir_{"tarnwick-sshd"};
  int port_ = 0;
  int starts_ = 0;
  Process process_;
};

// Two connected pseudo-terminals made by socat; what is written to one is read from the other.
class SocatPtyPair {
 public:
  SocatPtyPair();
  const fs::path& a() const { return a_; }
  const fs::path& b() const { return b_; }
  std::string log() const { return process_.log(); }

 private:
  TempDir dir_{"tarnwick-pty"};
  fs::path a_, b_;
  Process process_;
};

// A TCP echo server on a thread of the test process; the target of proxies and forwards.
class EchoServer {
 public:
  EchoServer();
  ~EchoServer();
  EchoServer(const EchoServer&) = delete;
  EchoServer& operator=(const EchoServer&) = delete;
  int port() const { return port_; }
  int connections() const { return connections_.load(); }

 private:
  void run();
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

// tinyproxy as an HTTP CONNECT proxy.
struct TinyproxyOptions {
  // Basic authentication ("user", "password"); empty for none.
  std::string user, password;
  // Ports CONNECT may reach; empty allows every port. Others get 403.
  std::vector<int> connect_ports;
};

class Tinyproxy {
 public:
  explicit Tinyproxy(TinyproxyOptions options = {});
  int port() const { return port_; }
  std::string log() const { return process_.log(); }

 private:
  TempDir dir_{"tarnwick-tinyproxy"};
  int port_ = 0;
  Process process_;
};

// Dante as a SOCKS5 proxy without authentication, allowing targets on 127.0.0.0/8 but for
// `blocked_port`, which its rules refuse (0: none).
class Danted {
 public:
  explicit Danted(int blocked_port = 0);
  int port() const { return port_; }
  std::string log() const { return process_.log(); }

 private:
  TempDir dir_{"tarnwick-danted"};
  int port_ = 0;
  Process process_;
};

// stunnel in server mode: TLS on port(), plain TCP on to 127.0.0.1:target.
struct StunnelOptions {
  int target_port = 0;
  // Common name and subject alternative name of the self-signed certificate.
  std::string name = "localhost";
};

class Stunnel {
 public:
  explicit Stunnel(StunnelOptions options);
  int port() const { return port_; }
  fs::path certificate() const { return dir_ / "cert.pem"; }
  // SHA-256 fingerprint of the certificate's DER form, lower-case hex without separators.
  std::string certificate_sha256() const;
  std::string log() const { return process_.log(); }

 private:
  TempDir dir_{"tarnwick-stunnel"};
  int port_ = 0;
  Process process_;
};

// inetutils telnetd behind socat: each connection runs telnetd on the accepted socket.
struct TelnetOptions {
  // Program telnetd runs instead of /bin/login (for example a script that asks for a user
  // name and password and then starts a shell). Empty runs /bin/login.
  std::string login_program;
};

class TelnetServer {
 public:
  explicit TelnetServer(TelnetOptions options = {});
  int port() const { return port_; }
  std::string log() const { return process_.log(); }

 private:
  TempDir dir_{"tarnwick-telnetd"};
  int port_ = 0;
  Process process_;
};

// Connects to 127.0.0.1:port; -1 on failure. The caller closes it.
int connect_local(int port);
// Reads until `needle` appears or the time runs out; returns what was read.
std::string read_until(int fd, const std::string& needle,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5));
// Reads exactly n bytes unless the time runs out or the peer closes first.
std::string read_exact(int fd, std::size_t n,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5));
bool write_all(int fd, const std::string& bytes);

}  // namespace tarnwick::testing
