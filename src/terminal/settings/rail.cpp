// The Toolbars & title bar page: both rails with their rows, the web button form, and the two
// title-bar lists. Every control edits the working copy through the page's rules.

#include <QBoxLayout>
#include <QLineEdit>

#include "terminal/dialogs/modal.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/glyph.hpp"
#include "terminal/settings/rail.hpp"
#include "terminal/settings/rail_drag.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;
using config::settings::Side;
using rail_page::TitleList;

namespace {

// Gives one cell of a row the spare width and returns the row, so the call can wrap line() inside
// a larger expression. The row must have a QBoxLayout, since the cast is not checked.
QWidget* stretch(QWidget* row, int index) {
  static_cast<QBoxLayout*>(row->layout())->setStretch(index, 1);
  return row;
}

// Seeds the id of a new web button through save_form(). A clock set before the epoch gives a
// negative count, which becomes 0 here instead of wrapping to a huge unsigned number.
std::uint64_t nanos_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto n = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

struct TitleItem {
  std::string_view id;
  K label;
  std::string_view icon;
};
// The ids must equal those title_rows() returns, because titlebar_list() looks each row up here
// and leaves out a row without a match.
constexpr TitleItem kTitleItems[] = {
    {"portable", K::titlebar_item_portable, "box"},
    {"search", K::titlebar_item_search, "search"},
    {"rail-left", K::titlebar_item_rail_left, "panel-left"},
    {"rail-right", K::titlebar_item_rail_right, "panel-right"},
    {"mode", K::titlebar_item_mode, "mini"},
    {"settings", K::titlebar_item_settings, "nut"},
    {"lock", K::titlebar_item_lock, "lock"},
};

// Returns a pointer into the static table, which stays valid, or null for an unknown id.
const TitleItem* title_item(std::string_view id) {
  for (const auto& t : kTitleItems)
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace

// Without a button the form starts as a new one; with a button it edits that one. A form already
// open is replaced together with its unsaved text.
void SettingsDialog::open_rail_form(std::optional<config::settings::RailButton> button) {
  rail_form_ = rail_page::form_of(button);
  changed();
}

void SettingsDialog::save_rail_form() {
  if (!rail_form_) return;
  // A refused save keeps the form, now with `missing` set, so rail_form_view() can show the
  // message. The form is dropped only once the rail has taken the button.
  if (rail_page::save_form(*rail_form_, working_.rail, nanos_now())) rail_form_.reset();
  changed();
}

// Builds one rail's card: a header with the rail's own switch, then a row for each entry from
// rail_page::rows(). Handlers capture ids, sides and positions by value and go back to
// working_.rail when they run, so they hold nothing that lives only during this build.
QWidget* SettingsDialog::rail_list(Side side) {
  auto& r = working_.rail;
  const bool left = side == Side::Left;
  const std::string word = left ? "left" : "right";
  // No extension registry reaches the dialog yet: no extension tools are offered.
  const std::vector<rail::Manifest> manifests;
  const std::vector<std::string> tool_ids;

  auto* header =
      stretch(line({ui::controls::label(str(left ? K::settings_rail_left : K::settings_rail_right),
                                        pal().text),
                    ui::controls::small(str(K::settings_rail_show), pal().text_muted),
                    toggle("rail-show-" + word, left ? r.show_left : r.show_right,
                           [this, left] {
                             auto& rr = working_.rail;
                             (left ? rr.show_left : rr.show_right) ^= true;
                             changed();
                           })}),
              0);
  std::vector<QWidget*> rows{header};
  for (const auto& row : rail_page::rows(r, side, manifests, tool_ids)) {
    const auto fg = row.hidden ? pal().text_muted : pal().text;
    std::vector<QWidget*> cells{glyph("grip", pal().text_muted, 14)};
    // Both branches add exactly one cell, which keeps the text column at index 2 for the stretch
    // below. The rule is 20 wide with margins of 2 on each side, which leaves the 16 of the
    // stroke, the same size as an icon.
    if (row.separator) {
      auto* rule = new QWidget;
      rule->setFixedSize(20, 16);
      auto* l = new QHBoxLayout(rule);
      l->setContentsMargins(2, 0, 2, 0);
      auto* stroke = new QFrame;
      stroke->setFrameShape(QFrame::HLine);
      stroke->setFixedWidth(16);
      l->addWidget(stroke);
      cells.push_back(rule);
    } else {
      cells.push_back(glyph(row.icon, row.hidden ? pal().text_muted : pal().text_secondary, 16));
    }
    std::vector<QWidget*> text{ui::controls::label(row.label, fg)};
    if (row.subtitle) {
      auto* sub = ui::controls::small(*row.subtitle, pal().text_muted);
      sub->set_elide(true);
      text.push_back(sub);
    }
    cells.push_back(column(text, 2));
    if (row.custom) {
      // The edit handler gets its own copy of the button, since a pointer into the rail might not
      // outlive a later change to it.
      std::optional<config::settings::RailButton> b;
      if (const auto* found = r.button(row.id)) b = *found;
      cells.push_back(button("rail-edit-" + row.id, ui::Btn::Ghost, str(K::settings_rail_edit),
                             [this, b] { open_rail_form(b); }));
      cells.push_back(button("rail-del-" + row.id, ui::Btn::Ghost, str(K::settings_rail_delete),
                             [this, id = b ? b->id : std::string()] {
                               working_.rail.remove_button(id);
                               changed();
                             }));
    } else if (row.numbered) {
      cells.push_back(button("rail-del-" + row.id, ui::Btn::Ghost, str(K::settings_rail_delete),
                             [this, id = row.id] {
                               working_.rail.remove_separator(id);
                               changed();
                             }));
    }
    cells.push_back(toggle("rail-show-" + row.id, !row.hidden, [this, id = row.id] {
      rail_page::toggle_hidden(working_.rail, id);
      changed();
    }));
    auto* w = stretch(line(cells), 2);
    w->setObjectName(QString::fromStdString("rail-row-" + row.id));
    // Each row is both a source and a target. The payload carries the item's id but not its rail,
    // and the target supplies the side, so one drop handler covers moves within a rail and across
    // to the other.
    rail_drag::source(w,
                      rail_drag::Payload{rail_drag::Kind::RailItem, row.id, row.label, row.icon});
    rail_drag::target(w, rail_drag::Kind::RailItem,
                      [this, side, position = row.position](const rail_drag::Payload& p) {
                        rail_page::drop_on_row(working_.rail, p.id, side, position, {});
                        changed();
                      });
    rows.push_back(w);
  }
  // The header is already in the list, so a size of one means the rail has no rows. The
  // placeholder gives an empty rail some height to drop on.
  if (rows.size() == 1) {
    auto* empty = ui::controls::small(std::string(i18n::t(K::rail_empty)), pal().text_muted);
    empty->setFixedHeight(40);
    rows.push_back(empty);
  }
  auto* c = card(rows);
  c->setObjectName(QString::fromStdString("rail-list-" + word));
  // Takes the drops that no row handles, such as those on the header or the placeholder, and puts
  // the item at the end of this rail.
  rail_drag::target(c, rail_drag::Kind::RailItem, [this, side](const rail_drag::Payload& p) {
    rail_page::drop_on_card(working_.rail, p.id, side, {});
    changed();
  });
  return c;
}

// Call only while rail_form_ is set, as page_rail() does; it is dereferenced at once.
QWidget* SettingsDialog::rail_form_view() {
  auto& f = *rail_form_;
  auto* name = dialogs::input(f.name, str(K::settings_rail_label_hint));
  name->setObjectName(QStringLiteral("rail-name"));
  // Typing goes straight into the form state and does not call changed(). The test is needed
  // because the form may be reset while this field still exists. With the field as context object,
  // the connection ends when the field is destroyed.
  QObject::connect(name, &QLineEdit::textChanged, name, [this](const QString& t) {
    if (rail_form_) rail_form_->name = t.toStdString();
  });
  auto* url = dialogs::input(f.url, str(K::settings_rail_url_hint));
  url->setObjectName(QStringLiteral("rail-url"));
  QObject::connect(url, &QLineEdit::textChanged, url, [this](const QString& t) {
    if (rail_form_) rail_form_->url = t.toStdString();
  });
  auto* grid = new QWidget;
  auto* cells = new QGridLayout(grid);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->setSpacing(6);
  int i = 0;
  for (auto icon : rail::TOOL_ICONS) {
    const bool chosen = f.icon == icon;
    auto* b = button("rail-icon-" + std::string(icon), chosen ? ui::Btn::Secondary : ui::Btn::Ghost,
                     "", [this, n = std::string(icon)] {
                       if (!rail_form_) return;
                       rail_form_->icon = n;
                       // Unlike typing, picking an icon alters how the grid looks, since the
                       // chosen button has another style and glyph colour, so this handler does
                       // call changed().
                       changed();
                     });
    auto* l = new QHBoxLayout(b);
    l->setContentsMargins(7, 0, 7, 0);
    l->addWidget(glyph(icon, chosen ? pal().text : pal().text_secondary, 16));
    // The glyph's 16 plus the two side margins of 7 make up the width of 30.
    b->setFixedSize(30, 30);
    // Twelve icons to a line: icon 13, counted from 0, goes to row 1, column 1.
    cells->addWidget(b, i / 12, i % 12);
    ++i;
  }
  std::vector<QWidget*> parts{
      ui::controls::label(str(f.editing ? K::settings_rail_form_edit : K::settings_rail_form_new),
                          pal().text),
      ui::controls::field(str(K::settings_rail_label), ui::controls::input_box(name, false), pal()),
      ui::controls::field(str(K::settings_rail_url), ui::controls::input_box(url, true), pal()),
      ui::controls::field(str(K::settings_rail_icon), grid, pal())};
  if (f.missing) {
    auto* m = ui::controls::small(str(K::settings_rail_missing), pal().danger);
    m->setObjectName(QStringLiteral("rail-missing"));
    parts.push_back(m);
  }
  parts.push_back(line(
      {button("rail-form-save", ui::Btn::Primary, str(K::form_save), [this] { save_rail_form(); }),
       button("rail-form-cancel", ui::Btn::Ghost, str(K::form_cancel), [this] {
         // Cancel drops only the form. working_.rail has not been touched up to here, because the
         // form writes to it on a successful save.
         rail_form_.reset();
         changed();
       })}));
  auto* panel = card({column(parts, 12)});
  panel->setObjectName(QStringLiteral("rail-form"));
  return panel;
}

// Builds the card of one title-bar list. Rows that are off stay visible in muted colours so they
// can be switched on again, but they cannot be dragged and take no drops.
QWidget* SettingsDialog::titlebar_list(TitleList list) {
  const bool mini = list == TitleList::Mini;
  const std::string word = mini ? "mini" : "bench";
  std::vector<QWidget*> rows{ui::controls::label(
      str(mini ? K::settings_titlebar_mini : K::settings_titlebar_workbench), pal().text)};
  // Counts only the rows that are on, since a move works on the order of the shown items. The
  // third row that is on passes 2 as its target index.
  std::size_t index = 0;
  for (const auto& row : rail_page::title_rows(working_.titlebar, list)) {
    const auto* item = title_item(row.id);
    if (!item) continue;
    // In the mini list the mode item shows the workbench glyph, in the workbench list the mini
    // glyph from the table.
    const std::string_view icon = row.id == "mode" && mini ? "workbench" : item->icon;
    const std::string label = str(item->label);
    auto* w = stretch(line({glyph("grip", row.on ? pal().text_muted : pal().border, 14),
                            glyph(icon, row.on ? pal().text_secondary : pal().text_muted, 16),
                            ui::controls::label(label, row.on ? pal().text : pal().text_muted),
                            toggle("title-show-" + word + "-" + row.id, row.on,
                                   [this, list, id = row.id] {
                                     rail_page::toggle_title_item(working_.titlebar, list, id);
                                     changed();
                                   })}),
                      2);
    w->setObjectName(QString::fromStdString("title-row-" + word + "-" + row.id));
    if (row.on) {
      // Each list has its own kind, and a target refuses other kinds, so an item cannot be dragged
      // from one list into the other.
      const auto kind = mini ? rail_drag::Kind::TitleMini : rail_drag::Kind::TitleBench;
      rail_drag::source(w, rail_drag::Payload{kind, row.id, label, std::string(icon)});
      rail_drag::target(w, kind, [this, list, at = index](const rail_drag::Payload& p) {
        rail_page::move_title_item(working_.titlebar, list, p.id, at);
        changed();
      });
      ++index;
    }
    rows.push_back(w);
  }
  return card(rows);
}

QWidget* SettingsDialog::page_rail() {
  std::vector<QWidget*> parts{heading(str(K::settings_nav_rail), str(K::settings_rail_sub)),
                              rail_list(Side::Left), rail_list(Side::Right)};
  // The open form stands below both rails, and the add button is left out meanwhile. Each row's
  // edit button stays usable and replaces the form's content.
  if (rail_form_) parts.push_back(rail_form_view());
  std::vector<QWidget*> tools;
  if (!rail_form_) {
    tools.push_back(button("rail-add", ui::Btn::Secondary, str(K::settings_rail_add),
                           [this] { open_rail_form(std::nullopt); }));
  }
  tools.push_back(
      button("rail-add-line", ui::Btn::Secondary, str(K::settings_rail_add_line), [this] {
        // A new line goes to the right rail; from there it can be dragged to the left one.
        working_.rail.add_separator(Side::Right);
        changed();
      }));
  auto* reset = button("rail-reset", ui::Btn::Ghost, str(K::settings_rail_reset), [this] {
    // Restoring goes through a rule of its own and not a plain assignment, because the user's web
    // buttons have to survive it.
    rail_page::restore_defaults(working_.rail);
    changed();
  });
  // Comparing with a freshly built Rail shows whether anything differs from the defaults; the
  // button is dimmed when nothing does.
  if (working_.rail == config::settings::Rail{}) dim(reset, 0.5);
  tools.push_back(reset);
  auto* tool_row = line(tools);
  // The spacer takes the leftover width, so the buttons stay together at the left.
  tool_row->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
  parts.push_back(tool_row);

  parts.push_back(titlebar_list(TitleList::Workbench));
  parts.push_back(titlebar_list(TitleList::Mini));
  auto* title_reset = button("titlebar-reset", ui::Btn::Ghost, str(K::settings_rail_reset), [this] {
    // The title bar only arranges a fixed set of items and has nothing of the user's to keep, so
    // assigning a default value is enough.
    working_.titlebar = config::settings::TitleBar{};
    changed();
  });
  if (working_.titlebar == config::settings::TitleBar{}) dim(title_reset, 0.5);
  parts.push_back(
      stretch(line({note(str(K::settings_titlebar_fixed), pal().text_muted), title_reset}), 0));
  return column(parts);
}

}  // namespace tarnwick::settings
