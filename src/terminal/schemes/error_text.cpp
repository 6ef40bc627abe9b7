/*
 * Turns a `SchemeError` into one text for the user, chosen by its kind and, for syntax faults, by
 * cause, notation and place. `error_text` is the way in: it passes colour words to `role_label`
 * and syntax faults to `syntax_text`, which asks `reason` for the cause. What `detail` holds
 * depends on the case (a colour word, an element's name or a finished text), so each branch must
 * read it in its own way.
 */
#include "terminal/schemes/error_text.hpp"

#include <string_view>

#include "i18n/i18n.hpp"
#include "terminal/model/toml_fault_text.hpp"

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
      {"cursor", K::scheme_cursor},         {"selection", K::scheme_selection},
  };
  // The prefix is cut off, the plain colour looked up by the same function and its label put into
  // a translated pattern, so the table needs no bright entries.
  if (role.starts_with(kBright))
    return i18n::tf(K::scheme_bright_color,
                    {{"color", role_label(role.substr(std::string_view(kBright).size()))}});
  for (const auto& r : kRoles)
    if (r.word == role) return std::string(i18n::t(r.key));
  // A word outside the table is shown as it stands.
  return std::string(role);
}

// What is wrong, for the faults a reader can name.
std::string reason(const SchemeError& error) {
  using Why = SchemeError::Why;
  switch (error.why) {
    case Why::Toml: return model::toml_fault_text(error.toml);
    case Why::JsonEnd: return std::string(i18n::t(K::scheme_why_json_end));
    case Why::JsonString: return std::string(i18n::t(K::scheme_why_json_string));
    case Why::JsonValue: return std::string(i18n::t(K::scheme_why_json_value));
    case Why::JsonToken: return std::string(i18n::t(K::scheme_why_json_token));
    case Why::XmlTag: return std::string(i18n::t(K::scheme_why_xml_tag));
    case Why::XmlElement: return i18n::tf(K::scheme_why_xml_element, {{"name", error.detail}});
    // An empty reason tells `syntax_text` that there is no cause to name. It has already answered
    // the last two of these with sentences of their own.
    case Why::Unknown:
    case Why::TooDeep:
    case Why::NameControl: break;
  }
  return {};
}

std::string syntax_text(const SchemeError& error) {
  using Why = SchemeError::Why;
  // These two come before the look at the notation: JSON nested too deep does carry a notation,
  // yet gets its own sentence.
  if (error.why == Why::NameControl) return std::string(i18n::t(K::scheme_err_name_control));
  if (error.why == Why::TooDeep) return std::string(i18n::t(K::scheme_err_too_deep));
  if (error.notation.empty()) return error.detail;
  const std::string why = reason(error);
  if (why.empty()) {
    if (error.line == 0) return i18n::tf(K::scheme_err_syntax, {{"notation", error.notation}});
    return i18n::tf(K::scheme_err_syntax_at, {{"notation", error.notation},
                                              {"line", std::to_string(error.line)},
                                              {"column", std::to_string(error.column)}});
  }
  if (error.line == 0)
    return i18n::tf(K::scheme_err_syntax_why, {{"notation", error.notation}, {"why", why}});
  return i18n::tf(K::scheme_err_syntax_at_why, {{"notation", error.notation},
                                                {"line", std::to_string(error.line)},
                                                {"column", std::to_string(error.column)},
                                                {"why", why}});
}

}  // namespace

std::string error_text(const SchemeError& error) {
  using Kind = SchemeError::Kind;
  switch (error.kind) {
    case Kind::NotScheme: return std::string(i18n::t(K::scheme_err_format));
    case Kind::Missing:
      if (error.detail == "name") return std::string(i18n::t(K::scheme_err_no_name));
      return i18n::tf(K::scheme_err_missing, {{"color", role_label(error.detail)}});
    case Kind::Invalid:
      return i18n::tf(K::scheme_err_invalid, {{"color", role_label(error.detail)}});
    case Kind::Syntax: return syntax_text(error);
    // Without a system error code the stored detail is all there is to show.
    case Kind::Io: return error.code != 0 ? model::os_error_text(error.code) : error.detail;
  }
  return error.detail;
}

}  // namespace tarnwick::schemes
