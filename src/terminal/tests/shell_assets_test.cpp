// Embedded icon assets and the application icon.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>

#include "terminal/app/app_icon.hpp"
#include "terminal/app/assets.hpp"
#include "terminal/app/mac_menu.hpp"
#include "terminal/backdrop/decode.hpp"

namespace tarnwick::app {
namespace {

namespace fs = std::filesystem;

TEST(ShellAssets, IconPathsLoadAndFallBackToTheBuiltInDrawings) {
  assets::use_icons(config::settings::Icons{});
  EXPECT_EQ(assets::icon_path("nut"), "icons/tarnwick/regular/nut.svg");
  config::settings::Icons unknown;
  unknown.pack = "no-such-pack";
  unknown.style = "bold";
  assets::use_icons(unknown);
  EXPECT_EQ(assets::icon_path("nut"), "icons/tarnwick/regular/nut.svg");

  struct Case {
    const char* path;
    bool found;
  } cases[] = {
      {"icons/tarnwick/regular/x.svg", true},
      {"icons/x.svg", true},                  // a bare name is in the built-in pack
      {"icons/other-pack/thin/x.svg", true},  // a pack that lacks it: the built-in drawing
      {"icons/tarnwick/x.svg", false},        // two parts
      {"icons/a/b/c/x.svg", false},           // four parts
      {"icons/tarnwick/regular/nope.svg", false},
      {"icons/tarnwick/regular/x", false},
      {"images/x.svg", false},
      {"file-icons/material/light/rust.svg", false},  // no file-type pack ships
      {"file-icons/x.svg", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(assets::Assets::load(c.path).has_value(), c.found) << c.path;

  const auto x = assets::Assets::load("icons/x.svg");
  ASSERT_TRUE(x);
  EXPECT_NE(x->find("d=\"M5 5L11 11M11 5L5 11\""), std::string::npos);
  EXPECT_NE(x->find("stroke-width=\"1.4\""), std::string::npos);
  EXPECT_NE(x->find("viewBox=\"0 0 16 16\""), std::string::npos);

  // Every built-in drawing is one valid 16 x 16 SVG, and names are unique.
  ASSERT_EQ(assets::builtin().size(), 93u);
  std::set<std::string_view> names;
  for (const auto& icon : assets::builtin()) {
    EXPECT_TRUE(names.insert(icon.name).second) << icon.name;
    auto img = app_icon::render_svg(*assets::builtin_svg(icon.name), 16);
    ASSERT_TRUE(img) << icon.name;
  }
  EXPECT_EQ(*assets::builtin_svg("split-right"), *assets::builtin_svg("layout"));

  for (const char* folder : {"icons", "icons/", "icons///"}) {
    auto listed = assets::Assets::list(folder);
    ASSERT_EQ(listed.size(), 93u) << folder;
    EXPECT_EQ(listed.front(), "icons/tarnwick/regular/terminal.svg");
  }
  EXPECT_TRUE(assets::Assets::list("").empty());
  EXPECT_TRUE(assets::Assets::list("file-icons").empty());
  EXPECT_EQ(assets::pack_file_icon_path("nope", "main.rs", false, true), "");
}

class AppIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tarnwick-icon-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    app_icon::reset();
  }
  void TearDown() override {
    app_icon::reset();
    fs::remove_all(dir);
  }
  fs::path picture(const char* name, int w, int h, Qt::GlobalColor fill = Qt::red) {
    QImage img(w, h, QImage::Format_RGBA8888);
    img.fill(fill);
    auto p = dir / name;
    EXPECT_TRUE(img.save(QString::fromStdString(p.string())));
    return p;
  }
  fs::path dir;
};

TEST_F(AppIconTest, PickedPicturesAreCheckedBeforeCropping) {
  using app_icon::PictureError;
  EXPECT_EQ(app_icon::load_source(picture("tall.png", 64, 63)).error(), PictureError::TooSmall);
  auto ok = app_icon::load_source(picture("ok.png", 64, 64));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->format(), QImage::Format_RGBA8888);
  {
    std::ofstream junk(dir / "junk.png");
    junk << "not a picture";
  }
  EXPECT_EQ(app_icon::load_source(dir / "junk.png").error(), PictureError::Unreadable);
  EXPECT_EQ(app_icon::load_source(dir / "missing.png").error(), PictureError::Unreadable);
  // A small file that claims a huge picture is refused without decoding it.
  QImage huge(app_icon::MAX_SIDE + 1, 8, QImage::Format_Mono);
  huge.fill(0);
  ASSERT_TRUE(huge.save(QString::fromStdString((dir / "huge.png").string())));
  EXPECT_FALSE(backdrop::decode_limited(dir / "huge.png"));
  // A wide SVG is rendered at 512 and centred, with transparent bands above and below.
  {
    std::ofstream svg(dir / "wide.svg");
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
        << R"(<rect width="200" height="100" fill="#00ff00"/></svg>)";
  }
  auto wide = app_icon::load_source(dir / "wide.svg");
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->size(), QSize(512, 512));
  EXPECT_EQ(qAlpha(wide->pixel(256, 10)), 0);
  EXPECT_EQ(wide->pixelColor(256, 256), QColor(0, 255, 0));
  EXPECT_FALSE(app_icon::render_svg("<svg", 64));
  EXPECT_FALSE(app_icon::render_svg(app_icon::classic_svg(), 0));
}

