// The Mouse & clipboard page: the copy gesture, the extra paste gestures, the right-click menu
// and Ctrl+wheel zoom.

#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;
using config::settings::CopyMode;

// Each control takes its state from working_ as it stands at this drawing. A click passes a small
// function to edit, which changes the settings, and sets nothing on the widget itself.
QWidget* SettingsDialog::page_mouse() {
  // The hints, the labels of the segments and the values of CopyMode must keep one order. The
  // index of a segment is cast straight to CopyMode below, so moving an entry in one list alone
  // would store another mode than the label names.
  static constexpr K hints[] = {K::settings_copy_ctrl_shift_hint, K::settings_copy_select_hint,
                                K::settings_copy_ctrl_c_hint};
  const auto mode = static_cast<std::size_t>(working_.terminal.copy);
  auto* copy =
      segmented("copy-mode",
                {str(K::settings_copy_ctrl_shift), str(K::settings_copy_select),
                 str(K::settings_copy_ctrl_c)},
                mode, [this](std::size_t i) {
                  edit([i](config::Settings& s) { s.terminal.copy = static_cast<CopyMode>(i); });
                });
  // The pointer to member lets one lambda serve all three paste flags. The click flips the value
  // found in the settings at that moment, not the `on` that was drawn.
  auto check = [this](const char* id, K label, bool on, bool config::settings::Terminal::*flag) {
    auto* c = ui::controls::checkbox(id, on, str(label), pal());
    // The checkbox is also the context of the connection, so the connection ends when the checkbox
    // is destroyed.
    QObject::connect(c, &ui::controls::Checkbox::clicked, c, [this, flag] {
      edit([flag](config::Settings& s) { s.terminal.*flag = !(s.terminal.*flag); });
    });
    return c;
  };
  const auto& term = working_.terminal;
  auto* paste = line({check("paste-ctrl-v", K::settings_paste_ctrl_v, term.paste_ctrl_v,
                            &config::settings::Terminal::paste_ctrl_v),
                      check("paste-right", K::settings_paste_right, term.paste_right,
                            &config::settings::Terminal::paste_right),
                      check("paste-middle", K::settings_paste_middle, term.paste_middle,
                            &config::settings::Terminal::paste_middle)},
                     16);
  auto* menu = toggle("right-menu", term.right_click_menu, [this] {
    edit([](config::Settings& s) { s.terminal.right_click_menu = !s.terminal.right_click_menu; });
  });
  auto* zoom = toggle("wheel-zoom", term.wheel_zoom, [this] {
    edit([](config::Settings& s) { s.terminal.wheel_zoom = !s.terminal.wheel_zoom; });
  });
  // A stored mode past the last segment takes the first hint, so the lookup stays inside the
  // array: mode 2 reads hints[2], mode 3 reads hints[0].
  const std::string hint = str(hints[mode < 3 ? mode : 0]);
  return column({heading(str(K::settings_nav_mouse), str(K::settings_mouse_sub)),
                 card({row(str(K::settings_copy_mode), hint, copy),
                       row(str(K::settings_paste_more), str(K::settings_paste_more_hint), paste),
                       row(str(K::settings_right_menu), str(K::settings_right_menu_sub), menu),
                       row(str(K::settings_wheel_zoom), str(K::settings_wheel_zoom_sub), zoom)}),
                 note(str(K::settings_mouse_programs), pal().text_muted)});
}

}  // namespace tarnwick::settings
