// The Background & transparency page: its sums (file sizes, the picture's box in the preview,
// the contrast estimate), the preview picture loaded with the setting's blur and judged on
// arrival, and the page's rows against the working copy.

#include <QSlider>

#include "appearance_fixture.hpp"
#include "config/read_file.hpp"
#include "terminal/settings/background.hpp"
#include "theme/scheme.hpp"

namespace tarnwick::settings::testing {
namespace {

namespace fs = std::filesystem;
using config::Settings;
using config::settings::Align;
using config::settings::BackgroundKind;
using config::settings::Fit;
using config::settings::Material;

TEST(BackgroundSums, FileSizes) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {2621440, "2.5 MB"},
      {1048575, "1024.0 KB"},
      {std::uint64_t{5} << 40, "5.0 TB"},
      {std::uint64_t{2048} << 40, "2048.0 TB"},
  };
  for (const auto& [bytes, want] : cases) EXPECT_EQ(background::size_text(bytes), want) << bytes;
}

TEST(BackgroundSums, ThePictureBoxFollowsTheWindowsPlacement) {
  struct Case {
    Fit fit;
    Align align;
    float w, h;
    layout::Rect want;
  };
  const Case cases[] = {
      {Fit::Cover, Align::Center, 1000, 500, {-40, 0, 340, 170}},
      {Fit::Contain, Align::Center, 1000, 500, {0, 20, 260, 130}},
      {Fit::Original, Align::BottomRight, 400, 200, {160, 120, 100, 50}},
      {Fit::Original, Align::TopLeft, 400, 200, {0, 0, 100, 50}},
      {Fit::Stretch, Align::BottomRight, 400, 200, {0, 0, 260, 170}},
      {Fit::Stretch, Align::TopLeft, 10, 3000, {0, 0, 260, 170}},
  };
  for (const auto& c : cases) {
    config::settings::Background bg;
    bg.fit = c.fit;
    bg.align = c.align;
    const layout::Rect r = background::picture_box(bg, c.w, c.h);
    EXPECT_FLOAT_EQ(r.x, c.want.x) << int(c.fit) << "/" << int(c.align);
    EXPECT_FLOAT_EQ(r.y, c.want.y) << int(c.fit) << "/" << int(c.align);
    EXPECT_FLOAT_EQ(r.width, c.want.width) << int(c.fit);
    EXPECT_FLOAT_EQ(r.height, c.want.height) << int(c.fit);
  }
}

TEST(BackgroundSums, ContrastVerdictsAndTheirInputs) {
  EXPECT_EQ(background::verdict(7.0), i18n::Key::settings_contrast_good);
  EXPECT_EQ(background::verdict(4.5), i18n::Key::settings_contrast_ok);
  EXPECT_EQ(background::verdict(4.49), i18n::Key::settings_contrast_low);
  i18n::set_locale(i18n::Locale::english());
  EXPECT_EQ(background::contrast_line({4.49, background::verdict(4.49)}),
            "Text contrast with the current scheme is 4.5:1, low; consider a stronger scrim.");
  EXPECT_EQ(background::contrast_line({7, background::verdict(7)}),
            "Text contrast with the current scheme is 7.0:1, clear.");

  const auto& scheme = theme::TARNWICK_DARK;
  config::settings::Background bg;
  EXPECT_FALSE(background::contrast(bg, scheme, nullptr)) << "kind none";
  bg.kind = BackgroundKind::Color;
  bg.color = "#FFFFFF";
  bg.scrim = 0;
  EXPECT_DOUBLE_EQ(background::contrast(bg, scheme, nullptr)->ratio,
                   theme::Color::contrast(scheme.foreground, theme::Color::rgb(0xFFFFFF)).ratio);
  bg.scrim = 100;
  EXPECT_DOUBLE_EQ(background::contrast(bg, scheme, nullptr)->ratio,
                   theme::Color::contrast(scheme.foreground, scheme.background).ratio);
  bg.color = "#12345";
  EXPECT_FALSE(background::contrast(bg, scheme, nullptr)) << "a colour that does not read";

  bg.kind = BackgroundKind::Image;
  bg.scrim = 0;
  EXPECT_FALSE(background::contrast(bg, scheme, nullptr)) << "no picture loaded";
  ui::Backdrop white;
  white.image = QImage(4, 4, QImage::Format_ARGB32);
  white.average = theme::Color::rgb(0xFFFFFF);
  bg.opacity = 0;
  EXPECT_DOUBLE_EQ(background::contrast(bg, scheme, &white)->ratio,
                   theme::Color::contrast(scheme.foreground, scheme.background).ratio)
      << "an invisible picture leaves the scheme background";
  bg.opacity = 100;
  EXPECT_LT(background::contrast(bg, scheme, &white)->ratio, 1.5);

  // Panes: see-through only over a colour or a loaded picture.
  EXPECT_EQ(background::pane_color(bg, scheme, false), scheme.background);
  EXPECT_EQ(background::pane_color(bg, scheme, true).a(), 0);
}

