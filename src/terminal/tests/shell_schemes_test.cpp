// The shell's colour-scheme actions over a real shell: the editor and import answers, delete,
// export and import through the file pickers, and the settings following renamed schemes.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QThreadPool>
#include <fstream>

#include "flows_fixture.hpp"
#include "terminal/app/flows/pickers.hpp"
#include "terminal/scheme_dialogs/scheme_editor.hpp"
#include "terminal/scheme_dialogs/scheme_import.hpp"
#include "terminal/schemes/formats.hpp"
#include "terminal/schemes/scheme_action.hpp"
#include "terminal/schemes/scheme_files.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/scheme_card.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::app::testing {
namespace {

namespace fs = std::filesystem;
namespace store = ::tarnwick::schemes;
using Action = store::SchemeAction;
using config::settings::SchemeChoice;
using Choice = decltype(SchemeChoice{}.choice);

// Pickers whose answers the test gives.
struct FakePickers {
  // Reply half of the latest open request, empty until the program asks for files. A test sends on
  // it, cancels it, or resets it to drop the request unanswered.
  std::optional<base::Reply<std::vector<fs::path>>> open;
  std::optional<base::Reply<fs::path>> save;
  // The folder and name passed with the latest save request, kept so that a test can check what
  // the picker was told to start from.
  fs::path folder;
  std::string suggested;

  // The lambdas capture `this` and sit in the shared pickers() table, so this object must stay
  // where it was built for as long as a picker can be called. The table's other pickers are left
  // alone.
  FakePickers() {
    auto& p = pickers();
    p.open_files = [this](QWidget*) {
      auto [reply, answer] = base::oneshot<std::vector<fs::path>>();
      // The program gets the answer half at once and the reply stays here, so the call returns
      // before anything is chosen. A second request replaces the first reply, which then goes
      // unanswered.
      open.emplace(std::move(reply));
      return std::move(answer);
    };
    p.save_file = [this](QWidget*, const fs::path& in, const std::string& name) {
      auto [reply, answer] = base::oneshot<fs::path>();
      save.emplace(std::move(reply));
      folder = in;
      suggested = name;
      return std::move(answer);
    };
  }
  // Puts the whole table back. Without this, a later test in the same process would call lambdas
  // whose `this` is gone.
  ~FakePickers() { pickers() = qt_pickers(); }
};

// The scheme registry is reached through free functions and outlives a test, so this fixture loads
// it from a folder of its own and clears it at the end. Two of these must not be alive at once.
struct SchemesShell : FlowsShell {
  // Built from the base's `dir`, which is ready because bases are constructed before members. This
  // is only a path: tests that write files here directly create the folder first.
  fs::path folder = dir.path() / "schemes";
  WindowId win = 0;

  SchemesShell() {
    // Loading also settles where later saves go: an editor's Save writes into the folder loaded
    // last. It comes before the window opens, so the window starts with this test's registry.
    user_schemes::load(folder);
    win = open(workspace({live_terminal()}));
  }
  ~SchemesShell() { user_schemes::clear(); }

  // The built-in dark scheme under another name, in memory only. Two results differ in nothing but
  // the name, so tests change the background when they must tell them apart.
  store::UserScheme scheme(std::string name) {
    auto s = user_schemes::to_user(theme::TARNWICK_DARK);
    s.name = std::move(name);
    return s;
  }
  // A user scheme on disk and in the registry.
  fs::path add(const std::string& name) {
    // Saving alone does not change the registry; the load that follows makes the new scheme
    // findable by name. The path returned is the one save() chose.
    auto path = store::save(folder, scheme(name));
    EXPECT_TRUE(path);
    user_schemes::load(folder);
    return *path;
  }
  // Goes through the flows rather than setting the field, so the change takes the same route as
  // one made by the program.
  void choose(Choice choice) {
    flows->update_setting(*shell, [&](config::Settings& s) { s.terminal_scheme.choice = choice; });
  }
  Choice choice() const { return shell->settings().terminal_scheme.choice; }
  // Reads the settings file afresh. Compared with choice(), which reads the shell's memory, it
  // shows that a change was also written out.
  Choice on_disk() const {
    return config::SettingsFile::load(dir.path()).settings.terminal_scheme.choice;
  }

