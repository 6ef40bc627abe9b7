/*
 * Gives window tests a running shell whose requests can be read back. SetUp makes an empty
 * directory and calls make, which loads settings from it, builds the shell on the fake clock and
 * installs the recording flows and fake services. Tests open windows through open, change state,
 * then call settle before they look at widgets. The flows write into a record shared with the
 * test, which outlives a shell that is rebuilt. TearDown drops the shell before its directory
 * goes.
 */
#pragma once

// A shell over a fresh data directory, with hand-driven clocks, a quit that only counts, and
// flows and services that record what the shell asks of them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/settings_file.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/workspace/tests/workspace_fakes.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app::testing {

namespace fs = std::filesystem;

// Held jointly by the test and the flows: the test sets the answers the flows give, and reads back
// the calls in the order they came.
struct Recorded {
  std::vector<std::string> calls;
  bool pending_restore = false;
  bool allow_close = true;
  std::vector<std::string> shortcut_keys;  // keys that count as bound
  std::size_t records_at_save = 0;
  int count(const std::string& call) const {
    int n = 0;
    // Whole strings are compared: with "apply:1", "apply:12" and "apply:1" recorded, counting
    // "apply:1" gives 2.
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

class RecordingFlows : public Flows {
 public:
  explicit RecordingFlows(std::shared_ptr<Recorded> r) : r_(std::move(r)) {}
  bool on_shortcut(Shell&, const QKeyEvent& key, WindowId) override {
    // The first match ends the search, so a key listed twice still records one call per press.
    for (const auto& k : r_->shortcut_keys) {
      if (key.text().toStdString() == k) {
        r_->calls.push_back("shortcut:" + k);
        return true;
      }
    }
    return false;
  }
  bool request_close_window(Shell&, WindowId) override {
    r_->calls.push_back("request_close");
    return r_->allow_close;
  }
  void apply_settings(Shell&, WindowId win) override {
    r_->calls.push_back("apply:" + std::to_string(win));
  }
  void save_layout(Shell& shell) override {
    r_->calls.push_back("save");
    // Taken at the moment of saving, so a test can tell whether a closing window was still among
    // the shell's windows then.
    r_->records_at_save = shell.windows().size();
  }
  bool restore_pending(const Shell&) const override { return r_->pending_restore; }
  void ask_restore(Shell&, WindowId win) override {
    r_->calls.push_back("ask_restore:" + std::to_string(win));
  }
  void open_startup(Shell&, WindowId win) override {
    r_->calls.push_back("startup:" + std::to_string(win));
  }
  void show_crashes(Shell&, WindowId win) override {
    r_->calls.push_back("crashes:" + std::to_string(win));
  }
  void toggle_rail(Shell& shell, WindowId, bool left) override {
    // Changes the shell's real settings and leaves no entry in calls; a test checks the setting
    // itself.
    auto& rail = shell.settings_file().settings.rail;
    (left ? rail.show_left : rail.show_right) = !(left ? rail.show_left : rail.show_right);
    shell.notify();
  }
  void open_settings(Shell&, WindowId, int page) override {
    r_->calls.push_back("settings:" + std::to_string(page));
  }

 private:
  std::shared_ptr<Recorded> r_;
};

class FakeServices : public Services {
 public:
  VaultPresence presence = VaultPresence::None;
  bool unlocked = false;
  VaultPresence vault_presence() const override { return presence; }
  bool vault_unlocked() const override { return unlocked; }
};

// Boot time runs on through sleep and monotonic time does not: advance(2s, 3s) from zero leaves
// mono at 2 s and boot at 5 s.
struct FakeClock {
  std::chrono::nanoseconds boot{}, mono{};
  void advance(std::chrono::nanoseconds awake, std::chrono::nanoseconds asleep = {}) {
    mono += awake;
    boot += awake + asleep;
  }
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    // The process id keeps test programs running side by side apart, and the serial keeps tests
    // within one process apart.
    dir = fs::temp_directory_path() /
          ("tarnwick-shell-" + std::to_string(::getpid()) + "-" + std::to_string(++serial()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    make();
  }
  void TearDown() override {
    shell.reset();
    // Widgets released with deleteLater wait for this event; no event loop is running here to
    // deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fs::remove_all(dir);
  }

  // May be called again within a test to replace the shell over the same directory; clock, record
  // and quit count carry on, while services points to the new fake.
  void make(std::function<void(config::Settings&)> edit = {}) {
    auto file = config::SettingsFile::load(dir);
    if (edit) edit(file.settings);
    Shell::Options o;
    o.clocks = {[c = clock] { return c->boot; }, [c = clock] { return c->mono; }};
    o.quit = [this] { ++quits; };
    o.compositor = false;
    shell = Shell::create(dir, std::move(file), std::move(o));
    shell->set_flows(std::make_unique<RecordingFlows>(rec));
    auto s = std::make_unique<FakeServices>();
    // Taken before the move, which leaves s empty.
    services = s.get();
    shell->set_services(std::move(s));
  }

  // Opens a registered window, like every caller of the shell does.
  AppWindow* open(std::unique_ptr<workspace::WorkspaceView> first = nullptr, bool focus = true,
                  bool editor = false) {
    auto options = windows::window_options({100, 100, 1000, 680}, std::nullopt, "Tarnwick",
                                           windows::min_size(shell->settings().mode));
    options.focus = focus;
    // A lambda holding a unique_ptr could not be copied, so the view travels in a shared holder.
    // It can be handed out once; a second call would return null.
    auto held = std::make_shared<std::unique_ptr<workspace::WorkspaceView>>(std::move(first));
    auto w = shell->open_window(options, editor, [held](AppWindow&) { return std::move(*held); });
    return w.data();
  }

  // A workspace with one tab whose content is `content`.
  std::unique_ptr<workspace::WorkspaceView> workspace_with(
      std::shared_ptr<workspace::testing::FakeContent> content, std::string title = "web1") {
    model::Machine m;
    m.name = title;
    m.host = "10.0.0.7";
    m.user = "ops";
    return workspace::WorkspaceView::with_tab(m, model::TabKind::Terminal,
                                              content::ContentView(std::move(content)),
                                              shell->environment(), shell->tab_factory());
  }

  // Runs deferred steps and deletes the widgets a rebuild replaced.
  void settle() {
    // The second pass runs steps that were posted during the first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static int& serial() {
    static int n = 0;
    return n;
  }

  fs::path dir;
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  std::shared_ptr<Recorded> rec = std::make_shared<Recorded>();
  FakeServices* services = nullptr;
  std::shared_ptr<Shell> shell;
  int quits = 0;
};

}  // namespace tarnwick::app::testing
