// The looks of the controls as values: colours per state and palette, and the sizes that make
// the kit line up. Each row names the palette, so a failure says which look broke.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "terminal/ui/styles.hpp"

namespace tarnwick::ui {
namespace {

using theme::DARK;
using theme::LIGHT;

// Keeps the rows short: each colour in the tables below is written as plain RRGGBB hex.
constexpr Color rgb(uint32_t v) { return Color::rgb(v); }
std::optional<Color> none() { return std::nullopt; }

// One row per button kind and palette. The palette is held by reference, so a row names the shared
// constant instead of copying it. Rows are filled by position, and `hover` and `text` have the
// same type, so swapping them would still compile.
struct ButtonCase {
  const char* name;
  const UiPalette& palette;
  Btn kind;
  std::optional<Color> rest;
  Color hover, text;
  std::optional<Color> border;
};

// Pins the computed hover colours as literals, because their direction depends on the palette.
// Primary and danger buttons darken under the pointer in the dark one and lighten in the light
// one: dark primary goes from E8E9EC to CACBCD, light primary from 18181B to 37373A.
TEST(UiStyle, ButtonsOfEveryKindInBothPalettes) {
  const ButtonCase cases[] = {
      {"dark primary", DARK, Btn::Primary, rgb(0xE8E9EC), rgb(0xCACBCD), rgb(0x111214), none()},
      {"dark secondary", DARK, Btn::Secondary, rgb(0x1B1C20), rgb(0x191A1E), rgb(0xE8E9EC),
       rgb(0x2F3137)},
      {"dark ghost", DARK, Btn::Ghost, none(), rgb(0x1F2024), rgb(0xA1A4AB), none()},
      {"dark danger", DARK, Btn::Danger, rgb(0xD23B41), rgb(0xB7353A), rgb(0xFFFFFF), none()},
      {"light primary", LIGHT, Btn::Primary, rgb(0x18181B), rgb(0x37373A), rgb(0xFFFFFF), none()},
      {"light secondary", LIGHT, Btn::Secondary, rgb(0xFFFFFF), rgb(0xFDFDFE), rgb(0x18181B),
       rgb(0xD4D4D8)},
      {"light ghost", LIGHT, Btn::Ghost, none(), rgb(0xEDEDEF), rgb(0x52525B), none()},
      {"light danger", LIGHT, Btn::Danger, rgb(0xD93036), rgb(0xDD4B51), rgb(0xFFFFFF), none()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ButtonStyle s = button_style(c.kind, c.palette);
    // An expected empty optional matches only an empty one, so a ghost button that returned a
    // fully transparent fill would fail here. The same holds for the border, which only the
    // secondary rows expect.
    EXPECT_EQ(s.rest, c.rest);
    EXPECT_EQ(s.hover, c.hover);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.border, c.border);
    // Height and padding are not in the table because they must not vary with kind or palette. 30
    // is also the full height of the segmented control checked further down, so the two line up in
    // one row.
    EXPECT_EQ(s.height, 30);
    EXPECT_EQ(s.pad_x, 12);
  }
}

// Track and knob swap their contrast when switched: in the dark palette a light knob on a dark
// track becomes a dark knob on a light track.
TEST(UiStyle, ToggleKnobSidesAndFills) {
  struct Case {
    const char* name;
    const UiPalette& p;
    bool on;
    Color track, knob;
  } cases[] = {
      {"dark off", DARK, false, rgb(0x26282D), rgb(0x858993)},
      {"dark on", DARK, true, rgb(0xE8E9EC), rgb(0x151619)},
      {"light off", LIGHT, false, rgb(0xE4E4E7), rgb(0x6B6B74)},
      {"light on", LIGHT, true, rgb(0x18181B), rgb(0xFFFFFF)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToggleStyle s = toggle_style(c.on, c.p);
    EXPECT_EQ(s.track, c.track);
    EXPECT_EQ(s.knob, c.knob);
    // The knob's side is expected to equal the input flag, so the table needs no column for it.
    EXPECT_EQ(s.knob_at_end, c.on);
  }
}

// Compares with palette fields rather than hex, so changing a palette colour keeps this test valid
// while picking the wrong field fails it.
TEST(UiStyle, CheckboxHoldsTheMarkOnlyWhenChecked) {
  for (const UiPalette* p : {&DARK, &LIGHT}) {
    const CheckboxStyle off = checkbox_style(false, *p);
    EXPECT_FALSE(off.check_icon);
    // An unchecked box has no fill at all, and only its border marks it out.
    EXPECT_FALSE(off.box.fill);
    EXPECT_EQ(off.box.border, p->border_strong);
    const CheckboxStyle on = checkbox_style(true, *p);
    EXPECT_TRUE(on.check_icon);
    EXPECT_EQ(on.box.fill, p->text);
    EXPECT_EQ(on.box.border, p->text);
    // The mark takes the panel colour because the checked box is filled with the text colour; a
    // mark in the text colour would vanish into it.
    EXPECT_EQ(on.icon, p->panel);
    EXPECT_EQ(on.label, p->text_secondary);
  }
}

// One warning anywhere in the list is enough. The warning stands in the last line on purpose: code
// that looked only at the first line would pass the other cases and fail this one.
TEST(UiStyle, HelpTipTurnsRedOnAnyWarningLine) {
  // An empty list counts as having no warning and keeps the muted icon.
  const std::vector<NoteLine> none_at_all;
  const std::vector<NoteLine> plain{{"a", false}, {"b", false}};
  const std::vector<NoteLine> last_warns{{"a", false}, {"b", true}};
  EXPECT_EQ(help_tip_style(none_at_all, DARK).icon, DARK.text_muted);
  EXPECT_EQ(help_tip_style(plain, LIGHT).icon, LIGHT.text_muted);
  EXPECT_EQ(help_tip_style(last_warns, DARK).icon, DARK.danger);
  EXPECT_EQ(help_tip_style(last_warns, LIGHT).icon, LIGHT.danger);
}

// The first flag is focus and the second is mono. They act independently: focus alone picks the
// border, and mono alone picks the 12 px size over 13.
TEST(UiStyle, InputBoxBorderFollowsFocusAndMonoSetsTheSize) {
  EXPECT_EQ(input_box_style(true, false, DARK).frame.border, DARK.text_secondary);
  EXPECT_EQ(input_box_style(false, false, DARK).frame.border, DARK.border_strong);
  EXPECT_EQ(input_box_style(true, true, LIGHT).frame.border, LIGHT.text_secondary);
  EXPECT_EQ(input_box_style(false, true, LIGHT).frame.fill, LIGHT.panel);
  EXPECT_EQ(input_box_style(false, true, LIGHT).font_px, 12);
  EXPECT_TRUE(input_box_style(false, true, LIGHT).mono);
  EXPECT_EQ(input_box_style(false, false, LIGHT).font_px, 13);
}

// The same tag has a different dot in each palette, such as 9AA3B2 for slate on dark and 5B6475 on
// light, so a dot colour can't be carried over when the palette changes.
TEST(UiStyle, MachineChipDotsFollowTheTagInEachPalette) {
  struct Case {
    const UiPalette& p;
    theme::MachineColor tag;
    Color dot;
  } cases[] = {
      {DARK, theme::MachineColor::Slate, rgb(0x9AA3B2)},
      {DARK, theme::MachineColor::Amber, rgb(0xD9A441)},
      {LIGHT, theme::MachineColor::Slate, rgb(0x5B6475)},
      {LIGHT, theme::MachineColor::Orange, rgb(0xC0561B)},
  };
  for (const auto& c : cases) EXPECT_EQ(machine_chip_style(c.tag, true, c.p).dot, c.dot);
  // The flag decides whether the chip has a fill at all: the hover colour when true, none when
  // false.
  EXPECT_EQ(machine_chip_style(theme::MachineColor::Blue, true, DARK).fill, DARK.hover);
  EXPECT_FALSE(machine_chip_style(theme::MachineColor::Blue, false, DARK).fill);
  EXPECT_EQ(kbd_style(LIGHT).fill, LIGHT.hover);
  EXPECT_EQ(kbd_style(LIGHT).text, LIGHT.text_muted);
}

// The selected segment has the fill, border and text of a secondary button at rest, and the others
// have the text of a ghost button. A change to those button colours probably belongs in this table
// too.
TEST(UiStyle, SegmentsInBothPalettes) {
  struct Case {
    const char* name;
    const UiPalette& p;
    Color track, pill, border, selected_text, other_text;
  } cases[] = {
      {"dark", DARK, rgb(0x1F2024), rgb(0x1B1C20), rgb(0x2F3137), rgb(0xE8E9EC), rgb(0xA1A4AB)},
      {"light", LIGHT, rgb(0xEDEDEF), rgb(0xFFFFFF), rgb(0xD4D4D8), rgb(0x18181B), rgb(0x52525B)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(segment_track_style(c.p).fill, c.track);
    const SegmentStyle on = segment_style(true, c.p);
    EXPECT_EQ(on.frame.fill, c.pill);
    EXPECT_EQ(on.frame.border, c.border);
    EXPECT_EQ(on.text, c.selected_text);
    const SegmentStyle off = segment_style(false, c.p);
    // No background and no border at all, not transparent ones.
    EXPECT_FALSE(off.frame.fill);
    EXPECT_FALSE(off.frame.border);
    EXPECT_EQ(off.text, c.other_text);
  }
  // A 26-px segment in 2 px of padding: 30 px high, pill corners 2 px inside the track's.
  const auto t = segment_track_style(DARK);
  const auto s = segment_style(true, DARK);
  EXPECT_EQ(s.height + 2 * t.pad, 30);
  EXPECT_EQ(t.radius - s.frame.radius, t.pad);
}

TEST(UiStyle, CardAndNavigationItems) {
  const CardStyle card = card_style(DARK);
  EXPECT_EQ(card.frame.border, DARK.border);
  // The last two digits are the alpha: 0x08 is 8 of 255, about 3.1 %.
  EXPECT_EQ(card.frame.fill, Color::rgba(0xE8E9EC08));  // text at 3 %
  EXPECT_EQ(card.frame.radius, 10);

  // An active item has the same fill at rest and under the pointer, so hovering doesn't change it.
  // Indenting adds 16 px on the left, from 10 to 26, and leaves the colours alone.
  struct Case {
    bool active, indented;
    std::optional<Color> rest;
    Color hover, content;
    float left;
  } cases[] = {
      {true, false, DARK.active, DARK.active, DARK.text, 10},
      {false, false, none(), DARK.hover, DARK.text_secondary, 10},
      {false, true, none(), DARK.hover, DARK.text_secondary, 26},
  };
  for (const auto& c : cases) {
    const NavItemStyle s = nav_item_style(c.active, c.indented, DARK);
    EXPECT_EQ(s.rest, c.rest);
    EXPECT_EQ(s.hover, c.hover);
    EXPECT_EQ(s.content, c.content);
    EXPECT_EQ(s.pad_left, c.left);
  }
}

// The success border needs both flags. The third row is the telling one: a disabled field keeps
// the plain border even with its list marked as shown, and also loses its chevron and fades to
// 0.6.
TEST(UiStyle, SelectFieldBorderShowsOkOnlyWhileTheListIsShown) {
  struct Case {
    bool shown, enabled;
    Color border;
    bool chevron;
    float opacity;
  } cases[] = {
      {false, true, DARK.border_strong, true, 1.0f},
      {true, true, DARK.success, true, 1.0f},
      {true, false, DARK.border_strong, false, 0.6f},
      {false, false, DARK.border_strong, false, 0.6f},
  };
  for (const auto& c : cases) {
    const SelectFieldStyle s = select_field_style(c.shown, c.enabled, DARK);
    EXPECT_EQ(s.frame.border, c.border);
    EXPECT_EQ(s.chevron_shown, c.chevron);
    EXPECT_FLOAT_EQ(s.opacity, c.opacity);
  }
  // The list starts 2 px below the 32 px field.
  const SelectFieldStyle s = select_field_style(true, true, LIGHT);
  EXPECT_EQ(s.list_offset - s.height, 2);
}

TEST(UiStyle, MenuRowsPanelAndLines) {
  const MenuPanelStyle panel = menu_panel_style(LIGHT);
  EXPECT_EQ(panel.frame.fill, LIGHT.surface);
  EXPECT_EQ(panel.frame.border, LIGHT.border_strong);
  EXPECT_EQ(panel.min_width, 220);
  EXPECT_EQ(panel.max_width, 360);
  const MenuRowStyle on = menu_item_style(true, DARK);
  EXPECT_FLOAT_EQ(on.opacity, 1.0f);
  EXPECT_EQ(on.hover, DARK.hover);
  const MenuRowStyle off = menu_item_style(false, DARK);
  EXPECT_FLOAT_EQ(off.opacity, 0.45f);
  // A disabled row has no hover colour besides being faded, so it doesn't react to the pointer.
  EXPECT_FALSE(off.hover);
  EXPECT_EQ(menu_line_style(DARK).separator, DARK.border);
  EXPECT_EQ(menu_line_style(DARK).title, DARK.text_muted);
}

// Caret and selection tint exclude each other: with focus, selecting everything replaces the caret
// by the tint. Without focus neither shows, even if everything is still selected, and the border
// falls back to the strong one.
TEST(UiStyle, SecretFieldCaretAndSelectionNeedFocus) {
  struct Case {
    bool focused, all;
    bool caret, tint;
    Color border;
  } cases[] = {
      {false, false, false, false, LIGHT.border_strong},
      {false, true, false, false, LIGHT.border_strong},
      {true, false, true, false, LIGHT.text_secondary},
      {true, true, false, true, LIGHT.text_secondary},
  };
  for (const auto& c : cases) {
    const SecretFieldStyle s = secret_field_style(c.focused, c.all, LIGHT);
    EXPECT_EQ(s.caret, c.caret);
    EXPECT_EQ(s.selection.has_value(), c.tint);
    EXPECT_EQ(s.frame.border, c.border);
    EXPECT_EQ(s.button_icon, LIGHT.text_muted);
  }
}

// The flag is the `notes` form of the tooltip, which gets more room than the one-line form.
TEST(UiStyle, TipPaddingDependsOnTheForm) {
  EXPECT_EQ(tip_style(false, DARK).pad_y, 4);
  EXPECT_EQ(tip_style(false, DARK).pad_x, 8);
  EXPECT_EQ(tip_style(true, DARK).pad_y, 8);
  EXPECT_EQ(tip_style(true, DARK).pad_x, 10);
  EXPECT_EQ(tip_style(true, LIGHT).warn, LIGHT.danger);
  EXPECT_EQ(tip_style(true, LIGHT).frame.fill, LIGHT.surface);
}

TEST(UiStyle, TextStyles) {
  EXPECT_EQ(text_style(TextKind::Small).font_px, 12);
  // Tooltips use this as the least height of a line, so changing it resizes them.
  EXPECT_EQ(text_style(TextKind::Small).line_px, 16);
  EXPECT_EQ(text_style(TextKind::Label).font_px, 13);
  EXPECT_EQ(text_style(TextKind::Label).line_px, 20);
  EXPECT_TRUE(text_style(TextKind::Mono).mono);
  EXPECT_FALSE(text_style(TextKind::Label).mono);
}

}  // namespace
}  // namespace tarnwick::ui
