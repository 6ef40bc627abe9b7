// The background picture loader on pictures the tests make: the 2560-px limit, the blur that
// follows the shrinking, the mean colour, the file facts, the byte order the windows draw, and
// every kind of bad file ending in one clear line without anything waiting.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QFutureWatcher>
#include <QImage>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "i18n/i18n.hpp"
#include "terminal/backdrop/decode.hpp"
#include "terminal/backdrop/failure_text.hpp"
#include "terminal/backdrop/loader.hpp"
#include "terminal/backdrop/picture_apart.hpp"
#include "testing/english.hpp"
#include "testing/hostile_jpeg.hpp"
#include "testing/process.hpp"

namespace tarnwick::backdrop {
namespace {

namespace fs = std::filesystem;

struct Pictures : ::testing::Test {
  tarnwick::testing::TempDir tmp{"tarnwick-backdrop"};

  fs::path save(const QImage& img, const std::string& name, const char* format = nullptr) {
    const fs::path p = tmp / name;
    EXPECT_TRUE(img.save(QString::fromStdString(p.string()), format)) << name;
    return p;
  }
  fs::path solid(int w, int h, QColor c, const std::string& name) {
    QImage img(w, h, QImage::Format_RGBA8888);
    img.fill(c);
    return save(img, name);
  }
};

TEST(BackdropGeometry, KeptSizeAndBlur) {
  struct Case {
    int w, h, kw, kh;
    std::uint32_t blur;
    float sigma;
  };
  const Case cases[] = {
      {5120, 2880, 2560, 1440, 8, 4.0f},        // scale 0.5
      {20000, 1000, 2560, 128, 8, 2.0f},        // scale 0.128, raised to 0.25
      {20000, 1000, 2560, 128, 1, 0.5f},        // a quarter of 1, raised to 0.5
      {2560, 2560, 2560, 2560, 8, 8.0f},        // kept: the blur as asked
      {2561, 10, 2560, 10, 1, 2560.0f / 2561},  // one pixel over: resampled
      {800, 600, 800, 600, 1, 1.0f},           {100, 100, 100, 100, 40, 40.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kept_size(c.w, c.h), std::make_pair(c.kw, c.kh)) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(sigma_for(c.blur, std::max(c.kw, c.kh), std::max(c.w, c.h)), c.sigma)
        << c.w << "x" << c.h << " blur " << c.blur;
  }
  EXPECT_EQ(whole_blur(8.4f), 8u);
  EXPECT_EQ(whole_blur(8.5f), 9u);
  EXPECT_EQ(whole_blur(-3), 0u);
  EXPECT_EQ(whole_blur(std::nanf("")), 0u);
  EXPECT_EQ(whole_blur(1e20f), UINT32_MAX);
}

TEST_F(Pictures, ALargePictureIsShrunkAndItsFactsKept) {
  const fs::path p = solid(5120, 2880, QColor(30, 60, 90), "big.png");
  auto got = load(p, 8);
  ASSERT_TRUE(got) << got.error().line();
  EXPECT_EQ(got->size, QSize(2560, 1440));
  EXPECT_EQ(got->image.size(), QSize(2560, 1440));
  EXPECT_EQ(got->width, 5120u);
  EXPECT_EQ(got->height, 2880u);
  EXPECT_EQ(got->bytes, fs::file_size(p));
  EXPECT_EQ(got->blur, 8u);
  EXPECT_EQ(got->path, p);
  EXPECT_EQ(got->average, theme::Color{0x1E3C5AFFu});
  // The windows draw blue, green, red, alpha bytes: the colour reads back as it was.
  EXPECT_EQ(got->image.pixelColor(100, 100), QColor(30, 60, 90));
  EXPECT_TRUE(made_for(*got, Key{p, 8}));
  EXPECT_FALSE(made_for(*got, Key{p, 9}));

  const auto wide = load(solid(20000, 1000, Qt::white, "wide.png"), 1);
  ASSERT_TRUE(wide) << wide.error().line();
  EXPECT_EQ(wide->size, QSize(2560, 128));
}

TEST_F(Pictures, TheBlurFollowsTheSettingAndHoldsTheEdges) {
  // A bright frame round a dark middle; left half red, right half blue inside.
  QImage img(2560, 2560, QImage::Format_RGBA8888);
  img.fill(QColor(10, 10, 10));
  for (int y = 0; y < 2560; ++y)
    for (int x = 0; x < 2560; ++x)
      if (x < 40 || y < 40 || x >= 2520 || y >= 2520) img.setPixelColor(x, y, Qt::white);
  const fs::path p = save(img, "framed.png");

  // Kept at its size and, without blur, untouched.
  const auto sharp = load(p, 0);
  ASSERT_TRUE(sharp) << sharp.error().line();
  EXPECT_EQ(sharp->size, QSize(2560, 2560));
  EXPECT_EQ(sharp->image.pixelColor(40, 1000), QColor(10, 10, 10));
  EXPECT_EQ(sharp->image.pixelColor(39, 1000), QColor(255, 255, 255));

  // Blur 8 softens the inner edge and leaves the outer one bright.
  const auto soft = load(p, 8);
  ASSERT_TRUE(soft) << soft.error().line();
  EXPECT_EQ(soft->image.pixelColor(0, 0), QColor(255, 255, 255));
  EXPECT_EQ(soft->image.pixelColor(1280, 0), QColor(255, 255, 255));
  EXPECT_GT(soft->image.pixelColor(41, 1000).red(), 10);
  EXPECT_LT(soft->image.pixelColor(38, 1000).red(), 255);
  // Blur 1 on a kept picture still blurs.
  const auto one = load(p, 1);
  ASSERT_TRUE(one);
  EXPECT_NE(one->image.pixelColor(40, 1000), QColor(10, 10, 10));
}

TEST_F(Pictures, TheMeanColourIsOpaqueAndFormatsAreConverted) {
  QImage half(64, 64, QImage::Format_RGBA8888);
  half.fill(QColor(200, 100, 50, 128));
  auto translucent = load(save(half, "half.png"), 4);
  ASSERT_TRUE(translucent) << translucent.error().line();
  EXPECT_EQ(translucent->average, theme::Color{0xC86432FFu});

  // A palette GIF (written by hand: Qt reads GIF but does not write it) and a 16-bit PNG load
  // like any picture. One pixel of palette entry 0, #0080FF.
  const unsigned char gif_bytes[] = {'G', 'I',  'F',  '8',  '9', 'a', 1, 0,    1,    0, 0x80, 0,
                                     0,   0x00, 0x80, 0xFF, 0,   0,   0, 0x2C, 0,    0, 0,    0,
                                     1,   0,    1,    0,    0,   2,   2, 0x44, 0x01, 0, 0x3B};
  tarnwick::testing::write_file(
      tmp / "p.gif", std::string(reinterpret_cast<const char*>(gif_bytes), sizeof gif_bytes));
  auto gif = load(tmp / "p.gif", 0);
  ASSERT_TRUE(gif) << gif.error().line();
  EXPECT_EQ(gif->size, QSize(1, 1));
  EXPECT_EQ(gif->average, theme::Color{0x0080FFFFu});
  QImage deep(50, 30, QImage::Format_RGBA64);
  deep.fill(QColor(255, 0, 0));
  auto png16 = load(save(deep, "deep.png"), 0);
  ASSERT_TRUE(png16) << png16.error().line();
  EXPECT_EQ(png16->average, theme::Color{0xFF0000FFu});
}

TEST_F(Pictures, EveryKindOfPixelReachesTheWindowsInTheirFormat) {
  // Kept at its size the picture is worked on where the decoder left it, shrunk in a buffer of
  // its own; either way the windows get blue-first bytes, marked opaque when nothing shows
  // through and premultiplied otherwise.
  struct Case {
    const char* name;
    int w;
    QColor color;
    QImage::Format stored, want;
  };
  const QColor teal(30, 60, 90), half(200, 100, 50, 128), grey(77, 77, 77);
  const Case cases[] = {
      {"opaque, kept", 300, teal, QImage::Format_RGB32, QImage::Format_RGB32},
      {"opaque, shrunk", 3000, teal, QImage::Format_RGB32, QImage::Format_RGB32},
      {"an alpha channel, all opaque", 300, teal, QImage::Format_ARGB32, QImage::Format_RGB32},
      {"half transparent, kept", 300, half, QImage::Format_ARGB32,
       QImage::Format_ARGB32_Premultiplied},
      {"half transparent, shrunk", 3000, half, QImage::Format_ARGB32,
       QImage::Format_ARGB32_Premultiplied},
      {"grey", 3000, grey, QImage::Format_Grayscale8, QImage::Format_RGB32},
  };
  for (const auto& c : cases) {
    QImage img(c.w, 200, c.stored);
    img.fill(c.color);
    const auto got = load(save(img, std::string(c.name) + ".png"), 3);
    ASSERT_TRUE(got) << c.name << ": " << got.error().line();
    EXPECT_EQ(got->image.format(), c.want) << c.name;
    EXPECT_EQ(got->average, theme::Color{(c.color.rgb() << 8) | 0xFFu}) << c.name;
    // Read back through Qt, which undoes the premultiplication: the colour as it was, give or
    // take the rounding of a channel at half alpha.
    const QColor back = got->image.pixelColor(got->image.width() / 2, 100);
    EXPECT_NEAR(back.red(), c.color.red(), 1) << c.name;
    EXPECT_NEAR(back.green(), c.color.green(), 1) << c.name;
    EXPECT_NEAR(back.blue(), c.color.blue(), 1) << c.name;
    EXPECT_EQ(back.alpha(), c.color.alpha()) << c.name;
  }
}

// Each ends in one line of text, at once.
TEST_F(Pictures, BadFilesEndInAClearLine) {
  QImage small(32, 32, QImage::Format_RGBA8888);
  small.fill(Qt::green);
  const fs::path png = save(small, "real.png");
  fs::copy_file(png, tmp / "named.jpg");
  fs::copy_file(png, tmp / "noext");
  tarnwick::testing::write_file(tmp / "empty.png", "");
  fs::create_directory(tmp / "folder.png");
  // A truncated JPEG: the decoder would hand back a grey-filled picture.
  QImage photo(400, 300, QImage::Format_RGB32);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      photo.setPixelColor(x, y, QColor(x % 256, y % 256, (x * y) % 256));
  const fs::path jpg = save(photo, "photo.jpg", "JPEG");
  ASSERT_TRUE(load(jpg, 0));
  {
    const std::string whole = tarnwick::testing::read_file(jpg);
    tarnwick::testing::write_file(tmp / "cut.jpg", whole.substr(0, whole.size() / 2));
  }
  QImage huge(20000, 20000, QImage::Format_Mono);
  huge.fill(0);
  save(huge, "huge.png");
  tarnwick::testing::write_file(tmp / "big.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">" +
                                                     std::string(20 << 20, ' ') + "</svg>");
  const fs::path removed = save(small, "removed.png");
  fs::remove(removed);
  // Files that are no regular file: a pipe nobody writes to and a device without an end.
  ASSERT_EQ(::mkfifo((tmp / "pipe.png").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", tmp / "zero.png");

  using K = Failure::Kind;
  struct Case {
    const char* name;
    K kind;
  } cases[] = {
      {"named.jpg", K::NotPicture},   {"noext", K::NotPicture},      {"empty.png", K::NotPicture},
      {"missing.png", K::Unreadable}, {"folder.png", K::Unreadable}, {"cut.jpg", K::NotPicture},
      {"huge.png", K::TooLarge},      {"big.svg", K::NotPicture},    {"removed.png", K::Unreadable},
      {"pipe.png", K::Unreadable},    {"zero.png", K::Unreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // On the pool, as the shell and the page run it: a blocked reader would never finish.
    QFutureWatcher<base::Result<Loaded, Failure>> watcher;
    watcher.setFuture(QtConcurrent::run([p = tmp / c.name] { return load(p, 8); }));
    watcher.waitForFinished();
    const auto got = watcher.result();
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, c.kind) << got.error().line();
    EXPECT_FALSE(got.error().line().empty());
    EXPECT_EQ(got.error().line().find('\n'), std::string::npos);
  }
}

// What is too large is told as a count of pixels, whatever the picture's shape; a picture within
// the count but past the decoder's memory (16 bits a channel) is too large at its own depth.
TEST_F(Pictures, TooLargeSaysHowManyPixelsAreAllowed) {
  struct Case {
    const char* name;
    int w, h;
    QImage::Format format;
    std::uint64_t most;  // 0: it loads
  } cases[] = {
      {"wide.png", 70000, 1000, QImage::Format_Mono, MAX_PIXELS},
      {"square.png", 8193, 8193, QImage::Format_Mono, MAX_PIXELS},
      {"deep.png", 6000, 6000, QImage::Format_RGBA64, MAX_PIXELS / 2},
      {"fits.png", 20000, 100, QImage::Format_Mono, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QImage img(c.w, c.h, c.format);
    img.fill(0);
    auto got = load(save(img, c.name), 0);
    if (c.most == 0) {
      EXPECT_TRUE(got) << got.error().line();
      continue;
    }
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, Failure::Kind::TooLarge) << got.error().line();
    EXPECT_EQ(got.error().pixels, c.most);
  }
}

// A background picture is decoded in the helper as the viewer's are: one that would decode
// for minutes ends at the helper's time limit, and one whose decoder keeps 400 MB of its own
// beside the 256 MiB picture is made there, with nothing of that in this process.
TEST_F(Pictures, HostileBackgroundsEndInTheHelper) {
  namespace jpeg = tarnwick::testing::hostile_jpeg;
  struct Quick {
    picture::apart::Limits kept = raster_limits();
    Quick() { set_raster_limits({kept.memory_mib, std::chrono::milliseconds(2000)}); }
    ~Quick() { set_raster_limits(kept); }
  } quick;
  tarnwick::testing::write_file(tmp / "scans.jpg", jpeg::progressive(1024, 1024, 1, 100000));
  tarnwick::testing::write_file(tmp / "large.jpg", jpeg::progressive(8192, 8192, 3, 2));
  tarnwick::testing::write_file(tmp / "declares.jpg", jpeg::progressive(11585, 11585, 3, 2));
  auto peak_kb = [](bool reset) {
    if (reset) std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1L;
  };
  const long before = peak_kb(true);

  auto slow = load(tmp / "scans.jpg", 8);
  ASSERT_FALSE(slow);
  EXPECT_EQ(slow.error().reason, Failure::Reason::TimeLimit) << slow.error().line();
  EXPECT_EQ(slow.error().number, 2u);
  auto large = load(tmp / "large.jpg", 8);
  ASSERT_TRUE(large) << large.error().line();
  EXPECT_EQ(large->width, 8192u);
  EXPECT_EQ(large->size, QSize(MAX_SIDE, MAX_SIDE));
  // Past the background's own count of pixels: refused before it is decoded.
  auto declares = load(tmp / "declares.jpg", 8);
  ASSERT_FALSE(declares);
  EXPECT_EQ(declares.error().reason, Failure::Reason::Pixels) << declares.error().line();
  EXPECT_TRUE(jpeg::readers().empty());
  if (before > 0) EXPECT_LT(peak_kb(false) - before, 300 * 1024) << "kilobytes at the peak";
}

// The time limit counts the helper's own work: on a machine whose processors are busy with other
// things, a picture that reads well within it is still read, and a hostile one still ends.
TEST_F(Pictures, ABusyMachineDoesNotMakeAPictureTooSlow) {
  namespace jpeg = tarnwick::testing::hostile_jpeg;
  struct Quick {
    picture::apart::Limits kept = raster_limits();
    Quick() { set_raster_limits({kept.memory_mib, std::chrono::milliseconds(1000)}); }
    ~Quick() { set_raster_limits(kept); }
  } quick;
  tarnwick::testing::write_file(tmp / "fair.jpg", jpeg::progressive(4096, 2048, 3, 2));
  tarnwick::testing::write_file(tmp / "scans.jpg", jpeg::progressive(1024, 1024, 1, 100000));
  // The processor time of the helpers this process has waited for.
  const auto helpers_worked = [] {
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return std::chrono::seconds(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           std::chrono::microseconds(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
  };
  const auto took = [&](const char* name) {
    const auto start = std::chrono::steady_clock::now();
    auto got = load(tmp / name, 8);
    return std::make_pair(std::move(got), std::chrono::steady_clock::now() - start);
  };
  const auto before = helpers_worked();
  auto [alone, alone_took] = took("fair.jpg");
  ASSERT_TRUE(alone) << alone.error().line();
  const auto worked = helpers_worked() - before;

  // This thread, the helpers it starts and five spinning threads share one processor, so
  // each gets about a sixth of it.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  cpu_set_t was;
  ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof was, &was), 0);
  ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);
  std::atomic<bool> spin{true};
  std::vector<std::thread> busy;
  for (int i = 0; i < 5; ++i)
    busy.emplace_back([&] {
      pthread_setaffinity_np(pthread_self(), sizeof one, &one);
      while (spin.load(std::memory_order_relaxed)) {
      }
    });
  auto [shared, shared_took] = took("fair.jpg");
  auto slow = took("scans.jpg").first;
  spin = false;
  for (auto& t : busy) t.join();
  pthread_setaffinity_np(pthread_self(), sizeof was, &was);

  const auto ms = [](auto d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  };
  ASSERT_LT(ms(worked), 600) << "the picture reads well within its second of work";
  EXPECT_TRUE(shared) << shared.error().line() << " after " << ms(shared_took) << " ms, "
                      << ms(worked) << " ms of work alone";
  ASSERT_FALSE(slow);
  EXPECT_EQ(slow.error().reason, Failure::Reason::TimeLimit) << slow.error().line();
}

// Every reason a picture is refused for is worded in each language; none is left in English.
TEST(PictureReasons, EveryReasonIsWordedInEachLanguage) {
  using tarnwick::testing::has_english;
  for (auto locale :
       {i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ja, i18n::Locale::ko}) {
    i18n::set_locale(locale);
    for (int r = 0; r <= int(Failure::Reason::DrawingNoHelper); ++r) {
      // Details are the decoder's English, for the log: the text must not need them.
      const Failure f(Failure::Reason(r), "some english detail", 40);
      const std::string worded = text(f);
      SCOPED_TRACE(std::string(i18n::Locale(locale).tag()) + " " + f.line());
      EXPECT_FALSE(worded.empty());
      if (f.reason == Failure::Reason::UnknownType || f.reason == Failure::Reason::TypeNotHere)
        continue;  // these name the file type
      EXPECT_FALSE(has_english(worded)) << worded;
    }
    // A helper that could not run says why in the language, whether the system refused it or
    // it gave no answer; one killed by a signal says what could not be done, not the signal.
    using R = Failure::Reason;
    for (R r : {R::NoHelper, R::DrawingNoHelper}) {
      for (std::uint64_t e : {std::uint64_t(ENOENT), std::uint64_t(EMFILE), std::uint64_t(0)}) {
        const std::string worded =
            text(Failure(r, "tarnwick-read-picture: Too many open files", e));
        EXPECT_FALSE(has_english(worded)) << worded;
      }
    }
    for (R r : {R::Crashed, R::DrawingCrashed}) {
      const std::string worded = text(Failure(r, "SIGABRT"));
      EXPECT_EQ(worded.find("SIG"), std::string::npos) << worded;
    }
    // The errors of the read each have their words.
    for (int e : {ENOENT, EACCES, EISDIR, ENODEV}) {
      const std::string worded = text(Failure(Failure::Reason::System, {}, std::uint64_t(e)));
      EXPECT_FALSE(has_english(worded)) << worded;
    }
  }
  i18n::set_locale(i18n::Locale::english());
}

}  // namespace
}  // namespace tarnwick::backdrop
