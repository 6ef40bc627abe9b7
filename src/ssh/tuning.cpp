/*
 * Keeps the process-wide SSH settings and works out which algorithms to offer. Settings are
 * clamped on the way in and handed out as copies, under a reader-writer lock. The offer starts as
 * a fixed preference list, which is then cut down to the names libssh accepts; that probe runs
 * once, on first use, and its result serves both offered() and unsupported().
 */
#include "ssh/tuning.hpp"

#include <libssh/libssh.h>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace tarnwick::ssh::tuning {

namespace {
// Guards g_tuning: shared for the copy in tuning(), exclusive for the replacement in set_tuning().
std::shared_mutex g_mu;
// Empty until the first set_tuning(); until then tuning() answers with a default Tuning.
std::optional<Tuning> g_tuning;

// Needs lo <= hi, as std::clamp does. It returns by value, so no reference to a temporary bound
// can escape.
template <class D>
D hold(D v, D lo, D hi) {
  return std::clamp(v, lo, hi);
}
}  // namespace

Tuning Tuning::clamped() const {
  using std::chrono::seconds;
  Tuning t = *this;
  t.connect_timeout = hold(connect_timeout, seconds(5), seconds(120));
  if (t.keepalive) {
    // Zero and negative both mean no keepalive, so they must be caught before the clamp, which
    // would raise them to 1 s.
    if (t.keepalive->count() <= 0)
      t.keepalive.reset();
    else
      t.keepalive = hold(*t.keepalive, seconds(1), seconds(300));
  }
  t.keepalive_max = std::clamp<std::uint32_t>(keepalive_max, 1, 10);
  return t;
}

Tuning Tuning::from_settings(std::int64_t connect_timeout, std::int64_t keepalive,
                             std::int64_t keepalive_max, std::string term, bool legacy) {
  Tuning t;
  // Clamped as a 64-bit number before conversion. For keepalive_max below, a cast to 32 bits first
  // would turn 4294967297 into 1 instead of 10.
  t.connect_timeout = std::chrono::seconds(std::clamp<std::int64_t>(connect_timeout, 5, 120));
  keepalive = std::clamp<std::int64_t>(keepalive, 0, 300);
  t.keepalive = keepalive == 0 ? std::nullopt : std::optional(std::chrono::seconds(keepalive));
  t.keepalive_max = static_cast<std::uint32_t>(std::clamp<std::int64_t>(keepalive_max, 1, 10));
  t.term = std::move(term);
  t.legacy_algorithms = legacy;
  return t;
}

void set_tuning(Tuning t) {
  // Done before the lock is taken, so readers wait only for the move and never see values out of
  // range.
  t = t.clamped();
  std::unique_lock lock(g_mu);
  g_tuning = std::move(t);
}

Tuning tuning() {
  std::shared_lock lock(g_mu);
  return g_tuning ? *g_tuning : Tuning{};
}

Algorithms preferred(bool legacy) {
  Algorithms a;
  a.kex = {"mlkem768x25519-sha256",         "curve25519-sha256",
           "curve25519-sha256@libssh.org",  "diffie-hellman-group-exchange-sha256",
           "diffie-hellman-group18-sha512", "diffie-hellman-group17-sha512",
           "diffie-hellman-group16-sha512", "diffie-hellman-group15-sha512",
           "diffie-hellman-group14-sha256"};
  a.host_key = {"ssh-ed25519",         "ecdsa-sha2-nistp256", "ecdsa-sha2-nistp384",
                "ecdsa-sha2-nistp521", "rsa-sha2-512",        "rsa-sha2-256"};
  a.cipher = {"chacha20-poly1305@openssh.com", "aes256-gcm@openssh.com", "aes256-ctr", "aes192-ctr",
              "aes128-ctr"};
  a.mac = {"hmac-sha2-512-etm@openssh.com", "hmac-sha2-256-etm@openssh.com", "hmac-sha2-512",
           "hmac-sha2-256"};
  a.compression = {"none", "zlib", "zlib@openssh.com"};
  // Legacy names go behind the modern ones. SSH picks the first cipher or MAC on the client's list
  // that the server also has, so a modern one still wins where both sides know it.
  if (legacy) {
    for (const char* k : {"ecdh-sha2-nistp256", "ecdh-sha2-nistp384", "ecdh-sha2-nistp521",
                          "diffie-hellman-group14-sha1", "diffie-hellman-group-exchange-sha1",
                          "diffie-hellman-group1-sha1"})
      a.kex.push_back(k);
    // SHA-1 RSA signatures only on request: a server that cannot do rsa-sha2 needs the
    // legacy switch.
    a.host_key.push_back("ssh-rsa");
    for (const char* c : {"aes256-cbc", "aes192-cbc", "aes128-cbc"}) a.cipher.push_back(c);
    for (const char* m : {"hmac-sha1-etm@openssh.com", "hmac-sha1"}) a.mac.push_back(m);
  }
  // Added after the legacy names so that the markers end the list with either setting.
  for (const char* marker :
       {"ext-info-c", "ext-info-s", "kex-strict-c-v00@openssh.com", "kex-strict-s-v00@openssh.com"})
    a.kex.push_back(marker);
  return a;
}

