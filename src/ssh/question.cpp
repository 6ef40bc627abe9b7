/*
 * Builds the name a login answer is kept under and spots password prompts by searching for known
 * words.
 */
#include "ssh/question.hpp"

namespace tarnwick::ssh {

std::string LoginQuestion::kept_as(std::string_view login) const {
  std::string out(login);
  if (method == Method::Keyboard) out += " asking \"" + prompt + "\"";
  return out;
}

bool is_password_prompt(std::string_view prompt, bool echo) {
  if (echo) return false;
  std::string low(prompt);
  // Only ASCII letters are folded, leaving the UTF-8 bytes of the Chinese word intact.
  for (auto& c : low)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return low.find("password") != std::string::npos || low.find("passwort") != std::string::npos ||
         low.find("\xe5\xaf\x86\xe7\xa0\x81") != std::string::npos;
}

}  // namespace tarnwick::ssh
