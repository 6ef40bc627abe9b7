#include "terminal/app/flows/schemes.hpp"

#include "i18n/i18n.hpp"
#include "terminal/schemes/names.hpp"
#include "terminal/schemes/scheme_files.hpp"
#include "theme/scheme.hpp"

namespace tarnwick::app::schemes {

namespace store = ::tarnwick::schemes;

bool same_name(std::string_view a, std::string_view b) {
  return store::same_name(store::trim(a), store::trim(b));
}

std::string copy_name(std::string_view display,
                      const std::function<bool(std::string_view)>& taken) {
  return store::unique_name(i18n::tf(i18n::Key::scheme_copy_name, {{"name", display}}), {},
                            [&](std::string_view c) { return !taken(c); });
}

std::string export_file_name(std::string_view name) {
  std::string out = store::file_name(name);
  for (std::size_t at = out.find(".toml"); at != std::string::npos; at = out.find(".toml", at)) {
    out.replace(at, 5, ".json");
    at += 5;
  }
  return out;
}

std::string scheme_error_text(const store::SchemeError& error) {
  using Kind = store::SchemeError::Kind;
  switch (error.kind) {
    case Kind::NotScheme: return std::string(i18n::t(i18n::Key::scheme_err_format));
    case Kind::Missing: return i18n::tf(i18n::Key::scheme_err_missing, {{"color", error.detail}});
    case Kind::Syntax:
    case Kind::Io: return error.detail;
  }
  return error.detail;
}

std::optional<config::Settings> renamed(const config::Settings& settings, std::string_view old_name,
                                        const std::optional<std::string>& new_name) {
  using Choice = config::settings::SchemeChoice;
  config::Settings out = settings;
  bool changed = false;
  auto follow = [&](std::string& name, std::string_view fallback) {
    if (!same_name(name, old_name)) return;
    name = new_name ? *new_name : std::string(fallback);
    changed = true;
  };
  auto& choice = out.terminal_scheme.choice;
  if (auto* one = std::get_if<Choice::One>(&choice)) {
    follow(one->name, theme::TARNWICK_DARK.name);
  } else if (auto* pair = std::get_if<Choice::Follow>(&choice)) {
    follow(pair->dark, theme::TARNWICK_DARK.name);
    follow(pair->light, theme::TARNWICK_LIGHT.name);
  }
  if (!changed) return std::nullopt;
  return out;
}

}  // namespace tarnwick::app::schemes
