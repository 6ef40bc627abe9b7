// The snippets tab on a real library in a data folder, with its dialogs answered by the test:
// search, group tabs, rows, menus, the variables bar, sending, and every edit, also while the
// library refuses them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <regex>

#include "i18n/i18n.hpp"
#include "terminal/content/snippets/snippets_tab.hpp"
#include "terminal/content/snippets/view.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tests/fit_check.hpp"
#include "testing/process.hpp"

namespace tarnwick::content::snippets {
namespace {

namespace fs = std::filesystem;
using Kind = MenuSubject::Kind;

// The dialogs the tab asked for, each with the answer it waits for.
struct Asked {
  struct FormCall {
    config::Snippet snippet;
    bool editing = false;
    std::uint64_t group_id = 0;
    GroupList groups;
    std::function<void(std::optional<FormSave>)> answer;
  };
  struct ConfirmCall {
    std::string title;
    std::optional<std::string> subtitle;
    std::function<void(bool)> answer;
  };
  struct GroupCall {
    std::vector<std::string> names;
    std::string title, button;
    std::optional<std::string> current;
    std::function<void(std::optional<std::string>)> answer;
  };
  std::vector<FormCall> forms;
  std::vector<ConfirmCall> confirms;
  std::vector<GroupCall> groups;
  std::uint64_t next_id = 100;
};

Form form_of(Asked& a) {
  Form f;
  f.view = std::make_shared<int>(0);
  f.id = ++a.next_id;
  return f;
}

Hooks hooks_of(std::shared_ptr<Asked> a) {
  Hooks h;
  h.open_form = [a](config::Snippet s, bool editing, std::uint64_t g, GroupList groups,
                    std::function<void(std::optional<FormSave>)> answer) {
    a->forms.push_back({std::move(s), editing, g, std::move(groups), std::move(answer)});
    return form_of(*a);
  };
  h.confirm_delete = [a](std::string title, std::optional<std::string> sub,
                         std::function<void(bool)> answer) {
    a->confirms.push_back({std::move(title), std::move(sub), std::move(answer)});
    return form_of(*a);
  };
  h.ask_group = [a](std::vector<std::string> names, std::string title, std::string button,
                    std::optional<std::string> current,
                    std::function<void(std::optional<std::string>)> answer) {
    a->groups.push_back({std::move(names), std::move(title), std::move(button), std::move(current),
                         std::move(answer)});
    return form_of(*a);
  };
  return h;
}

struct Tab {
  std::shared_ptr<SnippetsTab> tab;
  std::vector<ContentEvent> events;
  Subscription sub;
  QWidget window;
  explicit Tab(std::shared_ptr<Library> library, std::shared_ptr<Asked> asked) {
    tab = SnippetsTab::make(std::move(library), hooks_of(std::move(asked)));
    sub = tab->subscribe([this](const ContentEvent& e) { events.push_back(e); });
    tab->element()->setParent(&window);
    window.resize(360, 640);
    tab->element()->resize(360, 640);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  ~Tab() {
    // The tab owns its view; the window must not delete it first.
    if (auto* e = tab->element()) e->setParent(nullptr);
  }
  SnippetsView& view() { return *tab->view(); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& r : tab->visible()) out.push_back(r.snippet.name);
    return out;
  }
  void type(const std::string& text) { tab->search()->setText(QString::fromStdString(text)); }
  std::vector<const ContentEvent::SendToTerminal*> sent() {
    std::vector<const ContentEvent::SendToTerminal*> out;
    for (const auto& e : events) {
      if (auto* s = e.get<ContentEvent::SendToTerminal>()) out.push_back(s);
    }
    return out;
  }
  std::vector<std::string> menu() {
    std::vector<std::string> out;
    for (const auto& e : tab->menu_items()) {
      if (auto* i = std::get_if<ui::MenuItem>(&e.kind)) out.push_back(i->label);
      if (auto* t = std::get_if<ui::MenuTitle>(&e.kind)) out.push_back("[" + t->caption + "]");
      if (std::holds_alternative<ui::MenuSeparator>(e.kind)) out.push_back("-");
    }
    return out;
  }
  void choose(const std::string& label) {
    for (const auto& e : tab->menu_items()) {
      auto* i = std::get_if<ui::MenuItem>(&e.kind);
      if (i && i->label == label && i->action) {
        (*i->action)();
        return;
      }
    }
    ADD_FAILURE() << "no menu item " << label;
  }
};

class SnippetsTabTest : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
  std::shared_ptr<Library> load() { return Library::load(dir_.path()); }
  // The examples plus a group "Ops" holding two snippets.
  std::shared_ptr<Library> stocked() {
    auto lib = load();
    lib->change([](config::Snippets& s) {
      const auto ops = s.add_group("Ops");
      s.put(ops, {4, "Restart", "systemctl restart {{unit}}", "needs root", true});
      s.put(ops, {5, "Space report", "du -sh {{dir:/var}} {{dir}}", "", false});
    });
    return lib;
  }
  tarnwick::testing::TempDir dir_{"tarnwick-snippets-tab"};
  std::shared_ptr<Asked> asked_ = std::make_shared<Asked>();
};

TEST(SnippetRows, PreviewTooltipAndBadges) {
  struct Case {
    std::string command, note;
    std::string preview, tooltip;
    bool variables;
  };
  const std::vector<Case> cases{
      {"df -h", "", "df -h", "df -h", false},
      {"a\r\nb", "", "a \u2026", "a\r\nb", false},
      {"a\n", "", "a", "a\n", false},
      {"\nmore", "", " \u2026", "\nmore", false},
      {"\n", "", "", "\n", false},
      {"", "", "", "", false},
      {"ls {{dir}}", "lists", "ls {{dir}}", "lists\n\nls {{dir}}", true},
      {"echo {{ }} {{:x}}", "", "echo {{ }} {{:x}}", "echo {{ }} {{:x}}", false},
  };
  for (const auto& c : cases) {
    const auto t = row_text({1, "n", c.command, c.note, false});
    EXPECT_EQ(t.preview, c.preview) << c.command;
    EXPECT_EQ(t.tooltip, c.tooltip) << c.command;
    EXPECT_EQ(t.variables, c.variables) << c.command;
  }
  EXPECT_EQ(line_count("a\nb\n"), 2u);
  EXPECT_EQ(line_count("a\n\nb"), 3u);
}

TEST_F(SnippetsTabTest, SearchIsOneSubstringOfNameOrCommandOverEveryGroup) {
  Tab t(stocked(), asked_);
  EXPECT_EQ(t.names(), (std::vector<std::string>{"Disk space", "Memory", "Follow a log"}));
  struct Case {
    const char* query;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases{
      {" DF ", {"Disk space"}},  // the command matches; trimmed and lower-cased
      {"k s", {"Disk space"}},   // the inner space counts
      {"space disk", {}},        // one substring, not words in any order
      {"root", {}},              // notes are not searched
      {"SPACE", {"Disk space", "Space report"}},
      {"   ", {"Disk space", "Memory", "Follow a log"}},  // blank: the chosen group
  };
  for (const auto& c : cases) {
    t.type(c.query);
    EXPECT_EQ(t.names(), c.names) << c.query;
  }
  // Results name their groups; no group tab is active while searching.
  t.type("space");
  auto rows = t.tab->visible();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].group_name, "Common");
  EXPECT_EQ(rows[1].group_name, "Ops");
  EXPECT_EQ(t.view().list()->rows(), 2u);
  for (const auto& g : t.view().group_tabs()) {
    EXPECT_FALSE(static_cast<QWidget*>(g)->property("active").toBool());
  }
  // No match: the empty state without a button.
  t.type("nothing like it");
  EXPECT_EQ(t.view().list()->rows(), 0u);
  EXPECT_EQ(t.view().list()->empty_text()->text(), "No matching snippets");
  EXPECT_FALSE(t.view().list()->empty_button()->isVisibleTo(&t.window));
  // A group tab click empties the box and shows that group.
  t.type("df");
  const auto ops = t.tab->groups().at(1).first;
  t.tab->select_group(ops);
  EXPECT_TRUE(t.tab->search()->text().isEmpty());
  EXPECT_EQ(t.names(), (std::vector<std::string>{"Restart", "Space report"}));
  EXPECT_FALSE(t.tab->visible().front().group_name);
}

