/*
 * Turns the texts of the profile form into a stored profile and edits the lists kept beside it:
 * order, hidden ids and the default. form_of() fills a form from a profile; save_form() goes the
 * other way, checking the texts before it picks an id and replaces or appends. The functions keep
 * no state of their own: they change the LocalTerminal passed in and leave redrawing to the
 * caller.
 */
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <set>

#include "session/startup.hpp"
#include "terminal/settings/local_terminal.hpp"

namespace tarnwick::settings::local_terminal {

namespace {

using K = i18n::Key;

std::string trimmed(const std::string& s) {
  return QString::fromStdString(s).trimmed().toStdString();
}

// The number of an id "custom-N" (an optional "+", digits, leading zeros allowed, 32 bits).
std::optional<std::uint32_t> custom_number(std::string_view id) {
  // "custom-007" gives 7 and "custom-+3" gives 3; "custom-" and "custom-4x" give none.
  constexpr std::string_view prefix = "custom-";
  if (!id.starts_with(prefix)) return std::nullopt;
  id.remove_prefix(prefix.size());
  if (id.starts_with('+')) id.remove_prefix(1);
  if (id.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : id) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    // Testing after each digit also keeps the 64-bit sum from overflowing, however long the id is.
    if (n > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

}  // namespace

std::optional<Env> parse_env(std::string_view text) {
  Env out;
  const QStringList lines =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split(u'\n');
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    // The first "=" splits the line, so "A=b=c" gives A the value "b=c". Spaces right after it
    // stay in the value, while those at the line's end were trimmed above.
    const auto eq = line.indexOf(u'=');
    if (eq < 0) return std::nullopt;
    const QString name = line.left(eq).trimmed();
    if (name.isEmpty() ||
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.isSpace(); }))
      return std::nullopt;
    out.emplace_back(name.toStdString(), line.mid(eq + 1).toStdString());
  }
  return out;
}

std::string new_profile_id(const std::vector<config::settings::LocalProfile>& own) {
  std::set<std::uint32_t> used;
  for (const auto& p : own) {
    if (auto n = custom_number(p.id)) used.insert(*n);
  }
  if (used.empty()) return "custom-1";
  // Gaps are not filled while there is room above: 1, 2 and 7 in use give "custom-8".
  if (*used.rbegin() < UINT32_MAX) return "custom-" + std::to_string(*used.rbegin() + 1);
  // The numbers ran out at the top: take a gap, since saving under a taken id replaces it.
  std::uint64_t n = 1;
  // The set is sorted, so the first number above `n` reveals a gap: with 1, 2 and 4294967295 in
  // use, `n` stops at 3.
  for (auto u : used) {
    if (u > n) break;
    if (u == n) ++n;
  }
  return "custom-" + std::to_string(n);
}

// `to` is the place in the finished list: moving 0 to 2 turns a, b, c, d into b, c, a, d.
bool move_profile(config::settings::LocalTerminal& s, const std::vector<std::string>& ids,
                  std::size_t from, std::size_t to) {
  if (from >= ids.size() || to >= ids.size() || from == to) return false;
  std::vector<std::string> order = ids;
  std::string moved = std::move(order[from]);
  order.erase(order.begin() + static_cast<std::ptrdiff_t>(from));
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
  s.order = std::move(order);
  return true;
}

void toggle_profile(config::settings::LocalTerminal& s, const std::string& id) {
  auto it = std::find(s.hidden.begin(), s.hidden.end(), id);
  if (it != s.hidden.end()) {
    s.hidden.erase(it);
  } else {
    s.hidden.push_back(id);
  }
}

// The order and the default are cleared of the id as well, since new_profile_id() may hand it out
// again.
void delete_profile(config::settings::LocalTerminal& s, const std::string& id) {
  std::erase_if(s.profiles, [&](const auto& p) { return p.id == id; });
  std::erase(s.order, id);
  if (s.default_profile == id) s.default_profile.clear();
}

LocalForm form_of(std::optional<std::string> editing,
                  const std::optional<session::local::Profile>& from) {
  LocalForm f;
  if (from) {
    f.name = editing ? from->name : i18n::tf(K::settings_local_copy_name, {{"name", from->name}});
    f.command = from->command;
    f.dir = from->dir
                ? QString::fromUtf8(from->dir->data(), static_cast<qsizetype>(from->dir->size()))
                      .toStdString()
                : std::string();
    for (std::size_t i = 0; i < from->env.size(); ++i) {
      // One pair a line, the form parse_env() reads back on saving.
      if (i) f.env += '\n';
      f.env += from->env[i].first + "=" + from->env[i].second;
    }
    f.startup = from->startup;
    f.icon = from->icon.empty() ? "terminal" : from->icon;
  }
  f.editing = std::move(editing);
  return f;
}

// Every check comes before the first write, so a complaint leaves the settings untouched.
std::optional<i18n::Key> save_form(const LocalForm& form, config::settings::LocalTerminal& s) {
  const std::string name = trimmed(form.name);
  const std::string command = trimmed(form.command);
  if (name.empty() || command.empty()) return K::settings_local_missing;
  auto env = parse_env(form.env);
  if (!env) return K::settings_local_bad_env;
  config::settings::LocalProfile p;
  p.id = form.editing ? *form.editing : new_profile_id(s.profiles);
  p.name = name;
  p.command = command;
  p.dir = trimmed(form.dir);
  p.icon = form.icon;
  p.env = std::move(*env);
  p.startup = session::startup::clean(form.startup);
  auto it = std::find_if(s.profiles.begin(), s.profiles.end(),
                         [&](const auto& o) { return o.id == p.id; });
  // An edited profile keeps its place. If it was deleted while the form was open, it is appended
  // again under its old id.
  if (it != s.profiles.end()) {
    *it = std::move(p);
  } else {
    s.profiles.push_back(std::move(p));
  }
  return std::nullopt;
}

}  // namespace tarnwick::settings::local_terminal
