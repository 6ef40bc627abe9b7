#pragma once

// A real top-level window with something behind the dialogs that records every key, press and
// focus it gets, and helpers that send input through the window system path (so it reaches
// whatever widget is really under the pointer or holds the focus).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "i18n/i18n.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/ui/motion.hpp"

namespace tarnwick::modals::testing {

// A focusable field behind the layer that counts what reaches it.
class Probe : public QLineEdit {
 public:
  int keys = 0, presses = 0, focus_ins = 0, wheels = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    ++keys;
    QLineEdit::keyPressEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    ++presses;
    QLineEdit::mousePressEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    ++focus_ins;
    QLineEdit::focusInEvent(e);
  }
  void wheelEvent(QWheelEvent* e) override {
    ++wheels;
    QLineEdit::wheelEvent(e);
  }
};

class Window : public ::testing::Test {
 public:
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    ui::motion::set_reduce_motion(true);
    window.resize(900, 700);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(20, 20, 20, 20);
    probe = new Probe;
    column->addWidget(probe);
    column->addStretch(1);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    probe->setFocus();
    probe->keys = probe->presses = probe->focus_ins = 0;
  }
  void TearDown() override { ui::motion::set_reduce_motion(false); }

  // Input as the window system delivers it.
  void key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(window.windowHandle(), k, m);
  }
  void type(const QString& text) {
    for (QChar c : text) QTest::keyClick(window.windowHandle(), c.toLatin1());
  }
  QPoint in_window(QWidget* w, QPoint at) { return w->mapTo(&window, at); }
  void click_at(QPoint window_pos) {
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, window_pos);
  }
  void click(QWidget* w) { click_at(in_window(w, w->rect().center())); }
  QWidget* focused() const { return QApplication::focusWidget(); }

  template <class T = QWidget>
  T* find(QWidget* in, const QString& name) const {
    for (T* w : in->findChildren<T*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }

  QWidget window;
  Probe* probe = nullptr;
};

}  // namespace tarnwick::modals::testing
