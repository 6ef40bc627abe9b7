/*
 * Merges the detected shells and the user's own profiles into one list, turns a profile into a
 * launch request, and quotes dropped file paths for the shell it runs. The list is built afresh on
 * each request, and lookups pick from its visible part, so a hidden profile is not found by id or
 * taken as the default. For dropped paths the profile's command line decides the quoting style,
 * except that a WSL profile gets Linux paths in POSIX quotes. No state is kept between calls.
 */
#include "session/local_profiles.hpp"

#include <algorithm>
#include <array>

#include "base/log.hpp"
#include "config/location.hpp"
#include "config/utf8.hpp"
#include "pty/cmdline.hpp"
#include "session/utf8.hpp"

namespace tarnwick::session::local {

namespace {

// The size must equal the number of names: a larger one would leave empty views at the end, and an
// empty name would then pass as an icon.
constexpr std::array<std::string_view, 35> kIcons = {
    "globe",    "home",     "server", "monitor", "cpu",      "gauge",    "chart",
    "activity", "database", "box",    "cloud",   "terminal", "code",     "branch",
    "bug",      "book",     "file",   "folder",  "list",     "calendar", "clock",
    "mail",     "chat",     "bell",   "users",   "link",     "pin",      "shield",
    "key",      "lock",     "star",   "bolt",    "sparkle",  "search",   "image"};

// Changes only A to Z, so the bytes of multi-byte UTF-8 characters stay intact.
std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string trim_ascii(std::string_view s) {
  const char* ws = " \t\r\n\v\f";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(ws);
  return std::string(s.substr(b, e - b + 1));
}

bool starts_wsl(std::string_view command) {
  auto words = pty::cmdline::split(command);
  // A command line that cannot be split gives an empty word and so does not count as WSL.
  std::string first = words ? lower_ascii(words->front()) : std::string();
  return first == "wsl" || first.ends_with("wsl.exe");
}

// Skips Unicode white space from `pos`; returns where it stopped.
size_t skip_space(std::string_view s, size_t pos) {
  while (pos < s.size()) {
    size_t p = pos;
    bool incomplete;
    if (!utf8::is_space(utf8::next(s, p, incomplete)) || incomplete) break;
    pos = p;
  }
  return pos;
}

// The program token of a command line and the text after it, the way cmd.exe and PowerShell
// read the first word: quoted up to the next quote, else up to the first white space.
std::pair<std::string, std::string> program_token(std::string_view command) {
  size_t pos = skip_space(command, 0);
  std::string_view s = command.substr(pos);
  if (s.empty()) return {};
  if (s.front() == '"') {
    auto end = s.find('"', 1);
    // With no closing quote, everything after the opening one is the program.
    if (end == std::string_view::npos) return {std::string(s.substr(1)), {}};
    return {std::string(s.substr(1, end - 1)), std::string(s.substr(end + 1))};
  }
  size_t p = 0;
  while (p < s.size()) {
    size_t q = p;
    bool incomplete;
    char32_t c = utf8::next(s, q, incomplete);
    if (utf8::is_space(c) && !incomplete)
      return {std::string(s.substr(0, p)), std::string(s.substr(q))};
    if (incomplete) break;
    p = q;
  }
  return {std::string(s), {}};
}

// Walks the switches from left to right, and the last /v:on or /v:off before /c, /k or /r counts.
// Thus "/v:on /c dir" gives true and "/c dir /v:on" gives false, as the text after /c belongs to
// the command to run.
bool delayed_expansion(std::string_view rest) {
  bool on = false;
  size_t pos = 0;
  while (true) {
    pos = skip_space(rest, pos);
    if (pos >= rest.size()) return on;
    size_t end = pos;
    while (end < rest.size()) {
      size_t q = end;
      bool incomplete;
      if (utf8::is_space(utf8::next(rest, q, incomplete)) && !incomplete) break;
      end = incomplete ? rest.size() : q;
    }
    std::string_view word = rest.substr(pos, end - pos);
    // Switches may be written together, so each word is cut at its slashes: "/v:on/c" gives an
    // empty piece, "v:on" and "c".
    size_t start = 0;
    while (start <= word.size()) {
      size_t slash = word.find('/', start);
      std::string piece =
          lower_ascii(word.substr(start, slash == std::string_view::npos ? slash : slash - start));
      if (piece == "v:on")
        on = true;
      else if (piece == "v:off")
        on = false;
      else if (piece == "c" || piece == "k" || piece == "r")
        return on;
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    pos = end;
  }
}

bool has_control(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    bool incomplete;
    char32_t c = utf8::next(text, pos, incomplete);
    if (incomplete) return false;
    if (utf8::is_control(c)) return true;
  }
  return false;
}

std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // Moves past the inserted text, which may contain the searched text itself, as in posix_quote;
    // searching it again would never end.
    pos += to.size();
  }
  return s;
}

}  // namespace

