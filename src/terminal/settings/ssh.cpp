// The SSH page (timeouts, keepalive, terminal type, old algorithms, reconnecting) and its
// terminal type chooser.

#include <algorithm>
#include <array>

#include <QPointer>

#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/select_box.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;

namespace {

constexpr std::array<std::string_view, 7> kTermPresets{
    "xterm-256color", "xterm", "screen-256color", "tmux-256color", "vt220", "vt100", "linux"};

}  // namespace

// Presets come first in their fixed order, then the current value if no preset equals it exactly.
// "xterm" gives seven choices, "XTERM" gives eight with itself last. The current value is
// therefore in the list exactly once.
std::vector<std::string> term_choices(const std::string& current) {
  std::vector<std::string> out(kTermPresets.begin(), kTermPresets.end());
  // A value of the user's own (also one that differs from a preset only in case) stays offered.
  if (std::find(out.begin(), out.end(), current) == out.end()) out.push_back(current);
  return out;
}

QWidget* SettingsDialog::page_ssh() {
  const auto& ssh = working_.ssh;
  const std::string seconds = str(K::settings_unit_seconds);
  // Zero means no keepalive. It selects the other note and is passed to the slider for the
  // maximum, which has no effect without an interval.
  const bool no_keepalive = ssh.keepalive == 0;
  // The note shows interval times maximum: 15 seconds and 4 tries give 60. Widening to 64 bits
  // before multiplying keeps large values from wrapping in a narrower type.
  const std::string note_text =
      no_keepalive
          ? str(K::settings_keepalive_none_note)
          : i18n::tf(K::settings_keepalive_note,
                     {{"secs", std::to_string(std::uint64_t{ssh.keepalive} * ssh.keepalive_max)}});
  auto* keepalive_note = note(note_text, pal().text_muted);
  keepalive_note->setObjectName(QStringLiteral("keepalive-note"));
  // Flips the value found in the settings when the click arrives, not the one the switch was drawn
  // with.
  auto* legacy = toggle("legacy-algorithms", ssh.legacy_algorithms, [this] {
    edit([](config::Settings& s) { s.ssh.legacy_algorithms = !s.ssh.legacy_algorithms; });
  });
  // Stays null while old algorithms are off, and the column receives it as it is.
  QWidget* warn = nullptr;
  if (ssh.legacy_algorithms) {
    warn = note(str(K::settings_legacy_on_warn), pal().danger);
    warn->setObjectName(QStringLiteral("legacy-warn"));
  }
  auto* reconnect = toggle("auto-reconnect", working_.terminal.auto_reconnect, [this] {
    edit([](config::Settings& s) { s.terminal.auto_reconnect = !s.terminal.auto_reconnect; });
  });
  return column({
      heading(str(K::settings_nav_ssh), str(K::settings_ssh_sub)),
      card({slider_row(Knob::ConnectTimeout, str(K::settings_connect_timeout),
                       str(K::settings_connect_timeout_hint), seconds, false),
            slider_row(Knob::Keepalive, str(K::settings_keepalive), str(K::settings_keepalive_hint),
                       seconds, false),
            column({slider_row(Knob::KeepaliveMax, str(K::settings_keepalive_max), std::nullopt,
                               str(K::settings_unit_times), no_keepalive),
                    keepalive_note},
                   4),
            row(str(K::settings_term), str(K::settings_term_hint), term_select()),
            column({row(str(K::settings_legacy), str(K::settings_legacy_hint), legacy), warn}, 4)}),
      card({row(str(K::settings_auto_reconnect), str(K::settings_auto_reconnect_sub), reconnect)}),
  });
}

// Builds the box closed, then opens it in a later step if term_open_ is set. The flag lives in the
// dialog, so an open list survives a rebuild of the page.
QWidget* SettingsDialog::term_select() {
  auto* box = new ui::form::SelectBox("term-select", 220, pal());
  box->set_on_toggle([this] { toggle_term(); });
  // The flag is cleared before changed(), since a box built while it is still set would open
  // again.
  box->set_on_close([this] {
    // Recorded, so the click that belongs to this press does not open the list again.
    term_open_ = false;
    closed_outside(true);
    changed();
  });
  // The entry callbacks can be held by the list, so they keep a weak pointer. A strong one could
  // keep the dialog alive through its own widgets.
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  const std::string current = working_.ssh.term;
  auto entries = [weak, current] {
    std::vector<ui::MenuEntry> out;
    for (const auto& name : term_choices(current)) {
      // A pick after the dialog is gone does nothing. Otherwise the value is stored and the list
      // marked closed before the redraw, which reads both.
      auto pick = std::make_shared<const std::function<void()>>([weak, name] {
        auto d = weak.lock();
        if (!d) return;
        d->working_.ssh.term = name;
        d->term_open_ = false;
        d->changed();
      });
      out.push_back(ui::form::select_item(name, name == current, pick));
    }
    return out;
  };
  box->show_state(current, false, true, entries);
  // An open list opens once the box stands in the window, below it.
  QPointer<ui::form::SelectBox> held = box;
  if (term_open_)
    after_placing([held, current, entries] {
      // The box may be destroyed by another rebuild before this runs; the guarded pointer is then
      // null and nothing opens.
      if (held) held->show_state(current, true, true, entries);
    });
  return box;
}

}  // namespace tarnwick::settings
