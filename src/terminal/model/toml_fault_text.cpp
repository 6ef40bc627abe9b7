#include "terminal/model/toml_fault_text.hpp"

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

std::string error_text(const config::Error& error) {
  return error.toml ? toml_fault_text(*error.toml) : error.text();
}

}  // namespace tarnwick::model