TEST(BackgroundSums, TheBoostLightensTheDarkSchemesText) {
  Settings s;
  s.terminal_scheme.choice = config::settings::SchemeChoice::One{"no such scheme"};
  EXPECT_EQ(&background::chosen_scheme(s, true), &theme::TARNWICK_DARK);
  EXPECT_EQ(&background::preview_scheme(s, false), &theme::TARNWICK_DARK) << "boost 0";
  s.text_boost = 100;
  EXPECT_EQ(background::preview_scheme(s, false).foreground, theme::Color::rgb(0xFFFFFF));
}

using BackgroundPage = Appearance;

TEST_F(BackgroundPage, ThePreviewLoadsWithTheRoundedBlurAndOnlyTheLatestRequestShows) {
  Settings s;
  s.background.image = fs::path("/pictures/a.png");
  s.background.blur = 8.4f;
  open(s, Page::BackgroundTransparency);
  // Loaded on opening whatever the kind, with the blur in whole pixels.
  ASSERT_EQ(loads_.size(), 1u);
  EXPECT_EQ(loads_[0].blur, 8u);
  loads_[0].answer(picture("/pictures/a.png", 8, 3000, 2000, 2621440));
  settle();
  ASSERT_TRUE(dialog_->bg_preview());
  pick("bg-kind", 2);
  EXPECT_EQ(text("bg-facts"), "3000×2000 · 2.5 MB");
  EXPECT_EQ(text("bg-file-name"), "a.png");
  ASSERT_TRUE(find("bg-contrast"));

  // 8.5 rounds to 9: a new load.
  dialog_->working().background.blur = 8.5f;
  dialog_->load_preview();
  ASSERT_EQ(loads_.size(), 2u);
  EXPECT_EQ(loads_[1].blur, 9u);

  // A then B picked before either is loaded: only B's picture shows, in either order.
  ASSERT_TRUE(find("bg-change"));
  click("bg-change");
  ASSERT_EQ(picks_.size(), 1u);
  picks_[0]("/pictures/A.png");
  click("bg-change");
  picks_[1]("/pictures/B.png");
  settle();
  ASSERT_EQ(loads_.size(), 4u);
  loads_[3].answer(picture("/pictures/B.png", 9, 100, 100));
  loads_[2].answer(picture("/pictures/A.png", 9, 200, 200));
  settle();
  ASSERT_TRUE(dialog_->bg_preview());
  EXPECT_EQ(dialog_->bg_preview()->path, fs::path("/pictures/B.png"));
  loads_[1].answer(picture("/pictures/a.png", 9, 300, 300));
  settle();
  EXPECT_EQ(dialog_->bg_preview()->path, fs::path("/pictures/B.png"));

  // Blur released at 8, then at 12: only 12 is kept, whichever arrives last.
  QSlider* blur = dialog_->slider(Knob::ImageBlur);
  ASSERT_TRUE(blur);
  auto release_at = [&](int value) {
    blur->setSliderDown(true);
    blur->setValue(knob::tick_of(Knob::ImageBlur, value));
    blur->setSliderDown(false);
    settle();
  };
  release_at(5);
  const std::size_t before = loads_.size();
  release_at(8);
  release_at(12);
  ASSERT_EQ(loads_.size(), before + 2);
  EXPECT_EQ(loads_[before].blur, 8u);
  EXPECT_EQ(loads_[before + 1].blur, 12u);
  loads_[before + 1].answer(picture("/pictures/B.png", 12, 100, 100));
  loads_[before].answer(picture("/pictures/B.png", 8, 100, 100));
  settle();
  EXPECT_EQ(dialog_->bg_preview()->blur, 12u);
  // Let go at the value it has: the preview is current, nothing is loaded.
  release_at(12);
  EXPECT_EQ(loads_.size(), before + 2);
  // While dragging only the value changes.
  blur->setSliderDown(true);
  blur->setValue(knob::tick_of(Knob::ImageBlur, 20));
  settle();
  EXPECT_EQ(loads_.size(), before + 2);
  EXPECT_FLOAT_EQ(dialog_->working().background.blur, 20);
  blur->setSliderDown(false);
  settle();
  EXPECT_EQ(loads_.size(), before + 3);
}

