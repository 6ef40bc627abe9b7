// The demonstration workspace drawn whole: its bars, rails and lines sit where their sizes say.
// With TARNWICK_SHOT_DIR set the picture is also written there.

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QRegularExpression>

#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/workspace/tests/workspace_screen.hpp"

namespace tarnwick::workspace::testing {
namespace {

// Sample terminal text, drawn the simple way: one line per row in the interface mono face.
class SampleScreen : public QWidget {
 public:
  explicit SampleScreen(QStringList lines) : lines_(std::move(lines)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& pal = *ui::look::current().palette;
    p.fillRect(rect(), ui::qcolor(pal.slot(14)));
    p.setFont(ui::ui_font(13, 400, true));
    p.setPen(ui::qcolor(pal.slot(7)));
    int y = 22;
    for (const auto& l : lines_) {
      p.drawText(QPoint(12, y), l);
      y += 20;
    }
  }

 private:
  QStringList lines_;
};

class SampleTerminal : public FakeTerminal {
 public:
  explicit SampleTerminal(const std::string& text) {
    QString plain = QString::fromStdString(text).remove(QRegularExpression("\x1b\\[[0-9;]*m"));
    widget = std::make_unique<SampleScreen>(plain.split("\r\n"));
  }
  QWidget* element() override { return widget.get(); }
  std::optional<std::string> status_detail() const override { return "120×32"; }
  std::unique_ptr<QWidget> widget;
};

class SampleFactory : public FakeFactory {
 public:
  std::shared_ptr<content::Content> loopback(std::string prompt, std::string history) override {
    return std::make_shared<SampleTerminal>(history + prompt);
  }
};

TEST(DemoWorkspace, DrawsItsPiecesAtTheirSizes) {
  i18n::set_locale(i18n::Locale::english());
  FakeEnv env;
  SampleFactory factory;
  QWidget window;
  const QSize body(1280, 760);
  window.resize(body);
  layout::Rect bounds{0, 0, body.width() - 90.0f, body.height() - 66.0f};
  auto* ws = new WorkspaceWidget(WorkspaceView::demo(bounds, env, factory), &window);
  ws->setGeometry(QRect(QPoint(0, 0), body));
  window.show();
  QApplication::processEvents();
  ws->refresh();
  QApplication::processEvents();
  auto& v = ws->view();
  ASSERT_GE(v.model().pages.size(), 2u);
  ASSERT_GE(ws->grid()->panes().size(), 3u);

  QImage shot = window.grab().toImage();
  if (auto dir = qgetenv("TARNWICK_SHOT_DIR"); !dir.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(dir));
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(dir) + "/workspace-demo.png"));
  }
  const auto& pal = *ui::look::current().palette;
  auto at = [&](int x, int y) {
    return shot.pixelColor(x * shot.width() / body.width(), y * shot.height() / body.height());
  };
  auto is = [&](QColor c, std::size_t slot) { return c.rgb() == ui::qcolor(pal.slot(slot)).rgb(); };
  // Page bar 38 px in the panel colour, then a line; the status bar at the bottom on base.
  EXPECT_TRUE(is(at(body.width() - 5, 20), 1));
  EXPECT_TRUE(is(at(body.width() - 5, 38), 5));
  EXPECT_TRUE(is(at(body.width() - 5, body.height() - 27), 5));
  EXPECT_TRUE(is(at(body.width() / 2, body.height() - 3), 0));
  // Each rail is 44 px of panel and a 1 px line on its inner side.
  EXPECT_TRUE(is(at(20, body.height() - 60), 1));
  EXPECT_TRUE(is(at(44, body.height() - 60), 5));
  EXPECT_TRUE(is(at(body.width() - 45, body.height() - 60), 5));
  // Every pane has a 36 px strip on the panel colour and a line under it.
  for (const auto& [id, pane] : ws->grid()->panes()) {
    QPoint top = pane->mapTo(&window, QPoint(pane->width() - 6, 0));
    EXPECT_TRUE(is(at(top.x(), top.y() + 18), 1)) << id.value;
    EXPECT_EQ(pane->strip()->height(), 36);
  }
}

}  // namespace
}  // namespace tarnwick::workspace::testing
