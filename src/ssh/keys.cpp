#include "ssh/keys.hpp"

#include <argon2.h>
#include <libssh/libssh.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>

#include "base/utf8.hpp"
#include "config/read_file.hpp"
#include "ssh/detail/codec.hpp"
#include "ssh/detail/openssh_key.hpp"

namespace tarnwick::ssh {

using detail::Bytes;

namespace {

std::string trim(std::string_view s) {
  auto sp = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  while (!s.empty() && sp(s.front())) s.remove_prefix(1);
  while (!s.empty() && sp(s.back())) s.remove_suffix(1);
  return std::string(s);
}

std::vector<std::string_view> lines_of(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (pos <= s.size()) {
    auto nl = s.find('\n', pos);
    auto line = s.substr(pos, nl == std::string_view::npos ? s.npos : nl - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return out;
}

KeyInfo info_of_blob(const Bytes& blob) {
  detail::WireReader r(blob);
  auto type = r.string();
  KeyInfo k;
  k.algorithm = type ? std::string(*type) : std::string();
  k.fingerprint = "SHA256:" + detail::base64(detail::sha256(blob), false);
  k.openssh = k.algorithm + " " + detail::base64(blob);
  return k;
}

// ---- PuTTY files ---------------------------------------------------------------------------

// Key files come from anywhere: their costs are held to the bounds the vault sets for its own
// file, far above what key tools write, so that one file cannot take the memory of the machine
// or keep a worker busy for ever. Keys past them are reported as damaged. The passes are bounded
// by the work they make (memory times passes, at most the vault's 1 GiB times 16), not by a
// count alone: puttygen calibrates its passes to a tenth of a second, which on a fast machine is
// more than 16 passes over its 8 MiB.
constexpr std::uint64_t kMaxArgonMemoryKib = 1u << 20;  // 1 GiB
constexpr std::uint64_t kMaxArgonWorkKib = kMaxArgonMemoryKib * 16;
constexpr std::uint32_t kMaxArgonLanes = 64;
// ssh-keygen writes 16 rounds unless asked for more; each round costs a few milliseconds.
constexpr std::uint32_t kMaxBcryptRounds = 1024;

struct Ppk {
  int version = 0;
  std::string algorithm;
  std::string encryption;
  std::string comment;
  Bytes public_blob;
  Bytes private_blob;  // encrypted or plain, as in the file
  std::string mac_hex;
  std::string kdf;
  std::uint32_t argon_memory = 0, argon_passes = 0, argon_parallelism = 0;
  Bytes argon_salt;
};

std::optional<std::uint64_t> count_of(std::string_view v) {
  if (!v.empty() && v[0] == '+') v.remove_prefix(1);
  if (v.empty()) return std::nullopt;
  std::uint64_t n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
  return n;
}

// A cost too large for 32 bits stays too large rather than wrapping into a small one.
std::uint32_t cost_of(std::string_view v) {
  auto n = count_of(v).value_or(0);
  return n > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(n);
}

std::optional<Bytes> unhex(std::string_view h) {
  if (h.size() % 2) return std::nullopt;
  Bytes out;
  for (std::size_t i = 0; i < h.size(); i += 2) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(h.data() + i, h.data() + i + 2, v, 16);
    if (ec != std::errc() || p != h.data() + i + 2) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

// Reads a whole PuTTY file; with `header_only` it stops at Private-Lines as the header reader
// must, so that nothing but the public part is looked at.
std::optional<Ppk> read_ppk(std::string_view text, bool header_only) {
  std::size_t start = 0;
  while (start < text.size() &&
         (text[start] == ' ' || text[start] == '\t' || text[start] == '\r' || text[start] == '\n'))
    ++start;
  auto lines = lines_of(text.substr(start));
  if (lines.empty()) return std::nullopt;
  std::string_view first = lines[0];
  constexpr std::string_view prefix = "PuTTY-User-Key-File-";
  if (first.size() < prefix.size() || first.substr(0, prefix.size()) != prefix) return std::nullopt;
  auto colon = first.find(':', prefix.size());
  if (colon == std::string_view::npos) return std::nullopt;
  Ppk k;
  if (auto v = count_of(first.substr(prefix.size(), colon - prefix.size())))
    k.version = static_cast<int>(*v);
  k.algorithm = trim(first.substr(colon + 1));
  k.encryption = "none";
  std::string pub_b64, priv_b64;
  bool encrypted = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    auto line = lines[i];
    auto c = line.find(':');
    if (c == std::string_view::npos) continue;
    std::string_view key = line.substr(0, c);
    std::string value = trim(line.substr(c + 1));
    if (key == "Comment") {
      k.comment = value;
    } else if (key == "Encryption") {
      k.encryption = value;
      encrypted = value != "none";
    } else if (key == "Public-Lines" || key == "Private-Lines") {
      if (key == "Private-Lines" && header_only) break;
      auto n = count_of(value);
      if (!n || *n > lines.size() - i - 1) return std::nullopt;
      for (std::uint64_t j = 0; j < *n; ++j)
        (key == "Public-Lines" ? pub_b64 : priv_b64) += trim(lines[++i]);
    } else if (key == "Private-MAC") {
      k.mac_hex = value;
    } else if (key == "Key-Derivation") {
      k.kdf = value;
    } else if (key == "Argon2-Memory") {
      k.argon_memory = cost_of(value);
    } else if (key == "Argon2-Passes") {
      k.argon_passes = cost_of(value);
    } else if (key == "Argon2-Parallelism") {
      k.argon_parallelism = cost_of(value);
    } else if (key == "Argon2-Salt") {
      k.argon_salt = unhex(value).value_or(Bytes{});
    }
  }
  if (encrypted && k.encryption == "none") k.encryption = "?";
  auto pub = detail::unbase64(pub_b64);
  if (!pub || pub->empty()) return std::nullopt;
  k.public_blob = *pub;
  if (!header_only) {
    auto priv = detail::unbase64(priv_b64);
    if (!priv) return std::nullopt;
    k.private_blob = *priv;
  }
  return k;
}

Bytes sha1_of(std::string_view a, std::string_view b, std::string_view c) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr);
  EVP_DigestUpdate(ctx, a.data(), a.size());
  EVP_DigestUpdate(ctx, b.data(), b.size());
  EVP_DigestUpdate(ctx, c.data(), c.size());
  Bytes out(20);
  unsigned int n = 0;
  EVP_DigestFinal_ex(ctx, out.data(), &n);
  EVP_MD_CTX_free(ctx);
  return out;
}

bool ppk_encrypted(const Ppk& k) { return k.encryption != "none"; }

void wipe(Bytes& b) {
  if (!b.empty()) base::secure_wipe(b.data(), b.size());
  b.clear();
}

// Checks the MAC and decrypts; the plain private blob, or an error.
base::Result<Bytes, KeyError> open_ppk(Ppk k, const base::SecretBytes* pass) {
  auto invalid = [](std::string m) {
    return base::err(KeyError{KeyError::Kind::Invalid, std::move(m), {}});
  };
  bool enc = ppk_encrypted(k);
  if (enc && k.encryption != "aes256-cbc") return invalid("unsupported PuTTY key encryption");
  // Told before any passphrase is asked for: no passphrase opens such a key in reasonable time.
  if (enc && k.version == 3 &&
      (k.argon_memory > kMaxArgonMemoryKib ||
       std::uint64_t{k.argon_memory} * k.argon_passes > kMaxArgonWorkKib ||
       k.argon_parallelism > kMaxArgonLanes))
    return invalid("damaged PuTTY key");
  if (enc && !pass) return base::err(KeyError{KeyError::Kind::Encrypted, "passphrase needed", {}});
  std::string_view pw = enc && pass ? pass->view() : std::string_view();
  Bytes cipher_key, iv, mac_key;
  if (k.version == 3) {
    if (enc) {
      argon2_type type;
      if (k.kdf == "Argon2id")
        type = Argon2_id;
      else if (k.kdf == "Argon2i")
        type = Argon2_i;
      else if (k.kdf == "Argon2d")
        type = Argon2_d;
      else
        return invalid("unsupported PuTTY key derivation");
      Bytes out(80);
      int rc = argon2_hash(k.argon_passes, k.argon_memory, k.argon_parallelism, pw.data(),
                           pw.size(), k.argon_salt.data(), k.argon_salt.size(), out.data(),
                           out.size(), nullptr, 0, type, ARGON2_VERSION_13);
      if (rc != ARGON2_OK) return invalid(argon2_error_message(rc));
      cipher_key.assign(out.begin(), out.begin() + 32);
      iv.assign(out.begin() + 32, out.begin() + 48);
      mac_key.assign(out.begin() + 48, out.end());
      wipe(out);
    }
  } else if (k.version == 2) {
    if (enc) {
      for (std::uint8_t seq = 0; seq < 2; ++seq) {
        Bytes d = sha1_of(std::string_view("\0\0\0", 3),
                          std::string_view(reinterpret_cast<char*>(&seq), 1), pw);
        cipher_key.insert(cipher_key.end(), d.begin(), d.end());
        wipe(d);
      }
      cipher_key.resize(32);
      iv.assign(16, 0);
    }
    mac_key = sha1_of("putty-private-key-file-mac-key", {}, pw);
  } else {
    return invalid("unsupported PuTTY key file version");
  }

  Bytes priv = k.private_blob;
  if (enc) {
    if (priv.empty() || priv.size() % 16) return invalid("damaged PuTTY key");
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, cipher_key.data(), iv.data());
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int n1 = 0, n2 = 0;
    Bytes plain(priv.size());
    EVP_DecryptUpdate(ctx, plain.data(), &n1, priv.data(), static_cast<int>(priv.size()));
    EVP_DecryptFinal_ex(ctx, plain.data() + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    wipe(priv);
    priv = std::move(plain);
  }
  Bytes data;
  detail::put_string(data, k.algorithm);
  detail::put_string(data, k.encryption);
  detail::put_string(data, k.comment);
  detail::put_string(data, k.public_blob);
  detail::put_string(data, priv);
  Bytes mac(EVP_MAX_MD_SIZE);
  unsigned int mac_len = 0;
  HMAC(k.version == 3 ? EVP_sha256() : EVP_sha1(), mac_key.data(), static_cast<int>(mac_key.size()),
       data.data(), data.size(), mac.data(), &mac_len);
  mac.resize(mac_len);
  wipe(data);
  wipe(cipher_key);
  wipe(mac_key);
  auto want = unhex(k.mac_hex);
  if (!want || *want != mac) {
    wipe(priv);
    return invalid(enc ? "wrong passphrase" : "damaged PuTTY key");
  }
  return priv;
}

// The same key written as an unencrypted OpenSSH private key, which the library reads.
base::Result<base::SecretBytes, KeyError> ppk_to_openssh(const Ppk& k, const Bytes& priv) {
  auto invalid = [] {
    return base::err(KeyError{KeyError::Kind::Invalid, "damaged PuTTY key", {}});
  };
  detail::WireReader pub(k.public_blob), sec(priv);
  auto type = pub.string();
  if (!type || *type != k.algorithm) return invalid();
  Bytes entry;
  detail::put_string(entry, *type);
  auto need = [](std::optional<std::string_view> v) { return v.has_value(); };
  if (*type == "ssh-ed25519") {
    auto pk = pub.string();
    auto sk = sec.string();
    if (!need(pk) || !need(sk) || pk->size() != 32 || sk->size() != 32) return invalid();
    detail::put_string(entry, *pk);
    std::string both(*sk);
    both += *pk;
    detail::put_string(entry, both);
    base::secure_wipe(both.data(), both.size());
  } else if (*type == "ssh-rsa") {
    auto e = pub.string(), n = pub.string();
    auto d = sec.string(), p = sec.string(), q = sec.string(), iqmp = sec.string();
    if (!need(e) || !need(n) || !need(d) || !need(p) || !need(q) || !need(iqmp)) return invalid();
    for (auto v : {n, e, d, iqmp, p, q}) detail::put_string(entry, *v);
  } else if (type->rfind("ecdsa-sha2-", 0) == 0) {
    auto curve = pub.string(), point = pub.string();
    auto x = sec.string();
    if (!need(curve) || !need(point) || !need(x)) return invalid();
    for (auto v : {curve, point, x}) detail::put_string(entry, *v);
  } else if (*type == "ssh-dss") {
    auto p = pub.string(), q = pub.string(), g = pub.string(), y = pub.string();
    auto x = sec.string();
    if (!need(p) || !need(q) || !need(g) || !need(y) || !need(x)) return invalid();
    for (auto v : {p, q, g, y, x}) detail::put_string(entry, *v);
  } else {
    return base::err(KeyError{KeyError::Kind::Invalid, "unsupported key type", {}});
  }
  Bytes section;
  detail::put_u32(section, 0x5441524e);
  detail::put_u32(section, 0x5441524e);
  section.insert(section.end(), entry.begin(), entry.end());
  detail::put_string(section, k.comment);
  for (std::uint8_t pad = 1; section.size() % 8; ++pad) section.push_back(pad);
  wipe(entry);
  const char magic[] = "openssh-key-v1";
  Bytes file(magic, magic + sizeof magic);  // with its NUL
  detail::put_string(file, "none");
  detail::put_string(file, "none");
  detail::put_string(file, "");
  detail::put_u32(file, 1);
  detail::put_string(file, k.public_blob);
  detail::put_string(file, section);
  wipe(section);
  std::string b64 = detail::base64(file);
  wipe(file);
  base::SecretBytes out;
  out.append("-----BEGIN OPENSSH PRIVATE KEY-----\n");
  for (std::size_t i = 0; i < b64.size(); i += 70) {
    out.append(std::string_view(b64).substr(i, 70));
    out.append("\n");
  }
  out.append("-----END OPENSSH PRIVATE KEY-----\n");
  base::secure_wipe(b64.data(), b64.size());
  return out;
}

// ---- OpenSSH private keys: the public half and the cipher are in the clear ---------------

struct OpensshHead {
  std::string cipher;
  std::uint32_t rounds = 0;  // of the bcrypt key derivation; 0 without one
  Bytes public_blob;
  std::string comment;  // only when not encrypted
};

std::optional<OpensshHead> openssh_head(std::string_view text) {
  auto k = detail::read_openssh_key(text);
  if (!k) return std::nullopt;
  OpensshHead h{k->cipher, k->rounds, k->public_blob, {}};
  if (h.cipher == "none") h.comment = detail::private_comment(k->private_part).value_or("");
  return h;
}

bool has_pem_encryption(std::string_view text) {
  return text.find("-----BEGIN ENCRYPTED PRIVATE KEY-----") != std::string_view::npos ||
         text.find("Proc-Type: 4,ENCRYPTED") != std::string_view::npos;
}

// Never lets the library fall back to asking on a terminal.
int no_prompt(const char*, char*, size_t, int, int, void*) { return -1; }

base::Result<PrivateKey, KeyError> import_with_library(std::string_view text,
                                                       const base::SecretBytes* pass) {
  if (!pass && text_says_encrypted(text))
    return base::err(KeyError{KeyError::Kind::Encrypted, "passphrase needed", {}});
  std::string t(text);
  std::string p = pass ? std::string(pass->view()) : std::string();
  ssh_key key = nullptr;
  int rc = ssh_pki_import_privkey_base64(t.c_str(), pass ? p.c_str() : nullptr, no_prompt, nullptr,
                                         &key);
  base::secure_wipe(t.data(), t.size());
  base::secure_wipe(p.data(), p.size());
  if (rc != SSH_OK || !key) {
    if (!pass && text_says_encrypted(text))
      return base::err(KeyError{KeyError::Kind::Encrypted, "passphrase needed", {}});
    return base::err(
        KeyError{KeyError::Kind::Invalid, "not a private key the library can read", {}});
  }
  return PrivateKey(std::shared_ptr<ssh_key_struct>(key, [](ssh_key k) { ssh_key_free(k); }));
}

}  // namespace

KeyInfo PrivateKey::public_info() const {
  char* b64 = nullptr;
  KeyInfo k;
  if (ssh_pki_export_pubkey_base64(key_.get(), &b64) == SSH_OK && b64) {
    if (auto blob = detail::unbase64(b64)) k = info_of_blob(*blob);
    ssh_string_free_char(b64);
  }
  return k;
}

bool text_says_encrypted(std::string_view text) {
  if (auto h = openssh_head(text)) return h->cipher != "none";
  if (auto p = read_ppk(text, true)) return ppk_encrypted(*p);
  return has_pem_encryption(text);
}

std::optional<KeyInfo> public_half(std::string_view text) {
  if (auto h = openssh_head(text)) return info_of_blob(h->public_blob);
  if (auto p = ppk_header(text)) return p->public_key;
  return std::nullopt;
}

std::optional<PpkHeader> ppk_header(std::string_view text) {
  auto k = read_ppk(text, true);
  if (!k) return std::nullopt;
  auto info = info_of_blob(k->public_blob);
  auto sp = info.openssh.find(' ');
  if (k->algorithm != info.algorithm ||
      !parse_public_key(k->algorithm, info.openssh.substr(sp + 1)))
    return std::nullopt;
  return PpkHeader{k->comment, info, ppk_encrypted(*k)};
}

base::Result<PrivateKey, KeyError> decode_key(std::string_view text,
                                              const base::SecretBytes* passphrase) {
  if (auto k = read_ppk(text, false)) {
    if (ppk_header(text)) {
      auto priv = open_ppk(*k, passphrase);
      if (!priv) return base::err(std::move(priv).error());
      auto converted = ppk_to_openssh(*k, *priv);
      wipe(*priv);
      if (!converted) return base::err(std::move(converted).error());
      return import_with_library(converted->view(), nullptr);
    }
  } else if (!passphrase) {
    if (auto h = ppk_header(text); h && h->encrypted)
      return base::err(KeyError{KeyError::Kind::Encrypted, "passphrase needed", {}});
  }
  if (auto h = openssh_head(text); h && h->rounds > kMaxBcryptRounds)
    return base::err(KeyError{KeyError::Kind::Invalid, "damaged OpenSSH key", {}});
  return import_with_library(text, passphrase);
}

base::Result<base::SecretBytes, KeyError> read_key_file(const fs::path& path) {
  auto fail = [](int e) {
    std::error_code ec(e, std::generic_category());
    return base::err(KeyError{KeyError::Kind::Io, ec.message(), ec});
  };
  // Non-blocking, so a FIFO or a device named as a key cannot hold the reader forever; only a
  // regular file of a key's size is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(errno);
  // As config::read_whole_file tells them: a folder, or anything else that is not a file.
  if (!S_ISREG(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? EISDIR : config::kNotRegularFile);
  if (static_cast<std::uint64_t>(st.st_size) > kMaxKeyFileBytes) return fail(EFBIG);
  base::SecretBytes text;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      base::secure_wipe(buf, sizeof buf);
      return fail(e);
    }
    if (n == 0) break;
    text.append(std::string_view(buf, static_cast<std::size_t>(n)));
    // Grown since it was looked at: still no more than a key's size.
    if (text.size() > kMaxKeyFileBytes) {
      base::secure_wipe(buf, sizeof buf);
      return fail(EFBIG);
    }
  }
  base::secure_wipe(buf, sizeof buf);
  return text;
}

