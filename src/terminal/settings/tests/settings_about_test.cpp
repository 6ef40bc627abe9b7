// The About page and its licence browser over the program's own notices: the count both show,
// the search, the chosen component's texts, and the export of the notices.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "terminal/licenses/licenses.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/tests/kept_log.hpp"
#include "terminal/settings/tests/pages_fixture.hpp"
#include "terminal/settings/third_party.hpp"
#include "terminal/ui/virtual_list.hpp"
#include "testing/process.hpp"

namespace tarnwick::settings {
namespace {

namespace fs = std::filesystem;
namespace t = tarnwick::testing;
using blocks::pal;
using settings::testing::ReadOnlyFolder;

// matching returns positions in the component list, in list order; the browser names its rows by
// the same positions.
TEST(LicenseSearch, FindsNamesAndLicencesInAnyCase) {
  // The entries are built to mislead: Smith tools holds mit inside its name and so matches, while
  // gamma has it just in version and address and must not. ÉCLAIR needs case folding beyond ASCII.
  const licenses::Licenses notices{{"text\n"},
                                   {{"Alpha", "1.0", "MIT", "https://a.example", {0}},
                                    {"beta", "2", "MIT OR Apache-2.0", "", {0}},
                                    {"Smith tools", "3", "BSD-3-Clause", "", {0}},
                                    {"gamma", "mit", "Apache-2.0", "https://mit.example", {0}},
                                    {"ÉCLAIR", "1", "Zlib", "", {0}}}};
  struct Case {
    const char* query;
    std::vector<std::size_t> want;
  };
  const Case cases[] = {
      {"", {0, 1, 2, 3, 4}},
      // Name or licence, trimmed and in any case; version and address are not searched.
      {" MIT ", {0, 1, 2}},
      {"apache", {1, 3}},
      {"éclair", {4}},
      {"zlib", {4}},
      {"nothing", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(third_party::matching(notices, c.query), c.want) << c.query;
}

struct AboutPage : Pages {
  void SetUp() override {
    Pages::SetUp();
    // Pages::open runs this hook just before it makes the dialog. A test that assigns more_env_
    // again replaces it and has to set the version itself.
    more_env_ = [](Env& env) { env.version = "9.8.7"; };
  }
  std::string count_line() {
    auto* t = find<ui::controls::Text>("licenses-count");
    return t ? t->text() : "(none)";
  }
  // Null while the search finds nothing, since the page then drops the list for a message.
  ui::VirtualList* list() { return find<ui::VirtualList>("license-list"); }
  // The position in the notices of the first component named `name`.
  static std::size_t component(const std::string& name) {
    const auto& all = licenses::get().components;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].n == name) return i;
    // Records the failure and goes on with 0, as a function that returns a value cannot use
    // ASSERT; the caller's later checks then mean little.
    ADD_FAILURE() << name << " is not in the notices";
    return 0;
  }
};

TEST_F(AboutPage, TheOverviewAndTheBrowserCountTheSameNotices) {
  open({}, Page::About);
  auto* title = find<QLabel>("page-title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Tarnwick Terminal");
  EXPECT_TRUE(shows("Version 9.8.7"));
  EXPECT_TRUE(shows("tarnwick-vt")) << "the terminal engine is the program's own";
  // Rows of components the notices list show the notices' licences.
  auto* ssh = find<ui::controls::Text>("about-license-2");
  ASSERT_TRUE(ssh);
  // Compared with the notices and not with a written licence name, so the two places cannot drift
  // apart unnoticed. The 2 and 6 in the ids are fixed here: a change to the order of the rows
  // needs them changed too.
  EXPECT_EQ(ssh->text(), licenses::get().components[component("libssh")].l);
  auto* font = find<ui::controls::Text>("about-license-6");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->text(), licenses::get().components[component("JetBrains Mono (font)")].l);
  const auto& notices = licenses::get();
  const std::string n = std::to_string(notices.components.size());
  EXPECT_TRUE(shows("Tarnwick Terminal includes " + n +
                    " open source components and resources (libraries, a font, terminal schemes, "
                    "icons), each used under its license."));
  click("about-licenses");
  EXPECT_EQ(count_line(),
            n + " components \u00b7 " + std::to_string(notices.texts.size()) + " license texts");
  EXPECT_EQ(QApplication::focusWidget(), dialog_->license_browser()->search.data());
  ASSERT_TRUE(list());
  EXPECT_EQ(list()->count(), notices.components.size());
  EXPECT_LT(list()->made().size(), notices.components.size()) << "only rows in view are made";

