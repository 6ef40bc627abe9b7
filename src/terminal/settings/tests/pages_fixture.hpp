#pragma once
// The settings dialog on a real (offscreen) window, with what its pages send recorded, and the
// clicks, keys and drops a person makes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/rail_drag.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/motion.hpp"
#include "testing/process.hpp"

namespace tarnwick::settings {

using config::Settings;

class Pages : public ::testing::Test {
 protected:
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    ui::motion::set_reduce_motion(true);
    store_ = store::Store::load(tmp_.path());
    window_.resize(1000, 700);
    new QVBoxLayout(&window_);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  void TearDown() override {
    dialog_.reset();
    ui::motion::set_reduce_motion(false);
  }
  void open(Settings s, Page page) {
    Env env;
    env.shells = [this] { return shells_; };
    env.look_again = [this] { shells_.push_back({"shell:/bin/fish", "fish", "/bin/fish"}); };
    if (clock_) env.clock = clock_;
    env.pick_file = [this](std::function<void(std::optional<std::filesystem::path>)> done) {
      ++picks_;
      done(pick_answer_);
    };
    env.save_to = [this](const std::filesystem::path&, const std::string& suggested,
                         std::function<void(std::optional<std::filesystem::path>)> done) {
      suggested_ = suggested;
      done(save_answer_);
    };
    if (more_env_) more_env_(env);
    dialog_ = SettingsDialog::make(std::move(s), {}, page, *store_, std::move(env));
    sub_ = dialog_->events().subscribe([this](const SettingsEvent& e) { events_.push_back(e); });
    window_.layout()->addWidget(dialog_->element());
    dialog_->refresh();
    settle();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <class T = QWidget>
  T* find(const char* id) const {
    for (QWidget* w : window_.findChildren<QWidget*>(QString::fromLatin1(id)))
      if (auto* hit = dynamic_cast<T*>(w); hit && w->isVisible()) return hit;
    return nullptr;
  }
  void click(const char* id) {
    QWidget* w = find(id);
    ASSERT_TRUE(w) << id;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  // A key as the focused widget gets it, the way a person types.
  void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window_;
    QTest::keyClick(target, key, mods);
    settle();
  }
  // A drop as the window system delivers it at the widget's centre.
  void drop_on(const char* id, const rail_drag::Payload& p) {
    QWidget* w = find(id);
    ASSERT_TRUE(w) << id;
    std::unique_ptr<QMimeData> mime(rail_drag::mime_of(p));
    const QPointF at = QPointF(w->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(w, &enter);
    QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(w, &drop);
    settle();
  }
  bool shows(const std::string& wanted) const {
    for (auto* w : window_.findChildren<QWidget*>()) {
      auto* t = dynamic_cast<ui::controls::Text*>(w);
      if (t && t->isVisible() && t->text() == wanted) return true;
    }
    return false;
  }

  // Set before `open` to give the dialog a clock of the test's.
  std::function<SettingsDialog::Clock::time_point()> clock_;
  // Set before `open` to hand the dialog more of the program around it.
  std::function<void(Env&)> more_env_;
  tarnwick::testing::TempDir tmp_;
  std::unique_ptr<store::Store> store_;
  QWidget window_;
  std::shared_ptr<SettingsDialog> dialog_;
  content::Subscription sub_;
  std::vector<SettingsEvent> events_;
  session::local::Shells shells_{{"shell:/bin/bash", "bash", "/bin/bash -l"},
                                 {"shell:/bin/sh", "sh", "/bin/sh"}};
  // What the file dialogs answer.
  std::optional<std::filesystem::path> pick_answer_, save_answer_;
  std::string suggested_;
  int picks_ = 0;
};

}  // namespace tarnwick::settings
