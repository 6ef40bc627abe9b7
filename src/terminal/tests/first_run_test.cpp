// The first-run window: its steps, the checks of a typed folder, what each button records, and
// the restart that follows (here a stand-in that counts).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cerrno>
#include <cstdlib>

#include "config/location.hpp"
#include "i18n/i18n.hpp"
#include "terminal/first_run.hpp"
#include "terminal/first_run_view.hpp"
#include "terminal/instance.hpp"
#include "terminal/ui/controls.hpp"
#include "testing/process.hpp"

namespace tarnwick::first_run {
namespace {

namespace loc = config::location;
using ::tarnwick::testing::TempDir;

// A file with its missing folders.
void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  ::tarnwick::testing::write_file(path, text);
}

class FirstRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    // Just a path at this point; a test that needs the default folder to hold something writes it
    // there itself.
    places.default_dir = root / "default";
    instance::set_relauncher([this]() -> base::Result<void, int> {
      // Counted before the failure is decided, so a failed attempt counts as a restart too, while
      // `quits` shows whether the window was told to go.
      ++restarts;
      if (fail_restart) return base::err(ENOENT);
      return base::Ok{};
    });
  }
  void TearDown() override { instance::set_relauncher(nullptr); }

  // `places` is handed over at this call, so a test that wants a portable folder sets
  // `places.portable` before it calls make().
  std::unique_ptr<FirstRun> make(const loc::Found& found = loc::Empty{}) {
    auto m = std::make_unique<FirstRun>(found, places);
    m->on_quit = [this] { ++quits; };
    return m;
  }

  TempDir root{"tarnwick-first-run"};
  config::Places places;
  int restarts = 0, quits = 0;
  bool fail_restart = false;
};

