// The Color schemes page: the interface theme, the terminal scheme (one, or one each for dark
// and light appearance), panels following it, and every scheme as a card, filtered, with the
// files that did not load. The page writes nothing: picks change the working copy, and what
// touches scheme files goes to the shell as a SchemeRequest.

#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <map>
#include <memory>

#include "terminal/dialogs/frame.hpp"
#include "terminal/schemes/error_text.hpp"
#include "terminal/schemes/renames.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/scheme_card.hpp"
#include "terminal/settings/scheme_cards.hpp"
#include "terminal/settings/scheme_select.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/menu.hpp"
#include "terminal/ui/popup.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;
using Choice = config::settings::SchemeChoice;
using schemes::SchemeAction;
using schemes::SchemeFilter;
using theme::TerminalScheme;

namespace {

// How far below the point of the click a card's menu opens.
constexpr int kMenuDrop = 12;

// The schemes the working copy's choice stands for; a name that finds nothing stands for the
// built-in scheme of its place.
struct Resolved {
  // These point to schemes owned elsewhere. For a single choice both are the same scheme, so code
  // that looks at either half needs no case of its own.
  const TerminalScheme* dark;
  const TerminalScheme* light;
  bool pair;
};

const TerminalScheme& found_or(std::string_view name, const TerminalScheme& fallback) {
  const auto* s = user_schemes::find(name);
  return s ? *s : fallback;
}

// A single name that finds nothing becomes the built-in dark scheme; in a pair each half falls
// back on its own.
Resolved resolve(const Choice& c) {
  if (const auto* one = std::get_if<Choice::One>(&c.choice)) {
    const auto& s = found_or(one->name, theme::TARNWICK_DARK);
    return {&s, &s, false};
  }
  const auto& pair = std::get<Choice::Follow>(c.choice);
  return {&found_or(pair.dark, theme::TARNWICK_DARK), &found_or(pair.light, theme::TARNWICK_LIGHT),
          true};
}

// Schemes are compared by id and not by address. With a pair, two cards can be in use at once.
bool in_use(const Resolved& r, const TerminalScheme& s) {
  return r.dark->id == s.id || r.light->id == s.id;
}

// A file name or error on one line: a control character in it (a file named with a line break)
// would break the page's line.
std::string one_line(std::string text) {
  // The cast matters where char is signed: without it the bytes of a non-ASCII UTF-8 letter would
  // be negative and turn into question marks. A name "a", line break, "b" reads "a?b".
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace

// A pick for dark or light makes the choice a pair, whose other half is the name last remembered
// for it. The name is moved into `last_dark_` or `last_light_` first and the choice copies it from
// there, so the two agree.
void SettingsDialog::pick_scheme(SchemeSlot slot, std::string name) {
  auto& choice = working_.terminal_scheme.choice;
  switch (slot) {
    case SchemeSlot::Dark:
      last_dark_ = std::move(name);
      choice = Choice::Follow{last_dark_, last_light_};
      break;
    case SchemeSlot::Light:
      last_light_ = std::move(name);
      choice = Choice::Follow{last_dark_, last_light_};
      break;
    // The remembered pair is left alone, so following can be switched on again with the names it
    // had.
    case SchemeSlot::Single: choice = Choice::One{std::move(name)}; break;
  }
  changed();
}

// Example: from the pair A and L, switching off gives A alone. If B is then picked as the single
// scheme, switching on again gives A and L, because a single pick is not remembered as a half.
void SettingsDialog::flip_follow() {
  auto& choice = working_.terminal_scheme.choice;
  // Off keeps the last dark name; on again restores both halves as they were last chosen.
  if (std::holds_alternative<Choice::Follow>(choice)) {
    choice = Choice::One{last_dark_};
  } else {
    choice = Choice::Follow{last_dark_, last_light_};
  }
  changed();
}

// An empty `new_name` stands for a deletion. The remembered dark and light names go along with the
// working copy, or a later `flip_follow` would bring the old name back.
void SettingsDialog::scheme_renamed(std::string_view old_name,
                                    const std::optional<std::string>& new_name) {
  schemes::follow_rename(working_.terminal_scheme, old_name, new_name, {&last_dark_, &last_light_});
  // The shell has written the same change to settings.toml: what the file holds follows too, so
  // a fallback after a deletion is nothing left to apply.
  schemes::follow_rename(baseline_.terminal_scheme, old_name, new_name, {});
  changed();
}

void SettingsDialog::schemes_changed() {
  // A scheme just made or imported is the user's own: show it.
  scheme_filter_ = SchemeFilter::Mine;
  changed();
}

// The filter belongs to the page and not to the working copy, so changing it alters no setting.
void SettingsDialog::set_scheme_filter(SchemeFilter filter) {
  scheme_filter_ = filter;
  changed();
}

// A press on the field of an open list closes that list through OutsidePress first, and the click
// arrives here with `open_select_` already empty. `may_reopen` is what keeps that same click from
// opening the list again.
void SettingsDialog::toggle_select(SchemeSlot slot) {
  if (open_select_ == slot || !may_reopen()) {
    open_select_.reset();
  } else {
    open_select_ = slot;
  }
  sync_scheme_popup();
}

// Menus are told apart by scheme name, which still holds when the page is rebuilt with new cards.
// A click on another card moves the open menu there, unless a press has only just closed one; then
// the click does no more than leave it closed. `at` is in window coordinates.
void SettingsDialog::toggle_card_menu(const std::string& name, QPoint at) {
  const bool recent = !may_reopen();
  if (open_menu_) {
    if (open_menu_->name == name || recent) {
      open_menu_.reset();
    } else {
      open_menu_ = OpenMenu{name, at};
    }
  } else if (!recent) {
    open_menu_ = OpenMenu{name, at};
  }
  sync_scheme_popup();
}

// The menu is closed before the request goes out, so it no longer covers the window when the shell
// acts on it. The page's own buttons come through here too, where there may be no menu to close.
void SettingsDialog::scheme_request(SchemeAction action) {
  open_menu_.reset();
  sync_scheme_popup();
  report(event::SchemeRequest{std::move(action)});
}

// Deletion is put off because this can run inside a click handler of the popup itself, as when a
// menu entry leads to `scheme_request`. Hiding it makes it vanish at once all the same.
void SettingsDialog::close_scheme_popup() {
  if (scheme_popup_) {
    scheme_popup_->hide();
    scheme_popup_->deleteLater();
  }
  scheme_popup_ = nullptr;
}

// Makes the screen match `open_select_` and `open_menu_`: the popup on show is dropped and a new
// one is built from those two. Callers therefore change the state first and call this afterwards.
// If both are set, the list wins and the menu is not shown.
void SettingsDialog::sync_scheme_popup() {
  close_scheme_popup();
  // The fields are indexed by SchemeSlot. A slot that the page does not show at present has no
  // field: a single choice fills one entry, a pair the other two.
  for (std::size_t i = 0; i < scheme_fields_.size(); ++i)
    if (auto* f = static_cast<SchemeField*>(scheme_fields_[i].data()))
      f->set_open(open_select_ && static_cast<std::size_t>(*open_select_) == i);
  // The state is not cleared when the page cannot be seen, so a call after the page has been
  // placed can still open the popup.
  if (page_ != Page::ColorSchemes || !page_area_ || !page_area_->isVisible()) return;
  QWidget* window = page_area_->window();
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  QWidget* popup = nullptr;
  if (open_select_) {
    QWidget* field = scheme_fields_[static_cast<std::size_t>(*open_select_)];
    // The field can be gone when the choice went from a pair to a single scheme or back while the
    // list was marked open.
    if (!field || !field->isVisible()) return;
    const SchemeSlot slot = *open_select_;
    popup = scheme_list(window, field->mapTo(window, QPoint(0, SchemeField::kListOffset)),
                        field->width(), user_schemes::all(), pal(),
                        [weak, slot](std::size_t, const TerminalScheme& s) {
                          // The callback holds the dialog weakly and does nothing once it is gone.
                          // The open mark is cleared before the pick, so whatever `changed` sets
                          // off finds the list closed.
                          auto d = weak.lock();
                          if (!d) return;
                          d->open_select_.reset();
                          d->pick_scheme(slot, std::string(s.name));
                        });
  } else if (open_menu_) {
    // The panel comes without a parent. It is given the window and its own size before the
    // placing, which needs both, and is shown only when it is in position.
    popup = scheme_menu_panel();
    popup->setParent(window);
    popup->adjustSize();
    ui::popup::place(popup, open_menu_->at + QPoint(0, kMenuDrop));
    popup->show();
    popup->raise();
  }
  if (!popup) return;
  // A press outside clears both open marks and notes through `closed_outside` that a popup was
  // just closed by a press; the click that follows can then tell that it should not open one
  // again.
  new ui::popup::OutsidePress(popup, [weak](QMouseEvent*, QWidget*) {
    if (auto d = weak.lock()) {
      d->open_select_.reset();
      d->open_menu_.reset();
      d->closed_outside(true);
      // Only the popup goes: the press goes on to what it landed on, which stays in place.
      d->sync_scheme_popup();
    }
    return false;
  });
  // Remembered so that the next sync or close can take it away; nothing else on this page removes
  // it.
  scheme_popup_ = popup;
}

// For a scheme of the user's own the menu reads edit, copy, export, a separator and delete. For
// another it has two entries, copy and export, and the copy is labelled as copy and edit.
QWidget* SettingsDialog::scheme_menu_panel() {
  const std::string name = open_menu_ ? open_menu_->name : std::string();
  const auto* found = user_schemes::find(name);
  // A scheme deleted meanwhile gets the menu of one that is not the user's.
  const bool mine = found && schemes::is_mine(*found);
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  // Each entry carries its own copy of the name, because `scheme_request` clears `open_menu_`
  // before the action is reported.
  auto send = [weak, name](SchemeAction::Kind kind) {
    return ui::action([weak, name, kind] {
      if (auto d = weak.lock()) d->scheme_request(SchemeAction{kind, name});
    });
  };
  std::vector<ui::MenuEntry> entries;
  if (mine)
    entries.push_back(
        ui::MenuEntry::item(str(K::scheme_edit), "pencil", send(SchemeAction::Kind::Edit)));
  entries.push_back(ui::MenuEntry::item(str(mine ? K::scheme_copy : K::scheme_copy_edit), "copy",
                                        send(SchemeAction::Kind::Copy)));
  entries.push_back(
      ui::MenuEntry::item(str(K::scheme_export), "arrow-up", send(SchemeAction::Kind::Export)));
  if (mine) {
    entries.push_back(ui::MenuEntry{ui::MenuSeparator{}});
    entries.push_back(
        ui::MenuEntry::item(str(K::scheme_delete), "x", send(SchemeAction::Kind::Delete)));
  }
  auto* panel = ui::menu::menu_panel(std::move(entries), pal());
  panel->setObjectName(QStringLiteral("scheme-card-menu"));
  return panel;
}

// The badge for use goes before the one for the user's own schemes, so an own scheme in use reads
// "in use". `index` is the scheme's position in the full list, whatever the filter.
QWidget* SettingsDialog::scheme_card(std::size_t index, const TerminalScheme& scheme, bool used) {
  const Badge badge = used ? Badge::InUse : schemes::is_mine(scheme) ? Badge::Mine : Badge::None;
  auto* card = new SchemeCard(index, scheme, badge, pal());
  // A click on the card replaces the single scheme, or else the half of the pair that the scheme's
  // own brightness belongs to: a light scheme goes to the light half and leaves the dark one as it
  // is.
  const SchemeSlot slot = std::holds_alternative<Choice::One>(working_.terminal_scheme.choice)
                              ? SchemeSlot::Single
                          : scheme.light ? SchemeSlot::Light
                                         : SchemeSlot::Dark;
  const std::string name(scheme.name);
  // The card is the context, so the connection ends with it. The handler holds a plain `this`,
  // which means that the card must not outlive the dialog.
  QObject::connect(card, &ui::motion::Fade::clicked, card,
                   [this, slot, name] { pick_scheme(slot, name); });
  CardMore* more = card->more();
  QObject::connect(more, &ui::motion::Fade::clicked, card,
                   [this, more, name] { toggle_card_menu(name, more->clicked_at()); });
  return card;
}

// The ids stand in the order of SchemeSlot, which serves as the index here and in
// `scheme_fields_`. Entering the field there is what lets `sync_scheme_popup` find it to place the
// list under it.
QWidget* SettingsDialog::select_box(SchemeSlot slot, const std::string& name, int width) {
  static constexpr const char* kIds[] = {"sel-dark", "sel-light", "sel-single"};
  auto* field = new SchemeField(kIds[static_cast<std::size_t>(slot)], name, width,
                                open_select_ == slot, pal());
  field->set_on_click([this, slot] { toggle_select(slot); });
  scheme_fields_[static_cast<std::size_t>(slot)] = field;
  return field;
}

// Builds the whole page anew from the working copy and the page's state. The old fields are
// forgotten first, since the choice decides which slots `select_box` fills again.
QWidget* SettingsDialog::page_schemes() {
  scheme_fields_ = {};
  // One copy of the registry per build of the page.
  const auto all = user_schemes::all();
  // Resolved once per build and copied into the grid's maker, so a card made later by scrolling
  // gets the same badge as those made at the start.
  const Resolved resolved = resolve(working_.terminal_scheme);

  auto* theme = segmented(
      "theme",
      {str(K::settings_theme_dark), str(K::settings_theme_light), str(K::settings_theme_system)},
      static_cast<std::size_t>(working_.theme), [this](std::size_t i) {
        // The three labels have to stand in the order of the Theme enum, because the index is cast
        // to it; a larger index is ignored.
        if (i > 2) return;
        edit([i](config::Settings& s) { s.theme = static_cast<config::settings::Theme>(i); });
      });
  QWidget* colors = nullptr;
  // The boxes show the names as chosen, not as resolved: a name that finds no scheme stays
  // readable here while a built-in one takes its place elsewhere.
  if (const auto* one = std::get_if<Choice::One>(&working_.terminal_scheme.choice)) {
    colors = select_box(SchemeSlot::Single, one->name, 180);
  } else {
    const auto& pair = std::get<Choice::Follow>(working_.terminal_scheme.choice);
    auto* spacer = new QWidget;
    spacer->setFixedWidth(4);
    colors = line({ui::controls::small(str(K::settings_for_dark), pal().text_secondary),
                   select_box(SchemeSlot::Dark, pair.dark, 148), spacer,
                   ui::controls::small(str(K::settings_for_light), pal().text_secondary),
                   select_box(SchemeSlot::Light, pair.light, 148)});
  }
  auto* follow = toggle("follow", resolved.pair, [this] { flip_follow(); });
  // The switch turns over the value in the settings it is handed, not one captured when the page
  // was built.
  auto* panels = toggle("panels-follow", working_.panels_follow_scheme, [this] {
    edit([](config::Settings& s) { s.panels_follow_scheme = !s.panels_follow_scheme; });
  });
  auto* settings_card =
      card({row(str(K::settings_ui_theme), std::nullopt, theme),
            row(str(K::settings_term_scheme), std::nullopt, colors),
            row(str(K::settings_term_follow), std::nullopt, follow),
            row(str(K::settings_panels_follow), str(K::settings_panels_follow_sub), panels)});

  // Counted over all schemes and not over the filtered ones, so the numbers in the labels stay put
  // when the filter changes.
  std::size_t mine = 0;
  for (const auto* s : all) mine += schemes::is_mine(*s) ? 1 : 0;
  auto* filter = segmented("scheme-filter",
                           {i18n::tf(K::settings_filter_all, {{"n", std::to_string(all.size())}}),
                            i18n::tf(K::scheme_filter_mine, {{"n", std::to_string(mine)}}),
                            str(K::settings_filter_dark), str(K::settings_filter_light)},
                           static_cast<std::size_t>(scheme_filter_), [this](std::size_t i) {
                             // As with the theme, the labels follow the order of the SchemeFilter
                             // enum, and only the four known indices are cast.
                             if (i < 4) set_scheme_filter(static_cast<SchemeFilter>(i));
                           });
  auto* help = ui::controls::help_tip("schemes-help", {{str(K::settings_schemes_note)}}, pal());
  auto* make = button("scheme-new", ui::Btn::Ghost, str(K::scheme_new), [this] {
    // The scheme in effect for the interface right now.
    const Resolved r = resolve(working_.terminal_scheme);
    // The light half is taken only for a pair and while the interface is light. The request
    // carries the name of the scheme that was found, so a chosen name without a scheme copies the
    // built-in one standing in for it.
    const TerminalScheme* s = r.pair && ui::look::current().light ? r.light : r.dark;
    scheme_request(SchemeAction{SchemeAction::Kind::Copy, std::string(s->name)});
  });
  auto* import = button("scheme-import", ui::Btn::Secondary, str(K::scheme_import), [this] {
    // An import concerns no existing scheme, so its name is left empty.
    scheme_request(SchemeAction{SchemeAction::Kind::Import, {}});
  });
  auto* choice = line({filter, help});
  // The stretch takes up the spare width, which keeps the filter and the help mark together on the
  // left.
  static_cast<QBoxLayout*>(choice->layout())->addStretch(1);
  auto* tools = toolbar(choice, line({make, import}));

  // Each entry holds a scheme and its position in `all`; that position is what the cards get as
  // their index.
  auto kept = schemes::filtered(all, scheme_filter_);
  QWidget* empty = nullptr;
  // Only the filter for the user's own schemes explains an empty grid. Otherwise `empty` stays
  // null and is handed to `column` like that.
  if (kept.empty() && scheme_filter_ == SchemeFilter::Mine) {
    auto* text = ui::controls::small(str(K::scheme_mine_empty), pal().text_muted);
    text->setObjectName(QStringLiteral("scheme-mine-empty"));
    empty = text;
  }
  // Cut names keep where they differ from the others in the grid that start the same way
  // ("Tarnwick Dark", "Tarnwick Light"): their ends, which other names may share ("One Dark")
  // without being mistaken for them beside a different start.
  std::vector<QString> names;
  // The names are in the order of `kept`, so `shared[n]` below belongs to `kept[n]`.
  for (const auto& each : kept)
    names.push_back(
        QString::fromUtf8(each.second->name.data(), qsizetype(each.second->name.size())));
  auto apart = std::make_shared<std::map<std::string, ui::apart::Shared>>();
  const auto shared = ui::apart::shared(names);
  // This has to happen before `kept` is moved into the grid. Just the `head` part is carried over
  // and the second number is set to 0. The map is held through a shared pointer because the maker
  // keeps using it after this function has returned, each time a card is made.
  for (std::size_t n = 0; n < kept.size(); ++n)
    (*apart)[std::string(kept[n].second->name)] = ui::apart::Shared{shared[n].head, 0};
  auto* grid =
      new schemes::SchemeGrid(std::move(kept), SchemeCard::kHeight,
                              [this, resolved, apart](std::size_t i, const TerminalScheme& s) {
                                auto* card = scheme_card(i, s, in_use(resolved, s));
                                // The cast holds because `scheme_card` returns a SchemeCard in
                                // each case.
                                if (auto it = apart->find(std::string(s.name)); it != apart->end())
                                  static_cast<SchemeCard*>(card)->set_apart(it->second);
                                return card;
                              });
  // Without a page area the grid follows nothing and makes all its cards when it shows.
  if (page_area_) grid->follow(page_area_->viewport(), page_area_->verticalScrollBar());
  QWidget* grid_box = grid;

  std::vector<QWidget*> parts{heading(str(K::settings_nav_schemes), str(K::settings_schemes_sub)),
                              settings_card, tools, empty, grid_box};
  // One line per file that failed to load, placed after the grid. Path and error are cleaned
  // separately, as a line break can sit in either of them.
  for (const auto& [path, error] : user_schemes::failures()) {
    auto* problem = ui::controls::small(
        i18n::tf(K::scheme_file_problem, {{"file", one_line(dialogs::dialog::tilde(path.string()))},
                                          {"error", one_line(schemes::error_text(error))}}),
        pal().danger);
    problem->setObjectName(QStringLiteral("scheme-problem"));
    // Which file and what is wrong with it, read whole.
    problem->set_wrap_to_width(true);
    parts.push_back(problem);
  }
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  // A popup is placed by the position of its field, which is known only once the new page has been
  // laid out. Syncing then also brings back a list or menu that was open before the rebuild. The
  // dialog is held weakly because this runs later.
  after_placing([weak] {
    if (auto d = weak.lock()) d->sync_scheme_popup();
  });
  return column(parts);
}

}  // namespace tarnwick::settings
