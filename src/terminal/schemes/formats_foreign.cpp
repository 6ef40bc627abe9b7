// The readers of other terminals' scheme files: iTerm2 property lists, Alacritty themes (TOML
// and YAML), kitty colour files and "palette = N=#rrggbb" colour files.

#include <toml++/toml.h>
#include <charconv>
#include <cmath>

#include "config/toml_parse.hpp"
#include "terminal/schemes/colors.hpp"
#include "terminal/schemes/formats.hpp"
#include "terminal/schemes/formats_text.hpp"
#include "terminal/schemes/names.hpp"

namespace tarnwick::schemes::formats {

namespace {

// A line that names a colour gives one, whether or not its value reads as a colour.
Given given(std::string_view value) { return Given::of(true, parse_color(value)); }

// "+3", "15": an ANSI index of at most 15.
std::optional<std::size_t> ansi_index(std::string_view t) {
  if (t.starts_with('+')) t.remove_prefix(1);
  // At most three digits keep the sum far from overflow. "015" still reads as 15, "16" is refused
  // below, and a lone "+" is empty by now.
  if (t.empty() || t.size() > 3) return std::nullopt;
  std::size_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::size_t>(c - '0');
  }
  if (v > 15) return std::nullopt;
  return v;
}

// The whole text must be a number: "0.5x" gives nothing. `from_chars` also accepts "inf" and
// "nan", so the finite check is needed before the value reaches `channel`.
std::optional<double> decimal(std::string_view t) {
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Maps 0 to 1 onto 0 to 255, so 0.5 gives 127.5, rounded to 128. Without the clamp, 1.1 would give
// 281 and spill into the neighbouring channel once shifted, and a negative value has no defined
// conversion to unsigned.
uint32_t channel(double v) {
  v = v < 0 ? 0 : v > 1 ? 1 : v;
  return static_cast<uint32_t>(std::round(v * 255.0));
}

// The first white-space-separated word of `t`, and the rest after it.
std::pair<std::string_view, std::string_view> first_word(std::string_view t) {
  t = trim(t);
  // A position belongs to the word as long as `trim_front` removes nothing there, so what counts
  // as white space is the same as for `trim`. "color1 #ff0000 x" gives "color1" and "#ff0000 x";
  // empty text gives two empty views.
  std::size_t i = 0;
  while (i < t.size() && trim_front(t.substr(i)).data() == t.data() + i) ++i;
  return {t.substr(0, i), trim(t.substr(i))};
}

// Goes down through the tables, adding each key to the dotted path: `background` in
// `[colors.primary]` lands under "colors.primary.background". Values other than strings and
// tables, such as numbers and arrays, are passed over.
void walk(const toml::table& table, const std::string& path, KeyMap& out) {
  for (const auto& [key, node] : table) {
    const std::string here =
        path.empty() ? std::string(key.str()) : path + "." + std::string(key.str());
    if (const auto* s = node.as_string()) {
      out.insert_or_assign(here, s->get());
    } else if (const auto* t = node.as_table()) {
      walk(*t, here, out);
    }
  }
}

}  // namespace

// Works in two passes rather than with an XML parser. The first turns the text into a flat list of
// dictionary marks, keys and simple values, whose contents are views into `text`; other tags are
// ignored. The second walks that list, collects the colour dictionaries by key and then looks up
// the roles by iTerm2's names for them.
base::Result<UserScheme, SchemeError> iterm2(std::string_view text, std::string_view stem) {
  struct Token {
    enum Kind { Open, Close, Key, Real, Integer, String } kind;
    std::string_view content;
  };
  std::vector<Token> tokens;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
    const auto close = text.find('>', at);
    if (close == std::string_view::npos)
      return base::err(SchemeError::because("XML", SchemeError::Why::XmlTag));
    const auto tag = trim(text.substr(at + 1, close - at - 1));
    const auto name = first_word(tag).first;
    at = close + 1;
    if (name == "key" || name == "real" || name == "integer" || name == "string") {
      // The content runs to the first matching end tag, and the scan goes on behind it, so nothing
      // inside is taken for a tag.
      const std::string end = "</" + std::string(name) + ">";
      const auto stop = text.find(end, at);
      if (stop == std::string_view::npos)
        return base::err(
            SchemeError::because("XML", SchemeError::Why::XmlElement, 0, 0, std::string(name)));
      const auto kind = name == "key"       ? Token::Key
                        : name == "real"    ? Token::Real
                        : name == "integer" ? Token::Integer
                                            : Token::String;
      tokens.push_back({kind, trim(text.substr(at, stop - at))});
      at = stop + end.size();
    } else if (tag.ends_with('/') && name.starts_with("dict")) {
      // An empty dictionary becomes a pair of marks, so the depth count below stays balanced.
      tokens.push_back({Token::Open, {}});
      tokens.push_back({Token::Close, {}});
    } else if (name == "dict") {
      tokens.push_back({Token::Open, {}});
    } else if (name == "/dict") {
      tokens.push_back({Token::Close, {}});
    }
  }

