/*
 * Runs the catalogue generator as a separate process and judges it by exit status, error text and
 * output files. Each test passes a set of five catalogues to run, which writes them to the
 * fixture's own directory, calls the program through the shell and reads its errors back. The
 * faulty sets differ from valid_set in one file, and their errors must name that file.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A valid set of the five catalogues, changed one file at a time by each case.
std::map<std::string, std::string> valid_set() {
  // Cases append lines to these texts, so each must end in a newline for the added line to start
  // an entry of its own.
  return {
      {"zh-CN", "# 源\napp-name = 终端\ncenter-count = { $n } 个连接\n"},
      {"en",
       "# English\napp-name = Terminal\ncenter-count = { $n ->\n    [one] { $n } connection\n"
       "   *[other] { $n } connections\n}\n"},
      {"zh-TW", "app-name = 終端機\ncenter-count = { $n } 個連線\n"},
      {"ja", "app-name = ターミナル\ncenter-count = { $n } 件の接続\n"},
      {"ko", "app-name = 터미널\ncenter-count = 연결 { $n }개\n"},
  };
}

struct Outcome {
  // The exit code the shell reported, or -1 when it did not end by a normal exit.
  int status;
  std::string errors;
};

class Checker : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time apart.
    dir_ = fs::temp_directory_path() /
           ("i18n-check-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Outputs left in a directory of the same name would falsify the checks for existing files.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome run(const std::map<std::string, std::string>& files) {
    std::string cmd = std::string(TARNWICK_I18N_GEN) + " " + (dir_ / "keys.hpp").string() + " " +
                      (dir_ / "catalogues.cpp").string();
    // The catalogues follow the two output paths in the order of Locale::Id. files.at throws on a
    // missing tag, so a case can change a text but not leave out a file.
    for (const char* tag : {"zh-CN", "en", "zh-TW", "ja", "ko"}) {
      fs::path p = dir_ / (std::string(tag) + ".ftl");
      // The temporary stream closes at the end of this statement, so the text is written out
      // before the generator starts.
      std::ofstream(p, std::ios::binary) << files.at(tag);
      cmd += " " + p.string();
    }
    cmd += " 2>" + (dir_ / "errors.txt").string();
    int status = std::system(cmd.c_str());
    std::ifstream in(dir_ / "errors.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
  }

  fs::path dir_;
};

TEST_F(Checker, AcceptsCompleteCataloguesAndWritesTheKeys) {
  Outcome r = run(valid_set());
  ASSERT_EQ(r.status, 0) << r.errors;
  std::ifstream in(dir_ / "keys.hpp");
  std::stringstream keys;
  keys << in.rdbuf();
  // The hyphen of an id becomes an underscore in the key: app-name gives app_name.
  EXPECT_NE(keys.str().find("  app_name,\n  center_count,\n"), std::string::npos) << keys.str();
  EXPECT_NE(keys.str().find("KEY_COUNT = 2;"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "catalogues.cpp"));
}

TEST_F(Checker, RefusesFaultyCatalogues) {
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"missing id", "ja", "app-name = ターミナル\n", "missing center-count"},
      {"id the source lacks", "ko", valid_set()["ko"] + "extra-id = x\n",
       "extra-id is not in zh-CN.ftl"},
      {"repeated id", "en", valid_set()["en"] + "app-name = Again\n", "app-name repeated"},
      {"repeated id in the source", "zh-CN", valid_set()["zh-CN"] + "app-name = 又\n",
       "app-name repeated"},
      {"argument English lacks", "zh-TW", "app-name = 終端機\ncenter-count = { $count } 個連線\n",
       "uses $count, which the English message lacks"},
      {"term", "ko", valid_set()["ko"] + "-brand = 탄윅\n", "terms are not supported"},
      {"attribute", "ja", valid_set()["ja"] + "    .title = x\n", "attributes are not supported"},
      {"message reference", "en", "app-name = { center-count }\ncenter-count = { $n }\n",
       "message references"},
      {"id without an area", "zh-CN", "appname = 终端\ncenter-count = { $n } 个连接\n",
       "is not an area, one hyphen and a name"},
      {"id with two hyphens", "zh-CN", "app-name-x = 终端\ncenter-count = { $n } 个连接\n",
       "is not an area, one hyphen and a name"},
      {"selection without default", "en",
       "app-name = T\ncenter-count = { $n ->\n    [one] a\n    [other] b\n}\n",
       "needs a default variant"},
      {"unbalanced brace", "ko", "app-name = 터미널 }\ncenter-count = 연결 { $n }개\n",
       "unbalanced"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that one fault cannot hide behind the one before.
    auto files = valid_set();
    files[c.file] = c.text;
    Outcome r = run(files);
    EXPECT_NE(r.status, 0) << c.name;
    EXPECT_NE(r.errors.find(c.expected), std::string::npos) << c.name << ":\n" << r.errors;
    // The colon tells a position from a mere mention: "not in zh-CN.ftl" has none, so the extra-id
    // case needs ko.ftl: as well.
    EXPECT_NE(r.errors.find(std::string(c.file) + ".ftl:"), std::string::npos)
        << c.name << " names the wrong file:\n"
        << r.errors;
  }
}

TEST_F(Checker, WritesNothingWhenItRefuses) {
  auto files = valid_set();
  // This text is well formed by itself. The missing center-count shows only in comparison with the
  // source, so nothing may be written before that check is done.
  files["ja"] = "app-name = ターミナル\n";
  ASSERT_NE(run(files).status, 0);
  EXPECT_FALSE(fs::exists(dir_ / "keys.hpp"));
  EXPECT_FALSE(fs::exists(dir_ / "catalogues.cpp"));
}

}  // namespace
