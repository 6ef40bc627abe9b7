#include "terminal/schemes/error_text.hpp"

#include <string_view>
#include <utility>

#include "i18n/i18n.hpp"

namespace tarnwick::schemes {

namespace {

// The editor's name of a colour by the role word a reader reports.
std::string color_name(const std::string& role) {
  using K = i18n::Key;
  static constexpr std::pair<std::string_view, K> kNames[] = {
      {"background", K::scheme_background}, {"foreground", K::scheme_foreground},
      {"cursor", K::scheme_cursor},         {"selection", K::scheme_selection},
      {"black", K::scheme_ansi_black},      {"red", K::scheme_ansi_red},
      {"green", K::scheme_ansi_green},      {"yellow", K::scheme_ansi_yellow},
      {"blue", K::scheme_ansi_blue},        {"magenta", K::scheme_ansi_magenta},
      {"cyan", K::scheme_ansi_cyan},        {"white", K::scheme_ansi_white}};
  for (const auto& [word, key] : kNames)
    if (role == word) return std::string(i18n::t(key));
  return role;
}

}  // namespace

std::string error_text(const SchemeError& error) {
  using Kind = SchemeError::Kind;
  switch (error.kind) {
    case Kind::NotScheme: return std::string(i18n::t(i18n::Key::scheme_err_format));
    case Kind::Missing:
      if (error.detail == "name") return std::string(i18n::t(i18n::Key::scheme_err_no_name));
      return i18n::tf(i18n::Key::scheme_err_missing, {{"color", color_name(error.detail)}});
    case Kind::Syntax:
    case Kind::Io: return error.detail;
  }
  return error.detail;
}

}  // namespace tarnwick::schemes
