// Which names open in the image viewer.

#include <gtest/gtest.h>

#include "session/textfile/image.hpp"

namespace tarnwick::session::textfile {
namespace {

// Only what follows the last dot counts: "archive.png.gz" is judged by "gz", and "png" without a
// dot has no extension, while ".png" is nothing but extension and still an image.
TEST(TextfileImage, TheLastExtensionDecidesWithoutRegardToAsciiCase) {
  struct Case {
    const char* name;
    bool image;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"photo.png", true},
           {"PHOTO.JPG", true},
           {"a.JpEg", true},
           {"x.gif", true},
           {"x.bmp", true},
           {"logo.svg", true},
           {"favicon.ico", true},
           {"pic.webp", true},
           {"archive.png.gz", false},
           {"notes.txt", false},
           {"png", false},
           {"trailing.", false},
           {"", false},
           {".png", true},
           {"dir.d/readme", false},
           {"x.pngx", false},
           {"x.p ng", false},
           {"x.\xc3\x89PNG", false},
       }) {
    // The name is printed on a failure, since this one line checks every case.
    EXPECT_EQ(is_image(c.name), c.image) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick::session::textfile
