#pragma once

// Which question of a login a secret request puts. An answer belongs to the one question it was
// given for: a login can ask several questions that each look like a password (the password, a
// one-time code, a new password), and an answer kept for one must never reach another. The login
// names each question where it asks it; whatever keeps, gives or judges answers asks the name.

#include <string>
#include <string_view>

namespace tarnwick::ssh {

struct LoginQuestion {
  enum class Kind {
    // The first password question of the attempt (one connection's login, all its
    // keyboard-interactive starts included), and that question asked again after a refusal.
    Password,
    // A private key's passphrase (the request names the key).
    Passphrase,
    // Any other question put as a secret: a second password-like prompt, a one-time code, a
    // password change, every question after a method the server accepted only partly.
    Further,
  };
  // How the server asked: the password request (no prompt of its own) or a
  // keyboard-interactive question with its prompt.
  enum class Method { Password, Keyboard };

  Kind kind = Kind::Password;
  Method method = Method::Password;
  std::string prompt;  // the server's words, cleaned; empty for the password request

  static LoginQuestion passphrase() { return {Kind::Passphrase, Method::Password, {}}; }

  // An answer to it may be kept for a later attempt, and given to other logins waiting on it.
  bool keeps() const { return kind != Kind::Further; }
  // The vault's saved password answers it, whatever its prompt.
  bool vault_answers() const { return kind == Kind::Password; }
  // The name an answer to it is kept under, for the login named `login` (what is asked, of
  // whom, by which road): the same login and the same prompt.
  std::string kept_as(std::string_view login) const;

  bool operator==(const LoginQuestion&) const = default;
};

// Whether a keyboard-interactive question asks for a password: its answer is not echoed and
// the prompt names a password (in English, German or Chinese, any letter case).
bool is_password_prompt(std::string_view prompt, bool echo);

}  // namespace tarnwick::ssh
