/*
 * Maps a control's state and the palette to a plain struct of colours and sizes, one function per
 * look. No function keeps state or calls another here, so call order is free, and a caller asks
 * again whenever the state or palette changes. Sizes not set here keep the defaults declared in
 * the structs.
 */
#include "terminal/ui/styles.hpp"

#include <algorithm>

namespace tarnwick::ui {

TextStyle text_style(TextKind kind) {
  switch (kind) {
    case TextKind::Small: return {12, 16, false};
    case TextKind::Label: return {13, 20, false};
    case TextKind::Mono: return {12, 16, true};
  }
  // Reached only by a value outside the enum, which then gets the Label metrics.
  return {13, 20, false};
}

ButtonStyle button_style(Btn kind, const UiPalette& p) {
  ButtonStyle s;
  // Derives the hover colour from the fill, so the two cannot drift apart. The border stays unset;
  // Secondary adds its own afterwards.
  auto filled = [&](Color fill, Color text) {
    s.rest = fill;
    s.hover = Color::mix_over(fill, p.window, kHoverBlend);
    s.text = text;
  };
  switch (kind) {
    case Btn::Primary: filled(p.text_strong, p.base); break;
    case Btn::Secondary:
      filled(p.surface, p.text);
      s.border = p.border_strong;
      break;
    // Skips `filled`, so `rest` stays empty and the hover is the palette's own colour, not a
    // blend.
    case Btn::Ghost:
      s.hover = p.hover;
      s.text = p.text_secondary;
      break;
    case Btn::Danger: filled(p.danger, p.on_accent); break;
  }
  return s;
}

ToggleStyle toggle_style(bool on, const UiPalette& p) {
  // Filled by position: track, knob, knob_at_end. Two colours swapped here would still compile.
  return ToggleStyle{on ? p.text : p.active, on ? p.panel : p.text_muted, on};
}

CheckboxStyle checkbox_style(bool checked, const UiPalette& p) {
  CheckboxStyle s{};
  s.box.radius = 4;
  s.box.border = checked ? p.text : p.border_strong;
  if (checked) s.box.fill = p.text;
  s.check_icon = checked;
  s.icon = p.panel;
  s.label = p.text_secondary;
  return s;
}

HelpTipStyle help_tip_style(std::span<const NoteLine> lines, const UiPalette& p) {
  // One warning line among many is enough to colour the icon; an empty span counts as no warning.
  const bool warn =
      std::any_of(lines.begin(), lines.end(), [](const NoteLine& l) { return l.warn; });
  return HelpTipStyle{warn ? p.danger : p.text_muted, p.hover};
}

KbdStyle kbd_style(const UiPalette& p) { return KbdStyle{p.hover, p.text_muted}; }

InputBoxStyle input_box_style(bool focused, bool mono, const UiPalette& p) {
  InputBoxStyle s{};
  s.frame = Frame{p.panel, focused ? p.text_secondary : p.border_strong, 6};
  s.font_px = mono ? 12 : 13;
  s.mono = mono;
  return s;
}

ChipStyle machine_chip_style(theme::MachineColor tag, bool filled, const UiPalette& p) {
  ChipStyle s{};
  if (filled) s.fill = p.hover;
  s.dot = p.machine(tag);
  s.text = p.text_secondary;
  return s;
}

SegmentTrackStyle segment_track_style(const UiPalette& p) { return SegmentTrackStyle{p.hover}; }

SegmentStyle segment_style(bool selected, const UiPalette& p) {
  SegmentStyle s{};
  s.frame.radius = 5;
  if (selected) {
    s.frame.fill = p.surface;
    s.frame.border = p.border_strong;
  }
  s.text = selected ? p.text : p.text_secondary;
  return s;
}

CardStyle card_style(const UiPalette& p) {
  // The text colour at 3 % alpha tints whatever lies behind the card.
  return CardStyle{Frame{Color::with_alpha(p.text, 0.03f), p.border, 10}, p.border};
}

NavItemStyle nav_item_style(bool active, bool indented, const UiPalette& p) {
  NavItemStyle s{};
  s.content = active ? p.text : p.text_secondary;
  if (active) s.rest = p.active;
  // An active item hovers in its resting colour, so pointing at it changes nothing.
  s.hover = active ? p.active : p.hover;
  s.pad_left = indented ? 26 : 10;
  return s;
}

FormRowStyle form_row_style(const UiPalette& p) { return FormRowStyle{p.text, p.text_muted}; }

SelectFieldStyle select_field_style(bool shown, bool enabled, const UiPalette& p) {
  SelectFieldStyle s{};
  // Both flags are needed: shown but disabled still gets the plain border, with no chevron and 0.6
  // opacity.
  s.frame = Frame{p.panel, shown && enabled ? p.success : p.border_strong, 6};
  s.text = p.text;
  s.chevron = p.text_muted;
  s.chevron_shown = enabled;
  s.opacity = enabled ? 1.0f : 0.6f;
  return s;
}

MenuPanelStyle menu_panel_style(const UiPalette& p) {
  return MenuPanelStyle{Frame{p.surface, p.border_strong, 8}};
}

MenuRowStyle menu_item_style(bool enabled, const UiPalette& p) {
  MenuRowStyle s{};
  s.opacity = enabled ? 1.0f : 0.45f;
  // Disabled rows keep the same colours; only the opacity and the missing hover set them apart.
  if (enabled) s.hover = p.hover;
  s.label = p.text;
  s.hint = p.text_muted;
  s.icon = p.text_secondary;
  return s;
}

MenuLineStyle menu_line_style(const UiPalette& p) {
  return MenuLineStyle{p.text_muted, p.text, p.text_muted, p.border};
}

SecretFieldStyle secret_field_style(bool focused, bool all_selected, const UiPalette& p) {
  SecretFieldStyle s{};
  s.frame = Frame{p.panel, focused ? p.text_secondary : p.border_strong, 6};
  s.text = p.text;
  // Tint and caret exclude each other: focused gives one or the other, unfocused gives neither,
  // even with `all_selected` set.
  if (focused && all_selected) s.selection = p.selection;
  s.caret = focused && !all_selected;
  s.button_hover = p.hover;
  s.button_icon = p.text_muted;
  return s;
}

TipStyle tip_style(bool notes, const UiPalette& p) {
  TipStyle s{};
  s.frame = Frame{p.surface, p.border_strong, 6};
  s.text = p.text;
  s.warn = p.danger;
  s.pad_y = notes ? 8 : 4;
  s.pad_x = notes ? 10 : 8;
  return s;
}

}  // namespace tarnwick::ui
