#pragma once

// Private key files made by the real tools for tests: ssh-keygen (OpenSSH and PEM) and puttygen
// (.ppk version 3), each with its OpenSSH public line beside it as "<path>.pub".

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/process.hpp"

namespace tarnwick::app::testing::keys {

namespace fs = std::filesystem;
namespace t = tarnwick::testing;

inline void must(const t::RunResult& r) { ASSERT_EQ(r.exit_code, 0) << r.output; }

// ssh-keygen's own format; `pem` writes the PKCS#1 / SEC1 form instead.
inline fs::path ssh_keygen(const fs::path& dir, const std::string& name, const std::string& type,
                           const std::string& passphrase, bool pem = false,
                           const std::string& comment = "test@tarnwick") {
  const fs::path path = dir / name;
  std::vector<std::string> argv = {"ssh-keygen", "-q", "-t",    type, "-N",
                                   passphrase,   "-C", comment, "-f", path.string()};
  if (pem) argv.insert(argv.end(), {"-m", "PEM"});
  must(t::run(argv));
  return path;
}

// A PuTTY key (format 3, Argon2id when encrypted) and its OpenSSH public line.
inline fs::path puttygen(const fs::path& dir, const std::string& name,
                         const std::string& passphrase) {
  const fs::path path = dir / name;
  const fs::path pw = dir / (name + ".pw");
  t::write_file(pw, passphrase);
  // An empty passphrase file writes the key unencrypted.
  must(t::run({"puttygen", "-t", "ed25519", "-o", path.string(), "-O", "private",
               "--new-passphrase", pw.string()}));
  must(t::run({"puttygen", path.string(), "--old-passphrase", pw.string(), "-O", "public-openssh",
               "-o", path.string() + ".pub"}));
  return path;
}

// The same .ppk text with its Argon2 memory cost raised to `kib`.
inline std::string with_argon_memory(const std::string& ppk, const std::string& kib) {
  const std::string field = "Argon2-Memory: ";
  const auto at = ppk.find(field);
  if (at == std::string::npos) return ppk;
  const auto end = ppk.find('\n', at);
  return ppk.substr(0, at + field.size()) + kib + ppk.substr(end);
}

}  // namespace tarnwick::app::testing::keys
