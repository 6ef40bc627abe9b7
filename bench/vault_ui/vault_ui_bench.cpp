// Whether the window keeps drawing while the vault derives its keys: the longest gap between two
// runs of a 1 ms timer on the UI thread during 20 unlocks and one change of the master password
// (each a full-cost key derivation on the vault thread), next to the longest gap of the same
// timer left idle for as long in the same run, and next to its control run: the same twenty
// prompts made, shown and closed over as long a time with no vault work at all. The last line is
// the working gap over the control's, the vault work's own cost to the UI thread (1 when it
// costs nothing beyond asking); the idle ratio above it counts the prompts too, which an idle
// window never draws. Three more lines tell the costs apart: the same derivations on a bare
// thread with no shell (what the derivation itself takes from the UI thread), the unlocks again
// with the window hidden (nothing painted), and the longest step of making, showing and
// submitting one prompt.
// The working gap is also given without the gaps that span an ask (the prompt made, shown and
// submitted in one step, then the window painted): what is left is what the derivations and the
// prompts leaving cost the UI thread.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "config/settings_file.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/dialogs/change_password.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick {
namespace {

constexpr int kUnlocks = 20;
constexpr const char* kMaster = "correct horse battery";

// Counts the longest wait between two ticks while `work` runs to its end.
struct Gaps {
  QTimer timer;
  QElapsedTimer clock;
  qint64 last = 0, longest = 0, longest_unasked = 0;
  bool asked = false;  // the next gap spans an ask
  Gaps() {
    timer.setInterval(1);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      const qint64 now = clock.nsecsElapsed();
      longest = std::max(longest, now - last);
      if (!asked) longest_unasked = std::max(longest_unasked, now - last);
      asked = false;
      last = now;
    });
  }
  void start() {
    clock.start();
    last = 0;
    longest = 0;
    longest_unasked = 0;
    asked = false;
    timer.start();
  }
  double stop_ms() {
    timer.stop();
    return static_cast<double>(longest) / 1e6;
  }
  double unasked_ms() const { return static_cast<double>(longest_unasked) / 1e6; }
};

// Page faults the UI thread took so far: on a machine where a first touch of a page is slow,
// memory handed back to the system and taken again is a cost of its own.
long ui_faults() {
  rusage u{};
  ::getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt + u.ru_majflt;
}

