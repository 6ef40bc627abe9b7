// The image tab: SVG drawings rendered without reaching outside the document, and remote
// pictures over a real sshd (formats by name, dimensions by content, the fit and actual-size
// layouts, and the pictures and files it refuses).

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "i18n/i18n.hpp"
#include "session/tests/remote_peers.hpp"
#include "terminal/backdrop/picture_apart.hpp"
#include "terminal/backdrop/pool.hpp"
#include "terminal/content/files/list.hpp"
#include "terminal/content/image_view/image_tab.hpp"
#include "terminal/content/image_view/svg.hpp"
#include "terminal/content/image_view/view.hpp"
#include "terminal/content/lease_follower.hpp"
#include "terminal/ui/controls.hpp"
#include "testing/english.hpp"
#include "testing/hostile_jpeg.hpp"
#include "testing/hostile_svg.hpp"
#include "view_fixture.hpp"

namespace tarnwick::content::image_view {
namespace {

namespace fs = std::filesystem;
namespace t = tarnwick::testing;
using i18n::Key;
using terminal_view::testing::await;

std::string text(Key k) { return std::string(i18n::t(k)); }

std::string png_of(int w, int h, QColor fill) {
  QImage img(w, h, QImage::Format_RGBA8888);
  img.fill(fill);
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return out.toStdString();
}

std::uint32_t crc32(std::string_view data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    c ^= byte;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// A small valid PNG whose header claims another size.
std::string png_declaring(std::uint32_t w, std::uint32_t h) {
  auto png = png_of(2, 2, Qt::red);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
  };
  // Signature (8), length (4), "IHDR" (4), then width and height; the CRC covers type and data.
  put32(16, w);
  put32(20, h);
  put32(29, crc32(std::string_view(png).substr(12, 17)));
  return png;
}

TEST(Svg, DrawingsShrinkToTheCapAndNeverGrow) {
  struct Case {
    double w, h;
    std::uint32_t out_w, out_h;
  } cases[] = {
      {8000, 2000, 4096, 1024}, {300, 150, 300, 150},    {0.4, 0.4, 1, 1},
      {4096, 4096, 4096, 4096}, {2000, 9000, 911, 4096},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(rendered_size(c.w, c.h), std::make_pair(c.out_w, c.out_h));
  }
  auto png = svg_to_png(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="8000" height="2000"><rect width="8000" height="2000" fill="#00ff00"/></svg>)");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 4096u);
  EXPECT_EQ(png->height, 1024u);
  auto img = QImage::fromData(reinterpret_cast<const uchar*>(png->bytes.data()),
                              int(png->bytes.size()), "PNG");
  EXPECT_EQ(img.size(), QSize(4096, 1024));
  EXPECT_EQ(img.pixelColor(100, 100), QColor(0, 255, 0));
  EXPECT_FALSE(svg_to_png("<svg"));
  EXPECT_FALSE(svg_to_png("not a drawing"));
}

TEST(Svg, NothingOutsideTheDocumentIsLoadedButDataUrlsAre) {
  t::TempDir dir{"tarnwick-svg"};
  auto outside = dir.path() / "red.png";
  {
    auto bytes = png_of(10, 10, Qt::red);
    t::write_file(outside, bytes);
  }
  const auto blue = QByteArray::fromStdString(png_of(10, 10, Qt::blue)).toBase64().toStdString();
  const std::string doc =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="20" height="10">)"
      R"(<image x="0" y="0" width="10" height="10" xlink:href="file://)" +
      outside.string() + R"("/><image x="10" y="0" width="10" height="10" href=")" +
      outside.string() + R"("/></svg>)";
  const std::string with_data =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="20" height="10">)"
      R"(<image x="0" y="0" width="10" height="10" xlink:href="file://)" +
      outside.string() +
      R"("/><image x="10" y="0" width="10" height="10" xlink:href="data:image/png;base64,)" + blue +
      R"("/></svg>)";
  for (const auto& [name, svg, right] :
       {std::tuple{"outside only", doc, QColor(0, 0, 0, 0)},
        std::tuple{"outside and embedded", with_data, QColor(0, 0, 255)}}) {
    SCOPED_TRACE(name);
    auto png = svg_to_png(svg);
    ASSERT_TRUE(png);
    auto img = QImage::fromData(reinterpret_cast<const uchar*>(png->bytes.data()),
                                int(png->bytes.size()), "PNG");
    ASSERT_EQ(img.size(), QSize(20, 10));
    EXPECT_EQ(img.pixelColor(5, 5).alpha(), 0) << "the local file is not drawn";
    EXPECT_EQ(img.pixelColor(15, 5), right);
  }
}

