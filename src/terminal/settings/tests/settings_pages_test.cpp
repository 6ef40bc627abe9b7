// The Shortcuts and Local terminals pages on a real (offscreen) window: keys typed while a row
// records reach the row and nothing else, and the profile list and form edit the working copy.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "config/icon_colors.hpp"
#include "i18n/i18n.hpp"
#include "icons/pack.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/icon_colors.hpp"
#include "terminal/settings/rail_drag.hpp"
#include "terminal/settings/tests/pages_fixture.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/menu.hpp"
#include "terminal/ui/motion.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/select_box.hpp"
#include "terminal/workspace/tests/x11_pointer.hpp"
#include "testing/process.hpp"

namespace tarnwick::settings {
namespace {

using config::KeyCombo;
using config::Settings;

TEST_F(Pages, KeysWhileRecordingGoToTheRowOnly) {
  open({}, Page::Shortcuts);
  // The search field has the focus: Tab and Escape must neither move it nor close the dialog.
  click("key-set-1");
  // The row number in the widget name stands for an action; row 1 is the one that sets
  // "tab.new_terminal", and the checks on the working copy below rely on that.
  ASSERT_EQ(dialog_->keys_state().recording, "tab.new_terminal");
  // The focus goes to the field after recording has started, so a key that slipped past the row
  // would have somewhere visible to land: Tab would move on from here.
  find<QLineEdit>("keys-filter")->setFocus();
  QWidget* focused = QApplication::focusWidget();
  press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), focused) << "Tab moved no focus";
  // A refused key leaves a note but does not end the recording, so the user can try another
  // combination straight away.
  EXPECT_TRUE(find("key-note-1")) << "Tab alone is refused under the row";
  EXPECT_TRUE(dialog_->keys_state().recording);

  press(Qt::Key_Escape);
  EXPECT_FALSE(dialog_->keys_state().recording);
  EXPECT_TRUE(events_.empty()) << "Escape ended the recording, not the dialog";
  // Ending the recording also takes away the note left by the refused Tab.
  EXPECT_FALSE(find("key-note-1"));

  click("key-set-1");
  // Pressing a modifier arrives as a key event of its own. Were it taken as the whole combination,
  // nobody could get as far as Ctrl+Shift+T.
  press(Qt::Key_Control, Qt::ControlModifier);
  EXPECT_TRUE(dialog_->keys_state().recording) << "a lone Ctrl waits for the rest";
  press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(dialog_->keys_state().recording);
  // The result goes into the working copy at once, with no save needed; at() throws and so fails
  // the test if the entry is missing.
  EXPECT_EQ(dialog_->working().keys.at("tab.new_terminal"), *KeyCombo::parse("ctrl+shift+t"));
  EXPECT_TRUE(find("key-caps-1"));
  EXPECT_TRUE(find("keys-clear-all"));

  // Without a recording row Escape is the dialog's again.
  press(Qt::Key_Escape);
  dialog_->escape();
  // The key press and the direct call together may give one event, not two.
  EXPECT_EQ(events_.size(), 1u);
}

TEST_F(Pages, TypingAFilterKeepsTheFieldAndNarrowsTheGroups) {
  open({}, Page::Shortcuts);
  auto* filter = find<QLineEdit>("keys-filter");
  ASSERT_TRUE(filter);
  // Focus is set once, before the first letter; from then on the page itself has to keep it
  // through each redraw.
  filter->setFocus();
  // Each letter goes where the keyboard is, as a person's typing would.
  for (char c : std::string("zoom")) {
    // The focus widget is looked up again for each letter. Sending the keys straight to the filter
    // would pass even if a redraw had taken the focus away after the first one.
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : &window_;
    QTest::keyClick(at, c);
    settle();
  }
  EXPECT_EQ(QApplication::focusWidget(), filter);
  EXPECT_EQ(filter->text(), QStringLiteral("zoom"));
  EXPECT_TRUE(find("key-row-terminal.zoom_in"));
  EXPECT_FALSE(find("key-row-tab.close"));
  EXPECT_FALSE(shows("Tabs")) << "a group without a match is left out";
  // These letters are added to what is there, so the filter becomes "zoomzzz", which matches no
  // action and brings up the empty-result line.
  QTest::keyClicks(filter, "zzz");
  settle();
  EXPECT_TRUE(find("keys-none-found"));
}

TEST_F(Pages, TheClashLineAndThePresetLine) {
  // Both shortcuts matter later: Ctrl+W gives the clash, and the one for the files panel is still
  // there to be counted when the preset is applied.
  Settings s;
  s.keys = {{"tab.close", *KeyCombo::parse("ctrl+w")},
            {"panel.files", *KeyCombo::parse("ctrl+shift+t")}};
  open(s, Page::Shortcuts);
  click("key-set-1");
  press(Qt::Key_W, Qt::ControlModifier);
  // The clash is only reported here; Ctrl+W stays with the other action until the user presses the
  // move button.
  EXPECT_TRUE(shows("Ctrl+W is already used for \u201cClose tab\u201d."));
  click("key-move-1");
  // Moving the combination erases the entry of the action that lost it, instead of keeping it with
  // an empty value.
  EXPECT_EQ(dialog_->working().keys.count("tab.close"), 0u);
  EXPECT_EQ(dialog_->working().keys.at("tab.new_terminal"), *KeyCombo::parse("ctrl+w"));

  click("keys-preset-wt");
  // The two are "panel.files" and "tab.new_terminal". The entry for "tab.close" no longer counts,
  // as the move above erased it.
  EXPECT_TRUE(shows("This replaces 2 shortcuts you have set."));
  click("keys-preset-apply");
  EXPECT_TRUE(shows("19 shortcuts set; they take effect when you save or apply."));
  // The size equals the number in the message, so the preset replaces the map and does not merge
  // into it: nothing from before is left over beside its 19 entries.
  EXPECT_EQ(dialog_->working().keys.size(), 19u);

  click("keys-clear-all");
  EXPECT_TRUE(dialog_->working().keys.empty());
  // The button to clear everything is offered only while there is something to clear.
  EXPECT_FALSE(find("keys-clear-all"));
}