base::Result<PrivateKey, KeyError> load_key(const KeySource& source,
                                            const base::SecretBytes* passphrase) {
  if (auto* f = std::get_if<key_source::File>(&source)) {
    auto text = read_key_file(f->path);
    if (!text) return base::err(std::move(text).error());
    return decode_key(text->view(), passphrase);
  }
  return decode_key(std::get<key_source::Text>(source).text.view(), passphrase);
}

base::Result<bool, KeyError> needs_passphrase(const KeySource& source) {
  auto k = load_key(source, nullptr);
  if (k) return false;
  if (k.error().kind == KeyError::Kind::Encrypted) return true;
  return base::err(std::move(k).error());
}

base::Result<KeySummary, KeyError> summarize_key(std::string_view text) {
  auto summary = [](const KeyInfo& k, std::string comment, bool enc) {
    KeySummary s{k.algorithm, k.fingerprint, k.openssh, std::move(comment), enc};
    if (!s.public_text.empty() && !s.comment.empty()) s.public_text += " " + s.comment;
    return s;
  };
  // An encrypted key whose costs are past the bounds never opens, whatever the passphrase: it
  // is damaged now, not at its first login. Without a passphrase that is told before any work.
  auto openable = [&](bool encrypted) -> std::optional<KeyError> {
    auto k = decode_key(text, nullptr);
    if (k || (encrypted && k.error().kind == KeyError::Kind::Encrypted)) return std::nullopt;
    return std::move(k).error();
  };
  if (auto h = openssh_head(text)) {
    const bool encrypted = h->cipher != "none";
    // An unencrypted key that the login could not read is refused here, not at its first login.
    if (auto e = openable(encrypted)) return base::err(std::move(*e));
    return summary(info_of_blob(h->public_blob), h->comment, encrypted);
  }
  if (auto p = ppk_header(text)) {
    if (auto e = openable(p->encrypted)) return base::err(std::move(*e));
    return summary(p->public_key, p->comment, p->encrypted);
  }
  auto k = decode_key(text, nullptr);
  if (k) return summary(k->public_info(), "", false);
  if (k.error().kind == KeyError::Kind::Encrypted) return KeySummary{{}, {}, {}, {}, true};
  return base::err(std::move(k).error());
}