namespace {

bool is_marker(const std::string& n) {
  return n.rfind("ext-info", 0) == 0 || n.rfind("kex-strict", 0) == 0;
}

// The library refuses a one-name list it cannot speak; that is the only way it tells.
bool speaks(ssh_session s, ssh_options_e opt, const std::string& name) {
  // Compression is judged by name alone, without asking the library.
  if (opt == SSH_OPTIONS_COMPRESSION_C_S) return name == "none" || name.rfind("zlib", 0) == 0;
  return ssh_options_set(s, opt, name.c_str()) == SSH_OK;
}

struct Support {
  Algorithms legacy_on;
  std::vector<std::string> missing;
};

// The static local is built by the first caller, with other threads waiting for it, and the
// reference stays valid afterwards.
const Support& support() {
  static const Support s = [] {
    Support out;
    ssh_session sess = ssh_new();
    // The legacy list contains the whole plain one, so one probe answers for both settings.
    auto all = preferred(true);
    auto filter = [&](std::vector<std::string>& names, ssh_options_e opt) {
      std::vector<std::string> kept;
      for (auto& n : names) {
        // Markers enter neither list: offered() therefore drops them, and unsupported() does not
        // report them.
        if (is_marker(n)) continue;
        if (speaks(sess, opt, n))
          kept.push_back(n);
        else
          out.missing.push_back(n);
      }
      names = kept;
    };
    filter(all.kex, SSH_OPTIONS_KEY_EXCHANGE);
    filter(all.host_key, SSH_OPTIONS_HOSTKEYS);
    filter(all.cipher, SSH_OPTIONS_CIPHERS_C_S);
    filter(all.mac, SSH_OPTIONS_HMAC_C_S);
    filter(all.compression, SSH_OPTIONS_COMPRESSION_C_S);
    ssh_free(sess);
    out.legacy_on = all;
    return out;
  }();
  return s;
}

// Removes in place, so the names that stay keep their order of preference.
void keep_known(std::vector<std::string>& names, const std::vector<std::string>& known) {
  std::erase_if(names, [&](const std::string& n) {
    return std::find(known.begin(), known.end(), n) == known.end();
  });
}

}  // namespace

Algorithms offered(bool legacy) {
  auto a = preferred(legacy);
  const auto& k = support().legacy_on;
  keep_known(a.kex, k.kex);
  keep_known(a.host_key, k.host_key);
  keep_known(a.cipher, k.cipher);
  keep_known(a.mac, k.mac);
  keep_known(a.compression, k.compression);
  return a;
}

std::vector<std::string> unsupported(bool legacy) {
  auto want = preferred(legacy);
  std::vector<std::string> out;
  // The probe covered legacy names too; a refused "aes128-cbc" is reported only when legacy is
  // true, as the plain offer lacks it.
  for (auto& n : support().missing) {
    for (auto* list : {&want.kex, &want.host_key, &want.cipher, &want.mac, &want.compression})
      if (std::find(list->begin(), list->end(), n) != list->end()) {
        out.push_back(n);
        // Adds an entry of missing once, even if several lists hold the name.
        break;
      }
  }
  return out;
}

}  // namespace tarnwick::ssh::tuning