TEST_F(Pages, ALocalProfileMadeInTheFormBecomesTheDefault) {
  open({}, Page::LocalTerminals);
  // Rows are numbered from zero in list order. The two detected shells take 0 and 1, so the
  // profile made below becomes row 2.
  EXPECT_TRUE(find("local-badge-default-0")) << "the first shown profile";
  click("local-add");
  // The form takes the place of the list's add button while it is open, so a second form cannot be
  // started from there.
  EXPECT_FALSE(find("local-add"));
  find<QLineEdit>("local-name")->setText("Plain bash");
  find<QLineEdit>("local-command")->setText("bash --noprofile --norc");
  // Without a '=' the line cannot be split into a name and a value, so the save is refused and the
  // form stays open with the error.
  find<QPlainTextEdit>("local-env")->setPlainText("FOO bar");
  click("local-form-save");
  EXPECT_TRUE(find("local-form-error"));
  find<QPlainTextEdit>("local-env")->setPlainText("FOO=bar");
  click("local-form-save");
  EXPECT_FALSE(find("local-form"));
  // This is a reference into the working copy, so each check below sees the state after the latest
  // click.
  const auto& local = dialog_->working().local_terminal;
  ASSERT_EQ(local.profiles.size(), 1u);
  EXPECT_EQ(local.profiles[0].env, (local_terminal::Env{{"FOO", "bar"}}));

  click("local-default-2");
  EXPECT_EQ(local.default_profile, "custom-1");
  EXPECT_TRUE(find("local-badge-default-2"));
  // The row that is the default has the badge in place of the button that would make it so.
  EXPECT_FALSE(find("local-default-2"));

  // Turning the first shell off keeps the chosen default; deleting the default drops it.
  click("local-show-0");
  // A detected shell is switched off by listing its id as hidden; it keeps its row, so the numbers
  // of the rows below do not shift.
  EXPECT_EQ(local.hidden, (std::vector<std::string>{"shell:/bin/bash"}));
  click("local-del-2");
  EXPECT_TRUE(local.profiles.empty());
  EXPECT_EQ(local.default_profile, "");
  // With no default chosen, the badge goes to the first profile that is shown. Row 0 is still
  // hidden, so that is row 1.
  EXPECT_TRUE(find("local-badge-default-1")) << "the first shown profile again";

  click("local-rescan");
  // Deleting the own profile left rows 0 and 1, so a row 2 has to come from the new scan.
  EXPECT_TRUE(find("local-row-2"));
}

TEST_F(Pages, EditingAnOwnProfileKeepsItsId) {
  Settings s;
  s.local_terminal.profiles = {
      config::settings::LocalProfile{.id = "custom-4", .name = "Work", .command = "zsh"}};
  open(s, Page::LocalTerminals);
  // The own profile again follows the two detected shells, hence row 2.
  click("local-edit-2");
  EXPECT_EQ(find<QLineEdit>("local-name")->text(), QStringLiteral("Work"));
  find<QLineEdit>("local-name")->setText("Home");
  // Picking an icon redraws the form. The new name has not been saved yet, so the redraw has to
  // carry over the text in the field and not fetch "Work" from the stored profile.
  click("local-icon-server");
  // Until the save, the choice lives in the form's own state.
  EXPECT_EQ(dialog_->local_form()->icon, "server");
  EXPECT_EQ(find<QLineEdit>("local-name")->text(), QStringLiteral("Home")) << "kept over redraw";
  click("local-form-save");
  const auto& p = dialog_->working().local_terminal.profiles;
  // Still one profile: the save replaced the entry with the same id and did not add a second.
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].id, "custom-4");
  EXPECT_EQ(p[0].name, "Home");
  EXPECT_EQ(p[0].icon, "server");
}