TEST(ImageFormat, ByTheLastExtensionAndSizesInTheirUnit) {
  struct Case {
    const char* name;
    Format format;
  } cases[] = {
      {"PHOTO.JPG", Format::Jpeg},     {"archive.tar.png", Format::Png},
      {"x.jpeg", Format::Jpeg},        {".png", Format::Png},
      {"a.svg", Format::Svg},          {"a.webp", Format::WebP},
      {"noext", Format::Unsupported},  {"a.", Format::Unsupported},
      {"a.tiff", Format::Unsupported},
  };
  for (const auto& c : cases) EXPECT_EQ(format_of(c.name), c.format) << c.name;
  struct Size {
    std::uint64_t n;
    const char* shown;
  } sizes[] = {
      {0, "0 B"}, {1023, "1023 B"}, {1536, "1.5 KB"}, {1048576, "1.0 MB"}, {52428800, "50.0 MB"}};
  for (const auto& s : sizes) EXPECT_EQ(size_text(s.n), s.shown);
}

struct Images : ::testing::Test {
  std::unique_ptr<session::test::Server> server;
  session::pool::Pool pool;
  Timing timing{std::chrono::milliseconds(50), std::chrono::milliseconds(50),
                std::chrono::milliseconds(5)};
  t::TempDir dir{"tarnwick-images"};
  std::shared_ptr<session::pool::Shared> lease;
  std::unique_ptr<LeaseFollower> follower;
  ssh::Sftp sftp{nullptr};
  std::shared_ptr<ImageTab> tab;

  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    server = std::make_unique<session::test::Server>();
    follower = std::make_unique<LeaseFollower>(
        "test", timing,
        LeaseFollower::Handlers{.report = [](ContentEvent) {},
                                .ready =
                                    [this](std::shared_ptr<session::pool::Shared> s) {
                                      lease = std::move(s);
                                      follower->connected(lease->conn);
                                    },
                                .failed = [](std::string, const ssh::CloseReason&) {},
                                .changed = [] {}});
    LeaseStart s;
    s.machine.id = 4;
    s.login = server->auth();
    s.target = server->target();
    s.known_hosts = server->kh;
    s.pool = pool;
    ASSERT_TRUE(follower->open(std::move(s)));
    ASSERT_TRUE(await([&] { return lease != nullptr; }, 15000));
    auto opened = ssh::sftp::wait(ssh::sftp::open(lease->conn));
    ASSERT_TRUE(opened);
    sftp = *opened;
  }
  void TearDown() override {
    tab.reset();
    follower.reset();
  }
  void open(const std::string& name, QSize size = {900, 700}, bool wait = true) {
    OpenFile f;
    f.machine.id = 4;
    f.path = (dir.path() / name).string();
    f.name = name;
    f.sftp = sftp;
    f.lease = lease;
    f.image = true;
    tab.reset();
    tab = ImageTab::make(std::move(f));
    tab->element()->resize(size);
    tab->element()->show();
    if (!wait) return;
    ASSERT_TRUE(await([&] { return tab->state() != State::Loading; }, 20000));
    QCoreApplication::processEvents();
  }
  // The tab shows the green picture it opened, or fails with `message` when one is given.
  void expect_green_or(const std::string& message) {
    if (message.empty()) {
      ASSERT_EQ(tab->state(), State::Ready) << tab->failure().value_or("");
      EXPECT_EQ(tab->picture().pixelColor(5, 5), QColor(Qt::green));
    } else {
      EXPECT_EQ(tab->state(), State::Failed);
      EXPECT_EQ(tab->failure().value_or(""), message);
    }
  }
};

