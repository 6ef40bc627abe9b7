// What the icon packs cost where a user would feel it. First, a file list's icons: 100,000
// `FilePack::icon` lookups in Material Icon Theme over the names of a real /usr tree, next to
// `kinds::kind` of the same names, which any file list pays anyway (aim: 2 at most). Second, a
// program start: the first painted window of a fresh process with Phosphor bold, next to one
// with the built-in icons (aim: 1.1 at most). Each figure is the best of three.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../common/best_of.hpp"
#include "icons/files.hpp"
#include "icons/kinds.hpp"

extern char** environ;

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kNames = 100000;

std::vector<std::pair<std::string, bool>> usr_names() {
  std::vector<std::pair<std::string, bool>> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator
           it("/usr", fs::directory_options::skip_permission_denied, ec),
       end;
       it != end && out.size() < kNames; it.increment(ec)) {
    if (ec) break;
    out.emplace_back(it->path().filename().string(), it->is_directory(ec));
  }
  // A small tree is walked again so the count is the same everywhere.
  for (std::size_t i = 0; !out.empty() && out.size() < kNames; ++i) out.push_back(out[i]);
  return out;
}

void lookups() {
  const auto names = usr_names();
  const icons::FilePack& material = *icons::files::file_pack("material");
  material.icon("warm.up", false, false);  // the index is built once per process, not timed
  std::size_t sink = 0;
  const auto packs = bench::best_of(3, {}, [&] {
    for (const auto& [name, folder] : names) sink += material.icon(name, folder, false).size();
  });
  const auto kinds = bench::best_of(3, {}, [&] {
    for (const auto& [name, folder] : names) sink += icons::kinds::kind(name, folder).size();
  });
  std::printf("| what | best of 3 | | load |\n|---|---|---|---|\n");
  bench::print_row("100,000 FilePack::icon (Material)", packs, 0);
  bench::print_row("100,000 kinds::kind", kinds, 0);
  std::printf("file icon lookup / kind: %.2f (aim: 2 at most; %zu names)\n",
              packs.seconds / kinds.seconds, names.size() + (sink & 0));
}

// Starts the program on a fresh data folder and reads its first painted frame from its log.
double first_frame_ms(const std::string& icons_toml) {
  char tmpl[] = "/tmp/tarnwick-icons-bench-XXXXXX";
  const fs::path dir = ::mkdtemp(tmpl);
  std::ofstream(dir / "settings.toml") << icons_toml;
  const std::string env_dir = "TARNWICK_CONFIG_DIR=" + dir.string();
  std::vector<std::string> env_text = {env_dir, "QT_QPA_PLATFORM=offscreen", "TARNWICK_LOG=info"};
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    if (v.rfind("TARNWICK_", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0)
      env_text.emplace_back(v);
  }
  std::vector<char*> envp;
  for (auto& s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string program = TARNWICK_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  bench::Started::add(pid);
  const fs::path log = dir / "logs" / "tarnwick-terminal.log";
  static const std::regex line(R"(first frame on screen (\d+) ms)");
  double ms = -1;
  for (int i = 0; i < 600 && ms < 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string s = text.str();
    if (std::regex_search(s, m, line)) ms = std::stod(m[1]);
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  bench::Started::remove(pid);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return ms;
}

void first_window() {
  const std::string builtin = "[appearance.icons]\npack = \"tarnwick\"\n";
  const std::string phosphor = "[appearance.icons]\npack = \"phosphor\"\nstyle = \"bold\"\n";
  double best_builtin = 1e300, best_phosphor = 1e300;
  // Alternating, so a slow spell of the machine falls on both.
  for (int i = 0; i < 3; ++i) {
    const double a = first_frame_ms(builtin), b = first_frame_ms(phosphor);
    if (a < 0 || b < 0) {
      std::printf("the program did not report its first frame\n");
      return;
    }
    best_builtin = std::min(best_builtin, a);
    best_phosphor = std::min(best_phosphor, b);
  }
  std::printf("| first painted window, built-in icons | %.0f ms | | %s |\n", best_builtin,
              bench::load().c_str());
  std::printf("| first painted window, Phosphor bold | %.0f ms | | %s |\n", best_phosphor,
              bench::load().c_str());
  std::printf("first window Phosphor bold / built-in: %.2f (aim: 1.1 at most)\n",
              best_phosphor / best_builtin);
}

}  // namespace
}  // namespace tarnwick

int main() {
  tarnwick::lookups();
  tarnwick::first_window();
  return 0;
}