TEST_F(Pages, ToolbarRowsDropAndTheButtonForm) {
  open({}, Page::ToolbarsTitleBar);
  // A drop puts the item in front of the row it lands on, and takes it out of the rail it came
  // from: "files" now stands before "info" on the right and is gone from the left.
  drop_on("rail-row-info", {rail_drag::Kind::RailItem, "files", "Files", "folder"});
  const auto& rail = dialog_->working().rail;
  EXPECT_EQ(rail.right,
            (std::vector<std::string>{"tunnels", "files", "info", "separator", "web", "ai"}));
  // A title-bar item is not a toolbar item: the card refuses it.
  drop_on("rail-list-left", {rail_drag::Kind::TitleBench, "lock", "Vault lock", "lock"});
  // The refused drop changes nothing, so this list shows only the effect of the first one: "files"
  // has left it.
  EXPECT_EQ(rail.left, (std::vector<std::string>{"terminal", "snippets"}));

  click("rail-add");
  EXPECT_FALSE(find("rail-add"));
  // Saving the empty form is refused with a note, and the form stays open for the fields to be
  // filled in.
  click("rail-form-save");
  EXPECT_TRUE(find("rail-missing"));
  find<QLineEdit>("rail-name")->setText("Grafana");
  // An address without a scheme is accepted by the form.
  find<QLineEdit>("rail-url")->setText("127.0.0.1:3000");
  click("rail-icon-chart");
  click("rail-form-save");
  ASSERT_EQ(rail.buttons.size(), 1u);
  EXPECT_EQ(rail.buttons[0].icon, "chart");
  // The new button's row is named after the id the button reports, so it is read back from the
  // working copy and not spelled out here.
  const std::string row = "rail-row-" + rail.buttons[0].rail_id();
  EXPECT_TRUE(find(row.c_str()));

  click("rail-reset");
  // Reset restores which items stand where, but the user's own buttons are kept, so the one just
  // made is not lost.
  EXPECT_EQ(rail.left, config::settings::Rail{}.left);
  EXPECT_EQ(rail.buttons.size(), 1u);

  // The same rule as on the toolbars: the dropped item goes in front of the row under it, so
  // "lock" lands before "search".
  drop_on("title-row-bench-search", {rail_drag::Kind::TitleBench, "lock", "Vault lock", "lock"});
  EXPECT_EQ(dialog_->working().titlebar.workbench,
            (std::vector<std::string>{"portable", "lock", "search", "rail-left", "rail-right",
                                      "mode", "settings"}));
  // The title bar has two separate lists. An item dragged as one of the workbench list is refused
  // by a row of the mini list, which keeps its default.
  drop_on("title-row-mini-mode", {rail_drag::Kind::TitleBench, "portable", "", "box"});
  EXPECT_EQ(dialog_->working().titlebar.mini, config::settings::TitleBar{}.mini);
  // Switching an item on adds it at the end of its list, after "mode" and "settings".
  click("title-show-mini-lock");
  EXPECT_EQ(dialog_->working().titlebar.mini,
            (std::vector<std::string>{"mode", "settings", "lock"}));
}

TEST_F(Pages, AProfileDroppedOnAnotherRowTakesItsPlace) {
  Settings s;
  s.local_terminal.profiles = {
      config::settings::LocalProfile{.id = "custom-1", .name = "Work", .command = "zsh"}};
  open(s, Page::LocalTerminals);
  // For a profile the drag carries the row number as text, here "2", and not the profile's id.
  drop_on("local-row-0", {rail_drag::Kind::Profile, "2", "Work", "terminal"});
  // The whole order is stored, detected shells included, though only one row was moved.
  EXPECT_EQ(dialog_->working().local_terminal.order,
            (std::vector<std::string>{"custom-1", "shell:/bin/bash", "shell:/bin/sh"}));
}

// Qt's own drag loop with the real pointer: press on a row of the left toolbar, move onto a row
// of the right one, let go.
using SettingsOnX11 = Pages;
TEST_F(SettingsOnX11, RealPointerDragsAToolbarButtonToTheOtherRail) {
  namespace x11 = tarnwick::testing::x11;
  // The test needs a real pointer on a display; where something for that is missing it is skipped
  // with the reason, not failed.
  if (auto why = x11::missing()) GTEST_SKIP() << *why;
  // The window is placed before the page is laid out and the points are mapped, because both
  // points are screen coordinates and would be wrong if it moved afterwards.
  window_.move(0, 0);
  open({}, Page::ToolbarsTitleBar);
  auto* from = find("rail-row-files");
  auto* onto = find("rail-row-info");
  ASSERT_TRUE(from && onto);
  const QPoint grab = from->mapToGlobal(QPoint(from->width() / 3, from->height() / 2));
  const QPoint target = onto->mapToGlobal(QPoint(onto->width() / 3, onto->height() / 2));
  // The pointer may end up a little off the point asked for, so a distance of two pixels, across
  // and down added together, still counts as there.
  auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };
  const auto& rail = dialog_->working().rail;
  // Each step pairs an action with a check that it has taken effect, since the pointer is moved
  // from outside and its events arrive later. The short move by (30, 12) comes before the long
  // one: 42 pixels in all is beyond Qt's usual start distance, so the drag begins while the
  // pointer is still near the row it grabbed.
  std::vector<x11::Step> steps{
      {[&] { x11::xdotool(QStringList{"mousemove"} + x11::xy(grab)); },
       [&] { return near(QCursor::pos(), grab); }},
      {[&] {
         x11::xdotool({"mousedown", "1"});
       },
       [&] { return bool(QGuiApplication::mouseButtons() & Qt::LeftButton); }},
      {[&] { x11::xdotool(QStringList{"mousemove"} + x11::xy(grab + QPoint(30, 12))); },
       [&] { return near(QCursor::pos(), grab + QPoint(30, 12)); }},
      {[&] { x11::xdotool(QStringList{"mousemove"} + x11::xy(target)); },
       [&] { return near(QCursor::pos(), target); }},
      {[&] {
         x11::xdotool({"mouseup", "1"});
       },
       [&] {
         // The drop arrives through Qt's drag loop, some time after the button is let go. The
         // working copy is therefore watched until the item shows up on the right.
         return std::find(rail.right.begin(), rail.right.end(), "files") != rail.right.end();
       }},
  };
  const std::size_t done = x11::run(steps);
  // A smaller count tells how far the drag got, which helps to tell a press that was not seen from
  // a drop that was not taken.
  ASSERT_EQ(done, steps.size()) << "stopped at step " << done;
  // The outcome has to be the same as with the simulated drop in the toolbar test above.
  EXPECT_EQ(rail.left, (std::vector<std::string>{"terminal", "snippets"}));
  EXPECT_EQ(rail.right,
            (std::vector<std::string>{"tunnels", "files", "info", "separator", "web", "ai"}));
}

