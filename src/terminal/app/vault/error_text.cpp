#include "terminal/app/vault/error_text.hpp"

#include "i18n/i18n.hpp"
#include "terminal/model/toml_fault_text.hpp"

namespace tarnwick::app::vaults {

std::string error_text(const vault::Error& error) {
  using i18n::Key;
  // `vault::Error::text()` is the log's English; the user reads each kind in the catalogue.
  auto wrapped = [](Key k) { return i18n::tf(Key::vault_error, {{"error", i18n::t(k)}}); };
  switch (error.kind) {
    case vault::Error::Tampered: return std::string(i18n::t(Key::vault_tampered));
    case vault::Error::WrongPassword: return std::string(i18n::t(Key::vault_wrong_password));
    case vault::Error::DeviceKeyMissing: return std::string(i18n::t(Key::vault_device_missing));
    case vault::Error::BadRecoveryCode: return std::string(i18n::t(Key::vault_bad_recovery));
    case vault::Error::Exists: return i18n::tf(Key::vault_exists, {{"path", error.detail}});
    case vault::Error::Io:
      return i18n::tf(Key::vault_error, {{"error", model::error_code_text(error.io)}});
    case vault::Error::Invalid: return wrapped(Key::vault_error_invalid);
    case vault::Error::TooNew:
      return i18n::tf(Key::vault_error,
                      {{"error", i18n::tf(Key::vault_error_too_new,
                                          {{"version", std::to_string(error.version)}})}});
    case vault::Error::Locked: return wrapped(Key::vault_error_locked);
    case vault::Error::PasswordTooShort: return wrapped(Key::vault_error_too_short);
    // The store's own words are for the log: a keyring's text is not the user's language.
    case vault::Error::DeviceStore: return wrapped(Key::vault_error_device_store);
  }
  return wrapped(Key::vault_error_invalid);
}

}  // namespace tarnwick::app::vaults