// The test makes none of these folders, so the result may not depend on the typed folder existing.
// Blank text gives no folder at all rather than the working directory, which an empty relative
// path would otherwise turn into.
TEST(FirstRunText, TypedFoldersAreRecordedAbsolute) {
  const auto home = loc::home_dir().value();
  const auto cwd = fs::current_path();
  struct Case {
    const char* text;
    std::optional<fs::path> want;
  } cases[] = {
      {"  /srv/data \t", fs::path("/srv/data")},
      {"~", home},
      {"~/tarnwick", home / "tarnwick"},
      {"relative/place", cwd / "relative/place"},
      {"/a/./b/../c", fs::path("/a/c")},
      {"   ", std::nullopt},
      {"", std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(folder_from_text(c.text), c.want) << c.text;
}

// DataSummary holds the folder, the connections, the own color schemes and whether there is a
// vault. Of the three files in `schemes` one counts, as the ending must be a lower-case .toml;
// without a connections file the number of connections is 0.
TEST_F(FirstRunTest, AnExistingFolderIsSummarisedAsTyped) {
  auto m = make();
  EXPECT_TRUE(std::holds_alternative<Welcome>(m->step()));
  m->go(Existing{});
  const fs::path old = root / "old";
  write_file(old / "vault.json", "{}");
  fs::create_directories(old / "schemes");
  for (auto* name : {"a.toml", "b.TOML", "c.json"}) write_file(old / "schemes" / name, "");
  m->set_text("  " + old.string() + "  ");
  ASSERT_TRUE(m->summary());
  EXPECT_EQ(*m->summary(), (DataSummary{old, 0, 1, true}));
  EXPECT_FALSE(m->error());

  // The good summary from before must go with the new text, or the button would still act on the
  // folder typed earlier.
  m->set_text((root / "nothing-here").string());
  EXPECT_FALSE(m->summary());
  EXPECT_EQ(m->error(), "There is no Tarnwick Terminal data in this folder.");
  m->use_existing();
  EXPECT_EQ(restarts, 0) << "without a summary the button does nothing";

  m->set_text(old.string());
  m->use_existing();
  // The choice is recorded in the default folder, whichever folder was chosen: that is the fixed
  // place where the next start can look it up.
  EXPECT_EQ(loc::Pointer::read(places.default_dir).data_dir, old);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(quits, 1);
}

// go() empties the typed text, the summary and the error, which belong to one step, but not the
// chosen place card. That is why returning to New finds Other still chosen, now with no folder to
// go with it.
TEST_F(FirstRunTest, ChangingStepClearsTheFieldButKeepsThePlace) {
  auto m = make();
  m->go(New{});
  m->choose_place(DataPlace::Other);
  m->go(Existing{});
  m->set_text("/somewhere");
  m->go(Welcome{});
  EXPECT_EQ(m->text(), "");
  EXPECT_FALSE(m->summary());
  EXPECT_FALSE(m->error());
  m->go(New{});
  EXPECT_EQ(m->place(), DataPlace::Other);
  EXPECT_FALSE(m->new_dir()) << "Other with an empty field has no folder";
  m->make_new();
  EXPECT_EQ(m->error(), "Choose a folder first.");
  m->choose_place(DataPlace::Default);
  EXPECT_FALSE(m->error()) << "a place card clears the error";
}

// A typed folder is used itself when it is missing or holds just the program's own lock file. With
// foreign files in it the data goes one level down: "someone else's" with notes.txt gives "someone
// else's/Tarnwick Terminal".
TEST_F(FirstRunTest, ANewFolderIsMadeRecordedAndGivenSettings) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;  // the typed folder
    const char* made;                              // relative to it
  } cases[] = {
      {"missing", [](const fs::path&) {}, ""},
      {"only ours", [](const fs::path& d) { write_file(d / "tarnwick-terminal.lock", ""); }, ""},
      {"someone else's", [](const fs::path& d) { write_file(d / "notes.txt", "x"); },
       "Tarnwick Terminal"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path typed = root / c.name;
    c.prepare(typed);
    auto m = make();
    m->go(New{});
    m->choose_place(DataPlace::Other);
    m->set_text(typed.string());
    // Joining an empty name would add a trailing separator, and a path with one does not compare
    // equal to the same path without it, so the empty case is kept apart.
    const fs::path want = std::string(c.made).empty() ? typed : typed / c.made;
    EXPECT_EQ(m->new_dir(), want);
    m->make_new();
    EXPECT_EQ(m->step(), Step(Ready{want}));
    EXPECT_TRUE(fs::is_regular_file(want / "settings.toml"));
    EXPECT_EQ(loc::Pointer::read(places.default_dir).data_dir, want);
    EXPECT_EQ(restarts, 0) << "Start restarts, not Next";
    m->start();
    EXPECT_EQ(restarts, 1);
    // The counters belong to the fixture and not to the model, so they start again at 0 for the
    // next case.
    restarts = quits = 0;
  }
}

// Unlike a typed folder, the default one is used as it is even with foreign files in it: no
// subfolder is made, and notes.txt must survive. No place is chosen here because Default is the
// one a new model starts with.
TEST_F(FirstRunTest, TheDefaultFolderKeepsItsFiles) {
  write_file(places.default_dir / "notes.txt", "mine");
  auto m = make();
  m->go(New{});
  m->make_new();
  EXPECT_EQ(m->step(), Step(Ready{places.default_dir}));
  EXPECT_EQ(::tarnwick::testing::read_file(places.default_dir / "notes.txt"), "mine");
  EXPECT_TRUE(fs::is_regular_file(places.default_dir / "settings.toml"));
}

TEST_F(FirstRunTest, AFolderThatCannotBeMadeStaysOnTheStep) {
  // A regular file as the parent makes creating the folder fail for every user, which missing
  // permissions would not do for root.
  write_file(root / "file", "x");
  auto m = make();
  m->go(New{});
  m->choose_place(DataPlace::Other);
  m->set_text((root / "file" / "below").string());
  m->make_new();
  EXPECT_TRUE(std::holds_alternative<New>(m->step()));
  ASSERT_TRUE(m->error());
  // Just the start is compared, since the rest is the system's reason.
  EXPECT_TRUE(m->error()->starts_with("That place cannot be used: ")) << *m->error();
}

// The portable folder is looked at on disk each time it matters: when the card is chosen and again
// in make_new(). A foreign file that turns up in between therefore leaves no usable folder, and
// the step reports that instead of writing beside it.
TEST_F(FirstRunTest, ATakenPortableFolderCannotBeChosen) {
  places.portable = root / "portable";
  write_file(*places.portable / "other-program.ini", "x");
  auto m = make();
  m->go(New{});
  EXPECT_FALSE(m->portable_free());
  m->choose_place(DataPlace::Portable);
  // The refused choice leaves the place as it was.
  EXPECT_EQ(m->place(), DataPlace::Default);
  fs::remove(*places.portable / "other-program.ini");
  m->choose_place(DataPlace::Portable);
  EXPECT_EQ(m->new_dir(), places.portable);
  // Taken again after it was chosen.
  write_file(*places.portable / "other-program.ini", "x");
  m->make_new();
  EXPECT_EQ(m->error(), "Choose a folder first.");
}

// Three outcomes of retry(): still missing gives an error without a restart, a failed restart
// gives an error without quitting, and a successful one quits.
TEST_F(FirstRunTest, RetryOnAMissingFolderRestartsOnlyOnceItIsBack) {
  const fs::path drive = root / "drive";
  // Recording a folder does not need it to exist, which is how resolve() comes to report it as
  // missing.
  ASSERT_TRUE(loc::choose(places, drive));
  auto m = make(loc::resolve(places));
  ASSERT_EQ(m->step(), Step(Missing{drive}));
  m->retry();
  EXPECT_EQ(m->error(), "The directory is still missing.");
  EXPECT_EQ(restarts, 0);
  fs::create_directories(drive);
  fail_restart = true;
  m->retry();
  EXPECT_EQ(m->error(), "Could not start: the file does not exist")
      << "a failed restart keeps the window";
  EXPECT_EQ(quits, 0);
  // The system's error is worded in the run's language, not in its own English.
  i18n::set_locale(i18n::Locale::ja);
  m->retry();
  EXPECT_EQ(m->error(), i18n::tf(i18n::Key::local_start_failed,
                                 {{"error", std::string(i18n::t(i18n::Key::file_not_found))}}));
  i18n::set_locale(i18n::Locale::english());
  fail_restart = false;
  m->retry();
  // Two failed attempts, one in English and one in Japanese, and the one that worked; the first
  // retry() did not get as far as a restart.
  EXPECT_EQ(restarts, 3);
  EXPECT_EQ(quits, 1);
}

// ---- the view ----

template <class W = QWidget>
W* child(QWidget* root, const char* name) {
  // A replaced page stays in the tree until its deferred delete is handled, and its widgets carry
  // the same names, so findChild could return one of the old page.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // pages a redraw replaced
  return root->findChild<W*>(name);
}

// The click may redraw the page and delete `w` itself, so callers look widgets up again
// afterwards. The ASSERT leaves just this helper; the test goes on after it.
void click(QWidget* w) {
  ASSERT_TRUE(w);
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<std::string> texts(QWidget* root) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  std::vector<std::string> out;
  // isVisibleTo asks whether the widget would show if `root` did, so hidden parts of the page are
  // left out even when the window itself is not on screen yet.
  for (auto* l : root->findChildren<QLabel*>())
    if (l->isVisibleTo(root)) out.push_back(l->text().toStdString());
  // Text has no meta-object of its own, so a cast tells it apart.
  for (auto* w : root->findChildren<QWidget*>())
    if (auto* t = dynamic_cast<ui::controls::Text*>(w); t && t->isVisibleTo(root))
      out.push_back(t->text());
  return out;
}
// Compares whole texts, not parts of them.
bool shows(QWidget* root, const std::string& text) {
  auto all = texts(root);
  return std::find(all.begin(), all.end(), text) != all.end();
}

TEST_F(FirstRunTest, TheWindowWalksThroughTheSteps) {
  auto* view = open_window(loc::Empty{}, places);
  // The window brings its own model, which make() did not set up, so the quit handler is counted
  // here.
  view->model().on_quit = [this] { ++quits; };
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  EXPECT_EQ(view->minimumSize(), QSize(560, 480));
  EXPECT_TRUE(shows(view, "Welcome to Tarnwick Terminal"));
  EXPECT_FALSE(child(view, "first-back")) << "the welcome page has no buttons";

  click(child(view, "first-new"));
  EXPECT_TRUE(shows(view, "The usual place (recommended)"));
  EXPECT_FALSE(child(view, "first-portable")) << "no portable folder known";
  EXPECT_FALSE(view->input()->isVisibleTo(view));
  click(child(view, "first-other"));
  ASSERT_TRUE(view->input()->isVisibleTo(view));
  EXPECT_FALSE(child(view, "first-goes-to"));
  view->input()->setFocus();
  // Keys arrive one by one and the page follows each of them, so the field must keep both its text
  // and its focus for the whole path to arrive.
  QTest::keyClicks(view->input(), (root / "mine").string().c_str());
  EXPECT_EQ(view->input()->text().toStdString(), (root / "mine").string())
      << "typing survives each redraw";
  EXPECT_TRUE(shows(view, "It goes to: " + (root / "mine").string()));

  click(child(view, "first-next"));
  EXPECT_TRUE(shows(view, "All set"));
  EXPECT_TRUE(shows(view, "The data is kept in: " + (root / "mine").string()));
  click(child(view, "first-start"));
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(quits, 1);
  view->close();
}

TEST_F(FirstRunTest, TheExistingPageDimsUseUntilAFolderHoldsData) {
  auto* view = open_window(loc::Empty{}, places);
  click(child(view, "first-existing"));
  auto* use = child(view, "first-use");
  ASSERT_TRUE(use);
  EXPECT_TRUE(use->graphicsEffect()) << "dimmed without a summary";
  // A settings file alone is enough for the folder to count as data, with everything in the
  // summary at zero.
  write_file(root / "old" / "settings.toml", "");
  QTest::keyClicks(view->input(), (root / "old").string().c_str());
  // Typing redrew the page, so the button found before may be gone and has to be looked up again.
  use = child(view, "first-use");
  EXPECT_FALSE(use->graphicsEffect());
  EXPECT_TRUE(shows(view, "Found 0 connections · no vault · 0 own color schemes"))
      << ::testing::PrintToString(texts(view));
  // The path now ends in "oldx", which does not exist.
  QTest::keyClick(view->input(), 'x');
  EXPECT_TRUE(shows(view, "There is no Tarnwick Terminal data in this folder."));
  EXPECT_TRUE(child(view, "first-use")->graphicsEffect());
  click(child(view, "first-back"));
  click(child(view, "first-existing"));
  EXPECT_EQ(view->input()->text(), "") << "coming back starts with an empty field";
  view->close();
}

// The texts of the page that are cut: shorter than their width needs, or running past the
// window's right edge. The column must also take its whole width.
std::vector<std::string> cut_texts(QWidget* view) {
  // Order matters: the replaced pages go first so that they are not measured, then pending layout
  // requests run so that the sizes are final.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  std::vector<std::string> out;
  for (auto* l : view->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(view)) continue;
    // The right edge in window coordinates: a label starting at 24 and 540 wide ends at 564 and
    // counts as cut in a window 560 wide.
    const int right = l->mapTo(view, QPoint(l->width(), 0)).x();
    if (l->height() < l->heightForWidth(l->width()) || right > view->width())
      out.push_back(l->text().toStdString());
  }
  return out;
}