Shells detect_shells() {
  Shells found = pty::shells::detect();
  std::string ids;
  for (const auto& f : found) {
    if (!ids.empty()) ids += ", ";
    ids += f.id;
  }
  log::info("local shells: {}", ids);
  return found;
}

Profile from_found(const pty::shells::Found& found) {
  // The values are positional and must follow the order of the fields in Profile.
  return Profile{found.id, found.name,   found.command, "terminal", {},
                 {},       std::nullopt, true,          false,      false};
}

Profile from_own(const config::settings::LocalProfile& own) {
  Profile p;
  p.id = own.id;
  p.name = own.name;
  p.command = own.command;
  p.icon = own.icon.empty() ? "terminal" : own.icon;
  p.env = own.env;
  p.startup = own.startup;
  std::string dir = trim_ascii(own.dir);
  // A blank directory stays unset, so that launch falls back to the home directory.
  if (!dir.empty()) p.dir = dir;
  p.wsl = starts_wsl(own.command);
  return p;
}

std::vector<Profile> all(const Shells& shells, const Settings& settings) {
  std::vector<Profile> list;
  for (const auto& f : shells) {
    Profile p = from_found(f);
    p.hidden =
        std::find(settings.hidden.begin(), settings.hidden.end(), p.id) != settings.hidden.end();
    list.push_back(std::move(p));
  }
  for (const auto& own : settings.profiles) list.push_back(from_own(own));
  if (!settings.order.empty()) {
    // An id not in the order gets the order's size as its key and sorts after the listed ones. The
    // stable sort keeps such profiles as they were: a, b, c with the order "b" becomes b, a, c.
    auto key = [&](const Profile& p) {
      auto it = std::find(settings.order.begin(), settings.order.end(), p.id);
      return static_cast<size_t>(it - settings.order.begin());
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const Profile& a, const Profile& b) { return key(a) < key(b); });
  }
  return list;
}

std::vector<Profile> shown(std::vector<Profile> list) {
  std::erase_if(list, [](const Profile& p) { return p.hidden; });
  return list;
}

std::optional<Profile> default_profile(const Shells& shells, const Settings& settings) {
  auto list = shown(all(shells, settings));
  if (list.empty()) return std::nullopt;
  // A default that is unset, hidden or gone falls through to the first visible profile.
  for (const auto& p : list)
    if (!settings.default_profile.empty() && p.id == settings.default_profile) return p;
  return list.front();
}

std::optional<Profile> find(const std::optional<std::string>& id, const Shells& shells,
                            const Settings& settings) {
  // Only an absent id means the default; an unknown or hidden one gives nothing.
  if (!id) return default_profile(shells, settings);
  for (auto& p : shown(all(shells, settings)))
    if (p.id == *id) return p;
  return std::nullopt;
}

pty::Launch launch(const Profile& profile, std::uint16_t cols, std::uint16_t rows,
                   const std::optional<std::filesystem::path>& home) {
  pty::Launch s;
  s.command = profile.command;
  s.env = {
      {"COLORTERM", "truecolor"}, {"TERM_PROGRAM", "TarnwickTerminal"}, {"TERM", "xterm-256color"}};
  // The profile's variables follow the built-in ones, so a name set in both is in the list twice,
  // the profile's value last.
  s.env.insert(s.env.end(), profile.env.begin(), profile.env.end());
  if (profile.dir)
    s.dir = profile.dir;
  else if (home)
    s.dir = home->string();
  s.cols = cols;
  s.rows = rows;
  return s;
}

pty::Launch launch(const Profile& profile, std::uint16_t cols, std::uint16_t rows) {
  return launch(profile, cols, rows, config::location::home_dir());
}

std::string program(std::string_view command) {
  auto words = pty::cmdline::split(command);
  if (!words) return {};
  const std::string& first = words->front();
  auto slash = first.rfind('/');
  // "/usr/bin/bash -l" gives "bash"; a word that ends in a slash is returned whole, since nothing
  // would be left after the cut.
  if (slash == std::string::npos || slash + 1 == first.size()) return first;
  return first.substr(slash + 1);
}

std::string icon_static(std::string_view name) {
  for (auto icon : kIcons)
    if (icon == name) return std::string(name);
  return "terminal";
}

