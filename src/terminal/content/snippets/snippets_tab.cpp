/*
 * Carries out what the user does in a snippets tab: picks the rows to list, sends commands, runs
 * the variables bar and turns the answers of dialogs into library edits. The chosen group, the
 * open bar, the target and the menu subject are kept here, and changed() makes the view read them
 * again. An edit goes through Library::change, whose notification comes back through
 * library_changed. Menu actions and dialog answers can come after the tab is gone, so they hold it
 * weakly and do nothing then.
 */
#include "terminal/content/snippets/snippets_tab.hpp"

#include <QLineEdit>

#include "config/connection_text.hpp"
#include "config/snippet_template.hpp"
#include "i18n/i18n.hpp"
#include "terminal/content/snippets/view.hpp"

namespace tarnwick::content::snippets {

using i18n::Key;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }

// Gives the input the focus with its whole text selected, so typing replaces the value.
void focus_field(QLineEdit* input) {
  if (!input) return;
  input->setFocus(Qt::OtherFocusReason);
  input->selectAll();
}

}  // namespace

// Second half of the construction: the observer and the view need weak pointers to the tab, and
// those exist only once a shared_ptr owns it, which is not yet so in the constructor.
std::shared_ptr<SnippetsTab> SnippetsTab::make(std::shared_ptr<Library> library, Hooks hooks) {
  std::shared_ptr<SnippetsTab> tab(new SnippetsTab(std::move(library), std::move(hooks)));
  std::weak_ptr<SnippetsTab> weak = tab;
  // Held weakly: the tab holds the library, so a strong pointer in the library's observer would
  // keep both alive for good.
  tab->library_watch_ = tab->library_->observe([weak] {
    if (auto t = weak.lock()) t->library_changed();
  });
  // Builds the view right away, so query() has a search box to read from the start.
  tab->element();
  return tab;
}

SnippetsTab::SnippetsTab(std::shared_ptr<Library> library, Hooks hooks)
    : library_(std::move(library)), hooks_(std::move(hooks)) {
  // Without any group nothing is chosen; library_changed picks the first one as soon as there is
  // one.
  const auto& groups = library_->snippets().groups;
  if (!groups.empty()) group_ = groups.front().id;
}

SnippetsTab::~SnippetsTab() {
  library_watch_.reset();
  // The weak pointers to the tab have expired by now, so handlers in the view that still run find
  // no tab. If a parent widget deleted the view first, the QPointer is null and the delete does
  // nothing.
  delete view_.data();
}

QWidget* SnippetsTab::element() {
  // Null before the first call and also after Qt deleted the view along with a parent; a new one
  // is then built and filled at once.
  if (!view_) {
    view_ = new SnippetsView(weak_from_this());
    view_->refresh();
  }
  return view_.data();
}

void SnippetsTab::focus() {
  if (auto* v = element()) v->setFocus(Qt::OtherFocusReason);
}

void SnippetsTab::look_changed() { changed(); }

void SnippetsTab::menu_closed() {
  // While this is set the list shows no tips, so it is cleared before the redraw.
  menu_open_ = false;
  changed();
}

void SnippetsTab::set_target(std::optional<std::string> label, bool live) {
  // Without a label there is no target at all and live has no effect.
  std::optional<Target> next;
  if (label) next = Target{std::move(*label), live};
  // Reports that change nothing cost no redraw.
  if (next == target_) return;
  target_ = std::move(next);
  changed();
}

QLineEdit* SnippetsTab::search() const { return view_ ? view_->search() : nullptr; }
SnippetsView* SnippetsTab::view() const { return view_.data(); }

void SnippetsTab::changed() {
  if (view_) view_->refresh();
}

void SnippetsTab::library_changed() {
  const auto& lib = library_->snippets();
  // The chosen group may have been removed in another tab or outside the program. With groups 1, 2
  // and 3 and 2 chosen, removing 2 moves the choice to 1; removing all three leaves none.
  if (!group_ || !lib.group(*group_)) {
    group_.reset();
    if (!lib.groups.empty()) group_ = lib.groups.front().id;
  }
  changed();
}

// ---- the list ------------------------------------------------------------------------------

std::string SnippetsTab::query() const {
  const QLineEdit* s = search();
  if (!s) return {};
  const std::string typed = s->text().toStdString();
  // Text made of blanks alone trims to nothing and so counts as no search. Lowering here means
  // visible() has only the other side left to lower.
  return config::text::lower(config::text::trim(typed));
}

