// Drawings from outside, drawn in the helper process: a drawing that aborts librsvg, one that
// embeds a picture of 900 megapixels, filters that would draw for minutes, all end in an error
// while this process goes on; a cancel kills the helper; a plain drawing comes back as the
// renderer draws it here.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "picture/svg.hpp"
#include "picture/svg_apart.hpp"
#include "testing/hostile_svg.hpp"

namespace tarnwick::picture::svg {
namespace {

using namespace std::chrono_literals;
using namespace tarnwick::testing::hostile_svg;

struct SvgApart : ::testing::Test {
  void SetUp() override { set_helper(TARNWICK_SVG_HELPER); }
};

TEST_F(SvgApart, HostileDrawingsEndInAnErrorAndThisProcessLives) {
  Apart quick;
  quick.time = 1500ms;
  struct Case {
    const char* name;
    std::string doc;
    std::set<ErrorKind> kinds;
  } cases[] = {
      {"convolution of order 64", convolve(), {ErrorKind::Crashed}},
      {"30000 x 30000 PNG in a data: URL", embedded_png(), {ErrorKind::InnerTooLarge}},
      {"morphology of radius 3000", morphology(), {ErrorKind::TimeLimit}},
      {"turbulence of a million octaves", turbulence(), {ErrorKind::TimeLimit}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Options options;
    options.inner_pixels = 8192ull * 8192ull;
    const auto started = std::chrono::steady_clock::now();
    auto drawn = render_apart(c.doc, options, quick);
    ASSERT_FALSE(drawn);
    EXPECT_TRUE(c.kinds.contains(drawn.error().kind)) << describe(drawn.error());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "the time limit held";
    EXPECT_TRUE(helpers().empty()) << "a helper was left behind";
  }
  // The crash is named, and a limit says what it was.
  auto crash = render_apart(convolve(), {}, quick);
  ASSERT_FALSE(crash);
  EXPECT_EQ(crash.error().detail, "SIGABRT");
  auto slow = render_apart(morphology(), {}, quick);
  ASSERT_FALSE(slow);
  EXPECT_EQ(slow.error().detail, "1.5");
}

// What the check of embedded pictures cannot read is not drawn: a compressed document (which
// librsvg reads and libxml2 does not), a compressed drawing inside one, an embedded drawing
// that does not parse. A plain embedded drawing is still looked into, and a compressed
// document is refused even where nothing embedded is checked.
TEST_F(SvgApart, WhatTheCheckCannotReadIsRefused) {
  const std::string plain =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
  struct Case {
    const char* name;
    std::string doc;
    std::uint64_t inner;
    ErrorKind kind;
  } cases[] = {
      {"a compressed document", gzipped(embedded_png()), 8192ull * 8192ull, ErrorKind::Unchecked},
      {"a compressed plain document", gzipped(plain), 0, ErrorKind::Unchecked},
      {"a compressed drawing inside", inner_drawing(gzipped(embedded_png())), 8192ull * 8192ull,
       ErrorKind::Unchecked},
      {"a drawing inside that does not parse", inner_drawing("<svg <svg"), 8192ull * 8192ull,
       ErrorKind::Unchecked},
      {"a plain drawing inside", inner_drawing(embedded_png()), 8192ull * 8192ull,
       ErrorKind::InnerTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Options options;
    options.inner_pixels = c.inner;
    auto drawn = render_apart(c.doc, options);
    EXPECT_FALSE(drawn) << "drawn";
    if (!drawn) EXPECT_EQ(drawn.error().kind, c.kind) << describe(drawn.error());
  }
  Options options;
  options.inner_pixels = 8192ull * 8192ull;
  auto fine = render_apart(inner_drawing(plain), options);
  EXPECT_TRUE(fine) << describe(fine.error());
}

// The address space is capped before the document is read: a drawing that needs more than the
// helper may map fails there, whichever allocation meets the limit first.
TEST_F(SvgApart, TheMemoryLimitHolds) {
  const std::string large = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4096" height="4096">)"
                            R"(<rect width="4096" height="4096" fill="#00f"/></svg>)";
  Apart tight;
  tight.memory_mib = 160;
  auto drawn = render_apart(large, {}, tight);
  ASSERT_FALSE(drawn);
  EXPECT_TRUE(drawn.error().kind == ErrorKind::MemoryLimit ||
              drawn.error().kind == ErrorKind::NoMemory)
      << describe(drawn.error());
  auto roomy = render_apart(large, {});
  ASSERT_TRUE(roomy) << describe(roomy.error());
  EXPECT_EQ(roomy->width, 4096);
}

TEST_F(SvgApart, ACancelKillsTheHelper) {
  std::atomic<bool> cancel{false};
  Options options;
  options.cancel = &cancel;
  Apart patient;
  patient.time = 120s;
  const std::string doc = morphology();
  std::optional<Error> failed;
  std::thread drawing([&] {
    auto r = render_apart(doc, options, patient);
    if (!r) failed = r.error();
  });
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (helpers().empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(5ms);
  const auto running = helpers();
  ASSERT_EQ(running.size(), 1u) << "the helper never started";
  cancel = true;
  drawing.join();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->kind, ErrorKind::Cancelled);
  EXPECT_TRUE(helpers().empty());
  EXPECT_NE(::kill(*running.begin(), 0), 0) << "the helper still runs";
}

// The same pixels as the renderer makes in this process, for a plain drawing, one with text,
// groups and a gradient, and one fitted into a square.
TEST_F(SvgApart, PlainDrawingsComeBackAsDrawnHere) {
  const std::string docs[] = {
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48"><circle cx="32" cy="24" r="20" fill="#3a6"/></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="120"><defs><linearGradient id="g">)"
      R"(<stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f" stop-opacity="0.3"/>)"
      R"svg(</linearGradient></defs><rect width="300" height="120" fill="url(#g)"/><g opacity="0.5">)svg"
      R"(<text x="10" y="80" font-size="48">Tarnwick</text></g></svg>)",
  };
  for (const auto& doc : docs) {
    for (std::optional<std::uint32_t> square :
         {std::optional<std::uint32_t>{}, std::optional<std::uint32_t>{96}}) {
      Options options;
      options.square = square;
      auto here = render(doc, options);
      auto there = render_apart(doc, options);
      ASSERT_TRUE(here) << describe(here.error());
      ASSERT_TRUE(there) << describe(there.error());
      EXPECT_EQ(there->width, here->width);
      EXPECT_EQ(there->height, here->height);
      EXPECT_TRUE(there->pixels == here->pixels);
    }
  }
  // The renderer's own refusals come back as they are.
  auto broken = render_apart("<svg", {});
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().kind, ErrorKind::NotParsed);
}

TEST_F(SvgApart, AMissingHelperIsAnError) {
  set_helper("/nonexistent/tarnwick-draw-svg");
  auto drawn =
      render_apart(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)", {});
  set_helper(TARNWICK_SVG_HELPER);
  ASSERT_FALSE(drawn);
  EXPECT_EQ(drawn.error().kind, ErrorKind::NoHelper);
  EXPECT_NE(describe(drawn.error()).find("tarnwick-draw-svg"), std::string::npos);
}

}  // namespace
}  // namespace tarnwick::picture::svg
