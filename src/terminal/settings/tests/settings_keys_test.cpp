// The Shortcuts page's rules on a key map: what a recorded keystroke binds, refuses or warns of,
// the clash line, stale ids, the preset's counts, "Clear all", the filter and the key caps.

#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "terminal/settings/keys.hpp"

namespace tarnwick::settings::keys {
namespace {

using config::KeyCombo;
using K = i18n::Key;

// The parse result is dereferenced without a check, so the text must be a combo that parses, such
// as "ctrl+shift+w".
KeyCombo combo(std::string_view text) { return *KeyCombo::parse(text); }

// Each letter in `mods` presses one modifier, in whatever order: c is ctrl, a alt, s shift, p
// platform. The key is given apart from them, so stroke("c", "c") is Ctrl+C and stroke("left",
// "ca") is Ctrl+Alt+Left.
Keystroke stroke(std::string key, std::string_view mods = "") {
  Keystroke s;
  s.key = std::move(key);
  s.ctrl = mods.find('c') != std::string_view::npos;
  s.alt = mods.find('a') != std::string_view::npos;
  s.shift = mods.find('s') != std::string_view::npos;
  s.platform = mods.find('p') != std::string_view::npos;
  return s;
}

class Keys : public ::testing::Test {
 protected:
  // Labels and notes are compared with English text below.
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
  KeysState s;
  KeyMap map;
};

// Shift alone does not count as a modifier: Shift+A is refused like a plain A, while F5 binds with
// none. Plain Escape cancels, but Shift+Escape is refused and Ctrl+Escape binds. The terminal and
// input-method notes only warn, as the combo is bound all the same.
TEST_F(Keys, RecordingAKeystroke) {
  enum class Note { None, NeedModifier, Terminal, InputMethod };
  struct Case {
    Keystroke key;
    Recorded result;
    // Empty where the row must keep the binding it had before the keystroke.
    std::optional<std::string> bound;  // the text of the new binding
    Note note;
  };
  const std::vector<Case> cases{
      {stroke("escape"), Recorded::Cancelled, {}, Note::None},
      {stroke("escape", "s"), Recorded::Refused, {}, Note::NeedModifier},
      {stroke("escape", "c"), Recorded::Bound, "ctrl+escape", Note::None},
      {stroke("control", "c"), Recorded::Waiting, {}, Note::None},
      {stroke("k", "c"), Recorded::Bound, "ctrl+k", Note::Terminal},
      {stroke("a"), Recorded::Refused, {}, Note::NeedModifier},
      {stroke("enter"), Recorded::Refused, {}, Note::NeedModifier},
      {stroke("a", "s"), Recorded::Refused, {}, Note::NeedModifier},
      {stroke("tab"), Recorded::Refused, {}, Note::NeedModifier},
      {stroke("space"), Recorded::Refused, {}, Note::NeedModifier},
      {stroke("f5"), Recorded::Bound, "f5", Note::None},
      {stroke("f"), Recorded::Refused, {}, Note::NeedModifier},
      {stroke("c", "c"), Recorded::Bound, "ctrl+c", Note::Terminal},
      {stroke("left", "a"), Recorded::Bound, "alt+left", Note::Terminal},
      {stroke("left", "ca"), Recorded::Bound, "ctrl+alt+left", Note::None},
      {stroke("c", "cs"), Recorded::Bound, "ctrl+shift+c", Note::None},
      {stroke("f", "cs"), Recorded::Bound, "ctrl+shift+f", Note::InputMethod},
      {stroke("space", "c"), Recorded::Bound, "ctrl+space", Note::InputMethod},
      {stroke(".", "c"), Recorded::Bound, "ctrl+.", Note::InputMethod},
      {stroke("space", "cs"), Recorded::Bound, "ctrl+shift+space", Note::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.key + (c.key.ctrl ? " ctrl" : "") + (c.key.alt ? " alt" : "") +
                 (c.key.shift ? " shift" : ""));
    KeysState st;
    // The row starts with a binding no case records, so a refused, waiting or cancelled keystroke
    // must leave "ctrl+q" in place.
    KeyMap keys{{"tab.new_terminal", combo("ctrl+q")}};
    start(st, "tab.new_terminal");
    EXPECT_EQ(record(st, keys, c.key), c.result);
    // A refusal or a lone modifier leaves the row recording, so the next keystroke can still bind
    // it; binding and cancelling end the recording.
    const bool still = c.result == Recorded::Waiting || c.result == Recorded::Refused;
    EXPECT_EQ(st.recording.has_value(), still);
    EXPECT_EQ(keys.at("tab.new_terminal").text(), c.bound.value_or("ctrl+q"));
    std::optional<std::string> note;
    // Only the notes that come with a binding name a key, so the label is made from the expected
    // combo and stays empty otherwise.
    const std::string label = c.bound ? combo(*c.bound).label() : "";
    switch (c.note) {
      case Note::None: break;
      case Note::NeedModifier: note = std::string(i18n::t(K::keys_need_modifier)); break;
      case Note::Terminal: note = i18n::tf(K::keys_terminal_uses, {{"key", label}}); break;
      case Note::InputMethod: note = i18n::tf(K::keys_ime_takes, {{"key", label}}); break;
    }
    // Both sides are optional, so a note that appears where none is expected fails here too.
    EXPECT_EQ(st.key_note, note);
    if (note) {
      EXPECT_EQ(st.key_note_for, "tab.new_terminal");
    }
  }
}

// The cases above build the expected note with the same translation call as a template, so this
// test looks for the literal label in the finished text.
TEST_F(Keys, TheTerminalNoteNamesTheLabel) {
  start(s, "tab.next");
  record(s, map, stroke("c", "c"));
  EXPECT_NE(s.key_note->find("Ctrl+C"), std::string::npos);
}

// Ctrl+K would bind if start() had named a row; without it the keystroke must leave the map alone.
TEST_F(Keys, NothingHappensWhileNoRowRecords) {
  EXPECT_EQ(record(s, map, stroke("k", "c")), Recorded::NotRecording);
  EXPECT_TRUE(map.empty());
}

TEST_F(Keys, AClashWaitsForTheUser) {
  const KeyMap before{{"tab.previous", combo("ctrl+k")}, {"tab.next", combo("ctrl+j")}};
  map = before;
  start(s, "tab.next");
  EXPECT_EQ(record(s, map, stroke("k", "c")), Recorded::Clash);
  ASSERT_TRUE(s.clash);
  // The clash holds the combo, then the row that was recording, then the command that has the
  // combo now.
  EXPECT_EQ(*s.clash, (KeyClash{combo("ctrl+k"), "tab.next", "tab.previous"}));
  EXPECT_EQ(map, before);

  // Copies let both answers start from the same clash: keeping the old binding here, taking the
  // combo below.
  KeysState kept = s;
  KeyMap kept_map = map;
  keep_clash(kept);
  EXPECT_FALSE(kept.clash);
  EXPECT_EQ(kept_map, before);

  use_clash_here(s, map);
  EXPECT_FALSE(s.clash);
  // The combo moves: "tab.previous" loses its entry altogether and "tab.next" gives up ctrl+j for
  // ctrl+k, so two entries become one.
  EXPECT_EQ(map, (KeyMap{{"tab.next", combo("ctrl+k")}}));
  EXPECT_EQ(s.key_note_for, "tab.next");
}

// The search for a clash has to pass over the recording row itself, or pressing its present combo
// again would ask the user to take it from the same command.
TEST_F(Keys, TheRowsOwnComboBindsAgainWithoutAClash) {
  map = {{"tab.next", combo("ctrl+k")}};
  start(s, "tab.next");
  EXPECT_EQ(record(s, map, stroke("k", "c")), Recorded::Bound);
  EXPECT_FALSE(s.clash);
}

// An id the table no longer has, holding the combo: the new binding must be what the window's
// lookup finds, so the stale entry goes (it sorts before "tab.next" and would win).
TEST_F(Keys, AssigningTakesTheComboFromStaleIds) {
  map = {{"a.gone", combo("ctrl+k")}, {"tab.close", combo("ctrl+w")}};
  start(s, "tab.next");
  EXPECT_EQ(record(s, map, stroke("k", "c")), Recorded::Bound);
  EXPECT_EQ(map, (KeyMap{{"tab.close", combo("ctrl+w")}, {"tab.next", combo("ctrl+k")}}));
  // Looks the combo up by keystroke, which fails if an entry with an unknown id is met first, even
  // when the map also holds the right one.
  EXPECT_EQ(commands::bound(map, stroke("k", "c")), commands::Cmd::NextTab);
}

// A stale id sorting first must not hide the table command that holds the combo further down.
TEST_F(Keys, AStaleIdDoesNotHideAClashBehindIt) {
  map = {{"a.gone", combo("ctrl+k")}, {"tab.previous", combo("ctrl+k")}};
  start(s, "tab.next");
  EXPECT_EQ(record(s, map, stroke("k", "c")), Recorded::Clash);
  EXPECT_EQ(s.clash->other, "tab.previous");
  use_clash_here(s, map);
  // Taking the combo removes both holders, the stale one as well as the command named in the
  // clash.
  EXPECT_EQ(map, (KeyMap{{"tab.next", combo("ctrl+k")}}));
}

TEST_F(Keys, StartingAnotherRowMovesTheRecordingAndDropsClashAndNote) {
  s.clash = KeyClash{combo("ctrl+k"), "tab.next", "tab.previous"};
  s.key_note = "x";
  s.key_note_for = "tab.next";
  // Two starts in a row show that one row records at a time: the second replaces "tab.close"
  // without a cancel in between.
  start(s, "tab.close");
  start(s, "tab.next");
  EXPECT_EQ(s.recording, "tab.next");
  EXPECT_FALSE(s.clash);
  EXPECT_FALSE(s.key_note);
}

TEST_F(Keys, ClearDropsTheNoteOfItsOwnRowOnly) {
  map = {{"tab.next", combo("ctrl+c")}, {"tab.close", combo("ctrl+w")}};
  s.key_note = "note";
  s.key_note_for = "tab.next";
  // The note belongs to "tab.next", so clearing another row must leave it on show.
  clear(s, map, "tab.close");
  EXPECT_EQ(s.key_note, "note");
  clear(s, map, "tab.next");
  EXPECT_FALSE(s.key_note);
  EXPECT_TRUE(map.empty());
}

TEST_F(Keys, ClearAllKeepsStaleIds) {
  map = {{"tab.old", combo("ctrl+q")}};
  // Only ids in the command table count as bound, so a map with nothing but a stale id has nothing
  // to clear.
  EXPECT_FALSE(any_bound(map));
  map["tab.close"] = combo("ctrl+w");
  EXPECT_TRUE(any_bound(map));
  s.preset_done = 19;
  clear_all(s, map);
  EXPECT_EQ(map, (KeyMap{{"tab.old", combo("ctrl+q")}}));
  // The preset's "19 set" result would no longer be true once the bindings are gone, so it goes
  // with them.
  EXPECT_FALSE(s.preset_done);
}

// The number to confirm is that of existing bindings the preset would change or drop. In the last
// case "tab.close" moves from ctrl+w to ctrl+shift+w and "panel.files" loses its combo, which
// makes 2. A binding equal to the preset's own counts as no change, so the second case asks
// nothing.
TEST_F(Keys, ThePresetAsksOnlyWhenItReplacesSomething) {
  struct Case {
    KeyMap keys;
    std::optional<std::size_t> confirm;
  };
  const std::vector<Case> cases{
      {{}, {}},
      {{{"tab.close", combo("ctrl+shift+w")}}, {}},
      {{{"tab.close", combo("ctrl+w")}, {"panel.files", combo("ctrl+shift+t")}}, 2},
  };
  for (const auto& c : cases) {
    KeysState st;
    KeyMap keys = c.keys;
    press_preset(st, keys);
    EXPECT_EQ(st.preset_confirm, c.confirm);
    // With a question pending the map must be untouched until apply_preset(); without one,
    // press_preset() has already applied the preset, and both ways meet in the checks below.
    if (c.confirm) {
      EXPECT_EQ(keys, c.keys);
      KeysState cancelled = st;
      cancel_preset(cancelled);
      EXPECT_FALSE(cancelled.preset_confirm);
      EXPECT_FALSE(cancelled.preset_done);
      apply_preset(st, keys);
    }
    EXPECT_EQ(st.preset_done, 19u);
    EXPECT_FALSE(st.preset_confirm);
    EXPECT_EQ(keys.size(), 19u);
    EXPECT_EQ(keys.at("tab.close"), combo("ctrl+shift+w"));
    EXPECT_FALSE(keys.contains("panel.files"));
  }
}

// The query is trimmed and its letter case ignored. "Larger" is found by title, "pane.focus" as
// part of four ids, and "CTRL+SHIFT" in the label of the one binding that has both keys. A blank
// query keeps the whole table.
TEST_F(Keys, FilterByTitleIdOrKeyLabel) {
  const KeyMap keys{{"tab.close", combo("ctrl+shift+w")}, {"tab.next", combo("ctrl+tab")}};
  auto shown = [&](std::string_view query) {
    std::vector<std::string> out;
    for (const auto& c : commands::table())
      if (command_matches(c, query, keys)) out.emplace_back(c.id);
    return out;
  };
  EXPECT_EQ(shown("  CTRL+SHIFT "), (std::vector<std::string>{"tab.close"}));
  EXPECT_EQ(shown("Larger"), (std::vector<std::string>{"terminal.zoom_in"}));
  EXPECT_EQ(shown("pane.focus").size(), 4u);
  EXPECT_EQ(shown("   ").size(), commands::COMMAND_COUNT);
  EXPECT_TRUE(shown("nothing like this").empty());
}

// The label is split at each plus sign, except where the plus is the key itself: "Ctrl++" gives
// "Ctrl" and "+", and a lone "+" stays one cap.
TEST_F(Keys, KeyCaps) {
  struct Case {
    std::string label;
    std::vector<std::string> caps;
  };
  const std::vector<Case> cases{
      {"Ctrl+Shift+W", {"Ctrl", "Shift", "W"}},
      {combo("alt+shift+=").label(), {"Alt", "Shift", "="}},
      {"Ctrl++", {"Ctrl", "+"}},
      {"+", {"+"}},
      {"F11", {"F11"}},
  };
  for (const auto& c : cases) EXPECT_EQ(key_caps(c.label), c.caps) << c.label;
}

TEST_F(Keys, LeavingThePageEndsRecordingClashAndNote) {
  start(s, "tab.next");
  s.clash = KeyClash{combo("ctrl+k"), "tab.next", "tab.previous"};
  s.key_note = "x";
  s.preset_done = 19;
  left_page(s);
  EXPECT_FALSE(s.recording);
  EXPECT_FALSE(s.clash);
  EXPECT_FALSE(s.key_note);
  // The preset's result outlives the page, unlike the recording, the clash and the note.
  EXPECT_EQ(s.preset_done, 19u);
}

}  // namespace
}  // namespace tarnwick::settings::keys
