// The Color schemes page on a real (offscreen) window: counts and filters, picks into the single
// form and the dark/light pair, the follow switch, "In use" and "Mine", the card menus, the
// scheme list, the reopening guard and the lines of files that did not load.

#include <gtest/gtest.h>

#include <fstream>

#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>

#include "terminal/schemes/scheme_files.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/settings/scheme_card.hpp"
#include "terminal/settings/scheme_select.hpp"
#include "terminal/settings/tests/pages_fixture.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/menu.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/segmented.hpp"

namespace tarnwick::settings {
namespace {

namespace fs = std::filesystem;
using Choice = config::settings::SchemeChoice;
using schemes::SchemeAction;
using Kind = schemes::SchemeAction::Kind;
using schemes::SchemeSlot;

// Builds on the shared Pages fixture with a clock the tests set by hand, a scheme folder inside
// the temporary directory and helpers that read the page as a person sees it: the visible cards,
// their badges, the open menu and the requests sent to the shell. User schemes are added before
// the page is opened; a change made later needs changed() on the dialog.
class SchemePages : public Pages {
 protected:
  void SetUp() override {
    // Reads now_ at each call, so a test moves the dialog's time by adding to now_ and needs no
    // real waiting for the 300 ms guard.
    clock_ = [this] { return now_; };
    Pages::SetUp();
  }
  void TearDown() override {
    Pages::TearDown();
    // The user schemes and the installed look outlive the fixture, so without these two lines they
    // would reach the next test.
    user_schemes::clear();
    ui::look::install(ui::Look{});
    // A test that moved the home puts it back, however it ended.
    if (saved_home_) {
      if (*saved_home_)
        ::setenv("HOME", (*saved_home_)->c_str(), 1);
      else
        ::unsetenv("HOME");
    }
  }
  // Points HOME at another folder for the rest of the test. Only the first call remembers the old
  // value, so a second move cannot replace it with the temporary one. The value is copied because
  // setenv may invalidate what getenv returned.
  void move_home(const fs::path& to) {
    if (!saved_home_) {
      const char* home = std::getenv("HOME");
      saved_home_ = home ? std::optional<std::string>(home) : std::nullopt;
    }
    ::setenv("HOME", to.c_str(), 1);
  }
  fs::path folder() const { return tmp_.path() / "schemes"; }
  // Saves a copy of a built-in scheme under a new name and loads the folder again, so the scheme
  // reaches the page through a file like a user's own. The reload also picks up any other files
  // put there before.
  void add(const std::string& name, bool light = false) {
    auto s = user_schemes::to_user(light ? theme::TARNWICK_LIGHT : theme::TARNWICK_DARK);
    s.name = name;
    s.appearance = light ? schemes::Shade::Light : schemes::Shade::Dark;
    ASSERT_TRUE(schemes::save(folder(), s));
    user_schemes::load(folder());
  }
  void open_with(Choice choice) {
    Settings s;
    s.terminal_scheme = std::move(choice);
    open(std::move(s), Page::ColorSchemes);
  }
  // The visible cards in list order. They are sorted by index because findChildren follows the
  // object tree, which need not match the order on screen.
  std::vector<SchemeCard*> cards() const {
    std::vector<SchemeCard*> out;
    for (auto* c : window_.findChildren<SchemeCard*>())
      if (c->isVisible()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->index() < b->index(); });
    return out;
  }
  // Null when no such card is visible, which on a long page may only mean that it has not been
  // scrolled into view.
  SchemeCard* card_named(std::string_view name) const {
    for (auto* c : cards())
      if (c->scheme().name == name) return c;
    return nullptr;
  }
  // Names of the cards with the "In use" badge, in card order and not in dark, light order.
  std::vector<std::string> in_use() const {
    std::vector<std::string> out;
    for (auto* c : cards())
      if (c->badge() == Badge::InUse) out.emplace_back(c->scheme().name);
    return out;
  }
  // A failed ASSERT here leaves this helper only; the calling test goes on.
  void click_widget(QWidget* w) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  // A press somewhere on the page outside every popup, as a person clicks beside a list.
  void press_beside() {
    QWidget* title = find("page-title");
    ASSERT_TRUE(title);
    QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
    settle();
  }
  ui::menu::MenuPanel* menu() const { return find<ui::menu::MenuPanel>("scheme-card-menu"); }
  // The entries' labels with separators as "---". It dereferences menu(), so the caller has to
  // check first that one is open.
  std::vector<std::string> menu_texts() const {
    std::vector<std::string> out;
    for (const auto& e : menu()->entries()) {
      if (const auto* item = std::get_if<ui::MenuItem>(&e.kind)) out.push_back(item->label);
      if (std::holds_alternative<ui::MenuSeparator>(e.kind)) out.emplace_back("---");
    }
    return out;
  }
  // A reference to the dialog's working settings, which changes as the test goes on; copy it to
  // compare before and after.
  const Choice& choice() const { return dialog_->working().terminal_scheme; }
  // The first scheme request sent, or nothing. Since it finds the oldest one, a test that sends
  // several has to clear events_ in between.
  std::optional<SchemeAction> sent() const {
    for (const auto& e : events_)
      if (const auto* r = std::get_if<event::SchemeRequest>(&e)) return r->action;
    return std::nullopt;
  }

