#pragma once

// A shell with its flows over a fresh data folder, windows made from fake tabs, and a way to let
// deferred steps run.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <functional>
#include <memory>

#include "config/settings_file.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/workspace/tests/workspace_fakes.hpp"
#include "testing/process.hpp"

namespace tarnwick::app::testing {

using workspace::testing::FakeContent;
using workspace::testing::FakeTerminal;

struct FlowsShell {
  tarnwick::testing::TempDir dir{"tarnwick-flows"};
  std::shared_ptr<Shell> shell;
  ShellFlows* flows = nullptr;
  int quits = 0;
  std::optional<bool> compositor_;

  // `compositor` none asks the platform whether one runs.
  explicit FlowsShell(ShellFlows::Options options = {}, std::optional<bool> compositor = false)
      : compositor_(compositor) {
    i18n::set_locale(i18n::Locale::english());
    start(std::move(options));
  }
  ~FlowsShell() { stop(); }

  void start(ShellFlows::Options options = {}) {
    // The toast list is the process's: a run begins with none, so a shell here begins without
    // what an earlier test's shell left showing (window ids start anew with each shell).
    auto& toasts = toast::init();
    while (!toasts.items().empty()) toasts.dismiss(toasts.items().front().id);
    Shell::Options o;
    o.quit = [this] { ++quits; };
    o.compositor = compositor_;
    shell = Shell::create(dir.path(), config::SettingsFile::load(dir.path()), std::move(o));
    flows = &install_flows(*shell, std::move(options));
  }
  // The shell object goes, as at the end of a run; its windows with it.
  void stop() {
    flows = nullptr;
    shell.reset();
    settle();
  }

  // Lets every step deferred to the end of the current event run.
  static void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::unique_ptr<workspace::WorkspaceView> workspace(
      std::vector<std::shared_ptr<FakeContent>> tabs, std::string title = "ws") {
    auto& env = shell->environment();
    auto& factory = shell->tab_factory();
    auto local = model::Machine::this_computer();
    std::unique_ptr<workspace::WorkspaceView> view;
    for (auto& t : tabs) {
      if (!view) {
        view = workspace::WorkspaceView::with_tab(local, model::TabKind::Terminal, t, env, factory);
        view->set_viewport(1200, 800);
      } else {
        const auto& m = view->model();
        auto place = workspace::Place::pane(m.pages[m.active].id, *m.focus);
        EXPECT_FALSE(view->add_tab(local, model::TabKind::Terminal, t, place));
      }
    }
    if (view) const_cast<model::Workspace&>(view->model()).title = std::move(title);
    return view;
  }

  WindowId open(std::unique_ptr<workspace::WorkspaceView> first = {}) {
    auto held = std::make_shared<std::unique_ptr<workspace::WorkspaceView>>(std::move(first));
    auto options = windows::window_options({100, 100, 1000, 700}, std::nullopt, "test", {});
    auto handle =
        shell->open_window(options, false, [held](AppWindow&) { return std::move(*held); });
    EXPECT_TRUE(handle);
    return handle ? handle->id() : 0;
  }

  Win& win(WindowId id) {
    auto* w = shell->find(id);
    EXPECT_TRUE(w);
    return *w;
  }

  // The question on top of the window's stack, if it is one.
  std::shared_ptr<dialogs::Confirm> question(WindowId id) {
    auto* stack = shell->stack(id);
    if (!stack || stack->empty()) return nullptr;
    return dialogs::as<dialogs::Confirm>(*stack->top());
  }
  bool answer(WindowId id, const dialogs::ConfirmEvent& e) {
    auto q = question(id);
    if (!q) return false;
    q->events().send(e);
    settle();
    return true;
  }
};

inline std::shared_ptr<FakeTerminal> live_terminal(bool live = true, bool dirty = false) {
  auto t = std::make_shared<FakeTerminal>();
  t->live = live;
  t->dirty = dirty;
  t->local = true;
  t->profile = "bash";
  return t;
}

}  // namespace tarnwick::app::testing
