// The default terminal font is part of the program: with the desktop's own copy of JetBrains
// Mono hidden from fontconfig, a terminal still draws with it and lays out the same grid.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "terminal/fonts/bundled.hpp"
#include "terminal/fonts/text_system.hpp"
#include "testing/process.hpp"
#include "testing/tree.hpp"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

fs::path probe() { return tarnwick::testing::binary_dir() / "bin" / "tarnwick-font-probe"; }

// The probe's "key=value" lines, started with `fontconfig` as its configuration file (none: the
// system's).
std::map<std::string, std::string> probe_under(const std::string& fontconfig = {}) {
  std::vector<std::string> argv{"env", "QT_QPA_PLATFORM=offscreen"};
  if (!fontconfig.empty()) argv.push_back("FONTCONFIG_FILE=" + fontconfig);
  argv.push_back(probe().string());
  auto run = testing::run(argv);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  std::map<std::string, std::string> out;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);)
    if (auto eq = line.find('='); eq != std::string::npos)
      out[line.substr(0, eq)] = line.substr(eq + 1);
  return out;
}

std::string files_of_family(const std::string& fontconfig) {
  std::vector<std::string> argv{"env"};
  if (!fontconfig.empty()) argv.push_back("FONTCONFIG_FILE=" + fontconfig);
  for (const char* a : {"fc-list", "JetBrains Mono", "file"}) argv.emplace_back(a);
  return testing::run(argv).output;
}

TEST(BundledFont, ATerminalKeepsItsGridWithTheSystemCopyHidden) {
  if (!fs::exists(probe())) GTEST_SKIP() << "probe not built in this build";
  // The system's configuration, less every file of the family it knows.
  TempDir dir{"tarnwick-fontconfig"};
  std::string rejects;
  std::istringstream files(files_of_family({}));
  for (std::string f; std::getline(files, f);) {
    while (!f.empty() && (f.back() == ':' || f.back() == ' ')) f.pop_back();
    if (!f.empty()) rejects += "<glob>" + f + "</glob>";
  }
  const auto config = dir / "fonts.conf";
  testing::write_file(config,
                      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                      "<fontconfig><include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                      "<selectfont><rejectfont>" +
                          rejects + "</rejectfont></selectfont></fontconfig>\n");
  ASSERT_EQ(files_of_family(config.string()), "") << "the system copy is hidden";

  const auto with = probe_under();
  const auto without = probe_under(config.string());
  EXPECT_EQ(without.at("family"), "JetBrains Mono");
  EXPECT_EQ(without.at("file").rfind("/proc/self/fd/", 0), 0u) << without.at("file");
  EXPECT_EQ(without.at("monospace"), "1");
  EXPECT_EQ(without.at("grid"), with.at("grid"));
  EXPECT_EQ(without.at("listed"), "1") << "the font list offers it";
}

// Faces the text systems cannot read: the error names the face, and nothing stops.
TEST(BundledFont, AFaceThatCannotBeReadIsReported) {
  const fonts::bundled::Face broken{"Broken.ttf", "not a font at all"};
  fonts::TextSystem ts;
  auto done = fonts::bundled::register_faces({&broken, 1}, ts);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().rfind("Broken.ttf: ", 0), 0u) << done.error();
}

// The four faces are linked in whole: each begins as a TrueType file does.
TEST(BundledFont, TheFourFacesAreInTheProgram) {
  const auto faces = fonts::bundled::faces();
  ASSERT_EQ(faces.size(), 4u);
  for (const auto& f : faces) {
    ASSERT_GT(f.data.size(), 100'000u) << f.file;
    EXPECT_EQ(f.data.substr(0, 4), std::string_view("\0\1\0\0", 4)) << f.file;
  }
}

}  // namespace
}  // namespace tarnwick
