// Whether windows may be see-through, as an X server tells it: only while some client owns the
// compositing manager's selection. The test plays that compositor with a connection of its own.
// Runs only on the xcb platform; ctest starts it under xvfb-run.

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "flows_fixture.hpp"
#include "terminal/app/compositor.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::app::testing {
namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const std::string& name) {
  Reply<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(
          c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr),
      &std::free);
  return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A client that owns _NET_WM_CM_S<screen> for as long as it lives, as a compositor does.
class StandInCompositor {
 public:
  StandInCompositor() {
    int screen_no = 0;
    c_ = xcb_connect(nullptr, &screen_no);
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(c_));
    for (int i = 0; i < screen_no; ++i) xcb_screen_next(&roots);
    const xcb_window_t window = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, roots.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = atom(c_, "_NET_WM_CM_S" + std::to_string(screen_no));
    xcb_set_selection_owner(c_, window, selection, XCB_CURRENT_TIME);
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection), nullptr),
        &std::free);
    owns_ = owner && owner->owner == window;
  }
  // The server gives the selection up with the connection.
  ~StandInCompositor() { xcb_disconnect(c_); }
  bool owns() const { return owns_; }

 private:
  xcb_connection_t* c_ = nullptr;
  bool owns_ = false;
};

// The colour depth of the window's native window: 32 with an alpha channel.
int depth_of(QWidget& w) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Reply<xcb_get_geometry_reply_t> g(
      xcb_get_geometry_reply(
          x11->connection(),
          xcb_get_geometry(x11->connection(), static_cast<xcb_window_t>(w.winId())), nullptr),
      &std::free);
  return g ? g->depth : 0;
}

void set_material(FlowsShell& f, config::settings::Material m) {
  f.flows->update_setting(*f.shell, [m](config::Settings& s) { s.material = m; });
  f.settle();
}

TEST(CompositorOnX11, ATransparentWindowGetsAnAlphaChannelOnlyWhileACompositorRuns) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  using M = config::settings::Material;
  EXPECT_FALSE(compositor_runs()) << "nobody owns the selection";
  {
    StandInCompositor compositor;
    ASSERT_TRUE(compositor.owns());
    EXPECT_TRUE(compositor_runs());
    FlowsShell f({}, std::nullopt);
    EXPECT_TRUE(f.shell->transparency_ok());
    const auto win = f.open(f.workspace({live_terminal()}));
    AppWindow& w = *f.win(win).handle;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(depth_of(w), 24) << "an opaque window keeps the screen's visual";
    // Acrylic, with nothing to blur, is see-through too: the shown window is made anew.
    set_material(f, M::Acrylic);
    EXPECT_EQ(w.backdrop(), Backdrop::Transparent);
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(depth_of(w), 32);
    EXPECT_EQ(f.win(win).handle.data(), &w) << "the same window";
  }
  EXPECT_FALSE(compositor_runs()) << "the selection went with its owner";
  FlowsShell f({}, std::nullopt);
  EXPECT_FALSE(f.shell->transparency_ok());
  set_material(f, M::Transparent);
  const auto win = f.open(f.workspace({live_terminal()}));
  AppWindow& w = *f.win(win).handle;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.backdrop(), Backdrop::Opaque);
  EXPECT_EQ(depth_of(w), 24);
}

// A compositor that starts or stops while the program runs is followed at once: a window asked
// to be see-through becomes so when one starts, and opaque again when it goes.
TEST(CompositorOnX11, ACompositorStartedOrStoppedWhileTheProgramRunsIsFollowed) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  using M = config::settings::Material;
  ASSERT_FALSE(compositor_runs()) << "nobody owns the selection";
  FlowsShell f({}, std::nullopt);
  EXPECT_FALSE(f.shell->transparency_ok());
  set_material(f, M::Transparent);
  const auto win = f.open(f.workspace({live_terminal()}));
  AppWindow& w = *f.win(win).handle;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.backdrop(), Backdrop::Opaque);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    {
      StandInCompositor compositor;
      ASSERT_TRUE(compositor.owns());
      ASSERT_TRUE(QTest::qWaitFor([&] { return f.shell->transparency_ok(); }, 5000));
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.backdrop() == Backdrop::Transparent; }, 5000));
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
      EXPECT_EQ(depth_of(w), 32);
    }
    // The window keeps its alpha channel, and paints opaque.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.shell->transparency_ok(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.backdrop() == Backdrop::Opaque; }, 5000));
  }
}

// The Background page open while a compositor starts and stops: its line on why Transparent
// changes nothing comes and goes with it, without the page being opened again.
TEST(CompositorOnX11, TheBackgroundPageFollowsACompositorStartedWhileItIsOpen) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  using M = config::settings::Material;
  ASSERT_FALSE(compositor_runs()) << "nobody owns the selection";
  FlowsShell f({}, std::nullopt);
  set_material(f, M::Transparent);
  const auto win = f.open(f.workspace({live_terminal()}));
  f.win(win).handle->show();
  f.flows->open_settings(*f.shell, win, static_cast<int>(settings::Page::BackgroundTransparency));
  f.settle();
  auto dialog = f.flows->settings_dialog(*f.shell);
  ASSERT_TRUE(dialog);
  const std::string none(i18n::t(i18n::Key::settings_material_no_compositor));
  auto says_none = [&] {
    for (auto* w : dialog->element()->findChildren<QWidget*>())
      if (auto* t = dynamic_cast<ui::controls::Text*>(w); t && t->isVisible() && t->text() == none)
        return true;
    return false;
  };
  EXPECT_TRUE(says_none());
  {
    StandInCompositor compositor;
    ASSERT_TRUE(compositor.owns());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.shell->transparency_ok(); }, 5000));
    f.settle();
    EXPECT_FALSE(says_none());
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !f.shell->transparency_ok(); }, 5000));
  f.settle();
  EXPECT_TRUE(says_none());
}

TEST(Compositor, TheScreenOfADisplayName) {
  const std::pair<const char*, int> cases[] = {{":0", 0}, {":15.1", 1}, {"host:3.2", 2},
                                               {"", 0},   {":1.x", 0},  {"[::1]:0.3", 3}};
  for (auto [name, screen] : cases) EXPECT_EQ(x11_screen_of(name), screen) << name;
}

}  // namespace
}  // namespace tarnwick::app::testing
