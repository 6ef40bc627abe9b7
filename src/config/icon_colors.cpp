/*
 * Turns the icon colour settings into a small TOML text and reads such a text back. read() fills
 * one result from three optional keys and stops at the first bad one, so the caller gets either a
 * fully checked result or an error that names the key. write() checks nothing itself.
 */
#include "config/icon_colors.hpp"

#include "config/toml_read.hpp"
#include "config/toml_text.hpp"

namespace tarnwick::config::icon_colors {

using settings::IconColor;

std::string write(IconColor mode, std::string_view custom,
                  const std::map<std::string, std::string>& tools) {
  std::string out =
      "# Tarnwick Terminal icon colors: Settings → Appearance → Interface icons → Import.\n"
      "# color: gray | bright | tool | custom\n";
  out += "color = " + toml_text::quote(settings::word_of(mode)) + "\n";
  // An empty colour is left out, so read() leaves `custom` unset.
  if (!custom.empty()) out += "custom = " + toml_text::quote(custom) + "\n";
  out += "\n[tools]\n";
  for (const auto& [id, colour] : tools) {
    out += toml_text::key(id) + " = " + toml_text::quote(colour) + "\n";
  }
  return out;
}

base::Result<IconColorFile, IconColorError> read(std::string_view text) {
  using Kind = IconColorError::Kind;
  toml::table doc;
  try {
    doc = toml_read::parse(text);
  } catch (const toml::parse_error&) {
    return base::err(IconColorError{Kind::BadSyntax, {}});
  }
  IconColorFile out;
  const toml::node* color = doc.get("color");
  const toml::node* custom = doc.get("custom");
  const toml::node* tools = doc.get("tools");
  if (color) {
    bool found = false;
    if (auto s = color->value<std::string>()) {
      const auto& words = settings::EnumWords<IconColor>::words;
      // The index of the word becomes the enum value, so the word list must keep the order of
      // IconColor. A value of the wrong type and an unknown word both leave `found` false.
      for (size_t i = 0; i < words.size(); ++i) {
        if (*s == words[i]) {
          out.color = static_cast<IconColor>(i);
          found = true;
        }
      }
    }
    if (!found) return base::err(IconColorError{Kind::BadValue, "color"});
  }
  if (custom) {
    auto s = custom->value<std::string>();
    if (!s || !settings::is_hex_color(*s))
      return base::err(IconColorError{Kind::BadValue, "custom"});
    out.custom = *s;
  }
  if (tools) {
    const toml::table* t = tools->as_table();
    if (!t) return base::err(IconColorError{Kind::BadValue, "tools"});
    for (const auto& [id, node] : toml_read::in_written_order(*t)) {
      auto s = node->value<std::string>();
      if (id.empty() || id.size() > 200 || !s || !settings::is_hex_color(*s)) {
        return base::err(IconColorError{Kind::BadValue, "tools." + id});
      }
      out.tools[id] = *s;
    }
  }
  // Tests whether the keys are present, not what they hold: an empty [tools] table alone is
  // accepted.
  if (!color && !custom && !tools) return base::err(IconColorError{Kind::NoColors, {}});
  return out;
}

}  // namespace tarnwick::config::icon_colors
