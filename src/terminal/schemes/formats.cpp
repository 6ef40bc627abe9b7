/*
 * Turns the bytes of a scheme file into `UserScheme` values, and one scheme back into Windows
 * Terminal JSON. `read_file` loads and cleans the text, `read` strips what stands before the
 * content, and `read_from` picks a reader by extension, opening characters or line beginnings.
 * Errors come back with places counted in the stripped text, and `read` shifts them to places in
 * the whole text. The JSON path depends on `plain_json` keeping each byte's offset, since error
 * positions are worked out on its result.
 */
#include "terminal/schemes/formats.hpp"

#include <QString>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "base/json_depth.hpp"
#include "base/utf8.hpp"
#include "config/read_file.hpp"
#include "terminal/schemes/colors.hpp"
#include "terminal/schemes/formats_text.hpp"
#include "terminal/schemes/names.hpp"
#include "terminal/schemes/scheme_files.hpp"

namespace tarnwick::schemes::formats {

namespace {

using nlohmann::json;

// Member names of the 16 ANSI colours in Windows Terminal files (magenta is "purple").
constexpr const char* WT_ANSI[16] = {"black",       "red",          "green",       "yellow",
                                     "blue",        "purple",       "cyan",        "white",
                                     "brightBlack", "brightRed",    "brightGreen", "brightYellow",
                                     "brightBlue",  "brightPurple", "brightCyan",  "brightWhite"};

// QString lowers letters beyond ASCII too.
std::string lower(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .toLower()
      .toStdString();
}

// Several BOMs in a row all go. The result must stay a tail of `t`: `read` takes the difference in
// size as the length skipped.
std::string_view drop_bom_and_space(std::string_view t) {
  while (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
  return trim_front(t);
}

// The stem serves as the name unless the object has a usable one. A value that is no object goes
// to `finish` with no colours set, so the outcome is decided there.
base::Result<UserScheme, SchemeError> wt_scheme(const json& value, std::string_view stem) {
  Found found;
  std::string name(stem);
  if (value.is_object()) {
    auto colour = [&](const char* key) -> Given {
      const auto it = value.find(key);
      // An absent member gives an empty `Given`. One that is no string counts as given without a
      // colour, just like text that `parse_color` refuses, so `finish` gets the two cases apart.
      if (it == value.end()) return {};
      if (!it->is_string()) return Given::of(true, std::nullopt);
      return Given::of(true, parse_color(it->get_ref<const std::string&>()));
    };
    found.background = colour("background");
    found.foreground = colour("foreground");
    found.cursor = colour("cursorColor");
    found.selection = colour("selectionBackground");
    for (std::size_t i = 0; i < 16; ++i) found.ansi[i] = colour(WT_ANSI[i]);
    if (const auto it = value.find("name"); it != value.end() && it->is_string()) {
      const auto& own = it->get_ref<const std::string&>();
      // A name of white space alone leaves the stem in place.
      if (!trim(own).empty()) name = own;
    }
  }
  return found.finish(name);
}

}  // namespace

std::string_view label(SchemeFormat format) {
  switch (format) {
    case SchemeFormat::Native: return "Tarnwick";
    case SchemeFormat::WindowsTerminal: return "Windows Terminal";
    case SchemeFormat::ITerm2: return "iTerm2";
    case SchemeFormat::PaletteLines: return "Palette lines";
    case SchemeFormat::Kitty: return "Kitty";
    case SchemeFormat::Alacritty: return "Alacritty";
  }
  // Reached only by a value outside the enumeration.
  return "Tarnwick";
}

namespace {

// The index of the closing quote of the JSON string that opens at `i` (or the text's size when
// it is not closed): nothing below looks inside strings.
std::size_t string_end(const std::string& text, std::size_t i) {
  // A backslash takes the next byte with it, so an escaped quote does not end the string.
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\\')
      ++i;
    else if (text[i] == '"')
      return i;
  }
  return text.size();
}

// Overwrites the half-open range byte for byte, so later offsets hold; line feeds stay, so line
// numbers hold too.
void blank(std::string& text, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < text.size(); ++i)
    if (text[i] != '\n') text[i] = ' ';
}

// Line and column (1-based, in bytes) of the byte at `at`.
std::pair<uint32_t, uint32_t> place_of(std::string_view text, std::size_t at) {
  at = std::min(at, text.size());
  const auto before = text.substr(0, at);
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const auto start = before.rfind('\n');
  const auto column = at - (start == std::string_view::npos ? 0 : start + 1) + 1;
  return {static_cast<uint32_t>(line), static_cast<uint32_t>(column)};
}

}  // namespace