TEST_F(Images, PicturesOpenFittedOrAtActualSize) {
  t::write_file(dir.path() / "small.png", png_of(100, 100, Qt::green));
  t::write_file(dir.path() / "large.png", png_of(5000, 3000, Qt::green));
  t::write_file(dir.path() / "really-png.jpg", png_of(30, 20, Qt::green));
  t::write_file(dir.path() / "d.svg",
                R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="150"/>)");
  struct Case {
    const char* name;
    QSize dims;
    bool shrinks;  // in fit mode
  } cases[] = {
      {"small.png", {100, 100}, false},
      {"large.png", {5000, 3000}, true},
      {"really-png.jpg", {30, 20}, false},
      {"d.svg", {300, 150}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.name);
    ASSERT_EQ(tab->state(), State::Ready) << tab->failure().value_or("");
    ASSERT_TRUE(tab->dimensions());
    EXPECT_EQ(QSize(int(tab->dimensions()->width), int(tab->dimensions()->height)), c.dims);
    EXPECT_NE(tab->size_line().find(std::to_string(c.dims.width()) + " \u00D7 " +
                                    std::to_string(c.dims.height()) + " \u00B7 "),
              std::string::npos);
    EXPECT_EQ(tab->view()->size_label()->text(), tab->size_line());
    EXPECT_TRUE(tab->fit());
    EXPECT_EQ(tab->view()->fit_label()->text(), text(Key::image_actual));
    auto fitted = tab->view()->picture_rect();
    if (c.shrinks) {
      EXPECT_LT(fitted.width(), c.dims.width());
      EXPECT_NEAR(fitted.width() / fitted.height(), 5000.0 / 3000.0, 0.01);
    } else {
      EXPECT_EQ(fitted.size(), QSizeF(c.dims)) << "never grown";
    }
    EXPECT_TRUE(tab->view()->fit_toggle()->isEnabled());
    tab->toggle_fit();
    QCoreApplication::processEvents();
    EXPECT_EQ(tab->view()->fit_label()->text(), text(Key::image_fit));
    const auto menu = tab->menu_items();
    ASSERT_EQ(menu.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<ui::MenuItem>(menu[0].kind));
    EXPECT_TRUE(std::get<ui::MenuItem>(menu[0].kind).action);
    EXPECT_EQ(tab->view()->picture_rect().size(), QSizeF(c.dims));
  }
}

// A picture shown whole still lives on its connection: the window's status bar reads the tab's
// state, which goes from connected to ended when the server goes, and the window hears of it.
TEST_F(Images, ThePictureTellsItsConnectionGoing) {
  t::write_file(dir.path() / "shown.png", png_of(40, 30, Qt::green));
  open("shown.png");
  ASSERT_EQ(tab->state(), State::Ready);
  int changes = 0;
  auto heard = tab->subscribe([&](const ContentEvent& e) {
    if (std::holds_alternative<ContentEvent::Changed>(e.v)) ++changes;
  });
  auto ended = [&] {
    const auto s = tab->session_state();
    return s && content::ended(*s) != nullptr;
  };
  ASSERT_TRUE(tab->session_state());
  EXPECT_TRUE(std::holds_alternative<content::state::Connected>(*tab->session_state()));
  server->sshd.stop_all();
  ASSERT_TRUE(await([&] { return ended() && changes >= 1; }, 15000));
  EXPECT_EQ(tab->state(), State::Ready) << "the picture stays shown";
}

