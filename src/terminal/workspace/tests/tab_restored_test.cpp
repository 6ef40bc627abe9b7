// Restored placeholders as tabs, and opening local terminals in a workspace.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "i18n/i18n.hpp"
#include "terminal/content/tab/restored_tab.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tests/fit_check.hpp"
#include "terminal/workspace/local_open.hpp"
#include "workspace_fakes.hpp"

namespace tarnwick::content::tab {
namespace {

using config::SavedMachine;
using workspace::RestoredPlan;

// Builds restored placeholder tabs from a small plan, drives their widgets as a user would, and
// reads back the texts, the child widgets found by object name and the Restore events. Most checks
// go through Placeholder, which turns a plan into a shown tab and counts its events; the language
// and look tests create the tab directly because they control that state themselves. Language and
// look are shared by the whole process, so those two tests put them back at the end. The last test
// leaves placeholders aside and checks which workspace a local terminal is opened in.
std::vector<std::string> texts(QWidget* w) {
  std::vector<std::string> out;
  // The text widget declares no meta-object of its own, so Qt's cast cannot tell it apart.
  for (auto* child : w->findChildren<QWidget*>())
    if (auto* t = dynamic_cast<ui::controls::Text*>(child)) out.push_back(t->text());
  return out;
}

// Compares whole strings, so a text that merely contains the wanted words does not count.
bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// A tab of a kind without a machine, such as Snippets, passes nullopt. The tests expect detail
// back from reopen() and address from address(); a test that needs a startup summary or a missing
// connection sets it on the returned plan.
RestoredPlan plan(std::optional<SavedMachine> machine,
                  model::TabKind kind = model::TabKind::Terminal) {
  RestoredPlan p;
  p.kind = kind;
  p.machine = std::move(machine);
  p.label = "zsh";
  p.detail = "own:zsh";
  p.address = "/bin/zsh -l";
  return p;
}

// The subscription's callback captures this, so a Placeholder must stay where it was built: a copy
// or a moved object would leave the count going to the old address.
struct Placeholder {
  std::shared_ptr<RestoredTab> tab;
  int restores = 0;
  Subscription sub;
  // The texts are chosen when the tab is built, so the language is set first.
  static std::shared_ptr<RestoredTab> english(RestoredPlan p) {
    i18n::set_locale(i18n::Locale::english());
    return RestoredTab::create(std::move(p));
  }
  explicit Placeholder(RestoredPlan p) : tab(english(std::move(p))) {
    // get() gives null for other kinds of event, so the comparison adds 1 for a Restore and 0 for
    // the rest.
    sub = tab->subscribe(
        [this](const ContentEvent& e) { restores += e.get<ContentEvent::Restore>() != nullptr; });
    tab->element()->resize(600, 400);
    tab->element()->show();
  }
  // The key goes straight to the tab's element, whichever widget has the focus.
  void key(Qt::KeyboardModifiers mods) { QTest::keyClick(tab->element(), Qt::Key_Return, mods); }
};

TEST(TabRestored, TitlesButtonsAndTheStartupLine) {
  struct Case {
    const char* name;
    std::optional<SavedMachine> machine;
    model::TabKind kind;
    // nullopt means that neither of the two titles may appear.
    std::optional<std::string> title;
    std::string start;
  };
  const Case cases[] = {
      {"local terminal", SavedMachine{SavedMachine::Local{}}, model::TabKind::Terminal,
       "Not started", "Start"},
      {"ssh terminal", SavedMachine{SavedMachine::Saved{3, "db"}}, model::TabKind::Terminal,
       "Not connected", "Connect"},
      {"snippets", std::nullopt, model::TabKind::Snippets, std::nullopt, "Open"},
  };
  for (const auto& c : cases) {
    auto p = plan(c.machine, c.kind);
    // Set on the plan before the tab is built, so that the startup line is there from the start:
    // "Runs after connecting: " followed by this text.
    p.summary = "cd /srv \u2026";
    Placeholder ph(p);
    auto shown = texts(ph.tab->element());
    if (c.title)
      EXPECT_TRUE(has(shown, *c.title)) << c.name;
    else
      EXPECT_FALSE(has(shown, "Not connected") || has(shown, "Not started")) << c.name;
    EXPECT_TRUE(has(shown, "zsh")) << c.name << ": the subtitle";
    auto* start = ph.tab->element()->findChild<ui::controls::Button*>("restored-start");
    ASSERT_TRUE(start) << c.name;
    EXPECT_EQ(start->accessibleName().toStdString(), c.start) << c.name;
    // The expected wording hangs on the case's name, so renaming "local terminal" would change
    // what is expected. Snippets, which has no machine, gets the connecting wording.
    bool local = c.kind == model::TabKind::Terminal && std::string(c.name) == "local terminal";
    EXPECT_TRUE(
        has(shown, std::string(local ? "Runs after starting: " : "Runs after connecting: ") +
                       "cd /srv \u2026"))
        << c.name;
  }

  // Without a command (or a blank one) there is no line and no Skip button; an edit shows at once.
  Placeholder ph(plan(SavedMachine{SavedMachine::Local{}}));
  // findChild also finds hidden children, so null means that the button does not exist, not just
  // that it is out of sight.
  EXPECT_FALSE(ph.tab->element()->findChild<QWidget*>("restored-skip"));
  ph.tab->set_startup(config::TabStartup{config::TabStartup::Kind::Own, "  "}, "  ");
  EXPECT_FALSE(ph.tab->element()->findChild<QWidget*>("restored-runs"));
  ph.tab->set_startup(config::TabStartup{config::TabStartup::Kind::Own, "make"}, "make");
  EXPECT_TRUE(has(texts(ph.tab->element()), "Runs after starting: make"));
  EXPECT_TRUE(ph.tab->element()->findChild<QWidget*>("restored-skip"));
  EXPECT_EQ(ph.tab->startup().own, "make");
  EXPECT_EQ(ph.tab->reopen(), "own:zsh");
  EXPECT_EQ(ph.tab->address(), "/bin/zsh -l");
  // No session stands behind a placeholder, so it has no state to report and nothing to restart.
  EXPECT_FALSE(ph.tab->session_state());
  EXPECT_FALSE(ph.tab->restart());
}

// What Enter and Shift+Enter do stands beside their buttons, or under them in a pane too narrow
// for both, and wraps there: read whole in every language, nothing past the pane's edge.
TEST(TabRestored, TheKeysBesideTheButtonsAreReadWholeInANarrowPane) {
  // Walks the languages by number, which relies on the Ids running from 0 to count - 1 without
  // gaps.
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    i18n::set_locale(locale);
    auto tab = RestoredTab::create(plan(SavedMachine{SavedMachine::Saved{3, "db"}}));
    // The command brings in the Skip button and its key text; without it only one of the two texts
    // counted below would exist.
    tab->set_startup(config::TabStartup{config::TabStartup::Kind::Own, "make"}, "make");
    QWidget pane;
    // Parented before the pane is shown, the element comes up together with it.
    tab->element()->setParent(&pane);
    pane.show();
    for (const int width : {600, 200, 150}) {
      SCOPED_TRACE(std::string(locale.tag()) + " at " + std::to_string(width));
      pane.resize(width, 400);
      // The pane has no layout, so the element must be given each new size by hand.
      tab->element()->setGeometry(pane.rect());
      // Qt posts layout changes as events, and handling one can post another; a few rounds let the
      // wrapping settle before anything is measured.
      for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
      for (const auto& fault : ui::fit::check::faults(pane)) ADD_FAILURE() << fault;
      // Counts the key texts found, since the checks in the loop would pass unnoticed if neither
      // text were there.
      int keys = 0;
      for (auto* child : pane.findChildren<QWidget*>()) {
        auto* t = dynamic_cast<ui::controls::Text*>(child);
        if (!t || (t->text() != i18n::t(i18n::Key::restored_enter) &&
                   t->text() != i18n::t(i18n::Key::startup_skip_enter)))
          continue;
        ++keys;
        EXPECT_FALSE(t->elided()) << t->text();
        EXPECT_EQ(ui::fit::check::hidden_part(*t, &pane), "") << t->text();
      }
      EXPECT_EQ(keys, 2);
    }
    // The pane is destroyed before the tab, and a QWidget deletes its children, so the element is
    // taken out while the tab still refers to it.
    tab->element()->setParent(nullptr);
  }
  i18n::set_locale(i18n::Locale::english());
}

TEST(TabRestored, EnterStartsShiftEnterSkipsOthersDoNothing) {
  Placeholder ph(plan(SavedMachine{SavedMachine::Local{}}));
  ph.key(Qt::ControlModifier);
  ph.key(Qt::AltModifier);
  EXPECT_EQ(ph.restores, 0);
  // Both keys send Restore, and skip_startup() tells them apart. It follows the latest key: true
  // after Shift+Enter, false again after the plain Enter below.
  ph.key(Qt::ShiftModifier);
  EXPECT_EQ(ph.restores, 1);
  EXPECT_TRUE(ph.tab->skip_startup());
  ph.key(Qt::NoModifier);
  EXPECT_EQ(ph.restores, 2);
  EXPECT_FALSE(ph.tab->skip_startup());

  auto gone = plan(SavedMachine{SavedMachine::Saved{4, "old"}});
  // A name here marks the connection as deleted: the tab shows it in the explanation, offers no
  // start button and sends nothing on Enter.
  gone.missing = "old";
  Placeholder g(gone);
  auto shown = texts(g.tab->element());
  EXPECT_TRUE(has(shown, "This connection no longer exists"));
  EXPECT_TRUE(
      has(shown, "\u201cold\u201d was deleted from the connection list. You can close this tab."));
  EXPECT_FALSE(g.tab->element()->findChild<QWidget*>("restored-start"));
  g.key(Qt::NoModifier);
  EXPECT_EQ(g.restores, 0);
}

// A placeholder waiting in a window follows a theme switched meanwhile, as the terminals do.
TEST(TabRestored, ALookChangedWhileItWaitsRedrawsIt) {
  i18n::set_locale(i18n::Locale::english());
  const ui::Look before = ui::look::current();
  // Renders the element into an image without showing it and takes a pixel near the corner, where
  // the background is seen.
  auto fill = [](RestoredTab& tab) {
    QWidget* el = tab.element();
    el->resize(300, 200);
    QImage img(el->size(), QImage::Format_ARGB32);
    el->render(&img);
    return img.pixelColor(2, 2);
  };
  // Reads the look installed at the moment of the call, so the same lambda gives the dark colour
  // first and the light one later.
  auto expected = [] {
    const auto& look = ui::look::current();
    return ui::qcolor(ui::look::scheme_palette(look.scheme(), look.opacity).panel);
  };
  config::Settings dark;
  dark.theme = config::settings::Theme::Dark;
  ui::look::install(ui::prefs::look(dark, false, false));
  auto tab = RestoredTab::create(plan(SavedMachine{SavedMachine::Local{}}));
  EXPECT_EQ(fill(*tab), expected());
  config::Settings light;
  light.theme = config::settings::Theme::Light;
  ui::look::install(ui::prefs::look(light, false, false));
  // The light look is installed but the tab has not been told, so it still draws the dark fill.
  // Were the two colours equal, the check after look_changed() would prove nothing.
  ASSERT_NE(expected(), fill(*tab)) << "the two themes' terminal backgrounds differ";
  tab->look_changed();
  EXPECT_EQ(fill(*tab), expected());
  ui::look::install(before);
}

TEST(TabOpenLocal, IntoATargetANewWorkspaceOrNothing) {
  workspace::testing::Bench b;
  session::local::Shells shells = {{"shell:/bin/sh", "sh", "/bin/sh"}};
  session::local::Settings settings;

  // An id that matches no profile opens nothing; it does not fall back to the detected shell.
  EXPECT_FALSE(workspace::open_local(std::nullopt, "own:none", shells, settings, b.env, b.factory));
  // A detected shell the user hid is not offered, also by id.
  auto hidden = settings;
  hidden.hidden = {"shell:/bin/sh"};
  EXPECT_FALSE(
      workspace::open_local(std::nullopt, "shell:/bin/sh", shells, hidden, b.env, b.factory));
  EXPECT_FALSE(workspace::local_target(nullptr));

  // With neither a target nor an id, the one detected shell is taken and a new workspace is made
  // to hold it.
  auto alone =
      workspace::open_local(std::nullopt, std::nullopt, shells, settings, b.env, b.factory);
  ASSERT_TRUE(alone);
  ASSERT_TRUE(alone->workspace);
  ASSERT_EQ(alone->workspace->model().tabs.size(), 1u);
  EXPECT_TRUE(
      alone->workspace->model().machine_of(alone->workspace->model().tabs.begin()->second)->local);
  EXPECT_EQ(alone->tab->profile_id(), "shell:/bin/sh");

  // Into the window's workspace: the pane it has active.
  auto first = workspace::open_local(workspace::local_target(alone->workspace.get()), std::nullopt,
                                     shells, settings, b.env, b.factory);
  ASSERT_TRUE(first);
  // A workspace comes back only when one had to be made; here the tab joins the existing one,
  // which goes from one tab to two.
  EXPECT_FALSE(first->workspace);
  EXPECT_EQ(alone->workspace->model().tabs.size(), 2u);
}

}  // namespace
}  // namespace tarnwick::content::tab
