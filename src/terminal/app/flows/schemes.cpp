#include "terminal/app/flows/schemes.hpp"

#include "i18n/i18n.hpp"

namespace tarnwick::app::schemes {
namespace {

std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  a = trim(a);
  b = trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

const theme::TerminalScheme* find_builtin(std::string_view text) {
  for (const auto* s : theme::BUILTIN_SCHEMES) {
    if (same_name(s->id, text) || same_name(s->name, text)) return s;
  }
  return nullptr;
}

std::string unique_name(std::string_view name, const std::function<bool(std::string_view)>& taken) {
  const std::string base(trim(name));
  if (!taken(base)) return base;
  for (unsigned n = 2;; ++n) {
    std::string candidate = base + " (" + std::to_string(n) + ")";
    if (!taken(candidate)) return candidate;
  }
}

std::string copy_name(std::string_view display, const std::function<bool(std::string_view)>& taken) {
  return unique_name(i18n::tf(i18n::Key::scheme_copy_name, {{"name", display}}), taken);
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
