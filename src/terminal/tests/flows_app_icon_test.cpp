// The App icon page through the shell: a chosen picture is read off the UI thread, refused with
// its reason or cropped in its dialog, then cut; it waits with the dialog's working copy and is
// stored as app-icon.png only by Apply or Save, which give the windows the new icon.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "flows_fixture.hpp"
#include "terminal/app/app_icon.hpp"
#include "terminal/app/flows/pickers.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/dialogs/icon_crop.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::app::testing {
namespace {

namespace fs = std::filesystem;
using config::settings::AppIcon;
using settings::SettingsDialog;

struct IconPage : FlowsShell {
  WindowId wid = open(workspace({live_terminal()}));
  std::optional<base::Reply<fs::path>> asked;

  IconPage() {
    app_icon::reset();
    pickers().open_file = [this](QWidget*) {
      auto [reply, answer] = base::oneshot<fs::path>();
      asked.emplace(std::move(reply));
      return std::move(answer);
    };
  }
  ~IconPage() {
    pickers() = qt_pickers();
    app_icon::reset();
  }

  std::shared_ptr<SettingsDialog> dialog() {
    if (!flows->settings_dialog(*shell)) {
      flows->open_settings(*shell, wid, static_cast<int>(settings::Page::AppIcon));
      settle();
    }
    return flows->settings_dialog(*shell);
  }
  QWidget* window() { return win(wid).handle.data(); }
  QWidget* find(const char* id) {
    for (auto* w : window()->findChildren<QWidget*>(QString::fromLatin1(id)))
      if (w->isVisible()) return w;
    return nullptr;
  }
  void click(const char* id) {
    QWidget* w = find(id);
    ASSERT_TRUE(w) << id;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  std::shared_ptr<dialogs::IconCrop> crop() {
    auto* s = shell->find_stack(wid);
    if (!s) return nullptr;
    auto open = s->of<dialogs::IconCrop>();
    return open.empty() ? nullptr : open.front();
  }
  // Chooses the file with the upload button and lets the shell read it.
  void upload(const fs::path& p) {
    click("icon-upload");
    ASSERT_TRUE(asked);
    asked->send(p);
    asked.reset();
    settle();
  }
  bool settled_with(const std::function<bool()>& done) {
    return QTest::qWaitFor([&] {
      settle();
      return done();
    });
  }
  fs::path picture(const std::string& name, int w, int h, const char* format = nullptr) {
    QImage img(w, h, QImage::Format_RGBA8888);
    img.fill(Qt::blue);
    const fs::path p = dir / name;
    EXPECT_TRUE(img.save(QString::fromStdString(p.string()), format));
    return p;
  }
  std::string error_line() {
    auto* t = dynamic_cast<ui::controls::Text*>(find("icon-error"));
    return t ? t->text() : "";
  }
};

TEST(FlowsAppIcon, RefusedPicturesSayWhyAndOpenNothing) {
  IconPage f;
  auto d = f.dialog();
  ASSERT_TRUE(d);
  struct Case {
    fs::path file;
    const char* text;
  };
  tarnwick::testing::write_file(f.dir / "notes.txt", "not a picture");
  // The page says why, not only that it cannot.
  const Case cases[] = {
      {f.picture("tall.png", 63, 400),
       "The picture is too small: it needs at least 64 pixels on each side."},
      {f.picture("named.jpg", 100, 100, "PNG"),
       "Cannot open this picture (PNG, JPG, SVG and ICO work): the picture's data cannot be read"},
      {f.dir / "notes.txt",
       "Cannot open this picture (PNG, JPG, SVG and ICO work): pictures of the type .txt cannot "
       "be read"},
      {f.dir / "gone.png",
       "Cannot open this picture (PNG, JPG, SVG and ICO work): the file does not exist"},
  };
  for (const auto& c : cases) {
    f.upload(c.file);
    ASSERT_TRUE(f.settled_with([&] { return d->icon_error().has_value(); })) << c.file;
    EXPECT_EQ(*d->icon_error(), c.text) << c.file;
    EXPECT_EQ(f.error_line(), c.text);
    EXPECT_FALSE(f.crop()) << c.file;
  }
  // A new pick clears the line at once, before its own answer.
  f.click("icon-upload");
  EXPECT_FALSE(d->icon_error());
  f.asked->cancel();
  f.settle();
  EXPECT_FALSE(d->icon_error());
  EXPECT_EQ(d->working().app_icon, AppIcon::Tarnwick);
}

TEST(FlowsAppIcon, ACropIsStoredAndChosenAndCancelLeavesAllAsItWas) {
  IconPage f;
  auto d = f.dialog();
  ASSERT_TRUE(d);
  d->edit([](config::Settings& s) { s.app_icon = AppIcon::Classic; });
  // Upper-case ".SVG" is drawn, not decoded as a raster picture.
  tarnwick::testing::write_file(f.dir / "mark.SVG",
                                R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                R"(<rect width="10" height="10" fill="#ff0000"/></svg>)");
  f.upload(f.dir / "mark.SVG");
  ASSERT_TRUE(f.settled_with([&] { return f.crop() != nullptr; }));
  EXPECT_EQ(f.crop()->source().size(), QSize(512, 512));
  f.click("cancel");
  EXPECT_FALSE(f.crop());
  EXPECT_FALSE(fs::exists(app_icon::custom_path(f.dir.path())));
  EXPECT_EQ(d->working().app_icon, AppIcon::Classic);
  EXPECT_FALSE(d->icon_error());

  f.upload(f.picture("photo.png", 800, 600));
  ASSERT_TRUE(f.settled_with([&] { return f.crop() != nullptr; }));
  f.click("save");
  EXPECT_FALSE(f.crop());
  ASSERT_TRUE(f.settled_with([&] { return d->working().app_icon == AppIcon::Custom; }));
  EXPECT_FALSE(fs::exists(app_icon::custom_path(f.dir.path()))) << "it waits for Apply";
  // The custom tile shows the picture now; the button offers to change it.
  auto* upload = dynamic_cast<ui::controls::Button*>(f.find("icon-upload"));
  ASSERT_TRUE(upload);
  EXPECT_EQ(upload->label(), "Change picture…");
  // The windows keep their icon until the settings are applied.
  EXPECT_NE(app_icon::window_icon().pixelColor(128, 128), QColor(Qt::blue));
  d->save(false);
  ASSERT_TRUE(f.settled_with([&] { return !d->pending_icon(); })) << "Apply wrote it";
  const QImage stored(QString::fromStdString(app_icon::custom_path(f.dir.path()).string()));
  EXPECT_EQ(stored.size(), QSize(256, 256));
  EXPECT_EQ(stored.pixelColor(128, 128), QColor(Qt::blue));
  ASSERT_TRUE(f.settled_with(
      [&] { return app_icon::window_icon().pixelColor(128, 128) == QColor(Qt::blue); }));
}

// The settings' Cancel takes back a new crop as it takes back every other edit: the picture
// saved before stays in the file, on the tile and in the windows.
TEST(FlowsAppIcon, CancelKeepsTheIconSavedBefore) {
  IconPage f;
  QImage red(256, 256, QImage::Format_RGBA8888);
  red.fill(Qt::red);
  ASSERT_TRUE(app_icon::save_custom(f.dir.path(), red));
  auto d = f.dialog();
  ASSERT_TRUE(d);
  d->edit([](config::Settings& s) { s.app_icon = AppIcon::Custom; });
  d->save(false);
  ASSERT_TRUE(f.settled_with(
      [&] { return app_icon::window_icon().pixelColor(128, 128) == QColor(Qt::red); }));

  f.upload(f.picture("photo.png", 300, 300));
  ASSERT_TRUE(f.settled_with([&] { return f.crop() != nullptr; }));
  f.click("save");
  ASSERT_TRUE(f.settled_with([&] { return d->pending_icon().has_value(); }));
  EXPECT_TRUE(d->dirty()) << "a new picture alone is a change to apply";
  f.click("settings-cancel");
  EXPECT_FALSE(f.flows->settings_dialog(*f.shell)) << "Cancel closed the dialog";

  const QImage kept(QString::fromStdString(app_icon::custom_path(f.dir.path()).string()));
  EXPECT_EQ(kept.pixelColor(128, 128), QColor(Qt::red));
  EXPECT_EQ(f.shell->settings_file().settings.app_icon, AppIcon::Custom);
  EXPECT_EQ(app_icon::window_icon().pixelColor(128, 128), QColor(Qt::red));
  auto again = f.dialog();
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->pending_icon());
  EXPECT_FALSE(again->dirty());
}

TEST(FlowsAppIcon, AFailedSaveIsShownAndLogged) {
  IconPage f;
  auto d = f.dialog();
  ASSERT_TRUE(d);
  // A folder with something in it where the file goes: no rename can replace it.
  fs::create_directories(app_icon::custom_path(f.dir.path()) / "inside");
  f.upload(f.picture("photo.png", 300, 300));
  ASSERT_TRUE(f.settled_with([&] { return f.crop() != nullptr; }));
  f.crop()->enter();
  ASSERT_TRUE(f.settled_with([&] { return d->pending_icon().has_value(); }));
  d->save(false);
  ASSERT_TRUE(f.settled_with([&] { return d->status().has_value(); }));
  EXPECT_EQ(d->status()->rfind("Could not save the icon: ", 0), 0u) << *d->status();
  EXPECT_TRUE(d->pending_icon()) << "the picture waits for the next Apply";
  EXPECT_TRUE(fs::is_directory(app_icon::custom_path(f.dir.path())));
}

}  // namespace
}  // namespace tarnwick::app::testing
