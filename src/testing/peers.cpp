#include "testing/peers.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tarnwick::testing {
namespace {

// Runs a set-up command to its end and turns a non-zero exit into an exception that carries the
// output, so a constructor stops at the step that failed.
void must_run(const std::vector<std::string>& argv) {
  auto r = run(argv);
  if (r.exit_code != 0) throw std::runtime_error(argv[0] + " failed: " + r.output);
}

std::string trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// The state letter of a process ('Z' for a zombie), or 0 once it is gone.
char state_of(const fs::path& proc, pid_t* parent = nullptr) {
  const std::string stat = read_file(proc / "stat");
  // "pid (comm) state ppid ...": the command may hold spaces and parentheses.
  const auto close = stat.rfind(')');
  // The last parenthesis is the one that closes the command: in "12 (a) b) S 7" the text after it
  // is " S 7", which gives state S and parent 7. Text without any counts as a process that is
  // gone.
  if (close == std::string::npos) return 0;
  std::istringstream rest(stat.substr(close + 1));
  char state = 0;
  pid_t ppid = 0;
  rest >> state >> ppid;
  if (parent) *parent = ppid;
  return state;
}

// Every process below `root`.
std::vector<pid_t> descendants(pid_t root) {
  // One pass over /proc takes a snapshot of all parent links, and the tree is worked out from that
  // alone. A process started after the pass is not in the result.
  std::vector<std::pair<pid_t, pid_t>> parents;  // (pid, parent)
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const auto name = entry.path().filename().string();
    if (name.empty() ||
        !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
      continue;
    pid_t parent = 0;
    // A process may end between the listing and this read; its state is then 0 and it is left out.
    if (state_of(entry.path(), &parent)) parents.push_back({std::stoi(name), parent});
  }
  std::vector<pid_t> found{root};
  // The list is also the work queue: children are appended while it is walked, so their own
  // children get a turn. With 10 the parent of 11 and 11 of 12, it grows from {10} to {10, 11,
  // 12}. The loop goes by index because push_back may move the elements.
  for (std::size_t i = 0; i < found.size(); ++i) {
    for (const auto& [pid, parent] : parents) {
      if (parent == found[i]) found.push_back(pid);
    }
  }
  // The root was only the seed; callers that want it add it themselves.
  found.erase(found.begin());
  return found;
}

// A zombie counts as gone: its sockets are closed, and nobody here may reap it.
void wait_gone(pid_t pid) {
  const auto proc = fs::path("/proc") / std::to_string(pid);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (char s = state_of(proc); s != 0 && s != 'Z'; s = state_of(proc)) {
    // Gives up silently after 10 s, so a return does not prove that the process is gone.
    if (std::chrono::steady_clock::now() > until) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The inodes of the TCP sockets listening on `port` (any address, IPv4 or IPv6).
std::set<std::string> listening_inodes(int port) {
  std::set<std::string> out;
  char want[8];
  // The kernel's tables print the port as four upper-case hex digits after the address: 8080
  // becomes ":1F90". The colon keeps the match to the whole port field.
  std::snprintf(want, sizeof want, ":%04X", static_cast<unsigned>(port));
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::istringstream in(read_file(table));
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
      // "sl local rem st tx:rx tr:when retrnsmt uid timeout inode ..."
      std::istringstream f(line);
      std::string sl, local, remote, st, queues, timer, retr, uid, timeout, inode;
      if (!(f >> sl >> local >> remote >> st >> queues >> timer >> retr >> uid >> timeout >> inode))
        continue;
      // State 0A is a listening socket; connections that merely use the port have other states.
      // The inode is wrapped the way the links in /proc/PID/fd spell it, so the two compare as
      // plain strings.
      if (st == "0A" && local.ends_with(want)) out.insert("socket:[" + inode + "]");
    }
  }
  return out;
}

}  // namespace

