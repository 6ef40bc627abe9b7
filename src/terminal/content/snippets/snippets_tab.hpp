#pragma once

// SnippetsTab: the application's snippet library in a tab. A line naming the terminal commands
// go to, the group tabs, the search box, the list of the chosen group (or of every match while a
// search is typed) and, while a snippet's placeholders are filled in, the variables bar. The tab
// keeps no snippet of its own: everything shown is read from the library at each change, and
// every edit goes to the library, which saves it and tells every tab. UI thread only.

#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "terminal/content/content.hpp"
#include "terminal/content/kinds.hpp"
#include "terminal/content/snippets/hooks.hpp"
#include "terminal/content/snippets/library.hpp"

class QLineEdit;

namespace tarnwick::content::snippets {

class SnippetsView;
class VarBarView;

// What the last context menu of the tab was opened on.
struct MenuSubject {
  enum class Kind { List, Snippet, Group } kind = Kind::List;
  std::uint64_t id = 0;
  bool operator==(const MenuSubject&) const = default;
};

// The terminal commands go to, as the workspace last reported it.
struct Target {
  std::string label;
  bool live = false;
  bool operator==(const Target&) const = default;
};

// One row of the list: the snippet, with its group's name while a search is shown.
struct VisibleRow {
  std::optional<std::string> group_name;
  config::Snippet snippet;
};

// The open variables bar: one input per variable of the snippet, in their order.
struct VarBar {
  std::uint64_t snippet_id = 0;
  std::vector<std::pair<std::string, QPointer<QLineEdit>>> fields;
  QPointer<VarBarView> view;
};

class SnippetsTab final : public Content,
                          public SnippetsTabApi,
                          public std::enable_shared_from_this<SnippetsTab> {
 public:
  static std::shared_ptr<SnippetsTab> make(std::shared_ptr<Library> library, Hooks hooks);
  ~SnippetsTab() override;

  // Content.
  QWidget* element() override;
  // The tab's root, not the search box.
  void focus() override;
  void look_changed() override;
  std::vector<ui::MenuEntry> menu_items() override { return menu_entries(); }
  void menu_closed() override;

  // SnippetsTabApi: only the workspace calls it.
  void set_target(std::optional<std::string> label, bool live) override;

  // The search text trimmed and lower-cased; one string, inner spaces included.
  std::string query() const;
  // Every match of all groups while a query is typed, else the chosen group's snippets.
  std::vector<VisibleRow> visible() const;
  GroupList groups() const;

  // A click on a group tab: shows the group and empties the search box.
  void select_group(std::uint64_t group_id);
  // Enter in the search box: the first row, if any.
  void activate_first();
  // A click on a row: sends at once, or opens (or focuses) the variables bar.
  void activate(std::uint64_t snippet_id);
  // The bar's Send and Enter in its inputs.
  void send_vars();
  // Tab and Shift+Tab in the bar, wrapping around.
  void step_field(bool forward);
  // Escape in the bar and its close button: the terminal gets the focus back.
  void close_vars();

  // A right press on a row, a group tab or the list; the menu opens at the point (window px).
  void open_menu(MenuSubject subject, float x, float y);
  std::vector<ui::MenuEntry> menu_entries();

  // No snippet: a new one. A snippet: edit it, or with `copy` a duplicate.
  void open_form(std::optional<std::uint64_t> snippet, bool copy);
  // No group: a new one. A group: rename it.
  void ask_group(std::optional<std::uint64_t> group);
  void move_to(std::uint64_t snippet, std::uint64_t group);
  void ask_delete(std::uint64_t snippet);
  void ask_delete_group(std::uint64_t group);

  // What the view and the tests read.
  const Library& library() const { return *library_; }
  std::optional<std::uint64_t> group() const { return group_; }
  const std::optional<Target>& target() const { return target_; }
  bool live_target() const { return target_ && target_->live; }
  const std::optional<VarBar>& vars() const { return vars_; }
  const MenuSubject& menu_subject() const { return menu_subject_; }
  bool menu_open() const { return menu_open_; }
  QLineEdit* search() const;
  SnippetsView* view() const;

 private:
  SnippetsTab(std::shared_ptr<Library> library, Hooks hooks);
  void library_changed();
  void open_vars(const config::Snippet& snippet);
  // Drops the bar without a word: its snippet went, or another takes its place.
  void drop_vars();
  // Shows a dialog the app made; `form_id` gets its id for the close that its answer asks.
  void show(Form form, const std::shared_ptr<std::uint64_t>& form_id);
  // A menu action that runs on the tab while it lives, then brings the view up to date.
  ui::Action act(std::function<void(SnippetsTab&)> fn);
  void changed();

  std::shared_ptr<Library> library_;
  Hooks hooks_;
  std::optional<std::uint64_t> group_;
  std::optional<VarBar> vars_;
  std::optional<Target> target_;
  MenuSubject menu_subject_;
  bool menu_open_ = false;
  Subscription library_watch_;
  // The subscriptions to the dialogs shown, for the life of the tab (inert once each is gone).
  std::vector<std::shared_ptr<void>> dialogs_;
  QPointer<SnippetsView> view_;
};

}  // namespace tarnwick::content::snippets
