#include "terminal/app/flows/scheme_files.hpp"

#include <nlohmann/json.hpp>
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

}  // namespace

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
  if (out.empty()) out = "scheme";
  return out + ".toml";
}

std::string export_file_name(std::string_view name) {
  std::string out = file_name(name);
  for (std::size_t at = out.find(".toml"); at != std::string::npos; at = out.find(".toml", at)) {
    out.replace(at, 5, ".json");
    at += 5;
  }
  return out;
}

std::string to_windows_terminal(const theme::TerminalScheme& s) {
  static const char* ansi[16] = {"black",       "red",          "green",       "yellow",
                                 "blue",        "purple",       "cyan",        "white",
                                 "brightBlack", "brightRed",    "brightGreen", "brightYellow",
                                 "brightBlue",  "brightPurple", "brightCyan",  "brightWhite"};
  nlohmann::ordered_json j;
  j["name"] = std::string(s.name);
  j["background"] = hex(s.background);
  j["foreground"] = hex(s.foreground);
  j["cursorColor"] = hex(s.cursor);
  j["selectionBackground"] = hex(s.selection);
  for (std::size_t i = 0; i < 16; ++i) j[ansi[i]] = hex(s.ansi[i]);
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
