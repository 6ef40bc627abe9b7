// Applying the settings to the running program: the look, the application icon, the background
// picture, the SSH tuning, the diagnostics switches, every window's background and mode.

#include <QApplication>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QtConcurrent>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "ssh/tuning.hpp"
#include "terminal/app/app_icon.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/assets.hpp"
#include "terminal/app/flows/center_events.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/backdrop/failure_text.hpp"
#include "terminal/backdrop/loader.hpp"
#include "terminal/backdrop/pool.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"

namespace tarnwick::app {

namespace {

// Every window and the application take the current icon; the title bars follow its serial.
void apply_app_icon(Shell& shell) {
  const QImage img = app_icon::window_icon();
  if (!img.isNull()) {
    const QIcon icon(QPixmap::fromImage(img));
    QGuiApplication::setWindowIcon(icon);
    for (const auto& w : shell.windows()) {
      if (w.handle) w.handle->setWindowIcon(icon);
    }
  }
  shell.notify();
}

void refresh_views(Shell& shell) {
  for (auto* view : shell.all_workspaces()) view->apply_look();
  shell.update_mini_frames();
  shell.notify();
}

}  // namespace

void ShellFlows::apply_settings(Shell& shell, WindowId win) {
  // A grant saved just now takes effect now, not at the next start.
  shell.refresh_grants();
  // A compositor that started or stopped since the dialog opened (the shell applies the
  // settings anew then): its Background page tells what holds now.
  if (auto dialog = settings_dialog(shell)) dialog->set_see_through(shell.transparency_ok());
  const auto& settings = shell.settings();
  auto weak = shell.weak();
  app_icon::update(settings.app_icon, shell.data_dir(), [weak] {
    if (auto s = weak.lock()) apply_app_icon(*s);
  });

  const Win* w = shell.find(win);
  const bool active = w && w->handle && w->handle->isActiveWindow();
  const Backdrop backdrop = shell.backdrop(active || !w);
  // The icon set first: every view redrawn below names its icons in it.
  assets::use_icons(settings.icons);
  // The interface: colours, schemes, fonts and icon colours for every view.
  const bool system_dark = QGuiApplication::palette().window().color().lightness() < 128;
  ui::Look look = ui::prefs::look(settings, system_dark, backdrop != Backdrop::Opaque,
                                  backdrop == Backdrop::Blurred);
  // The picture already shown is kept while the settings ask for that same one.
  if (auto key = backdrop::key_of(settings.background)) {
    const auto& installed = ui::look::current().backdrop;
    if (installed && backdrop::made_for(*installed, *key)) {
      look.backdrop = installed;
    } else {
      load_backdrop(shell, *key);
    }
  }
  ui::look::install(std::move(look));
  // Qt's own widgets (inputs, scroll bars, sliders) take their colours from the application's
  // palette and style sheet: without them they draw Qt's light defaults inside the dark views.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    ui::look::sync_component_theme(*app);

  // Connections opened from now on use these.
  const auto& ssh = settings.ssh;
  ssh::tuning::set_tuning(ssh::tuning::Tuning::from_settings(
      ssh.connect_timeout, ssh.keepalive, ssh.keepalive_max, ssh.term, ssh.legacy_algorithms));

  if (const auto& apply = shell.program().apply_diagnostics) apply(settings);
  for (auto* view : shell.all_workspaces()) view->apply_look();
  center_events::refresh_all(shell);
  for (const auto& each : shell.windows()) {
    if (!each.handle) continue;
    each.handle->set_backdrop(shell.backdrop(each.handle->isActiveWindow()));
  }
  shell.update_mini_frames();
  // Logs the switch once and moves the windows that differ, each after this event.
  shell.apply_mode();
  shell.notify();
}

void ShellFlows::load_backdrop(Shell& shell, const backdrop::Key& key) {
  if (backdrop_loading_ == key) return;
  backdrop_loading_ = key;
  ++backdrop_loads_;
  auto weak = shell.weak();
  auto finish = [weak, key](base::Result<ui::Backdrop, backdrop::Failure> result) {
    auto s = weak.lock();
    if (!s) return;
    auto* flows = dynamic_cast<ShellFlows*>(&s->flows());
    if (flows && flows->backdrop_loading_ == key) flows->backdrop_loading_.reset();
    if (!result) {
      log::warn("background image {}: {}", key.path.string(), result.error().line());
      // The window keeps its colour, and the user hears why the picture chosen is not there
      // (a file moved since the last run, say). Only for the picture the settings still ask for.
      if (result.error().reason != backdrop::Failure::Reason::Cancelled &&
          backdrop::key_of(s->settings().background) == key) {
        toast::show({"image",
                     i18n::tf(i18n::Key::settings_bg_shown_failed,
                              {{"reason", backdrop::text(result.error())}}),
                     key.path.string(), std::nullopt, s->front_window(), true});
      }
      return;
    }
    // Settings changed while it was decoded: this picture is no longer wanted.
    if (backdrop::key_of(s->settings().background) != key) return;
    ui::Look look = ui::look::current();
    look.backdrop = std::make_shared<const ui::Backdrop>(std::move(*result));
    ui::look::install(std::move(look));
    refresh_views(*s);
  };
  auto* watcher = new QFutureWatcher<base::Result<ui::Backdrop, backdrop::Failure>>();
  QObject::connect(watcher, &QFutureWatcherBase::finished, QCoreApplication::instance(),
                   [watcher, finish] {
                     finish(watcher->result());
                     watcher->deleteLater();
                   });
  watcher->setFuture(
      QtConcurrent::run(&backdrop::picture_pool(), [key] { return backdrop::load(key); }));
}

}  // namespace tarnwick::app
