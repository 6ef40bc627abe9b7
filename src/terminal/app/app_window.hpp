#pragma once

// The root widget of every shell window. It draws nothing of its own: the shell fills it
// (`Shell::render_window`), and it turns the window system's activation, appearance, close and
// key events into calls on the shell, which it holds only weakly.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "terminal/app/win.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::app {

class Shell;
class TitleBar;
class MiniCorners;
class MenuLayer;

class AppWindow : public QWidget {
 public:
  explicit AppWindow(std::weak_ptr<Shell> shell);
  ~AppWindow() override;

  WindowId id() const { return id_; }
  std::weak_ptr<Shell> shell() const { return shell_; }

  // Syncs the window's widgets with the shell; a window without record shows nothing.
  void refresh();
  // The window's parts, for the shell's drawing and for tests.
  TitleBar* title_bar() const { return title_bar_; }
  MiniCorners* corners() const { return corners_; }
  MenuLayer* menus() const { return menus_; }
  QWidget* body_host() const { return body_host_; }
  // What the body shows now (a workspace, the connection centre or the empty mini view).
  QWidget* body() const { return body_; }

  // Whether the window may close now; asks the shell, yes when it is gone.
  bool request_close();
  // The window system's close, which the shell decides about (see `closeEvent`).
  void ask_close() { close(); }

  // Called once by registration.
  void set_id(WindowId id) { id_ = id; }
  std::vector<content::Subscription>& subscriptions() { return subscriptions_; }
  // Shows `w` as the body; the previous body is hidden and handed back to its owner.
  void show_body(QWidget* w);
  // The background the window asks for behind see-through panels.
  void set_backdrop(Backdrop b);
  Backdrop backdrop() const { return backdrop_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void place_overlays();

  std::weak_ptr<Shell> shell_;
  WindowId id_ = 0;
  std::vector<content::Subscription> subscriptions_;
  TitleBar* title_bar_ = nullptr;
  MiniCorners* corners_ = nullptr;
  MenuLayer* menus_ = nullptr;
  QWidget* body_host_ = nullptr;
  // Guarded: a workspace taken out of the window may be destroyed before the window renders
  // again, and the next `show_body` must not hide a widget that is gone.
  QPointer<QWidget> body_;
  bool closing_ = false;
  Backdrop backdrop_ = Backdrop::Opaque;
};

}  // namespace tarnwick::app
