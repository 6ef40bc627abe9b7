// The Font & cursor page and its chooser: the rows of a fresh working copy, the notes for fonts
// that are missing or proportional, the menus' rows, their one scan per run, how they open and
// close, and "Reset font".

#include <QLineEdit>
#include <QSlider>

#include "appearance_fixture.hpp"
#include "terminal/settings/font_menu.hpp"
#include "terminal/ui/virtual_list.hpp"

namespace tarnwick::settings::testing {
namespace {

using config::Settings;
using fonts::FontInfo;

// The flags after each name tell whether the font is monospaced and whether it covers Chinese. The
// five fonts include each of the four combinations.
const std::vector<FontInfo> kInstalled{
    {"JetBrains Mono", true, false}, {"Mono Sans", true, false},      {"Noto Mono CJK", true, true},
    {"Arial", false, false},         {"Noto Serif CJK", false, true},
};

TEST(FontChoices, RowsForEachMenu) {
  i18n::set_locale(i18n::Locale::english());
  auto labels = [](const std::vector<font::Choice>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.label);
    return out;
  };
  // The first argument picks the menu: false for the family, true for the Chinese font. With an
  // empty query the family menu lists each installed font in the given order and tags the bundled
  // one and the proportional ones.
  const auto family = font::choices(false, "", kInstalled);
  EXPECT_EQ(labels(family), (std::vector<std::string>{"JetBrains Mono", "Mono Sans",
                                                      "Noto Mono CJK", "Arial", "Noto Serif CJK"}));
  EXPECT_TRUE(family[0].tagged);
  EXPECT_EQ(family[0].tag, i18n::Key::settings_font_bundled);
  EXPECT_FALSE(family[1].tagged);
  EXPECT_TRUE(family[3].tagged);
  EXPECT_EQ(family[3].tag, i18n::Key::settings_font_not_mono);