  // Stands still until a test adds to it.
  SettingsDialog::Clock::time_point now_ = SettingsDialog::Clock::time_point(std::chrono::hours(1));

 private:
  // Two levels on purpose: the outer one is empty while HOME was not moved, the inner one when it
  // was moved but had not been set before, in which case TearDown unsets it again.
  std::optional<std::optional<std::string>> saved_home_;
};

TEST_F(SchemePages, CountsFiltersAndTheEmptyTextWithoutSchemesOfOnesOwn) {
  open({}, Page::ColorSchemes);
  auto* filter = find<ui::controls::SegmentedChoice>("scheme-filter");
  ASSERT_TRUE(filter);
  ASSERT_TRUE(find("page-title"));
  // The built-in schemes alone make 13 cards.
  EXPECT_EQ(cards().size(), 13u);
  EXPECT_FALSE(find("scheme-mine-empty"));
  // The chips, as a person reads them.
  auto* seg = static_cast<ui::controls::SegmentedChoice*>(filter);
  // Segment 1 is the filter for one's own schemes, as the check after the click confirms.
  QTest::mouseClick(seg, Qt::LeftButton, {}, seg->segment_rect(1).center());
  settle();
  EXPECT_EQ(dialog_->scheme_filter(), schemes::SchemeFilter::Mine);
  EXPECT_TRUE(cards().empty());
  EXPECT_TRUE(find("scheme-mine-empty"));
  EXPECT_TRUE(shows("No schemes of your own yet: import one or make a new one."));
}

TEST_F(SchemePages, FiltersKeepTheFullListIndexes) {
  add("Paper", true);
  add("Ocean");
  open({}, Page::ColorSchemes);
  EXPECT_EQ(cards().size(), 15u);
  struct Case {
    schemes::SchemeFilter filter;
    std::vector<std::pair<std::size_t, std::string>> first;  // index and name of the first cards
    std::size_t count;
  };
  // User schemes come first, by name, then the built-in ones: Ocean 0, Paper 1, Tarnwick Dark 2,
  // Tarnwick Light 3. A filter leaves gaps and does not renumber, so Light starts with 1 and 3. A
  // count of 0 leaves the total unchecked.
  for (const auto& c :
       {Case{schemes::SchemeFilter::Mine, {{0, "Ocean"}, {1, "Paper"}}, 2},
        Case{schemes::SchemeFilter::Light, {{1, "Paper"}, {3, "Tarnwick Light"}}, 0},
        Case{schemes::SchemeFilter::Dark, {{0, "Ocean"}, {2, "Tarnwick Dark"}}, 0}}) {
    dialog_->set_scheme_filter(c.filter);
    settle();
    const auto shown = cards();
    if (c.count) {
      EXPECT_EQ(shown.size(), c.count);
    }
    ASSERT_GE(shown.size(), c.first.size());
    for (std::size_t i = 0; i < c.first.size(); ++i) {
      EXPECT_EQ(shown[i]->index(), c.first[i].first);
      EXPECT_EQ(shown[i]->scheme().name, c.first[i].second);
      // The object name uses the full-list index too, so a card keeps its name under each filter.
      EXPECT_EQ(shown[i]->objectName(), QStringLiteral("scheme-card%1").arg(c.first[i].first));
    }
    for (auto* card : shown)
      EXPECT_EQ(schemes::is_mine(card->scheme()), card->badge() == Badge::Mine);
  }
}

TEST_F(SchemePages, CardsPickIntoTheSingleFormOrTheirHalfOfThePair) {
  // Opening in the single form gives both remembered names the same scheme, which is why the pair
  // made further down is Dracula twice.
  open_with(Choice{Choice::One{"Dracula"}});
  EXPECT_EQ(in_use(), std::vector<std::string>{"Dracula"});
  EXPECT_TRUE(find("sel-single"));
  click_widget(card_named("Nord"));
  EXPECT_EQ(choice().choice, (Choice{Choice::One{"Nord"}}.choice));
  EXPECT_EQ(dialog_->last_dark(), "Dracula") << "a single pick leaves the remembered names";
  EXPECT_EQ(dialog_->last_light(), "Dracula");
  EXPECT_EQ(in_use(), std::vector<std::string>{"Nord"});

  // Follow on: the pair of the remembered names, not the scheme picked in between.
  click("follow");
  EXPECT_EQ(choice().choice, (Choice{Choice::Follow{"Dracula", "Dracula"}}.choice));
  EXPECT_EQ(in_use(), std::vector<std::string>{"Dracula"}) << "one card for the same scheme twice";
  // While following, a card goes into the half that matches its own shade: this one replaces the
  // light name and leaves the dark one alone.
  click_widget(card_named("Tarnwick Light"));
  EXPECT_EQ(choice().choice, (Choice{Choice::Follow{"Dracula", "Tarnwick Light"}}.choice));
  EXPECT_EQ(in_use(), (std::vector<std::string>{"Tarnwick Light", "Dracula"}));
  click_widget(card_named("Nord"));
  EXPECT_EQ(choice().choice, (Choice{Choice::Follow{"Nord", "Tarnwick Light"}}.choice));

  click("follow");
  EXPECT_EQ(choice().choice, (Choice{Choice::One{"Nord"}}.choice)) << "off keeps the last dark";
  // A light scheme picked in the single form does not disturb the remembered dark name, so
  // following again brings Nord back.
  click_widget(card_named("Tarnwick Light"));
  click("follow");
  EXPECT_EQ(choice().choice, (Choice{Choice::Follow{"Nord", "Tarnwick Light"}}.choice));
  EXPECT_TRUE(find("sel-dark"));
  EXPECT_TRUE(find("sel-light"));
  EXPECT_TRUE(events_.empty()) << "picking sends nothing to the shell";
}

TEST_F(SchemePages, InUseFallsBackForNamesThatFindNothingAndBeatsMine) {
  add("Ocean");
  struct Case {
    const char* name;
    Choice choice;
    std::vector<std::string> in_use;
  };
  // A name that finds nothing falls back to the built-in scheme of its half, and the single form
  // falls back to the dark one. " ocean " still finds Ocean, as blanks and case are ignored in the
  // lookup.
  for (const auto& c : {Case{"unknown single", Choice{Choice::One{"Gone"}}, {"Tarnwick Dark"}},
                        Case{"unknown pair",
                             Choice{Choice::Follow{"Gone", "Gone too"}},
                             {"Tarnwick Dark", "Tarnwick Light"}},
                        Case{"a user scheme, padded", Choice{Choice::One{" ocean "}}, {"Ocean"}}}) {
    SCOPED_TRACE(c.name);
    open_with(c.choice);
    EXPECT_EQ(in_use(), c.in_use);
    // The field shows the name as written, found or not.
    if (auto* one = std::get_if<Choice::One>(&c.choice.choice)) {
      ASSERT_TRUE(find<SchemeField>("sel-single"));
      EXPECT_EQ(find<SchemeField>("sel-single")->name(), one->name);
    }
  }
  // Relies on the last case above, which left Ocean in use. It is also the user's own scheme, so
  // this shows which of the two badges wins.
  EXPECT_EQ(card_named("Ocean")->badge(), Badge::InUse);
  EXPECT_EQ(card_named("Ocean")->badge_text(), "In use");
}

// The two built-in schemes in use share their first word: cut to a narrow card, each keeps the
// part that tells it from the other, in every language (the badge's room differs).
TEST_F(SchemePages, TheTwoCardsInUseReadApartWhenCut) {
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    i18n::set_locale(locale);
    // Opened again after the language change, so the cards are built with that language's badge
    // text.
    open_with(Choice{Choice::Follow{"Tarnwick Dark", "Tarnwick Light"}});
    auto* dark = card_named("Tarnwick Dark");
    auto* light = card_named("Tarnwick Light");
    ASSERT_TRUE(dark && light);
    // The widths are forced on the two cards, so the cut is tested without depending on how the
    // grid divides the window.
    for (const int width : {180, 150, 140}) {
      SCOPED_TRACE(std::string(locale.tag()) + " at " + std::to_string(width));
      for (auto* card : {dark, light}) card->setFixedWidth(width);
      settle();
      EXPECT_NE(dark->shown_name(), light->shown_name());
      // Each keeps its own end, where the two differ.
      EXPECT_TRUE(dark->shown_name().endsWith(QStringLiteral("k")))
          << dark->shown_name().toStdString();
      EXPECT_TRUE(light->shown_name().endsWith(QStringLiteral("t")))
          << light->shown_name().toStdString();
    }
  }
  i18n::set_locale(i18n::Locale::english());
}

