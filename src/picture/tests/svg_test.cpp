// The one SVG renderer: nothing outside the document is opened (a local file, a named pipe,
// through every way a document can name one), and the work a document asks for is budgeted.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "picture/svg.hpp"

namespace tarnwick::picture::svg {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path;
  Folder() {
    std::string name = (fs::temp_directory_path() / "tarnwick-svg-XXXXXX").string();
    path = ::mkdtemp(name.data());
  }
  ~Folder() { fs::remove_all(path); }
};

bool any_red(const Rgba& p) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y)[0] > 200 && p.at(x, y)[1] < 50 && p.at(x, y)[3] > 0) return true;
  return false;
}

const std::string kHead =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
    R"(xmlns:xi="http://www.w3.org/2001/XInclude" width="40" height="40">)";

// Each way a document can name another file, aimed at a red drawing on disk and at a named
// pipe no one writes to: nothing is drawn from the one and the other is never opened (opening
// it would wait for ever).
TEST(SvgOutside, NoFileOrPipeIsOpened) {
  Folder dir;
  const auto red = dir.path / "red.svg";
  std::ofstream(red) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                        R"(<rect width="40" height="40" fill="#ff0000"/></svg>)";
  const auto pipe = dir.path / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const fs::path& target : {red, pipe}) {
    const std::string p = target.string();
    struct Case {
      const char* name;
      std::string doc;
    } cases[] = {
        {"image by path", kHead + R"(<image width="40" height="40" href=")" + p + R"("/></svg>)"},
        {"image by file URL",
         kHead + R"(<image width="40" height="40" xlink:href="file://)" + p + R"("/></svg>)"},
        {"use of another file", kHead + R"(<use xlink:href=")" + p + R"(#x"/></svg>)"},
        {"XInclude", kHead + R"(<xi:include href=")" + p + R"(" parse="text"/></svg>)"},
        {"CSS import", kHead + "<style>@import url(" + p + ");</style></svg>"},
        {"filter image",
         kHead + R"(<filter id="f"><feImage xlink:href=")" + p +
             R"svg("/></filter><rect width="40" height="40" filter="url(#f)"/></svg>)svg"},
        {"external entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY x SYSTEM \"" + p +
                                "\">]>\n" + kHead + "<text>&x;</text></svg>"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " of " + target.filename().string());
      EXPECT_GE(passes(c.doc), 1.0);
      auto drawn = render(c.doc);
      if (!drawn) {
        // A document that names an undefined entity does not parse; that is all.
        EXPECT_EQ(drawn.error().kind, ErrorKind::NotParsed) << describe(drawn.error());
        continue;
      }
      EXPECT_EQ(drawn->width, 40);
      EXPECT_FALSE(any_red(*drawn)) << "a file outside the document was drawn";
    }
  }
}

std::string blurred(int primitives) {
  std::string doc =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="4096" height="4096"><filter id="f" )"
      R"(x="-1000%" y="-1000%" width="2100%" height="2100%">)";
  for (int i = 0; i < primitives; ++i) doc += R"(<feGaussianBlur stdDeviation="100000"/>)";
  return doc +
         R"svg(</filter><rect width="4096" height="4096" fill="#00f" filter="url(#f)"/></svg>)svg";
}

// A full-size shape copied 10,000 times by four levels of <use>, each copy in a group.
std::string copied(const char* attributes) {
  std::string doc =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
      R"(width="4096" height="4096"><defs><rect id="a0" width="4096" height="4096" fill="#0f0" )" +
      std::string(attributes) + "/>";
  for (int level = 1; level <= 4; ++level) {
    doc += "<g id=\"a" + std::to_string(level) + "\">";
    for (int i = 0; i < 10; ++i) doc += "<use xlink:href=\"#a" + std::to_string(level - 1) + "\"/>";
    doc += "</g>";
  }
  return doc + R"(</defs><use xlink:href="#a4"/></svg>)";
}

