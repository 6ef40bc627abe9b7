// View tests need an application object on the main thread; GoogleTest runs inside it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <string>

#include "picture/svg_apart.hpp"

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt wants a private runtime folder; CI machines have no login session that makes one.
  if (qgetenv("XDG_RUNTIME_DIR").isEmpty()) {
    const std::string dir = "/tmp/tarnwick-runtime-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir));
  }
  QApplication app(argc, argv);
  tarnwick::picture::svg::set_helper(TARNWICK_SVG_HELPER);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
