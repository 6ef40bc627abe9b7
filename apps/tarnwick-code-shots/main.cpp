// A text file in the editor's code editor, for looking at its highlighting:
//   tarnwick-code-shots <file> <picture.png> [light]
// Only the UI kit is linked, so it builds without the rest of the program.
// The language is chosen from the file's name as the editor tab chooses it; the picture is
// taken once the first colours are in. Under Xvfb the picture is read back from the X server.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdio>
#include <string>

#include "highlight/syntax.hpp"
#include "terminal/ui/code_editor.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"

int main(int argc, char** argv) {
  using namespace tarnwick;
  QApplication app(argc, argv);
  if (argc < 3) return std::fprintf(stderr, "usage: %s <file> <picture.png> [light]\n", argv[0]), 2;
  ui::Look look = ui::look::current();
  look.light = argc > 3 && std::string(argv[3]) == "light";
  look.palette = look.light ? &theme::LIGHT : &theme::DARK;
  ui::look::install(look);
  ui::look::sync_component_theme(app);

  QFile file(argv[1]);
  if (!file.open(QIODevice::ReadOnly)) return std::fprintf(stderr, "cannot read %s\n", argv[1]), 1;
  ui::CodeEditor editor;
  editor.resize(900, 560);
  editor.set_language(highlight::language_for(argv[1]));
  editor.setPlainText(QString::fromUtf8(file.readAll()));
  editor.show();
  QElapsedTimer waited;
  waited.start();
  bool coloured = false;
  while (!coloured && waited.elapsed() < 20000) {
    app.processEvents(QEventLoop::AllEvents, 20);
    for (QTextBlock b = editor.document()->begin();
         b.isValid() && !coloured && b.blockNumber() < 40; b = b.next())
      coloured = !b.layout()->formats().isEmpty();
  }
  for (int i = 0; i < 20; ++i) app.processEvents(QEventLoop::AllEvents, 10);
  std::printf("language %s, highlighting %s, colours %s\n", editor.language().c_str(),
              editor.highlighting() ? "on" : "off", coloured ? "shown" : "none");
  const QPixmap shot = QGuiApplication::platformName() == "xcb"
                           ? editor.screen()->grabWindow(editor.winId())
                           : editor.grab();
  return shot.save(argv[2]) ? 0 : 1;
}
