// The program's entry. Start-up proper (command line, single instance, data directory, the
// shell and its windows) grows here as those parts arrive; for now it opens the main window.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "base/log.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("tarnwick-terminal");
  QApplication::setApplicationDisplayName("Tarnwick Terminal");

  QMainWindow window;
  window.setWindowTitle("Tarnwick Terminal");
  auto* label = new QLabel("Tarnwick Terminal", &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(1100, 700);
  window.show();
  tarnwick::log::info("app: window shown");
  return QApplication::exec();
}
