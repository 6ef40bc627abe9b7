// What the Color schemes page costs with many schemes of one's own: the settings dialog opened
// through the shell onto Color schemes with 200 user scheme files in the data folder, then four
// clicks on the filter chips, each drawn; against the same dialog opened onto General with four
// clicks on its language choice (the control). Best of three each, in the same run; a ratio line
// follows (the aim is 3 at most).
//
// Then the Known hosts page opening on 20,000 records in the program's own known_hosts (keys made
// by ssh-keygen, a third of the lines hashed by ssh-keygen -H): reading, parsing, filtering and
// the rows in view, against `ssh-keygen -l -f` of the same file, which reads and fingerprints
// every line too. The aim is 1.2 at most.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "../common/best_of.hpp"
#include "../common/quiet.hpp"
#include "config/settings_file.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/schemes/scheme_files.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/segmented.hpp"
#include "terminal/ui/virtual_list.hpp"

namespace tarnwick {
namespace {

constexpr int kSchemes = 200;
constexpr int kClicks = 4;
constexpr int kRecords = 20000;
constexpr int kKeys = 60;

void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ui::controls::SegmentedChoice* choice(QWidget* window, const char* id) {
  for (auto* w : window->findChildren<ui::controls::SegmentedChoice*>(QString::fromLatin1(id)))
    if (w->isVisible()) return w;
  return nullptr;
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program's own known_hosts with kRecords lines over kKeys keys made by ssh-keygen; every
// third line hashed by ssh-keygen -H. False when ssh-keygen is missing or fails.
bool make_known_hosts(const std::filesystem::path& dir, const std::filesystem::path& file) {
  const auto keys = dir / "keys";
  std::filesystem::create_directories(keys);
  std::vector<std::string> lines;
  const char* types[][3] = {{"ed25519", "", ""}, {"ecdsa", "-b", "256"}, {"rsa", "-b", "2048"}};
  for (int i = 0; i < kKeys; ++i) {
    const auto* t = types[i % 3];
    const auto key = (keys / ("k" + std::to_string(i))).string();
    std::vector<std::string> argv{"ssh-keygen", "-q", "-N", "", "-C", "", "-t", t[0], "-f", key};
    if (*t[1]) argv.insert(argv.end(), {t[1], t[2]});
    if (bench::run_quiet(argv) != 0) return false;
    std::string pub = slurp(key + ".pub");
    while (!pub.empty() && (pub.back() == '\n' || pub.back() == ' ')) pub.pop_back();
    lines.push_back(pub);
  }
  // ssh-keygen -H writes one hashed line per name of a line, so the lines to hash carry one name
  // each: the file keeps kRecords records.
  std::string plain, to_hash;
  for (int i = 0; i < kRecords; ++i) {
    const std::string host = "host" + std::to_string(i) + ".example.net";
    const bool hash = i % 3 == 0;
    const std::string names =
        i % 5 == 0 ? "[" + host + "]:2222"
        : hash     ? host
                   : host + ",10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250);
    (hash ? to_hash : plain) += names + " " + lines[static_cast<std::size_t>(i % kKeys)] + "\n";
  }
  const auto hashed = dir / "hashed";
  std::ofstream(hashed) << to_hash;
  if (bench::run_quiet({"ssh-keygen", "-H", "-f", hashed.string()}) != 0) return false;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << plain << slurp(hashed);
  return true;
}

int run() {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tarnwick-settings-bench-" + std::to_string(::getpid()));
  const auto folder = schemes::dir(dir);
  for (int i = 0; i < kSchemes; ++i) {
    auto s = user_schemes::to_user(i % 2 ? theme::TARNWICK_LIGHT : theme::TARNWICK_DARK);
    s.name = "Bench scheme " + std::to_string(i);
    s.appearance = i % 2 ? schemes::Shade::Light : schemes::Shade::Dark;
    s.background = 0x101010u + static_cast<uint32_t>(i);
    if (!schemes::save(folder, s)) return std::fprintf(stderr, "cannot write schemes\n"), 1;
  }
  user_schemes::load(folder);  // as the program's start does

  app::Shell::Options o;
  o.quit = [] {};
  o.compositor = false;
  auto shell = app::Shell::create(dir, config::SettingsFile::load(dir), std::move(o));
  auto& flows = app::install_flows(*shell, {});
  auto options = app::windows::window_options({100, 100, 1200, 800}, std::nullopt, "bench",
                                              app::windows::min_size(shell->settings().mode));
  auto window = shell->open_window(options, false, [](app::AppWindow&) { return nullptr; });
  const app::WindowId win = window->id();
  QWidget* handle = window.data();
  settle();

  bool ok = true;
  auto close = [&] {
    if (auto d = flows.settings_dialog(*shell)) d->report(settings::event::Close{});
    settle();
  };
  auto open_and_click = [&](settings::Page page, const char* id, std::size_t segments) {
    flows.open_settings(*shell, win, static_cast<int>(page));
    settle();
    for (int i = 0; i < kClicks; ++i) {
      auto* c = choice(handle, id);
      if (!c || c->count() < segments) {
        ok = false;
        return;
      }
      QTest::mouseClick(c, Qt::LeftButton, {},
                        c->segment_rect(static_cast<std::size_t>(i + 1) % segments).center());
      settle();
    }
  };
  const auto ours = bench::best_of(
      3, close, [&] { open_and_click(settings::Page::ColorSchemes, "scheme-filter", 4); });
  close();
  const auto control =
      bench::best_of(3, close, [&] { open_and_click(settings::Page::General, "lang", 2); });
  close();
  if (!ok) return std::fprintf(stderr, "a choice was not on its page\n"), 1;

  // The user's ~/.ssh/known_hosts stays out of it: HOME is the bench's folder.
  const auto own = shell->known_hosts().own;
  if (!make_known_hosts(dir, own)) return std::fprintf(stderr, "ssh-keygen failed\n"), 1;
  std::size_t listed = 0;
  const auto hosts = bench::best_of(
      3, close,
      [&] {
        flows.open_settings(*shell, win, static_cast<int>(settings::Page::KnownHostsPage));
        settle();
        for (auto* l : handle->findChildren<ui::VirtualList*>(QStringLiteral("known-list")))
          if (l->isVisible()) listed = l->count();
      },
      [&] {
        if (listed != static_cast<std::size_t>(kRecords)) ok = false;
      });
  close();
  if (!ok) return std::fprintf(stderr, "the page listed %zu records of %d\n", listed, kRecords), 1;
  int keygen_exit = 0;
  const auto keygen = bench::best_of(3, {}, [&] {
    if (const int code = bench::run_quiet({"ssh-keygen", "-l", "-f", own.string()}); code != 0)
      keygen_exit = code;
  });
  if (keygen_exit != 0)
    return std::fprintf(stderr, "ssh-keygen -l -f ended with %d\n", keygen_exit), 1;

  std::printf("| what | best of 3 | | load |\n|---|---|---|---|\n");
  bench::print_row("Color schemes with " + std::to_string(kSchemes) + " schemes, 4 filter clicks",
                   ours, 0);
  bench::print_row("General, 4 language clicks (control)", control, 0);
  std::printf("ratio %.2f (aim: 3 at most)\n", ours.seconds / control.seconds);
  bench::print_row("Known hosts page opening on " + std::to_string(kRecords) + " records", hosts,
                   0);
  bench::print_row("ssh-keygen -l -f of the same file (control)", keygen, 0);
  std::printf("ratio %.2f (aim: 1.2 at most)\n", hosts.seconds / keygen.seconds);
  shell.reset();
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  // The bench's own HOME, so that no ~/.ssh/known_hosts of the user's is read.
  const auto home = std::filesystem::temp_directory_path() /
                    ("tarnwick-settings-bench-home-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home);
  ::setenv("HOME", home.c_str(), 1);
  QApplication app(argc, argv);
  tarnwick::i18n::set_locale(tarnwick::i18n::Locale::english());
  const int code = tarnwick::run();
  std::filesystem::remove_all(home);
  return code;
}
