/*
 * Searches and narrows lists of scheme pointers without copying the schemes, so what a lookup or
 * filter returns is valid only as long as the schemes in the list.
 */
#include "terminal/schemes/scheme_list.hpp"

#include "terminal/schemes/colors.hpp"
#include "terminal/schemes/names.hpp"
#include "terminal/schemes/user_schemes.hpp"

namespace tarnwick::schemes {

SchemeList all_schemes() { return user_schemes::all(); }

const theme::TerminalScheme* find(const SchemeList& list, std::string_view text) {
  // Name and id are tried together per scheme, so an earlier scheme's id wins over a later one's
  // name.
  for (const auto* s : list)
    if (same_name(s->name, text) || same_name(s->id, text)) return s;
  return nullptr;
}

bool is_mine(const theme::TerminalScheme& s) {
  return s.id.size() >= 5 && s.id.starts_with("user:");
}

std::vector<std::pair<size_t, const theme::TerminalScheme*>> filtered(const SchemeList& list,
                                                                      SchemeFilter filter) {
  std::vector<std::pair<size_t, const theme::TerminalScheme*>> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& s = *list[i];
    bool keep = false;
    switch (filter) {
      case SchemeFilter::All: keep = true; break;
      case SchemeFilter::Mine: keep = is_mine(s); break;
      case SchemeFilter::Dark: keep = !s.light; break;
      case SchemeFilter::Light: keep = s.light; break;
    }
    // The position is that in the full list: with light schemes at 1 and 4, the light filter gives
    // 1 and 4, not 0 and 1.
    if (keep) out.emplace_back(i, list[i]);
  }
  return out;
}

std::map<std::string, theme::Color, std::less<>> icon_colors(
    const std::map<std::string, std::string>& table) {
  std::map<std::string, theme::Color, std::less<>> out;
  for (const auto& [name, value] : table)
    if (auto c = parse_color(value)) out.insert_or_assign(name, theme::Color::rgb(*c));
  return out;
}

}  // namespace tarnwick::schemes
