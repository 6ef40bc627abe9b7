// What highlighting costs a keystroke: 200 characters typed, each drawn before the next, into a
// highlighted 4 MiB JSON file and into a 4 KiB one, in the same window size. Best of three each,
// in the same run; the ratio line ends the table (the aim is 2 at most). Beside it, for the
// large file: how long until its first colours, and what the highlight thread spends on one
// edit (taken on this thread, with the same parser). The large file's answers come slower than
// keys are typed, so fewer of them are put in place during its run than during the small one's.

#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <cstdio>

#include "../common/best_of.hpp"
#include "highlight/document.hpp"
#include "terminal/ui/code_editor.hpp"

namespace tarnwick {
namespace {

constexpr int kKeys = 200;

// Lines of an array of small records up to `bytes`, as an exported data set looks.
QString json_of(std::size_t bytes) {
  QString s = "[\n";
  for (int i = 0; static_cast<std::size_t>(s.size()) + 64 < bytes; ++i)
    s += QString("  {\"id\": %1, \"name\": \"item %1\", \"ok\": true, \"tags\": [\"a\", \"b\"]},\n")
             .arg(i, 7, 10, QChar('0'));
  return s + "  {}\n]\n";
}

bool wait_for_colours(ui::CodeEditor& e) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 120000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!e.document()->findBlockByNumber(1).layout()->formats().isEmpty()) return true;
  }
  return false;
}

bench::Best typing(ui::CodeEditor& e) {
  return bench::best_of(3, {}, [&] {
    QTextCursor c(e.document()->findBlockByNumber(3));
    c.movePosition(QTextCursor::EndOfBlock);
    for (int i = 0; i < kKeys; ++i) {
      c.insertText(i % 20 == 19 ? "\n" : " ");
      e.repaint();
      QCoreApplication::processEvents();
    }
  });
}

int run() {
  ui::CodeEditor large, small;
  for (auto* e : {&large, &small}) {
    e->resize(1000, 700);
    e->show();
    e->set_language("json");
  }
  const QString big = json_of(ui::CodeEditor::MAX_HIGHLIGHTED - 16);
  QElapsedTimer first;
  first.start();
  large.setPlainText(big);
  if (!large.highlighting() || !wait_for_colours(large))
    return std::fprintf(stderr, "the large file shows no colours\n"), 1;
  const double first_colours = first.elapsed() / 1000.0;
  small.setPlainText(json_of(4096));
  if (!wait_for_colours(small)) return std::fprintf(stderr, "the small file shows no colours\n"), 1;

  // The thread's cost of one edit, taken here while both editors are idle.
  highlight::Document doc(highlight::Syntax::load("json"),
                          std::u16string(reinterpret_cast<const char16_t*>(big.utf16()),
                                         static_cast<std::size_t>(big.size())));
  (void)doc.parse();
  const auto reparse = bench::best_of(3, {}, [&] {
    doc.edit(40, 0, u" ");
    (void)doc.parse();
  });

  const auto in_large = typing(large);
  const auto in_small = typing(small);

  std::printf("| what | best of 3 | | load |\n|---|---|---|---|\n");
  bench::print_row("200 keys in a highlighted 4 MiB JSON file", in_large, 0);
  bench::print_row("200 keys in a highlighted 4 KiB JSON file", in_small, 0);
  std::printf("| first colours of the 4 MiB file | %.3f s | | %s |\n", first_colours,
              bench::load().c_str());
  bench::print_row("one edit reparsed in the 4 MiB file (highlight thread)", reparse, 0);
  std::printf("ratio %.2f (aim: 2 at most)\n", in_large.seconds / in_small.seconds);
  return 0;
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return tarnwick::run();
}