std::string plain_json(std::string_view text) {
  std::string out(text);
  // "#" lines first: they may hold quotes of their own.
  for (std::size_t at = 0; at < out.size();) {
    auto end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    // The line is trimmed for the test, so an indented "#" counts as well, while a "#" after other
    // text, as in a colour, does not.
    if (trim(std::string_view(out).substr(at, end - at)).starts_with('#')) blank(out, at, end);
    at = end + 1;
  }
  // Comments out, strings kept as they are.
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '"') {
      i = string_end(out, i);
    } else if (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '/') {
      const auto end = out.find('\n', i);
      blank(out, i, end == std::string::npos ? out.size() : end);
    } else if (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '*') {
      // The search starts behind the opening mark, so its star cannot also serve in the closing
      // one. An unclosed comment is blanked to the end of the text.
      const auto end = out.find("*/", i + 2);
      blank(out, i, end == std::string::npos ? out.size() : end + 2);
    }
  }
  // Trailing commas out.
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '"') {
      i = string_end(out, i);
    } else if (out[i] == ',') {
      // Comments are spaces by now, so a comma parted from its closing bracket only by a comment
      // is found too. This pass therefore has to come after the one above.
      std::size_t j = i + 1;
      while (j < out.size() &&
             (out[j] == ' ' || out[j] == '\t' || out[j] == '\n' || out[j] == '\r'))
        ++j;
      if (j < out.size() && (out[j] == '}' || out[j] == ']')) out[i] = ' ';
    }
  }
  return out;
}

namespace {

// What the library's message says is wrong, in the few kinds a user can act on.
SchemeError::Why json_why(std::string_view said) {
  using Why = SchemeError::Why;
  // The first match wins; a message that fits none of the tests is reported as an unexpected
  // token.
  auto has = [&](std::string_view part) { return said.find(part) != std::string_view::npos; };
  if (has("unexpected end of input")) return Why::JsonEnd;
  if (has("invalid string")) return Why::JsonString;
  if (has("invalid literal") || has("invalid number")) return Why::JsonValue;
  return Why::JsonToken;
}

}  // namespace

base::Result<std::vector<UserScheme>, SchemeError> windows_terminal(std::string_view text,
                                                                    std::string_view stem) {
  const std::string plain = plain_json(text);
  // The depth is checked before parsing, so a document nested too deep is never built.
  if (base::json_deeper_than(plain))
    return base::err(SchemeError::because("JSON", SchemeError::Why::TooDeep));
  json doc;
  try {
    doc = json::parse(plain);
  } catch (const json::parse_error& e) {
    // The library's message names its own exception class: the user gets where it stopped.
    const auto [line, column] = place_of(plain, e.byte == 0 ? 0 : e.byte - 1);
    // The library counts bytes from 1, hence the step back by one above. Offsets in `plain` equal
    // those in `text`, so the place fits the caller's text.
    return base::err(SchemeError::because("JSON", json_why(e.what()), line, column));
  } catch (const json::exception&) {
    return base::err(SchemeError::syntax_in("JSON", "not valid JSON"));
  }
  // These point into `doc`, which must not change until the loop over them is done.
  std::vector<const json*> candidates;
  if (doc.is_array()) {
    for (const auto& each : doc) candidates.push_back(&each);
  } else if (doc.is_object()) {
    // The schemes may be a bare array, the `schemes` array of a settings object, or the object
    // itself when it has no such array.
    if (const auto it = doc.find("schemes"); it != doc.end() && it->is_array()) {
      for (const auto& each : *it) candidates.push_back(&each);
    } else {
      candidates.push_back(&doc);
    }
  } else {
    return base::err(SchemeError::not_scheme());
  }
  std::vector<UserScheme> found;
  std::optional<SchemeError> last;
  for (const auto* each : candidates) {
    auto one = wt_scheme(*each, stem);
    if (one)
      found.push_back(std::move(*one));
    else
      last = one.error();
  }
  // One readable scheme is enough for success, and the errors of the others are dropped. A lone
  // candidate's own error is passed on; several failures or an empty array give the general
  // answer.
  if (!found.empty()) return found;
  if (candidates.size() == 1 && last) return base::err(*last);
  return base::err(SchemeError::not_scheme());
}

namespace {

base::Result<FileSchemes, SchemeError> read_from(std::string_view t, std::string_view extension,
                                                 std::string_view stem);

}  // namespace

