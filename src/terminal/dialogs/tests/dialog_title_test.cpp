// The card's title: as many lines as it needs at the card's width, the header as tall as those
// lines and the body under them, so that a name or a path in a question is read whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::dialogs::dialog {
namespace {

TEST(DialogTitle, ALongTitleTakesTheLinesItNeedsAboveTheBody) {
  struct Case {
    const char* title;
    float width;
    bool danger;
  } cases[] = {
      {"Another account can change \u201C/tmp/walks/shared/proj\u201D", 460, true},
      {"Another account can change \u201C/home/someone/projects/2026/team-shared/releases/"
       "candidates/of/this/week\u201D",
       460, true},
      {"Rename \u201Cthe_name_of_this_file_runs_on_and_on_without_one_space_in_it.tar.gz\u201D?",
       460, false},
      {"Delete \u201Ca rather long file name with many words in it, for sure.txt\u201D?", 360,
       false},
      {"\u201Cztxt-bomb.png\u201D\uC740(\uB294) 6.2MB\uC785\uB2C8\uB2E4", 460, false},
  };
  const ui::UiPalette& p = *ui::look::current().palette;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    DialogParts parts;
    parts.title = c.title;
    parts.width = c.width;
    parts.danger = c.danger;
    parts.body = ui::controls::label("body", p.text);
    QWidget window;
    window.resize(900, 700);
    QWidget* card = dialog(std::move(parts), p, [] {});
    card->setParent(&window);
    window.show();
    card->adjustSize();
    QApplication::processEvents();
    auto* title = card->findChild<QWidget*>(QStringLiteral("dialog-title"));
    auto* header = card->findChild<QWidget*>(QStringLiteral("dialog-header"));
    auto* body = card->findChild<QWidget*>(QStringLiteral("dialog-body"));
    ASSERT_TRUE(title && header && body);
    const int lines = title->heightForWidth(title->width()) / kTitleLine;
    EXPECT_GE(title->height(), lines * kTitleLine) << "every line of the title shows";
    // Lines as wide as the title hold all of its text: none runs past the edge, cut.
    const QFontMetrics fm(ui::ui_font(kTitlePx, 500));
    EXPECT_GE(lines * title->width(), fm.horizontalAdvance(QString::fromUtf8(c.title)));
    EXPECT_LE(title->mapTo(card, QPoint(0, title->height())).y(), body->mapTo(card, QPoint()).y())
        << "the body lies under the title";
    EXPECT_LE(title->mapTo(card, QPoint(title->width(), 0)).x(), card->width());
  }
}

}  // namespace
}  // namespace tarnwick::dialogs::dialog
