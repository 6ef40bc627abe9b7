#include "ssh/detail/kexinit.hpp"

#include <algorithm>
#include <cstdint>

#include "base/peer_text.hpp"

namespace tarnwick::ssh::detail {
namespace {

constexpr unsigned char kMsgKexinit = 20;
constexpr std::size_t kLists = 10;
// A KEXINIT of every algorithm a server knows is a few KiB; more is not an offer.
constexpr std::uint32_t kMaxPacket = 64 * 1024;

std::uint32_t be32(std::string_view b, std::size_t at) {
  auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i]));
  };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The names are the server's own bytes and end up in the tab's status line and the log.
std::vector<std::string> split(std::string_view list) {
  std::vector<std::string> out;
  while (!list.empty()) {
    const auto comma = list.find(',');
    out.push_back(base::peer_text(list.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return out;
}

// Markers of protocol extensions ride in the key exchange list; they are no algorithm.
bool marker(const std::string& name) {
  return name.starts_with("ext-info") || name.starts_with("kex-strict");
}

}  // namespace

std::optional<std::vector<std::vector<std::string>>> server_kexinit(std::string_view received) {
  // Lines before the version line are allowed; the version line ends in LF (CR LF as a rule).
  std::size_t at = 0;
  for (;;) {
    const auto eol = received.find('\n', at);
    if (eol == std::string_view::npos) return std::nullopt;
    const bool version = received.substr(at).starts_with("SSH-");
    at = eol + 1;
    if (version) break;
  }
  if (received.size() < at + 6) return std::nullopt;
  const std::uint32_t length = be32(received, at);
  const auto padding = static_cast<unsigned char>(received[at + 4]);
  if (length > kMaxPacket || length < 1u + padding + 17u || received.size() < at + 4 + length)
    return std::nullopt;
  std::string_view payload = received.substr(at + 5, length - 1 - padding);
  if (static_cast<unsigned char>(payload[0]) != kMsgKexinit) return std::nullopt;
  payload.remove_prefix(17);  // the message number and the cookie
  std::vector<std::vector<std::string>> lists;
  for (std::size_t i = 0; i < kLists; ++i) {
    if (payload.size() < 4) return std::nullopt;
    const std::uint32_t n = be32(payload, 0);
    if (payload.size() < 4u + n) return std::nullopt;
    lists.push_back(split(payload.substr(4, n)));
    payload.remove_prefix(4 + n);
  }
  return lists;
}

std::optional<close::NoCommonAlgorithm> no_common(
    const std::vector<std::vector<std::string>>& theirs, const tuning::Algorithms& ours,
    bool legacy) {
  if (theirs.size() < 8) return std::nullopt;
  struct Class {
    AlgorithmKind kind;
    std::size_t list;
    const std::vector<std::string>* offer;
  } const classes[] = {
      {AlgorithmKind::KeyExchange, 0, &ours.kex},
      {AlgorithmKind::HostKey, 1, &ours.host_key},
      {AlgorithmKind::Cipher, 2, &ours.cipher},
      {AlgorithmKind::Cipher, 3, &ours.cipher},
      {AlgorithmKind::Mac, 4, &ours.mac},
      {AlgorithmKind::Mac, 5, &ours.mac},
      {AlgorithmKind::Compression, 6, &ours.compression},
      {AlgorithmKind::Compression, 7, &ours.compression},
  };
  // The cipher a direction agrees on is the first of ours the server has.
  auto agreed = [&](std::size_t list) -> std::string {
    for (const auto& name : ours.cipher)
      if (std::find(theirs[list].begin(), theirs[list].end(), name) != theirs[list].end())
        return name;
    return {};
  };
  for (const Class& c : classes) {
    // An AEAD cipher brings its own integrity: that direction needs no MAC in common.
    if (c.kind == AlgorithmKind::Mac) {
      const std::string cipher = agreed(c.list - 2);
      if (cipher.find("gcm@openssh.com") != std::string::npos ||
          cipher.starts_with("chacha20-poly1305"))
        continue;
    }
    std::vector<std::string> names;
    for (const auto& name : theirs[c.list])
      if (!marker(name)) names.push_back(name);
    const bool shared = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return std::find(c.offer->begin(), c.offer->end(), n) != c.offer->end();
    });
    if (!shared) return close::NoCommonAlgorithm{c.kind, names, legacy};
  }
  return std::nullopt;
}

}  // namespace tarnwick::ssh::detail