base::Result<FileSchemes, SchemeError> read(std::string_view whole, std::string_view extension,
                                            std::string_view stem) {
  const std::string_view t = drop_bom_and_space(whole);
  auto r = read_from(t, extension, stem);
  if (r || r.error().line == 0) return r;
  // The readers count from where the BOM and the leading space end; the user counts the file.
  SchemeError e = r.error();
  const auto [line, column] = place_of(whole, whole.size() - t.size());
  if (e.line == 1) e.column += column - 1;
  e.line += line - 1;
  return base::err(std::move(e));
}

namespace {

base::Result<FileSchemes, SchemeError> read_from(std::string_view t, std::string_view extension,
                                                 std::string_view stem) {
  auto one = [](SchemeFormat format,
                base::Result<UserScheme, SchemeError> r) -> base::Result<FileSchemes, SchemeError> {
    if (!r) return base::err(r.error());
    return FileSchemes{format, {std::move(*r)}};
  };
  // The order of the tests matters: an XML opening beats every extension, and the yaml and toml
  // extensions beat a leading bracket.
  if (extension == "itermcolors" || t.starts_with("<?xml") || t.starts_with("<plist"))
    return one(SchemeFormat::ITerm2, iterm2(t, stem));
  if (extension == "yaml" || extension == "yml")
    return one(SchemeFormat::Alacritty, alacritty(yaml_map(t), stem));
  if (extension == "toml") {
    // Our own format is tried first, then the same text as an Alacritty theme. A TOML syntax error
    // is reported from the second attempt, by `toml_map`.
    auto own = parse(t);
    if (own) return FileSchemes{SchemeFormat::Native, {std::move(*own)}};
    auto map = toml_map(t);
    if (!map) return base::err(map.error());
    auto other = one(SchemeFormat::Alacritty, alacritty(*map, stem));
    // A colour of ours that is no colour says the file is ours: that is what to mend.
    if (!other && other.error().kind == SchemeError::Kind::NotScheme &&
        own.error().kind == SchemeError::Kind::Invalid)
      return base::err(own.error());
    return other;
  }
  if (extension == "json" || t.starts_with('{') || t.starts_with('[')) {
    auto all = windows_terminal(t, stem);
    if (!all) return base::err(all.error());
    return FileSchemes{SchemeFormat::WindowsTerminal, std::move(*all)};
  }
  // Neither extension nor opening told the kind, so the line beginnings decide. `color` needs a
  // digit after it, as in `color0`, to count. Palette lines win when both kinds occur.
  bool palette = false, color = false;
  for (auto line : text::lines(t)) {
    line = trim(line);
    if (line.size() > 6 && line.starts_with("palette")) palette = true;
    if (line.size() > 5 && line.starts_with("color") && line[5] >= '0' && line[5] <= '9')
      color = true;
  }
  if (palette) return one(SchemeFormat::PaletteLines, palette_lines(t, stem));
  if (color) return one(SchemeFormat::Kitty, kitty(t, stem));
  return base::err(SchemeError::not_scheme());
}

}  // namespace

base::Result<FileSchemes, SchemeError> read_file(const std::filesystem::path& path) {
  // The cap is counted while reading: anything that large is not a scheme.
  auto bytes = config::read_whole_file(path, kMaxSchemeBytes);
  if (!bytes && bytes.error() == EFBIG) return base::err(SchemeError::not_scheme());
  // The code goes along with the text because `error_text` prefers it.
  if (!bytes)
    return base::err(SchemeError::io(config::read_error_text(bytes.error()), bytes.error()));
  const std::string text = base::lossy_utf8(*bytes);
  const std::string stem = base::lossy_utf8(path.has_filename() ? path.stem().string() : "");
  std::string ext = path.has_filename() ? path.extension().string() : "";
  // `extension()` keeps the dot, which `read` does not expect.
  if (ext.starts_with('.')) ext.erase(0, 1);
  return read(text, lower(base::lossy_utf8(ext)), stem);
}

std::string to_windows_terminal(const UserScheme& s) {
  // Keeps the members in the order they are set here, where plain `json` would sort them by name.
  nlohmann::ordered_json j;
  j["name"] = s.name;
  j["background"] = color_hex(s.background);
  j["foreground"] = color_hex(s.foreground);
  j["cursorColor"] = color_hex(s.cursor);
  j["selectionBackground"] = color_hex(s.selection);
  for (std::size_t i = 0; i < 16; ++i) j[WT_ANSI[i]] = color_hex(s.ansi[i]);
  // With `replace`, invalid UTF-8 in the name becomes replacement characters; the library's
  // default would throw.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace tarnwick::schemes::formats
