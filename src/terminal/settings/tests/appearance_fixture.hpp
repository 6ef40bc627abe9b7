/*
 * Drives the settings dialog by clicks while each slow or outside request waits for the test.
 * SetUp shows the window and waits until it is active; open then builds the dialog with callbacks
 * that store their completion functions in picks_, loads_ and scans_. A test calls one of those,
 * then settle, and reads the page through find or text. Events the dialog sends gather in events_.
 */
#pragma once

// A settings dialog on a real (offscreen) window for the appearance pages, with the desktop and
// the pool stood in for: picked files, background loads and font scans are answered by the test
// in the order it chooses.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/fonts/catalog.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/motion.hpp"
#include "terminal/ui/segmented.hpp"
#include "testing/process.hpp"

namespace tarnwick::settings::testing {

using Clock = std::chrono::steady_clock;

struct Load {
  std::filesystem::path path;
  std::uint32_t blur = 0;
  std::function<void(Env::Loaded)> answer;
};

class Appearance : public ::testing::Test {
 protected:
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    ui::motion::set_reduce_motion(true);
    store_ = store::Store::load(tmp_.path());
    window_.resize(1100, 760);
    new QVBoxLayout(&window_);
    window_.layout()->setContentsMargins(0, 0, 0, 0);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  void TearDown() override {
    // Members go in reverse order of declaration, so without this the dialog would still exist
    // after catalog_, loads_ and the others its callbacks point to.
    dialog_.reset();
    ui::motion::set_reduce_motion(false);
  }
  void open(config::Settings s, Page page) {
    Env env;
    // Read anew on each call, so a test moves the dialog's time by assigning now_.
    env.clock = [this] { return now_; };
    env.pick_file = [this](auto done) { picks_.push_back(std::move(done)); };
    env.load_picture = [this](const std::filesystem::path& p, std::uint32_t blur, auto done) {
      loads_.push_back({p, blur, std::move(done)});
    };
    env.scan_fonts = [this](auto done) { scans_.push_back(std::move(done)); };
    env.icon_tiles = [this] { return tiles_; };
    env.font_catalog = &catalog_;
    dialog_ = SettingsDialog::make(std::move(s), {}, page, *store_, std::move(env));
    sub_ = dialog_->events().subscribe([this](const SettingsEvent& e) { events_.push_back(e); });
    window_.layout()->addWidget(dialog_->element());
    dialog_->refresh();
    settle();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // processEvents leaves deleteLater requests pending here, so they are sent by hand; otherwise
    // replaced widgets would linger in the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <class T = QWidget>
  T* find(const char* id) const {
    // A name may match more than one widget; hidden ones and those of another type are passed
    // over, and null means none is left.
    for (QWidget* w : window_.findChildren<QWidget*>(QString::fromLatin1(id)))
      if (auto* hit = dynamic_cast<T*>(w); hit && w->isVisible()) return hit;
    return nullptr;
  }
  void click(const char* id) {
    QWidget* w = find(id);
    // A failed ASSERT leaves only this helper; the test itself runs on.
    ASSERT_TRUE(w) << id;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  void pick(const char* id, std::size_t segment) {
    auto* s = find<ui::controls::SegmentedChoice>(id);
    ASSERT_TRUE(s) << id;
    QTest::mouseClick(s, Qt::LeftButton, {}, s->segment_rect(segment).center());
    settle();
  }
  std::string text(const char* id) const {
    auto* t = find<ui::controls::Text>(id);
    return t ? t->text() : "";
  }
  // A picture as the loader would hand it back.
  static Env::Loaded picture(const std::filesystem::path& p, std::uint32_t blur, int w, int h,
                             std::uint64_t bytes = 1000, theme::Color average = {0x808080FFu}) {
    auto out = std::make_shared<ui::Backdrop>();
    out->path = p;
    out->blur = blur;
    // The pixels are capped at 2560 a side, each side by itself, while width and height keep the
    // full size: 3000 by 2000 gives a 2560 by 2000 image that still reports 3000 by 2000.
    out->image = QImage(std::min(w, 2560), std::min(h, 2560), QImage::Format_ARGB32);
    out->image.fill(Qt::gray);
    out->size = out->image.size();
    out->width = static_cast<std::uint32_t>(w);
    out->height = static_cast<std::uint32_t>(h);
    out->bytes = bytes;
    out->average = average;
    return std::shared_ptr<const ui::Backdrop>(out);
  }

  tarnwick::testing::TempDir tmp_;
  std::unique_ptr<store::Store> store_;
  QWidget window_;
  std::shared_ptr<SettingsDialog> dialog_;
  content::Subscription sub_;
  std::vector<SettingsEvent> events_;
  std::vector<std::function<void(std::optional<std::filesystem::path>)>> picks_;
  std::vector<Load> loads_;
  std::vector<std::function<void(std::vector<fonts::FontInfo>)>> scans_;
  IconTiles tiles_;
  fonts::Catalog catalog_;
  Clock::time_point now_ = Clock::time_point(std::chrono::hours(1));
};

}  // namespace tarnwick::settings::testing