// Tiny documents that would keep a worker busy for minutes at full size are drawn smaller,
// within the budget, or refused; ordinary drawings keep their size.
TEST(SvgBudget, WorkIsBoundedBeforeDrawing) {
  const std::string plain = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8000" height="2000">)"
                            R"(<rect width="8000" height="2000" fill="#0f0" opacity="0.5"/></svg>)";
  EXPECT_DOUBLE_EQ(passes(plain), 2.0) << "the drawing and one group";
  auto drawn = render(plain);
  ASSERT_TRUE(drawn) << describe(drawn.error());
  EXPECT_EQ(drawn->width, 4096);
  EXPECT_EQ(drawn->height, 1024);

  const auto blur = blurred(40);
  EXPECT_GE(passes(blur), 40.0);
  auto soft = render(blur);
  ASSERT_TRUE(soft) << describe(soft.error());
  EXPECT_LT(soft->width, 4096);
  EXPECT_LE(double(soft->width) * soft->height * passes(blur), kPixelBudget * 1.01);
  EXPECT_EQ(soft->width, soft->height) << "the shape is kept";

  // Copies in groups: each is a pass over the whole picture, far past the budget.
  EXPECT_GE(passes(copied(R"(opacity="0.5")")), 10000.0);
  auto groups = render(copied(R"(opacity="0.5")"));
  ASSERT_FALSE(groups);
  EXPECT_EQ(groups.error().kind, ErrorKind::TooMuchWork);
  // Plain copies count a sixteenth of a pass each: drawn, small.
  auto plain_copies = render(copied(""));
  ASSERT_TRUE(plain_copies) << describe(plain_copies.error());
  EXPECT_LT(plain_copies->width, 512);

  // A chain of <use> that comes back to itself is never followed for ever.
  const std::string loop =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
      R"(width="10" height="10"><g id="a"><use xlink:href="#b"/></g>)"
      R"(<g id="b"><use xlink:href="#a"/></g></svg>)";
  EXPECT_GT(passes(loop), kPixelBudget);
  // Nor a chain of 5,000 references, each to the next, down the worker's stack; nor one that
  // multiplies a shape by walking back through the earlier ones.
  std::string chain =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
      R"(width="10" height="10">)";
  std::string back = chain + R"(<rect id="u0" width="1" height="1"/>)";
  for (int i = 1; i <= 5000; ++i) {
    chain +=
        "<use id=\"u" + std::to_string(i) + "\" xlink:href=\"#u" + std::to_string(i + 1) + "\"/>";
    back +=
        "<use id=\"u" + std::to_string(i) + "\" xlink:href=\"#u" + std::to_string(i - 1) + "\"/>";
  }
  chain += R"(<rect id="u5001" width="1" height="1"/></svg>)";
  back += "</svg>";
  EXPECT_GT(passes(chain), kPixelBudget);
  auto walked = render(back);
  ASSERT_FALSE(walked);
  EXPECT_EQ(walked.error().kind, ErrorKind::TooMuchWork);
}

TEST(SvgBudget, SquaresAndCancelling) {
  const std::string wide = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                           R"(<rect width="20" height="10" fill="#f00"/></svg>)";
  Options square;
  square.square = 64;
  auto icon = render(wide, square);
  ASSERT_TRUE(icon) << describe(icon.error());
  EXPECT_EQ(icon->width, 64);
  EXPECT_EQ(icon->height, 64);
  EXPECT_EQ(icon->at(32, 2)[3], 0) << "centred: the band above is empty";
  EXPECT_EQ(icon->at(32, 32)[0], 255);

  std::atomic<bool> gone{true};
  Options cancelled;
  cancelled.cancel = &gone;
  auto none = render(wide, cancelled);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().kind, ErrorKind::Cancelled);
  EXPECT_FALSE(render("<svg"));
  EXPECT_EQ(render("not a drawing").error().kind, ErrorKind::NotParsed);
}

}  // namespace
}  // namespace tarnwick::picture::svg
