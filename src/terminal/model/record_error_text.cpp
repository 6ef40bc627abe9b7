/*
 * Turns a failed record change into one sentence for the user, preferring the system's own error
 * where there is one.
 */
#include "terminal/model/record_error_text.hpp"

#include "i18n/i18n.hpp"
#include "terminal/model/toml_fault_text.hpp"

namespace tarnwick::model {

std::string record_error_text(const ssh::RecordError& error) {
  using K = ssh::RecordError::Kind;
  switch (error.kind) {
    case K::Io:
    case K::OldRecordKept:
      // A code of zero carries no system error, so the text is the same as for a stale record.
      if (error.code) return os_error_text(error.code);
      return std::string(i18n::t(i18n::Key::known_changed_meanwhile));
    case K::Stale: return std::string(i18n::t(i18n::Key::known_changed_meanwhile));
    case K::UnknownFile:
    case K::UnreadableKey:
    case K::BadHost: break;
  }
  return std::string(i18n::t(i18n::Key::known_not_changeable));
}

}  // namespace tarnwick::model