// In a 900 px window the two built-in cards in use keep their names' last words whole: the
// badge leaves the name row for the preview's corner and is itself read whole there.
TEST_F(SchemePages, TheCardsInUseReadTheirNamesAt900Pixels) {
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    SCOPED_TRACE(std::string(locale.tag()));
    i18n::set_locale(locale);
    // Resized before opening, so the page is laid out for the narrow window from the start.
    window_.resize(900, 560);
    open_with(Choice{Choice::Follow{"Tarnwick Dark", "Tarnwick Light"}});
    settle();
    const QFontMetricsF small(ui::text_font(ui::TextKind::Small));
    for (const auto& [name, word] :
         {std::pair{"Tarnwick Dark", "Dark"}, std::pair{"Tarnwick Light", "Light"}}) {
      auto* card = card_named(name);
      ASSERT_TRUE(card) << name;
      EXPECT_LT(card->width(), 160) << "the narrow grid of a 900 px window";
      const std::string shown = card->shown_name().toStdString();
      EXPECT_TRUE(shown.ends_with(std::string(" ") + word)) << shown;
      ASSERT_EQ(card->badge(), Badge::InUse);
      const QRectF badge = card->badge_box();
      // Half a pixel of slack for rounding between the box and the measured text.
      EXPECT_GE(badge.width() + 0.5,
                small.horizontalAdvance(QString::fromStdString(card->badge_text())));
      EXPECT_TRUE(QRectF(card->rect()).contains(badge));
    }
    window_.resize(1000, 700);
  }
  // A card with room keeps its badge beside the name.
  i18n::set_locale(i18n::Locale::english());
  open_with(Choice{Choice::Follow{"Tarnwick Dark", "Tarnwick Light"}});
  auto* dark = card_named("Tarnwick Dark");
  ASSERT_TRUE(dark);
  // Wide enough for the whole name and the badge side by side, the opposite of the narrow case
  // above.
  dark->setFixedWidth(300);
  settle();
  EXPECT_TRUE(dark->badge_on_name_row());
  EXPECT_EQ(dark->shown_name(), QStringLiteral("Tarnwick Dark"));
}

