// Large texts in the editor tab, over a real sshd: what filling the text area lays out and moves
// while the text goes in, and a save that reads the text back in pieces while the user edits.

#include <QTextBlock>
#include <QTextLayout>
#include <set>

#include "editor_fixture.hpp"

namespace tarnwick::content::editor {
namespace {

struct EditorLarge : Editor {};

// `count` lines of words, each `width` characters with its line feed.
std::string lines_of(std::size_t count, std::size_t width) {
  std::string line;
  for (int i = 0; line.size() < width - 1; ++i) line += "word" + std::to_string(i % 997) + " ";
  line.resize(width - 1);
  line += '\n';
  std::string out;
  out.reserve(count * width);
  for (std::size_t i = 0; i < count; ++i) out += line;
  return out;
}

// Blocks laid out from `from` on that are not on the last screen of the text: what the text
// area laid out while nobody saw it. A block's rows are its laid-out lines, or one.
int laid_out_unseen(QPlainTextEdit* area, int from) {
  const int screen = area->viewport()->height() / area->fontMetrics().lineSpacing() + 1;
  int unseen = 0, rows_after = 0;
  for (QTextBlock b = area->document()->lastBlock(); b.isValid() && b.position() >= from;
       b = b.previous()) {
    const int lines = b.layout()->lineCount();
    if (lines > 0 && rows_after >= screen) ++unseen;
    rows_after += std::max(1, lines);
  }
  return unseen;
}

TEST_F(EditorLarge, ATextGoesInByWholeLinesAndOnlyWhatIsShownIsLaidOut) {
  struct Case {
    const char* name;
    std::size_t lines, width;
  } cases[] = {
      // Past 1,000 and 10,000 lines, where the line numbers take another digit.
      {"short lines", 12'000, 40},
      // Each line longer than a slice, and wrapped over many rows.
      {"long lines", 60, 40'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto body = lines_of(c.lines, c.width);
    open(put("big.txt", body));
    auto* area = tab->text_area();
    int changes = 0, in_a_line = 0, cursor_moved = 0, unseen = 0, first_slice = 0;
    std::set<int> gutters;
    // After each change, once the text area has taken it in.
    auto watch = QObject::connect(area->document(), &QTextDocument::contentsChanged, area, [&] {
      if (!tab->filling() || area->document()->isEmpty()) return;
      // The first slice holds the first screen, which is drawn, and the cursor, which is placed.
      if (++changes == 1) first_slice = area->document()->characterCount();
      if (area->document()->lastBlock().length() != 1) ++in_a_line;
      // The first slice goes in where the cursor stands, and takes it along.
      const auto at = area->textCursor();
      if (changes > 1 && (at.position() != 0 || at.hasSelection())) ++cursor_moved;
      gutters.insert(area->viewport()->geometry().left());
      unseen = std::max(unseen, laid_out_unseen(area, first_slice));
    });
    ASSERT_TRUE(settled());
    QObject::disconnect(watch);
    ASSERT_TRUE(tab->text() == body);
    EXPECT_GT(changes, 10);
    // Text added to a line already in lays that whole line out again at once.
    EXPECT_EQ(in_a_line, 0) << "a slice ended inside a line";
    // Carried along, the cursor is drawn anew at the end after every slice; left behind with its
    // anchor carried along, it selects the first slice.
    EXPECT_EQ(cursor_moved, 0) << "the cursor went along with the text";
    // A wider gutter narrows the text, and Qt visits every line again for it.
    EXPECT_EQ(gutters.size(), 1u) << "the gutter widened while the text went in";
    // The end of the text laid out at each slice to place the scroll bar, or lines below the
    // screen laid out to colour them: work for nothing while the text goes in.
    EXPECT_EQ(unseen, 0) << "lines nobody sees were laid out";
    EXPECT_EQ(area->textCursor().position(), 0);
    EXPECT_FALSE(area->isReadOnly());
  }
}

TEST_F(EditorLarge, ASaveReadsTheTextInPiecesAndAgainAfterAnEditInWhatItRead) {
  const auto body = lines_of(40'000, 80);
  auto f = put("big.txt", body);
  open(f);
  ASSERT_TRUE(settled());
  type("tail\n");
  tab->save_by(false, false);
  ASSERT_TRUE(tab->reading()) << "3 MB is more than one turn reads";
  EXPECT_EQ(static_cast<ui::controls::Button*>(tab->view()->save_button())->label(),
            text(Key::editor_saving));
  // At the very start, in what was read already: the save must write the text as it stands
  // once read, not what was read before the edit followed by what came after it.
  QTextCursor(tab->text_area()->document()).insertText("X");
  ASSERT_TRUE(settled());
  EXPECT_FALSE(tab->notice()) << *tab->notice();
  EXPECT_TRUE(t::read_file(f) == "X" + body + "tail\n");
  EXPECT_FALSE(tab->modified()) << "the edit went into the save";
  // Another edit after the save leaves it unsaved again.
  type("more");
  EXPECT_TRUE(tab->modified());
}

}  // namespace
}  // namespace tarnwick::content::editor