// Joins two views of the kernel: which socket inodes listen on the port, and which descriptors the
// process tree holds. A port that merely accepts connections could belong to a stranger; a shared
// inode cannot.
bool listens_on(pid_t pid, int port) {
  const auto inodes = listening_inodes(port);
  // While nobody listens yet, the costlier walk through every process is skipped.
  if (inodes.empty()) return false;
  // The listener may be a child of the process that was launched, for example when a shell or
  // wrapper starts the server.
  auto pids = descendants(pid);
  pids.push_back(pid);
  for (const pid_t p : pids) {
    std::error_code ec;
    for (const auto& fd :
         fs::directory_iterator(fs::path("/proc") / std::to_string(p) / "fd", ec)) {
      // A descriptor closed since the listing gives a link error and a path that matches no inode,
      // so the search simply goes on.
      std::error_code link_ec;
      if (inodes.contains(fs::read_symlink(fd.path(), link_ec).string())) return true;
    }
  }
  return false;
}

bool wait_listening(Process& process, int port, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    // A server that finds its port taken usually exits at once; noticing that here saves the rest
    // of the timeout before the next attempt.
    if (!process.running()) return false;
    if (listens_on(process.pid(), port)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// `launch` may be called up to five times, so it has to write everything that depends on the port
// anew on each call. `process` ends up holding the attempt that succeeded, or the last one that
// failed.
int start_on_free_port(Process& process, const std::string& what,
                       const std::function<Process(int)>& launch) {
  for (int attempt = 1;; ++attempt) {
    const int port = free_port();
    process = launch(port);
    if (wait_listening(process, port)) return port;
    // After a timeout the process may still be running, so it is stopped before its place is given
    // to the next attempt.
    process.stop();
    if (attempt == 5) throw std::runtime_error(what + " did not start: " + process.log());
  }
}

std::string current_user() {
  // The effective user counts, not the one who logged in; a user id without a passwd entry falls
  // back to root.
  if (passwd* pw = getpwuid(geteuid())) return pw->pw_name;
  return "root";
}

// ---- sshd ---------------------------------------------------------------------------------

Sshd::Sshd(SshdOptions options) {
  // Privilege separation needs this folder; a fresh machine may not have it until sshd ran once.
  std::error_code ec;
  // An error is ignored here; if sshd cannot do without the folder, the configuration test or the
  // start below reports it.
  fs::create_directories("/run/sshd", ec);

  must_run({"ssh-keygen", "-q", "-t", options.host_key_type, "-N", "", "-f", host_key().string()});
  must_run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", client_key().string()});
  write_file(authorized_keys(), read_file(dir_ / "client_key.pub"));
  fs::create_directories(session_home());

  // The text is built once in two halves, because the Port line between them changes with each
  // attempt. The caller's lines are in `head`, which is written first.
  std::ostringstream head, conf;
  for (auto& line : options.config) head << line << "\n";
  conf << "ListenAddress 127.0.0.1\n"
       << "HostKey " << host_key().string() << "\n"
       << "PidFile none\n"
       << "AuthorizedKeysFile " << authorized_keys().string() << "\n"
       << "StrictModes no\n"
       << "UsePAM no\n"
       << "PermitRootLogin yes\n"
       << "PasswordAuthentication no\n"
       << "KbdInteractiveAuthentication no\n"
       << "LogLevel VERBOSE\n"
       // Room above what any test opens at once (OpenSSH allows 10): a command the client gave
       // up on keeps its session until it ends on the server, and a server under load has not
       // always freed a session that just ended when the next one opens, so a test that fills
       // the limit exactly has a session refused now and then.
       << "MaxSessions 64\n"
       // Sessions get an empty home, so the login shell reads no start-up files of the user
       // running the tests: a heavy ~/.bashrc would otherwise cost seconds on every session
       // and make shell tests depend on the machine. The working folder stays the real home.
       // sshd reads only the first SetEnv line: every variable goes on this one.
       << "SetEnv \"HOME=" << session_home().string() << "\"";
  // Continues the SetEnv line above, which is why that one was left without a line break.
  if (!options.path.empty()) conf << " \"PATH=" << options.path << "\"";
  conf << "\n";
  if (!options.sftp.empty()) conf << "Subsystem sftp " << options.sftp << "\n";

  // The port was free when it was found; another server may take it before this one binds it.
  // Then this sshd leaves and the next free port is tried.
  for (int attempt = 1;; ++attempt) {
    port_ = free_port();
    write_file(dir_ / "sshd_config",
               head.str() + "Port " + std::to_string(port_) + "\n" + conf.str());
    // Attempts differ only in the port, so one check is enough. It makes a bad option fail at once
    // with sshd's own message instead of after five starts.
    if (attempt == 1) {
      auto test = run({"/usr/sbin/sshd", "-t", "-f", (dir_ / "sshd_config").string()});
      if (test.exit_code != 0) throw std::runtime_error("sshd config rejected: " + test.output);
    }
    if (launch()) return;
    if (attempt == 5) throw std::runtime_error("sshd did not start: " + process_.log());
  }
}

Sshd::~Sshd() { process_.stop(); }

void Sshd::stop_all() {
  // The sessions are found before the listener goes: afterwards they belong to init.
  const auto sessions = descendants(process_.pid());
  process_.stop();
  // All are killed before any is waited for, so they end side by side. SIGKILL leaves a session no
  // chance to say goodbye to its client.
  for (const pid_t p : sessions) ::kill(p, SIGKILL);
  for (const pid_t p : sessions) wait_gone(p);
}

// Uses the port and the configuration file the constructor left, and does not try another port:
// clients that reconnect expect the old one.
void Sshd::start() {
  if (!launch()) throw std::runtime_error("sshd did not start: " + process_.log());
}

bool Sshd::launch() {
  // The first start writes sshd.log, the second sshd-2.log, since the counter has already gone up
  // when the name is built. With a log of its own, a start cannot be mistaken for up because of
  // the line an earlier one wrote.
  const std::string log = starts_++ == 0 ? "sshd.log" : "sshd-" + std::to_string(starts_) + ".log";
  process_ =
      Process({"/usr/sbin/sshd", "-D", "-e", "-f", (dir_ / "sshd_config").string()}, dir_ / log);
  // Its own word that it listens, not just a port that accepts: that may be another server's.
  const std::string listening = "Server listening on 127.0.0.1 port " + std::to_string(port_) + ".";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (process_.log().find(listening) != std::string::npos) return true;
    if (!process_.running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  process_.stop();
  return false;
}

std::string Sshd::known_hosts_line() const {
  // The public key file reads "type key comment"; only the first two fields belong in a
  // known_hosts line.
  std::istringstream pub(read_file(host_public_key()));
  std::string type, key;
  pub >> type >> key;
  return "[127.0.0.1]:" + std::to_string(port_) + " " + type + " " + key;
}

std::vector<std::string> Sshd::ssh_args() const {
  // No configuration file is read, no host key is remembered, and BatchMode makes ssh fail where
  // it would otherwise ask and hang the test. The destination comes last, so a caller can append a
  // remote command.
  return {"ssh",
          "-F",
          "/dev/null",
          "-i",
          client_key().string(),
          "-p",
          std::to_string(port_),
          "-o",
          "StrictHostKeyChecking=no",
          "-o",
          "UserKnownHostsFile=/dev/null",
          "-o",
          "BatchMode=yes",
          "-o",
          "LogLevel=ERROR",
          user() + "@127.0.0.1"};
}

// ---- socat pty pair -----------------------------------------------------------------------

SocatPtyPair::SocatPtyPair() : a_(dir_ / "a"), b_(dir_ / "b") {
  process_ = Process({"socat", "-d", "-d", "pty,raw,echo=0,link=" + a_.string(),
                      "pty,raw,echo=0,link=" + b_.string()},
                     dir_ / "socat.log");
  // socat creates the two links once the terminals exist, so their appearance is the sign that the
  // pair can be opened.
  if (!wait_for_path(a_) || !wait_for_path(b_))
    throw std::runtime_error("socat pty pair did not start: " + process_.log());
}

// ---- echo server --------------------------------------------------------------------------

EchoServer::EchoServer() {
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  // The port stays 0, so the kernel picks a free one while binding and getsockname reads it back.
  // Nobody can take it in between, and no retry is needed.
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(listen_fd_, 16) != 0)
    throw std::runtime_error(std::string("echo server: ") + std::strerror(errno));
  socklen_t len = sizeof a;
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  // Started last, when the socket already listens: a client that connects before the thread runs
  // waits in the backlog.
  thread_ = std::thread([this] { run(); });
}

EchoServer::~EchoServer() {
  // The flag is set before the shutdown so that a thread woken by it sees it. The descriptor is
  // closed only after the join, since the thread polls it until then.
  stopping_ = true;
  shutdown(listen_fd_, SHUT_RDWR);
  thread_.join();
  close(listen_fd_);
}

void EchoServer::run() {
  std::vector<std::thread> workers;
  std::vector<int> fds;
  while (!stopping_) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The short timeout bounds how long a quiet server takes to notice `stopping_`; the workers
    // poll in the same way.
    if (poll(&p, 1, 50) <= 0) continue;
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    fds.push_back(fd);
    workers.emplace_back([fd, this] {
      char buf[65536];
      while (!stopping_) {
        pollfd q{fd, POLLIN, 0};
        if (poll(&q, 1, 50) <= 0) continue;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        if (!write_all(fd, std::string(buf, static_cast<size_t>(n)))) break;
      }
      // The client sees the end of the connection now, but the number stays reserved until run()
      // closes it after the joins, so it cannot be reused for another connection meanwhile.
      shutdown(fd, SHUT_RDWR);
    });
  }
  for (auto& w : workers) w.join();
  for (int fd : fds) close(fd);
}

// ---- tinyproxy ----------------------------------------------------------------------------

Tinyproxy::Tinyproxy(TinyproxyOptions options) {
  port_ = start_on_free_port(process_, "tinyproxy", [&](int port) {
    std::ostringstream conf;
    conf << "Port " << port << "\n"
         << "Listen 127.0.0.1\n"
         << "Timeout 60\n"
         << "LogLevel Info\n"
         << "MaxClients 20\n"
         << "Allow 127.0.0.1\n";
    // Started as root, the proxy switches to nobody, so the file and its folder are opened to
    // other users below.
    if (geteuid() == 0) conf << "User nobody\nGroup nogroup\n";
    if (!options.user.empty())
      conf << "BasicAuth " << options.user << " " << options.password << "\n";
    for (int p : options.connect_ports) conf << "ConnectPort " << p << "\n";
    write_file(dir_ / "tinyproxy.conf", conf.str(), fs::perms(0644));
    fs::permissions(dir_.path(), fs::perms(0755));
    return Process({"tinyproxy", "-d", "-c", (dir_ / "tinyproxy.conf").string()},
                   dir_ / "tinyproxy.log");
  });
}

// ---- danted -------------------------------------------------------------------------------

Danted::Danted(int blocked_port) {
  port_ = start_on_free_port(process_, "danted", [&](int port) {
    std::ostringstream conf;
    conf << "logoutput: stderr\n"
         << "internal: 127.0.0.1 port = " << port << "\n"
         << "external: 127.0.0.1\n"
         << "clientmethod: none\n"
         << "socksmethod: none\n";
    if (geteuid() == 0) conf << "user.privileged: root\nuser.unprivileged: nobody\n";
    conf << "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n";
    // The first rule that matches decides.
    if (blocked_port != 0)
      conf << "socks block { from: 0.0.0.0/0 to: 127.0.0.0/8 port = " << blocked_port << " }\n";
    conf << "socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 }\n"
         << "socks block { from: 0.0.0.0/0 to: 0.0.0.0/0 }\n";
    write_file(dir_ / "danted.conf", conf.str(), fs::perms(0644));
    return Process({"danted", "-f", (dir_ / "danted.conf").string(), "-N", "1", "-p",
                    (dir_ / "danted.pid").string()},
                   dir_ / "danted.log");
  });
}

// ---- stunnel ------------------------------------------------------------------------------

Stunnel::Stunnel(StunnelOptions options) {
  // Made once, before the port is known. The key has no passphrase, as stunnel would otherwise ask
  // for it at its start.
  must_run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-days", "2", "-subj", "/CN=" + options.name, "-addext",
            "subjectAltName=DNS:" + options.name, "-keyout", (dir_ / "key.pem").string(), "-out",
            certificate().string()});
  port_ = start_on_free_port(process_, "stunnel", [&](int port) {
    std::ostringstream conf;
    // In the foreground stunnel stays the process that was launched, which the wait for the port
    // and the later stop both rely on. The empty pid setting means no pid file.
    conf << "foreground = yes\n"
         << "pid =\n"
         << "debug = 5\n"
         << "[tunnel]\n"
         << "accept = 127.0.0.1:" << port << "\n"
         << "connect = 127.0.0.1:" << options.target_port << "\n"
         << "cert = " << certificate().string() << "\n"
         << "key = " << (dir_ / "key.pem").string() << "\n";
    write_file(dir_ / "stunnel.conf", conf.str());
    return Process({"stunnel4", (dir_ / "stunnel.conf").string()}, dir_ / "stunnel.log");
  });
}