// ---- Interface icons ----

bool chosen_row(QWidget* row) {
  // A row that was not found counts as not chosen, so a false answer does not show that the row
  // exists.
  if (!row) return false;
  // The mark may be there but hidden, so finding the widget is not enough; it has to be visible
  // too.
  for (auto* w : row->findChildren<QWidget*>(QStringLiteral("chosen")))
    if (w->isVisible()) return true;
  return false;
}

// The samples of a row's preview strip; the kit's icons have no meta object of their own, so
// they are found by their type.
std::vector<ui::controls::SvgIcon*> icons_in(QWidget* row) {
  // The row must not be null, so callers assert that first. A row without a preview strip gives an
  // empty list, which they check before they index into it.
  std::vector<ui::controls::SvgIcon*> out;
  auto* strip = row->findChild<QWidget*>(QStringLiteral("preview"));
  if (!strip) return out;
  // The samples may sit at any depth below the strip, and widgets that are not icons are dropped
  // by the cast. Callers count positions among the icons alone.
  for (auto* c : strip->findChildren<QWidget*>())
    if (auto* icon = dynamic_cast<ui::controls::SvgIcon*>(c)) out.push_back(icon);
  return out;
}

TEST_F(Pages, IconPackRowsShowTheWorkingChoiceAndClicksEditIt) {
  Settings s;
  s.icons.pack = "lucide";
  open(s, Page::InterfaceIcons);
  // The style box is offered only where the pack leaves a choice; it appears below, once a pack
  // with several styles is picked.
  EXPECT_FALSE(find("icon-style")) << "Lucide has one style";
  EXPECT_TRUE(chosen_row(find("icon-pack-lucide")));
  EXPECT_FALSE(chosen_row(find("icon-pack-tarnwick")));
  // Every row of the list is drawn: the built-in one and the eighteen packs, the three file rows.
  for (const auto& p : icons::PACKS)
    EXPECT_TRUE(find(("icon-pack-" + std::string(p.id)).c_str())) << p.id;
  for (const char* id : {"file-icons-material", "file-icons-seti", "file-icons-plain"})
    EXPECT_TRUE(find(id)) << id;
  // No file icons were set above, so this is the default choice.
  EXPECT_TRUE(chosen_row(find("file-icons-material")));

  click("icon-pack-phosphor");
  EXPECT_EQ(dialog_->working().icons.pack, "phosphor");
  // The style is written along with the pack, so the working copy holds one that Phosphor has.
  EXPECT_EQ(dialog_->working().icons.style, "regular");
  ASSERT_TRUE(find("icon-style"));
  EXPECT_TRUE(chosen_row(find("icon-pack-phosphor")));

  // The style list: open, pick, closed again.
  click("icon-style");
  EXPECT_TRUE(dialog_->style_menu_open());
  auto* box = find<ui::form::SelectBox>("icon-style");
  ASSERT_TRUE(box && box->panel());
  // Rows are counted from zero, so this is the fourth style. The index has to follow if the pack's
  // order changes.
  QWidget* bold = box->panel()->row(3);  // in the pack's order
  QTest::mouseClick(bold, Qt::LeftButton, {}, bold->rect().center());
  settle();
  EXPECT_EQ(dialog_->working().icons.style, "bold");
  // Picking a style closes the list by itself.
  EXPECT_FALSE(dialog_->style_menu_open());

  // Material Symbols has no bold: its first style; back on Phosphor a kept style stays.
  click("icon-pack-material");
  EXPECT_EQ(dialog_->working().icons.style, "regular");
  // The value is set straight in the working copy to have a style other than the first in place
  // before the pack is switched.
  dialog_->working().icons.style = "fill";
  click("icon-pack-phosphor");
  EXPECT_EQ(dialog_->working().icons.style, "fill");
  // The built-in row leaves the style alone.
  click("icon-pack-tarnwick");
  EXPECT_EQ(dialog_->working().icons.pack, "tarnwick");
  EXPECT_EQ(dialog_->working().icons.style, "fill");

  click("file-icons-plain");
  EXPECT_EQ(dialog_->working().icons.files, "plain");
  click("file-icons-seti");
  EXPECT_EQ(dialog_->working().icons.files, "seti");
  // Each click above changed only the working copy.
  EXPECT_TRUE(events_.empty()) << "nothing reaches the program before Apply";
}

