// The Toolbars & title bar page's rules: the rows of each rail, where a drop puts an item, the
// separators the user adds, Restore defaults, the web button form and the title-bar lists.

#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "terminal/settings/rail.hpp"

namespace tarnwick::settings::rail_page {
namespace {

using config::settings::RailButton;
using Ids = std::vector<std::string>;

// The ids of the rows a rail shows, top to bottom. Entries that give no row are missing here, so
// tests about stored order compare r.left and r.right themselves.
Ids ids_of(const Rail& r, Side side) {
  Ids out;
  for (const auto& row : rows(r, side, {}, {})) out.push_back(row.id);
  return out;
}

class RailPage : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
};

TEST_F(RailPage, DefaultRows) {
  const Rail r;
  EXPECT_EQ(ids_of(r, Side::Left), (Ids{"terminal", "files", "snippets"}));
  const auto right = rows(r, Side::Right, {}, {});
  // Stops the test if the count is off, since the lines below index up to 4.
  ASSERT_EQ(right.size(), 5u);
  EXPECT_EQ(right[0].label, "Port forwarding");
  EXPECT_TRUE(right[2].separator);
  EXPECT_FALSE(right[2].numbered) << "the plain separator has no delete tool";
  EXPECT_EQ(right[4].id, "ai");
  EXPECT_EQ(right[4].subtitle, "Reserved, does nothing yet");
}

TEST_F(RailPage, DropRule) {
  struct Case {
    const char* name;
    std::string id;
    Side side;
    std::optional<std::size_t> position;  // none: elsewhere on the card
    Ids left, right;
  };
  // The default right rail, expected unchanged where an item moves within the left one.
  const Ids right{"tunnels", "info", "separator", "web", "ai"};
  // Each row result equals taking the item out and inserting it at the target's old index.
  // "terminal" dropped on position 1 leaves files, snippets and goes in at 1, which is below
  // "files" because that row moved up. Coming from the other rail nothing moves up, so the item
  // lands above the row.
  const std::vector<Case> cases{
      {"other rail, on a row: above it",
       "files",
       Side::Right,
       1,
       {"terminal", "snippets"},
       {"tunnels", "files", "info", "separator", "web", "ai"}},
      {"same rail, upwards: above the row",
       "snippets",
       Side::Left,
       0,
       {"snippets", "terminal", "files"},
       right},
      {"same rail, downwards: below the row",
       "terminal",
       Side::Left,
       1,
       {"files", "terminal", "snippets"},
       right},
      {"its own row: nothing moves",
       "files",
       Side::Left,
       1,
       {"terminal", "files", "snippets"},
       right},
      {"the card: the bottom",
       "terminal",
       Side::Right,
       std::nullopt,
       {"files", "snippets"},
       {"tunnels", "info", "separator", "web", "ai", "terminal"}},
  };
  for (const auto& c : cases) {
    // A default rail for each case, so no drop builds on the one before.
    Rail r;
    if (c.position) {
      drop_on_row(r, c.id, c.side, *c.position, {});
    } else {
      drop_on_card(r, c.id, c.side, {});
    }
    EXPECT_EQ(r.left, c.left) << c.name;
    EXPECT_EQ(r.right, c.right) << c.name;
  }
}

TEST_F(RailPage, UnresolvedIdsHoldTheirPlaceAndHiddenRowsStay) {
  Rail r;
  // Two of these entries resolve to nothing and show no row, yet they keep their slot in the
  // stored list.
  r.right = {"custom:gone", "tunnels", "ext:nothere", "info"};
  r.hidden = {"tunnels"};
  const auto right = rows(r, Side::Right, {}, {});
  ASSERT_GE(right.size(), 2u);
  EXPECT_EQ(right[0].id, "tunnels");
  // The position is the index in the stored list, not the row number: the second row, "info", has
  // position 3. Drops take this number, so passing a row number instead would put the item in the
  // wrong place.
  EXPECT_EQ(right[0].position, 1u);
  EXPECT_TRUE(right[0].hidden);
  EXPECT_EQ(right[1].position, 3u);
  // Dropping on "info" lands right above it, behind the entry that shows no row.
  drop_on_row(r, "files", Side::Right, right[1].position, {});
  EXPECT_EQ(Ids(r.right.begin(), r.right.begin() + 5),
            (Ids{"custom:gone", "tunnels", "ext:nothere", "files", "info"}));
  EXPECT_EQ(r.hidden, Ids{"tunnels"});
  toggle_hidden(r, "tunnels");
  EXPECT_TRUE(r.hidden.empty());
}

TEST_F(RailPage, SeparatorsAreNumberedFromTwoAndReused) {
  Rail r;
  // The plain "separator" of the default rail has no number, so added ones start at 2. The lowest
  // free number is used: once 2 is removed it comes back before 4 does.
  EXPECT_EQ(r.add_separator(Side::Right), "separator:2");
  EXPECT_EQ(r.add_separator(Side::Right), "separator:3");
  r.remove_separator("separator:2");
  EXPECT_EQ(r.add_separator(Side::Right), "separator:2");
  EXPECT_EQ(r.right.back(), "separator:2");
  const auto right = rows(r, Side::Right, {}, {});
  EXPECT_TRUE(right.back().numbered);
}

TEST_F(RailPage, RestoreDefaultsKeepsTheButtons) {
  Rail r;
  // The fields are id, icon, label and address. Adding a button also puts a "custom:" entry with
  // its id on the right rail.
  r.put_button({"b1", "star", "Grafana", "10.0.0.5:3000"});
  r.put_button({"b2", "nonsense", "Wiki", "wiki"});
  r.add_separator(Side::Left);
  r.hidden = {"files"};
  r.show_left = false;
  restore_defaults(r);
  // The expected rail is the default one plus the buttons at the bottom of the right side, in
  // their order. The added separator, the hidden list and the switched-off left rail must all be
  // back at their defaults.
  Rail want;
  want.right.push_back("custom:b1");
  want.right.push_back("custom:b2");
  want.buttons = {{"b1", "star", "Grafana", "10.0.0.5:3000"}, {"b2", "nonsense", "Wiki", "wiki"}};
  EXPECT_EQ(r, want);
  const auto right = rows(r, Side::Right, {}, {});
  EXPECT_EQ(right.back().icon, "globe") << "an unknown icon shows as globe";
  EXPECT_EQ(right.back().subtitle, "Opens wiki");
}

TEST_F(RailPage, ButtonForm) {
  Rail r;
  // Without a button to edit, the form starts as one for a new button.
  RailForm f = form_of(std::nullopt);
  f.name = "  ";
  f.url = "host";
  // A name of blanks counts as missing: the save is refused, the form is flagged and the rail
  // stays untouched.
  EXPECT_FALSE(save_form(f, r, 0x1234));
  EXPECT_TRUE(f.missing);
  EXPECT_TRUE(r.buttons.empty());

  f.name = "  My Grafana ";
  f.url = " 10.0.0.5:3000 ";
  // The new id is "b" and the given number in hex, so 0xabcdef becomes "babcdef". Name and address
  // are stored without their outer blanks.
  ASSERT_TRUE(save_form(f, r, 0xabcdef));
  EXPECT_EQ(r.buttons.at(0), (RailButton{"babcdef", "globe", "My Grafana", "10.0.0.5:3000"}));
  EXPECT_EQ(r.right.back(), "custom:babcdef");

  // Editing a hidden button keeps it hidden and in its place.
  r.hidden = {"custom:babcdef"};
  // Moved to the top of the left rail so that "kept in its place" differs from the bottom of the
  // right one, where new buttons go.
  drop_on_row(r, "custom:babcdef", Side::Left, 0, {});
  RailForm edit = form_of(r.buttons[0]);
  edit.name = "Renamed";
  // The form carries the button's id, so the number passed here does not become a new one.
  ASSERT_TRUE(save_form(edit, r, 0));
  EXPECT_EQ(r.left.front(), "custom:babcdef");
  EXPECT_EQ(r.hidden, Ids{"custom:babcdef"});
  EXPECT_EQ(r.buttons[0].label, "Renamed");

  // Deleted while its form was open: saving adds it again at the bottom of the right rail.
  r.remove_button("babcdef");
  ASSERT_TRUE(save_form(edit, r, 0));
  EXPECT_EQ(r.right.back(), "custom:babcdef");
}

TEST_F(RailPage, ANewButtonIdNeverTakesAnExistingOne) {
  Rail r;
  r.put_button({"b10", "globe", "a", "a"});
  r.put_button({"b11", "globe", "b", "b"});
  // 0x10 gives b10, which is taken, and so is b11; counting on reaches b12.
  EXPECT_EQ(new_button_id(r, 0x10), "b12") << "the clock stepped back onto taken ids";
  EXPECT_EQ(new_button_id(r, 0x20), "b20");
  // The number is 2^48 + 5; the bit above the low 48 is dropped and 5 remains.
  EXPECT_EQ(new_button_id(r, (std::uint64_t{1} << 48) + 0x5), "b5") << "low 48 bits";
}

TEST_F(RailPage, TitleBarRows) {
  // Splits the rows of a list into those switched on and those off, each in the order shown.
  auto shown = [](const TitleBar& t, TitleList l) {
    Ids on, off;
    for (const auto& row : title_rows(t, l)) (row.on ? on : off).push_back(row.id);
    return std::make_pair(on, off);
  };
  TitleBar t;
  EXPECT_EQ(shown(t, TitleList::Workbench).first.size(), 7u);
  EXPECT_EQ(shown(t, TitleList::Mini),
            std::make_pair(Ids{"mode", "settings"},
                           Ids{"portable", "search", "rail-left", "rail-right", "lock"}));
  // An empty list still offers all seven items, each of them off.
  t.mini.clear();
  EXPECT_EQ(shown(t, TitleList::Mini).second.size(), 7u);

  // An unknown id and a repeated one, as a hand-written file may hold: the rows show neither the
  // unknown one nor the repeat.
  t.workbench = {"lock", "foo", "lock", "search"};
  EXPECT_EQ(shown(t, TitleList::Workbench).first, (Ids{"lock", "search"}));
  // Works on a copy, because t must keep its raw list for the move below. Switching "lock" off
  // removes both entries but leaves the unknown "foo"; switching an item on appends it at the end.
  TitleBar off = t;
  toggle_title_item(off, TitleList::Workbench, "lock");
  EXPECT_EQ(off.workbench, (Ids{"foo", "search"}));
  toggle_title_item(off, TitleList::Workbench, "mode");
  EXPECT_EQ(off.workbench, (Ids{"foo", "search", "mode"}));
  // A move, unlike a toggle, writes the list back from the rows shown, so "foo" and the second
  // "lock" are gone.
  move_title_item(t, TitleList::Workbench, "search", 0);
  EXPECT_EQ(t.workbench, (Ids{"search", "lock"}));
}

TEST_F(RailPage, TitleBarMoves) {
  struct Case {
    std::string id;
    std::size_t index;
    Ids want;
  };
  // The index counts in the list with the item already taken out. "portable" at 4 goes behind
  // search, rail-left, rail-right and mode. An index past the end, such as 99, means last.
  const std::vector<Case> cases{
      {"portable",
       4,
       {"search", "rail-left", "rail-right", "mode", "portable", "settings", "lock"}},
      {"lock", 1, {"portable", "lock", "search", "rail-left", "rail-right", "mode", "settings"}},
      {"mode", 99, {"portable", "search", "rail-left", "rail-right", "settings", "lock", "mode"}},
  };
  for (const auto& c : cases) {
    TitleBar t;
    move_title_item(t, TitleList::Workbench, c.id, c.index);
    EXPECT_EQ(t.workbench, c.want) << c.id;
    EXPECT_EQ(t.mini, TitleBar{}.mini);
  }
}

}  // namespace
}  // namespace tarnwick::settings::rail_page
