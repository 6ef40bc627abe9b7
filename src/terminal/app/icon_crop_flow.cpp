// The App icon page's picture through the shell: read and checked off the UI thread (a large
// JPEG takes a while), cropped in its dialog, cut to 256 × 256 and encoded as `app-icon.png`
// will hold it, again off the UI thread; the page hears of every outcome. The picture waits
// with the dialog's working copy: the file is written only when the settings are applied.

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "base/log.hpp"
#include "terminal/app/app_icon.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/modals/sub_in.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/backdrop/pool.hpp"
#include "terminal/dialogs/icon_crop.hpp"
#include "terminal/settings/dialog.hpp"

namespace tarnwick::app {

namespace {

// Runs `work` on the picture pool and `then` with its result on the UI thread.
template <class T, class Work, class Then>
void on_pool(Work work, Then then) {
  auto* watcher = new QFutureWatcher<T>();
  QObject::connect(watcher, &QFutureWatcherBase::finished, QCoreApplication::instance(),
                   [watcher, then = std::move(then)]() mutable {
                     then(watcher->result());
                     watcher->deleteLater();
                   });
  watcher->setFuture(QtConcurrent::run(&backdrop::picture_pool(), std::move(work)));
}

struct Prepared {
  QImage source, shown;
};

}  // namespace

void Shell::crop_app_icon(const std::filesystem::path& path,
                          std::weak_ptr<settings::SettingsDialog> asking, WindowId win) {
  using Loaded = base::Result<Prepared, app_icon::PictureError>;
  auto self = weak();
  on_pool<Loaded>(
      [path]() -> Loaded {
        auto source = app_icon::load_source(path);
        if (!source) return base::err(source.error());
        QImage shown = dialogs::icon_crop::display_copy(*source);
        return Prepared{std::move(*source), std::move(shown)};
      },
      [self, asking, win](Loaded loaded) {
        auto shell = self.lock();
        if (!shell || !shell->find(win)) return;
        if (!loaded) {
          if (auto d = asking.lock()) d->set_icon_error(app_icon::error_text(loaded.error()));
          return;
        }
        auto crop = std::make_shared<dialogs::IconCrop>(std::move(loaded->source),
                                                        std::move(loaded->shown));
        const Win* w = shell->find(win);
        if (!w || !w->handle) return;
        shell->subscriptions().push_back(modals::sub_in<dialogs::IconCrop>(
            w->handle.data(), crop,
            [self, asking, win](const std::shared_ptr<dialogs::IconCrop>& c,
                                const dialogs::IconCropEvent& e) {
              auto shell = self.lock();
              if (!shell) return;
              shell->close_view(c->id(), win);
              if (e.cut) shell->store_app_icon(c->source(), *e.cut, asking);
            }));
        shell->push_view(win, dialogs::modal(crop));
      });
}

void Shell::store_app_icon(const QImage& source, const dialogs::icon_crop::Cut& cut,
                           std::weak_ptr<settings::SettingsDialog> asking) {
  using Encoded = base::Result<std::pair<QImage, QByteArray>, app_icon::SaveError>;
  on_pool<Encoded>(
      [source, cut]() -> Encoded {
        QImage icon = dialogs::icon_crop::cut_out(source, cut);
        auto png = app_icon::encode_custom(icon);
        if (!png) return base::err(png.error());
        return std::pair{std::move(icon), std::move(*png)};
      },
      [asking](Encoded encoded) {
        if (!encoded) log::warn("app icon: {}", encoded.error().line());
        auto d = asking.lock();
        if (!d) return;
        if (!encoded) {
          d->set_icon_error(app_icon::save_error_text(encoded.error()));
          return;
        }
        d->icon_stored(std::move(encoded->first), std::move(encoded->second));
      });
}

}  // namespace tarnwick::app