  // Looks at the top of the window's stack only, so a dialog covered by another is not found. Null
  // also when the window has no stack or an empty one.
  template <class D>
  std::shared_ptr<D> top() {
    auto* s = shell->stack(win);
    return s && !s->empty() ? dialogs::as<D>(*s->top()) : nullptr;
  }
  // The dialog the shell shows once work on the background pool is done.
  template <class D>
  std::shared_ptr<D> wait_for() {
    std::shared_ptr<D> d;
    // qWaitFor keeps handling events while it polls, so a result handed back from the pool to this
    // thread can arrive; a plain blocking wait would hold it up. After 20 seconds the caller gets
    // null.
    if (!QTest::qWaitFor([&] { return (d = top<D>()) != nullptr; }, 20000)) return nullptr;
    return d;
  }
  // A window without a stack counts as 0, so 0 means that no dialog is open in either case.
  std::size_t depth() {
    auto* s = shell->stack(win);
    return s ? s->size() : 0;
  }
};

TEST(ShellSchemes, CopyOpensTheEditorOnAFreshlyNamedCopyAndSavingAddsIt) {
  SchemesShell f;
  // Both names are in the way although the second is in other letter case, so the copy skips the
  // plain "(copy)" and "(2)" and becomes "(3)".
  f.add("Solarized Dark (copy)");
  f.add("solarized dark (COPY) (2)");
  // The scheme is asked for by its id form with blanks around it, and the built-in "Solarized
  // Dark" must still be found.
  f.shell->scheme_action({Action::Kind::Copy, " solarized-dark "}, f.win);
  auto editor = f.top<store::SchemeEditor>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->scheme().name, "Solarized Dark (copy) (3)");
  EXPECT_EQ(editor->scheme().based_on, "Solarized Dark");
  EXPECT_FALSE(editor->scheme().file);
  EXPECT_FALSE(editor->previous());
  EXPECT_TRUE(editor->taken("solarized dark (copy)"));

  auto edited = editor->scheme();
  edited.name = "Harbour";
  // No previous name marks the scheme as a new one, so no existing file is moved or replaced.
  editor->events().send(store::editor_answer::Save{std::nullopt, edited});
  EXPECT_FALSE(f.top<store::SchemeEditor>());
  EXPECT_TRUE(fs::exists(f.folder / "Harbour.toml"));
  const auto* saved = user_schemes::find("harbour");
  ASSERT_TRUE(saved) << "the registry was reloaded";
  EXPECT_EQ(saved->id, "user:Harbour");

  // A name that finds nothing does nothing.
  for (auto kind :
       {Action::Kind::Copy, Action::Kind::Edit, Action::Kind::Export, Action::Kind::Delete})
    f.shell->scheme_action({kind, "no such scheme"}, f.win);
  // Checked once after all four kinds, since a dialog opened by an earlier one would still be on
  // the stack.
  EXPECT_EQ(f.depth(), 0u);
  f.shell->scheme_action({Action::Kind::Edit, "Dracula"}, f.win);
  EXPECT_EQ(f.depth(), 0u) << "built-in schemes are not edited";
}