TEST_F(Images, WhatItRefusesAndWhyItShowsNothing) {
  t::write_file(dir.path() / "huge.png", png_declaring(100000, 100000));
  t::write_file(dir.path() / "broken.svg", "<svg");
  t::write_file(dir.path() / "picture", png_of(4, 4, Qt::red));
  t::write_file(dir.path() / "big.png", std::string(kLargest + 1, 'x'));
  // A PNG cut short after its header, and text named as a picture.
  t::write_file(dir.path() / "cut.png", png_of(300, 200, Qt::red).substr(0, 60));
  t::write_file(dir.path() / "notes.jpg", "just some words");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.png").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir.path() / "zero.gif");
  auto cannot = [](const std::string& reason) {
    return i18n::tf(Key::image_cannot_show, {{"reason", reason}});
  };
  struct Case {
    const char* name;
    std::string message;  // the whole message, or its start
  } cases[] = {
      {"huge.png", cannot(i18n::tf(Key::image_too_large, {{"pixels", "134,217,728"}}))},
      {"broken.svg", cannot("not an SVG document")},
      {"cut.png", cannot("")},
      {"notes.jpg", cannot("the content is not a PNG, JPEG, GIF, WebP, BMP or ICO picture")},
      {"picture", text(Key::image_unsupported)},
      {"big.png", text(Key::files_err_too_large)},
      {"pipe.png", text(Key::files_err_not_a_file)},
      {"zero.gif", text(Key::files_err_not_a_file)},
      {"missing.png", text(Key::files_err_not_found)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.name);
    EXPECT_EQ(tab->state(), State::Failed);
    const auto failure = tab->failure().value_or("");
    EXPECT_TRUE(failure.starts_with(c.message)) << failure;
    // Nothing is shown, so neither the toolbar nor the menu offers to fit it or show its size.
    EXPECT_FALSE(tab->view()->fit_toggle()->isEnabled());
    const auto menu = tab->menu_items();
    ASSERT_EQ(menu.size(), 1u);
    const auto* item = std::get_if<ui::MenuItem>(&menu[0].kind);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->action) << "shown disabled";
    if (c.message.starts_with(cannot(""))) {
      EXPECT_GT(failure.size(), cannot("").size()) << "the decoder's reason is given";
    }
    auto listed = ssh::sftp::wait(sftp.list(dir.path().string()));
    ASSERT_TRUE(listed) << "nothing waits on the session: " << listed.error().message;
  }
  // The header said 100,000 × 100,000: no picture is made.
  open("huge.png");
  ASSERT_TRUE(tab->dimensions());
  EXPECT_EQ(tab->dimensions()->width, 100000u);
  EXPECT_TRUE(tab->picture().isNull());
  EXPECT_TRUE(tab->view()->picture_rect().isEmpty());
}

// A picture that cannot be read says why in the run's language, whatever gave the reason (the
// program's own checks, Qt's decoder, the helper's limits, the drawing renderer).
TEST_F(Images, ReasonsAreInTheRunsLanguage) {
  t::write_file(dir.path() / "cut.png", png_of(300, 200, Qt::red).substr(0, 60));
  t::write_file(dir.path() / "notes.jpg", "just some words");
  t::write_file(dir.path() / "empty.png", "");
  t::write_file(dir.path() / "broken.svg", "<svg");
  t::write_file(dir.path() / "huge.png", png_declaring(100000, 100000));
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.png").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir.path() / "zero.gif");
  for (auto locale :
       {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ko}) {
    i18n::set_locale(locale);
    for (const char* name :
         {"cut.png", "notes.jpg", "empty.png", "broken.svg", "huge.png", "pipe.png", "zero.gif"}) {
      SCOPED_TRACE(std::string(i18n::Locale(locale).tag()) + " " + name);
      open(name);
      ASSERT_EQ(tab->state(), State::Failed);
      const auto failure = tab->failure().value_or("");
      EXPECT_FALSE(t::has_english(failure)) << failure;
      // What is not a plain file is never read, so never reaches a decoder.
      if (std::string_view(name).starts_with("pipe") || std::string_view(name).starts_with("zero"))
        EXPECT_EQ(failure, text(Key::files_err_not_a_file));
      else
        EXPECT_TRUE(failure.starts_with(i18n::tf(Key::image_cannot_show, {{"reason", ""}})))
            << failure;
    }
  }
  i18n::set_locale(i18n::Locale::english());
}

// The content picks the decoder: a drawing named .png goes to the one SVG renderer, which draws
// nothing from the user's disk and keeps the 4096-pixel cap (QtSvg, reached through Qt's own
// guess, would draw the local file at 8000 pixels); a PNG named .gif is read as the PNG it is.
TEST_F(Images, TheContentNotTheNamePicksTheDecoder) {
  t::TempDir local{"tarnwick-local"};
  const auto red = local.path() / "red.png";
  t::write_file(red, png_of(10, 10, Qt::red));
  t::write_file(
      dir.path() / "trick.png",
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
      R"(width="8000" height="4000"><image width="8000" height="4000" xlink:href=")" +
          red.string() + R"("/></svg>)");
  t::write_file(dir.path() / "really.gif", png_of(30, 20, Qt::green));
  open("trick.png");
  ASSERT_EQ(tab->state(), State::Ready) << tab->failure().value_or("");
  EXPECT_EQ(tab->picture().size(), QSize(4096, 2048));
  EXPECT_EQ(tab->picture().pixelColor(2048, 1024).alpha(), 0) << "the local file was drawn";
  open("really.gif");
  ASSERT_EQ(tab->state(), State::Ready) << tab->failure().value_or("");
  EXPECT_EQ(tab->picture().pixelColor(5, 5), QColor(Qt::green));
}

