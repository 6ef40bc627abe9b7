// Embedded icon assets and the application icon.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "icons/current.hpp"
#include "icons/files.hpp"
#include "icons/pack.hpp"
#include "terminal/app/app_icon.hpp"
#include "terminal/app/assets.hpp"
#include "terminal/app/mac_menu.hpp"
#include "terminal/backdrop/decode.hpp"
#include "terminal/backdrop/picture_apart.hpp"
#include "testing/hostile_svg.hpp"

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
      {"icons/x.svg", true},                     // a bare name is in the built-in pack
      {"icons/other-pack/thin/x.svg", true},     // no such pack: the built-in drawing
      {"icons/codicons/regular/cut.svg", true},  // a pack that lacks it: the built-in drawing
      {"icons/tarnwick/x.svg", false},           // two parts
      {"icons/a/b/c/x.svg", false},              // four parts
      {"icons/tarnwick/regular/nope.svg", false},
      {"icons/tarnwick/regular/x", false},
      {"icons/../regular/x.svg", false},
      {"icons/lucide/../x.svg", false},
      {"icons/lucide//x.svg", false},
      {"images/x.svg", false},
      {"file-icons/material/light/rust.svg", true},  // no light drawing: the regular one
      {"file-icons/material/rust.svg", true},
      {"file-icons/seti/light/default~white.svg", true},
      {"file-icons/material/light/../rust.svg", false},
      {"file-icons/material/nope.svg", false},
      {"file-icons/catppuccin/rust.svg", false},
      {"file-icons/plain/file.svg", false},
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

TEST(ShellAssets, PackPathsAnswerWithThePacksDrawings) {
  const auto lucide = assets::Assets::load("icons/lucide/regular/terminal.svg");
  ASSERT_TRUE(lucide);
  EXPECT_EQ(*lucide, std::string(*icons::pack("lucide")->svg("regular", "terminal")));
  // A style the pack lacks is its first style; a name it lacks is the built-in drawing.
  EXPECT_EQ(assets::Assets::load("icons/lucide/bold/terminal.svg"), lucide);
  EXPECT_EQ(assets::Assets::load("icons/tdesign/regular/bolt.svg"), assets::builtin_svg("bolt"));
  EXPECT_EQ(assets::Assets::load("icons/phosphor/bold/min.svg"), assets::builtin_svg("min"));
  EXPECT_NE(assets::Assets::load("icons/phosphor/bold/nut.svg"),
            assets::Assets::load("icons/phosphor/regular/nut.svg"));

  config::settings::Icons chosen;
  chosen.pack = "phosphor";
  chosen.style = "rounded";
  chosen.files = "seti";
  assets::use_icons(chosen);
  EXPECT_EQ(assets::icon_path("nut"), "icons/phosphor/regular/nut.svg");
  EXPECT_EQ(icons::current().files, "seti");
  chosen.pack = "Lucide";
  chosen.files = "Material";
  assets::use_icons(chosen);
  EXPECT_EQ(assets::icon_path("nut"), "icons/tarnwick/regular/nut.svg");
  EXPECT_EQ(icons::current().files, "");
  assets::use_icons(config::settings::Icons{});

  struct Case {
    const char* pack;
    const char* name;
    bool folder, light;
    const char* path;
  } cases[] = {
      {"material", "main.rs", false, false, "file-icons/material/rust.svg"},
      {"material", "SConstruct", false, true, "file-icons/material/scons_light.svg"},
      {"material", "src", true, true, "file-icons/material/folder-src.svg"},
      {"seti", "notes.nfo", false, true, "file-icons/seti/light/default~white.svg"},
      {"seti", "notes.nfo", false, false, "file-icons/seti/default~white.svg"},
      {"seti", "README.md", false, true, "file-icons/seti/info~blue.svg"},
      {"plain", "main.rs", false, false, ""},
      {"catppuccin", "main.rs", false, false, ""},
  };
  for (const auto& c : cases) {
    const std::string path = assets::pack_file_icon_path(c.pack, c.name, c.folder, c.light);
    EXPECT_EQ(path, c.path) << c.pack << " " << c.name;
    if (!path.empty()) {
      EXPECT_TRUE(assets::Assets::load(path)) << path;
    }
  }
}

