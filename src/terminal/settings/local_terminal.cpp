// The Local terminals page: the detected shells and the user's own profiles in the order the
// user chose, the default badge, and the form that writes an own profile.

#include <QBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "session/local_profiles.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/rail/rail.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/glyph.hpp"
#include "terminal/settings/local_terminal.hpp"
#include "terminal/settings/rail_drag.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;
namespace local = session::local;

// The list is worked out anew at each call from the shells reported now and the working copy, so
// unsaved edits show at once. Without a shells callback an empty set of shells is used.
std::vector<local::Profile> SettingsDialog::local_profiles() const {
  const local::Shells shells = env_.shells ? env_.shells() : local::Shells{};
  return local::all(shells, working_.local_terminal);
}

// Both positions refer to the whole list as the page shows it, hidden profiles included. A drop
// that changes nothing causes no redraw.
void SettingsDialog::move_profile(std::size_t from, std::size_t to) {
  std::vector<std::string> ids;
  for (const auto& p : local_profiles()) ids.push_back(p.id);
  if (local_terminal::move_profile(working_.local_terminal, ids, from, to)) changed();
}

// The arguments select the use: neither for a blank form, only `source` for a copy, only `editing`
// to edit the profile with that id. If that id is no longer listed, the form opens blank but keeps
// the id. A form already open is replaced along with its typed text.
void SettingsDialog::open_local_form(std::optional<std::string> editing,
                                     std::optional<local::Profile> source) {
  if (!source && editing) {
    for (auto& p : local_profiles()) {
      if (p.id == *editing) {
        // Moving out of the element is fine: the list is a temporary made for this loop.
        source = std::move(p);
        break;
      }
    }
  }
  local_form_ = local_terminal::form_of(std::move(editing), source);
  changed();
}

// On a complaint the form stays open with everything typed and the error set; on success it
// closes. The redraw follows in both cases, to show the error or the new profile.
void SettingsDialog::save_local_form() {
  if (!local_form_) return;
  if (auto error = local_terminal::save_form(*local_form_, working_.local_terminal)) {
    local_form_->error = *error;
  } else {
    local_form_.reset();
  }
  changed();
}

namespace {

// The text inputs write straight into the form: typing redraws nothing, so focus stays put.
using Text = std::string local_terminal::LocalForm::*;

// Each change looks the form up again: a Cancel or a new form may have come in between.
QWidget* form_line(std::optional<local_terminal::LocalForm>& form, Text field,
                   const std::string& id, std::optional<K> hint, bool mono) {
  // The form must be open when the input is built, as its text is read here without a check.
  auto* e = dialogs::input((*form).*field, hint ? std::string(i18n::t(*hint)) : std::string());
  e->setObjectName(QString::fromStdString(id));
  // The handler refers to the dialog's optional, not to the form inside it, so it stays valid when
  // the form is reset or replaced. The optional must outlive the input.
  QObject::connect(e, &QLineEdit::textChanged, e, [&form, field](const QString& t) {
    if (form) (*form).*field = t.toStdString();
  });
  return ui::controls::input_box(e, mono);
}

QWidget* form_lines(std::optional<local_terminal::LocalForm>& form, Text field,
                    const std::string& id, std::optional<K> hint) {
  auto* e = new QPlainTextEdit(QString::fromStdString((*form).*field));
  e->setObjectName(QString::fromStdString(id));
  if (hint) e->setPlaceholderText(QString::fromStdString(std::string(i18n::t(*hint))));
  QFont f = e->font();
  f.setFamily(QStringLiteral("monospace"));
  e->setFont(f);
  // Measured after setFont(), so the height fits the monospace font. With a line spacing of 17 the
  // box is 17 × 4 + 12 = 80 pixels high.
  const int line_h = e->fontMetrics().lineSpacing();
  e->setFixedHeight(line_h * 4 + 12);
  // This signal carries no text, unlike the one of QLineEdit, so the handler reads it from the
  // widget.
  QObject::connect(e, &QPlainTextEdit::textChanged, e, [&form, field, e] {
    if (form) (*form).*field = e->toPlainText().toStdString();
  });
  return e;
}

}  // namespace

