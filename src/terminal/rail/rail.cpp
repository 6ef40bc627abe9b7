/*
 * Resolves the ids of the rail settings into entries ready to draw. rails calls shown for each
 * side; the settings decide the order, given the extensions as "ext:" ids, and entry_of looks up
 * what each id stands for. An id that matches nothing is dropped. Built-in entries point into the
 * constant table BUILTIN_TOOLS and so need no owner.
 */
#include "terminal/rail/rail.hpp"

namespace tarnwick::rail {

const BuiltinTool* builtin(std::string_view id) {
  for (const auto& t : BUILTIN_TOOLS) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

std::string_view tool_icon(std::string_view name) {
  for (auto n : TOOL_ICONS) {
    // The view returned is the table's own, not the caller's, so it stays valid after the name
    // given is gone.
    if (n == name) return n;
  }
  return "globe";
}

namespace {

std::vector<std::string> ext_ids(const std::vector<Manifest>& extensions) {
  std::vector<std::string> ids;
  for (const auto& m : extensions) ids.push_back("ext:" + m.id);
  return ids;
}

std::optional<Entry> entry_of(const std::string& id, const config::settings::Rail& rail,
                              const std::vector<Manifest>& extensions) {
  // Separators are tested first because "separator" is also in BUILTIN_TOOLS and would otherwise
  // become a built-in tool.
  if (config::settings::is_separator(id)) return Entry{Entry::Separator{}};
  if (auto* b = builtin(id)) return Entry{Entry::Builtin{b}};
  if (id.size() > 3 && id.starts_with("ext:") && !extensions.empty()) {
    std::string_view rest = std::string_view(id).substr(4);
    for (const auto& m : extensions) {
      if (m.id == rest) {
        return Entry{Entry::Extension{m.id, std::string(tool_icon(m.icon)), m.name, m.has_page,
                                      m.has_script}};
      }
    }
  }
  if (auto* button = rail.button(id)) {
    return Entry{Entry::Web{std::string(tool_icon(button->icon)), button->label, button->url}};
  }
  return std::nullopt;
}

}  // namespace

std::vector<Item> shown(const config::settings::Rail& rail, Side side,
                        const std::vector<Manifest>& extensions) {
  std::vector<Item> items;
  for (auto& id : rail.shown_on(side, ext_ids(extensions))) {
    if (auto e = entry_of(id, rail, extensions)) items.push_back(Item{id, std::move(*e)});
  }
  return items;
}

Rails rails(const config::settings::Rail& rail, const std::vector<Manifest>& extensions) {
  Rails r;
  r.left = shown(rail, Side::Left, extensions);
  r.right = shown(rail, Side::Right, extensions);
  r.rail = rail;
  r.extensions = ext_ids(extensions);
  r.show_left = rail.show_left;
  r.show_right = rail.show_right;
  return r;
}

}  // namespace tarnwick::rail