TEST_F(SnippetsTabTest, EnterInTheSearchBoxActivatesTheFirstRow) {
  Tab t(stocked(), asked_);
  t.tab->set_target("bash · This computer", true);
  t.type("free");
  QTest::keyClick(t.tab->search(), Qt::Key_Return);
  ASSERT_EQ(t.sent().size(), 1u);
  EXPECT_EQ(t.sent()[0]->text, "free -h");
  t.type("no such thing");
  QTest::keyClick(t.tab->search(), Qt::Key_Return);
  EXPECT_EQ(t.sent().size(), 1u);
  t.type("");
  QTest::keyClick(t.tab->search(), Qt::Key_Return);
  ASSERT_EQ(t.sent().size(), 2u);
  EXPECT_EQ(t.sent()[1]->text, "df -h");
}

TEST_F(SnippetsTabTest, TheTargetLineSaysWhereCommandsGo) {
  Tab t(load(), asked_);
  auto* line = t.view().target_text();
  EXPECT_EQ(line->text(), "Pick a terminal first");
  EXPECT_EQ(line->color(), ui::look::current().panel_palette(false).danger);
  t.tab->set_target("bash · This computer", true);
  EXPECT_EQ(line->text(), "Send to: bash · This computer");
  EXPECT_EQ(line->color(), ui::look::current().panel_palette(false).text_secondary);
  t.tab->set_target("web · prod", false);
  EXPECT_EQ(line->text(), "web · prod (disconnected); pick a connected terminal");
  EXPECT_EQ(line->color(), ui::look::current().panel_palette(false).danger);
}