std::string normalize_key_text(std::string_view text) {
  // The copies made on the way hold the key: they are wiped however the function returns.
  struct Wiped {
    std::string s;
    ~Wiped() { base::secure_wipe(s.data(), s.size()); }
  } unix_text, compact_text;
  std::string& unix = unix_text.s;
  unix.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      unix += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      unix += text[i];
    }
  }
  auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  auto trim = [&](std::string_view v) {
    while (!v.empty() && is_blank(v.front())) v.remove_prefix(1);
    while (!v.empty() && is_blank(v.back())) v.remove_suffix(1);
    return v;
  };
  const std::string_view all = trim(unix);
  constexpr std::string_view kBegin = "-----BEGIN ", kDashes = "-----";
  const std::size_t b = all.find(kBegin);
  const std::size_t label_end =
      b == std::string_view::npos ? b : all.find(kDashes, b + kBegin.size());
  if (b != 0 || label_end == std::string_view::npos) return std::string(all);
  const std::string label(all.substr(kBegin.size(), label_end - kBegin.size()));
  const std::string end = "-----END " + label + "-----";
  const std::size_t e = all.find(end, label_end);
  if (e == std::string_view::npos || trim(all.substr(e + end.size())).size() > 0)
    return std::string(all);

  // The inside without its blanks: base64 has none, and neither have the values of the two PEM
  // header lines an encrypted key carries ("Proc-Type: 4,ENCRYPTED", "DEK-Info: AES-128-CBC,…"),
  // whose ends are found by their names and the length of the cipher's IV.
  std::string& compact = compact_text.s;
  for (char c : all.substr(label_end + kDashes.size(), e - label_end - kDashes.size()))
    if (!is_blank(c)) compact += c;
  std::string headers, body = compact;
  constexpr std::string_view kProc = "Proc-Type:", kDek = "DEK-Info:";
  if (compact.starts_with(kProc)) {
    const std::size_t dek = compact.find(kDek);
    const std::size_t comma = dek == std::string::npos ? dek : compact.find(',', dek);
    if (comma != std::string::npos) {
      const std::string cipher = compact.substr(dek + kDek.size(), comma - dek - kDek.size());
      const std::size_t iv = cipher.starts_with("AES") ? 32 : 16;
      headers = "Proc-Type: " + compact.substr(kProc.size(), dek - kProc.size()) + "\n" +
                "DEK-Info: " + cipher + "," + compact.substr(comma + 1, iv) + "\n";
      body = compact.size() > comma + 1 + iv ? compact.substr(comma + 1 + iv) : std::string();
    }
  }
  Wiped body_text{std::move(body)};
  body = std::string();
  const std::string& armoured = body_text.s;
  const std::size_t width = label == "OPENSSH PRIVATE KEY" ? 70 : 64;
  std::string out = "-----BEGIN " + label + "-----\n";
  if (!headers.empty()) out += headers + "\n";
  for (std::size_t i = 0; i < armoured.size(); i += width)
    out.append(armoured, i, width).push_back('\n');
  out += end;  // no line end after it: the text is stored as it was trimmed before
  return out;
}

bool key_passphrase_ok(std::string_view text, const base::SecretBytes& passphrase) {
  return decode_key(text, &passphrase).ok();
}

std::optional<std::string> key_comment(std::string_view text, const base::SecretBytes& passphrase) {
  auto key = detail::read_openssh_key(text);
  if (!key) return std::nullopt;
  const auto* p = reinterpret_cast<const std::uint8_t*>(passphrase.view().data());
  auto plain = detail::open_private_part(*key, {p, passphrase.view().size()}, kMaxBcryptRounds);
  if (!plain) return std::nullopt;
  auto comment = detail::private_comment(*plain);
  wipe(*plain);
  if (!comment || comment->empty() || !base::valid_utf8(*comment)) return std::nullopt;
  return comment;
}

KeyProblem key_problem_of(const KeyError& e) {
  if (e.kind == KeyError::Kind::Io) return {KeyProblem::Kind::Unreadable, e.message, e.code};
  return {KeyProblem::Kind::Format, {}};
}

}  // namespace tarnwick::ssh
