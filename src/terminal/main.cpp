/*
 * Runs the program from its arguments to the end of the Qt event loop. run() answers the options
 * that need no window, then finishes a pending data move and looks for the data folder; without a
 * usable one, run_first() opens a single window on the default folder instead. Both paths claim
 * their folder before starting diagnostics in it, build the Qt application before any window, and
 * serve the claim once there is a window to raise. What is learnt before the log is open, such as
 * the move's outcome and the ignored arguments, is kept and logged afterwards.
 */
#include "terminal/main.hpp"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/log.hpp"
#include "config/location.hpp"
#include "config/settings_file.hpp"
#include "i18n/i18n.hpp"
#include "secure/harden.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/assets.hpp"
#include "terminal/app/command_line_language.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/app/program_version.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/args.hpp"
#include "terminal/diag/build_info.hpp"
#include "terminal/diag/crash_page.hpp"
#include "terminal/diag/crash_reports.hpp"
#include "terminal/diag/crash_test.hpp"
#include "terminal/diag/frame_stats.hpp"
#include "terminal/diag/init.hpp"
#include "terminal/diag/perf.hpp"
#include "terminal/diag/timed_app.hpp"
#include "terminal/first_run_view.hpp"
#include "terminal/fonts/bundled.hpp"
#include "terminal/instance.hpp"
#include "terminal/licenses/licenses.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/schemes/scheme_files.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/desktop_motion.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/motion.hpp"
#include "terminal/ui/qt_texts.hpp"
#include "terminal/ui/ui_receiver.hpp"
#include "terminal/workspace/workspace_view.hpp"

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
    log::error("moving the data failed, it stays: {}", failed->text());
    return;
  }
  // Whatever is not MoveFailed has to be Moved here: std::get throws std::bad_variant_access for
  // any other alternative, so a new kind of outcome needs its own branch above, and in
  // move_notice() too.
  auto& moved = std::get<config::location::Moved>(*outcome);
  log::info("data moved to {}", moved.dir.string());
  if (moved.leftover) log::warn("some of the old copy is still there: {}", moved.leftover->text());
}

// The first window of the run: 1440 x 920 centred on the primary display, or the last layout.
// With "--demo" it shows the demonstration workspace.
QPointer<app::AppWindow> open_first_window(app::Shell& shell, bool demo) {
  namespace w = app::windows;
  // Without a primary screen the area stays the window's own size at 0, 0, so there is still
  // something to centre in.
  app::Bounds area{0, 0, w::FIRST_WINDOW_SIZE.width, w::FIRST_WINDOW_SIZE.height};
  if (auto* screen = QGuiApplication::primaryScreen()) {
    const QRect g = screen->availableGeometry();
    area = {float(g.x()), float(g.y()), float(g.width()), float(g.height())};
  }
  const auto title = i18n::t(i18n::Key::app_name);
  auto options = w::window_options(w::centred(w::FIRST_WINDOW_SIZE, area), std::nullopt,
                                   std::string(title), w::min_size(shell.settings().mode));
  app::Shell::Build build;
  if (demo) {
    // Set for the demonstration only. The shell is captured by reference, so it must outlive the
    // build; the bounds are read when the build runs, from the window it is given.
    build = [&shell](app::AppWindow& window) {
      const layout::Rect bounds{0, 0, float(window.width()), float(window.height())};
      return workspace::WorkspaceView::demo(bounds, shell.environment(), shell.tab_factory());
    };
  }
  const bool crashed = !diag::crash::found().empty();
  return app::open_at_start(shell, options, demo, build, crashed);
}

// Whole milliseconds, the remainder dropped.
std::string display_name() {
  // DISPLAY is asked first, and a variable that is set but empty counts as unset, so the result is
  // empty when neither one names a display.
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return {};
}

// Qt ends the process with a fatal message when its platform cannot start (no display, or one
// that refuses us). That is not a crash of ours: one line, status 1, and no crash report.
class OpeningDisplay {
 public:
  // One object at a time: a second one alive together with the first would store handle() itself
  // as the previous handler, and the next ordinary message would then call itself without end.
  OpeningDisplay() { previous_ = qInstallMessageHandler(&OpeningDisplay::handle); }
  ~OpeningDisplay() { qInstallMessageHandler(previous_); }
  OpeningDisplay(const OpeningDisplay&) = delete;
  OpeningDisplay& operator=(const OpeningDisplay&) = delete;