TEST_F(Pages, UnknownIconValuesShowTheBuiltInAndPlainRows) {
  Settings s;
  // Ids are compared with their case: "Lucide" is not "lucide", so it counts as unknown and the
  // built-in row is marked in its place.
  s.icons.pack = "Lucide";
  // An unknown value for the file icons falls back to the plain row, which differs from a value
  // that was not set: that one gives Material.
  s.icons.files = "Material";
  open(s, Page::InterfaceIcons);
  EXPECT_TRUE(chosen_row(find("icon-pack-tarnwick")));
  EXPECT_FALSE(chosen_row(find("icon-pack-lucide")));
  EXPECT_TRUE(chosen_row(find("file-icons-plain")));
  // Nothing is rewritten until the user picks.
  EXPECT_EQ(dialog_->working().icons.pack, "Lucide");
  EXPECT_EQ(dialog_->working().icons.files, "Material");
  // The plain row draws each sample's kind in the built-in icons.
  auto* plain = find("file-icons-plain");
  ASSERT_TRUE(plain);
  std::vector<std::string> paths;
  for (auto* icon : icons_in(plain)) paths.push_back(icon->path());
  // Two fixed positions are read below, so the length is asserted first; a short list would
  // otherwise be read past its end.
  ASSERT_GE(paths.size(), 12u);
  EXPECT_EQ(paths[0], "icons/tarnwick/regular/folder.svg");
  EXPECT_EQ(paths[4], "icons/tarnwick/regular/file-data.svg");  // config.json
}

TEST_F(Pages, AStyleThePackLacksShowsAsItsFirst) {
  Settings s;
  s.icons.pack = "phosphor";
  // Phosphor has no such style. The page falls back to the first one for drawing, but the stored
  // value is left for the user to change.
  s.icons.style = "rounded";
  open(s, Page::InterfaceIcons);
  auto* box = find<ui::form::SelectBox>("icon-style");
  ASSERT_TRUE(box);
  EXPECT_TRUE(shows("Style"));
  // Opening the page must not write the fallback into the settings, or a later save would store a
  // choice nobody made.
  EXPECT_EQ(dialog_->working().icons.style, "rounded");
  auto* row = find("icon-pack-phosphor");
  ASSERT_TRUE(row);
  std::vector<std::string> previews;
  for (auto* icon : icons_in(row)) previews.push_back(icon->path());
  ASSERT_FALSE(previews.empty());
  // The preview path holds the style in use, so "regular" here shows the fallback at work while
  // the setting still says "rounded".
  EXPECT_EQ(previews.front(), "icons/phosphor/regular/terminal.svg");
  // Other rows preview in their first style; Font Awesome's is fill.
  auto* fa = find("icon-pack-fontawesome");
  ASSERT_TRUE(fa);
  auto fa_icons = icons_in(fa);
  ASSERT_FALSE(fa_icons.empty());
  EXPECT_EQ(fa_icons.front()->path(), "icons/fontawesome/fill/terminal.svg");
}

TEST_F(Pages, EscapeClosesTheStyleListAndKeepsTheDialog) {
  Settings s;
  s.icons.pack = "phosphor";
  open(s, Page::InterfaceIcons);
  click("icon-style");
  ASSERT_TRUE(dialog_->style_menu_open());
  // The open list takes the first Escape, and no event goes out. With the list closed, the second
  // one asks for the dialog to be closed.
  dialog_->escape();
  settle();
  EXPECT_FALSE(dialog_->style_menu_open());
  EXPECT_TRUE(events_.empty());
  dialog_->escape();
  settle();
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<event::Close>(events_[0]));
}

QLineEdit* icon_input(SettingsDialog& d) { return d.icon_color_edit().input(); }

// A text put in at once, as a paste does.
void type_into(QLineEdit* e, const QString& text) {
  // With everything selected, the insert replaces the old text in one change. The box therefore
  // judges the finished text and not each shorter piece on the way, such as "1" or "12", which
  // would count as invalid.
  e->setFocus();
  e->selectAll();
  e->insert(text);
  QCoreApplication::processEvents();
}

// The rails the tool list is read from are those of the applied settings, kept in the look.
void applied_look(const Settings& s) { ui::look::install(ui::prefs::look(s, true, false)); }

