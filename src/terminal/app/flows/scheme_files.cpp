/*
 * Converts colour schemes between Windows Terminal's JSON and the program's types, and runs the
 * export and the delete question for the shell. Reading picks the scheme objects out of the
 * document and passes each through one_scheme, where the first fault ends the whole read.
 * ANSI_KEYS serves both reading and writing, so a colour keeps its index either way. Export and
 * delete report errors through show_failure.
 */
#include "terminal/app/flows/scheme_files.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "base/log.hpp"
#include "config/durable.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/frame.hpp"

namespace tarnwick::app::schemes {

namespace {

using dialogs::Confirm;
using dialogs::ConfirmEvent;
using i18n::Key;

// Writes each channel as two digits, high half first: 30 is 1 * 16 + 14 and becomes "1E".
std::string hex(theme::Color c) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = "#";
  for (std::uint8_t v : {c.r(), c.g(), c.b()}) {
    out += digits[v >> 4];
    out += digits[v & 15];
  }
  return out;
}

void show_failure(Shell& shell, WindowId win, Key title, const std::string& error) {
  shell.error(win, std::string(i18n::t(title)), i18n::tf(Key::scheme_save_failed, {{"error", error}}));
}

// Accepts exactly "#" and six hex digits in either case; short forms such as "#FFF" give nothing.
// Each digit shifts the value by four bits, so "#00001F" ends as 1 * 16 + 15 = 31.
std::optional<theme::Color> parse_hex(const nlohmann::json& v) {
  if (!v.is_string()) return std::nullopt;
  const auto text = v.get<std::string>();
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const char c = text[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
          : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  return theme::Color::rgb(value);
}

// The position is the index into the scheme's `ansi` array, so the order must not change.
const char* const ANSI_KEYS[16] = {"black",       "red",          "green",       "yellow",
                                   "blue",        "purple",       "cyan",        "white",
                                   "brightBlack", "brightRed",    "brightGreen", "brightYellow",
                                   "brightBlue",  "brightPurple", "brightCyan",  "brightWhite"};

// The name, the 16 ANSI colours, background and foreground are required. Cursor and selection fall
// back to the foreground.
base::Result<FoundColors, SchemeError> one_scheme(const nlohmann::json& j) {
  using K = SchemeError::Kind;
  FoundColors out;
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
    return base::err(SchemeError{K::Content, "A scheme has no name."});
  }
  out.name = j["name"].get<std::string>();
  auto colour = [&](const char* key) -> std::optional<theme::Color> {
    // `contains` must come first, because operator[] on a const object is undefined for an absent
    // key. A malformed colour gives nothing too, so a required one is reported as missing.
    return j.contains(key) ? parse_hex(j[key]) : std::nullopt;
  };
  for (std::size_t i = 0; i < 16; ++i) {
    auto c = colour(ANSI_KEYS[i]);
    if (!c) return base::err(SchemeError{K::MissingColor, ANSI_KEYS[i]});
    out.ansi[i] = *c;
  }
  auto bg = colour("background"), fg = colour("foreground");
  if (!bg) return base::err(SchemeError{K::MissingColor, "background"});
  if (!fg) return base::err(SchemeError{K::MissingColor, "foreground"});
  out.background = *bg;
  out.foreground = *fg;
  out.cursor = colour("cursorColor").value_or(*fg);
  out.selection = colour("selectionBackground").value_or(*fg);
  return out;
}

}  // namespace

std::string scheme_error_text(const SchemeError& error) {
  switch (error.kind) {
    case SchemeError::Kind::NotAScheme: return std::string(i18n::t(Key::scheme_err_format));
    case SchemeError::Kind::MissingColor:
      return i18n::tf(Key::scheme_err_missing, {{"color", error.detail}});
    case SchemeError::Kind::Content:
    case SchemeError::Kind::Unreadable: return error.detail;
  }
  return error.detail;
}

