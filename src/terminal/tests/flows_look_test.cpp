#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QThreadPool>
#include <fstream>

#include "flows_fixture.hpp"
#include "ssh/tuning.hpp"
#include "terminal/app/app_icon.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/backdrop/pool.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::app::testing {
namespace {

using config::settings::AppIcon;
using config::settings::BackgroundKind;

// What applying settings changes for the whole process goes back to the defaults afterwards.
struct LookShell : FlowsShell {
  WindowId id = 0;
  LookShell() {
    app_icon::reset();
    id = open(workspace({live_terminal()}));
  }
  ~LookShell() {
    stop();
    ui::look::install(ui::prefs::look(config::Settings{}, true, false));
    app_icon::reset();
    ssh::tuning::set_tuning(ssh::tuning::Tuning{});
  }
  void set(const std::function<void(config::Settings&)>& edit) {
    flows->update_setting(*shell, edit);
  }
  // Lets every decode under way finish and its result arrive.
  void finish_loads() {
    // The background is decoded on the picture pool, not the shared one.
    backdrop::picture_pool().waitForDone();
    settle();
  }
  std::filesystem::path picture(const char* name, QColor left, QColor right) {
    QImage img(64, 48, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 32, 48, left);
    p.fillRect(32, 0, 32, 48, right);
    p.end();
    const auto path = dir.path() / name;
    EXPECT_TRUE(img.save(QString::fromStdString(path.string()), "PNG"));
    return path;
  }
};

std::shared_ptr<const ui::Backdrop> shown() { return ui::look::current().backdrop; }

TEST(FlowsLook, TheBackgroundPictureIsDecodedOncePerPictureAndOnlyKeptWhileAskedFor) {
  LookShell f;
  const auto sharp = f.picture("bg.png", Qt::red, Qt::blue);
  const auto other = f.picture("other.png", Qt::green, Qt::green);
  const auto junk = f.dir.path() / "junk.png";
  std::ofstream(junk) << "not a picture";
  auto ask = [&](std::filesystem::path path, float blur) {
    f.set([&](config::Settings& s) {
      s.background.kind = BackgroundKind::Image;
      s.background.image = path;
      s.background.blur = blur;
    });
  };

  ask(sharp, 8);
  ASSERT_TRUE(QTest::qWaitFor([] { return shown() != nullptr; }, 5000));
  EXPECT_EQ(shown()->path, sharp);
  EXPECT_EQ(shown()->image.size(), QSize(64, 48));
  // Blurred: the colours meet across the middle.
  const QColor middle = shown()->image.pixelColor(32, 24);
  EXPECT_GT(middle.red(), 40);
  EXPECT_GT(middle.blue(), 40);
  const auto loads = f.flows->backdrop_loads();

  // Applying again, or a blur that rounds to the same pixels, decodes nothing.
  f.flows->apply_settings(*f.shell, f.id);
  ask(sharp, 8.4f);
  EXPECT_EQ(f.flows->backdrop_loads(), loads);
  EXPECT_EQ(shown()->path, sharp);
  ask(sharp, 8.6f);
  EXPECT_EQ(f.flows->backdrop_loads(), loads + 1);
  f.finish_loads();
  ASSERT_TRUE(shown());
  EXPECT_EQ(shown()->blur, 9.0f);

  // Another picture asked for and then the first again, before either arrived: only the one the
  // settings name when it arrives is shown.
  ask(other, 0);
  ask(sharp, 0);
  f.finish_loads();
  ASSERT_TRUE(shown());
  EXPECT_EQ(shown()->path, sharp);
  EXPECT_EQ(shown()->image.pixelColor(31, 24), QColor(Qt::red));  // no blur asked

  // No picture any more while one is being decoded: none is shown.
  ask(other, 0);
  f.set([](config::Settings& s) { s.background.kind = BackgroundKind::None; });
  f.finish_loads();
  EXPECT_FALSE(shown());

  // A file that is no picture: nothing is shown, the settings stay.
  ask(junk, 0);
  f.finish_loads();
  EXPECT_FALSE(shown());
  EXPECT_EQ(f.shell->settings().background.image, std::optional<config::settings::PathValue>(junk));
}

// A background picture that cannot be read is told by a notice, at the start of a run as when it
// is chosen: the window keeps its colour and the user reads why.
TEST(FlowsLook, ABackgroundPictureThatCannotBeReadIsTold) {
  auto& toasts = toast::init();
  LookShell f;
  const auto missing = f.dir.path() / "moved-away.png";
  const auto junk = f.dir.path() / "junk.png";
  std::ofstream(junk) << "not a picture";
  auto told = [&](const std::filesystem::path& path, i18n::Key reason) {
    const std::string title =
        i18n::tf(i18n::Key::settings_bg_shown_failed, {{"reason", std::string(i18n::t(reason))}});
    return std::any_of(toasts.items().begin(), toasts.items().end(), [&](const toast::Toast& t) {
      return t.notice.title == title && t.notice.body == path.string() && t.notice.warning;
    });
  };
  f.set([&](config::Settings& s) {
    s.background.kind = BackgroundKind::Image;
    s.background.image = junk;
  });
  f.finish_loads();
  EXPECT_FALSE(shown());
  EXPECT_TRUE(told(junk, i18n::Key::picture_undecodable));

  f.set([&](config::Settings& s) { s.background.image = missing; });
  f.finish_loads();
  while (!toasts.items().empty()) toasts.dismiss(toasts.items().front().id);
  // The next run starts with the picture gone.
  f.stop();
  f.start();
  f.open(f.workspace({live_terminal()}));
  f.finish_loads();
  EXPECT_FALSE(shown());
  EXPECT_TRUE(told(missing, i18n::Key::picture_no_file)) << [&] {
    std::string all;
    for (const auto& t : toasts.items()) all += t.notice.title + " | " + t.notice.body + "\n";
    return all;
  }();
}

TEST(FlowsLook, QtsOwnWidgetsDrawInTheThemesColours) {
  LookShell f;
  // The lightest pixel of a plain input with text in it: its text on the dark theme, since
  // the input's background is the theme's own dark input colour.
  auto lightest_text = [] {
    QLineEdit input(QStringLiteral("WWWWWWWW"));
    input.resize(160, 32);
    QImage img(input.size(), QImage::Format_ARGB32);
    input.render(&img);
    int best = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) best = std::max(best, img.pixelColor(x, y).lightness());
    return best;
  };
  for (auto theme : {config::settings::Theme::Light, config::settings::Theme::Dark}) {
    f.set([&](config::Settings& s) { s.theme = theme; });
    const auto& palette = *ui::look::current().palette;
    const auto t = ui::look::component_theme(palette);
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), ui::qcolor(t.foreground));
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), ui::qcolor(t.background));
    EXPECT_EQ(qApp->styleSheet(), ui::look::style_sheet(palette));
  }
  EXPECT_GT(lightest_text(), 160);
}