// Needs an open form. `f` is used only while building; the handlers go through local_form_ again,
// because the form may be gone by the time they run.
QWidget* SettingsDialog::local_form_view() {
  auto& f = *local_form_;
  std::vector<QWidget*> parts{ui::controls::label(
      str(f.editing ? K::settings_local_form_edit : K::settings_local_form_new), pal().text)};
  auto field = [](K title, QWidget* w) {
    return ui::controls::field(std::string(i18n::t(title)), w, pal());
  };
  parts.push_back(
      field(K::settings_local_name,
            form_line(local_form_, &local_terminal::LocalForm::name, "local-name", {}, false)));
  parts.push_back(field(K::settings_local_command,
                        form_line(local_form_, &local_terminal::LocalForm::command, "local-command",
                                  K::settings_local_command_hint, true)));
  parts.push_back(
      field(K::settings_local_dir, form_line(local_form_, &local_terminal::LocalForm::dir,
                                             "local-dir", K::settings_local_dir_hint, true)));
  parts.push_back(
      field(K::settings_local_env, form_lines(local_form_, &local_terminal::LocalForm::env,
                                              "local-env", K::settings_local_env_hint)));
  parts.push_back(
      field(K::startup_local, form_lines(local_form_, &local_terminal::LocalForm::startup,
                                         "local-startup", K::startup_local_hint)));
  parts.push_back(note(str(K::startup_no_secrets), pal().text_muted));

  auto* grid = new QWidget;
  auto* cells = new QGridLayout(grid);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->setSpacing(4);
  int i = 0;
  for (auto name : rail::TOOL_ICONS) {
    const bool chosen = f.icon == name;
    // Choosing an icon redraws the page to move the highlight. Typed text is not lost, since the
    // inputs have already written it into the form.
    auto* b =
        button("local-icon-" + std::string(name), chosen ? ui::Btn::Secondary : ui::Btn::Ghost, "",
               [this, n = std::string(name)] {
                 if (!local_form_) return;
                 local_form_->icon = n;
                 changed();
               });
    auto* l = new QHBoxLayout(b);
    l->setContentsMargins(6, 0, 6, 0);
    l->addWidget(glyph(name, chosen ? pal().accent : pal().text_secondary, 16));
    b->setFixedSize(32, 28);
    // Twelve icons to a row: number 13 lands in row 1, column 1, both counted from 0.
    cells->addWidget(b, i / 12, i % 12);
    ++i;
  }
  parts.push_back(field(K::settings_local_icon, grid));
  if (f.error) {
    auto* e = ui::controls::small(str(*f.error), pal().danger);
    e->setObjectName(QStringLiteral("local-form-error"));
    parts.push_back(e);
  }
  auto* buttons = line({button("local-form-save", ui::Btn::Primary, str(K::form_save),
                               [this] { save_local_form(); }),
                        button("local-form-cancel", ui::Btn::Ghost, str(K::form_cancel), [this] {
                          // Dropping the form is enough to cancel, as typing never touched the
                          // working copy.
                          local_form_.reset();
                          changed();
                        })});
  parts.push_back(buttons);
  auto* panel = card({column(parts, 10)});
  panel->setObjectName(QStringLiteral("local-form"));
  return panel;
}

