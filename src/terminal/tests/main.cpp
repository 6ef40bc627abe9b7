// View tests need an application object on the main thread; GoogleTest runs inside it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <map>
#include <string>

#include "picture/apart.hpp"
#include "picture/svg_apart.hpp"

extern char** environ;

namespace {

std::map<std::string, std::string> environment() {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    env[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
  }
  return env;
}

// Every test leaves the process as it found it: a test that changes the environment or the
// working folder, or presses a mouse button it never releases, fails itself instead of the
// test that happens to run after it; the state is put back so that test runs as it would alone.
class LeavesNoTrace : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    env_ = environment();
    std::error_code ec;
    cwd_ = std::filesystem::current_path(ec);
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    const auto now = environment();
    for (const auto& [name, value] : now) {
      const auto was = env_.find(name);
      if (was == env_.end()) {
        ADD_FAILURE() << "the test left " << name << " set in the environment";
        ::unsetenv(name.c_str());
      } else if (was->second != value) {
        ADD_FAILURE() << "the test left " << name << " changed in the environment";
      }
    }
    for (const auto& [name, value] : env_) {
      if (!now.contains(name)) ADD_FAILURE() << "the test left " << name << " unset";
      ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::error_code ec;
    if (std::filesystem::current_path(ec) != cwd_) {
      ADD_FAILURE() << "the test left the working folder changed";
      std::filesystem::current_path(cwd_, ec);
    }
    if (QTestPrivate::qtestMouseButtons != Qt::NoButton) {
      ADD_FAILURE() << "the test left a mouse button pressed";
      QTestPrivate::qtestMouseButtons = Qt::NoButton;
    }
  }

  std::map<std::string, std::string> env_;
  std::filesystem::path cwd_;
};

}  // namespace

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
  tarnwick::picture::apart::set_helper("tarnwick-read-picture", TARNWICK_PICTURE_HELPER);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeavesNoTrace);
  return RUN_ALL_TESTS();
}