// In a pane narrower than the line, it wraps: where commands go, and why they cannot, is read
// whole in every language, and the list keeps its place under it.
TEST_F(SnippetsTabTest, TheTargetLineIsReadWholeInANarrowPane) {
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    i18n::set_locale(locale);
    Tab t(load(), asked_);
    auto* line = t.view().target_text();
    for (const bool live : {true, false}) {
      t.tab->set_target("the nightly build machine · build-03.staging.example.com", live);
      for (const int width : {360, 200}) {
        SCOPED_TRACE(std::string(locale.tag()) + " at " + std::to_string(width));
        t.window.resize(width, 640);
        t.tab->element()->resize(width, 640);
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        EXPECT_FALSE(line->elided()) << line->text();
        EXPECT_EQ(ui::fit::check::hidden_part(*line, t.tab->element()), "") << line->text();
        EXPECT_LE(line->mapTo(t.tab->element(), QPoint(line->width(), 0)).x(), width);
      }
    }
  }
  i18n::set_locale(i18n::Locale::english());
}

TEST_F(SnippetsTabTest, SendingWithoutVariablesNeedsALiveTerminal) {
  auto lib = stocked();
  lib->change([](config::Snippets& s) { s.put(1, {9, "Answer", "echo hi", "", true}); });
  Tab t(lib, asked_);
  t.tab->activate(1);  // no terminal: nothing sent, nothing queued
  t.tab->set_target("bash", false);
  t.tab->activate(1);
  EXPECT_TRUE(t.sent().empty());
  t.tab->set_target("bash", true);
  t.tab->activate(1);
  t.tab->activate(9);
  t.tab->activate(12345);  // gone: nothing at all
  ASSERT_EQ(t.sent().size(), 2u);
  EXPECT_EQ(t.sent()[0]->text, "df -h");
  EXPECT_FALSE(t.sent()[0]->enter);
  EXPECT_EQ(t.sent()[1]->text, "echo hi");
  EXPECT_TRUE(t.sent()[1]->enter);
}

