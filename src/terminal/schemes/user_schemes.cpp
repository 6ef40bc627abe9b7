/*
 * Keeps two stores for the whole process: a list of made terminal schemes that only grows, and a
 * registry of the user schemes now on offer, whose entries point into that list. `load` turns each
 * accepted scheme into a listed one through `make` and only then takes the registry's lock to swap
 * the finished entries in. Lookups work on copies: `all` puts the built-in schemes behind the user
 * ones, and `find` and `name_taken` walk the result.
 */
#include "terminal/schemes/user_schemes.hpp"

#include <deque>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "base/log.hpp"
#include "terminal/schemes/names.hpp"
#include "terminal/schemes/scheme_files.hpp"

namespace tarnwick::user_schemes {

namespace {

// `intern` sets the scheme's id and name from the strings kept here, so their text lasts as long
// as the scheme and not just as long as the caller's.
struct Made {
  theme::TerminalScheme scheme;
  std::string id, name;
};

std::mutex made_mutex;
// A deque never moves what it holds, so references stay valid as it grows.
std::deque<Made>& made() {
  static std::deque<Made> list;
  return list;
}

struct Registry {
  std::vector<Entry> entries;
  std::vector<std::pair<std::filesystem::path, SchemeError>> failures;
  std::optional<std::filesystem::path> dir;
};

std::shared_mutex registry_mutex;
Registry& registry() {
  static Registry r;
  return r;
}

// The name between double quotes, with quotes, backslashes and control characters escaped, so
// a log line always shows where a name begins and ends.
std::string escaped_name(std::string_view name) {
  std::string out = "\"";
  // Unsigned, because as a signed char the bytes of UTF-8 letters would be negative and fall under
  // the `c < 0x20` test.
  for (unsigned char c : name) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      out += fmt::format("\\u{{{:x}}}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool builtin_name(std::string_view name) {
  for (const auto* s : theme::BUILTIN_SCHEMES)
    if (schemes::same_name(s->name, name)) return true;
  return false;
}

theme::Color opaque(uint32_t rgb) { return theme::Color::rgb(rgb & 0xFFFFFF); }

// Leaves the id out; `make` compares that itself.
bool same_colours(const theme::TerminalScheme& a, const theme::TerminalScheme& b) {
  return a.name == b.name && a.light == b.light && a.background == b.background &&
         a.foreground == b.foreground && a.cursor == b.cursor && a.selection == b.selection &&
         a.ansi == b.ansi;
}

}  // namespace

// Appends on every call without looking for an equal scheme; that search is in `make`.
const theme::TerminalScheme& intern(const theme::TerminalScheme& scheme) {
  std::lock_guard lock(made_mutex);
  auto& m = made().emplace_back(Made{scheme, std::string(scheme.id), std::string(scheme.name)});
  m.scheme.id = m.id;
  m.scheme.name = m.name;
  return m.scheme;
}

const theme::TerminalScheme& make(const UserScheme& user) {
  const std::string id = "user:" + user.name;
  theme::TerminalScheme want;
  want.id = id;
  want.name = user.name;
  for (std::size_t i = 0; i < 16; ++i) want.ansi[i] = opaque(user.ansi[i]);
  want.background = opaque(user.background);
  want.foreground = opaque(user.foreground);
  want.cursor = opaque(user.cursor);
  want.selection = opaque(user.selection);
  want.light = user.appearance == schemes::Shade::Light;
  {
    // The inner block releases the lock before `intern`, which takes the same mutex and would
    // otherwise block on it.
    std::lock_guard lock(made_mutex);
    for (const auto& m : made())
      if (m.scheme.id == want.id && same_colours(m.scheme, want)) return m.scheme;
  }
  return intern(want);
}

// `value` holds the colour above a low alpha byte, so 0x1E1E2EFF becomes 0x1E1E2E and the alpha is
// dropped.
UserScheme to_user(const theme::TerminalScheme& s) {
  UserScheme u;
  u.name = std::string(s.name);
  u.appearance = s.light ? schemes::Shade::Light : schemes::Shade::Dark;
  auto rgb = [](theme::Color c) { return c.value >> 8; };
  for (std::size_t i = 0; i < 16; ++i) u.ansi[i] = rgb(s.ansi[i]);
  u.background = rgb(s.background);
  u.foreground = rgb(s.foreground);
  u.cursor = rgb(s.cursor);
  u.selection = rgb(s.selection);
  return u;
}

void load(const std::filesystem::path& folder) {
  auto loaded = schemes::load_all(folder);
  for (const auto& [path, error] : loaded.problems)
    log::warn("scheme file {}: {}", path.string(), error.text());
  std::vector<Entry> list;
  for (auto& user : loaded.schemes) {
    // User schemes come first in `all`, so one with a built-in name would hide the built-in scheme
    // from `find`.
    if (builtin_name(user.name)) {
      log::warn("scheme {} has a built-in scheme's name; ignored", escaped_name(user.name));
      continue;
    }
    const auto& scheme = make(user);
    list.push_back(Entry{&scheme, std::move(user)});
  }
  // Taken after the slow file reading. The old entries and failures leave in `list` and `loaded`,
  // which are destroyed after the lock is released.
  std::unique_lock lock(registry_mutex);
  auto& r = registry();
  r.dir = folder;
  r.entries.swap(list);
  r.failures.swap(loaded.problems);
}

std::optional<std::filesystem::path> dir() {
  std::shared_lock lock(registry_mutex);
  return registry().dir;
}

std::vector<Entry> entries() {
  std::shared_lock lock(registry_mutex);
  return registry().entries;
}

std::vector<std::pair<std::filesystem::path, SchemeError>> failures() {
  std::shared_lock lock(registry_mutex);
  return registry().failures;
}

void replace(std::vector<Entry> list) {
  std::unique_lock lock(registry_mutex);
  registry().entries.swap(list);
}

// Schemes already handed out stay valid, since the made list is not touched.
void clear() {
  std::unique_lock lock(registry_mutex);
  registry() = Registry{};
}

std::vector<const theme::TerminalScheme*> all() {
  const auto user = entries();
  std::vector<const theme::TerminalScheme*> list;
  list.reserve(user.size() + theme::BUILTIN_SCHEMES.size());
  for (const auto& e : user)
    if (e.scheme) list.push_back(e.scheme);
  list.insert(list.end(), theme::BUILTIN_SCHEMES.begin(), theme::BUILTIN_SCHEMES.end());
  return list;
}

// Name and id are both tested on one scheme before the next, so the order of `all` decides between
// matches.
const theme::TerminalScheme* find(std::string_view text) {
  text = schemes::trim(text);
  if (text.empty()) return nullptr;
  for (const auto* s : all())
    if (schemes::same_name(s->name, text) || schemes::same_name(s->id, text)) return s;
  return nullptr;
}

bool name_taken(std::string_view name, std::optional<std::string_view> own) {
  name = schemes::trim(name);
  for (const auto* s : all()) {
    if (!schemes::same_name(s->name, name)) continue;
    if (own && schemes::same_name(s->name, *own)) continue;
    return true;
  }
  return false;
}

// Searches user entries only, so a built-in name gives none. Unlike in `find`, the name is not
// trimmed here.
std::optional<std::filesystem::path> file_of(std::string_view name) {
  for (const auto& e : entries())
    if (schemes::same_name(e.user.name, name)) return e.user.file;
  return std::nullopt;
}

}  // namespace tarnwick::user_schemes
