// The Workspace page (restoring at start, the focus frame and its colour, the two close
// confirmations) and the Mini mode page with its chooser of one saved connection.

#include <QLineEdit>
#include <QPointer>

#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/frame_color.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/color_picker.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/select_box.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;
using config::settings::MiniStartup;
using config::settings::Restore;
using config::settings::UiMode;

// Draws from working_ and sends each change through edit(). The toggles flip the value found at
// the click, not the one seen while drawing. The segment number is cast straight to Restore and
// back, so the three labels must stay in the order of its enumerators.
QWidget* SettingsDialog::page_workspace() {
  auto* restore =
      segmented("restore",
                {str(K::settings_restore_ask), str(K::settings_restore_always),
                 str(K::settings_restore_never)},
                static_cast<std::size_t>(working_.restore), [this](std::size_t i) {
                  edit([i](config::Settings& s) { s.restore = static_cast<Restore>(i); });
                });
  auto* frame = toggle("focus-frame", working_.focus_frame, [this] {
    edit([](config::Settings& s) { s.focus_frame = !s.focus_frame; });
  });
  auto* ws = toggle("confirm-ws", working_.confirm_close_workspace, [this] {
    edit([](config::Settings& s) { s.confirm_close_workspace = !s.confirm_close_workspace; });
  });
  auto* tab = toggle("confirm-tab", working_.terminal.confirm_close_tab, [this] {
    edit([](config::Settings& s) { s.terminal.confirm_close_tab = !s.terminal.confirm_close_tab; });
  });
  // The colour row exists only while the focus frame is on; otherwise a null takes its place in
  // the card.
  return column({
      heading(str(K::settings_nav_workspace), str(K::settings_workspace_sub)),
      card({row(str(K::settings_restore), str(K::settings_restore_sub), restore)}),
      card({row(str(K::settings_focus_frame), str(K::settings_focus_frame_sub), frame),
            working_.focus_frame ? frame_color_row() : nullptr}),
      card({row(str(K::settings_confirm_close_ws), str(K::settings_confirm_close_ws_sub), ws),
            row(str(K::settings_confirm_close_tab), std::nullopt, tab)}),
  });
}

// The colour field and the picker belong to frame_color_ and are put into each new row, while the
// error line is made afresh. They appear only for a custom colour; the theme's colour leaves just
// the two-way choice.
QWidget* SettingsDialog::frame_color_row() {
  const Whose whose = FrameColor::whose(working_);
  std::vector<QWidget*> parts;
  if (whose == Whose::Custom) {
    // Shown and hidden in place while the user types, so the box keeps the keyboard.
    auto* bad = ui::controls::small(str(K::settings_bg_color_bad), pal().danger);
    bad->setObjectName(QStringLiteral("frame-color-bad"));
    frame_color_bad_line_ = bad;
    parts.push_back(bad);
    QLineEdit* input = frame_color_->input();
    keep(input);
    auto* box = ui::controls::input_box(input, false);
    box->setFixedSize(110, 28);
    // Qt hides a widget when its parent changes, so a reused field has to be shown again
    // explicitly; the same goes for the picker below.
    input->show();
    parts.push_back(box);
    // The picker shows the colour in effect, also while the user types.
    parts.push_back(keep(frame_color_->picker()));
    frame_color_->picker()->show();
  }
  // The segment number is cast to Whose, so the labels must follow its enumerators. choose() gets
  // working_ directly, hence the changed() call here in place of edit().
  parts.push_back(segmented("frame-color",
                            {str(K::settings_focus_frame_theme), str(K::settings_focus_frame_mine)},
                            static_cast<std::size_t>(whose), [this](std::size_t i) {
                              frame_color_->choose(static_cast<Whose>(i), working_);
                              changed();
                            }));
  auto* row_w = row(str(K::settings_focus_frame_color), std::nullopt, line(parts, 10));
  // Visibility is set only after the line has been built into the row: showing a widget that has
  // no parent would open it as a window of its own. Without a custom colour this drawing made no
  // error line, so one left from earlier is not touched.
  if (frame_color_bad_line_ && whose == Whose::Custom)
    frame_color_bad_line_->setVisible(frame_color_->invalid());
  return row_w;
}