TEST_F(SnippetsTabTest, TheVariablesBarAsksRemembersAndSends) {
  auto lib = load();
  {
    Tab t(lib, asked_);
    t.tab->activate(3);  // tail -n {{lines:100}} -f {{file}}, no terminal yet: the bar opens
    ASSERT_TRUE(t.tab->vars());
    const auto& f = t.tab->vars()->fields;
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].first, "lines");
    EXPECT_EQ(f[0].second->text(), "100");
    EXPECT_EQ(f[1].first, "file");
    EXPECT_TRUE(f[1].second->text().isEmpty());
    EXPECT_EQ(f[1].second->placeholderText(), "file");
    EXPECT_TRUE(f[1].second->hasFocus());  // the first empty input
    auto* send = t.tab->vars()->view->send_button();
    auto* dim = static_cast<QGraphicsOpacityEffect*>(send->graphicsEffect());
    EXPECT_NEAR(dim->opacity(), 0.45, 1e-6);
    // Tab walks round, Shift+Tab back; Qt's own focus chain never sees them.
    QTest::keyClick(f[1].second, Qt::Key_Tab);
    EXPECT_TRUE(f[0].second->hasFocus());
    EXPECT_EQ(f[0].second->selectedText(), "100");
    QTest::keyClick(f[0].second, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(f[1].second->hasFocus());
    QTest::keyClicks(f[1].second, "/var/log/syslog");
    QTest::keyClick(f[1].second, Qt::Key_Return);  // no live terminal: nothing
    EXPECT_TRUE(t.sent().empty());
    t.tab->set_target("bash", true);
    EXPECT_NEAR(dim->opacity(), 1.0, 1e-6);
    QTest::keyClick(f[1].second, Qt::Key_Return);
    QTest::mouseClick(send, Qt::LeftButton);  // twice: the bar stays open
    ASSERT_EQ(t.sent().size(), 2u);
    EXPECT_EQ(t.sent()[0]->text, "tail -n 100 -f /var/log/syslog");
    EXPECT_EQ(t.sent()[1]->text, "tail -n 100 -f /var/log/syslog");
    EXPECT_FALSE(t.sent()[0]->enter);
    // A cleared input is sent empty, not as its default.
    f[0].second->clear();
    t.tab->send_vars();
    EXPECT_EQ(t.sent().back()->text, "tail -n  -f /var/log/syslog");
    // Escape closes the bar and hands the focus to the terminal; nothing is sent.
    const auto before = t.events.size();
    QTest::keyClick(f[1].second, Qt::Key_Escape);
    EXPECT_FALSE(t.tab->vars());
    ASSERT_EQ(t.events.size(), before + 1);
    EXPECT_TRUE(t.events.back().get<ContentEvent::SnippetTarget>());
  }
  // Another tab on the same library offers the values last sent, the empty one included.
  Tab u(lib, asked_);
  u.tab->activate(3);
  ASSERT_TRUE(u.tab->vars());
  EXPECT_TRUE(u.tab->vars()->fields[0].second->text().isEmpty());
  EXPECT_EQ(u.tab->vars()->fields[1].second->text(), "/var/log/syslog");
  EXPECT_TRUE(u.tab->vars()->fields[0].second->hasFocus());
  // Again on the same snippet: the same bar, focus to its first input.
  auto* bar = u.tab->vars()->view.data();
  u.tab->vars()->fields[1].second->setFocus();
  u.tab->activate(3);
  EXPECT_EQ(u.tab->vars()->view.data(), bar);
  EXPECT_TRUE(u.tab->vars()->fields[0].second->hasFocus());
  // A snippet without variables closes it, sent or not.
  u.tab->activate(1);
  EXPECT_FALSE(u.tab->vars());
}

TEST_F(SnippetsTabTest, ASnippetGoneUnderItsBarSendsNothing) {
  auto lib = stocked();
  Tab t(lib, asked_);
  t.tab->set_target("bash", true);
  t.tab->activate(5);  // du -sh {{dir:/var}} {{dir}}: one input for both
  ASSERT_TRUE(t.tab->vars());
  ASSERT_EQ(t.tab->vars()->fields.size(), 1u);
  t.tab->send_vars();
  EXPECT_EQ(t.sent().back()->text, "du -sh /var /var");
  // Edited elsewhere: the next Send takes the new command.
  lib->change([](config::Snippets& s) {
    s.put(2, {5, "Space report", "ls {{dir}} {{new}}", "", true});
  });
  t.tab->send_vars();
  EXPECT_EQ(t.sent().back()->text, "ls /var ");
  EXPECT_TRUE(t.sent().back()->enter);
  // Deleted elsewhere: Send closes the bar.
  lib->change([](config::Snippets& s) { s.remove(5); });
  ASSERT_TRUE(t.tab->vars());
  const auto count = t.sent().size();
  t.tab->send_vars();
  EXPECT_FALSE(t.tab->vars());
  EXPECT_EQ(t.sent().size(), count);
}

TEST_F(SnippetsTabTest, RowsPaintOnlyWhatIsInView) {
  auto lib = load();
  lib->change([](config::Snippets& s) {
    for (std::uint64_t i = 10; i < 210; ++i)
      s.put(1, {i, "n" + std::to_string(i), "echo", "", false});
  });
  Tab t(lib, asked_);
  auto* list = t.view().list();
  EXPECT_EQ(list->rows(), 203u);
  list->repaint();
  EXPECT_GT(list->painted(), 0u);
  EXPECT_LT(list->painted(), 20u);
}