// VmHWM, the peak resident memory of this process, in kilobytes; writing 5 to clear_refs
// starts the peak again from what is resident now.
long peak_kb(bool reset) {
  if (reset) std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return -1;
}

// A 8192 × 8192 picture is 256 MiB decoded: it is held once, never copied. Pictures are decoded
// on a pool of their own: with that pool busy, a picture waits, whatever the shared pool does.
TEST_F(Images, ALargePictureIsHeldOnceOnItsOwnPool) {
  {
    QImage img(8192, 8192, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    t::write_file(dir.path() / "wide.png", out.toStdString());
  }
  t::write_file(dir.path() / "small.png", png_of(10, 10, Qt::green));
  if (peak_kb(true) < 0) GTEST_SKIP() << "no VmHWM";
  const long before = peak_kb(false);
  open("wide.png");
  const long grown = peak_kb(false) - before;
  ASSERT_EQ(tab->state(), State::Ready) << tab->failure().value_or("");
  EXPECT_EQ(tab->picture().size(), QSize(8192, 8192));
  EXPECT_LT(grown, 384 * 1024) << "kilobytes at the peak: the 256 MiB picture twice over?";
  tab.reset();

  std::atomic<bool> release{false};
  auto& pictures = backdrop::picture_pool();
  for (int i = 0; i < pictures.maxThreadCount(); ++i)
    pictures.start([&release] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
  open("small.png", {900, 700}, false);
  // The server answers in order: once a later request is answered, the picture has been read.
  ASSERT_TRUE(ssh::sftp::wait(sftp.list(dir.path().string())));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(tab->state(), State::Loading) << "decoded elsewhere than on the picture pool";
  release = true;
  ASSERT_TRUE(await([&] { return tab->state() != State::Loading; }, 20000));
  EXPECT_EQ(tab->state(), State::Ready);
  pictures.waitForDone();
}

// Each drawing that would abort librsvg, take gigabytes or draw for minutes ends in its reason,
// drawn in the helper; this process lives on and holds no more than it did.
TEST_F(Images, HostileDrawingsShowTheirReason) {
  namespace hostile = tarnwick::testing::hostile_svg;
  auto cannot = [](const std::string& reason) {
    return i18n::tf(Key::image_cannot_show, {{"reason", reason}});
  };
  struct Case {
    const char* name;
    std::string doc, message;
  } cases[] = {
      {"convolve.svg", hostile::convolve(), cannot(text(Key::image_svg_crashed))},
      {"embedded.png", hostile::embedded_png(),
       cannot(i18n::tf(Key::image_svg_inner, {{"pixels", "134,217,728"}}))},
      {"morphology.svg", hostile::morphology(),
       cannot(i18n::tf(Key::image_svg_slow, {{"seconds", "4"}}))},
      {"turbulence.svg", hostile::turbulence(),
       cannot(i18n::tf(Key::image_svg_slow, {{"seconds", "4"}}))},
  };
  for (const auto& c : cases) t::write_file(dir.path() / c.name, c.doc);
  if (peak_kb(true) < 0) GTEST_SKIP() << "no VmHWM";
  const long before = peak_kb(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.name);
    EXPECT_EQ(tab->state(), State::Failed);
    EXPECT_EQ(tab->failure().value_or(""), c.message);
    EXPECT_TRUE(tarnwick::testing::hostile_svg::helpers().empty());
  }
  EXPECT_LT(peak_kb(false) - before, 300 * 1024) << "kilobytes at the peak";
}

// Raster pictures that would decode for minutes or take gigabytes in this process are decoded in
// the helper: each ends in its reason within the helper's limits, this process holds no more
// than it did, and a plain picture among them is shown.
TEST_F(Images, HostileRasterPicturesEndInTheHelper) {
  namespace jpeg = tarnwick::testing::hostile_jpeg;
  auto cannot = [](const std::string& reason) {
    return i18n::tf(Key::image_cannot_show, {{"reason", reason}});
  };
  const auto slow = cannot(i18n::tf(Key::picture_slow, {{"seconds", "4"}}));
  struct Case {
    const char* name;
    std::string bytes, message;  // no message: shown
  } cases[] = {
      {"scans.jpg", jpeg::progressive(1024, 1024, 1, 100000), slow},
      {"wide-scans.jpg", jpeg::progressive(8192, 8192, 1, 3000), slow},
      {"declares.jpg", jpeg::progressive(11585, 11585, 3, 2),
       cannot(i18n::tf(Key::picture_memory,
                       {{"megabytes", std::to_string(backdrop::kRasterHelperMiB)}}))},
      {"plain.png", png_of(64, 64, Qt::green), ""},
  };
  for (const auto& c : cases) t::write_file(dir.path() / c.name, c.bytes);
  if (peak_kb(true) < 0) GTEST_SKIP() << "no VmHWM";
  const long before = peak_kb(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.name);
    expect_green_or(c.message);
    EXPECT_TRUE(jpeg::readers().empty()) << "a helper was left behind";
  }
  EXPECT_LT(peak_kb(false) - before, 300 * 1024) << "kilobytes at the peak";
}