  std::map<std::string, uint32_t, std::less<>> colours;
  int depth = 0;
  const Token* entry = nullptr;  // the key naming the colour dictionary that follows
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto& tok = tokens[i];
    // At depth 1, directly inside the outermost dictionary, an opening starts an entry's value.
    // The inner loop stops on its Close and the outer `++i` steps over that, so neither mark
    // reaches `depth`.
    if (tok.kind == Token::Open && depth == 1) {
      std::map<std::string_view, double> parts;
      std::string_view component;
      for (++i; i < tokens.size() && tokens[i].kind != Token::Close; ++i) {
        const auto& inner = tokens[i];
        if (inner.kind == Token::Key) {
          component = inner.content;
        } else if (inner.kind == Token::Real || inner.kind == Token::Integer) {
          // A number belongs to the key last seen. One that does not read leaves its component
          // out, and the colour is then dropped as a whole, since all three are required.
          if (auto v = decimal(inner.content)) parts[component] = *v;
        }
      }
      if (entry && parts.contains("Red Component") && parts.contains("Green Component") &&
          parts.contains("Blue Component")) {
        // Components 1, 0.5 and 0 become 255, 128 and 0, packed as 0xFF8000. A repeated key
        // replaces the earlier colour.
        colours.insert_or_assign(std::string(entry->content),
                                 channel(parts["Red Component"]) << 16 |
                                     channel(parts["Green Component"]) << 8 |
                                     channel(parts["Blue Component"]));
      }
      // The key is used up, so a later dictionary without its own key cannot take this name.
      entry = nullptr;
      continue;
    }
    if (tok.kind == Token::Open)
      ++depth;
    else if (tok.kind == Token::Close)
      --depth;
    else if (tok.kind == Token::Key && depth == 1)
      entry = &tok;
  }
  if (colours.empty()) return base::err(SchemeError::not_scheme());
  auto get = [&](const std::string& role) -> std::optional<uint32_t> {
    const auto it = colours.find(role);
    return it == colours.end() ? std::nullopt : std::optional<uint32_t>(it->second);
  };
  Found found;
  found.background = get("Background Color");
  found.foreground = get("Foreground Color");
  found.cursor = get("Cursor Color");
  found.selection = get("Selection Color");
  for (std::size_t n = 0; n < 16; ++n) found.ansi[n] = get("Ansi " + std::to_string(n) + " Color");
  return found.finish(stem);
}

base::Result<UserScheme, SchemeError> alacritty(const KeyMap& map, std::string_view stem) {
  static constexpr const char* NAMES[8] = {"black", "red",     "green", "yellow",
                                           "blue",  "magenta", "cyan",  "white"};
  // Set by `get` once some colour has really been read, so it can be tested only after all the
  // lookups. A map whose colours are all unreadable is therefore no scheme, the kind of error
  // `read_from` checks for before it prefers our own format's error.
  bool any = false;
  auto get = [&](const std::string& key) -> Given {
    const auto it = map.find("colors." + key);
    if (it == map.end()) return {};
    auto c = parse_color(it->second);
    any = any || c.has_value();
    return Given::of(true, c);
  };
  Found found;
  found.background = get("primary.background");
  found.foreground = get("primary.foreground");
  found.cursor = get("cursor.cursor");
  found.selection = get("selection.background");
  for (std::size_t i = 0; i < 8; ++i) {
    // The bright half sits eight places up: `normal.red` fills index 1 and `bright.red` index 9.
    found.ansi[i] = get(std::string("normal.") + NAMES[i]);
    found.ansi[i + 8] = get(std::string("bright.") + NAMES[i]);
  }
  if (!any) return base::err(SchemeError::not_scheme());
  return found.finish(stem);
}

