/*
 * Turns a vault error into one display sentence, adding the detail, version or system message
 * where the kind carries one. The switch has no default, so a compiler that warns about unhandled
 * enum values will point here when a kind is added.
 */
#include "vault/error.hpp"

namespace tarnwick::vault {

std::string Error::text() const {
  switch (kind) {
    case Io: return io.message();
    case Invalid: return "vault file is not valid: " + detail;
    case TooNew:
      return "vault file is of format version " + std::to_string(version) +
             ", from a newer Tarnwick Terminal";
    case Tampered: return "vault file was modified outside Tarnwick Terminal";
    case WrongPassword: return "wrong master password";
    case DeviceKeyMissing: return "device key missing";
    case Locked: return "vault is locked";
    case PasswordTooShort: return "master password is too short";
    case BadRecoveryCode: return "recovery code is not valid";
    case DeviceStore: return "device key store: " + detail;
    case Exists: return "a vault file is already at " + detail;
  }
  // Reached only when kind holds a value outside the enum.
  return {};
}

}  // namespace tarnwick::vault