TEST_F(AppIconTest, TheCustomPictureIsDecodedAwayFromTheInterfaceAndFollowsItsFile) {
  using config::settings::AppIcon;
  EXPECT_TRUE(app_icon::window_icon().isNull());
  app_icon::init(AppIcon::Classic, dir);
  EXPECT_EQ(app_icon::window_icon().size(), QSize(256, 256));
  EXPECT_EQ(app_icon::title_bar().size(), QSize(64, 64));
  EXPECT_FALSE(app_icon::update(AppIcon::Classic, dir));

  // "custom" without a file: the default mark stays.
  bool ready = false;
  app_icon::init(AppIcon::Custom, dir, [&] { ready = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return ready; }, 5000));
  const QImage mark = app_icon::title_bar();
  EXPECT_FALSE(mark.isNull());

  QImage blue(300, 200, QImage::Format_RGBA8888);
  blue.fill(Qt::blue);
  ASSERT_TRUE(app_icon::save_custom(dir, blue));
  ready = false;
  EXPECT_TRUE(app_icon::update(AppIcon::Custom, dir, [&] { ready = true; }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ready; }, 5000));
  // Stretched to the tile and the window icon.
  EXPECT_EQ(app_icon::title_bar().pixelColor(32, 32), QColor(Qt::blue));
  EXPECT_EQ(app_icon::window_icon().pixelColor(250, 5), QColor(Qt::blue));
  // Nothing changed on disk: no new decode.
  EXPECT_FALSE(app_icon::update(AppIcon::Custom, dir));
  const auto tiles = app_icon::tiles(dir);
  EXPECT_EQ(tiles.mark.size(), QSize(96, 96));
  EXPECT_TRUE(tiles.custom);
}

TEST(ShellMenuActions, TwelveNamesBuildFromAnyValue) {
  const auto& reg = mac_menu::registry();
  ASSERT_EQ(reg.size(), 12u);
  EXPECT_EQ(reg.front().name, "tarnwick_menu::Fullscreen");
  EXPECT_EQ(reg.back().name, "tarnwick_menu::ShowAll");
  for (const auto& e : reg) {
    auto a = mac_menu::build(e.name, R"({"any": [1, 2]})");
    ASSERT_TRUE(a) << e.name;
    EXPECT_EQ(a->name(), e.name);
    EXPECT_TRUE(*a == *a->clone());
  }
  EXPECT_TRUE(*mac_menu::build("tarnwick_menu::Quit") == *mac_menu::build("tarnwick_menu::Quit"));
  EXPECT_FALSE(*mac_menu::build("tarnwick_menu::Quit") == *mac_menu::build("tarnwick_menu::Zoom"));
  EXPECT_FALSE(mac_menu::build("tarnwick_menu::Nope"));
}

}  // namespace
}  // namespace tarnwick::app