TEST_F(SnippetsTabTest, TheListAreaTakesTheSchemesPanelColour) {
  // A scheme whose background neither interface palette has.
  static theme::TerminalScheme plum = [] {
    auto s = theme::TARNWICK_DARK;
    s.background = theme::Color::rgb(0x3B2440);
    return s;
  }();
  const ui::Look before = ui::look::current();
  ui::Look look = before;
  look.light = false;
  look.dark_scheme = &plum;
  look.panels_follow_scheme = true;
  ui::look::install(look);
  {
    Tab t(load(), asked_);
    const QColor panel = ui::qcolor(ui::look::current().panel_palette(false).panel);
    ASSERT_NE(panel, ui::qcolor(ui::look::current().palette->panel));
    const QImage shot = t.view().grab().toImage();
    auto* list = t.view().list();
    ASSERT_GT(list->height(), static_cast<int>(list->rows()) * RowList::kRowHeight + 8)
        << "the list has room below its rows";
    // Just above the view's bottom edge: the list area under the last row, and the header.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 4).rgb(), panel.rgb());
    EXPECT_EQ(shot.pixelColor(shot.width() - 4, 2).rgb(), panel.rgb());
  }
  ui::look::install(before);
}

TEST_F(SnippetsTabTest, TheThreeMenus) {
  Tab t(stocked(), asked_);
  t.tab->open_menu({Kind::List, 0}, 5, 5);
  EXPECT_TRUE(t.tab->menu_open());
  EXPECT_TRUE(t.events.back().get<ContentEvent::OpenMenu>());
  EXPECT_EQ(t.menu(), std::vector<std::string>{"New snippet"});
  t.tab->open_menu({Kind::Group, 1}, 5, 5);
  EXPECT_EQ(t.menu(), (std::vector<std::string>{"Rename group", "New group", "-", "Delete group"}));
  t.tab->open_menu({Kind::Snippet, 1}, 5, 5);
  EXPECT_EQ(t.menu(), (std::vector<std::string>{"Edit", "Duplicate", "-", "[Move to]", "Ops", "-",
                                                "New snippet", "-", "Delete"}));
  t.tab->menu_closed();
  EXPECT_FALSE(t.tab->menu_open());
  // With one group there is nowhere to move to.
  tarnwick::testing::TempDir fresh{"tarnwick-snippets-one"};
  Tab one(Library::load(fresh.path()), asked_);
  one.tab->open_menu({Kind::Snippet, 1}, 5, 5);
  EXPECT_EQ(one.menu(),
            (std::vector<std::string>{"Edit", "Duplicate", "-", "New snippet", "-", "Delete"}));
  // A right press on a row names it as the menu's subject.
  auto* list = one.view().list();
  QTest::mousePress(list, Qt::RightButton, {}, list->row_rect(1).center());
  EXPECT_EQ(one.tab->menu_subject(), (MenuSubject{Kind::Snippet, 2}));
  QTest::mouseRelease(list, Qt::RightButton, {}, list->row_rect(1).center());
  QTest::mousePress(list, Qt::RightButton, {}, QPoint(20, list->height() - 5));
  EXPECT_EQ(one.tab->menu_subject(), (MenuSubject{Kind::List, 0}));
  QTest::mouseRelease(list, Qt::RightButton, {}, QPoint(20, list->height() - 5));
}

TEST_F(SnippetsTabTest, FormsSaveEditsAndDuplicatesThroughTheLibrary) {
  auto lib = stocked();
  Tab t(lib, asked_);
  // Duplicate: a new id, "… copy", the source's group.
  t.tab->open_menu({Kind::Snippet, 4}, 0, 0);
  t.choose("Duplicate");
  ASSERT_EQ(asked_->forms.size(), 1u);
  auto& dup = asked_->forms.back();
  EXPECT_FALSE(dup.editing);
  EXPECT_EQ(dup.snippet,
            (config::Snippet{6, "Restart copy", "systemctl restart {{unit}}", "needs root", true}));
  EXPECT_EQ(dup.group_id, 2u);
  EXPECT_EQ(dup.groups, (GroupList{{1, "Common"}, {2, "Ops"}}));
  dup.answer(FormSave{dup.snippet, 2});
  ASSERT_TRUE(t.events.back().get<ContentEvent::CloseModal>());
  EXPECT_EQ(t.events.back().get<ContentEvent::CloseModal>()->id, asked_->next_id);
  EXPECT_EQ(t.tab->group(), 2u);
  EXPECT_EQ(t.names(), (std::vector<std::string>{"Restart", "Space report", "Restart copy"}));
  // Edit into another group: it moves to that group's end and the tab follows it.
  t.tab->open_form(4, false);
  auto& edit = asked_->forms.back();
  EXPECT_TRUE(edit.editing);
  EXPECT_EQ(edit.snippet.id, 4u);
  edit.answer(FormSave{edit.snippet, 1});
  EXPECT_EQ(t.tab->group(), 1u);
  EXPECT_EQ(t.names().back(), "Restart");
  // New from the menu of a snippet goes to the group shown; cancelling changes nothing.
  t.tab->open_menu({Kind::Snippet, 5}, 0, 0);
  t.choose("New snippet");
  EXPECT_EQ(asked_->forms.back().group_id, 1u);
  EXPECT_EQ(asked_->forms.back().snippet.id, 7u);
  const auto before = lib->snippets();
  asked_->forms.back().answer(std::nullopt);
  EXPECT_EQ(lib->snippets(), before);
  // What was saved is in the file.
  auto back =
      config::Snippets::load_or(dir_.path(), [] { return config::Snippets::ExampleNames{}; });
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, lib->snippets());
}

