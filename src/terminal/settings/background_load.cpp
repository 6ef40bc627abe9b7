// The background page's picture: choosing the file and preparing its preview with the same
// loader the windows use, on the picture pool; a result that no longer matches the working copy
// is dropped unseen. A picked picture that cannot be used is named with the reason, and the
// page goes back to the picture it had: the unusable file is never saved.

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

#include "i18n/i18n.hpp"
#include "terminal/backdrop/failure_text.hpp"
#include "terminal/backdrop/loader.hpp"
#include "terminal/backdrop/pool.hpp"
#include "terminal/settings/dialog.hpp"

namespace tarnwick::settings {

namespace {

void load_on_pool(const std::filesystem::path& path, std::uint32_t blur,
                  std::function<void(Env::Loaded)> done) {
  using Result = base::Result<backdrop::Loaded, backdrop::Failure>;
  auto* watcher = new QFutureWatcher<Result>();
  QObject::connect(watcher, &QFutureWatcherBase::finished, QCoreApplication::instance(),
                   [watcher, done = std::move(done)] {
                     Result r = watcher->result();
                     watcher->deleteLater();
                     if (!r) return done(base::err(r.error()));
                     done(std::make_shared<const ui::Backdrop>(std::move(*r)));
                   });
  watcher->setFuture(QtConcurrent::run(&backdrop::picture_pool(),
                                       [path, blur] { return backdrop::load(path, blur); }));
}

}  // namespace

void SettingsDialog::pick_image() {
  if (!env_.pick_file) return;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  env_.pick_file([weak](std::optional<std::filesystem::path> chosen) {
    // Cancelled, failed, or the dialog went while the picker was up: nothing changes.
    auto d = weak.lock();
    if (!d || !chosen || chosen->empty()) return;
    // The oldest picture still in use: of two picks that both fail, the one before both.
    if (!d->bg_before_pick_) {
      d->bg_before_pick_ =
          BgBefore{d->working_.background.image, d->working_.background.kind, d->bg_preview_};
    }
    d->working_.background.image = *chosen;
    d->working_.background.kind = config::settings::BackgroundKind::Image;
    d->load_preview();
    d->changed();
  });
}

std::string SettingsDialog::bg_error_text() const {
  if (!bg_error_) return {};
  using Kind = backdrop::Failure::Kind;
  const std::string name = bg_error_file_.filename().string();
  if (bg_error_->reason == backdrop::Failure::Reason::Pixels) {
    return i18n::tf(i18n::Key::settings_bg_too_large,
                    {{"name", name}, {"pixels", backdrop::grouped(bg_error_->pixels)}});
  }
  if (bg_error_->kind == Kind::NotPicture) {
    return i18n::tf(i18n::Key::settings_bg_not_picture,
                    {{"name", name}, {"reason", backdrop::text(*bg_error_)}});
  }
  return i18n::tf(i18n::Key::settings_bg_load_failed, {{"error", backdrop::text(*bg_error_)}});
}

void SettingsDialog::load_preview() {
  const auto& bg = working_.background;
  if (!bg.image || bg.image->empty()) {
    bg_preview_.reset();
    bg_error_.reset();
    return;
  }
  const std::filesystem::path path = *bg.image;
  const std::uint32_t blur = backdrop::whole_blur(bg.blur);
  if (bg_preview_ && bg_preview_->path == path && bg_preview_->blur == blur) return;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto done = [weak, path, blur](Env::Loaded result) {
    auto d = weak.lock();
    if (!d) return;
    // Judged on arrival: the working copy may have moved on to another picture or blur.
    const auto& now = d->working_.background;
    if (!now.image || std::filesystem::path(*now.image) != path ||
        backdrop::whole_blur(now.blur) != blur)
      return;
    if (result) {
      d->bg_preview_ = std::move(*result);
      d->bg_error_.reset();
      d->bg_before_pick_.reset();
    } else if (auto before = std::exchange(d->bg_before_pick_, std::nullopt)) {
      d->working_.background.image = before->image;
      d->working_.background.kind = before->kind;
      d->bg_preview_ = before->preview;
      d->bg_error_ = result.error();
      d->bg_error_file_ = path;
    } else {
      // The settings named it before the dialog opened: it stays named, and says why it shows
      // nothing.
      d->bg_preview_.reset();
      d->bg_error_ = result.error();
      d->bg_error_file_ = path;
    }
    d->changed();
  };
  if (env_.load_picture) {
    env_.load_picture(path, blur, std::move(done));
  } else {
    load_on_pool(path, blur, std::move(done));
  }
}

}  // namespace tarnwick::settings