bool wait_until(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 600000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // No event loop runs here, and processEvents alone never deletes what deleteLater left:
    // every prompt's card would stay, and the heap grow by it, as the program's never does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

template <class D>
std::shared_ptr<D> top(app::Shell& shell, app::WindowId win) {
  auto* s = shell.find_stack(win);
  auto v = s ? s->top() : nullptr;
  return v ? dialogs::as<D>(*v) : nullptr;
}

int run() {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tarnwick-vault-ui-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    auto made = vault::Vault::create(dir, kMaster, vault::device::platform_device_store(dir));
    if (!made) return std::fprintf(stderr, "vault: %s\n", made.error().text().c_str()), 1;
  }
  app::Shell::Options o;
  o.quit = [] {};
  o.compositor = false;
  auto shell = app::Shell::create(dir, config::SettingsFile::load(dir), std::move(o));
  auto services = std::make_unique<app::LocalServices>(session::local::Shells{},
                                                       session::Credentials::open(dir));
  auto* broker = services->credentials();
  shell->set_services(std::move(services));
  auto options = app::windows::window_options({100, 100, 1000, 680}, std::nullopt, "bench",
                                              app::windows::min_size(shell->settings().mode));
  auto window = shell->open_window(options, false, [](app::AppWindow&) { return nullptr; });
  const app::WindowId win = window->id();
  auto lent = [&] { return shell->services().vault_presence() == app::VaultPresence::Lent; };

  // Opened first, under the unlock prompts: building a dialog's card is not vault work.
  shell->open_change_password(win);
  QCoreApplication::processEvents();

  Gaps gaps;
  QElapsedTimer busy;
  busy.start();
  const long faults_before = ui_faults();
  gaps.start();
  // Twenty unlocks through the prompt; the longest UI step of asking, or -1 when one failed.
  auto unlocks = [&](const char* password) -> qint64 {
    qint64 longest = 0;
    for (int i = 0; i < kUnlocks; ++i) {
      QElapsedTimer ask;
      gaps.asked = true;
      ask.start();
      broker->lock();
      shell->open_master(app::vaults::master_for::Unlock{app::vaults::then::Nothing{}}, win);
      auto d = top<dialogs::MasterPrompt>(*shell, win);
      d->password()->set(ui::WipingString(password));
      d->submit();
      longest = std::max(longest, ask.nsecsElapsed());
      if (!wait_until([&] { return !lent(); }) || !broker->unlocked()) return -1;
    }
    return longest;
  };
  const qint64 ask_longest = unlocks(kMaster);
  if (ask_longest < 0) return std::fprintf(stderr, "an unlock failed\n"), 1;
  auto change = top<dialogs::ChangePassword>(*shell, win);
  gaps.asked = true;
  change->current()->set(ui::WipingString(kMaster));
  change->password()->set(ui::WipingString("another master password"));
  change->again()->set(ui::WipingString("another master password"));
  change->submit();
  if (!wait_until([&] { return !lent(); }) || top<dialogs::ChangePassword>(*shell, win))
    return std::fprintf(stderr, "change failed\n"), 1;
  const double working = gaps.stop_ms();
  const double working_unasked = gaps.unasked_ms();
  const qint64 took = busy.elapsed();
  const long working_faults = ui_faults() - faults_before;

  const long idle_faults_before = ui_faults();
  gaps.start();
  QElapsedTimer idle;
  idle.start();
  while (idle.elapsed() < took) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const double resting = gaps.stop_ms();
  const long idle_faults = ui_faults() - idle_faults_before;

  // The same twenty prompts over the same dialog, each made, shown, filled in and closed as an
  // unlock closes it, and given as long as an unlock took, but with no vault work at all: what
  // asking alone costs the UI thread, the floor under the first line.
  shell->open_change_password(win);
  QCoreApplication::processEvents();
  const qint64 each = took / (kUnlocks + 1);
  auto for_a_while = [](qint64 ms) {
    QElapsedTimer t;
    t.start();
    wait_until([&] { return t.elapsed() >= ms; });
  };
  gaps.start();
  for (int i = 0; i < kUnlocks; ++i) {
    gaps.asked = true;
    shell->open_master(app::vaults::master_for::Unlock{app::vaults::then::Nothing{}}, win);
    top<dialogs::MasterPrompt>(*shell, win)->password()->set(ui::WipingString(kMaster));
    for_a_while(each / 2);
    shell->pop(win);
    for_a_while(each - each / 2);
  }
  const double asking = gaps.stop_ms();
  shell->pop(win);

  // The same derivations on a thread of their own with no shell at all: what the machine's
  // load and the derivation's own threads cost the UI thread without any of our UI work.
  auto bare = vault::Vault::open(dir, vault::device::platform_device_store(dir));
  if (!bare || !bare->has_value()) return std::fprintf(stderr, "reopen failed\n"), 1;
  std::atomic<bool> finished{false};
  gaps.start();
  std::thread plain([&] {
    vault::Vault& v = **bare;
    for (int i = 0; i < kUnlocks; ++i) {
      v.lock();
      (void)v.unlock("another master password");
    }
    finished = true;
  });
  while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  plain.join();
  const double alone = gaps.stop_ms();

  // The same unlocks with the window hidden: what is left when nothing is painted.
  window->hide();
  gaps.start();
  if (unlocks("another master password") < 0) return std::fprintf(stderr, "an unlock failed\n"), 1;
  const double unpainted = gaps.stop_ms();

  std::printf("vault work: %d unlocks and a password change in %lld ms\n", kUnlocks,
              static_cast<long long>(took));
  std::printf("longest UI timer gap while working: %.2f ms\n", working);
  std::printf("longest UI timer gap while working, asks aside: %.2f ms\n", working_unasked);
  std::printf("longest UI timer gap while idle:    %.2f ms\n", resting);
  std::printf("longest UI timer gap, the prompts alone with no vault work: %.2f ms\n", asking);
  std::printf("longest UI timer gap, same derivations without the shell: %.2f ms\n", alone);
  std::printf("longest UI timer gap, the unlocks again with the window hidden: %.2f ms\n",
              unpainted);
  std::printf("page faults on the UI thread while working: %ld, while idle: %ld\n", working_faults,
              idle_faults);
  std::printf("longest ask (prompt made, shown, submitted): %.2f ms\n",
              static_cast<double>(ask_longest) / 1e6);
  std::printf("ratio, asks aside: %.2f\n", resting > 0 ? working_unasked / resting : 0.0);
  std::printf("ratio of the prompts alone (the floor): %.2f\n",
              resting > 0 ? asking / resting : 0.0);
  std::printf("ratio: %.2f\n", resting > 0 ? working / resting : 0.0);
  std::printf("ratio, working / control (the same prompts with no vault work): %.2f\n",
              asking > 0 ? working / asking : 0.0);
  shell.reset();
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tarnwick::i18n::set_locale(tarnwick::i18n::Locale::english());
  return tarnwick::run();
}