// Builds one row per profile, then the open form if there is one, then the tools. The loop
// position `i` names the widgets and is also what a drag refers to, so rows must keep the order of
// local_profiles().
QWidget* SettingsDialog::page_local() {
  const auto list = local_profiles();
  const local::Shells shells = env_.shells ? env_.shells() : local::Shells{};
  const auto def = local::default_profile(shells, working_.local_terminal);
  std::vector<QWidget*> rows;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& p = list[i];
    const std::string n = std::to_string(i);
    // There may be no default profile; then no row gets the badge.
    const bool is_default = def && def->id == p.id;
    const auto text_color = p.hidden ? pal().text_muted : pal().text;
    std::vector<QWidget*> name_line{
        glyph(local::icon_static(p.icon), p.hidden ? pal().text_muted : pal().text, 16),
        ui::controls::label(p.name, text_color)};
    if (is_default) {
      auto* badge = ui::controls::small(str(K::local_default), pal().accent);
      badge->setObjectName(QString::fromStdString("local-badge-default-" + n));
      name_line.push_back(badge);
    }
    if (p.detected)
      name_line.push_back(ui::controls::small(str(K::settings_local_found), pal().text_muted));
    auto* name_row = line(name_line, 6);
    static_cast<QBoxLayout*>(name_row->layout())->addStretch(1);
    auto* command = ui::controls::mono(p.command, pal().text_muted);
    command->set_elide(true);
    std::vector<QWidget*> cells{glyph("grip", pal().text_muted, 14),
                                column({name_row, command}, 2)};
    // The profile that is already the default and hidden ones get no button to make them the
    // default.
    if (!is_default && !p.hidden) {
      cells.push_back(button("local-default-" + n, ui::Btn::Ghost,
                             str(K::settings_local_set_default), [this, id = p.id] {
                               // The handlers hold the id by value, because the list is local to
                               // this call and gone by the time of a click.
                               working_.local_terminal.default_profile = id;
                               changed();
                             }));
    }
    // Passing the profile without an id to edit makes this a copy, which is saved under a new id.
    // Detected shells can be copied too.
    cells.push_back(button("local-copy-" + n, ui::Btn::Ghost, str(K::settings_local_copy),
                           [this, p] { open_local_form(std::nullopt, p); }));
    if (!p.detected) {
      cells.push_back(button("local-edit-" + n, ui::Btn::Ghost, str(K::settings_local_edit),
                             [this, id = p.id] { open_local_form(id, std::nullopt); }));
      cells.push_back(button("local-del-" + n, ui::Btn::Ghost, str(K::settings_local_delete),
                             [this, id = p.id] {
                               local_terminal::delete_profile(working_.local_terminal, id);
                               changed();
                             }));
    } else {
      // The switch shows the opposite of `hidden`. Its handler flips the stored state instead of
      // setting a given one, so it must run once per click.
      cells.push_back(toggle("local-show-" + n, !p.hidden, [this, id = p.id] {
        local_terminal::toggle_profile(working_.local_terminal, id);
        changed();
      }));
    }
    auto* r = line(cells);
    // Cell 1 is the name and command, after the grip; it takes the spare width and keeps the
    // buttons at the right edge.
    static_cast<QBoxLayout*>(r->layout())->setStretch(1, 1);
    r->setObjectName(QString::fromStdString("local-row-" + n));
    // The payload carries the row's position as text, not the profile's id.
    rail_drag::source(
        r, rail_drag::Payload{rail_drag::Kind::Profile, n, p.name, local::icon_static(p.icon)});
    // The position is turned back into a number here: dropping row 0 on row 2 calls
    // move_profile(0, 2).
    rail_drag::target(r, rail_drag::Kind::Profile, [this, i](const rail_drag::Payload& dragged) {
      move_profile(std::stoul(dragged.id), i);
    });
    rows.push_back(r);
  }
  std::vector<QWidget*> parts{heading(str(K::settings_nav_local), str(K::settings_local_sub))};
  if (!rows.empty()) parts.push_back(card(rows));
  if (local_form_) parts.push_back(local_form_view());
  std::vector<QWidget*> tools;
  // The add button is absent while a form is open, but Copy and Edit in the rows stay and replace
  // that form.
  if (!local_form_) {
    tools.push_back(button("local-add", ui::Btn::Secondary, str(K::settings_local_add),
                           [this] { open_local_form(std::nullopt, std::nullopt); }));
  }
  tools.push_back(button("local-rescan", ui::Btn::Ghost, str(K::settings_local_rescan), [this] {
    // The new search comes before changed(), so the rebuilt page asks for the shells after it.
    if (env_.look_again) env_.look_again();
    changed();
  }));
  tools.push_back(ui::controls::help_tip("local-help", {{str(K::settings_local_help)}}, pal()));
  auto* bottom = line(tools);
  // The layout takes ownership of the spacer.
  bottom->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
  parts.push_back(bottom);
  return column(parts);
}

}  // namespace tarnwick::settings
