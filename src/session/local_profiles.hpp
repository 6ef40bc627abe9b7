#pragma once

// Local terminal profiles: the detected shells and the user's own profiles, merged into one
// ordered list, with the hidden ones marked, a default, and the start description of each.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "config/settings.hpp"
#include "pty/pty.hpp"
#include "pty/shells.hpp"

namespace tarnwick::session::local {

struct Profile {
  std::string id;  // "shell:" + path for a detected shell, the user's id for an own profile
  std::string name;
  std::string command;
  std::string icon;
  std::vector<std::pair<std::string, std::string>> env;
  std::string startup;  // empty for a detected shell
  std::optional<std::string> dir;
  bool detected = false;
  bool hidden = false;  // never true for an own profile
  bool wsl = false;     // starts the WSL launcher: dropped paths are written the Linux way
  bool operator==(const Profile&) const = default;
};

using Settings = config::settings::LocalTerminal;
using Shells = std::vector<pty::shells::Found>;

// Detects the installed shells and logs their ids.
Shells detect_shells();

Profile from_found(const pty::shells::Found& found);
Profile from_own(const config::settings::LocalProfile& own);

// Every profile, hidden ones included, in display order.
std::vector<Profile> all(const Shells& shells, const Settings& settings);
std::vector<Profile> shown(std::vector<Profile> list);
std::optional<Profile> default_profile(const Shells& shells, const Settings& settings);
// Without an id the default; with one, the shown profile of exactly that id (no fall-back).
std::optional<Profile> find(const std::optional<std::string>& id, const Shells& shells,
                            const Settings& settings);

// What starts the profile in a terminal of this size; `home` is where a profile without a
// folder of its own starts (absent: the program's own folder).
pty::Launch launch(const Profile& profile, std::uint16_t cols, std::uint16_t rows,
                   const std::optional<std::filesystem::path>& home);
// The same with the user's home folder.
pty::Launch launch(const Profile& profile, std::uint16_t cols, std::uint16_t rows);

// The file name of the command's first word, for log lines; empty when it cannot be split.
std::string program(std::string_view command);

// One of the icon names profiles know, else "terminal".
std::string icon_static(std::string_view name);

enum class QuoteStyle { Cmd, CmdDelayed, PowerShell, Posix };
QuoteStyle quote_style(std::string_view command);

// A dropped path holding a control character is refused with the whole drop: a line break or
// an escape sequence in a file name would otherwise reach the shell as keys, whatever quoting.
struct Refused {
  std::string path;  // the refused path as text
  bool operator==(const Refused&) const = default;
};

// The text to type for files dropped on a local terminal: each path quoted for the profile's
// shell, joined by one space.
base::Result<std::string, Refused> dropped(const std::vector<std::filesystem::path>& paths,
                                           const Profile& profile);

std::string posix_quote(std::string_view text);
std::string powershell_quote(std::string_view text);
std::string cmd_quote(std::string_view text, bool escape_bang);
std::string wsl_path(std::string_view text);

}  // namespace tarnwick::session::local