std::string Stunnel::certificate_sha256() const {
  auto r =
      run({"openssl", "x509", "-in", certificate().string(), "-noout", "-fingerprint", "-sha256"});
  // "sha256 Fingerprint=AB:CD:..." → "abcd..."
  auto text = trim(r.output);
  auto eq = text.find('=');
  std::string hex;
  for (char c : text.substr(eq == std::string::npos ? 0 : eq + 1))
    if (c != ':') hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return hex;
}

// ---- telnet -------------------------------------------------------------------------------

TelnetServer::TelnetServer(TelnetOptions options) {
  std::string telnetd = "/usr/sbin/telnetd -h";
  if (!options.login_program.empty()) telnetd += " -E " + options.login_program;
  // nofork hands the accepted TCP socket itself to telnetd as its standard input and output,
  // as inetd would.
  port_ = start_on_free_port(process_, "telnet server", [&](int port) {
    // With fork, the first socat keeps listening and a child of it serves each connection, so one
    // server takes several logins.
    return Process(
        {"socat", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
         "EXEC:" + telnetd + ",nofork"},
        dir_ / "socat.log");
  });
}

// ---- sockets ------------------------------------------------------------------------------

int connect_local(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The result may run past `needle`, and those bytes are gone from the socket. The whole text is
// searched after each read, so a needle split over two reads is found.
std::string read_until(int fd, const std::string& needle, std::chrono::milliseconds timeout) {
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  char buf[4096];
  while (got.find(needle) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The limit covers the whole call, not each read. Stopping here also keeps a negative value
    // from poll, which would take it as no limit.
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

std::string read_exact(int fd, std::size_t n, std::chrono::milliseconds timeout) {
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  char buf[4096];
  while (got.size() < n) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    // Asks for no more than is missing, so bytes after the first n stay in the socket: for 5000,
    // at most 4096 and then the rest. A shorter result means time ran out or the peer closed.
    ssize_t r = read(fd, buf, std::min(sizeof buf, n - got.size()));
    if (r <= 0) break;
    got.append(buf, static_cast<size_t>(r));
  }
  return got;
}

bool write_all(int fd, const std::string& bytes) {
  size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Not a socket (a pty): fall back to write.
      n = write(fd, bytes.data() + off, bytes.size() - off);
      if (n <= 0) return false;
    }
    // A call may take only part of the bytes: after 6 of 10, the next one starts at offset 6 with
    // 4 left.
    off += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace tarnwick::testing
