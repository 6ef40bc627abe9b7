#include "terminal/schemes/formats.hpp"

#include <QString>
#include <nlohmann/json.hpp>
#include <system_error>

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

// Deeper documents are refused before the JSON reader sees them.
constexpr int MAX_JSON_DEPTH = 128;

std::string lower(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .toLower()
      .toStdString();
}

std::string_view drop_bom_and_space(std::string_view t) {
  while (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
  return trim_front(t);
}

bool json_too_deep(std::string_view t) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > MAX_JSON_DEPTH) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

base::Result<UserScheme, SchemeError> wt_scheme(const json& value, std::string_view stem) {
  Found found;
  std::string name(stem);
  if (value.is_object()) {
    auto colour = [&](const char* key) -> std::optional<uint32_t> {
      const auto it = value.find(key);
      if (it == value.end() || !it->is_string()) return std::nullopt;
      return parse_color(it->get_ref<const std::string&>());
    };
    found.background = colour("background");
    found.foreground = colour("foreground");
    found.cursor = colour("cursorColor");
    found.selection = colour("selectionBackground");
    for (std::size_t i = 0; i < 16; ++i) found.ansi[i] = colour(WT_ANSI[i]);
    if (const auto it = value.find("name"); it != value.end() && it->is_string()) {
      const auto& own = it->get_ref<const std::string&>();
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
  return "Tarnwick";
}

namespace {

// Copies the JSON string that opens at `i` as it is, escapes included, and leaves `i` on its
// closing quote (or at the end of an unclosed one), so neither pass below looks inside strings.
void copy_string(const std::string& in, std::size_t& i, std::string& out) {
  out += in[i];
  for (++i; i < in.size(); ++i) {
    out += in[i];
    if (in[i] == '\\' && i + 1 < in.size()) {
      out += in[++i];
    } else if (in[i] == '"') {
      break;
    }
  }
}

}  // namespace

std::string plain_json(std::string_view text) {
  std::string joined;
  bool first = true;
  for (auto line : text::lines(text)) {
    if (trim(line).starts_with('#')) continue;
    if (!first) joined += '\n';
    joined += line;
    first = false;
  }
  // Comments out, strings copied as they are.
  std::string bare;
  bare.reserve(joined.size());
  for (std::size_t i = 0; i < joined.size(); ++i) {
    const char c = joined[i];
    if (c == '"') {
      copy_string(joined, i, bare);
    } else if (c == '/' && i + 1 < joined.size() && joined[i + 1] == '/') {
      while (i < joined.size() && joined[i] != '\n') ++i;
      if (i < joined.size()) bare += '\n';
    } else if (c == '/' && i + 1 < joined.size() && joined[i + 1] == '*') {
      const auto end = joined.find("*/", i + 2);
      i = end == std::string::npos ? joined.size() : end + 1;
    } else {
      bare += c;
    }
  }
  // Trailing commas out.
  std::string out;
  out.reserve(bare.size());
  for (std::size_t i = 0; i < bare.size(); ++i) {
    const char c = bare[i];
    if (c == '"') {
      copy_string(bare, i, out);
      continue;
    }
    if (c == ',') {
      std::size_t j = i + 1;
      while (j < bare.size() &&
             (bare[j] == ' ' || bare[j] == '\t' || bare[j] == '\n' || bare[j] == '\r'))
        ++j;
      if (j < bare.size() && (bare[j] == '}' || bare[j] == ']')) continue;
    }
    out += c;
  }
  return out;
}

base::Result<std::vector<UserScheme>, SchemeError> windows_terminal(std::string_view text,
                                                                    std::string_view stem) {
  const std::string plain = plain_json(text);
  if (json_too_deep(plain)) return base::err(SchemeError::syntax("nested too deeply"));
  json doc;
  try {
    doc = json::parse(plain);
  } catch (const json::exception& e) {
    return base::err(SchemeError::syntax(e.what()));
  }
  std::vector<const json*> candidates;
  if (doc.is_array()) {
    for (const auto& each : doc) candidates.push_back(&each);
  } else if (doc.is_object()) {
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
  if (!found.empty()) return found;
  if (candidates.size() == 1 && last) return base::err(*last);
  return base::err(SchemeError::not_scheme());
}

base::Result<FileSchemes, SchemeError> read(std::string_view whole, std::string_view extension,
                                            std::string_view stem) {
  const std::string_view t = drop_bom_and_space(whole);
  auto one = [](SchemeFormat format,
                base::Result<UserScheme, SchemeError> r) -> base::Result<FileSchemes, SchemeError> {
    if (!r) return base::err(r.error());
    return FileSchemes{format, {std::move(*r)}};
  };
  if (extension == "itermcolors" || t.starts_with("<?xml") || t.starts_with("<plist"))
    return one(SchemeFormat::ITerm2, iterm2(t, stem));
  if (extension == "yaml" || extension == "yml")
    return one(SchemeFormat::Alacritty, alacritty(yaml_map(t), stem));
  if (extension == "toml") {
    if (auto own = parse(t)) return FileSchemes{SchemeFormat::Native, {std::move(*own)}};
    auto map = toml_map(t);
    if (!map) return base::err(map.error());
    return one(SchemeFormat::Alacritty, alacritty(*map, stem));
  }
  if (extension == "json" || t.starts_with('{') || t.starts_with('[')) {
    auto all = windows_terminal(t, stem);
    if (!all) return base::err(all.error());
    return FileSchemes{SchemeFormat::WindowsTerminal, std::move(*all)};
  }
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

base::Result<FileSchemes, SchemeError> read_file(const std::filesystem::path& path) {
  // The cap is counted while reading: anything that large is not a scheme.
  auto bytes = config::read_whole_file(path, kMaxSchemeBytes);
  if (!bytes && bytes.error() == EFBIG) return base::err(SchemeError::not_scheme());
  if (!bytes) return base::err(SchemeError::io(config::read_error_text(bytes.error())));
  const std::string text = base::lossy_utf8(*bytes);
  const std::string stem = base::lossy_utf8(path.has_filename() ? path.stem().string() : "");
  std::string ext = path.has_filename() ? path.extension().string() : "";
  if (ext.starts_with('.')) ext.erase(0, 1);
  return read(text, lower(base::lossy_utf8(ext)), stem);
}

std::string to_windows_terminal(const UserScheme& s) {
  nlohmann::ordered_json j;
  j["name"] = s.name;
  j["background"] = color_hex(s.background);
  j["foreground"] = color_hex(s.foreground);
  j["cursorColor"] = color_hex(s.cursor);
  j["selectionBackground"] = color_hex(s.selection);
  for (std::size_t i = 0; i < 16; ++i) j[WT_ANSI[i]] = color_hex(s.ansi[i]);
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace tarnwick::schemes::formats
