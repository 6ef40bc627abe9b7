// The Shortcuts page: every bindable command by group with its key caps, the filter, "Clear all",
// the Windows Terminal preset, the fixed keys, and the recording of a key for one row.

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>

#include "terminal/commands/key_gate.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/keys.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;

namespace {

// Sits in front of every widget's key handling while a row records, so Tab moves no focus, Enter
// presses no button and Escape does not close the dialog: the key goes to the row instead.
class KeyRecorder final : public QObject {
 public:
  // Installed on the application object, the filter sees events before the widget they are meant
  // for. The dialog owns this object through key_recorder_, so it is held weakly here: a shared
  // pointer back would keep both alive for good.
  explicit KeyRecorder(std::weak_ptr<SettingsDialog> dialog) : dialog_(std::move(dialog)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const auto type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto d = dialog_.lock();
    // With no row recording, the keys pass untouched, which lets the filter stay installed between
    // recordings.
    if (!d || !d->keys_state().recording) return false;
    // Accepting the override keeps window shortcuts from firing; the key press follows.
    if (type == QEvent::ShortcutOverride) {
      // Nothing is recorded at this stage. The same key arrives again as a KeyPress, and a
      // recording that ended here would let that press through to the focused widget.
      event->accept();
      return true;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Repeats of a held key are swallowed but not recorded, so only a fresh press can bind.
    if (key->isAutoRepeat()) return true;
    // True for every outcome but NotRecording, so a refused key or a lone modifier does not reach
    // the widget either.
    return d->record(commands::keystroke_of(*key));
  }

 private:
  std::weak_ptr<SettingsDialog> dialog_;
};

struct Fixed {
  const char* keys;
  K text;
};
// Shown for information only: these rows have no buttons and take no part in the key map or the
// filter.
constexpr Fixed kFixed[] = {
    {"Ctrl+Shift+C / V", K::keys_fixed_copy_paste},
    {"Ctrl+S", K::keys_fixed_editor_save},
    {"Ctrl+F", K::keys_fixed_editor_find},
    {"F2 / F5 / Delete", K::keys_fixed_files},
    {"Backspace / Ctrl+A", K::keys_fixed_files_nav},
    {"Enter / Esc", K::keys_fixed_reconnect},
    {"Ctrl+Wheel", K::keys_fixed_zoom},
};

// The first item takes the spare width, which pushes the buttons after it to the far edge. The
// cast is unchecked, so the row must have a box layout, as the ones from line() do.
QWidget* stretch_first(QWidget* row) {
  static_cast<QBoxLayout*>(row->layout())->setStretch(0, 1);
  return row;
}

}  // namespace

// A lone modifier leaves the state as it was, so it needs no redraw. A refused key does need one,
// since it leaves a note on the row.
bool SettingsDialog::record(const commands::Keystroke& stroke) {
  const auto r = keys::record(keys_, working_.keys, stroke);
  if (r == keys::Recorded::NotRecording) return false;
  if (r != keys::Recorded::Waiting) changed();
  return true;
}

QWidget* SettingsDialog::page_keys() {
  // Made at the first drawing and used again after that, so redrawing the page does not stack up
  // filters.
  if (!key_recorder_) key_recorder_ = std::make_unique<KeyRecorder>(weak_from_this());
  auto& keymap = working_.keys;
  const std::string filter = keys_filter_ ? keys_filter_->text().toStdString() : std::string();

  // The line edit is a member used again by each drawing, while the rows around it are built anew
  // from its text.
  keys_filter_->setObjectName(QStringLiteral("keys-filter"));
  keep(keys_filter_);
  auto* search = ui::controls::input_box(keys_filter_, false);
  keys_filter_->show();
  search->setMinimumWidth(220);
  std::vector<QWidget*> tools;
  auto* preset = button("keys-preset-wt", ui::Btn::Secondary, str(K::keys_preset_wt), [this] {
    keys::press_preset(keys_, working_.keys);
    changed();
  });
  ui::fit::set_tip(*preset, QString::fromStdString(str(K::keys_preset_wt_tip)));
  tools.push_back(preset);
  // Stale ids alone do not bring up the button: clear_all removes only bindings of table commands,
  // so a click would change nothing.
  if (keys::any_bound(keymap)) {
    tools.push_back(button("keys-clear-all", ui::Btn::Ghost, str(K::keys_clear_all), [this] {
      keys::clear_all(keys_, working_.keys);
      changed();
    }));
  }
  std::vector<QWidget*> parts{heading(str(K::settings_nav_keys), str(K::keys_sub)),
                              toolbar(search, line(tools))};

  // The question and the result share one place and one object name. press_preset drops the old
  // result when it asks, and apply_preset drops the question when it is done.
  if (keys_.preset_confirm) {
    auto* ask = ui::controls::small(
        i18n::tf(K::keys_preset_replace, {{"n", std::to_string(*keys_.preset_confirm)}}),
        pal().amber);
    ask->setObjectName(QStringLiteral("keys-preset-line"));
    parts.push_back(stretch_first(
        line({ask,
              button("keys-preset-cancel", ui::Btn::Ghost, str(K::form_cancel),
                     [this] {
                       keys::cancel_preset(keys_);
                       changed();
                     }),
              button("keys-preset-apply", ui::Btn::Primary, str(K::keys_preset_apply), [this] {
                keys::apply_preset(keys_, working_.keys);
                changed();
              })})));
  } else if (keys_.preset_done) {
    auto* done = ui::controls::small(
        i18n::tf(K::keys_preset_done, {{"n", std::to_string(*keys_.preset_done)}}),
        pal().text_muted);
    done->setObjectName(QStringLiteral("keys-preset-line"));
    parts.push_back(done);
  }

  // Counts the visible rows across all groups, so names such as key-set-1 move with the filter:
  // the first match is number 1 whatever command it is. Only the row's own name, key-row- and the
  // id, stays with the command.
  int number = 0;
  bool any_group = false;
  // Groups are drawn in the order 0 to 6. A command with a higher group number would not appear
  // until this bound is raised.
  for (std::uint8_t g = 0; g < 7; ++g) {
    std::vector<QWidget*> rows;
    for (const auto& c : commands::table()) {
      if (c.group != g || !keys::command_matches(c, filter, keymap)) continue;
      ++number;
      const std::string id(c.id);
      const std::string n = std::to_string(number);
      std::vector<QWidget*> main{ui::controls::label(std::string(i18n::t(c.title)), pal().text)};
      auto bound = keymap.find(id);
      // The recording row shows the prompt and a cancel button in place of its caps. Its old
      // binding is still in the map and comes back into view on cancel.
      if (keys_.recording == id) {
        auto* press = ui::controls::small(str(K::keys_press), pal().accent);
        press->setObjectName(QStringLiteral("key-press-%1").arg(number));
        main.push_back(press);
        main.push_back(button("key-cancel-" + n, ui::Btn::Ghost, str(K::form_cancel), [this] {
          keys::cancel(keys_);
          changed();
        }));
      } else {
        // The id is copied into the handler, since the click comes after this pass of the loop has
        // ended.
        auto start = [this, id] {
          keys::start(keys_, id);
          changed();
        };
        if (bound == keymap.end()) {
          main.push_back(ui::controls::small(str(K::keys_none), pal().text_muted));
          main.push_back(button("key-set-" + n, ui::Btn::Ghost, str(K::keys_set), start));
        } else {
          std::vector<QWidget*> caps;
          for (auto& cap : keys::key_caps(bound->second.label()))
            caps.push_back(ui::controls::kbd(cap, pal()));
          auto* cap_line = line(caps, 4);
          cap_line->setObjectName(QStringLiteral("key-caps-%1").arg(number));
          main.push_back(cap_line);
          main.push_back(button("key-set-" + n, ui::Btn::Ghost, str(K::keys_change), start));
          main.push_back(button("key-clear-" + n, ui::Btn::Ghost, str(K::keys_clear), [this, id] {
            keys::clear(keys_, working_.keys, id);
            changed();
          }));
        }
      }
      std::vector<QWidget*> lines{stretch_first(line(main))};
      // By now the recording has ended, so the row above still shows the binding it had before.
      // Nothing in the map changes until one of the two buttons is pressed.
      if (keys_.clash && keys_.clash->command == id) {
        // record reports clashes with table commands only, so the bare id is just a fallback for
        // the title.
        const auto* other = commands::find(keys_.clash->other);
        auto* text = ui::controls::small(
            i18n::tf(K::keys_clash,
                     {{"key", keys_.clash->combo.label()},
                      {"name", other ? std::string(i18n::t(other->title)) : keys_.clash->other}}),
            pal().amber);
        text->setObjectName(QStringLiteral("key-clash-%1").arg(number));
        lines.push_back(stretch_first(
            line({text,
                  button("key-move-" + n, ui::Btn::Secondary, str(K::keys_move),
                         [this] {
                           keys::use_clash_here(keys_, working_.keys);
                           changed();
                         }),
                  button("key-keep-" + n, ui::Btn::Ghost, str(K::form_cancel), [this] {
                    keys::keep_clash(keys_);
                    changed();
                  })})));
      }
      // Both fields are checked because assign sets key_note_for even when there is no warning to
      // show.
      if (keys_.key_note && keys_.key_note_for == id) {
        auto* note_text = note(*keys_.key_note, pal().text_secondary);
        note_text->setObjectName(QStringLiteral("key-note-%1").arg(number));
        lines.push_back(note_text);
      }
      auto* r = column(lines, 4);
      r->setObjectName(QString::fromStdString("key-row-" + id));
      rows.push_back(r);
    }
    // A group with no match under the filter loses its title as well as its card.
    if (rows.empty()) continue;
    any_group = true;
    parts.push_back(
        ui::controls::small(std::string(i18n::t(commands::group_title(g))), pal().text_muted));
    parts.push_back(card(rows));
  }
  if (!any_group) {
    auto* none = ui::controls::small(str(K::keys_none_found), pal().text_muted);
    none->setObjectName(QStringLiteral("keys-none-found"));
    parts.push_back(none);
  }

  std::vector<QWidget*> fixed{ui::controls::small(str(K::keys_fixed_title), pal().text)};
  for (const auto& f : kFixed) {
    auto* keys_text = ui::controls::mono(f.keys, pal().text_secondary);
    // One width for all the key texts lines up the descriptions in a second column.
    keys_text->setFixedWidth(160);
    // What the keys do wraps beside them; the keys stay on one line.
    auto* pair = line({keys_text, note(str(f.text), pal().text)});
    // Item 1 is the description; it gets the rest of the width to wrap in.
    static_cast<QBoxLayout*>(pair->layout())->setStretch(1, 1);
    fixed.push_back(pair);
  }
  fixed.push_back(note(str(K::keys_ime_note), pal().text_muted));
  auto* rule = new QFrame;
  rule->setFrameShape(QFrame::HLine);
  parts.push_back(rule);
  parts.push_back(column(fixed, 6));
  return column(parts);
}

}  // namespace tarnwick::settings