  // The query is trimmed and matched without regard to case anywhere in the label, so "  MONO "
  // finds three of the five.
  EXPECT_EQ(labels(font::choices(false, "  MONO ", kInstalled)),
            (std::vector<std::string>{"JetBrains Mono", "Mono Sans", "Noto Mono CJK"}));
  // This menu keeps the fonts that cover Chinese and puts "System default" first. That row's value
  // is empty, which is what the settings store for it.
  const auto chinese = font::choices(true, "", kInstalled);
  EXPECT_EQ(labels(chinese),
            (std::vector<std::string>{"System default", "Noto Mono CJK", "Noto Serif CJK"}));
  EXPECT_EQ(chinese[0].value, "");
  EXPECT_FALSE(chinese[1].tagged);
  // The query filters the "System default" row like any other, so it can be searched for and also
  // disappears.
  EXPECT_EQ(labels(font::choices(true, "system", kInstalled)),
            (std::vector<std::string>{"System default"}));
  EXPECT_TRUE(font::choices(false, "zzz", kInstalled).empty());
}

TEST(FontCatalog, NotScannedIsNotTheSameAsNoFonts) {
  fonts::Catalog catalog;
  // No list yet means a scan is still due, and the menu shows its loading row. An empty list is a
  // finished scan that found nothing.
  EXPECT_FALSE(catalog.fonts());
  catalog.set({});
  ASSERT_TRUE(catalog.fonts());
  EXPECT_TRUE(catalog.fonts()->empty());
}

using FontPage = Appearance;

TEST_F(FontPage, AFreshWorkingCopyAndTheNotes) {
  open(Settings{}, Page::FontCursor);
  EXPECT_EQ(text("slider-value-4"), "13 px");
  EXPECT_EQ(text("slider-value-5"), "1.4");
  EXPECT_EQ(text("slider-value-6"), "0 px");
  EXPECT_FALSE(find("font-missing"));
  EXPECT_FALSE(find("font-cjk-missing"));
  EXPECT_TRUE(find("font-preview"));

  Settings s;
  s.terminal.font.family = "No Such Family 12345";
  s.terminal.font.cjk = "No Such CJK 12345";
  open(s, Page::FontCursor);
  EXPECT_EQ(text("font-missing"),
            "“No Such Family 12345” is not installed; terminals use JetBrains Mono.");
  // Whether a font is monospaced cannot be told when it is not installed, so the missing note
  // stands alone.
  EXPECT_FALSE(find("font-not-mono"));
  EXPECT_EQ(text("font-cjk-missing"),
            "“No Such CJK 12345” is not installed; the system picks a font for Chinese.");
}

TEST_F(FontPage, MenusReadTheFontsOncePerRunAndCloseAsOtherPopups) {
  open(Settings{}, Page::FontCursor);
  click("font-select0");
  EXPECT_EQ(dialog_->font_menu(), FontMenu::Family);
  ASSERT_TRUE(find("font-menu"));
  EXPECT_TRUE(find("font-loading"));
  // The fixture keeps the callback of each scan asked for, which leaves the menu in its loading
  // state until the test delivers the fonts itself.
  ASSERT_EQ(scans_.size(), 1u);
  scans_[0](kInstalled);
  settle();
  auto* list = find<ui::VirtualList>("font-list");
  ASSERT_TRUE(list);
  // Five rows of 28 px, 140 px in all: a short list is as high as its rows.
  EXPECT_EQ(list->height(), 5 * 28);
  EXPECT_TRUE(dialog_->font_search()->hasFocus());

  // Typing filters; a query that matches nothing says so.
  QTest::keyClicks(dialog_->font_search(), "zzz");
  settle();
  EXPECT_TRUE(find("font-none"));
  dialog_->font_search()->clear();
  settle();

  // A click on the open select closes it; on the other select it only closes the open one.
  click("font-select0");
  EXPECT_EQ(dialog_->font_menu(), FontMenu::None);
  // The clock has not moved since the close, so this click counts as part of it and must not open
  // the menu again. The steps of 400 ms further on get past that limit of 300 ms.
  click("font-select0");
  EXPECT_EQ(dialog_->font_menu(), FontMenu::None) << "within 300 ms of the close";
  // (The Chinese menu opens below its field, clear of the family field above it.)
  now_ += std::chrono::milliseconds(400);
  click("font-select1");
  EXPECT_EQ(dialog_->font_menu(), FontMenu::Chinese);
  // With the Chinese menu open, a click on the family select just closes it. A second click, after
  // the pause, opens the family menu.
  click("font-select0");
  EXPECT_EQ(dialog_->font_menu(), FontMenu::None);
  now_ += std::chrono::milliseconds(400);
  click("font-select0");
  EXPECT_EQ(dialog_->font_menu(), FontMenu::Family);
  now_ += std::chrono::milliseconds(400);
  click("font-select0");
  now_ += std::chrono::milliseconds(400);
  click("font-select1");
  EXPECT_EQ(dialog_->font_menu(), FontMenu::Chinese);
  EXPECT_TRUE(dialog_->font_search()->text().isEmpty());

  // Picking "System default" stores an empty Chinese font and closes the menu.
  dialog_->working().terminal.font.cjk = "Noto Mono CJK";
  click("font-item0");
  EXPECT_EQ(dialog_->working().terminal.font.cjk, "");
  EXPECT_EQ(dialog_->font_menu(), FontMenu::None);

  // Escape closes a menu and keeps the dialog; switching pages closes it too.
  now_ += std::chrono::milliseconds(400);
  click("font-select0");
  // Escape is used up by the open menu, so the dialog sends no event and stays.
  dialog_->escape();
  settle();
  EXPECT_EQ(dialog_->font_menu(), FontMenu::None);
  EXPECT_TRUE(events_.empty());
  click("font-select0");
  dialog_->go(Page::General);
  settle();
  EXPECT_EQ(dialog_->font_menu(), FontMenu::None);
  EXPECT_FALSE(find("font-menu"));

  // A later dialog has the list at once, without another scan.
  open(Settings{}, Page::FontCursor);
  click("font-select0");
  // The first scan filled the catalog that the dialogs share, so the count is still one and the
  // list is there without a loading row.
  EXPECT_EQ(scans_.size(), 1u);
  EXPECT_TRUE(find<ui::VirtualList>("font-list"));
}

TEST_F(FontPage, ManyFamiliesScrollAndAPickStoresTheFamily) {
  std::vector<FontInfo> many;
  for (int i = 0; i < 3000; ++i)
    many.push_back({"Family " + std::to_string(10000 + i), true, false});
  // Filling the catalog before the dialog opens makes the menu show its list at once, with no scan
  // to answer.
  catalog_.set(many);
  open(Settings{}, Page::FontCursor);
  click("font-select0");
  auto* list = find<ui::VirtualList>("font-list");
  ASSERT_TRUE(list);
  // 3000 rows of 28 px would be 84,000 px high; the list stops at 300 px and scrolls.
  EXPECT_EQ(list->height(), 300);
  // About eleven rows fit into 300 px, so at most twelve row widgets may exist. Making one for
  // each family would slow the menu down with a large font collection.
  EXPECT_LE(list->made().size(), 12u);
  click("font-item3");
  // Rows count from 0 and the names from 10000, so row 3 is "Family 10003".
  EXPECT_EQ(dialog_->working().terminal.font.family, "Family 10003");
  EXPECT_EQ(dialog_->font_menu(), FontMenu::None);
}

TEST_F(FontPage, ResetRestoresTheFontAndItsSlidersButNotTheCursor) {
  Settings s;
  // Family, Chinese font, size, line height and letter spacing differ from the defaults, so a
  // field that the reset forgets shows up in the comparison below.
  s.terminal.font = {"Mono Sans", "Noto Mono CJK", 20, 1.8f, 2.5f, true};
  s.terminal.cursor_style = config::settings::CursorStyle::Block;
  s.terminal.cursor_blink = false;
  open(s, Page::FontCursor);
  EXPECT_EQ(text("slider-value-4"), "20 px");
  click("font-reset");
  EXPECT_EQ(dialog_->working().terminal.font, config::settings::TerminalFont{});
  // Sliders hold whole ticks, not the setting's own value, so the defaults go through tick_of()
  // first. The sliders are checked apart from the settings because a reset could restore the
  // values and leave the handles where they were.
  EXPECT_EQ(dialog_->slider(Knob::FontSize)->value(), knob::tick_of(Knob::FontSize, 13));
  EXPECT_EQ(dialog_->slider(Knob::LineHeight)->value(), knob::tick_of(Knob::LineHeight, 1.4));
  EXPECT_EQ(dialog_->slider(Knob::LetterSpacing)->value(), knob::tick_of(Knob::LetterSpacing, 0));
  EXPECT_EQ(text("slider-value-4"), "13 px");
  // The cursor settings share the page but not the reset, so both changed values must still be
  // there.
  EXPECT_EQ(dialog_->working().terminal.cursor_style, config::settings::CursorStyle::Block);
  EXPECT_FALSE(dialog_->working().terminal.cursor_blink);
}

}  // namespace
}  // namespace tarnwick::settings::testing
