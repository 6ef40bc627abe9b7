// What the window background and the font chooser cost, best of three runs each:
//  - `backdrop::load` of a 5120 × 2880 PNG at blur 8 against a plain QImageReader decode of the
//    same file (the aim: within 2×);
//  - the three-box blur of a 2560² picture at σ 40 against σ 1 (within 1.3×: running sums make
//    the radius free);
//  - ten characters typed into the font search over 3,000 families against the same keys typed
//    into the settings navigation search, the control (within 2×).

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <utility>

#include "../common/best_of.hpp"
#include "i18n/i18n.hpp"
#include "picture/apart.hpp"
#include "picture/picture.hpp"
#include "terminal/backdrop/loader.hpp"
#include "terminal/fonts/catalog.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/motion.hpp"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

double time_once(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

// The best of three runs of each of the two, which take turns: a slow spell of a busy machine
// then falls on both rather than on one.
std::pair<double, double> in_turns(const std::function<void()>& a, const std::function<void()>& b) {
  double best_a = 1e300, best_b = 1e300;
  for (int i = 0; i < 3; ++i) {
    best_a = std::min(best_a, time_once(a));
    best_b = std::min(best_b, time_once(b));
  }
  return {best_a, best_b};
}

void line(const char* what, double a, double b, const char* aim) {
  std::printf("%-48s %9.1f ms  control %9.1f ms  ratio %.2f (aim %s)  load %s\n", what, a, b, a / b,
              aim, bench::load().c_str());
}

// A photograph-like picture: smooth gradients with fine noise, so it neither compresses to
// nothing nor decodes faster than a real one would.
fs::path make_photo(const fs::path& dir) {
  QImage img(5120, 2880, QImage::Format_RGB32);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(-12, 12);
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const int n = noise(rng);
      row[x] = qRgb(std::clamp(x / 20 + n, 0, 255), std::clamp(y / 12 + n, 0, 255),
                    std::clamp((x + y) / 32 + n, 0, 255));
    }
  }
  const fs::path p = dir / "photo.png";
  img.save(QString::fromStdString(p.string()), "PNG");
  return p;
}

void pictures(const fs::path& dir) {
  const fs::path photo = make_photo(dir);
  const auto [loaded, plain] = in_turns(
      [&] {
        auto got = backdrop::load(photo, 8);
        if (!got) std::printf("load failed: %s\n", got.error().line().c_str());
      },
      [&] {
        QImageReader reader(QString::fromStdString(photo.string()));
        const QImage img = reader.read();
        if (img.isNull()) std::printf("decode failed\n");
      });
  line("load 5120x2880 PNG, blur 8 / plain decode", loaded, plain, "<= 2");

  picture::Rgba square(2560, 2560);
  std::mt19937 rng(3);
  for (auto& b : square.pixels) b = static_cast<std::uint8_t>(rng());
  const auto [wide, narrow] = in_turns(
      [&] {
        picture::Rgba p = square;
        picture::gaussian_blur(p, 40);
      },
      [&] {
        picture::Rgba p = square;
        picture::gaussian_blur(p, 1);
      });
  line("blur 2560x2560, sigma 40 / sigma 1", wide, narrow, "<= 1.3");
}

void typing(const fs::path& dir) {
  std::vector<fonts::FontInfo> families;
  for (int i = 0; i < 3000; ++i)
    families.push_back({"Family " + std::to_string(100000 + i * 7), i % 3 != 0, i % 11 == 0});
  fonts::Catalog catalog;
  catalog.set(families);
  auto store = store::Store::load(dir);
  QWidget window;
  window.resize(1100, 760);
  new QVBoxLayout(&window);
  window.show();
  settings::Env env;
  env.font_catalog = &catalog;
  auto dialog =
      settings::SettingsDialog::make({}, {}, settings::Page::FontCursor, *store, std::move(env));
  window.layout()->addWidget(dialog->element());
  dialog->refresh();
  QCoreApplication::processEvents();
  dialog->toggle_font_menu(settings::FontMenu::Family);
  QCoreApplication::processEvents();
  auto type = [](QLineEdit* into) {
    into->clear();
    QCoreApplication::processEvents();
    into->setFocus();
    for (char c : std::string("family 100")) {
      QTest::keyClick(into, c);
      QCoreApplication::processEvents();
    }
  };
  const auto [fonts, nav] =
      in_turns([&] { type(dialog->font_search()); }, [&] { type(dialog->search_input()); });
  line("10 keys in the font search, 3000 families", fonts, nav, "<= 2");
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarnwick::i18n::set_locale(tarnwick::i18n::Locale::english());
  tarnwick::picture::apart::set_helper("tarnwick-read-picture", TARNWICK_PICTURE_HELPER);
  tarnwick::ui::motion::set_reduce_motion(true);
  const auto dir = std::filesystem::temp_directory_path() / "tarnwick-backdrop-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  tarnwick::pictures(dir);
  tarnwick::typing(dir);
  std::filesystem::remove_all(dir);
  return 0;
}