// Returns all schemes of the file or an error, never a part of them and never an empty list.
base::Result<std::vector<FoundColors>, SchemeError> read_windows_terminal(
    const std::filesystem::path& path) {
  using K = SchemeError::Kind;
  // Scheme files are small; anything this large is something else.
  constexpr std::uintmax_t MAX_BYTES = 4 * 1024 * 1024;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return base::err(SchemeError{K::Unreadable, ec.message()});
  // A file of exactly 4 MiB, 4194304 bytes, is still read.
  if (size > MAX_BYTES) return base::err(SchemeError{K::NotAScheme, {}});
  std::ifstream in(path, std::ios::binary);
  if (!in) return base::err(SchemeError{K::Unreadable, std::strerror(errno)});
  std::stringstream text;
  text << in.rdbuf();
  // Windows Terminal's own files carry comments.
  auto j = nlohmann::json::parse(text.str(), nullptr, false, true);
  // Exceptions are turned off in the parse call, so broken JSON shows up as a discarded value.
  if (j.is_discarded()) return base::err(SchemeError{K::NotAScheme, {}});
  // These point into `j`, which must stay alive and unchanged until the loop below is done.
  std::vector<const nlohmann::json*> objects;
  // Three layouts are accepted: an object with a "schemes" array, a bare array, and a single
  // scheme object. Anything else leaves the list empty and ends as NotAScheme.
  if (j.is_object() && j.contains("schemes") && j["schemes"].is_array()) {
    for (const auto& each : j["schemes"]) objects.push_back(&each);
  } else if (j.is_array()) {
    for (const auto& each : j) objects.push_back(&each);
  } else if (j.is_object() && j.contains("background") && j.contains("foreground")) {
    objects.push_back(&j);
  }
  std::vector<FoundColors> found;
  for (const auto* each : objects) {
    if (!each->is_object()) return base::err(SchemeError{K::NotAScheme, {}});
    auto one = one_scheme(*each);
    if (!one) return base::err(one.error());
    found.push_back(std::move(*one));
  }
  if (found.empty()) return base::err(SchemeError{K::NotAScheme, {}});
  return found;
}

// Builds a file name from a scheme name: "..a:b " becomes "..a_b ", then "a_b", then "a_b.toml".
// Bytes of 0x80 and above pass unchanged, so UTF-8 names survive.
std::string file_name(std::string_view name) {
  std::string out;
  for (unsigned char c : name) {
    // Separators, control characters and the characters other systems refuse become "_".
    const bool bad = c < 0x20 || c == 0x7f || std::string_view("/\\:*?\"<>|").find(char(c)) !=
                                                   std::string_view::npos;
    out += bad ? '_' : char(c);
  }
  // Never a hidden file, never "." or "..", never empty.
  while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // A name made only of dots and spaces, such as "...", ends up here and gives "scheme.toml".
  if (out.empty()) out = "scheme";
  return out + ".toml";
}

std::string export_file_name(std::string_view name) {
  std::string out = file_name(name);
  for (std::size_t at = out.find(".toml"); at != std::string::npos; at = out.find(".toml", at)) {
    out.replace(at, 5, ".json");
    // Continues after the replacement: "a.toml.toml" becomes "a.json.toml", then "a.json.json".
    at += 5;
  }
  return out;
}

// ordered_json writes the keys in the order they are set here, where the plain type would sort
// them.
std::string to_windows_terminal(const theme::TerminalScheme& s) {
  nlohmann::ordered_json j;
  j["name"] = std::string(s.name);
  j["background"] = hex(s.background);
  j["foreground"] = hex(s.foreground);
  j["cursorColor"] = hex(s.cursor);
  j["selectionBackground"] = hex(s.selection);
  for (std::size_t i = 0; i < 16; ++i) j[ANSI_KEYS[i]] = hex(s.ansi[i]);
  return j.dump(4) + "\n";
}

void export_scheme(Shell& shell, WindowId win, const theme::TerminalScheme& scheme,
                   const std::filesystem::path& to) {
  auto written = config::durable::replace(to, to_windows_terminal(scheme));
  if (!written) return show_failure(shell, win, Key::scheme_export, written.error().text());
  log::info("scheme exported: {}", to.string());
  Confirm notice(std::string(i18n::t(Key::scheme_export)));
  notice.subtitle(i18n::tf(Key::scheme_exported, {{"file", dialogs::dialog::tilde(to.string())}}));
  notice.accept("ok", std::string(i18n::t(Key::confirm_ok)), ui::Btn::Primary);
  shell.confirm(win, std::move(notice), [](Shell&, const ConfirmEvent&, WindowId) {});
}

// An empty `file` means there is nothing on disk to remove; the settings are updated all the same.
void ask_delete(Shell& shell, WindowId win, const std::string& name,
                const std::filesystem::path& file) {
  Confirm q(i18n::tf(Key::scheme_delete_title, {{"name", name}}));
  q.subtitle(std::string(i18n::t(Key::scheme_delete_body)));
  q.accept("delete", std::string(i18n::t(Key::scheme_delete)), ui::Btn::Danger);
  shell.confirm(win, std::move(q), [name, file](Shell& s, const ConfirmEvent& e, WindowId w) {
    if (!std::holds_alternative<dialogs::confirm::Accept>(e)) return;
    std::error_code ec;
    // A file that is gone already is what was asked for.
    if (!file.empty() && !std::filesystem::remove(file, ec) && ec) {
      // The settings keep naming the scheme when its file could not be removed.
      return show_failure(s, w, Key::scheme_delete, ec.message());
    }
    if (!file.empty()) config::durable::sync_dir(file.parent_path());
    log::info("scheme deleted: {}", name);
    if (auto* flows = dynamic_cast<ShellFlows*>(&s.flows())) {
      flows->scheme_renamed(s, name, std::nullopt, w);
    }
  });
}

}  // namespace tarnwick::app::schemes