TEST_F(BackgroundPage, AnUnreadablePictureShowsItsErrorUntilAGoodOneIsPicked) {
  Settings s;
  s.background.kind = BackgroundKind::Image;
  open(s, Page::BackgroundTransparency);
  EXPECT_TRUE(loads_.empty()) << "no picture chosen";
  EXPECT_EQ(text("bg-no-image"), "No image chosen yet");
  click("bg-pick");
  picks_.at(0)("/pictures/pipe.png");
  settle();
  loads_.at(0).answer(
      base::err(backdrop::Failure(backdrop::Failure::Reason::System, {}, config::kNotRegularFile)));
  settle();
  EXPECT_EQ(text("bg-facts"), "Cannot read the image: it is not a plain file");
  EXPECT_FALSE(find("bg-contrast"));
  // A cancelled picker changes nothing.
  click("bg-pick");
  picks_.at(1)(std::nullopt);
  settle();
  EXPECT_FALSE(dialog_->working().background.image) << "the unusable file is not kept";
  EXPECT_EQ(dialog_->working().background.kind, BackgroundKind::Image);
  EXPECT_TRUE(dialog_->bg_error());
  click("bg-pick");
  picks_.at(2)("/pictures/good.png");
  settle();
  loads_.at(1).answer(picture("/pictures/good.png", 8, 1023, 10, 1023));
  settle();
  EXPECT_FALSE(dialog_->bg_error());
  EXPECT_EQ(text("bg-facts"), "1023×10 · 1023 B");
}