// In the first case the setting says "mine" while the scheme is "Mine": the match ignores case,
// the dark half becomes "Night" and the light half stays. The second case is a rename in letter
// case alone, where old and new name match each other.
TEST(ShellSchemes, EditingARenamedSchemeMovesItsFileAndTheSettingsFollow) {
  struct Case {
    const char* what;
    Choice before;
    std::string new_name;
    Choice after;
  } cases[] = {
      {"the dark one of a pair", SchemeChoice::Follow{"mine", "Tarnwick Light"}, "Night",
       SchemeChoice::Follow{"Night", "Tarnwick Light"}},
      {"a change of letter case", SchemeChoice::One{"Mine"}, "MINE", SchemeChoice::One{"MINE"}},
      {"the same name", SchemeChoice::One{"Mine"}, "Mine", SchemeChoice::One{"Mine"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh shell for each case, so the folder and the settings hold nothing from the one
    // before.
    SchemesShell f;
    const auto old_file = f.add("Mine");
    f.choose(c.before);
    f.shell->scheme_action({Action::Kind::Edit, "mine"}, f.win);
    auto editor = f.top<store::SchemeEditor>();
    ASSERT_TRUE(editor);
    // The previous name is kept as the request wrote it, not as the scheme spells it.
    EXPECT_EQ(editor->previous(), "mine");
    EXPECT_EQ(editor->scheme().file, old_file);
    EXPECT_FALSE(editor->taken("Mine")) << "its own name is free for it";

    auto edited = editor->scheme();
    edited.name = c.new_name;
    edited.file.reset();  // the shell finds the file by the previous name
    // A changed colour lets the case with the same name prove that the scheme was written again
    // and reloaded.
    edited.background = 0x0A0B0C;
    editor->events().send(store::editor_answer::Save{"Mine", edited});
    EXPECT_EQ(f.depth(), 0u);
    EXPECT_EQ(f.choice(), c.after);
    EXPECT_EQ(f.on_disk(), c.after);
    ASSERT_EQ(user_schemes::entries().size(), 1u);
    EXPECT_EQ(user_schemes::entries()[0].user.name, c.new_name);
    EXPECT_EQ(user_schemes::entries()[0].user.background, 0x0A0B0Cu);
    // One file in the folder means that the old one is gone after a rename, and that a change of
    // case left no second copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.folder), fs::directory_iterator()), 1);
  }
}

TEST(ShellSchemes, AFailedSaveKeepsTheEditorOpenWithAnError) {
  SchemesShell f;
  // An ordinary file stands where the schemes folder would need a parent directory, so creating
  // the folder fails whatever the user's rights are.
  std::ofstream(f.folder.parent_path() / "blocker") << "";
  user_schemes::load(f.folder.parent_path() / "blocker" / "schemes");  // cannot be made
  f.shell->scheme_action({Action::Kind::Copy, "Nord"}, f.win);
  auto editor = f.top<store::SchemeEditor>();
  ASSERT_TRUE(editor);
  editor->events().send(store::editor_answer::Save{std::nullopt, editor->scheme()});
  EXPECT_EQ(f.depth(), 2u) << "the error over the editor";
  ASSERT_TRUE(f.question(f.win));
  EXPECT_TRUE(f.answer(f.win, dialogs::confirm::Accept{}));
  // The same object, not a new editor: what was typed survives the error.
  EXPECT_EQ(f.top<store::SchemeEditor>(), editor);

  editor->escape();
  EXPECT_EQ(f.depth(), 0u);
}

TEST(ShellSchemes, DeleteAsksThenRemovesTheFileAndTheSettingsFallBack) {
  SchemesShell f;
  const auto file = f.add("Paper");
  f.add("Other");
  // The scheme is "Paper", the setting says "paper" and the request "PAPER"; all three must meet.
  // Only the light half names it, so only that half falls back, and to the light built-in.
  f.choose(SchemeChoice::Follow{"Other", "paper"});
  f.shell->scheme_action({Action::Kind::Delete, "PAPER"}, f.win);
  auto q = f.question(f.win);
  ASSERT_TRUE(q);
  EXPECT_TRUE(f.answer(f.win, dialogs::confirm::Accept{}));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(user_schemes::find("Paper"));
  EXPECT_EQ(f.choice(), Choice(SchemeChoice::Follow{"Other", "Tarnwick Light"}));
  EXPECT_EQ(f.on_disk(), f.choice());
}

TEST(ShellSchemes, ExportAsksForAPathInTheDownloadFolderAndWritesThere) {
  SchemesShell f;
  // Declared after the shell, so it is destroyed first and the real pickers are back before the
  // shell goes.
  FakePickers pickers;
  const auto downloads = f.dir.path() / "down";
  fs::create_directories(downloads);
  f.flows->update_setting(*f.shell, [&](config::Settings& s) { s.download_dir = downloads; });

  f.add("a.toml");
  f.shell->scheme_action({Action::Kind::Export, "a.toml"}, f.win);
  EXPECT_EQ(pickers.suggested, "a.json.json");
  EXPECT_EQ(pickers.folder, downloads);
  pickers.save->cancel();
  FlowsShell::settle();
  EXPECT_EQ(f.depth(), 0u) << "a cancelled picker shows nothing";

  f.shell->scheme_action({Action::Kind::Export, "Tarnwick Light"}, f.win);
  EXPECT_EQ(pickers.suggested, "Tarnwick Light.json");
  const auto to = downloads / "light.json";
  // Sending only answers the request; settle() then lets the waiting export go on and write the
  // file.
  pickers.save->send(to);
  FlowsShell::settle();
  auto back = store::formats::read_file(to);
  ASSERT_TRUE(back);
  // Reading the file back gives an equal scheme, so the export lost nothing that the comparison
  // covers.
  EXPECT_EQ(back->schemes[0], user_schemes::to_user(theme::TARNWICK_LIGHT));
  auto notice = f.question(f.win);
  ASSERT_TRUE(notice) << "the notice names the file";
}

TEST(ShellSchemes, ImportReadsThePickedFilesAndSavesWhatTheDialogReturns) {
  SchemesShell f;
  FakePickers pickers;
  const auto mine = f.add("Mine");
  const auto files = f.dir.path() / "in";
  fs::create_directories(files);
  // Same name as the scheme already on disk but another background, so finding 0x445566 in the old
  // file later proves that it was replaced.
  auto other = f.scheme("Mine");
  other.background = 0x445566;
  // A JSON array with two schemes: one picked file must give two entries in the dialog.
  std::string list = "[" + store::formats::to_windows_terminal(other) + "," +
                     store::formats::to_windows_terminal(f.scheme("Fresh")) + "]";
  std::ofstream(files / "two.json") << list;
  std::ofstream(files / "junk.txt") << "nothing here";

  f.shell->scheme_action({Action::Kind::Import, {}}, f.win);
  ASSERT_TRUE(pickers.open);
  // Three paths, four outcomes: two.json gives two schemes, while junk.txt and gone.json give one
  // failure line each, in the order picked.
  pickers.open->send({files / "two.json", files / "junk.txt", files / "gone.json"});
  auto dialog = f.wait_for<store::SchemeImport>();
  ASSERT_TRUE(dialog);
  ASSERT_EQ(dialog->found().size(), 2u);
  EXPECT_EQ(dialog->found()[0].scheme.source, "Windows Terminal (two.json)");
  EXPECT_EQ(dialog->found()[1].label, "Windows Terminal");
  EXPECT_EQ(dialog->found()[1].file_name, "two.json");
  // Both start ticked, even the one whose name clashes with a scheme of the user's.
  EXPECT_EQ(dialog->ticked(), (std::set<std::size_t>{0, 1}));
  ASSERT_EQ(dialog->failed().size(), 2u);
  EXPECT_EQ(dialog->failed()[0].first, "junk.txt");
  EXPECT_EQ(dialog->failed()[0].second, std::string(i18n::t(i18n::Key::scheme_err_format)));
  EXPECT_EQ(dialog->failed()[1].second, "the file does not exist");
  EXPECT_EQ(dialog->clash("mine"), store::NameClash::User);
  EXPECT_EQ(dialog->clash("NORD"), store::NameClash::BuiltIn);
  EXPECT_EQ(dialog->clash("nord-x"), store::NameClash::Free);
  EXPECT_EQ(dialog->clash("user:Mine"), store::NameClash::Free) << "an id is not a name";

  // Mine replaces the user's scheme of that name in its own file; Fresh gets a new one.
  dialog->events().send(
      store::import_answer::Save{{dialog->found()[0].scheme, dialog->found()[1].scheme}});
  EXPECT_EQ(f.depth(), 0u);
  // Two and not three: the imported "Mine" took the place of the old one.
  EXPECT_EQ(user_schemes::entries().size(), 2u);
  EXPECT_EQ(store::parse(*store::read_whole(mine))->background, 0x445566u);
  EXPECT_EQ(user_schemes::file_of("fresh"), f.folder / "Fresh.toml");
  EXPECT_EQ(store::parse(*store::read_whole(f.folder / "Fresh.toml"))->source,
            "Windows Terminal (two.json)");

  // Files that hold no scheme still open the dialog; a cancelled picker opens nothing.
  f.shell->open_scheme_import({files / "junk.txt"}, f.win);
  ASSERT_TRUE(f.wait_for<store::SchemeImport>());
  EXPECT_TRUE(f.top<store::SchemeImport>()->found().empty());
  f.top<store::SchemeImport>()->escape();
  EXPECT_EQ(f.depth(), 0u);
  f.shell->scheme_action({Action::Kind::Import, {}}, f.win);
  // Destroying the reply must end the request like a cancel, with no dialog and no error.
  pickers.open.reset();  // dropped unanswered
  FlowsShell::settle();
  EXPECT_EQ(f.depth(), 0u);
}

TEST(ShellSchemes, ImportSaveFailuresAreListedAndTheRestIsSaved) {
  SchemesShell f;
  f.add("Kept");
  // An empty list of files still opens the dialog, which is all this test needs, as it sends its
  // own schemes in the answer.
  f.shell->open_scheme_import({}, f.win);
  auto dialog = f.wait_for<store::SchemeImport>();
  ASSERT_TRUE(dialog);
  // A folder in the way of one file name.
  fs::create_directories(f.folder / "Stuck.toml" / "inside");
  auto stuck = f.scheme("Stuck");
  stuck.file = f.folder / "Stuck.toml";  // taken as its own file, which cannot be replaced
  // Sets the registry by hand so that "Stuck" is known with the directory as its file. The import
  // then tries to write over that directory, which fails.
  user_schemes::replace({{&user_schemes::make(stuck), stuck}});
  // "Stuck" comes first, so "Fine" is saved only if the loop goes on after a failure.
  dialog->events().send(store::import_answer::Save{{f.scheme("Stuck"), f.scheme("Fine")}});
  EXPECT_TRUE(fs::exists(f.folder / "Fine.toml"));
  auto error = f.question(f.win);
  ASSERT_TRUE(error);
  EXPECT_EQ(f.depth(), 1u) << "the dialog closed, the error shows";
  EXPECT_TRUE(user_schemes::find("Fine")) << "reloaded after the save loop";
}

TEST(ShellSchemes, PickedFilesThatAreNoSchemeFilesAreLinesAndNothingWaits) {
  SchemesShell f;
  const auto in = f.dir.path() / "in";
  fs::create_directories(in / "folder.json");
  // Opening a pipe for reading normally blocks until someone opens it for writing, so a reader
  // that opened it like a plain file would hang and the dialog would never come.
  ASSERT_EQ(::mkfifo((in / "pipe.json").c_str(), 0600), 0) << "no one writes to it";
  // Reading this to its end would never finish, so the reader must refuse it by kind or stop at a
  // limit.
  fs::create_symlink("/dev/zero", in / "zero.json");
  // Well-formed JSON, an empty array padded with 10 * 1024 * 1024 = 10,485,760 blanks, so its size
  // is what sets it apart.
  std::ofstream(in / "big.json") << "[" << std::string(10 * 1024 * 1024, ' ') << "]";
  // The length is given because the text contains null characters; without it the string would
  // stop at the first one.
  std::ofstream(in / "shot.png") << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  std::ofstream(in / "bytes.itermcolors") << "\xFF\xFE\xC3\x28 not a plist";
  std::ofstream(in / "gone.json") << "{}";
  const std::vector<fs::path> picked{in / "pipe.json", in / "zero.json", in / "folder.json",
                                     in / "big.json",  in / "shot.png",  in / "bytes.itermcolors",
                                     in / "gone.json"};
  fs::remove(in / "gone.json");  // removed after picking
  f.shell->open_scheme_import(picked, f.win);
  auto dialog = f.wait_for<store::SchemeImport>();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->found().empty());
  ASSERT_EQ(dialog->failed().size(), picked.size()) << "one line each";
  // Compared index by index, so the failure lines must keep the order of the picked files.
  for (std::size_t i = 0; i < picked.size(); ++i)
    EXPECT_EQ(dialog->failed()[i].first, picked[i].filename().string());
}

TEST(ShellSchemes, AnImportForAWindowClosedMeanwhileOpensNothing) {
  SchemesShell f;
  const WindowId other = f.open(f.workspace({live_terminal()}, "other"));
  f.shell->open_scheme_import({}, other);
  f.shell->find(other)->handle->close();  // before the files were read
  // First the pool finishes its work, then settle() delivers the results to this thread. The other
  // way round, the check below could pass before the result had arrived.
  QThreadPool::globalInstance()->waitForDone();
  FlowsShell::settle();
  EXPECT_EQ(f.depth(), 0u) << "nothing in the window that stayed";
}

TEST(ShellSchemes, ARegistryReloadSeesFilesAddedMeanwhile) {
  SchemesShell f;
  EXPECT_FALSE(user_schemes::find("Later"));
  // Saved without a load, so the registry does not know it yet and the choice below names a scheme
  // that cannot be found until the reload.
  ASSERT_TRUE(store::save(f.folder, f.scheme("Later")));
  f.choose(SchemeChoice::One{"later"});
  f.shell->schemes_changed(f.win);
  ASSERT_TRUE(user_schemes::find("Later"));
  EXPECT_EQ(f.choice(), Choice(SchemeChoice::One{"later"})) << "no rewrite without a rename";
  // Addresses are compared: the look must use the registry's own reloaded object, not an equal
  // copy or a fallback.
  EXPECT_EQ(&ui::look::current().scheme(), user_schemes::find("Later")) << "and the look uses it";
}

// ---- with the settings dialog open on the Color schemes page ----

struct PageShell : SchemesShell {
  std::shared_ptr<settings::SettingsDialog> open_page() {
    flows->open_settings(*shell, win, static_cast<int>(settings::Page::ColorSchemes));
    settle();
    return flows->settings_dialog(*shell);
  }
  // Cards that the page's filter hides are left out, so this is what the user sees. The search
  // covers the whole window, dialogs included.
  std::vector<std::string> cards() {
    std::vector<std::string> out;
    for (auto* c : shell->find(win)->handle->findChildren<settings::SchemeCard*>())
      if (c->isVisible()) out.emplace_back(c->scheme().name);
    return out;
  }
  std::vector<std::string> problems() {
    std::vector<std::string> out;
    for (auto* t : shell->find(win)->handle->findChildren<ui::controls::Text*>(
             QStringLiteral("scheme-problem")))
      if (t->isVisible()) out.push_back(t->text());
    return out;
  }
  // The editor's answer for the user scheme `from`, saved as `to`.
  void rename(const std::string& from, const std::string& to) {
    // Runs the real edit action and answers its editor, so a rename here takes the same path as
    // one by the user.
    shell->scheme_action({Action::Kind::Edit, from}, win);
    auto editor = top<store::SchemeEditor>();
    // A failed ASSERT leaves only this helper, not the test that called it; it also requires the
    // helper to return void.
    ASSERT_TRUE(editor);
    auto edited = editor->scheme();
    edited.name = to;
    editor->events().send(store::editor_answer::Save{from, edited});
    settle();
  }
};

// The open dialog holds its own copy of the settings. If a rename changed only the live ones, a
// later save of the dialog would bring the old name back, so both are checked after each step.
TEST(ShellSchemePage, ARenameAndADeleteReachTheOpenDialogsWorkingCopy) {
  struct Case {
    const char* what;
    Choice live;
    Choice renamed, deleted;
  } cases[] = {
      {"the name itself", SchemeChoice::One{"Ocean"}, SchemeChoice::One{"Sea"},
       SchemeChoice::One{"Tarnwick Dark"}},
      {"another case", SchemeChoice::One{"ocean"}, SchemeChoice::One{"Sea"},
       SchemeChoice::One{"Tarnwick Dark"}},
      {"written with blanks by hand", SchemeChoice::One{" Ocean "}, SchemeChoice::One{"Sea"},
       SchemeChoice::One{"Tarnwick Dark"}},
      {"the light half", SchemeChoice::Follow{"Dracula", " ocean"},
       SchemeChoice::Follow{"Dracula", "Sea"}, SchemeChoice::Follow{"Dracula", "Tarnwick Light"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PageShell f;
    f.add("Ocean");
    f.choose(c.live);
    auto dialog = f.open_page();
    ASSERT_TRUE(dialog);
    f.rename("Ocean", "Sea");
    EXPECT_EQ(dialog->working().terminal_scheme.choice, c.renamed);
    EXPECT_EQ(f.choice(), c.renamed) << "the live settings follow too";
    // With a single scheme chosen, the dialog's remembered dark and light choices both name it, so
    // both must follow the rename.
    if (std::holds_alternative<SchemeChoice::One>(c.live)) {
      EXPECT_EQ(dialog->last_dark(), "Sea");
      EXPECT_EQ(dialog->last_light(), "Sea");
    }

    // Deleting continues from the renamed state: a single choice falls back to "Tarnwick Dark", a
    // light half to "Tarnwick Light", and the other half stays.
    f.shell->scheme_action({Action::Kind::Delete, "Sea"}, f.win);
    EXPECT_TRUE(f.answer(f.win, dialogs::confirm::Accept{}));
    EXPECT_EQ(dialog->working().terminal_scheme.choice, c.deleted);
    EXPECT_EQ(f.choice(), c.deleted);
    EXPECT_EQ(f.top<settings::SettingsDialog>(), dialog) << "the dialog stays open";
  }
}

TEST(ShellSchemePage, RequestsOfThePageAreActedOnAtOnceAndNewSchemesShowUnderMine) {
  PageShell f;
  auto dialog = f.open_page();
  ASSERT_TRUE(dialog);
  // No user schemes exist here, so these 13 are the built-in ones; the tests that add one good
  // file expect 14.
  EXPECT_EQ(f.cards().size(), 13u);
  dialog->report(settings::event::SchemeRequest{{Action::Kind::Copy, "Nord"}});
  FlowsShell::settle();
  auto editor = f.top<store::SchemeEditor>();
  ASSERT_TRUE(editor) << "the editor opens over the dialog, without a Save";
  EXPECT_EQ(editor->scheme().name, "Nord (copy)");
  editor->escape();
  FlowsShell::settle();

  f.shell->open_scheme_import({}, f.win);
  auto import = f.wait_for<store::SchemeImport>();
  ASSERT_TRUE(import);
  import->events().send(store::import_answer::Save{{ f.scheme("Fresh") }});
  FlowsShell::settle();
  EXPECT_EQ(f.top<settings::SettingsDialog>(), dialog);
  // The import switches the filter to the user's own schemes, which is why the built-in cards are
  // no longer among the visible ones.
  EXPECT_EQ(dialog->scheme_filter(), store::SchemeFilter::Mine);
  EXPECT_EQ(f.cards(), std::vector<std::string>{"Fresh"}) << "without reopening";
}

TEST(ShellSchemePage, FilesThatAreNoSchemeFilesAreProblemLinesAndNothingWaits) {
  PageShell f;
  // The files below are written directly, not through save(), so the folder must exist first.
  fs::create_directories(f.folder);
  ASSERT_EQ(::mkfifo((f.folder / "p.toml").c_str(), 0600), 0) << "a pipe no one writes to";
  fs::create_symlink("/dev/zero", f.folder / "zero.toml");
  {
    std::ofstream big(f.folder / "big.toml");
    // A valid scheme followed by a comment of 10 MiB, so only the size can make it fail. The block
    // around it closes the stream, so all of it is on disk before the load.
    big << store::to_toml(f.scheme("Big")) << "# " << std::string(10 * 1024 * 1024, 'x') << "\n";
  }
  std::ofstream(f.folder / "bytes.toml") << "name = \"Bad \xC3\x28\"\n";
  auto broken = store::to_toml(f.scheme("Two"));
  // The doubled backslash writes the two characters \n into the file, which TOML reads as a line
  // break inside the name. The file itself still parses.
  broken.replace(broken.find("Two"), 3, "Two\\nLines");
  std::ofstream(f.folder / "lines.toml") << broken;
  std::ofstream(f.folder / "Good.toml") << store::to_toml(f.scheme("Good"));

  user_schemes::load(f.folder);  // as at start
  // The pipe, the endless link, the big file, the bad bytes and the two-line name; Good.toml is
  // the sixth file and loads.
  EXPECT_EQ(user_schemes::failures().size(), 5u);
  auto dialog = f.open_page();
  ASSERT_TRUE(dialog);
  const auto lines = f.problems();
  ASSERT_EQ(lines.size(), 5u);
  // Messages may quote what a file holds, so a line break from a file must not split a problem
  // line in two.
  for (const auto& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos) << l;
  EXPECT_EQ(f.cards().size(), 14u) << "the good file loads beside them";
  EXPECT_TRUE(user_schemes::find("Good"));
}

TEST(ShellSchemePage, OpeningSettingsReadsTheSchemesFolderAgain) {
  PageShell f;
  fs::create_directories(f.folder);
  // Written after the fixture loaded the folder and with no load here, so only opening the
  // settings can bring the two files in.
  std::ofstream(f.folder / "Later.toml") << store::to_toml(f.scheme("Later"));
  std::ofstream(f.folder / "broken.toml") << "name = ";
  auto dialog = f.open_page();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(user_schemes::find("later"));
  EXPECT_EQ(f.cards().size(), 14u);
  EXPECT_EQ(f.problems().size(), 1u);
}

}  // namespace
}  // namespace tarnwick::app::testing

namespace tarnwick::app::testing {
namespace {

// A picker returns just its pending answer, so the test has to find the dialog among the
// application's top-level windows. The first visible one is taken, so each dialog must be closed
// before the next picker is tried.
QFileDialog* open_file_dialog() {
  for (auto* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

TEST(ShellSchemes, TheProgramsPickersAnswerOnceWithTheChoiceOrNothing) {
  tarnwick::testing::TempDir tmp{"tarnwick-scheme-pickers"};
  std::ofstream(tmp.path() / "a.json") << "{}";
  const auto pickers = qt_pickers();

  auto files = pickers.open_files(nullptr);
  auto* d = open_file_dialog();
  ASSERT_TRUE(d) << "the dialog is open, and nothing waits for it";
  // The directory is set first because the file is selected by its bare name.
  d->setDirectory(QString::fromStdString(tmp.path().string()));
  d->selectFile(QStringLiteral("a.json"));
  // QDialog declares accept() public and virtual, so the call through the base still runs
  // QFileDialog's own version.
  static_cast<QDialog*>(d)->accept();  // the override is protected
  // Waiting zero seconds demands that the answer is there as soon as accept() returns.
  auto chosen = files.wait_for(std::chrono::seconds(0));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, std::vector<fs::path>{tmp.path() / "a.json"});

  auto to = pickers.save_file(nullptr, tmp.path(), "out.json");
  d = open_file_dialog();
  ASSERT_TRUE(d);
  d->reject();
  EXPECT_FALSE(to.wait_for(std::chrono::seconds(0))) << "cancelled";
  FlowsShell::settle();

  // One file, and one folder: the folder shown when accepted.
  auto one = pickers.open_file(nullptr);
  d = open_file_dialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
  d->setDirectory(QString::fromStdString(tmp.path().string()));
  d->selectFile(QStringLiteral("a.json"));
  static_cast<QDialog*>(d)->accept();
  EXPECT_EQ(one.wait_for(std::chrono::seconds(0)), tmp.path() / "a.json");
  FlowsShell::settle();
  auto folder = pickers.pick_folder(nullptr);
  d = open_file_dialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->fileMode(), QFileDialog::Directory);
  d->setDirectory(QString::fromStdString(tmp.path().string()));
  // Nothing is selected here, so the answer must be the directory being shown.
  static_cast<QDialog*>(d)->accept();
  EXPECT_EQ(folder.wait_for(std::chrono::seconds(0)), tmp.path());
  FlowsShell::settle();
}

}  // namespace
}  // namespace tarnwick::app::testing