TEST_F(SnippetsTabTest, MovesDeletesAndGroups) {
  auto lib = stocked();
  Tab t(lib, asked_);
  Tab other(lib, asked_);
  // Move: no dialog, the snippet leaves the shown group.
  t.tab->move_to(1, 2);
  EXPECT_EQ(t.names(), (std::vector<std::string>{"Memory", "Follow a log"}));
  EXPECT_EQ(lib->snippets().group(2)->snippets.back().name, "Disk space");
  // Delete a snippet: asked by name; declining keeps it, accepting closes its bar too.
  t.tab->activate(3);
  ASSERT_TRUE(t.tab->vars());
  t.tab->ask_delete(3);
  ASSERT_EQ(asked_->confirms.size(), 1u);
  EXPECT_EQ(asked_->confirms[0].title, "Delete the snippet “Follow a log”?");
  asked_->confirms[0].answer(false);
  EXPECT_TRUE(lib->snippets().find(3));
  t.tab->ask_delete(3);
  asked_->confirms.back().answer(true);
  EXPECT_FALSE(lib->snippets().find(3));
  EXPECT_FALSE(t.tab->vars());
  // A group with snippets is asked about with their count; an empty one goes at once.
  t.tab->select_group(2);
  other.tab->select_group(2);
  t.tab->ask_delete_group(2);
  ASSERT_EQ(asked_->confirms.size(), 3u);
  EXPECT_EQ(asked_->confirms.back().title, "Delete the group “Ops”?");
  EXPECT_EQ(asked_->confirms.back().subtitle, "Its 3 snippets are deleted with it.");
  asked_->confirms.back().answer(true);
  EXPECT_FALSE(lib->snippets().group(2));
  EXPECT_EQ(t.tab->group(), 1u);      // the first group, in this tab
  EXPECT_EQ(other.tab->group(), 1u);  // and in every other
  // New group: the prompt knows the names; the new group is last and chosen.
  t.tab->ask_group(std::nullopt);
  auto& made = asked_->groups.back();
  EXPECT_EQ(made.title, "New group");
  EXPECT_EQ(made.button, "Create");
  EXPECT_EQ(made.names, std::vector<std::string>{"Common"});
  EXPECT_FALSE(made.current);
  made.answer("Empty");
  const auto empty = lib->snippets().groups.back().id;
  EXPECT_EQ(lib->snippets().groups.back().name, "Empty");
  EXPECT_EQ(t.tab->group(), empty);
  t.tab->ask_delete_group(empty);
  EXPECT_EQ(asked_->confirms.size(), 3u);
  EXPECT_FALSE(lib->snippets().group(empty));
  // Rename: the prompt starts from the name; the group keeps its place and id.
  t.tab->ask_group(1);
  auto& renamed = asked_->groups.back();
  EXPECT_EQ(renamed.title, "Rename group");
  EXPECT_EQ(renamed.button, "Save");
  EXPECT_EQ(renamed.current, "Common");
  renamed.answer("Everyday");
  EXPECT_EQ(lib->snippets().groups.front().id, 1u);
  EXPECT_EQ(lib->snippets().groups.front().name, "Everyday");
  // Deleting the last group leaves the empty state with its button; a new snippet then asks
  // for a group first.
  t.tab->ask_delete_group(1);
  asked_->confirms.back().answer(true);
  EXPECT_TRUE(lib->snippets().groups.empty());
  EXPECT_FALSE(t.tab->group());
  EXPECT_TRUE(t.view().group_tabs().empty());
  EXPECT_EQ(t.view().list()->empty_text()->text(), "No snippets in this group yet");
  EXPECT_TRUE(t.view().list()->empty_button()->isVisibleTo(&t.window));
  const auto forms = asked_->forms.size();
  QTest::mouseClick(t.view().list()->empty_button(), Qt::LeftButton);
  EXPECT_EQ(asked_->forms.size(), forms);
  EXPECT_EQ(asked_->groups.back().title, "New group");
}