TEST_F(Pages, ToolColoursAreTypedPerToolAndBlockSaveOnlyInTheirModes) {
  Settings s;
  // The list of tools belongs to this mode; in the others the colours are not set one by one.
  s.icons.color = config::settings::IconColor::Tool;
  applied_look(s);
  open(s, Page::InterfaceIcons);
  for (const char* id :
       {"tool-color-terminal", "tool-color-files", "tool-color-snippets", "tool-color-tunnels",
        "tool-color-info", "tool-color-web", "tool-color-ai"})
    EXPECT_TRUE(find(id)) << id;
  // A separator stands in the rails like any item, but it has no icon to colour.
  EXPECT_FALSE(find("tool-color-separator"));
  // The first tool is edited, in its theme colour (dark palette).
  ASSERT_EQ(dialog_->icon_color_edit().target(), std::optional<std::string>("terminal"));
  // Nothing is stored for the tool yet; the box shows the colour it has from the theme.
  EXPECT_EQ(icon_input(*dialog_)->text(), "#6E9BF5");
  auto* dot = find("tool-color-terminal")->findChild<QWidget*>(QStringLiteral("tool-dot"));
  ASSERT_TRUE(dot);
  // The dot marks a tool with a colour of its own, so it stays hidden while the theme decides.
  EXPECT_FALSE(dot->isVisible());

  type_into(icon_input(*dialog_), "#6e9bf5");
  // The comparison ignores case: "#6e9bf5" is the theme's "#6E9BF5". Without an entry, the tool
  // goes on following the theme when that changes.
  EXPECT_TRUE(dialog_->working().icons.tools.empty()) << "the theme's colour makes no entry";
  // Five digits fit neither the short form of three nor the full one of six.
  type_into(icon_input(*dialog_), "12345");
  EXPECT_TRUE(dialog_->icon_color_edit().invalid());
  EXPECT_TRUE(find("icon-color-bad"));
  type_into(icon_input(*dialog_), "123456");
  EXPECT_FALSE(dialog_->icon_color_edit().invalid());
  // The leading '#' may be left out when typing, but it is part of the stored form.
  EXPECT_EQ(dialog_->working().icons.tools.at("terminal"), "#123456");
  EXPECT_TRUE(
      find("tool-color-terminal")->findChild<QWidget*>(QStringLiteral("tool-dot"))->isVisible());
  type_into(icon_input(*dialog_), "abc");
  // In the short form each digit is doubled, so "abc" is stored as "#AABBCC", in capitals.
  EXPECT_EQ(dialog_->working().icons.tools.at("terminal"), "#AABBCC");
  EXPECT_EQ(icon_input(*dialog_)->text(), "abc") << "the box keeps what was typed";

  // A bad text blocks Save on this page's modes only.
  type_into(icon_input(*dialog_), "#12345678");
  ASSERT_TRUE(dialog_->icon_color_edit().invalid());
  // The page is left on purpose of the next check: the refused save has to bring the user back to
  // where the bad text is.
  dialog_->go(Page::General);
  dialog_->save(true);
  settle();
  EXPECT_EQ(dialog_->page(), Page::InterfaceIcons);
  EXPECT_TRUE(events_.empty());
  // The bad text is still in the box, but gray mode does not use it, so the same save now goes
  // through.
  dialog_->working().icons.color = config::settings::IconColor::Gray;
  dialog_->save(false);
  settle();
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<event::Apply>(events_[0]));

  // Reset takes the tool back to the theme's colour.
  dialog_->working().icons.color = config::settings::IconColor::Tool;
  // The mode was set directly in the working copy, so the dialog has to be told; otherwise the
  // tool rows clicked next would not be there.
  dialog_->changed();
  settle();
  click("tool-color-terminal");
  click("icon-color-reset");
  // Reset erases the entry and does not store the theme's colour in its place.
  EXPECT_EQ(dialog_->working().icons.tools.count("terminal"), 0u);
  EXPECT_EQ(icon_input(*dialog_)->text(), "#6E9BF5");
  EXPECT_FALSE(dialog_->icon_color_edit().invalid());

  // Custom: one colour, labelled Color; Reset empties it.
  click("icon-color");  // the first segment: gray
  // The mode is chosen through the editor itself, with the working copy and the palette in force,
  // because the click above reaches just the first segment.
  dialog_->icon_color_edit().choose_mode(config::settings::IconColor::Custom, {},
                                         dialog_->working(), *ui::look::current().palette);
  dialog_->changed();
  settle();
  EXPECT_TRUE(shows("Color"));
  // No custom colour is stored at this point; what the box shows is a default.
  EXPECT_EQ(icon_input(*dialog_)->text(), "#E8E9EC");
  // A "0x" prefix is accepted too and is stored as '#'.
  type_into(icon_input(*dialog_), "0x1a2b3c");
  EXPECT_EQ(dialog_->working().icons.custom, "#1A2B3C");
  click("icon-color-reset");
  // Empty means that no colour was chosen, which is why the box can show a default without storing
  // it.
  EXPECT_EQ(dialog_->working().icons.custom, "");
}

// A theme applied while the dialog is open reaches what a refresh keeps: the title, the search
// box and the text boxes the pages share; they kept the look the dialog opened in.
TEST_F(Pages, AnAppliedThemeReachesTheKeptPartsOfTheCard) {
  Settings s;
  applied_look(s);
  // The test has to start from the dark look, or the change below would be no change.
  ASSERT_FALSE(ui::look::current().palette->light);
  open(s, Page::KnownHostsPage);
  auto text_of = [](QLineEdit* e) { return e->palette().color(QPalette::Text); };
  const QColor dark_text = ui::qcolor(theme::DARK.text);
  ASSERT_EQ(text_of(dialog_->known_search()), dark_text);

  // The order matters: the new look is installed first and the dialog is told afterwards, since
  // the refresh takes its colours from the look in force.
  s.theme = config::settings::Theme::Light;
  applied_look(s);
  ASSERT_TRUE(ui::look::current().palette->light);
  dialog_->changed();
  settle();
  const QColor light_text = ui::qcolor(ui::look::current().palette->text);
  // If both palettes had the same text colour, the checks below would pass without anything having
  // been updated.
  ASSERT_NE(light_text, dark_text);
  auto* title = find<QLabel>("settings-title");
  ASSERT_TRUE(title);
  EXPECT_TRUE(title->styleSheet().contains(light_text.name())) << title->styleSheet().toStdString();
  EXPECT_EQ(text_of(dialog_->known_search()), light_text);
  ASSERT_TRUE(find("settings-close")) << "the close button is there once";
  // The refresh has to recolour the title it keeps; a new one laid over the old would show up here
  // as a second.
  EXPECT_EQ(window_.findChildren<QLabel*>(QStringLiteral("settings-title")).size(), 1u);
  // The navigation search box is drawn on the light card, not in the dark look's fill.
  auto* search = dialog_->search_box();
  ASSERT_TRUE(search);
  const QImage box = search->grab().toImage();
  // The point lies near the right edge at half height, inside the frame and away from where text
  // starts. Lightness runs from 0 to 255, so more than 128 means a light fill.
  const QColor inside = box.pixelColor(box.width() - 6, box.height() / 2);
  EXPECT_GT(inside.lightness(), 128) << inside.name().toStdString();
  // The look is shared by the whole process, so the default one is put back for the tests that
  // follow.
  applied_look(Settings{});
}

