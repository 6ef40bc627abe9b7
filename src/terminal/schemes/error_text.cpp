#include "terminal/schemes/error_text.hpp"

#include <string_view>

#include "config/toml_depth.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::schemes {
namespace {

using K = i18n::Key;

// The colour's name as the scheme editor labels it.
std::string role_label(std::string_view role) {
  struct Role {
    std::string_view word;
    K key;
  };
  static constexpr Role kRoles[] = {
      {"background", K::scheme_background}, {"foreground", K::scheme_foreground},
      {"black", K::scheme_ansi_black},      {"red", K::scheme_ansi_red},
      {"green", K::scheme_ansi_green},      {"yellow", K::scheme_ansi_yellow},
      {"blue", K::scheme_ansi_blue},        {"magenta", K::scheme_ansi_magenta},
      {"cyan", K::scheme_ansi_cyan},        {"white", K::scheme_ansi_white},
  };
  for (const auto& r : kRoles)
    if (r.word == role) return std::string(i18n::t(r.key));
  return std::string(role);
}

std::string syntax_text(const SchemeError& error) {
  if (error.detail == kNameControl) return std::string(i18n::t(K::scheme_err_name_control));
  if (error.notation.empty()) return error.detail;
  if (error.detail == kNestedTooDeeply || error.detail == config::toml_read::kTooDeep)
    return std::string(i18n::t(K::scheme_err_too_deep));
  if (error.line == 0) return i18n::tf(K::scheme_err_syntax, {{"notation", error.notation}});
  return i18n::tf(K::scheme_err_syntax_at, {{"notation", error.notation},
                                            {"line", std::to_string(error.line)},
                                            {"column", std::to_string(error.column)}});
}

}  // namespace

std::string error_text(const SchemeError& error) {
  using Kind = SchemeError::Kind;
  switch (error.kind) {
    case Kind::NotScheme: return std::string(i18n::t(K::scheme_err_format));
    case Kind::Missing:
      if (error.detail == "name") return std::string(i18n::t(K::scheme_err_no_name));
      return i18n::tf(K::scheme_err_missing, {{"color", role_label(error.detail)}});
    case Kind::Syntax: return syntax_text(error);
    case Kind::Io: return error.detail;
  }
  return error.detail;
}

}  // namespace tarnwick::schemes