TEST_F(SnippetsTabTest, ABrokenFileIsShownAsTheExamplesAndNeverWritten) {
  const auto file = config::Snippets::path(dir_.path());
  tarnwick::testing::write_file(file, "[[group]]\nid = 1\n");
  auto lib = load();
  ASSERT_TRUE(lib->error());
  EXPECT_EQ(*lib->error(), "snippets.toml: line 1: “group[0].name” is missing");
  Tab t(lib, asked_);
  EXPECT_EQ(t.names(), (std::vector<std::string>{"Disk space", "Memory", "Follow a log"}));
  EXPECT_TRUE(t.view().error_text()->isVisibleTo(&t.window));
  EXPECT_EQ(t.view().error_text()->text(), *lib->error());
  // Every flow runs, dialogs included, and changes nothing.
  t.tab->open_form(std::nullopt, false);
  asked_->forms.back().answer(FormSave{{4, "x", "y", "", false}, 1});
  t.tab->move_to(1, 1);
  t.tab->ask_group(std::nullopt);
  asked_->groups.back().answer("New");
  t.tab->ask_delete(1);
  asked_->confirms.back().answer(true);
  EXPECT_EQ(lib->snippets(),
            config::Snippets::examples({"Common", "Disk space", "Memory", "Follow a log"}));
  EXPECT_EQ(tarnwick::testing::read_file(file), "[[group]]\nid = 1\n");
  // Sending and remembering values still work.
  t.tab->set_target("bash", true);
  t.tab->activate(1);
  EXPECT_EQ(t.sent().size(), 1u);
}

// A file that is not TOML is told in the run's language, with where the parser stopped, and
// never in the parser's own English.
TEST_F(SnippetsTabTest, ASyntaxErrorIsToldInTheRunsLanguage) {
  tarnwick::testing::write_file(config::Snippets::path(dir_.path()), "version = 1\nid = [1, \n");
  EXPECT_EQ(load()->error(),
            "snippets.toml: line 2, column 11: an array is not valid or not closed");
  for (auto locale :
       {i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ja, i18n::Locale::ko}) {
    i18n::set_locale(i18n::Locale(locale));
    auto lib = load();
    const std::string shown = lib->error().value_or("");
    SCOPED_TRACE(shown);
    EXPECT_NE(shown.find(std::string(i18n::t(i18n::Key::toml_array))), std::string::npos);
    EXPECT_EQ(shown.find("Error while parsing"), std::string::npos);
    Tab t(lib, asked_);
    EXPECT_EQ(t.view().error_text()->text(), shown);
  }
  i18n::set_locale(i18n::Locale::english());
}

// A file that is TOML but not a snippets file, or no text at all, is told by its kind, its key
// and its line in the run's language, as the syntax errors are.
TEST_F(SnippetsTabTest, EveryRefusalIsToldInTheRunsLanguage) {
  struct Case {
    const char* name;
    std::string text;
    std::string english;
  };
  const std::vector<Case> cases{
      {"a group without its name", "version = 1\n\n[[group]]\nid = 1\n",
       "snippets.toml: line 3: “group[0].name” is missing"},
      {"a version of the wrong type", "version = \"one\"\n",
       "snippets.toml: line 1: “version” holds a value of the wrong type"},
      {"an id that is negative", "version = 1\n[[group]]\nid = -1\nname = \"g\"\n",
       "snippets.toml: line 3: “group[0].id” holds a value that is not allowed"},
      {"bytes that are not text", "version = 1\n# \xff\n",
       "snippets.toml: the file is not valid UTF-8 text"},
  };
  const std::regex word("[A-Za-z]{3,}");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tarnwick::testing::write_file(config::Snippets::path(dir_.path()), c.text);
    EXPECT_EQ(load()->error(), c.english);
    for (auto locale :
         {i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ja, i18n::Locale::ko}) {
      i18n::set_locale(i18n::Locale(locale));
      std::string shown = load()->error().value_or("");
      SCOPED_TRACE(shown);
      ASSERT_FALSE(shown.empty());
      for (std::string same : {"snippets.toml", "UTF-8", "group", "name", "version"}) {
        for (auto at = shown.find(same); at != std::string::npos; at = shown.find(same))
          shown.erase(at, same.size());
      }
      EXPECT_FALSE(std::regex_search(shown, word));
    }
    i18n::set_locale(i18n::Locale::english());
  }
}