TEST_F(Pages, IconColoursExportAndImportThroughTheFileDialogs) {
  tarnwick::testing::TempDir dir;
  Settings s;
  applied_look(s);
  open(s, Page::InterfaceIcons);
  // Cancelled: nothing changes, not even the result line.
  click("icon-color-export");
  // The name is suggested before the user answers, so it is recorded even though this dialog was
  // cancelled.
  EXPECT_EQ(suggested_, "Tarnwick-icon-colors.toml");
  EXPECT_FALSE(find("icon-color-status"));

  const auto file = dir.path() / "colors.toml";
  // From here on the save dialog answers with this path; until now it had no answer, which stands
  // for cancelling.
  save_answer_ = file;
  click("icon-color-export");
  const std::string text = tarnwick::testing::read_file(file);
  // The file is read back with the program's own reader, so the test depends on the values and not
  // on the layout of the text.
  auto back = config::icon_colors::read(text);
  ASSERT_TRUE(back) << text;
  EXPECT_EQ(back->color, config::settings::IconColor::Gray);
  // The settings hold neither a custom colour nor any entry per tool. The export writes the
  // colours in effect instead, so the file is complete by itself.
  EXPECT_EQ(back->custom, std::optional<std::string>("#E8E9EC"));
  std::vector<std::string> ids;
  for (const auto& [id, c] : back->tools) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<std::string>{"ai", "files", "info", "snippets", "terminal", "tunnels",
                                           "web"}));
  EXPECT_EQ(back->tools.at("ai"), "#B78AF0");
  EXPECT_EQ(back->tools.at("terminal"), "#6E9BF5");
  EXPECT_TRUE(shows("Exported to " + file.string()));

  // Importing it gives every tool an entry of its own.
  pick_answer_ = file;
  click("icon-color-import");
  // There were no entries before. The file names each of the seven tools, and imported colours are
  // stored even where they equal the theme's.
  EXPECT_EQ(dialog_->working().icons.tools.size(), 7u);
  EXPECT_TRUE(shows("Imported from " + file.string() + ". Click Apply or Save to use the colors."));

  // A file that fails to import leaves the working copy as it was.
  const auto before = dialog_->working().icons;
  struct Bad {
    std::string name, content, error;
  };
  // One byte more than the limit of 65536. As a line of '#' it is a valid TOML comment, so the
  // size is the only reason to refuse it.
  const std::string big(65537, '#');
  // Files are read more strictly than the box: "abc" may be typed as a short form, but as a value
  // in a file it is refused. The byte in the last case sits in a comment and still makes the file
  // invalid, as the text is checked as a whole.
  const Bad bad[] = {
      {"big.toml", big, "The file is too large to be a color file."},
      {"custom.toml", "custom = \"abc\"\n", "The value of custom is not valid."},
      {"tool.toml", "[tools]\nterminal = \"#12345\"\n",
       "The value of tools.terminal is not valid."},
      {"not.toml", "[[[", "This is not a TOML file."},
      {"empty.toml", "# nothing\n", "The file has no colors (no color, custom or tools)."},
      {"latin1.toml", "color = \"gray\" # \xe9\n", "the file is not valid UTF-8 text"},
  };
  for (const auto& b : bad) {
    tarnwick::testing::write_file(dir.path() / b.name, b.content);
    pick_answer_ = dir.path() / b.name;
    click("icon-color-import");
    EXPECT_TRUE(shows("Import failed: " + b.error)) << b.name;
    // The comparison covers the pack, style and file icons as well as the colours, so a partly
    // applied import would show.
    EXPECT_EQ(dialog_->working().icons, before) << b.name;
  }
  // Exactly the limit is read; a file of only a mode keeps custom and empties the tools.
  std::string at_limit = "color = \"bright\"\n";
  // The 2 stands for the '#' and the line break around the filler. The first line has 17 bytes, so
  // 65517 times 'x' brings the file to exactly 65536.
  at_limit += "#" + std::string(65536 - at_limit.size() - 2, 'x') + "\n";
  ASSERT_EQ(at_limit.size(), 65536u);
  tarnwick::testing::write_file(dir.path() / "limit.toml", at_limit);
  pick_answer_ = dir.path() / "limit.toml";
  click("icon-color-import");
  EXPECT_EQ(dialog_->working().icons.color, config::settings::IconColor::Bright);
  EXPECT_TRUE(dialog_->working().icons.tools.empty());
  // A value missing from the file is treated in two ways: the custom colour is kept, but the
  // entries per tool are replaced by the file's, which has none.
  EXPECT_EQ(dialog_->working().icons.custom, before.custom);
}

