/*
 * Turns scheme files into `UserScheme` values and back, and picks names that do not collide.
 * Loading reads each TOML file whole, checks its encoding, parses it and stamps the path on the
 * result; saving uses that path to tell an overwrite from a move to a new name. A file that fails
 * becomes an entry in the problem list while the rest still load.
 */
#include "terminal/schemes/scheme_files.hpp"

#include <toml++/toml.h>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "base/utf8.hpp"
#include "config/durable.hpp"
#include "config/location.hpp"
#include "config/read_file.hpp"
#include "config/toml_parse.hpp"
#include "config/toml_text.hpp"
#include "terminal/schemes/colors.hpp"
#include "terminal/schemes/names.hpp"

namespace tarnwick::schemes {

namespace fs = std::filesystem;

namespace {

// Absent, not a string and not a colour all come back empty here; `parse` passes presence on
// separately, which is what tells a wrong colour from a missing one.
std::optional<uint32_t> color_of(const toml::node* node) {
  if (!node) return std::nullopt;
  const auto* s = node->as_string();
  return s ? parse_color(s->get()) : std::nullopt;
}

std::optional<std::string> text_of(const toml::table& doc, const char* key) {
  const auto* s = doc.get(key) ? doc.get(key)->as_string() : nullptr;
  if (!s) return std::nullopt;
  return s->get();
}

// Folds non-ASCII letters as well, unlike `same_name`, so this key serves for ordering and not for
// deciding whether two names are the same.
std::string lower_key(const std::string& name) {
  return QString::fromStdString(name).toLower().toStdString();
}

// A path counts as free whenever the file system cannot tell what is there.
bool occupied(const fs::path& p) {
  std::error_code ec;
  // The link itself is looked at, not its target, so a dangling symbolic link still takes its
  // name.
  const auto status = fs::symlink_status(p, ec);
  return !ec && status.type() != fs::file_type::not_found;
}

bool same_path(const std::optional<fs::path>& own, const fs::path& p) {
  if (!own) return false;
  return std::equal(own->begin(), own->end(), p.begin(), p.end());
}

}  // namespace

base::Result<std::string, SchemeError> read_whole(const fs::path& path) {
  auto read = config::read_whole_file(path, kMaxSchemeBytes);
  if (!read) return base::err(SchemeError::io(config::read_error_text(read.error()), read.error()));
  return std::move(*read);
}

fs::path dir(const fs::path& data_dir) { return data_dir / "schemes"; }

std::string file_name(std::string_view name) {
  name = trim(name);
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // In UTF-8 these controls are the byte 0xC2 and one of 0x80 to 0x9F, so U+0085 (C2 85) becomes
    // a single "_". The length test comes first so that nothing is read past a lone 0xC2 at the
    // end.
    const bool c1 = c == 0xC2 && i + 1 < name.size() &&
                    static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(name[i + 1]) <= 0x9F;
    if (c1) {  // U+0080 to U+009F
      out += '_';
      ++i;
      continue;
    }
    const bool bad =
        c < 0x20 || c == 0x7F ||
        std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos;
    out += bad ? '_' : static_cast<char>(c);
  }
  // File names end at 255 bytes: a long display name keeps its start, whole characters only,
  // with room left for " (12).toml".
  constexpr std::size_t kMaxStem = 200;
  if (out.size() > kMaxStem) {
    // `out[cut]` is the first byte dropped. If it continues a character, the cut moves back to
    // that character's start: with a three-byte one at 199 to 201 it goes from 200 to 199 and the
    // character is left out whole.
    std::size_t cut = kMaxStem;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  // Trimming follows the cut because the cut can leave a space or dot at the end. A name such as
  // "..." is used up entirely and takes the fallback below.
  auto dot_or_space = [](char c) { return c == '.' || c == ' '; };
  while (!out.empty() && dot_or_space(out.front())) out.erase(out.begin());
  while (!out.empty() && dot_or_space(out.back())) out.pop_back();
  if (out.empty()) out = "scheme";
  return out + ".toml";
}

std::string to_toml(const UserScheme& s) {
  std::string t = "# Tarnwick Terminal 终端配色 / terminal color scheme\n";
  t += "name = " + config::toml_text::quote(s.name) + "\n";
  t += std::string("appearance = \"") + (s.appearance == Shade::Light ? "light" : "dark") +
       "\"   # dark | light\n";
  if (s.based_on) t += "based_on = " + config::toml_text::quote(*s.based_on) + "\n";
  if (s.source) t += "source = " + config::toml_text::quote(*s.source) + "\n";
  t += "\n";
  t += "background = \"" + color_hex(s.background) + "\"\n";
  t += "foreground = \"" + color_hex(s.foreground) + "\"\n";
  t += "cursor = \"" + color_hex(s.cursor) + "\"\n";
  t += "selection = \"" + color_hex(s.selection) + "\"\n";
  t += "# black, red, green, yellow, blue, magenta, cyan, white; then the bright ones\n";
  t += "ansi = [\n";
  for (std::size_t row = 0; row < 2; ++row) {
    t += "   ";
    for (std::size_t i = 0; i < 8; ++i) t += " \"" + color_hex(s.ansi[row * 8 + i]) + "\",";
    t += "\n";
  }
  t += "]\n";
  return t;
}

base::Result<UserScheme, SchemeError> parse(std::string_view text) {
  toml::table doc;
  try {
    doc = config::toml_read::parse(text);
  } catch (const toml::parse_error& e) {
    return base::err(SchemeError::of_toml(config::toml_read::fault_of(e)));
  }
  Found found;
  auto given = [](const toml::node* n) { return Given::of(n != nullptr, color_of(n)); };
  found.background = given(doc.get("background"));
  found.foreground = given(doc.get("foreground"));
  found.cursor = given(doc.get("cursor"));
  found.selection = given(doc.get("selection"));
  if (const auto* node = doc.get("ansi"); node && node->as_array()) {
    const auto& list = *node->as_array();
    // Entries past the sixteenth are ignored, and a shorter list leaves the remaining colours as
    // not given.
    for (std::size_t i = 0; i < 16 && i < list.size(); ++i) found.ansi[i] = given(list.get(i));
  }
  std::optional<std::string> name = text_of(doc, "name");
  if (name && trim(*name).empty()) name.reset();
  // The colours are judged before the name, so a file lacking both reports the colour; an empty
  // name is passed in the meantime.
  auto scheme = found.finish(name ? *name : std::string());
  if (!scheme) return scheme;
  if (!name) return base::err(SchemeError::missing("name"));
  // A line break or other control character would break every line the name is shown on.
  for (const char c : trim(*name))
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return base::err(SchemeError::name_control());
  if (auto look = text_of(doc, "appearance")) {
    if (*look == "dark") scheme->appearance = Shade::Dark;
    if (*look == "light") scheme->appearance = Shade::Light;
  }
  scheme->based_on = text_of(doc, "based_on");
  scheme->source = text_of(doc, "source");
  return scheme;
}

base::Result<fs::path, config::IoError> save(const fs::path& folder, const UserScheme& scheme) {
  std::error_code ec;
  if (auto made = config::location::make_private_dirs(folder); !made)
    return base::err(made.error());
  const std::string first = file_name(scheme.name);
  std::string stem = first;
  while (stem.ends_with(".toml")) stem.resize(stem.size() - 5);
  fs::path chosen = folder / first;
  // The scheme's own file ends the search even though it exists, so saving under an unchanged name
  // overwrites it. For a new "Nord" with "Nord.toml" taken, the next try is "Nord (2).toml".
  for (unsigned n = 2; !same_path(scheme.file, chosen) && occupied(chosen); ++n)
    chosen = folder / (stem + " (" + std::to_string(n) + ").toml");
  auto written = config::durable::replace(chosen, to_toml(scheme));
  if (!written) return base::err(written.error());
  // The old file goes only after the new one is written, so a failed write leaves the earlier copy
  // in place.
  if (scheme.file && !same_path(scheme.file, chosen)) {
    fs::remove(*scheme.file, ec);  // best effort: the scheme is saved either way
    config::durable::sync_dir(scheme.file->parent_path());
  }
  return chosen;
}

Loaded load_all(const fs::path& folder) {
  Loaded out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return out;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path path = it->path();
    if (path.extension() != ".toml") continue;
    auto bytes = read_whole(path);
    if (!bytes) {
      out.problems.emplace_back(path, bytes.error());
      continue;
    }
    const std::string& text = *bytes;
    if (!base::valid_utf8(text)) {
      out.problems.emplace_back(path,
                                SchemeError::io("stream did not contain valid UTF-8", EILSEQ));
      continue;
    }
    auto scheme = parse(text);
    if (!scheme) {
      out.problems.emplace_back(path, scheme.error());
      continue;
    }
    scheme->file = path;
    out.schemes.push_back(std::move(*scheme));
  }
  // The keys are worked out once per scheme rather than in each comparison. Schemes with equal
  // keys stay in listing order, as the sort is stable.
  std::vector<std::pair<std::string, UserScheme>> keyed;
  keyed.reserve(out.schemes.size());
  for (auto& s : out.schemes) keyed.emplace_back(lower_key(s.name), std::move(s));
  // UTF-8 bytes compare in code-point order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  out.schemes.clear();
  for (auto& [_, s] : keyed) out.schemes.push_back(std::move(s));
  return out;
}

std::string unique_name(std::string_view name, const std::vector<std::string>& chosen,
                        const std::function<bool(std::string_view)>& usable) {
  const std::string base(trim(name));
  auto accepted = [&](const std::string& candidate) {
    for (const auto& c : chosen)
      if (same_name(c, candidate)) return false;
    return usable(candidate);
  };
  if (accepted(base)) return base;
  // The number is added to the base, never to the last candidate: "Nord", "Nord (2)", "Nord (3)".
  // There is no upper limit, so `usable` has to accept some candidate for this to return.
  for (uint32_t n = 2;; ++n) {
    std::string candidate = base + " (" + std::to_string(n) + ")";
    if (accepted(candidate)) return candidate;
  }
}

}  // namespace tarnwick::schemes
