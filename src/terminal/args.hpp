#pragma once

// The program's command line. Each argument is compared whole and case-sensitively; an option
// that takes a value consumes the next argument whatever it is.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "i18n/locale.hpp"

namespace tarnwick::startup {

struct Args {
  std::optional<std::string> crash_test;
  std::optional<std::filesystem::path> after;
  std::optional<std::filesystem::path> licenses;
  std::optional<i18n::Locale> language;
  bool debug = false;
  bool frame_stats = false;
  bool demo = false;
  bool help = false;     // "--help" or "-h": the usage is printed and nothing starts
  bool version = false;  // "--version"
};

struct ParsedArgs {
  Args args;
  std::vector<std::string> ignored;  // in command-line order, logged as "ignoring argument {}"
};

// What "--help" prints.
std::string usage_text();

// `argv` without the program path.
ParsedArgs parse_args(const std::vector<std::string>& argv);

// The arguments a restarted program gets: the same, less every "--after" with its value, less
// "--crash-test" with its value and "--demo" (a restart must not crash again or show the demo
// again), then "--after" and the folder whose lock this run holds.
std::vector<std::string> restart_args(const std::vector<std::string>& argv,
                                      const std::optional<std::filesystem::path>& held);

// The user's locale as the operating system reports it (LC_ALL, LC_MESSAGES, LANG), with the
// codeset and modifier removed ("zh_TW.UTF-8@x" gives "zh_TW", "C.UTF-8" gives "C"); none when
// nothing is set.
std::optional<std::string> system_locale_tag();
// The setting if it names a language, else the system's; no system locale gives the source
// language (Simplified Chinese), one without a catalogue gives English.
i18n::Locale choose_locale(const std::optional<std::string>& setting,
                           const std::optional<std::string>& system_tag);

}  // namespace tarnwick::startup
