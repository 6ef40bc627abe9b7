/*
 * Reads the command line, rebuilds it for a restart and picks the interface language. Parsing
 * reports no error: what it can't use is collected as ignored. parse_args and restart_args both
 * step over option values, so they must agree on which options take one. choose_locale weighs a
 * stored setting against a system tag such as system_locale_tag reads from the environment.
 */
#include "terminal/args.hpp"

#include <cstdlib>

namespace tarnwick::startup {

// Leaves out --demo, --after and --crash-test, which parse_args accepts too.
std::string usage_text() {
  return "Usage: tarnwick-terminal [options]\n"
         "\n"
         "Options:\n"
         "  --lang TAG         use the interface language TAG (en, zh-CN, zh-TW, ja, ko)\n"
         "  --en, --zh         use English or Simplified Chinese\n"
         "  --debug            write debug lines to the log\n"
         "  --frame-stats      log frame statistics\n"
         "  --licenses FILE    write the licences of the program's components to FILE\n"
         "  --version          print the version and exit\n"
         "  -h, --help         print this help and exit\n";
}

ParsedArgs parse_args(const std::vector<std::string>& argv) {
  ParsedArgs out;
  Args& a = out.args;
  // Starts at 0, so the list must come without the program's name, which would land among the
  // ignored arguments.
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    const bool has_value = i + 1 < argv.size();
    if (arg == "--en") {
      a.language = i18n::Locale::english();
    } else if (arg == "--zh") {
      a.language = i18n::Locale::source();
    } else if (arg == "--lang") {
      std::optional<i18n::Locale> l =
          has_value ? i18n::Locale::from_tag(argv[i + 1]) : std::nullopt;
      if (l)
        a.language = l;
      else
        out.ignored.push_back(arg);
      // An unknown tag is skipped along with its flag, so it isn't read as an option of its own; a
      // language set earlier stays.
      if (has_value) ++i;
    } else if (arg == "--help" || arg == "-h") {
      a.help = true;
    } else if (arg == "--version") {
      a.version = true;
    } else if (arg == "--demo") {
      a.demo = true;
    } else if (arg == "--debug") {
      a.debug = true;
    } else if (arg == "--frame-stats") {
      a.frame_stats = true;
    } else if (arg == "--after") {
      // The next argument is taken whatever it looks like: "--after --debug" gives the path
      // "--debug". As the last argument, the flag clears an earlier value.
      a.after = has_value ? std::optional<std::filesystem::path>(argv[++i]) : std::nullopt;
    } else if (arg == "--licenses") {
      a.licenses = has_value ? std::optional<std::filesystem::path>(argv[++i]) : std::nullopt;
    } else if (arg == "--crash-test") {
      a.crash_test = has_value ? std::optional<std::string>(argv[++i]) : std::nullopt;
    } else {
      out.ignored.push_back(arg);
    }
  }
  return out;
}

// For example, "--after a --debug" with b held becomes "--debug --after b", so old values don't
// pile up over restarts.
std::vector<std::string> restart_args(const std::vector<std::string>& argv,
                                      const std::optional<std::filesystem::path>& held) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (argv[i] == "--after" || argv[i] == "--crash-test") {
      ++i;  // and its value, when there is one
      continue;
    }
    if (argv[i] == "--demo") continue;
    out.push_back(argv[i]);
  }
  if (held) {
    out.push_back("--after");
    out.push_back(held->string());
  }
  return out;
}

std::optional<std::string> system_locale_tag() {
  // The usual POSIX precedence; an empty variable counts as unset.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string tag(v);
    // "C.UTF-8" and "POSIX" stay as they are: a locale was reported, just not a language.
    std::string bare = tag.substr(0, tag.find_first_of(".@"));
    // "de_DE.UTF-8" gives "de_DE". A value such as ".UTF-8" has nothing before the dot and is
    // returned whole, so it still counts as reported.
    return bare.empty() ? tag : bare;
  }
  return std::nullopt;
}

i18n::Locale choose_locale(const std::optional<std::string>& setting,
                           const std::optional<std::string>& system_tag) {
  // A setting with no matching catalogue falls through to the system's tag.
  if (setting)
    if (auto l = i18n::Locale::from_tag(*setting)) return *l;
  // Nothing reported keeps the source language; a reported locale without a catalogue (German,
  // or "C" on a bare server) gets English, the complete core language.
  if (!system_tag) return i18n::Locale::source();
  if (auto l = i18n::Locale::from_tag(*system_tag)) return *l;
  return i18n::Locale::english();
}

}  // namespace tarnwick::startup