TEST(FlowsLook, TheApplicationIconAndTheSshTuningFollowTheSettings) {
  LookShell f;
  auto icon_colour = [&] {
    const QIcon icon = f.win(f.id).handle->windowIcon();
    return icon.isNull() ? QColor() : icon.pixmap(256, 256).toImage().pixelColor(128, 128);
  };
  f.set([](config::Settings& s) { s.app_icon = AppIcon::Classic; });
  ASSERT_FALSE(f.win(f.id).handle->windowIcon().isNull());
  const auto classic = app_icon::current_serial();

  // A picture of the user's own, decoded in the background, reaches the windows.
  QImage blue(256, 256, QImage::Format_RGBA8888);
  blue.fill(Qt::blue);
  ASSERT_TRUE(app_icon::save_custom(f.dir.path(), blue));
  f.set([](config::Settings& s) { s.app_icon = AppIcon::Custom; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return icon_colour() == QColor(Qt::blue); }, 5000));
  EXPECT_NE(app_icon::current_serial(), classic);

  struct Case {
    std::uint32_t timeout, keepalive, missed;
    std::int64_t want_timeout;
    std::optional<std::int64_t> want_keepalive;
  } cases[] = {
      {45, 30, 5, 45, 30},
      {20, 0, 3, 20, std::nullopt},  // no keepalive at all
      {120, 300, 10, 120, 300},      // the far ends of the ranges
  };
  for (const auto& c : cases) {
    f.set([&](config::Settings& s) {
      s.ssh.connect_timeout = c.timeout;
      s.ssh.keepalive = c.keepalive;
      s.ssh.keepalive_max = c.missed;
      s.ssh.term = "xterm";
      s.ssh.legacy_algorithms = true;
    });
    const auto t = ssh::tuning::tuning();
    EXPECT_EQ(t.connect_timeout.count(), c.want_timeout);
    EXPECT_EQ(t.keepalive ? std::optional(t.keepalive->count()) : std::nullopt, c.want_keepalive);
    EXPECT_EQ(t.keepalive_max, c.missed);
    EXPECT_EQ(t.term, "xterm");
    EXPECT_TRUE(t.legacy_algorithms);
  }
}

// The next run's windows carry the icon chosen in this one from the start, before any setting is
// applied: a picture of the user's own, decoded in the background, and the built-in ones.
TEST(FlowsLook, TheChosenApplicationIconIsOnTheWindowsFromTheStart) {
  LookShell f;
  QImage blue(256, 256, QImage::Format_RGBA8888);
  blue.fill(Qt::blue);
  ASSERT_TRUE(app_icon::save_custom(f.dir.path(), blue));
  for (auto choice : {AppIcon::Custom, AppIcon::Classic}) {
    f.set([&](config::Settings& s) { s.app_icon = choice; });
    // A fresh process: no icon of the last run is left anywhere.
    f.stop();
    app_icon::reset();
    QGuiApplication::setWindowIcon(QIcon());
    f.start();
    const WindowId id = f.open(f.workspace({live_terminal()}));
    auto centre = [&] {
      const QIcon icon = f.win(id).handle->windowIcon();
      return icon.isNull() ? QColor() : icon.pixmap(256, 256).toImage().pixelColor(128, 128);
    };
    if (choice == AppIcon::Custom) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return centre() == QColor(Qt::blue); }, 5000));
    } else {
      EXPECT_TRUE(QTest::qWaitFor([&] { return centre().isValid(); }, 5000));
      EXPECT_NE(centre(), QColor(Qt::blue));
    }
  }
}

}  // namespace
}  // namespace tarnwick::app::testing