std::vector<VisibleRow> SnippetsTab::visible() const {
  const auto& lib = library_->snippets();
  // The rows are copies, so the list can keep them while the library changes.
  std::vector<VisibleRow> out;
  const std::string q = query();
  if (!q.empty()) {
    for (const auto& g : lib.groups) {
      for (const auto& s : g.snippets) {
        // The note is not searched. A snippet that matches by name and by command is still listed
        // once.
        if (config::text::lower(s.name).find(q) != std::string::npos ||
            config::text::lower(s.command).find(q) != std::string::npos) {
          // Matches of several groups stand in one list, so each row carries its group's name;
          // rows of a single group go without it.
          out.push_back(VisibleRow{g.name, s});
        }
      }
    }
    return out;
  }
  if (!group_) return out;
  if (const auto* g = lib.group(*group_)) {
    out.reserve(g->snippets.size());
    for (const auto& s : g->snippets) out.push_back(VisibleRow{std::nullopt, s});
  }
  return out;
}

GroupList SnippetsTab::groups() const {
  GroupList out;
  for (const auto& g : library_->snippets().groups) out.emplace_back(g.id, g.name);
  return out;
}

// The search has to be emptied as well: while a query is typed visible() ignores the chosen group,
// and the click would show nothing new.
void SnippetsTab::select_group(std::uint64_t group_id) {
  group_ = group_id;
  if (auto* s = search(); s && !s->text().isEmpty()) {
    // The box's own change would redraw too; one redraw is enough.
    const QSignalBlocker quiet(s);
    s->clear();
  }
  changed();
}

void SnippetsTab::activate_first() {
  // Computed by the same function that fills the list, so Enter takes the row at its top.
  const auto rows = visible();
  if (!rows.empty()) activate(rows.front().snippet.id);
}

// ---- sending --------------------------------------------------------------------------------

void SnippetsTab::activate(std::uint64_t snippet_id) {
  const auto found = library_->snippets().find(snippet_id);
  // The row may show a snippet that has been removed since; nothing happens then.
  if (!found) return;
  const config::Snippet& s = found->snippet;
  if (config::snippets::variables(s.command).empty()) {
    // An open bar belongs to another snippet, or to this one from before its variables were edited
    // away, and closes either way.
    drop_vars();
    // Without a terminal that takes it nothing is sent or kept for later: the target line
    // already says why.
    if (live_target()) report(ContentEvent::SendToTerminal{s.command, s.auto_run});
    changed();
    return;
  }
  // A second click on the same row keeps the bar and what was typed in it; building it anew would
  // put the remembered or default values back.
  if (vars_ && vars_->snippet_id == snippet_id) {
    if (!vars_->fields.empty()) focus_field(vars_->fields.front().second);
    return;
  }
  open_vars(s);
}

void SnippetsTab::open_vars(const config::Snippet& snippet) {
  // The values last sent for this snippet in this run, or an empty map if there were none.
  const Values remembered = [&] {
    const Values* v = library_->values(snippet.id);
    return v ? *v : Values{};
  }();
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& v : config::snippets::variables(snippet.command)) {
    // A remembered value wins over the default, even when it is empty. A variable with the default
    // 22 that was last sent as 2222 opens with 2222; one added to the command since then opens
    // with its default.
    auto it = remembered.find(v.name);
    fields.emplace_back(v.name, it != remembered.end() ? it->second : v.default_value);
  }
  // Has to come before vars_ is replaced: VarBar does not own its widget, so overwriting it would
  // leave the old bar standing in the view.
  drop_vars();
  VarBar bar;
  bar.snippet_id = snippet.id;
  bar.view = new VarBarView(weak_from_this(), fields);
  bar.fields = bar.view->fields();
  vars_ = std::move(bar);
  // The refresh puts the bar into the view's layout and shows it, so the input that gets the focus
  // below is already in place.
  changed();
  // The focus goes to the first input still to be filled in. With host filled and port empty it is
  // port; with both filled it is host, whose text is then selected for overtyping.
  QLineEdit* first = nullptr;
  for (const auto& [name, input] : vars_->fields) {
    if (input && input->text().isEmpty()) {
      first = input;
      break;
    }
  }
  if (!first && !vars_->fields.empty()) first = vars_->fields.front().second;
  focus_field(first);
}

