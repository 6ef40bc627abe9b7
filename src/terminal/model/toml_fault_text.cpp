/*
 * Puts the errors of the config readers and writers into the interface language. error_text takes
 * the widest error and looks for a parse fault first, then a refusal after parsing, then an I/O
 * error, handing each to the function that words it. Those functions pick a sentence by kind and,
 * where a line is known, set it as "why" inside a second sentence that carries the place. No text
 * is kept between calls, so each one looks its words up afresh.
 */
#include "terminal/model/toml_fault_text.hpp"

#include "config/location.hpp"
#include "config/read_file.hpp"
#include "config/toml_depth.hpp"
#include "i18n/i18n.hpp"
#include "i18n/system_error_text.hpp"

namespace tarnwick::model {

std::string toml_fault_text(config::toml_read::FaultKind kind) {
  using F = config::toml_read::FaultKind;
  using K = i18n::Key;
  // There is no default label, so a compiler that checks enum switches can point at a kind without
  // a case. NotToml breaks out to the general sentence at the end, where a value outside the enum
  // would land too.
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

static_assert(config::kNotRegularFile == ENODEV, "the wording names the readers' refusal");

std::string os_error_text(int error) { return i18n::os_error_text(error); }

std::string error_code_text(const std::error_code& error) { return i18n::error_code_text(error); }

std::string read_fault_text(const config::ReadFault& fault) {
  using F = config::ReadFault::Kind;
  using K = i18n::Key;
  std::string why;
  // The number of the fault changes its meaning with the kind: a file format for Newer, an errno
  // for Unreadable. The kinds that name a key leave it unused.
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
  // A message of our own is written for the log; the system's errors and our refusals are
  // worded here.
  using R = config::location::Refusal;
  using K = i18n::Key;
  // A refusal is looked for before the code and the message, so it gets its own sentence even when
  // the error carries those as well.
  if (auto refusal = config::location::refusal_of(error)) {
    switch (*refusal) {
      case R::EnvDecides: return std::string(i18n::t(K::data_refused_env));
      case R::Inside: return std::string(i18n::t(K::data_refused_inside));
      case R::DataThere: return std::string(i18n::t(K::data_refused_data_there));
      case R::UnsafeSource: return std::string(i18n::t(K::data_refused_unsafe_source));
      case R::NoData: return std::string(i18n::t(K::data_refused_no_data));
    }
  }
  // A message wins over the code: the system's wording is used only when the message is empty and
  // a code is set.
  if (error.message.empty() && error.code) return os_error_text(error.code.value());
  return error.text();
}

std::string error_text(const config::Error& error) {
  if (error.toml) return toml_fault_text(*error.toml);
  if (error.fault) return read_fault_text(*error.fault);
  if (error.kind == config::Error::Kind::Io) return io_error_text(error.io);
  // The writers' own refusals (a text or path that is not UTF-8, a number out of range) name
  // the key in English for the log.
  return std::string(i18n::t(i18n::Key::file_unwritable));
}

}  // namespace tarnwick::model
