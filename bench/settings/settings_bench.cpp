// What the Color schemes page costs with many schemes of one's own: the settings dialog opened
// through the shell onto Color schemes with 200 user scheme files in the data folder, then four
// clicks on the filter chips, each drawn; against the same dialog opened onto General with four
// clicks on its language choice (the control). Best of three each, in the same run; the last
// line gives their ratio (the aim is 3 at most).

#include "../common/best_of.hpp"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "../common/best_of.hpp"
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

namespace tarnwick {
namespace {

constexpr int kSchemes = 200;
constexpr int kClicks = 4;

void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ui::controls::SegmentedChoice* choice(QWidget* window, const char* id) {
  for (auto* w : window->findChildren<ui::controls::SegmentedChoice*>(QString::fromLatin1(id)))
    if (w->isVisible()) return w;
  return nullptr;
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

  std::printf("| what | best of 3 | | load |\n|---|---|---|---|\n");
  bench::print_row("Color schemes with " + std::to_string(kSchemes) + " schemes, 4 filter clicks",
                   ours, 0);
  bench::print_row("General, 4 language clicks (control)", control, 0);
  std::printf("ratio %.2f (aim: 3 at most)\n", ours.seconds / control.seconds);
  shell.reset();
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarnwick::i18n::set_locale(tarnwick::i18n::Locale::english());
  return tarnwick::run();
}