TEST_F(SnippetsTabTest, AFailedSaveKeepsTheEditShowsWhyAndRefusesTheNext) {
  auto lib = load();
  fs::create_directory(dir_.path() / ".snippets.toml.tmp");
  Tab t(lib, asked_);
  EXPECT_TRUE(lib->change([](config::Snippets& s) { s.add_group("Kept"); }));
  ASSERT_TRUE(lib->error());
  EXPECT_EQ(lib->error()->rfind("snippets.toml: ", 0), 0u);
  EXPECT_EQ(lib->snippets().groups.back().name, "Kept");
  EXPECT_TRUE(t.view().error_text()->isVisibleTo(&t.window));
  EXPECT_FALSE(lib->change([](config::Snippets& s) { s.add_group("Refused"); }));
  EXPECT_EQ(lib->snippets().groups.back().name, "Kept");
  EXPECT_FALSE(fs::exists(config::Snippets::path(dir_.path())));
}

// A group added in an editor stays when the program next saves; a snippet changed on both sides
// keeps the program's version and is named; a file broken outside is not written over, and
// saving goes on once it reads again.
TEST_F(SnippetsTabTest, EditsOutsideBetweenTwoSavesAreKept) {
  auto lib = load();
  std::vector<std::string> told;
  lib->set_on_clash([&](const std::vector<std::string>& names) { told = names; });
  ASSERT_TRUE(lib->change([](config::Snippets& s) { s.add_group("Ops"); }));
  const fs::path file = config::Snippets::path(dir_.path());
  auto outside = config::Snippets::parse(tarnwick::testing::read_file(file));
  ASSERT_TRUE(outside);
  outside->groups.push_back({7, "Typed", {{9, "Up", "uptime", "", false}}});
  outside->groups[0].snippets[0].command = "df -hT";
  ASSERT_TRUE(outside->save(dir_.path()));

  ASSERT_TRUE(
      lib->change([](config::Snippets& s) { s.groups[0].snippets[0].command = "df -h ."; }));
  EXPECT_EQ(told, (std::vector<std::string>{lib->snippets().groups[0].snippets[0].name}));
  auto back = config::Snippets::parse(tarnwick::testing::read_file(file));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, lib->snippets());
  ASSERT_EQ(back->groups.size(), 3u);
  EXPECT_EQ(back->groups[2].name, "Typed");
  EXPECT_EQ(back->groups[0].snippets[0].command, "df -h .");

  const std::string broken = "[[group]\n";
  tarnwick::testing::write_file(file, broken);
  EXPECT_TRUE(lib->change([](config::Snippets& s) { s.add_group("Waits"); }));
  ASSERT_TRUE(lib->error());
  EXPECT_EQ(tarnwick::testing::read_file(file), broken);
  fs::remove(file);
  EXPECT_TRUE(lib->change([](config::Snippets& s) { s.add_group("Later"); }));
  EXPECT_FALSE(lib->error());
  back = config::Snippets::parse(tarnwick::testing::read_file(file));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->groups.back().name, "Later");
  EXPECT_EQ(back->groups[back->groups.size() - 2].name, "Waits");
}

// A group made in the tab while one was typed into the file under the id it gets: both stay, and
// the tab shows the one it made.
TEST_F(SnippetsTabTest, AGroupMadeInTheTabStaysChosenWhenTheFileGainedOneUnderItsId) {
  auto lib = load();
  ASSERT_TRUE(lib->change([](config::Snippets&) {}));
  Tab t(lib, asked_);
  t.tab->ask_group(std::nullopt);
  auto outside =
      config::Snippets::parse(tarnwick::testing::read_file(config::Snippets::path(dir_.path())));
  ASSERT_TRUE(outside);
  outside->groups.push_back({2, "Typed", {}});
  ASSERT_TRUE(outside->save(dir_.path()));
  asked_->groups.back().answer("Made here");
  const auto& groups = lib->snippets().groups;
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[1].name, "Typed");
  EXPECT_EQ(groups[2].name, "Made here");
  EXPECT_EQ(t.tab->group(), groups[2].id);
}

}  // namespace
}  // namespace tarnwick::content::snippets