TEST_F(SchemePages, CardMenusOfferWhatTheSchemeAllows) {
  add("Ocean");
  open({}, Page::ColorSchemes);
  // A copy, since choice() refers to the live settings and would otherwise be compared with
  // itself.
  const Choice before = choice();
  click_widget(card_named("Dracula")->more());
  EXPECT_EQ(choice(), before) << "the menu button picks nothing";
  ASSERT_TRUE(menu());
  EXPECT_EQ(menu_texts(),
            (std::vector<std::string>{"Copy and change", "Export as Windows Terminal JSON"}));

  // Another card's menu while one is open: the press closes it, the click within 300 ms opens
  // nothing, the next click after 300 ms opens the other menu.
  click_widget(card_named("Ocean")->more());
  EXPECT_FALSE(menu());
  // 299 ms is just inside the guard. The 301 ms added next exceed it by themselves, so the final
  // click has to work whether or not the refused one started the guard again.
  now_ += std::chrono::milliseconds(299);
  click_widget(card_named("Ocean")->more());
  EXPECT_FALSE(menu()) << "still within the guard";
  now_ += std::chrono::milliseconds(301);
  click_widget(card_named("Ocean")->more());
  ASSERT_TRUE(menu());
  EXPECT_EQ(menu_texts(), (std::vector<std::string>{
                              "Edit", "Copy", "Export as Windows Terminal JSON", "---", "Delete"}));
  const QPoint at = dialog_->open_menu()->at;
  // The menu opens 12 px below its anchor point, but its bottom stays 8 px clear of the window's
  // edge. In a window 700 px high, a menu of 150 px starts no lower than 542.
  EXPECT_EQ(menu()->pos().y(), std::min(at.y() + 12, window_.height() - 8 - menu()->height()));

  // An entry closes the menu and sends its action with the card's name.
  click_widget(menu()->row(4));
  EXPECT_FALSE(menu());
  EXPECT_FALSE(dialog_->open_menu());
  ASSERT_TRUE(sent());
  EXPECT_EQ(*sent(), (SchemeAction{Kind::Delete, "Ocean"}));
}

