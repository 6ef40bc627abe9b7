#pragma once

// The shells installed on this computer, offered as local profiles.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::pty::shells {

struct Found {
  std::string id;       // "shell:" + the path as listed
  std::string name;     // the last component of the listed path
  std::string command;  // the quoted path; the login shell gets " -l"
  bool operator==(const Found&) const = default;
};

// The login shell from $SHELL first, then /etc/shells in file order, each real file once.
std::vector<Found> detect();
// The same over a given list file and login shell (absent: none), for callers that know better.
std::vector<Found> detect(const std::filesystem::path& shells_file,
                          std::optional<std::string> login_shell);

// The path in double quotation marks when it holds a space.
std::string quoted(std::string_view path);

}  // namespace tarnwick::pty::shells
