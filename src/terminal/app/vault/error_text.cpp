#include "terminal/app/vault/error_text.hpp"

#include "i18n/i18n.hpp"

namespace tarnwick::app::vaults {

std::string error_text(const vault::Error& error) {
  using i18n::Key;
  switch (error.kind) {
    case vault::Error::Tampered: return std::string(i18n::t(Key::vault_tampered));
    case vault::Error::WrongPassword: return std::string(i18n::t(Key::vault_wrong_password));
    case vault::Error::DeviceKeyMissing: return std::string(i18n::t(Key::vault_device_missing));
    case vault::Error::BadRecoveryCode: return std::string(i18n::t(Key::vault_bad_recovery));
    case vault::Error::Exists: return i18n::tf(Key::vault_exists, {{"path", error.detail}});
    default: return i18n::tf(Key::vault_error, {{"error", error.text()}});
  }
}

}  // namespace tarnwick::app::vaults
