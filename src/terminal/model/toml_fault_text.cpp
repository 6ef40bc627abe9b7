#include "terminal/model/toml_fault_text.hpp"

#include <cerrno>

#include "config/read_file.hpp"
#include "config/toml_depth.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::model {

std::string toml_fault_text(config::toml_read::FaultKind kind) {
  using F = config::toml_read::FaultKind;
  using K = i18n::Key;
  switch (kind) {
    case F::NotToml: break;
    case F::TooDeep:
      return i18n::tf(K::toml_too_deep, {{"limit", std::to_string(config::toml_read::kMaxDepth)}});
    case F::Redefined: return std::string(i18n::t(K::toml_redefined));
    case F::String: return std::string(i18n::t(K::toml_string));
    case F::Header: return std::string(i18n::t(K::toml_header));
    case F::Key: return std::string(i18n::t(K::toml_key));
    case F::Pair: return std::string(i18n::t(K::toml_pair));
    case F::Array: return std::string(i18n::t(K::toml_array));
    case F::InlineTable: return std::string(i18n::t(K::toml_inline_table));
    case F::Comment: return std::string(i18n::t(K::toml_comment));
    case F::Value: return std::string(i18n::t(K::toml_value));
  }
  return std::string(i18n::t(K::toml_not_toml));
}

std::string toml_fault_text(const config::toml_read::Fault& fault) {
  using K = i18n::Key;
  std::string why = toml_fault_text(fault.kind);
  if (fault.line == 0) return why;
  const std::string line = std::to_string(fault.line);
  if (fault.column == 0) return i18n::tf(K::toml_at_line, {{"line", line}, {"why", why}});
  return i18n::tf(K::toml_at,
                  {{"line", line}, {"column", std::to_string(fault.column)}, {"why", why}});
}

std::string os_error_text(int error) {
  using K = i18n::Key;
  switch (error) {
    case ENOENT: return std::string(i18n::t(K::file_not_found));
    case EACCES:
    case EPERM: return std::string(i18n::t(K::file_denied));
    case EISDIR: return std::string(i18n::t(K::file_folder));
    case config::kNotRegularFile: return std::string(i18n::t(K::file_not_regular));
    case EFBIG: return std::string(i18n::t(K::file_too_large));
    case ENOSPC:
    case EDQUOT: return std::string(i18n::t(K::file_no_space));
    case EROFS: return std::string(i18n::t(K::file_read_only));
    case EIO: return std::string(i18n::t(K::file_device));
    default: return i18n::tf(K::file_system, {{"code", std::to_string(error)}});
  }
}

std::string error_code_text(const std::error_code& error) {
  const auto cond = error.default_error_condition();
  if (cond.category() == std::generic_category()) return os_error_text(cond.value());
  return i18n::tf(i18n::Key::file_system, {{"code", std::to_string(error.value())}});
}

std::string read_fault_text(const config::ReadFault& fault) {
  using F = config::ReadFault::Kind;
  using K = i18n::Key;
  std::string why;
  switch (fault.kind) {
    case F::WrongType: why = i18n::tf(K::file_wrong_type, {{"key", fault.key}}); break;
    case F::BadValue: why = i18n::tf(K::file_bad_value, {{"key", fault.key}}); break;
    case F::Missing: why = i18n::tf(K::file_missing, {{"key", fault.key}}); break;
    case F::UnknownName: why = i18n::tf(K::file_unknown_name, {{"key", fault.key}}); break;
    case F::Newer: why = i18n::tf(K::file_newer, {{"format", std::to_string(fault.number)}}); break;
    case F::NotUtf8: why = std::string(i18n::t(K::file_not_utf8)); break;
    case F::Unreadable: why = os_error_text(fault.number); break;
  }
  if (fault.line == 0) return why;
  return i18n::tf(K::toml_at_line, {{"line", std::to_string(fault.line)}, {"why", why}});
}

std::string io_error_text(const config::IoError& error) {
  // A message of our own is written for the log; the system's errors are worded here.
  if (error.message.empty() && error.code) return os_error_text(error.code.value());
  return error.text();
}

std::string error_text(const config::Error& error) {
  if (error.toml) return toml_fault_text(*error.toml);
  if (error.fault) return read_fault_text(*error.fault);
  if (error.kind == config::Error::Kind::Io) return io_error_text(error.io);
  return error.text();
}

}  // namespace tarnwick::model