TEST_F(SchemePages, TheMenuOfASchemeDeletedMeanwhileIsABuiltInOnes) {
  add("Ocean");
  open({}, Page::ColorSchemes);
  click_widget(card_named("Ocean")->more());
  ASSERT_TRUE(menu());
  // The scheme disappears behind the open menu: its file goes, the list is loaded again and
  // changed() rebuilds the page. The menu must then offer what is left for a scheme that is not
  // the user's own, so no Edit or Delete.
  fs::remove_all(folder());
  user_schemes::load(folder());
  dialog_->changed();
  settle();
  ASSERT_TRUE(menu()) << "the open menu stays across a rebuild";
  EXPECT_EQ(menu_texts(),
            (std::vector<std::string>{"Copy and change", "Export as Windows Terminal JSON"}));
}

TEST_F(SchemePages, TheSchemeListPicksAndHonoursTheGuard) {
  open({}, Page::ColorSchemes);
  click("sel-light");
  auto* list = find("scheme-menu");
  ASSERT_TRUE(list);
  EXPECT_EQ(dialog_->open_select(), SchemeSlot::Light);
  EXPECT_TRUE(find<SchemeField>("sel-light")->open());
  EXPECT_EQ(list->findChildren<schemes::SchemeRow*>().size(), 13u);
  // The field's corner is mapped to the window because the list's position is in window
  // coordinates. The list opens 32 px below the top of the field.
  const QPoint field = find("sel-light")->mapTo(&window_, QPoint(0, 0));
  EXPECT_EQ(list->pos(), field + QPoint(0, 32));

  // A press on the field of the open list closes it; its click opens nothing within 300 ms.
  click("sel-light");
  EXPECT_FALSE(find("scheme-menu"));
  EXPECT_FALSE(dialog_->open_select());
  now_ += std::chrono::milliseconds(301);
  click("sel-light");
  ASSERT_TRUE(find("scheme-menu"));
  press_beside();
  EXPECT_FALSE(find("scheme-menu"));
  // Closing by a press beside the list counts for the guard as well, so time has to pass before
  // the next opening.
  now_ += std::chrono::milliseconds(301);

  click("sel-light");
  click("scheme-item3");  // Dracula
  EXPECT_FALSE(find("scheme-menu"));
  EXPECT_EQ(dialog_->last_light(), "Dracula");
  // The list writes into the half whose field was opened, so a dark scheme can become the light
  // one. A click on a card goes by the scheme's shade instead.
  EXPECT_EQ(choice().choice, (Choice{Choice::Follow{"Tarnwick Dark", "Dracula"}}.choice));

  // Escape and another page close an open list.
  click("sel-dark");
  ASSERT_TRUE(find("scheme-menu"));
  dialog_->escape();
  settle();
  EXPECT_FALSE(find("scheme-menu"));
  EXPECT_TRUE(events_.empty()) << "the first Escape closes the list, not the dialog";
  now_ += std::chrono::milliseconds(301);
  click("sel-dark");
  dialog_->go(Page::General);
  settle();
  EXPECT_FALSE(find("scheme-menu"));
  EXPECT_FALSE(dialog_->open_select());
}