 private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
      if (previous_) previous_(type, context, text);
      return;
    }
    const std::string name = display_name();
    const std::string line =
        name.empty() ? "cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set"
                     : "cannot open the display " + name;
    std::fprintf(stderr, "%s\n", line.c_str());
    log::error("start: {}", line);
    log::flush();
    // _Exit runs no destructors or exit handlers, hence the flush by hand just before. Returning
    // instead would let Qt go on to abort the process.
    std::_Exit(1);
  }
  // Static because Qt takes a plain function pointer, which leaves handle() no object to read it
  // from.
  static inline QtMessageHandler previous_ = nullptr;
};

long long whole_ms(std::chrono::steady_clock::duration d) {
  // The cast truncates, so 1.9 ms is reported as 1.
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

// The first-run start: one window that asks where the data goes, then restarts the program.
void log_ignored(const ParsedArgs& parsed) {
  for (const auto& a : parsed.ignored) log::warn("ignoring argument {}", a);
}

// Handles a start that has no data folder ready. No settings file has been read at this point, so
// diagnostics and the look start from default settings. Returns the event loop's status, or 0 when
// another process already holds the default folder.
int run_first(int argc, char** argv, const ParsedArgs& parsed, const config::location::Found& found,
              const config::Places& places) {
  const Args& args = parsed.args;
  // Two first starts meet on the default folder, so the second one brings the first one's window
  // forward instead of asking the same question again.
  auto claim = instance::claim(places.default_dir);
  if (!claim) return 0;  // the running instance was asked to come forward
  diag::init(places.default_dir, config::Settings{}, args.debug, args.frame_stats);
  log::info("first run: {}", config::location::words(found));
  if (claim->unguarded())
    log::warn("data: {} cannot be locked ({}); running without the single-instance guard",
              places.default_dir.string(), std::strerror(*claim->unguarded()));
  log_ignored(parsed);
  i18n::set_locale(args.language ? *args.language
                                 : choose_locale(std::nullopt, system_locale_tag()));

  // The guard covers the application's constructor and nothing more. The optional lets it end
  // before the scope does, so a fatal message later on gets Qt's normal handling.
  std::optional<OpeningDisplay> opening(std::in_place);
  diag::perf::TimedApplication app(argc, argv);
  opening.reset();
  QApplication::setApplicationName(TARNWICK_APP_ID);
  QApplication::setDesktopFileName(TARNWICK_APP_ID);
  ui::qt_texts::load(app, i18n::locale());
  fonts::bundled::register_at_start();
  ui::look::install(ui::prefs::look(config::Settings{}, true, false));
  ui::look::sync_component_theme(app);
  diag::frame_stats::set_shown(args.frame_stats);
  QPointer<first_run::FirstRunView> window = first_run::open_window(found, places);
  // A successful restart ends this loop; so does closing the window.
  window->model().on_quit = [] { QCoreApplication::quit(); };
  claim->serve([window] {
    // The callback can outlast the window; the QPointer turns null once the window is deleted.
    if (!window) return;
    // Only a minimised window is restored: a maximised one stays maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
  });
  const int status = QApplication::exec();
  log::flush();
  return status;
}

}  // namespace

// The user's counterpart of log_move(), for the same outcomes. Its texts are looked up here, so
// the locale must be set before the call. A move that left part of the old copy behind counts as a
// warning although the data did move.
std::optional<app::toast::Notice> move_notice(
    const std::optional<config::location::MoveOutcome>& outcome) {
  if (!outcome) return std::nullopt;
  app::toast::Notice n;
  n.icon = "folder";
  n.title = i18n::t(i18n::Key::data_title);
  if (auto* failed = std::get_if<config::location::MoveFailed>(&*outcome)) {
    // A pointer that could not be written back is the log's (the next start tries again).
    n.body =
        i18n::tf(i18n::Key::data_move_failed, {{"error", model::io_error_text(failed->error)}});
    n.warning = true;
    return n;
  }
  auto& moved = std::get<config::location::Moved>(*outcome);
  if (moved.leftover) {
    n.body =
        i18n::tf(i18n::Key::data_moved_left,
                 {{"dir", moved.dir.string()}, {"error", model::io_error_text(*moved.leftover)}});
    n.warning = true;
  } else {
    n.body = i18n::tf(i18n::Key::data_moved, {{"dir", moved.dir.string()}});
  }
  return n;
}

// Reads only the stored errno, which serve() leaves alone, so it may be called after the claim has
// given up its listener.
std::optional<app::toast::Notice> unguarded_notice(const instance::Claim& claim,
                                                   const std::filesystem::path& dir) {
  if (!claim.unguarded()) return std::nullopt;
  app::toast::Notice n;
  n.icon = "folder";
  n.title = i18n::t(i18n::Key::data_title);
  n.body = i18n::tf(i18n::Key::data_unguarded,
                    {{"dir", dir.string()}, {"error", model::os_error_text(*claim.unguarded())}});
  n.warning = true;
  return n;
}

