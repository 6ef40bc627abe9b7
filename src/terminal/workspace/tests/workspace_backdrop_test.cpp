// The layer under the panes (a colour or the window's background picture) as a user sees it:
// through a real terminal view, whose fill is then the readability scrim.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <memory>
#include <span>

#include "session/output.hpp"
#include "session/session.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/workspace/tests/workspace_screen.hpp"

namespace tarnwick::workspace::testing {
namespace {

using config::settings::BackgroundKind;
using config::settings::Fit;

struct QuietSession final : session::Session {
  void send(std::span<const uint8_t>) override {}
  void resize(uint16_t, uint16_t) override {}
};

// A terminal tab whose element is the real terminal view.
class ViewTerminal : public FakeTerminal {
 public:
  ViewTerminal() {
    auto [tx, rx] = session::output_channel();
    out = std::move(tx);
    view = std::make_unique<terminal_view::TerminalView>(std::make_shared<QuietSession>(),
                                                         std::move(rx), theme::TARNWICK_DARK,
                                                         terminal_view::TerminalOptions{});
  }
  QWidget* element() override { return view.get(); }
  void look_changed() override { view->look_changed(); }

  session::OutputSender out;
  std::unique_ptr<terminal_view::TerminalView> view;
};

struct Layer {
  BackgroundKind kind = BackgroundKind::None;
  bool picture = false;  // a picture has been loaded
  float opacity = 100, scrim = 0;
};

// The whole look goes back to the defaults afterwards.
struct LookGuard {
  ~LookGuard() { ui::look::install(ui::prefs::look(config::Settings{}, true, false)); }
};

ui::Look look_with(const Layer& layer, QColor picture) {
  config::Settings s;
  s.background.kind = layer.kind;
  s.background.color = "#00FF00";
  s.background.fit = Fit::Stretch;
  s.background.opacity = layer.opacity;
  s.background.scrim = layer.scrim;
  ui::Look look = ui::prefs::look(s, true, false);
  if (layer.picture) {
    auto b = std::make_shared<ui::Backdrop>();
    b->image = QImage(64, 48, QImage::Format_RGB32);
    b->image.fill(picture);
    b->size = b->image.size();
    look.backdrop = std::move(b);
  }
  return look;
}

// a over b at the fraction `alpha` of a.
QColor over(QColor a, QColor b, float alpha) {
  auto mix = [&](int x, int y) {
    return static_cast<int>(std::lround(x * alpha + y * (1 - alpha)));
  };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
         std::abs(a.blue() - b.blue()) <= 3;
}

TEST(PaneLayer, ShowsThroughATerminalByTheScrimAndThePictureOpacity) {
  LookGuard guard;
  Screen s;
  auto term = std::make_shared<ViewTerminal>();
  s.add(term, Machine::this_computer());
  terminal_view::TerminalView& view = *term->view;
  ASSERT_TRUE(view.isVisible());
  // The middle of the screen holds no text.
  const QPoint middle = view.mapTo(s.window.get(), view.rect().center());

  const QColor red(255, 0, 0), green(0, 255, 0);
  const QColor cells = ui::qcolor(theme::TARNWICK_DARK.background);
  const QColor base = ui::qcolor(theme::DARK.slot(0));
  struct Case {
    const char* name;
    Layer layer;
    QColor want;
  } cases[] = {
      {"a picture, no scrim", {BackgroundKind::Image, true, 100, 0}, red},
      {"a picture under half the scrim",
       {BackgroundKind::Image, true, 100, 50},
       over(cells, red, 0.5f)},
      {"a picture at 30 % on the base colour",
       {BackgroundKind::Image, true, 30, 0},
       over(red, base, 0.3f)},
      {"a picture not loaded yet: no layer", {BackgroundKind::Image, false, 100, 0}, cells},
      {"a colour under a quarter of the scrim",
       {BackgroundKind::Color, false, 100, 25},
       over(cells, green, 0.25f)},
      {"no background", {BackgroundKind::None, true, 100, 0}, cells},
  };
  for (const auto& c : cases) {
    ui::look::install(look_with(c.layer, red));
    s.view().apply_look();
    s.settle();
    // The window as the screen holds it, and again after the terminal alone drew new output:
    // the layer must show through both times.
    const QColor whole = s.window->grab().toImage().pixelColor(middle);
    EXPECT_TRUE(near(whole, c.want))
        << c.name << ": " << whole.name().toStdString() << " for " << c.want.name().toStdString();
    term->out.send("x");
    QApplication::processEvents();
    view.repaint();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage shown =
        screen->grabWindow(s.window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull()) << c.name;
    const QColor after = shown.pixelColor(middle);
    EXPECT_TRUE(near(after, c.want))
        << c.name << " after an update of the terminal: " << after.name().toStdString();
  }
}

}  // namespace
}  // namespace tarnwick::workspace::testing