TEST_F(Pages, IconColourFilesFromOutsideNeverHoldTheWindow) {
  tarnwick::testing::TempDir dir;
  open({}, Page::InterfaceIcons);
  const auto fifo = dir.path() / "pipe.toml";
  // Nobody writes to this pipe, so a plain blocking open for reading would wait for ever and
  // freeze the window.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto png = dir.path() / "logo.png";
  {
    // A real image is used, so the import meets ordinary binary data in a file of modest size.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(png.string())));
  }
  // Each path would trouble a simple reader in its own way: the pipe has no writer, /dev/zero has
  // no end, a folder cannot be read as a file, and the image is not text.
  for (const auto& path : {fifo, std::filesystem::path("/dev/zero"), dir.path(), png}) {
    pick_answer_ = path;
    click("icon-color-import");
    bool failed = false;
    // More than one status text may carry this name after a redraw, so a visible one is looked
    // for. Only the start of the message is compared, because the reason differs from path to
    // path.
    for (auto* w : window_.findChildren<ui::controls::Text*>(QStringLiteral("icon-color-status")))
      failed = failed || (w->isVisible() && w->text().rfind("Import failed: ", 0) == 0);
    EXPECT_TRUE(failed) << path;
  }
}

TEST_F(Pages, AFailedExportLeavesTheFileThatWasThere) {
  tarnwick::testing::TempDir dir;
  open({}, Page::InterfaceIcons);
  // A folder that takes no new file, even for root.
  save_answer_ = std::filesystem::path("/sys/Tarnwick-icon-colors.toml");
  click("icon-color-export");
  EXPECT_TRUE(shows("Export failed: permission denied"));
  // The old file stays when the new one cannot be written beside it.
  const auto file = dir.path() / "colors.toml";
  tarnwick::testing::write_file(file, "color = \"tool\"\n");
  // A folder occupies the name of the temporary file, so that file cannot be opened for writing
  // and the export fails before it touches the old one.
  std::filesystem::create_directory(dir.path() / ".colors.toml.tmp");
  save_answer_ = file;
  click("icon-color-export");
  bool failed = false;
  for (auto* w : window_.findChildren<ui::controls::Text*>(QStringLiteral("icon-color-status")))
    failed = failed || (w->isVisible() && w->text().rfind("Export failed: ", 0) == 0);
  EXPECT_TRUE(failed);
  // The content is compared as well, since a file that was emptied or cut short would still exist.
  EXPECT_EQ(tarnwick::testing::read_file(file), "color = \"tool\"\n");
}

}  // namespace
}  // namespace tarnwick::settings

namespace tarnwick::settings {
namespace {

// The language row says which language the command line put in force, and that the choice
// waits for a start without it; the choice itself still shows the setting.
TEST_F(Pages, TheLanguageRowNamesALanguageTheCommandLineChose) {
  open({}, Page::General);
  // This first opening is the comparison: with no language forced, the row has its usual text.
  EXPECT_TRUE(shows("Applies after restarting Tarnwick Terminal."));
  // The hook changes the environment that open() hands to the dialog, so it has to be set before
  // the page is opened again.
  more_env_ = [](Env& env) { env.language_in_force = i18n::Locale(i18n::Locale::ja); };
  open({}, Page::General);
  EXPECT_TRUE(
      shows("This run uses 日本語, as the command line asks. The choice here applies when "
            "Tarnwick Terminal starts without it."));
  // The note replaces the usual text; showing both would give two different answers about when the
  // choice applies.
  EXPECT_FALSE(shows("Applies after restarting Tarnwick Terminal."));
}

// Without a compositor, a see-through material says why it changes nothing.
TEST_F(Pages, AMaterialWithoutACompositorSaysWhatItNeeds) {
  const std::string needs =
      "No compositor is running, so windows stay opaque: Transparent and Acrylic need a "
      "compositing window manager.";
  struct Case {
    config::settings::Material material;
    bool see_through, told;
  };
  using M = config::settings::Material;
  // The note needs both conditions: a material that lets things through and no compositor. An
  // opaque window lacks nothing, and with a compositor Transparent works, so neither is told.
  const Case cases[] = {{M::Transparent, false, true},
                        {M::Acrylic, false, true},
                        {M::Opaque, false, false},
                        {M::Transparent, true, false}};
  for (const auto& c : cases) {
    // The case is captured by value because the fixture keeps the hook after this turn of the loop
    // has ended.
    more_env_ = [c](Env& env) { env.see_through = c.see_through; };
    Settings s;
    s.material = c.material;
    open(s, Page::BackgroundTransparency);
    // On failure the label shows the material's number followed directly by 0 or 1 for the
    // compositor, which tells the cases apart.
    EXPECT_EQ(shows(needs), c.told) << static_cast<int>(c.material) << c.see_through;
  }
}

}  // namespace
}  // namespace tarnwick::settings
