/*
 * Runs check() on the project's own tree and then on a small planted one. The planted fixture
 * writes the build lists into a temporary folder; the table test adds one source file at a time,
 * checks the tree and removes the file again, so each case is judged alone.
 */
#include "layers.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarnwick::layers {
namespace {

namespace fs = std::filesystem;

TEST(Layers, EveryIncludeOfTheTreeRunsDownward) {
  const auto found = check(TARNWICK_SOURCE_DIR);
  // One failure for each violation, so a single run lists them all in the file:line form.
  for (const auto& v : found) ADD_FAILURE() << describe(v);
  EXPECT_TRUE(found.empty());
}

// A small tree with the build's own forms: three modules, a table of four rows and a program.
class Planted : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tarnwick-layers-XXXXXX").string();
    // mkdtemp replaces the X's inside the string it is given, so it needs writable data, and root_
    // can only be taken from tmpl afterwards.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    write("src/base/CMakeLists.txt", "tarnwick_module(base)\n");
    write("src/testing/CMakeLists.txt", "tarnwick_module(testing DEPS tarnwick_base)\n");
    write("src/config/CMakeLists.txt",
          "# a comment naming DEPS tarnwick_testing is not a dependency\n"
          "tarnwick_module(config\n  DEPS tarnwick_base\n  TEST_DEPS tarnwick_testing)\n");
    // Gives row 0 model and schemes, row 1 ui, row 2 app and schemes/dialogs, row 3 the entry. The
    // comment after the first row also tries the comment handling inside a call.
    write("src/terminal/CMakeLists.txt",
          "set(TARNWICK_TERMINAL_LAYERS\n  \"model schemes\"  # bottom\n  \"ui\"\n"
          "  \"app schemes/dialogs\"\n  \".\")\n");
    // terminal_ui puts the program at row 1 and, as an application target, brings in the modules,
    // so config/settings.hpp is allowed without being named.
    write("apps/tool/CMakeLists.txt",
          "add_executable(tool main.cpp)\ntarget_link_libraries(tool PRIVATE "
          "tarnwick_terminal_ui)\n");
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before check()
    // reads it.
    std::ofstream(root_ / rel) << text;
  }

  fs::path root_;
};

TEST_F(Planted, AnIncludeAgainstTheLayersIsNamedWithItsFileAndLine) {
  struct Case {
    std::string file, include, why;  // empty `why`: allowed
  };
  const std::vector<Case> cases = {
      {"src/terminal/ui/look.cpp", "\"terminal/app/shell.hpp\"", "ui may not use app"},
      {"src/terminal/ui/look.cpp", "\"terminal/main.hpp\"", "ui may not use ."},
      {"src/terminal/model/a.hpp", "\"terminal/schemes/list.hpp\"", "model may not use schemes"},
      {"src/terminal/schemes/a.cpp", "\"terminal/schemes/dialogs/cards.hpp\"",
       "schemes may not use schemes/dialogs"},
      {"src/terminal/ui/tests/look_test.cpp", "\"terminal/app/shell.hpp\"", "ui may not use app"},
      {"src/base/a.cpp", "\"config/settings.hpp\"", "base may not use config"},
      {"src/base/a.cpp", "<QString>", "base may not use Qt"},
      {"src/config/a.cpp", "\"testing/process.hpp\"", "config may not use testing"},
      {"src/config/a.cpp", "\"terminal/ui/look.hpp\"", "config may not use terminal"},
      {"apps/tool/main.cpp", "\"terminal/app/shell.hpp\"", "tool does not link terminal/app"},
      {"apps/tool/main.cpp", "\"config/settings.hpp\"", ""},
      {"apps/tool/main.cpp", "\"terminal/ui/look.hpp\"", ""},
      {"src/terminal/app/a.cpp", "\"terminal/ui/look.hpp\"", ""},
      {"src/terminal/app/a.cpp", "\"terminal/schemes/list.hpp\"", ""},
      {"src/terminal/schemes/dialogs/a.cpp", "\"terminal/schemes/list.hpp\"", ""},
      {"src/terminal/ui/a.cpp", "\"terminal/ui/b.hpp\"", ""},
      {"src/terminal/tests/a_test.cpp", "\"terminal/app/shell.hpp\"", ""},
      {"src/config/a.cpp", "\"base/log.hpp\"", ""},
      {"src/config/a.cpp", "\"detail/own.hpp\"", ""},
      {"src/config/tests/a_test.cpp", "\"testing/process.hpp\"", ""},
      {"src/config/tests/a_test.cpp", "<gtest/gtest.h>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " " + c.include);
    write(c.file, "#pragma once\n\n#include " + c.include + "\n");
    const auto found = check(root_);
    if (c.why.empty()) {
      // The message is only evaluated on failure, so front() is not called on an empty list.
      EXPECT_TRUE(found.empty()) << describe(found.front());
    } else {
      // An ASSERT, because the lines after it index found[0].
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].file, c.file);
      EXPECT_EQ(found[0].line, 3);
      // Only a part is compared, as the full reason goes on, for example with "(not among its
      // DEPS)".
      EXPECT_NE(found[0].why.find(c.why), std::string::npos) << found[0].why;
    }
    // A file left behind would add its violation to the next case and break the count of one.
    fs::remove(root_ / c.file);
  }
}

}  // namespace
}  // namespace tarnwick::layers
