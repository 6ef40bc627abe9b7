#include "terminal/main.hpp"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "config/location.hpp"
#include "config/settings_file.hpp"
#include "i18n/i18n.hpp"
#include "secure/harden.hpp"
#include "terminal/args.hpp"
#include "terminal/diag/crash_test.hpp"
#include "terminal/diag/init.hpp"
#include "terminal/instance.hpp"
#include "terminal/licenses.hpp"

namespace tarnwick::startup {
namespace {

namespace fs = std::filesystem;
using config::location::Source;

const char* source_name(Source s) {
  switch (s) {
    case Source::Env: return "Env";
    case Source::Portable: return "Portable";
    case Source::Custom: return "Custom";
    case Source::Default: return "Default";
  }
  return "Default";
}

void log_move(const std::optional<config::location::MoveOutcome>& outcome) {
  if (!outcome) return;
  if (auto* failed = std::get_if<config::location::MoveFailed>(&*outcome)) {
    log::error("moving the data failed, it stays: {}", failed->text);
    return;
  }
  auto& moved = std::get<config::location::Moved>(*outcome);
  log::info("data moved to {}", moved.dir.string());
  if (moved.leftover) log::warn("some of the old copy is still there: {}", *moved.leftover);
}

// The main window until the shell's windows take its place.
std::unique_ptr<QMainWindow> open_window(const config::Settings& settings) {
  auto window = std::make_unique<QMainWindow>();
  const auto title = i18n::t(i18n::Key::app_name);
  window->setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  auto* label = new QLabel(window->windowTitle(), window.get());
  label->setAlignment(Qt::AlignCenter);
  window->setCentralWidget(label);
  const bool mini = settings.mode == config::settings::UiMode::Mini;
  window->setMinimumSize(mini ? QSize(520, 320) : QSize(900, 560));
  QSize size(1440, 920);
  if (auto* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableSize());
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->availableGeometry()));
  } else {
    window->resize(size);
  }
  window->show();
  return window;
}

}  // namespace

int run(int argc, char** argv) {
  const bool hardened = secure::harden_process();

  std::vector<std::string> argv_rest(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedArgs parsed = parse_args(argv_rest);
  const Args& args = parsed.args;

  if (args.licenses) {
    if (auto r = licenses::write(*args.licenses); !r) {
      std::fprintf(stderr, "%s: %s\n", args.licenses->c_str(), r.error().c_str());
      return 1;
    }
    return 0;
  }
  if (args.after) instance::wait_free(*args.after);

  const auto places = config::Places::current();
  const auto moved = config::location::finish_move(places);
  const auto found = config::location::resolve(places);

  // Without the first-run window, a first start settles on the default folder.
  config::location::Located located;
  std::optional<std::string> first_run;
  if (auto* ready = std::get_if<config::location::Ready>(&found)) {
    located = ready->located;
  } else {
    first_run = config::location::to_string(found);
    located = {places.default_dir, Source::Default};
  }

  auto claim = instance::claim(located.dir);
  if (!claim) return 0;  // the running instance was asked to come forward

  if (auto made = config::location::make_private_dirs(located.dir); !made) {
    std::fprintf(stderr, "data directory %s cannot be created\n", located.dir.c_str());
  }
  config::use_location(located);
  auto settings_file = config::SettingsFile::load(located.dir);

  diag::init(located.dir, settings_file.settings, args.debug, args.frame_stats);
  if (first_run) log::info("first run: {}", *first_run);
  log::info("data: {} ({})", located.dir.string(), source_name(located.source));
  log_move(moved);
  if (!hardened) log::warn("could not disable crash dumps");
  for (auto& a : parsed.ignored) log::warn("ignoring argument {}", a);
  i18n::set_locale(args.language ? *args.language : choose_locale(settings_file.settings.language, system_locale_tag()));

  QApplication app(argc, argv);
  QApplication::setApplicationName("tarnwick-terminal");
  QApplication::setDesktopFileName("tarnwick-terminal");
  auto window = open_window(settings_file.settings);
  QMainWindow* shown = window.get();
  claim->serve([shown] {
    shown->showNormal();
    shown->raise();
    shown->activateWindow();
  });
  if (args.crash_test) {
    QTimer::singleShot(3000, &app, [kind = *args.crash_test] { diag::crash_test(kind); });
  }
  QObject::connect(&app, &QApplication::lastWindowClosed, [] { log::info("window closed"); });
  const int status = QApplication::exec();
  log::flush();
  return status;
}

}  // namespace tarnwick::startup