TEST_F(SchemePages, ManySchemesScrollInsideTheWindow) {
  // Numbers from 100 to 159 have the same length, so sorting by name equals sorting by number.
  // With the 13 built-in schemes this makes 73 rows.
  for (int i = 0; i < 60; ++i) add("Scheme " + std::to_string(100 + i));
  open({}, Page::ColorSchemes);
  click("sel-dark");
  auto* list = find("scheme-menu");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->findChildren<schemes::SchemeRow*>().size(), 73u);
  EXPECT_GE(list->y(), 8);
  // bottom() of a QRect is the last pixel inside it, hence the + 1 before comparing with the 8 px
  // margin.
  EXPECT_LE(list->geometry().bottom() + 1, window_.height() - 8);
  auto* area = list->findChild<QScrollArea*>();
  ASSERT_TRUE(area);
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "the rest is reached by scrolling";

  // The page makes the cards in view; the last ones come as it scrolls down to them.
  press_beside();
  // Only part of the cards exist before scrolling, so a missing card here does not mean a missing
  // scheme.
  EXPECT_LT(cards().size(), 73u);
  EXPECT_FALSE(card_named("Tarnwick Light"));
  auto* page = find<QScrollArea>("settings-page");
  ASSERT_TRUE(page);
  page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
  settle();
  ASSERT_TRUE(card_named("\u6A31\u82B1\u591C")) << "the last built-in scheme";
  EXPECT_TRUE(card_named("Tarnwick Light"));
}

TEST_F(SchemePages, NewSchemeCopiesTheSchemeInEffectForTheInterface) {
  struct Case {
    const char* name;
    Choice choice;
    bool light;
    std::string copied;
  };
  // With a pair, the half that matches the interface's shade is copied, and a name that finds
  // nothing gives the built-in scheme of that half. The single form ignores the shade: Dracula is
  // copied under a light interface too.
  for (const auto& c :
       {Case{"pair, light interface", Choice{Choice::Follow{"Nord", "Solarized Light"}}, true,
             "Solarized Light"},
        Case{"pair, dark interface", Choice{Choice::Follow{"Nord", "Solarized Light"}}, false,
             "Nord"},
        Case{"light half finds nothing", Choice{Choice::Follow{"Nord", "Gone"}}, true,
             "Tarnwick Light"},
        Case{"single form", Choice{Choice::One{"Dracula"}}, true, "Dracula"}}) {
    SCOPED_TRACE(c.name);
    ui::Look look;
    look.light = c.light;
    look.palette = c.light ? &theme::LIGHT : &theme::DARK;
    // Installed before the page opens, so that the dialog is built under this shade.
    ui::look::install(look);
    // Without this, sent() would return the request of the case before.
    events_.clear();
    open_with(c.choice);
    click("scheme-new");
    ASSERT_TRUE(sent());
    EXPECT_EQ(*sent(), (SchemeAction{Kind::Copy, c.copied}));
  }
  events_.clear();
  click("scheme-import");
  // An import concerns no existing scheme, so the name is empty.
  EXPECT_EQ(*sent(), (SchemeAction{Kind::Import, ""}));
}

TEST_F(SchemePages, FilesThatDidNotLoadAreLinesWithTheHomeAsATilde) {
  // Makes the temporary directory the home folder, so the scheme folder inside it is written as
  // ~/schemes.
  move_home(tmp_.path());
  // Must exist before the two streams below, as an ofstream creates no folders.
  fs::create_directories(folder());
  // Fails for another reason than the file after it: this one is valid TOML but gives hardly any
  // colours, while the other does not parse at all.
  std::ofstream(folder() / "b broken.toml") << "name = \"B\"\nbackground = \"#000000\"\n";
  std::ofstream(folder() / "a broken.toml") << "this is not toml";
  // Comes after the broken files because add() loads the folder, and that load is what finds them.
  add(std::string(300, 'W'));
  open({}, Page::ColorSchemes);
  std::vector<std::string> lines;
  for (auto* t : window_.findChildren<ui::controls::Text*>(QStringLiteral("scheme-problem")))
    if (t->isVisible()) lines.push_back(t->text());
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& l : lines) EXPECT_TRUE(l.starts_with("Cannot read ~/schemes/")) << l;
  // Exactly one line may name this file: find gives npos for the other, so the results differ. If
  // both lines or neither named it at the same place, they would be equal. The order of the lines
  // is left open.
  EXPECT_NE(lines[0].find("a broken.toml"), lines[1].find("a broken.toml"));

  // A long name is cut to the card, with an ellipsis.
  auto* card = card_named(std::string(300, 'W'));
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->shown_name().endsWith(QChar(0x2026)));
  EXPECT_LT(card->shown_name().size(), 300);
  EXPECT_LE(card->width(), window_.width());
}

}  // namespace
}  // namespace tarnwick::settings