// A PNG with `chunks` compressed text chunks after its header, each inflating to `inflated`
// bytes: a library reading no more than the header inflates every one of them.
std::string with_text_chunks(std::string png, int chunks, int inflated) {
  const QByteArray packed = qCompress(QByteArray(inflated, 'a'), 9).mid(4);  // the zlib stream
  std::string data = std::string("Comment\0\0", 9) + packed.toStdString();
  std::string chunk;
  for (int i = 3; i >= 0; --i) chunk += char((data.size() >> (8 * i)) & 0xFF);
  chunk += "zTXt" + data;
  const std::uint32_t crc = crc32(std::string_view(chunk).substr(4));
  for (int i = 3; i >= 0; --i) chunk += char((crc >> (8 * i)) & 0xFF);
  std::string all;
  for (int i = 0; i < chunks; ++i) all += chunk;
  // After the signature (8) and the header chunk (25).
  return png.insert(33, all);
}

// Pictures whose header a library cannot read without inflating 120 MiB of text (600 MB once
// read): each is refused or shown by the helper, a refused one's toolbar gives the size its
// header's fields declare, as the helper read them, and this process holds no more than it did
// (nothing from the server is parsed here, not even a header). A helper that dies on a picture
// says nothing of its size.
TEST_F(Images, TheSizeOfARefusedPictureComesFromTheHelper) {
  auto cannot = [](const std::string& reason) {
    return i18n::tf(Key::image_cannot_show, {{"reason", reason}});
  };
  constexpr int kChunks = 60, kInflated = 2 << 20;
  std::string broken = with_text_chunks(png_of(64, 64, Qt::green), kChunks, kInflated);
  const auto idat = broken.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  for (std::size_t i = idat + 6; i < idat + 14; ++i) broken[i] = char(0xFF);
  struct Case {
    const char* name;
    std::string bytes, message;  // no message: shown
    std::optional<QSize> dims;
  } cases[] = {
      {"broken.png", broken, cannot(text(Key::picture_undecodable)), QSize(64, 64)},
      {"declares.png", with_text_chunks(png_declaring(40000, 40000), kChunks, kInflated),
       cannot(i18n::tf(Key::image_too_large, {{"pixels", "134,217,728"}})), QSize(40000, 40000)},
      {"good.png", with_text_chunks(png_of(64, 64, Qt::green), kChunks, kInflated), "",
       QSize(64, 64)},
      {"scans.jpg", tarnwick::testing::hostile_jpeg::progressive(1024, 1024, 1, 100000),
       cannot(i18n::tf(Key::picture_slow, {{"seconds", "4"}})), std::nullopt},
  };
  for (const auto& c : cases) t::write_file(dir.path() / c.name, c.bytes);
  if (peak_kb(true) < 0) GTEST_SKIP() << "no VmHWM";
  const long before = peak_kb(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.name);
    expect_green_or(c.message);
    if (c.dims) {
      ASSERT_TRUE(tab->dimensions());
      EXPECT_EQ(QSize(int(tab->dimensions()->width), int(tab->dimensions()->height)), *c.dims);
      EXPECT_TRUE(tab->size_line().starts_with(std::to_string(c.dims->width()) + " \u00D7 " +
                                               std::to_string(c.dims->height()) + " \u00B7 "))
          << tab->size_line();
      EXPECT_EQ(tab->view()->size_label()->text(), tab->size_line()) << "shown on the toolbar";
    } else {
      EXPECT_FALSE(tab->dimensions()) << tab->size_line();
    }
  }
  EXPECT_LT(peak_kb(false) - before, 300 * 1024) << "kilobytes at the peak";
}

