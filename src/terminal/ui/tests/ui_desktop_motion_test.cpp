// The desktop's wish for reduced motion, read from each place a desktop keeps it.

#include <gtest/gtest.h>

#include <fstream>

#include "terminal/ui/desktop_motion.hpp"
#include "testing/process.hpp"

namespace tarnwick::ui::motion {
namespace {

// Each row sets up one desktop's way of storing the wish. One source asking for less motion is
// enough: the gtk4 row reduces although gsettings printed true. For KDE only a factor of zero
// counts; 0.5 or an empty value does not.
TEST(UiDesktopMotion, EachDesktopsSettingIsHonoured) {
  struct Case {
    const char* name;
    std::optional<std::string> gnome;  // what gsettings printed; absent: it did not run
    const char* file;                  // below the configuration folder
    // Null means no file is written, and `text` is then unused.
    const char* text;
    bool reduce;
  } cases[] = {
      {"gnome off", "false\n", nullptr, nullptr, true},
      {"gnome on", "true\n", nullptr, nullptr, false},
      {"gtk3 zero", std::nullopt, "gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=0\n",
       true},
      {"gtk4 false", "true\n", "gtk-4.0/settings.ini",
       "[Settings]\n gtk-enable-animations = false \n", true},
      {"gtk other section", std::nullopt, "gtk-3.0/settings.ini",
       "[Other]\ngtk-enable-animations=0\n", false},
      {"kde instant", std::nullopt, "kdeglobals",
       "[General]\nx=1\n[KDE]\nAnimationDurationFactor=0\n", true},
      {"kde slower", std::nullopt, "kdeglobals", "[KDE]\nAnimationDurationFactor=0.5\n", false},
      {"kde garbage", std::nullopt, "kdeglobals", "[KDE]\nAnimationDurationFactor=\n", false},
      {"nothing anywhere", std::nullopt, nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row, so a settings file from an earlier row cannot decide a later one.
    testing::TempDir home;
    const auto config = home.path() / ".config";
    if (c.file) {
      std::filesystem::create_directories((config / c.file).parent_path());
      // The temporary stream closes at the end of this statement, so the text is on disk before it
      // is read.
      std::ofstream(config / c.file) << c.text;
    }
    DesktopSources s;
    // Only HOME is answered, which leads the lookup to `.config` below it and keeps the real
    // environment out of the result.
    s.env = [&](std::string_view n) -> std::optional<std::string> {
      if (n == "HOME") return home.path().string();
      return std::nullopt;
    };
    s.gnome_animations = [&] { return c.gnome; };
    EXPECT_EQ(desktop_reduces_motion(s), c.reduce);
  }
}

TEST(UiDesktopMotion, ConfigHomeWinsOverHome) {
  testing::TempDir home, xdg;
  std::filesystem::create_directories(xdg.path() / "gtk-3.0");
  // The file sits directly below the XDG folder, with no `.config` between. Nothing is written
  // under `home`, so these settings can be found only through XDG_CONFIG_HOME.
  std::ofstream(xdg.path() / "gtk-3.0/settings.ini") << "[Settings]\ngtk-enable-animations=0\n";
  DesktopSources s;
  s.env = [&](std::string_view n) -> std::optional<std::string> {
    if (n == "HOME") return home.path().string();
    if (n == "XDG_CONFIG_HOME") return xdg.path().string();
    return std::nullopt;
  };
  EXPECT_TRUE(desktop_reduces_motion(s));
}

}  // namespace
}  // namespace tarnwick::ui::motion