void SnippetsTab::drop_vars() {
  if (!vars_) return;
  if (auto* v = vars_->view.data()) {
    // It may be in one of its own handlers (Escape in an input): out of sight now, gone later.
    v->hide();
    // Taken out of the view now, as deleteLater only deletes it once control is back in the event
    // loop.
    v->setParent(nullptr);
    v->deleteLater();
  }
  vars_.reset();
}

void SnippetsTab::send_vars() {
  if (!vars_) return;
  const auto found = library_->snippets().find(vars_->snippet_id);
  // The snippet was removed while its bar was open, perhaps from another tab or with its whole
  // group, so there is nothing left to send.
  if (!found) {
    drop_vars();
    changed();
    return;
  }
  // Checked here because Enter in an input arrives as well as the button. The bar stays open with
  // its text until a terminal can take the command.
  if (!live_target()) return;
  Values values;
  for (const auto& [name, input] : vars_->fields) {
    values[name] = input ? input->text().toStdString() : std::string();
  }
  // Command and auto_run are read from the library now, not when the bar was opened, so an edit
  // made in between is what gets sent.
  std::string command = config::snippets::render(found->snippet.command, values);
  const bool enter = found->snippet.auto_run;
  // The map is moved away, so this comes after render has read it. The bar stays open, and the
  // same command can be sent again with other values.
  library_->remember(vars_->snippet_id, std::move(values));
  report(ContentEvent::SendToTerminal{std::move(command), enter});
  changed();
}

void SnippetsTab::step_field(bool forward) {
  if (!vars_ || vars_->fields.empty()) return;
  const std::size_t n = vars_->fields.size();
  // If no input has the focus, the step counts from the first one.
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const QLineEdit* input = vars_->fields[i].second;
    if (input && input->hasFocus()) {
      at = i;
      break;
    }
  }
  // Adding n before taking 1 keeps the unsigned index from going below zero. With three inputs,
  // back from 0 gives (0 + 2) % 3 = 2 and forward from 2 gives 0; a single input steps to itself.
  const std::size_t next = forward ? (at + 1) % n : (at + n - 1) % n;
  focus_field(vars_->fields[next].second);
}

void SnippetsTab::close_vars() {
  if (!vars_) return;
  // What was typed but not sent is lost with the bar: only send_vars remembers values.
  drop_vars();
  report(ContentEvent::SnippetTarget{});
  changed();
}

// ---- menus ----------------------------------------------------------------------------------

void SnippetsTab::open_menu(MenuSubject subject, float x, float y) {
  // Set before the menu is asked for, because menu_entries builds its items from the subject.
  menu_subject_ = subject;
  menu_open_ = true;
  changed();
  report(ContentEvent::OpenMenu{x, y});
}

// The tab is locked for the whole call, so it cannot go away between the action and the redraw.
ui::Action SnippetsTab::act(std::function<void(SnippetsTab&)> fn) {
  std::weak_ptr<SnippetsTab> weak = weak_from_this();
  return ui::action([weak, fn = std::move(fn)] {
    auto t = weak.lock();
    if (!t) return;
    fn(*t);
    t->changed();
  });
}

