#pragma once

// An sshd that checks passwords: it runs in a private mount namespace where a scratch shadow
// file (the test user with a known password) and a PAM stack of pam_unix stand in for the
// system's, so nothing outside the test changes.

#include <sstream>
#include <string>
#include <vector>

#include "testing/peers.hpp"
#include "testing/process.hpp"

namespace tarnwick::testing {

class PamSshd {
 public:
  static constexpr const char* kPassword = "correct horse";

  // `auth` is the PAM stack's auth line: pam_unix against the scratch shadow file unless a test
  // brings a module of its own.
  explicit PamSshd(std::vector<std::string> config = {},
                   std::string auth = "auth required pam_unix.so nodelay") {
    run_ok({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (dir_ / "host_key").string()});
    run_ok({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (dir_ / "client_key").string()});
    write_file(dir_ / "authorized_keys", read_file(dir_ / "client_key.pub"));
    set_password(kPassword);
    write_file(dir_ / "pam",
               auth +
                   "\naccount required pam_permit.so\n"
                   "session required pam_permit.so\npassword required pam_deny.so\n",
               std::filesystem::perms(0644));
    std::filesystem::create_directories(dir_ / "home");
    std::string conf_head;
    for (auto& line : config) conf_head += line + "\n";
    port_ = start_on_free_port(process_, "sshd", [&](int port) {
      std::ostringstream conf;
      conf << conf_head << "Port " << port << "\nListenAddress 127.0.0.1\nHostKey "
           << (dir_ / "host_key").string() << "\nPidFile none\nAuthorizedKeysFile "
           << (dir_ / "authorized_keys").string()
           << "\nStrictModes no\nUsePAM yes\nPermitRootLogin yes\nPasswordAuthentication yes\n"
              "KbdInteractiveAuthentication yes\nLogLevel VERBOSE\n"
           // An empty HOME, as the plain test sshd has: the user's own rc files (a shell set-up
           // that waits a minute on a lock, say) stay out of every session.
           << "SetEnv \"HOME=" << (dir_ / "home").string() << "\"\n";
      write_file(dir_ / "sshd_config", conf.str());
      std::string script = "mount --bind " + (dir_ / "shadow").string() +
                           " /etc/shadow && mount --bind " + (dir_ / "pam").string() +
                           " /etc/pam.d/sshd && exec /usr/sbin/sshd -D -e -f " +
                           (dir_ / "sshd_config").string();
      return Process({"unshare", "--mount", "sh", "-c", script}, dir_ / "sshd.log");
    });
  }
  ~PamSshd() { process_.stop(); }

  int port() const { return port_; }
  // Changes the test user's password; the running server checks the next login against it.
  void set_password(const std::string& password) {
    auto hash = run({"openssl", "passwd", "-6", "-salt", "tarnwick", password}).output;
    while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r')) hash.pop_back();
    // Written in place: the server's view of the file is bound to this one.
    write_file(dir_ / "shadow", current_user() + ":" + hash + ":20000:0:99999:7:::\n");
  }
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::filesystem::path client_key() const { return dir_ / "client_key"; }
  std::string log() const { return process_.log(); }
  // Whether every connection the server saw (the start-up's port probe among them) is over,
  // logged in or not: what it logged for them is then all there.
  bool all_ended() const {
    std::istringstream in(log());
    int open = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("Connection from ")) ++open;
      for (const char* end :
           {"Connection closed by ", "Disconnected from ", "Connection reset by "})
        if (line.starts_with(end)) --open;
    }
    return open <= 0;
  }
  std::string known_hosts_line() const {
    std::istringstream pub(read_file(dir_ / "host_key.pub"));
    std::string type, key;
    pub >> type >> key;
    return "[127.0.0.1]:" + std::to_string(port_) + " " + type + " " + key;
  }

 private:
  static void run_ok(const std::vector<std::string>& argv) {
    auto r = run(argv);
    if (r.exit_code != 0) throw std::runtime_error(r.output);
  }
  TempDir dir_{"tarnwick-pam-sshd"};
  int port_ = 0;
  Process process_;
};

}  // namespace tarnwick::testing