// The program's name is compared without directory, case or ".exe", so "C:\Tools\PWSH.EXE" counts
// as pwsh. Any program not named here gets POSIX quoting.
QuoteStyle quote_style(std::string_view command) {
  auto [token, rest] = program_token(command);
  auto cut = token.find_last_of("\\/");
  std::string name = lower_ascii(cut == std::string::npos ? token : token.substr(cut + 1));
  if (name.ends_with(".exe")) name.resize(name.size() - 4);
  if (name == "powershell" || name == "pwsh") return QuoteStyle::PowerShell;
  if (name == "cmd") return delayed_expansion(rest) ? QuoteStyle::CmdDelayed : QuoteStyle::Cmd;
  return QuoteStyle::Posix;
}

base::Result<std::string, Refused> dropped(const std::vector<std::filesystem::path>& paths,
                                           const Profile& profile) {
  std::vector<std::string> texts;
  for (const auto& p : paths) {
    std::string text = config::lossy_utf8(p.native());
    // One path with a control character refuses the whole drop, so no part of it is handed over. A
    // line feed, for example, could run the command line early.
    if (has_control(text)) return base::err(Refused{text});
    texts.push_back(std::move(text));
  }
  QuoteStyle style = quote_style(profile.command);
  // With delayed expansion on, cmd takes carets away in that pass only when a "!" is present.
  // Without one, the doubled carets would stay in the path, so escaping is switched on only if a
  // dropped path has a "!".
  bool escape_bang = style == QuoteStyle::CmdDelayed &&
                     std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
                       return t.find('!') != std::string::npos;
                     });
  std::string out;
  for (const auto& t : texts) {
    if (!out.empty()) out += ' ';
    // The text is read by a shell inside Linux, so the style found from the Windows command line
    // is not used.
    if (profile.wsl) {
      out += posix_quote(wsl_path(t));
      continue;
    }
    switch (style) {
      case QuoteStyle::Cmd:
      case QuoteStyle::CmdDelayed: out += cmd_quote(t, escape_bang); break;
      case QuoteStyle::PowerShell: out += powershell_quote(t); break;
      case QuoteStyle::Posix: out += posix_quote(t); break;
    }
  }
  return out;
}

std::string posix_quote(std::string_view text) {
  auto safe = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._-+:@%=").find(c) != std::string_view::npos;
  };
  // An empty text needs quotes too, or the argument would vanish.
  if (!text.empty() && std::all_of(text.begin(), text.end(), safe)) return std::string(text);
  // Nothing can be escaped inside single quotes, so each quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  return "'" + replace_all(std::string(text), "'", "'\\''") + "'";
}

std::string powershell_quote(std::string_view text) {
  std::string out = "'";
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = pos;
    bool incomplete;
    char32_t c = utf8::next(text, pos, incomplete);
    if (incomplete) pos = text.size();
    std::string_view raw = text.substr(start, pos - start);
    out += raw;
    // PowerShell takes the typographic single quotes as quotes too.
    if (c == '\'' || (c >= 0x2018 && c <= 0x201b)) out += raw;
  }
  return out + "'";
}

// Quotes do not stop cmd from expanding percent signs, so each one is put between quoted pieces
// with a caret: a%b becomes "a"^%"b".
std::string cmd_quote(std::string_view text, bool escape_bang) {
  std::string out;
  size_t start = 0;
  while (true) {
    size_t pct = text.find('%', start);
    std::string piece(text.substr(start, pct == std::string_view::npos ? pct : pct - start));
    // Carets are doubled first; the other way round, the caret added before each "!" would be
    // doubled as well.
    if (escape_bang) piece = replace_all(replace_all(std::move(piece), "^", "^^"), "!", "^!");
    // Only the first piece starts at 0, so this puts back the percent sign before each later one.
    if (start != 0) out += "^%";
    out += "\"" + piece + "\"";
    if (pct == std::string_view::npos) break;
    start = pct + 1;
  }
  return out;
}

// A drive letter becomes a lower-case mount directory, so "C:\a\b" gives "/mnt/c/a/b". Other paths
// only have their backslashes turned.
std::string wsl_path(std::string_view text) {
  std::string rest;
  std::string prefix;
  char first = text.empty() ? 0 : text[0];
  bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  if (text.size() >= 2 && letter && text[1] == ':') {
    // Setting bit 0x20 lower-cases an ASCII letter, and the test above lets only letters through.
    prefix = "/mnt/" + std::string(1, static_cast<char>(first | 0x20));
    rest = std::string(text.substr(2));
  } else {
    rest = std::string(text);
  }
  std::replace(rest.begin(), rest.end(), '\\', '/');
  return prefix + rest;
}

}  // namespace tarnwick::session::local