// Besides filling the hooks it records the program version, so calling it has an effect of its
// own.
app::Program program_hooks() {
  app::Program p;
  app::set_program_version(diag::VERSION);
  p.show_crashes = [](app::Shell& shell, app::WindowId win) {
    diag::crash::show_page(shell, win, diag::crash::found());
  };
  p.perf_start = [](app::Shell& shell, app::WindowId win) { diag::perf::start(shell, win); };
  p.apply_diagnostics = [](const config::Settings& settings) { diag::apply(settings); };
  // Goes through restart_program(), so a relauncher set later is still the one used.
  p.restart = [] { return instance::restart_program(); };
  return p;
}

// Returns 0 for an option answered without a window or a start handed to the running instance, 1
// when the notices cannot be written or the first window does not open, and otherwise the event
// loop's status.
int run(int argc, char** argv) {
  // Done before any argument or data is read. The log is not open yet, so a failure is remembered
  // and reported after diag::init().
  const bool hardened = secure::harden_process();
  instance::remember_args(argc, argv);

  // Leaves out the program path: with argc 3 it takes argv[1] and argv[2], and with argc 0 the
  // range is empty instead of starting past the end.
  std::vector<std::string> argv_rest(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedArgs parsed = parse_args(argv_rest);
  const Args& args = parsed.args;
  // Told at once where it was typed; the log file, once open, gets the same lines.
  for (const auto& a : parsed.ignored) std::fprintf(stderr, "ignoring argument %s\n", a.c_str());

  // The options answered from here to the notices return before the folder is claimed, so they
  // work while another instance is running.
  if (args.help) {
    std::fputs(usage_text().c_str(), stdout);
    return 0;
  }
  if (args.version) {
    std::printf("tarnwick-terminal %s\n", diag::VERSION);
    return 0;
  }

  if (args.licenses) {
    if (auto r = licenses::write(*args.licenses, diag::VERSION); !r) {
      std::fprintf(stderr, "%s: %s\n", args.licenses->c_str(), r.error().text().c_str());
      return 1;
    }
    return 0;
  }
  // A restarted program waits here for the old process to let go of the folder, before the move
  // below touches any data. The wait has a time limit and reports nothing, so claim() further down
  // still decides whether this start may go on.
  if (args.after) instance::wait_free(*args.after);

  const auto places = config::Places::current();
  // Comes before resolve(), so the search sees the folders as the move left them. The outcome is
  // kept for the log and for a notice in the first window.
  const auto moved = config::location::finish_move(places);
  const auto found = config::location::resolve(places);
  auto* ready = std::get_if<config::location::Ready>(&found);
  if (!ready) return run_first(argc, argv, parsed, found, places);
  const config::location::Located located = ready->located;

  auto claim = instance::claim(located.dir);
  if (!claim) return 0;  // the running instance was asked to come forward

  // claim() has already tried this and dropped the result; this call is the one that reports a
  // failure. The start goes on either way.
  if (auto made = config::location::make_private_dirs(located.dir); !made) {
    std::fprintf(stderr, "data directory %s cannot be created\n", located.dir.c_str());
  }
  config::use_location(located);
  auto settings_file = config::SettingsFile::load(located.dir);

  diag::init(located.dir, settings_file.settings, args.debug, args.frame_stats);
  log::info("data: {} ({})", located.dir.string(), source_name(located.source));
  if (settings_file.error && settings_file.error->line == 0) {
    // A file that could not be read at all (a syntax error is reported with its line later).
    log::warn(
        "settings.toml could not be read ({}: {}); the defaults are used and it will not "
        "be written this run",
        settings_file.path.string(), settings_file.error->message);
  }
  log_move(moved);
  if (claim->unguarded())
    log::warn("data: {} cannot be locked ({}); running without the single-instance guard",
              located.dir.string(), std::strerror(*claim->unguarded()));
  user_schemes::load(schemes::dir(located.dir));
  if (!hardened) log::warn("could not disable crash dumps");
  log_ignored(parsed);
  // The argument wins over the saved setting, and the system's language is passed along with that
  // setting. This must come before Qt's texts are loaded, as they follow the locale.
  i18n::set_locale(args.language
                       ? *args.language
                       : choose_locale(settings_file.settings.language, system_locale_tag()));

  std::optional<OpeningDisplay> opening(std::in_place);
  diag::perf::TimedApplication app(argc, argv);
  opening.reset();
  QApplication::setApplicationName(TARNWICK_APP_ID);
  QApplication::setDesktopFileName(TARNWICK_APP_ID);
  ui::qt_texts::load(app, i18n::locale());
  log::info("display: {} {}", QApplication::platformName().toStdString(), display_name());
  // The clock starts once the Qt application exists, so the time Qt itself takes to start is not
  // in the figures logged below.
  const auto t0 = std::chrono::steady_clock::now();
  fonts::bundled::register_at_start();
  app::assets::use_icons(settings_file.settings.icons);
  // Asking the desktop may start a short process: the answer arrives while the window opens.
  std::thread([] {
    // The question runs off the UI thread, but the flag is changed on it. Only a yes is posted;
    // any other answer leaves motion as it is.
    const bool reduce = ui::motion::desktop_reduces_motion(ui::motion::system_sources());
    if (reduce) ui::post_to_ui([] { ui::motion::set_reduce_motion(true); });
  }).detach();
  const auto a = std::chrono::steady_clock::now() - t0;
  // The secret broker comes first: reading the catalogue may tell it that the vault must not
  // be changed this run.
  auto credentials = session::Credentials::open(located.dir);
  // The settings are moved into the shell, so whatever needs settings_file, such as the locale and
  // the icons, has to read it above this line.
  auto shell = app::Shell::create(located.dir, std::move(settings_file));
  // Must happen before the credentials are moved into the services below.
  if (shell->store().unreadable()) credentials.set_connections_unreadable();
  app::Shell::set_the(shell);
  shell->set_program(program_hooks());
  app::set_command_line_language(args.language);
  auto services =
      std::make_unique<app::LocalServices>(session::local::detect_shells(), std::move(credentials));
  // Ownership passes to the shell on the next line; this plain pointer stays usable while the
  // shell keeps the services.
  auto* local = services.get();
  shell->set_services(std::move(services));
  local->watch_session_lock(*shell);
  shell->set_tab_factory(std::make_unique<app::ProgramTabs>(shell));
  app::install_flows(*shell);
  const auto b = std::chrono::steady_clock::now() - t0;
  auto first = open_first_window(*shell, args.demo);
  if (!first) {
    log::error("open main window");
    return 1;
  }
  first->winId();  // the native window exists from here on
  const auto w = std::chrono::steady_clock::now() - t0;
  // A second start asks this one to come forward: the front window is raised.
  std::weak_ptr<app::Shell> weak = shell;
  // The receiver that serve() creates lives to the end of the process and holds this callback, so
  // a shared pointer here would keep the shell alive for ever. The socket has been listening since
  // claim(): a start that connected in the meantime is queued and gets its answer now.
  claim->serve([weak] {
    auto s = weak.lock();
    if (!s) return;
    auto front = s->front_window();
    if (!front) return;
    if (auto* w = s->find(*front); w && w->handle) {
      // Only a minimised window is restored: a maximised one stays maximised.
      w->handle->setWindowState(w->handle->windowState() & ~Qt::WindowMinimized);
      w->handle->show();
      w->handle->raise();
      w->handle->activateWindow();
    }
  });
  if (log::enabled(log::Level::Info)) {
    // Each mark counts from t0, so neighbours are subtracted: marks of 40, 100, 130 and 150 ms are
    // logged as 40, 60, 30 and 20.
    const auto n = std::chrono::steady_clock::now() - t0;
    log::info(
        "startup: components and fonts {} ms, shell {} ms, native window {} ms, the rest {} ms",
        whole_ms(a), whole_ms(b - a), whole_ms(w - b), whole_ms(n - w));
  }
  // The program comes to the front with its first window.
  first->raise();
  first->activateWindow();
  if (auto notice = move_notice(moved)) app::toast::show(std::move(*notice));
  if (auto notice = unguarded_notice(*claim, located.dir)) app::toast::show(std::move(*notice));
  if (args.crash_test) {
    // The timer needs the event loop, so it cannot fire before exec() runs, and it is dropped if
    // the application goes first. The kind is copied into the callback.
    QTimer::singleShot(3000, &app, [kind = *args.crash_test] { diag::crash_test(kind); });
  }
  // The shell decides when the program ends (its last window closed), not Qt.
  QApplication::setQuitOnLastWindowClosed(false);
  const int status = QApplication::exec();
  // Cleared while the application still exists. Locals are destroyed in reverse order, the shell
  // before the application, and a reference left in the global would upset that.
  app::Shell::set_the(nullptr);
  log::flush();
  return status;
}

}  // namespace tarnwick::startup