// Tabs closed while their pictures decode give the picture pool back at once: with a time
// limit far beyond the test's, only the cancel ends those decodes, and a small picture opened
// next finds every thread of the pool free.
TEST_F(Images, ClosedTabsGiveThePoolBack) {
  namespace jpeg = tarnwick::testing::hostile_jpeg;
  struct Patient {
    picture::apart::Limits kept = backdrop::raster_limits();
    Patient() { backdrop::set_raster_limits({kept.memory_mib, std::chrono::minutes(10)}); }
    ~Patient() { backdrop::set_raster_limits(kept); }
  } patient;
  // A minute of decoding: longer than the wait below.
  t::write_file(dir.path() / "scans.jpg", jpeg::progressive(2048, 2048, 1, 100000));
  t::write_file(dir.path() / "small.png", png_of(10, 10, Qt::green));
  auto& pictures = backdrop::picture_pool();
  std::vector<std::shared_ptr<ImageTab>> heavy;
  for (int i = 0; i < pictures.maxThreadCount(); ++i) {
    OpenFile f;
    f.machine.id = 4;
    f.path = (dir.path() / "scans.jpg").string();
    f.name = "scans.jpg";
    f.sftp = sftp;
    f.lease = lease;
    f.image = true;
    heavy.push_back(ImageTab::make(std::move(f)));
  }
  ASSERT_TRUE(await(
      [&] {
        return std::all_of(heavy.begin(), heavy.end(), [](auto& h) { return h->decoding(); }) &&
               pictures.activeThreadCount() == pictures.maxThreadCount();
      },
      20000));
  heavy.clear();
  EXPECT_TRUE(await([&] { return pictures.activeThreadCount() == 0; }, 20000))
      << "a cancelled decode holds the pool";
  EXPECT_TRUE(jpeg::readers().empty());
  open("small.png");
  EXPECT_EQ(tab->state(), State::Ready) << tab->failure().value_or("");
}

TEST_F(Images, ClosingTheTabKillsItsHelper) {
  t::write_file(dir.path() / "slow.svg", tarnwick::testing::hostile_svg::morphology());
  open("slow.svg", {900, 700}, false);
  ASSERT_TRUE(await([] { return !tarnwick::testing::hostile_svg::helpers().empty(); }, 20000));
  const pid_t helper = *tarnwick::testing::hostile_svg::helpers().begin();
  tab.reset();
  // Well before the helper's own time limit.
  EXPECT_TRUE(await([] { return tarnwick::testing::hostile_svg::helpers().empty(); }, 2000));
  EXPECT_NE(::kill(helper, 0), 0);
}

// The toolbar gives the file's size as the files tab lists it, not the size of the picture
// drawn from it.
TEST_F(Images, TheSizeShownIsTheFiles) {
  const std::string drawing =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="8000" height="2000">)"
      R"(<rect width="8000" height="2000" fill="#00ff00"/><circle cx="300" cy="300" r="200"/></svg>)";
  t::write_file(dir.path() / "drawing.png", drawing);
  t::write_file(dir.path() / "photo.png", png_of(300, 200, Qt::red));
  struct Case {
    const char* name;
    std::string dims;
    std::uint64_t bytes;
  } cases[] = {
      {"drawing.png", "4096 \u00D7 1024", drawing.size()},
      {"photo.png", "300 \u00D7 200", fs::file_size(dir.path() / "photo.png")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.name);
    ASSERT_EQ(tab->state(), State::Ready) << tab->failure().value_or("");
    EXPECT_EQ(tab->size_line(), c.dims + " \u00B7 " + files::list::size_text(c.bytes));
  }
}

}  // namespace
}  // namespace tarnwick::content::image_view