TEST_F(FirstRunTest, NoPageCutsItsTextsInAnyLanguage) {
  // With a portable folder known the New page has one more card, which makes it the fuller page to
  // measure.
  places.portable = root / "portable";
  for (const auto& language : i18n::LANGUAGES) {
    SCOPED_TRACE(std::string(language.tag));
    i18n::set_locale(*i18n::Locale::exact(language.tag));
    auto* view = open_window(loc::Empty{}, places);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    auto check = [&](const char* page) {
      auto* column = child(view, "first-column");
      ASSERT_TRUE(column) << page;
      EXPECT_EQ(column->width(), 560) << page << ": the column takes its whole width";
      EXPECT_EQ(cut_texts(view), std::vector<std::string>{}) << page;
    };
    check("welcome");
    click(child(view, "first-new"));
    // Other brings up the input field, and the typed path the line with the destination, so both
    // are measured too.
    click(child(view, "first-other"));
    QTest::keyClicks(view->input(), (root / "mine").string().c_str());
    check("new");
    click(child(view, "first-next"));
    check("ready");
    view->close();
    view = open_window(loc::Missing{root / "gone"}, places);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    check("missing");
    view->resize(view->minimumSize());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The window is 560 wide at its smallest and the padding takes 48, which leaves the column
    // 512.
    EXPECT_EQ(child(view, "first-column")->width(), 560 - 48)
        << "narrower than the column and its padding";
    EXPECT_EQ(cut_texts(view), std::vector<std::string>{}) << "at the smallest size";
    view->close();
    // Next made this folder and put settings in it; without removing it the following language
    // would start from a folder already in use.
    fs::remove_all(root / "mine");
  }
}

}  // namespace
}  // namespace tarnwick::first_run
