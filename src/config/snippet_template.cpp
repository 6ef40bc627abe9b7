/*
 * Finds the {{…}} placeholders in a snippet's text with one scan, on which both listing the
 * variables and filling them in are built, so the two agree on what counts as a placeholder.
 * Filling copies the text between the found ranges and puts values in their place; braces that
 * form no placeholder pass through as written.
 */
#include "config/snippet_template.hpp"

#include "config/connection_text.hpp"

namespace tarnwick::config::snippets {

std::vector<Placeholder> placeholders(std::string_view text) {
  std::vector<Placeholder> out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t open = text.find("{{", pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find("}}", open + 2);
    if (close == std::string_view::npos) break;
    const std::string_view inner = text.substr(open + 2, close - open - 2);
    const std::size_t colon = inner.find(':');
    const std::string_view name =
        text::trim(colon == std::string_view::npos ? inner : inner.substr(0, colon));
    // Only the name is checked: a default may hold line feeds and single braces.
    if (name.empty() || name.find_first_of("\n{}") != std::string_view::npos) {
      // A later "{{" inside the refused span may still open a placeholder.
      pos = open + 2;
      // In "{{ {{host}}" the first name is refused for its braces, and the scan from offset 2 then
      // finds host at offset 3.
      continue;
    }
    std::string fallback;
    if (colon != std::string_view::npos) fallback = std::string(inner.substr(colon + 1));
    out.push_back(Placeholder{open, close + 2, Variable{std::string(name), std::move(fallback)}});
    pos = close + 2;
  }
  return out;
}

std::vector<Variable> variables(std::string_view text) {
  std::vector<Variable> out;
  for (auto& p : placeholders(text)) {
    Variable* earlier = nullptr;
    for (auto& v : out) {
      if (v.name == p.variable.name) {
        earlier = &v;
        break;
      }
    }
    if (!earlier) {
      out.push_back(std::move(p.variable));
    } else if (earlier->default_value.empty()) {
      // With {{port}}, {{port:22}} and {{port:80}} in that order, port is listed once with 22.
      earlier->default_value = std::move(p.variable.default_value);
    }
  }
  return out;
}

std::string render(std::string_view text, const std::map<std::string, std::string>& values) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (const auto& p : placeholders(text)) {
    out.append(text.substr(from, p.begin - from));
    if (auto it = values.find(p.variable.name); it != values.end()) out += it->second;
    from = p.end;
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace tarnwick::config::snippets