  dialog_->license_browser()->search->setText("  mit ");
  settle();
  // The typed spaces are trimmed, so the padded query has to find as many as the plain one.
  EXPECT_EQ(list()->count(), third_party::matching(notices, "mit").size());
  EXPECT_EQ(count_line(),
            n + " components \u00b7 " + std::to_string(notices.texts.size()) + " license texts")
      << "the counts are of all notices";
  dialog_->license_browser()->search->setText("no component is named so");
  settle();
  EXPECT_FALSE(list());
  EXPECT_TRUE(shows("No matching components"));
}

TEST_F(AboutPage, AChosenComponentShowsItsTextsAndStaysAcrossPages) {
  open({}, Page::About);
  click("about-licenses");
  EXPECT_TRUE(shows("Pick a component to read its license."));
  const std::size_t quickjs = component("QuickJS");
  // Rows out of view do not exist as widgets, so the search first brings this one up to be
  // clicked.
  dialog_->license_browser()->search->setText("QuickJS");
  settle();
  click(("license-" + std::to_string(quickjs)).c_str());
  // The selection is a position in all notices, not a row of the filtered list, so it stays valid
  // when the search changes.
  ASSERT_EQ(dialog_->license_browser()->selected, quickjs);
  auto* text = find<QPlainTextEdit>("license-text");
  ASSERT_TRUE(text);
  const auto& c = licenses::get().components[quickjs];
  std::string want;
  // A line break goes between texts but not before the first: texts a and b, each ending in a
  // break, give a, an empty line, then b.
  for (std::size_t k = 0; k < c.t.size(); ++k)
    want += (k ? "\n" : "") + licenses::get().texts[c.t[k]];
  EXPECT_EQ(text->toPlainText().toStdString(), want);
  EXPECT_LE(text->height(), third_party::kTextMaxHeight);

  // A search that no longer finds it keeps it chosen and shown.
  dialog_->license_browser()->search->setText("zzz");
  settle();
  EXPECT_TRUE(find("license-text"));
  // The dialog keeps the open browser across pages, with its search and its choice, until Back is
  // clicked.
  dialog_->go(Page::General);
  dialog_->go(Page::About);
  settle();
  ASSERT_TRUE(dialog_->license_browser());
  EXPECT_EQ(dialog_->license_browser()->search->text(), "zzz");
  EXPECT_TRUE(find("license-text"));
  click("licenses-back");
  EXPECT_FALSE(dialog_->license_browser());
  EXPECT_TRUE(find("about-licenses"));
}

TEST_F(AboutPage, AnExportWritesTheNoticesOrSaysWhyNot) {
  t::TempDir out{"tarnwick-notices"};
  open({}, Page::About);
  click("about-licenses");
  // Set before the click, since the fixture's save_to answers within the call.
  save_answer_ = out.path() / "notices.txt";
  click("licenses-export");
  EXPECT_EQ(suggested_, "Tarnwick-Terminal-THIRD-PARTY-NOTICES.txt");
  EXPECT_EQ(t::read_file(out.path() / "notices.txt"), licenses::text(licenses::get(), "9.8.7"));
  auto* status = find<ui::controls::Text>("licenses-status");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->text(), "Saved to " + (out.path() / "notices.txt").string());
  EXPECT_EQ(status->color(), pal().text_secondary);

  // Declared after out, so it is destroyed first and the folder is writable again before out goes.
  ReadOnlyFolder locked(out.path() / "locked");
  if (!locked.holds()) GTEST_SKIP() << "this file system lets root write anywhere";
  save_answer_ = out.path() / "locked" / "notices.txt";
  click("licenses-export");
  status = find<ui::controls::Text>("licenses-status");
  ASSERT_TRUE(status);
  // rfind with position 0 tests for a prefix. The wording of the reason is left open; the next
  // line asks just that there is one.
  EXPECT_EQ(status->text().rfind("Could not save: ", 0), 0u) << status->text();
  EXPECT_GT(status->text().size(), std::string("Could not save: ").size());
  EXPECT_EQ(status->color(), pal().danger);
  EXPECT_FALSE(fs::exists(out.path() / "locked" / "notices.txt"));
}

TEST_F(AboutPage, BackWhileTheSaveDialogIsOpenStillWritesTheFile) {
  t::TempDir out{"tarnwick-notices"};
  std::function<void(std::optional<fs::path>)> answer;
  // Keeps the reply for later, where the fixture's own save_to would give it at once, so the
  // browser can be closed in between.
  more_env_ = [&](Env& env) {
    env.version = "9.8.7";
    env.save_to = [&](const fs::path&, const std::string&,
                      std::function<void(std::optional<fs::path>)> done) {
      answer = std::move(done);
    };
  };
  open({}, Page::About);
  click("about-licenses");
  click("licenses-export");
  ASSERT_TRUE(answer);
  click("licenses-back");
  // The browser that asked is gone by now: the write must still happen, and must neither bring it
  // back nor show a status line.
  answer(out.path() / "later.txt");
  settle();
  EXPECT_EQ(t::read_file(out.path() / "later.txt"), licenses::text(licenses::get(), "9.8.7"));
  EXPECT_FALSE(dialog_->license_browser());
  EXPECT_FALSE(find("licenses-status"));
}

}  // namespace
}  // namespace tarnwick::settings