std::vector<ui::MenuEntry> SnippetsTab::menu_entries() {
  using ui::MenuEntry;
  std::vector<MenuEntry> out;
  const auto new_snippet = [&] {
    return MenuEntry::item(text(Key::snippets_new), "plus",
                           act([](SnippetsTab& t) { t.open_form(std::nullopt, false); }));
  };
  switch (menu_subject_.kind) {
    case MenuSubject::Kind::List: out.push_back(new_snippet()); break;
    case MenuSubject::Kind::Group: {
      // The actions take the id by value: menu_subject_ may name something else by the time one of
      // them runs.
      const std::uint64_t g = menu_subject_.id;
      out.push_back(MenuEntry::item(text(Key::snippets_rename_group), "pencil",
                                    act([g](SnippetsTab& t) { t.ask_group(g); })));
      out.push_back(MenuEntry::item(text(Key::snippets_new_group), "plus",
                                    act([](SnippetsTab& t) { t.ask_group(std::nullopt); })));
      out.push_back(MenuEntry{ui::MenuSeparator{}});
      out.push_back(MenuEntry::item(text(Key::snippets_delete_group), "x",
                                    act([g](SnippetsTab& t) { t.ask_delete_group(g); })));
      break;
    }
    case MenuSubject::Kind::Snippet: {
      const std::uint64_t s = menu_subject_.id;
      out.push_back(MenuEntry::item(text(Key::snippets_edit), "pencil",
                                    act([s](SnippetsTab& t) { t.open_form(s, false); })));
      out.push_back(MenuEntry::item(text(Key::snippets_duplicate), "copy",
                                    act([s](SnippetsTab& t) { t.open_form(s, true); })));
      const auto& lib = library_->snippets();
      const auto found = lib.find(s);
      // The groups the snippet can move to: with A, B and C and the snippet in B, that is A and C.
      // The group it is in is told by its address, so groups of equal name are kept apart.
      std::vector<const config::SnippetGroup*> others;
      for (const auto& g : lib.groups) {
        if (!found || &g != &found->group) others.push_back(&g);
      }
      if (!others.empty()) {
        out.push_back(MenuEntry{ui::MenuSeparator{}});
        out.push_back(MenuEntry{ui::MenuTitle{text(Key::snippets_move_to)}});
        for (const auto* g : others) {
          // The actions keep the id, not the pointer, which a later change of the library could
          // leave dangling.
          const std::uint64_t id = g->id;
          out.push_back(MenuEntry::item(g->name, "folder",
                                        act([s, id](SnippetsTab& t) { t.move_to(s, id); })));
        }
      }
      out.push_back(MenuEntry{ui::MenuSeparator{}});
      out.push_back(new_snippet());
      out.push_back(MenuEntry{ui::MenuSeparator{}});
      out.push_back(MenuEntry::item(text(Key::snippets_delete), "x",
                                    act([s](SnippetsTab& t) { t.ask_delete(s); })));
      break;
    }
  }
  return out;
}

// ---- edits ----------------------------------------------------------------------------------

void SnippetsTab::show(Form form, const std::shared_ptr<std::uint64_t>& form_id) {
  // A form without a view shows nothing, and its id stays 0.
  if (!form.view) return;
  *form_id = form.id;
  // The id is stored before the dialog is shown, so the answer finds the right one to close
  // however early it comes.
  report(ContentEvent::ShowModal{std::move(form.view)});
  dialogs_.push_back(std::move(form.keep));
}

void SnippetsTab::open_form(std::optional<std::uint64_t> snippet, bool copy) {
  if (!hooks_.open_form) return;
  const auto& lib = library_->snippets();
  const std::uint64_t new_id = lib.next_snippet_id();
  config::Snippet given;
  bool editing = false;
  std::uint64_t group_id = 0;
  // An id the library no longer has leaves this empty, and the form then opens for a new snippet.
  const auto found = snippet ? lib.find(*snippet) : std::nullopt;
  if (found) {
    // Both an edit and a duplicate start in the group the snippet is in, which in a search need
    // not be the chosen one.
    group_id = found->group.id;
    if (copy) {
      given = found->snippet;
      given.id = new_id;
      given.name = i18n::tf(Key::snippet_copy_name, {{"name", found->snippet.name}});
    } else {
      given = found->snippet;
      editing = true;
    }
  } else {
    if (group_) {
      group_id = *group_;
    } else if (lib.groups.empty()) {
      // A snippet needs a group to live in: make one first.
      ask_group(std::nullopt);
      return;
    } else {
      group_id = lib.groups.front().id;
    }
    given.id = new_id;
  }
  // The answer callback is made before the dialog exists and so before its id is known. Both share
  // this number, which show() fills in.
  auto form_id = std::make_shared<std::uint64_t>(0);
  std::weak_ptr<SnippetsTab> weak = weak_from_this();
  auto form = hooks_.open_form(
      std::move(given), editing, group_id, groups(),
      [weak, form_id](std::optional<FormSave> saved) {
        auto t = weak.lock();
        if (!t) return;
        t->report(ContentEvent::CloseModal{*form_id});
        if (!saved) return;
        // The tab shows where the snippet went, also when the library
        // refuses to store it.
        t->group_ = saved->group_id;
        t->library_->change([&](config::Snippets& s) { s.put(saved->group_id, saved->snippet); });
        // Needed besides the library's own notification: a refused change notifies nobody, yet the
        // chosen group has moved.
        t->changed();
      });
  show(std::move(form), form_id);
}

