/*
 * Turns typed and received bytes into what the screen or the line gets, and puts port names in
 * order. Each function builds a new value from its arguments and keeps no state between calls.
 * Sorting rests on the key from natural, which is worked out afresh at every comparison.
 */
#include "pty/serial_text.hpp"

#include <algorithm>

namespace tarnwick::pty::serial {

std::optional<std::vector<std::uint8_t>> echo(const std::vector<std::uint8_t>& typed) {
  if (typed.empty() || typed[0] == 27) return std::nullopt;
  std::vector<std::uint8_t> out;
  for (std::uint8_t b : typed) {
    if (b == 8 || b == 127) {
      // Step back, overwrite with a space, step back again: a lone 8 would move the cursor but
      // leave the character on the screen.
      out.insert(out.end(), {8, 32, 8});
    } else if (b == 9) {
      out.push_back(9);
    } else if (b == 13) {
      out.insert(out.end(), {13, 10});
    } else if (b >= 32) {
      out.push_back(b);
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::vector<std::uint8_t> line_ends(const std::vector<std::uint8_t>& typed,
                                    config::EnterKey enter) {
  std::vector<std::uint8_t> out;
  out.reserve(typed.size() + 4);
  for (std::uint8_t b : typed) {
    if (b != 13) {
      out.push_back(b);
    } else if (enter == config::EnterKey::Lf) {
      out.push_back(10);
    } else {
      out.push_back(13);
      if (enter == config::EnterKey::CrLf) out.push_back(10);
    }
  }
  return out;
}

std::string hex_lines(bool sent, const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    std::size_t n = std::min<std::size_t>(16, bytes.size() - at);
    out += sent ? "\x1b[36mTX\x1b[0m " : "\x1b[32mRX\x1b[0m ";
    for (std::size_t i = 0; i < n; ++i) {
      out.push_back(kDigits[bytes[at + i] >> 4]);
      out.push_back(kDigits[bytes[at + i] & 15]);
      out.push_back(' ');
    }
    // Pads a short last row so that the text column lines up: 5 bytes leave 11 empty cells of 3,
    // so 33 spaces.
    out.append(3 * (16 - n), ' ');
    out.push_back(' ');
    for (std::size_t i = 0; i < n; ++i) {
      std::uint8_t b = bytes[at + i];
      out.push_back(b >= 32 && b <= 126 ? static_cast<char>(b) : '.');
    }
    out += "\r\n";
  }
  return out;
}

std::pair<std::string, std::uint64_t> natural(const std::string& name) {
  std::size_t cut = name.size();
  while (cut > 0 && name[cut - 1] >= '0' && name[cut - 1] <= '9') --cut;
  std::uint64_t value = 0;
  for (std::size_t i = cut; i < name.size(); ++i) {
    std::uint64_t digit = static_cast<std::uint64_t>(name[i] - '0');
    // Tested before multiplying, since unsigned overflow would wrap silently. A number past
    // UINT64_MAX gets the value 0.
    if (value > (UINT64_MAX - digit) / 10) {
      value = 0;
      break;
    }
    value = value * 10 + digit;
  }
  return {name.substr(0, cut), value};
}

std::vector<std::string> sorted_ports(std::vector<std::string> names) {
  // ttyS1 and ttyS01 have equal keys; the stable sort leaves them in the order given.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return natural(a) < natural(b);
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace tarnwick::pty::serial
