/*
 * Decides whether to reduce motion by asking gsettings first, then the two GTK settings files,
 * then KDE's, and stops at the first that says so. The environment and the gsettings process are
 * reached through the two functions in DesktopSources, while the files are read directly from the
 * config folder. A setting that can't be read gives an empty optional, and the search moves on to
 * the next.
 */
#include "terminal/ui/desktop_motion.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "base/child_files.hpp"
#include "config/read_file.hpp"

extern char** environ;

namespace tarnwick::ui::motion {
namespace {

// The result is a view into the caller's characters and must not outlive them.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// The value of `key` in `[section]` of an INI-style file.
std::optional<std::string> ini_value(const std::filesystem::path& file, std::string_view section,
                                     std::string_view key) {
  // A desktop's settings file is small; a pipe or a device there is not read.
  auto read = config::read_whole_file(file, 1 * config::kMiB);
  if (!read) return std::nullopt;
  std::istringstream in(*read);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    std::string_view l = trim(line);
    if (l.empty() || l.front() == '#' || l.front() == ';') continue;
    if (l.front() == '[') {
      // The header has to match whole: for section KDE, "[KDE]" starts the section and "[KDE][x]"
      // ends it.
      inside = l == "[" + std::string(section) + "]";
      continue;
    }
    if (!inside) continue;
    const auto eq = l.find('=');
    if (eq == std::string_view::npos || trim(l.substr(0, eq)) != key) continue;
    // The first match wins, and only the first = splits the line, so "a = b=c" gives "b=c".
    return std::string(trim(l.substr(eq + 1)));
  }
  return std::nullopt;
}

bool is_false(std::string_view v) { return v == "0" || v == "false" || v == "False"; }

// Runs gsettings with no shell, its output read for at most a second.
std::optional<std::string> run_gsettings() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  base::ChildFiles files;
  files.dup2(fds[1], STDOUT_FILENO);
  files.open(STDERR_FILENO, "/dev/null", O_WRONLY);
  const char* argv[] = {"gsettings", "get", "org.gnome.desktop.interface", "enable-animations",
                        nullptr};
  pid_t pid = -1;
  const int rc =
      posix_spawnp(&pid, "gsettings", files.actions(), nullptr, const_cast<char**>(argv), environ);
  // While this write end stays open, read would not see end of file after the child exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  pollfd p{fds[0], POLLIN, 0};
  char buf[256];
  while (out.size() < 4096 && poll(&p, 1, 1000) > 0) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  kill(pid, SIGKILL);  // harmless when it has already ended; it must not outlive the answer
  int status = 0;
  // Reaps the child, which would otherwise stay behind as a zombie.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

}  // namespace

DesktopSources system_sources() {
  return {[](std::string_view name) -> std::optional<std::string> {
            const char* v = std::getenv(std::string(name).c_str());
            if (!v) return std::nullopt;
            return std::string(v);
          },
          &run_gsettings};
}

bool desktop_reduces_motion(const DesktopSources& s) {
  if (s.gnome_animations) {
    // The output ends in a newline, hence the trim. An answer other than false leaves the files
    // below to decide.
    if (auto out = s.gnome_animations(); out && trim(*out) == "false") return true;
  }
  std::filesystem::path config;
  if (auto x = s.env("XDG_CONFIG_HOME"); x && !x->empty()) {
    config = *x;
  } else if (auto home = s.env("HOME"); home && !home->empty()) {
    config = std::filesystem::path(*home) / ".config";
  } else {
    return false;
  }
  for (const char* gtk : {"gtk-4.0", "gtk-3.0"}) {
    if (auto v = ini_value(config / gtk / "settings.ini", "Settings", "gtk-enable-animations");
        v && is_false(*v))
      return true;
  }
  if (auto v = ini_value(config / "kdeglobals", "KDE", "AnimationDurationFactor")) {
    char* end = nullptr;
    const double factor = std::strtod(v->c_str(), &end);
    // strtod also gives 0 for text with no number, so end tells the two apart: "0" and "0.0"
    // reduce motion, "abc" and "0.5" do not.
    if (end != v->c_str() && factor == 0) return true;
  }
  return false;
}

}  // namespace tarnwick::ui::motion