void SnippetsTab::ask_group(std::optional<std::uint64_t> group) {
  if (!hooks_.ask_group) return;
  const auto& lib = library_->snippets();
  std::vector<std::string> names;
  for (const auto& g : lib.groups) names.push_back(g.name);
  // Everything below follows from whether the group still exists: title, button and action are
  // those of a rename only if it does, else those of a new group.
  const config::SnippetGroup* current = group ? lib.group(*group) : nullptr;
  std::optional<std::string> current_name;
  if (current) current_name = current->name;
  const std::optional<std::uint64_t> renaming = current ? group : std::nullopt;
  auto form_id = std::make_shared<std::uint64_t>(0);
  std::weak_ptr<SnippetsTab> weak = weak_from_this();
  auto form = hooks_.ask_group(
      std::move(names), text(current ? Key::snippets_rename_group : Key::snippets_new_group),
      text(current ? Key::form_save : Key::group_dialog_create), current_name,
      [weak, form_id, renaming](std::optional<std::string> name) {
        auto t = weak.lock();
        if (!t) return;
        t->report(ContentEvent::CloseModal{*form_id});
        if (!name) return;
        if (renaming) {
          // No redraw is needed here: an applied change comes back through library_changed, and a
          // refused one altered nothing.
          t->library_->change([&](config::Snippets& s) { s.rename_group(*renaming, *name); });
          return;
        }
        std::uint64_t made = 0;
        if (t->library_->change([&](config::Snippets& s) { made = s.add_group(*name); })) {
          // The save reads the file again and can number the entries anew, so the id given by
          // add_group is turned into the one the group has afterwards.
          t->group_ = t->library_->saved_id("group", made);
          // The library's notification ran inside change, while the old group was still chosen, so
          // the new choice needs its own redraw.
          t->changed();
        }
      });
  show(std::move(form), form_id);
}

void SnippetsTab::move_to(std::uint64_t snippet, std::uint64_t group) {
  const auto found = library_->snippets().find(snippet);
  if (!found) return;
  // Copied first, because put alters the lists that the found entry refers to. The tab stays on
  // its group and does not follow the snippet.
  config::Snippet copy = found->snippet;
  library_->change([&](config::Snippets& s) { s.put(group, std::move(copy)); });
}

void SnippetsTab::ask_delete(std::uint64_t snippet) {
  if (!hooks_.confirm_delete) return;
  const auto found = library_->snippets().find(snippet);
  if (!found) return;
  auto form_id = std::make_shared<std::uint64_t>(0);
  std::weak_ptr<SnippetsTab> weak = weak_from_this();
  auto form =
      hooks_.confirm_delete(i18n::tf(Key::snippets_delete_title, {{"name", found->snippet.name}}),
                            std::nullopt, [weak, form_id, snippet](bool accepted) {
                              auto t = weak.lock();
                              if (!t) return;
                              t->report(ContentEvent::CloseModal{*form_id});
                              if (!accepted) return;
                              // The bar goes before the removal, so the redraw that follows does
                              // not show it with an empty name.
                              if (t->vars_ && t->vars_->snippet_id == snippet) t->drop_vars();
                              t->library_->change([&](config::Snippets& s) { s.remove(snippet); });
                              // Also covers a refused removal, which notifies nobody although the
                              // bar may just have been closed.
                              t->changed();
                            });
  show(std::move(form), form_id);
}

void SnippetsTab::ask_delete_group(std::uint64_t group) {
  const auto* g = library_->snippets().group(group);
  if (!g) return;
  // An empty group holds nothing to lose and goes without a question.
  if (g->snippets.empty()) {
    library_->change([&](config::Snippets& s) { s.remove_group(group); });
    return;
  }
  if (!hooks_.confirm_delete) return;
  const std::string n = std::to_string(g->snippets.size());
  auto form_id = std::make_shared<std::uint64_t>(0);
  std::weak_ptr<SnippetsTab> weak = weak_from_this();
  auto form = hooks_.confirm_delete(
      i18n::tf(Key::snippets_delete_group_title, {{"name", g->name}}),
      i18n::tf(Key::snippets_delete_group_body, {{"n", n}}), [weak, form_id, group](bool accepted) {
        auto t = weak.lock();
        if (!t) return;
        t->report(ContentEvent::CloseModal{*form_id});
        if (!accepted) return;
        t->library_->change([&](config::Snippets& s) { s.remove_group(group); });
      });
  show(std::move(form), form_id);
}

}  // namespace tarnwick::content::snippets