// Every drawing a pack carries, in every style and variant, draws something at icon size.
TEST(ShellAssets, EveryEmbeddedDrawingRenders) {
  const auto draws = [](std::string_view svg) {
    auto img = app_icon::render_svg(std::string(svg), 24);
    if (!img) return false;
    for (int y = 0; y < img->height(); ++y)
      for (int x = 0; x < img->width(); ++x)
        if (qAlpha(img->pixel(x, y)) > 0) return true;
    return false;
  };
  std::size_t seen = 0;
  for (const auto& p : icons::PACKS) {
    for (const auto& [key, svg] : icons::pack_index()[p.slot]) {
      EXPECT_TRUE(draws(svg)) << p.id << "/" << key.first << "/" << key.second;
      ++seen;
    }
  }
  for (const auto& f : icons::FILE_PACKS) {
    for (const auto& variant : icons::files::all()[f.slot].icons) {
      for (const auto& [name, svg] : variant) {
        EXPECT_TRUE(draws(svg)) << f.id << "/" << name;
        ++seen;
      }
    }
  }
  EXPECT_GT(seen, 3000u);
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
  // A pipe or a device is refused at once, whichever reader its name leads to.
  for (const char* name : {"pipe.png", "pipe.svg"}) {
    ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
    EXPECT_EQ(app_icon::load_source(dir / name).error(), PictureError::Unreadable) << name;
  }
  fs::create_symlink("/dev/zero", dir / "zero.svg");
  EXPECT_EQ(app_icon::load_source(dir / "zero.svg").error(), PictureError::Unreadable);
  // A small file that claims a huge picture is refused without decoding it.
  QImage huge(app_icon::MAX_SIDE + 1, 8, QImage::Format_Mono);
  huge.fill(0);
  ASSERT_TRUE(huge.save(QString::fromStdString((dir / "huge.png").string())));
  EXPECT_FALSE(backdrop::read_apart(dir / "huge.png", {}));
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

// A picked drawing goes through the one SVG renderer whatever its name, which opens nothing the
// drawing names: a red picture on disk is not drawn, and a named pipe (which would keep the
// worker waiting for ever) is never opened.
TEST_F(AppIconTest, APickedDrawingReadsNothingOutsideIt) {
  using app_icon::PictureError;
  const auto red = picture("red.png", 64, 64);
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  for (const char* name : {"drawing.svg", "drawing.png"}) {
    for (const fs::path& target : {red, dir / "pipe"}) {
      SCOPED_TRACE(std::string(name) + " naming " + target.filename().string());
      {
        std::ofstream svg(dir / name);
        svg << R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
            << R"(width="100" height="100"><rect width="100" height="100" fill="#0000ff"/>)"
            << R"(<image width="100" height="100" xlink:href=")" << target.string() << R"("/>)"
            << R"(<image width="100" height="100" href="file://)" << target.string() << R"("/>)"
            << "</svg>";
      }
      auto drawn = app_icon::load_source(dir / name);
      ASSERT_TRUE(drawn);
      EXPECT_EQ(drawn->size(), QSize(512, 512));
      EXPECT_EQ(drawn->pixelColor(256, 256), QColor(0, 0, 255)) << "the file on disk was drawn";
    }
  }
}

// A picked drawing that aborts librsvg or embeds a picture past the limit of a picked picture
// is refused as unreadable, and this process lives on.
TEST_F(AppIconTest, AHostilePickedDrawingIsRefused) {
  namespace hostile = tarnwick::testing::hostile_svg;
  for (const auto& [name, doc] : {std::pair{"convolve.svg", hostile::convolve()},
                                  std::pair{"embedded.png", hostile::embedded_png()}}) {
    SCOPED_TRACE(name);
    {
      std::ofstream svg(dir / name, std::ios::binary);
      svg << doc;
    }
    auto drawn = app_icon::load_source(dir / name);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error(), app_icon::PictureError::Unreadable);
    EXPECT_TRUE(hostile::helpers().empty());
  }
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
  const auto tiles = app_icon::tiles();
  EXPECT_EQ(tiles.mark.size(), QSize(96, 96));
  EXPECT_EQ(tiles.classic.size(), QSize(96, 96));
}

// The App icon page reads `app-icon.png` as the start does: in the picture helper, answered later
// on the UI thread, never decoded in the program while the page is drawn.
TEST_F(AppIconTest, ThePageReadsTheCustomPictureInTheHelper) {
  QImage blue(300, 200, QImage::Format_RGBA8888);
  blue.fill(Qt::blue);
  ASSERT_TRUE(app_icon::save_custom(dir, blue));
  std::optional<app_icon::Custom> got;
  app_icon::read_custom(dir, [&](app_icon::Custom c) { got = std::move(c); });
  EXPECT_FALSE(got) << "answered before the call returned: decoded on the calling thread";
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 10000));
  ASSERT_TRUE(*got) << got->error().line();
  EXPECT_EQ((*got)->size(), QSize(300, 200));
  EXPECT_EQ((*got)->pixelColor(150, 100), QColor(Qt::blue));

  // Without the helper the file is not read at all: nothing decodes it in the program instead.
  const auto helper = picture::apart::helper("tarnwick-read-picture");
  picture::apart::set_helper("tarnwick-read-picture", dir / "no-such-helper");
  got.reset();
  app_icon::read_custom(dir, [&](app_icon::Custom c) { got = std::move(c); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 10000));
  picture::apart::set_helper("tarnwick-read-picture", helper);
  ASSERT_FALSE(*got);
  EXPECT_EQ(got->error().reason, backdrop::Failure::Reason::NoHelper);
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
