// A real shell in a terminal view, for looking at how glyphs sit on the grid:
//   tarnwick-view-shots <picture.png>
// lists a folder of sample files with `ls --color` and prints a line of Chinese and Korean
// text, then saves the window. Under Xvfb the picture is read back from the X server.

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "pty/pty.hpp"
#include "session/output.hpp"
#include "session/session.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "theme/scheme.hpp"

namespace {

using namespace tarnwick;
namespace fs = std::filesystem;

// A folder with one file of each kind `ls` colours differently.
fs::path sample_folder() {
  fs::path dir = fs::temp_directory_path() / "tarnwick-view-shots";
  fs::remove_all(dir);
  fs::create_directories(dir / "src");
  fs::create_directories(dir / "docs");
  for (const char* name : {"README.md", "说明文档.txt", "photo.png", "backup.tar.gz"})
    std::ofstream(dir / name) << "x\n";
  std::ofstream(dir / "build.sh") << "#!/bin/sh\n";
  fs::permissions(dir / "build.sh", fs::perms::owner_exec, fs::perm_options::add);
  fs::create_symlink("src", dir / "latest");
  return dir;
}

bool screen_has(terminal_view::TerminalView& view, const std::string& needle) {
  for (const auto& row : view.terminal().frame().rows) {
    std::string text;
    for (const auto& c : row) text += c.text.empty() ? " " : c.text;
    if (text.find(needle) != std::string::npos) return true;
  }
  return false;
}

bool wait_for(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnwick-view-shots <picture.png>\n");
    return 2;
  }
  QApplication app(argc, argv);
  const fs::path dir = sample_folder();

  pty::Launch launch;
  launch.command = "/bin/bash --noprofile --norc";
  launch.dir = dir.string();
  launch.env = {{"PS1", "\\[\\e[1;32m\\]dev@laptop\\[\\e[0m\\]:\\[\\e[1;34m\\]\\W\\[\\e[0m\\]$ "},
                {"TERM", "xterm-256color"},
                {"LS_COLORS", "di=01;34:ln=01;36:ex=01;32:*.gz=01;31:*.png=01;35:*.md=04"},
                {"LANG", "C.UTF-8"},
                {"LC_ALL", "C.UTF-8"}};
  auto spawned = pty::Pty::spawn(launch);
  if (!spawned) {
    std::fprintf(stderr, "tarnwick-view-shots: the shell did not start\n");
    return 1;
  }
  auto [p, events] = std::move(*spawned);
  auto [tx, rx] = session::output_channel();
  std::thread reader([ev = std::move(events), out = std::move(tx)]() mutable {
    while (auto e = ev.pop())
      if (auto* o = std::get_if<pty::Output>(&*e)) out.send(session::Chunk(o->bytes));
  });
  auto local = std::make_shared<session::LocalSession>(std::move(p));

  QWidget window;
  window.setWindowTitle(QStringLiteral("Tarnwick view"));
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new terminal_view::TerminalView(local, std::move(rx), theme::TARNWICK_DARK, {});
  layout->addWidget(view);
  window.resize(880, 280);
  window.show();
  window.activateWindow();
  view->setFocus();

  int rc = 0;
  if (!wait_for([&] { return view->terminal().frame().cursor_x > 0; }, 10000)) {
    std::fprintf(stderr, "tarnwick-view-shots: no prompt\n");
    rc = 1;
  } else {
    // The emoji go through printf escapes so that the line editor never measures them.
    view->send_text(
        "ls --color; echo 中文字符 테스트; "
        "printf '\\U1F600 \\u2764\\uFE0F \\U1F44D\\U1F3FD \\U1F680 ok\\n'; echo 'ok'$((6*7))",
        true);
    if (!wait_for([&] { return screen_has(*view, "ok42"); }, 10000)) {
      std::fprintf(stderr, "tarnwick-view-shots: the commands gave no output\n");
      rc = 1;
    }
    wait_for([&] { return view->hasFocus(); },
             2000);                       // a focused cursor, when the server gives focus
    wait_for([] { return false; }, 300);  // the last paint of the frame timer
    QPixmap shot = window.screen()->grabWindow(window.winId());
    if (shot.isNull() || QGuiApplication::platformName() == "offscreen") shot = window.grab();
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
      std::fprintf(stderr, "tarnwick-view-shots: could not write %s\n", argv[1]);
      rc = 1;
    }
  }
  local->kill();
  local.reset();
  reader.join();
  fs::remove_all(dir);
  return rc;
}