// Both choices cast between segment number and enumerator, so label order matters here as well.
// The connection list is added only when the start kind is a saved connection.
QWidget* SettingsDialog::page_mini() {
  auto* mode = segmented("ui-mode", {str(K::settings_mode_workbench), str(K::settings_mode_mini)},
                         static_cast<std::size_t>(working_.mode), [this](std::size_t i) {
                           edit([i](config::Settings& s) { s.mode = static_cast<UiMode>(i); });
                         });
  const auto& catalogue = store_->connections().connections;
  // Renewed at each drawing for the callback below; an empty catalogue leaves it empty, and
  // front() is then not called.
  first_connection_ =
      catalogue.empty() ? std::nullopt : std::optional<std::uint64_t>(catalogue.front().id);
  auto* opens =
      segmented("mini-startup",
                {str(K::settings_mini_startup_local), str(K::settings_mini_startup_center),
                 str(K::settings_mini_startup_saved)},
                static_cast<std::size_t>(working_.mini_startup.kind), [this](std::size_t i) {
                  // Local and Center reset the id to 0, so a connection named earlier is
                  // forgotten. With connections 7 and 9 in that order, going from 9 to Local and
                  // back to saved yields 7. Choosing saved while it is already set keeps 9.
                  auto& m = working_.mini_startup;
                  if (i == 0) m = {MiniStartup::Kind::Local, 0};
                  if (i == 1) m = {MiniStartup::Kind::Center, 0};
                  // One already named stays, even when it was deleted since; else the first of the
                  // catalogue as last drawn, and with none nothing changes.
                  if (i == 2 && m.kind != MiniStartup::Kind::Connection && first_connection_)
                    m = {MiniStartup::Kind::Connection, *first_connection_};
                  changed();
                });
  const bool saved = working_.mini_startup.kind == MiniStartup::Kind::Connection;
  return column({
      heading(str(K::settings_nav_mini), str(K::settings_mini_sub)),
      card({row(str(K::settings_mini_mode), str(K::settings_mini_mode_sub), mode)}),
      card({row(str(K::settings_mini_startup), str(K::settings_mini_startup_sub), opens),
            saved ? row(str(K::settings_mini_startup_conn), std::nullopt, startup_select())
                  : nullptr}),
  });
}

// Expects the start kind to be a saved connection. An id the store no longer knows gets the "gone"
// label instead of a name, and the setting itself is left alone.
QWidget* SettingsDialog::startup_select() {
  auto* box = new ui::form::SelectBox("mini-startup-conn", 240, pal());
  const auto* named = store_->connections().get(working_.mini_startup.id);
  std::string label = named ? named->name : str(K::settings_mini_startup_gone);
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  box->set_on_toggle([this] { toggle_startup(); });
  // The flag is cleared before changed(), since a redraw that still found it set would open the
  // list again.
  box->set_on_close([this] {
    startup_open_ = false;
    closed_outside(false);
    changed();
  });
  // A function rather than a finished list, so the connections are read from the store whenever it
  // is called. Each pick keeps a copy of the id, not a reference into the catalogue.
  auto entries = [this, weak] {
    std::vector<ui::MenuEntry> out;
    for (const auto& c : store_->connections().connections) {
      const std::uint64_t id = c.id;
      auto pick = std::make_shared<const std::function<void()>>([weak, id] {
        // A pick that arrives after the dialog closed is dropped.
        auto d = weak.lock();
        if (!d) return;
        // Sets the choice and closes the list before the one redraw, which then shows the new name
        // on a closed box.
        d->working_.mini_startup = {MiniStartup::Kind::Connection, id};
        d->startup_open_ = false;
        d->changed();
      });
      out.push_back(ui::MenuEntry::hint(ui::MenuEntry::item(c.name, std::string("server"), pick),
                                        c.short_address()));
    }
    return out;
  };
  box->show_state(label, false, true, entries);
  // An open list opens once the box stands in the window, below it.
  QPointer<ui::form::SelectBox> held = box;
  // Opening is a second step after the closed state set above. The redraw may have replaced the
  // box by then, which the QPointer detects.
  if (startup_open_)
    after_placing([held, label, entries] {
      if (held) held->show_state(label, true, true, entries);
    });
  return box;
}

}  // namespace tarnwick::settings