base::Result<KeyMap, SchemeError> toml_map(std::string_view text) {
  toml::table doc;
  try {
    doc = config::toml_read::parse(text);
  } catch (const toml::parse_error& e) {
    return base::err(SchemeError::of_toml(config::toml_read::fault_of(e)));
  }
  KeyMap out;
  walk(doc, "", out);
  return out;
}

KeyMap yaml_map(std::string_view whole) {
  KeyMap out;
  // The sections around the current line, outermost first, each with its indent. With `colors:` at
  // 0 and `primary:` at 2 open, `background` at 4 is stored as "colors.primary.background". A
  // following `normal:` at 2 closes `primary` first, because a section ends at any line indented
  // no deeper than itself.
  std::vector<std::pair<std::size_t, std::string>> open;
  for (auto line : text::lines(whole)) {
    // A "#" starts a comment only after a blank, so the one directly behind the quote in a colour
    // value stays.
    if (const auto hash = line.find(" #"); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const auto body = trim_front(line);
    if (trim(body).empty() || body.starts_with('#')) continue;
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const auto key = trim(line.substr(0, colon));
    const auto value = trim(line.substr(colon + 1));
    std::size_t indent = 0;
    // Counts white-space characters, not bytes: `space_length` gives the bytes of the next one,
    // and 0 ends the loop.
    for (auto rest = line; std::size_t n = space_length(rest); rest.remove_prefix(n)) ++indent;
    while (!open.empty() && open.back().first >= indent) open.pop_back();
    // A key with nothing after its colon opens a section for the deeper lines that follow.
    if (value.empty()) {
      open.emplace_back(indent, std::string(key));
      continue;
    }
    // Quotes around the value are kept here; `parse_color` takes them off.
    std::string path;
    for (const auto& [_, section] : open) path += section + ".";
    out.insert_or_assign(path + std::string(key), std::string(value));
  }
  return out;
}

base::Result<UserScheme, SchemeError> palette_lines(std::string_view text, std::string_view stem) {
  Found found;
  for (auto line : text::lines(text)) {
    line = trim(line);
    // Only a "#" at the start of the line makes a comment, since colours contain one as well.
    if (line.empty() || line.starts_with('#')) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const auto key = trim(line.substr(0, eq));
    const auto value = trim(line.substr(eq + 1));
    if (key == "background")
      found.background = given(value);
    else if (key == "foreground")
      found.foreground = given(value);
    else if (key == "cursor-color")
      found.cursor = given(value);
    else if (key == "selection-background")
      found.selection = given(value);
    else if (key == "palette") {
      // The value holds an equals sign of its own: "palette = 3=#cc0000" splits first into
      // `palette` and "3=#cc0000", then into index 3 and the colour. An index above 15 is passed
      // over, and a later line for the same index wins.
      const auto inner = value.find('=');
      if (inner == std::string_view::npos) continue;
      if (auto i = ansi_index(trim(value.substr(0, inner))))
        found.ansi[*i] = given(value.substr(inner + 1));
    }
  }
  return found.finish(stem);
}

base::Result<UserScheme, SchemeError> kitty(std::string_view text, std::string_view stem) {
  Found found;
  std::optional<std::string> name;
  for (auto line : text::lines(text)) {
    line = trim(line);
    // Has to come before the test for comments, which would skip this line because it starts with
    // "#".
    if (line.size() >= 8 && line.starts_with("## name:")) {
      name = std::string(trim(line.substr(8)));
      continue;
    }
    if (line.starts_with('#')) continue;
    const auto [key, rest] = first_word(line);
    // Only the first word after the key counts; anything behind it on the line is ignored.
    const auto value = first_word(rest).first;
    if (value.empty()) continue;
    if (key == "background")
      found.background = given(value);
    else if (key == "foreground")
      found.foreground = given(value);
    // Kitty's "none" asks for the colours under the cursor or selection swapped: no colour of
    // its own, so the scheme's fallback, and no fault.
    else if (key == "cursor")
      found.cursor = value == "none" ? Given{} : given(value);
    else if (key == "selection_background")
      found.selection = value == "none" ? Given{} : given(value);
    else if (key.starts_with("color")) {
      // "color3" gives index 3. Indices above 15 and other settings that begin with `color` yield
      // no index and are skipped.
      if (auto i = ansi_index(key.substr(5))) found.ansi[*i] = given(value);
    }
  }
  return found.finish(name ? *name : std::string(stem));
}

}  // namespace tarnwick::schemes::formats