// A picked picture that is too large or not a picture is named with the reason in the page's
// words, the earlier picture stays (in the working copy, the thumbnail and what Apply writes),
// and a pick that has not loaded yet is not written either.
TEST_F(BackgroundPage, AnUnusablePickKeepsTheEarlierPicture) {
  using R = backdrop::Failure::Reason;
  Settings s;
  s.background.kind = BackgroundKind::Image;
  s.background.image = fs::path("/pictures/good.png");
  open(s, Page::BackgroundTransparency);
  loads_.at(0).answer(picture("/pictures/good.png", 8, 1920, 1080));
  settle();
  struct Case {
    const char* file;
    backdrop::Failure failure;
    std::string shown;
  } cases[] = {
      {"/pictures/huge.png", backdrop::Failure(R::Pixels, {}, 67108864),
       "huge.png is too large (at most 67,108,864 pixels)"},
      // The decoder's own English stays in the log; the page words the reason.
      {"/pictures/notes.png", backdrop::Failure(R::Undecodable, "unable to read image data"),
       "notes.png is not a picture: the picture's data cannot be read"},
      {"/pictures/gone.png", backdrop::Failure(R::System, {}, ENOENT),
       "Cannot read the image: the file does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    click("bg-change");
    picks_.back()(fs::path(c.file));
    settle();
    loads_.back().answer(base::err(c.failure));
    settle();
    EXPECT_EQ(text("bg-facts"), c.shown);
    EXPECT_EQ(fs::path(*dialog_->working().background.image), fs::path("/pictures/good.png"));
    EXPECT_EQ(text("bg-file-name"), "good.png");
    ASSERT_TRUE(dialog_->bg_preview());
    EXPECT_EQ(dialog_->bg_preview()->path, fs::path("/pictures/good.png"));
  }
  // Apply while a pick is still loading writes the picture in use.
  click("bg-change");
  picks_.back()(fs::path("/pictures/later.png"));
  settle();
  events_.clear();
  dialog_->save(false);
  settle();
  ASSERT_FALSE(events_.empty());
  const auto* applied = std::get_if<event::Apply>(&events_.back());
  ASSERT_TRUE(applied);
  EXPECT_EQ(fs::path(*applied->settings.background.image), fs::path("/pictures/good.png"));
  // Once it has loaded, it is the one written.
  loads_.back().answer(picture("/pictures/later.png", 8, 800, 600));
  settle();
  EXPECT_EQ(text("bg-facts"), "800×600 · 1000 B");
  dialog_->save(false);
  settle();
  applied = std::get_if<event::Apply>(&events_.back());
  ASSERT_TRUE(applied);
  EXPECT_EQ(fs::path(*applied->settings.background.image), fs::path("/pictures/later.png"));
}

TEST_F(BackgroundPage, KindsKeepTheirValuesAndRemoveEmptiesOnlyThePicture) {
  Settings s;
  s.background.kind = BackgroundKind::None;
  s.background.color = "#223344";
  s.background.image = fs::path("/pictures/a.png");
  s.background.fit = Fit::Contain;
  s.background.align = Align::Top;
  s.background.opacity = 60;
  open(s, Page::BackgroundTransparency);
  loads_.at(0).answer(picture("/pictures/a.png", 8, 1000, 500));
  settle();
  // "None": one row, no scrim.
  EXPECT_FALSE(find("slider-2"));
  EXPECT_FALSE(find("bg-image-row"));
  pick("bg-kind", 1);
  EXPECT_TRUE(find("bg-swatch"));
  EXPECT_TRUE(find("slider-2"));
  pick("bg-kind", 2);
  pick("bg-kind", 1);
  pick("bg-kind", 2);
  const auto& bg = dialog_->working().background;
  EXPECT_EQ(bg.color, "#223344");
  ASSERT_TRUE(bg.image);
  EXPECT_EQ(fs::path(*bg.image), fs::path("/pictures/a.png"));
  EXPECT_EQ(bg.fit, Fit::Contain);
  EXPECT_EQ(bg.align, Align::Top);
  EXPECT_FLOAT_EQ(bg.opacity, 60);
  EXPECT_TRUE(dialog_->bg_preview()) << "the picture already loaded stays";

  // Stretch dims the grid and its cells do nothing; back to cover, the alignment is in force.
  pick("fit", 2);
  click("align8");
  EXPECT_EQ(bg.align, Align::Top);
  pick("fit", 0);
  click("align8");
  EXPECT_EQ(bg.align, Align::BottomRight);

  click("bg-remove");
  EXPECT_FALSE(bg.image);
  EXPECT_FALSE(dialog_->bg_preview());
  EXPECT_EQ(bg.kind, BackgroundKind::Image);
  EXPECT_TRUE(find("bg-pick"));
  EXPECT_TRUE(find("slider-0")) << "the rows stay without a picture";
  EXPECT_FALSE(find("bg-contrast"));

  // An opaque window: its opacity slider is off, the two switches still flip.
  EXPECT_EQ(dialog_->working().material, Material::Opaque);
  EXPECT_FALSE(dialog_->slider(Knob::WindowOpacity)->isEnabled());
  click("opaque-inactive");
  EXPECT_TRUE(dialog_->working().opaque_when_inactive);
  pick("material", 1);
  EXPECT_TRUE(dialog_->slider(Knob::WindowOpacity)->isEnabled());
}

}  // namespace
}  // namespace tarnwick::settings::testing
