// The Extensions page over extension folders in a data folder of the test's: the card of each
// grant state, consent and its grants, trigger switches, the script block with the runs of the
// program's record, and the example extensions the page writes.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "config/extensions.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/extensions/scripts.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/examples.hpp"
#include "terminal/settings/extensions.hpp"
#include "terminal/settings/tests/kept_log.hpp"
#include "terminal/settings/tests/pages_fixture.hpp"
#include "terminal/ui/icon.hpp"
#include "testing/process.hpp"

namespace tarnwick::settings {
namespace {

namespace fs = std::filesystem;
namespace t = tarnwick::testing;
using blocks::pal;
namespace ext = config::extensions;
using config::settings::ExtensionGrant;
using settings::testing::kept_log;
using settings::testing::ReadOnlyFolder;

// A stopper whose run has already ended: stopping it reaches nobody.
script::Stopper ended_stopper() {
  auto r =
      script::start(script::Options{"m.js", "", "", nullptr, std::chrono::seconds(60), 8u << 20});
  EXPECT_TRUE(r.ok());
  // The loop ends when pop() hands back nothing more, which waits the run out. Returning before
  // that could give a handle to a run still going.
  while (r->events.pop()) {
  }
  return r->stopper;
}

// Adds a run record, an extension registry and a folder scan to the Pages fixture. Tests write
// folders with install(), open the page, then read back the widgets, the dialog's working settings
// and the events it sent.
struct ExtensionsPage : Pages {
  // Declared before the registry, which is built from it: members are constructed in this order
  // and destroyed in reverse, so the record outlives the registry.
  extensions::scripts::Runs runs;
  extensions::Registry registry{runs};
  // How often the page asked for a scan. Tests compare it before and after a click.
  int scans = 0;

  void SetUp() override {
    Pages::SetUp();
    kept_log();
    more_env_ = [this](Env& env) {
      env.runs = &runs;
      env.extensions = &registry;
      // The scan runs on the calling thread and hands its result to `done` before returning, so a
      // test has the cards without waiting for a background job.
      env.scan_extensions = [this](const fs::path& dir, std::function<void(ext::Scan)> done) {
        ++scans;
        done(ext::scan(dir));
      };
    };
  }
  fs::path folder() const { return ext::dir(tmp_.path()); }
  // An extension folder with a script, three interval triggers and the manifest lines `more`.
  ext::Manifest install(const std::string& id, const std::string& more) {
    const fs::path dir = folder() / id;
    fs::create_directories(dir);
    // `more` goes above the first [[trigger]] because TOML gives a key to the table header before
    // it: permissions written further down would belong to a trigger. A `more` that opens a table
    // of its own, such as [limits], still works, since [[trigger]] then starts another. The
    // triggers get the indices 0, 1 and 2, for 5, 10 and 15 minutes.
    t::write_file(dir / "extension.toml", "name = \"" + id + "\"\nscript = \"main.js\"\n" + more +
                                              "\n[[trigger]]\nkind = \"interval\"\nminutes = 5\n"
                                              "[[trigger]]\nkind = \"interval\"\nminutes = 10\n"
                                              "[[trigger]]\nkind = \"interval\"\nminutes = 15\n");
    t::write_file(dir / "main.js", "export default async function () {}\n");
    // Reading the folder back gives the tests the permissions and fingerprint of the files just
    // written, which full() turns into a grant. A manifest that cannot be read fails the test and
    // yields an empty one.
    auto m = ext::read(dir);
    EXPECT_TRUE(m.ok()) << (m.ok() ? "" : m.error().text());
    return m.ok() ? *m : ext::Manifest{};
  }
  // A grant that fits `m` exactly: its permissions as the allow list and its fingerprint as the
  // hash. `off` holds the indices of the triggers switched off, so an empty list means that each
  // is on.
  static ExtensionGrant full(const ext::Manifest& m, std::vector<std::uint64_t> off = {}) {
    return {m.id, extensions::grant_for(m.permissions), m.fingerprint, std::move(off)};
  }
  // A missing switch is recorded as a failure and also counts as off, so
  // EXPECT_FALSE(toggle_on(...)) cannot pass just because the card is not there.
  bool toggle_on(const std::string& id) {
    auto* t = find<ui::controls::Toggle>(id.c_str());
    EXPECT_TRUE(t) << id;
    return t && t->on();
  }
  // Points into the dialog's working list, so it must be fetched again after a click or grant that
  // may change that list. Null means the extension has no grant, which tests use to see that one
  // was taken away.
  const ExtensionGrant* grant(const std::string& id) {
    for (const auto& g : dialog_->working().extensions_enabled)
      if (g.id == id) return &g;
    return nullptr;
  }
  ui::controls::Text* text(const std::string& id) { return find<ui::controls::Text>(id.c_str()); }
};

TEST_F(ExtensionsPage, EachGrantStateHasItsCard) {
  const auto m = install("probe", "permissions = [\"connections\", \"exec\"]\nicon = \"Gauge\"");
  // `on` is the card's main switch, `switches` the trigger switches, `script` the script block,
  // and `recheck` the button that asks for consent again.
  struct Case {
    const char* name;
    std::optional<ExtensionGrant> grant;
    bool on, switches, script, recheck;
  };
  // The hash still fits, but the allow list lacks "exec", which the manifest asks for.
  ExtensionGrant missing = full(m);
  missing.allow = {"connections"};
  // The reverse of the case above: the allow list is complete and just the hash differs.
  ExtensionGrant other_hash = full(m);
  other_hash.hash = std::string(64, '0');
  // A grant that no longer fits keeps the main switch on, yet the card loses its trigger switches
  // and script block and offers the new consent instead. With no grant at all the script block is
  // shown, but there is nothing to ask again.
  const Case cases[] = {
      {"no grant", std::nullopt, false, false, true, false},
      {"every permission, same files", full(m), true, true, true, false},
      {"a permission never granted", missing, true, false, false, true},
      {"other files", other_hash, true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    if (c.grant) s.extensions_enabled.push_back(*c.grant);
    dialog_.reset();
    open(s, Page::Extensions);
    EXPECT_TRUE(shows("1 installed"));
    EXPECT_EQ(toggle_on("ext-on-probe"), c.on);
    // Triggers appear either as switches or as plain bullet lines, so the two checks are
    // opposites: without a fitting grant the user still reads when the script would run.
    EXPECT_EQ(find("ext-trigger-probe-0") != nullptr, c.switches);
    EXPECT_EQ(shows("\u2022 Runs every 5 minutes"), !c.switches);
    EXPECT_EQ(find("ext-script-probe") != nullptr, c.script);
    EXPECT_EQ(find("ext-again-probe") != nullptr, c.recheck);
    // What the extension may do is listed in each of the four states, so it can be read before
    // consent as well as after.
    EXPECT_TRUE(shows("\u2022 Run commands on connected machines"));
    // An icon name in other letter case is no icon of the list.
    auto* icon = find<ui::controls::SvgIcon>("ext-icon-probe");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->path(), ui::controls::icon_path("globe"));
  }
}

TEST_F(ExtensionsPage, ConsentIsAskedAndItsGrantReplacesOrAppends) {
  const auto a = install("alpha", "permissions = [\"exec\"]");
  const auto b = install("beta", "permissions = [\"connections\", \"terminal\"]");
  Settings s;
  // Both the hash and the off list differ from a fresh grant, so the later check shows that
  // accepting replaces the whole entry, not just its hash.
  ExtensionGrant stale = full(a, {1});
  stale.hash = std::string(64, 'f');
  // "gone" has a grant but no folder. It must survive the edits around it: with alpha at 0 and
  // "gone" at 1, beta's new grant lands at 2 and makes three.
  s.extensions_enabled = {stale, {"gone", {}, "x", {}}};
  open(s, Page::Extensions);

  // Turning a card on changes no setting by itself. The page sends a ConsentRequest, and the grant
  // is stored once grant_extension() is called, which the test does here in the shell's place.
  click("ext-on-beta");
  ASSERT_EQ(events_.size(), 1u);
  auto* asked = std::get_if<event::ConsentRequest>(&events_[0]);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->manifest.id, "beta");
  EXPECT_FALSE(asked->again);
  EXPECT_FALSE(toggle_on("ext-on-beta")) << "off until the shell answers";
  dialog_->grant_extension(b);
  settle();
  ASSERT_EQ(dialog_->working().extensions_enabled.size(), 3u);
  EXPECT_EQ(dialog_->working().extensions_enabled[2], full(b)) << "a new grant is appended";
  EXPECT_TRUE(toggle_on("ext-on-beta"));

  click("ext-again-alpha");
  ASSERT_EQ(events_.size(), 2u);
  // Looked up afresh because the second event may have moved the vector's elements, which would
  // leave the earlier pointer dangling.
  asked = std::get_if<event::ConsentRequest>(&events_[1]);
  ASSERT_TRUE(asked && asked->again);
  EXPECT_EQ(dialog_->working().extensions_enabled[0], stale) << "unchanged until accepted";
  dialog_->grant_extension(a);
  settle();
  EXPECT_EQ(dialog_->working().extensions_enabled[0], full(a))
      << "replaced where it stood, its triggers all on";
  EXPECT_FALSE(find("ext-again-alpha"));

  // The switch of a card that shows on takes the grant away without a question.
  click("ext-on-alpha");
  // Still two events: withdrawing a grant sends no ConsentRequest.
  EXPECT_EQ(events_.size(), 2u);
  EXPECT_FALSE(grant("alpha"));
  EXPECT_FALSE(toggle_on("ext-on-alpha"));
}

TEST_F(ExtensionsPage, TriggerSwitchesKeepTheOffListSorted) {
  const auto m = install("probe", "");
  Settings s;
  // Out of order on purpose: the page must read an off list in whatever order the settings hold
  // it, and the next click must sort it.
  s.extensions_enabled = {full(m, {2, 0})};
  open(s, Page::Extensions);
  EXPECT_FALSE(toggle_on("ext-trigger-probe-0"));
  EXPECT_TRUE(toggle_on("ext-trigger-probe-1"));
  EXPECT_FALSE(toggle_on("ext-trigger-probe-2"));
  EXPECT_TRUE(
      shows("Those turned off do not run by themselves; running it by hand is not "
            "affected."));
  click("ext-trigger-probe-1");
  // Index 1 is added to {2, 0} and the result stored in ascending order.
  EXPECT_EQ(grant("probe")->off, (std::vector<std::uint64_t>{0, 1, 2}));

  // Switching one back on removes every copy of it, also those written by hand.
  dialog_->working().extensions_enabled[0].off = {1, 0, 1};
  // The list was edited behind the dialog's back, so it has to be told before its switches show
  // the new state. Without this the next click would act on a switch drawn from the old list.
  dialog_->changed();
  settle();
  click("ext-trigger-probe-1");
  EXPECT_EQ(grant("probe")->off, (std::vector<std::uint64_t>{0}));
}

TEST_F(ExtensionsPage, RunIsOfferedOnlyForWhatIsSaved) {
  const auto m =
      install("probe", "permissions = [\"exec\"]\n[limits]\nseconds = 30\nmemory_mb = 16");
  open({}, Page::Extensions);
  EXPECT_TRUE(shows("Script main.js \u00b7 limits 30 s, 16 MB"));
  EXPECT_TRUE(shows("Not run yet."));
  EXPECT_FALSE(find("ext-run-probe")) << "off: nothing to run";
  // This puts the grant into the working copy, not the saved settings, so the card is on while the
  // run button stays away and a hint takes its place.
  dialog_->grant_extension(m);
  settle();
  EXPECT_FALSE(find("ext-run-probe"));
  EXPECT_TRUE(shows("Save the settings to run it."));
  // A finished run of before does not bring the button back either.
  runs.begin_by("probe", ended_stopper(), "button");
  runs.end("probe", std::optional<std::string>());
  settle();
  EXPECT_FALSE(find("ext-run-probe"));
  // The finished run does leave its log button, so a record can be copied even while running is
  // not offered.
  EXPECT_TRUE(find("ext-log-probe"));

  // Tells the dialog that its working copy is now the saved one, which removes the hint and brings
  // the run button.
  dialog_->applied({}, dialog_->working());
  settle();
  EXPECT_FALSE(shows("Save the settings to run it."));
  click("ext-run-probe");
  ASSERT_EQ(events_.size(), 1u);
  // The page starts nothing itself: the click sends a RunScript event with the extension's id, and
  // the receiver does the rest.
  auto* run = std::get_if<event::RunScript>(&events_[0]);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->id, "probe");
}

TEST_F(ExtensionsPage, TheScriptBlockFollowsTheRunRecord) {
  const auto m = install("probe", "permissions = [\"exec\"]");
  Settings s;
  // Settings passed to open() count as saved, so the run button can appear here without a call to
  // applied().
  s.extensions_enabled = {full(m)};
  open(s, Page::Extensions);

  // The last argument names what started the run. "connect" comes back in the state line as "on
  // connecting".
  runs.begin_by("probe", ended_stopper(), "connect");
  settle();
  EXPECT_TRUE(shows("Running\u2026"));
  EXPECT_TRUE(find("ext-stop-probe"));
  EXPECT_FALSE(find("ext-run-probe"));
  for (int i = 1; i <= 6; ++i)
    runs.log("probe", i == 5 ? script::Level::Warn : script::Level::Info,
             "line " + std::to_string(i) + (i == 6 ? "\r\nsecond part" : ""));
  runs.end("probe", base::err(script::Failure::error("boom\nat main.js:3")));
  settle();

  auto* state = text("ext-state-probe");
  ASSERT_TRUE(state);
  const std::string& line = state->text();
  // The start time and duration differ from run to run, so the fixed parts are checked one by one:
  // the opening words, the "took" label and the ending. Of the error "boom\nat main.js:3" the line
  // shows just "boom".
  EXPECT_EQ(line.rfind("Last run ", 0), 0u) << line;
  EXPECT_NE(line.find(" \u00b7 took "), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - std::string(" \u00b7 boom \u00b7 on connecting").size()),
            " \u00b7 boom \u00b7 on connecting");
  EXPECT_EQ(state->color(), pal().danger);
  std::vector<std::string> shown;
  for (auto* w : window_.findChildren<ui::controls::Text*>(QStringLiteral("ext-log-line-probe")))
    if (w->isVisible()) shown.push_back(w->text());
  EXPECT_EQ(shown, (std::vector<std::string>{"line 3", "line 4", "line 5", "line 6"}));
  EXPECT_TRUE(find("ext-run-probe"));

  click("ext-log-probe");
  // The copy comes from the run record, not from the labels on the page, so it is not limited to
  // the four lines and first-line error shown there.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), runs.find("probe")->text(m));
  EXPECT_NE(QGuiApplication::clipboard()->text().indexOf("at main.js:3"), -1)
      << "the copy has the whole error";

  // Stopped by the user is no failure.
  runs.begin_by("probe", ended_stopper(), "settings");
  runs.end("probe", base::err(script::Failure{script::Failure::Kind::Stopped, {}}));
  settle();
  // Looked up again, since the page may have replaced its widgets when the record changed.
  state = text("ext-state-probe");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->color(), pal().text_secondary);
  // The text ends right at "Stopped", with no error and no word on what started the run, and it
  // keeps the ordinary secondary colour instead of the danger one.
  EXPECT_EQ(state->text().substr(state->text().size() - std::string("Stopped").size()), "Stopped");
}

TEST(ExtensionCard, TextsAndOffLists) {
  i18n::set_locale(i18n::Locale::english());
  // `off` is the list before the click, `at` the trigger's index, and `was_off` the state its
  // switch showed.
  struct Flip {
    std::vector<std::uint64_t> off;
    std::uint64_t at;
    bool was_off;
    std::vector<std::uint64_t> want;
  };
  // A trigger that was on is added and the list sorted: {2, 0} with 1 gives {0, 1, 2}. One that
  // was off loses each of its copies: {1, 0, 1} without 1 gives {0}.
  const Flip flips[] = {
      {{2, 0}, 1, false, {0, 1, 2}},
      {{1, 0, 1}, 1, true, {0}},
      {{}, 3, false, {3}},
      {{0}, 4, true, {0}},  // not there: nothing to remove
  };
  for (const auto& f : flips) EXPECT_EQ(ext_card::flipped(f.off, f.at, f.was_off), f.want) << f.at;

  // The cut is made at "\n" and takes a "\r" right before it along. A "\r" on its own is no line
  // end and stays in the text.
  EXPECT_EQ(ext_card::first_line("one\r\ntwo"), "one");
  EXPECT_EQ(ext_card::first_line("one\rtwo"), "one\rtwo");
  EXPECT_EQ(ext_card::first_line("only"), "only");

  ext::Manifest m;
  // Version and author are joined by a middle dot. A missing one is left out together with the
  // dot, so no separator stands alone.
  EXPECT_EQ(ext_card::meta(m), "");
  m.author = "Ann";
  EXPECT_EQ(ext_card::meta(m), "Ann");
  m.version = "1.2";
  EXPECT_EQ(ext_card::meta(m), "1.2 \u00b7 Ann");

  EXPECT_EQ(ext_card::icon("gauge"), "gauge");
  EXPECT_EQ(ext_card::icon("Gauge"), "globe");
  EXPECT_EQ(ext_card::icon(""), "globe");
}

// What the writer leaves in the extensions folder, file by file, against the bytes it carries.
std::map<std::string, std::string> tree(const fs::path& dir) {
  std::map<std::string, std::string> out;
  // Iterating over a folder that does not exist would throw, so a missing one counts as empty.
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = t::read_file(e.path());
  return out;
}

// The files the program carries for the named examples, keyed like tree() as
// "disk-check/extension.toml", so the two maps compare directly. A listed file without bytes
// becomes "(none)" and shows up as a difference.
std::map<std::string, std::string> carried(std::initializer_list<std::string_view> ids) {
  std::map<std::string, std::string> out;
  for (const auto& e : examples::all()) {
    if (std::find(ids.begin(), ids.end(), e.id) == ids.end()) continue;
    for (auto f : e.files)
      out[std::string(e.id) + "/" + std::string(f)] = examples::bytes(e.id, f).value_or("(none)");
  }
  return out;
}

TEST_F(ExtensionsPage, TheExamplesAreWrittenWhereNoneIsAndThenListed) {
  open({}, Page::Extensions);
  EXPECT_TRUE(shows("No extensions yet; add the examples to try them."));
  // Opening the page may scan too, so the count is taken after it. The click must add exactly one
  // scan, however many examples it writes.
  const int before = scans;
  click("ext-example");
  EXPECT_EQ(scans, before + 1);
  EXPECT_EQ(tree(folder()), carried({"server-status", "disk-check", "broadcast"}));
  // Both the extensions folder and an example's folder inside it must be open to their owner
  // alone, mode 0700.
  for (const auto& made : {folder(), folder() / "disk-check"})
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  EXPECT_TRUE(shows("3 installed"));
  EXPECT_FALSE(find("ext-example")) << "all three are there";
  ASSERT_TRUE(registry.installed());
  EXPECT_TRUE(registry.installed()->problems.empty());
  // Being written is no consent: the examples are listed without a grant, so their switches are
  // off.
  for (const auto& m : registry.installed()->manifests) EXPECT_FALSE(toggle_on("ext-on-" + m.id));
}

// A folder that is not an extension is told in the interface language, with what its fault
// names: the manifest's line and key, the folder's name, the trigger and its value.
TEST_F(ExtensionsPage, ProblemsAreToldInTheInterfaceLanguage) {
  struct Broken {
    std::string folder, manifest;
    std::vector<std::string> carried;
  };
  // A header of 20,000 parts behind a byte-order mark.
  std::string deep = "\xEF\xBB\xBF[a";
  // Starts at 1 because "[a" already holds the first part; 19,999 more make 20,000.
  for (int i = 1; i < 20000; ++i) deep += ".a";
  deep += "]\n";
  // `carried` lists what the message must name in any language. In "b-syntax" the quote opens at
  // column 8 and the line ends at column 10 with the string unclosed, hence 1 and 10. In
  // "d-trigger" the second trigger is at fault, and triggers are counted from 1 in the message.
  // "Upper" sorts first because capitals come before small letters in byte order.
  const Broken broken[] = {
      // in the scan's order: by name, in bytes
      {"Upper", "name = \"x\"\n", {"Upper"}},
      {"a-key", "name = \"x\"\n\nflavour = 1\n", {"extension.toml", "3", "flavour"}},
      {"b-syntax", "name = \"x\nicon = 1\n", {"extension.toml", "1", "10"}},
      {"c-deep", deep, {"extension.toml", "1", "256"}},
      {"d-trigger",
       "name = \"x\"\nscript = \"m.js\"\n[[trigger]]\nkind = \"interval\"\nminutes = 5\n"
       "[[trigger]]\nkind = \"Hourly\"\n",
       {"2", "Hourly"}},
  };
  for (const auto& b : broken) {
    fs::create_directories(folder() / b.folder);
    t::write_file(folder() / b.folder / "extension.toml", b.manifest);
    // With m.js in place, the script that "d-trigger" names exists, which leaves the trigger as
    // its fault.
    t::write_file(folder() / b.folder / "m.js", "export default async function () {}\n");
  }
  auto shown = [&](std::size_t i) {
    auto* line = text("ext-problem-" + std::to_string(i));
    return line ? line->text() : std::string("(none)");
  };
  open({}, Page::Extensions);
  ASSERT_TRUE(registry.installed());
  // Later checks pair problem i with broken[i], so a different count has to end the test here.
  ASSERT_EQ(registry.installed()->problems.size(), std::size(broken));
  std::vector<std::string> english;
  for (std::size_t i = 0; i < std::size(broken); ++i) english.push_back(shown(i));
  EXPECT_NE(english[1].find("extension.toml, line 3: unknown key “flavour”"), std::string::npos)
      << english[1];
  EXPECT_NE(english[3].find("nested deeper than 256 levels"), std::string::npos) << english[3];

  for (auto locale :
       {i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ja, i18n::Locale::ko}) {
    i18n::set_locale(i18n::Locale(locale));
    dialog_.reset();
    open({}, Page::Extensions);
    for (std::size_t i = 0; i < std::size(broken); ++i) {
      const std::string line = shown(i);
      SCOPED_TRACE(broken[i].folder + " in " + std::to_string(int(locale)) + ": " + line);
      EXPECT_NE(line, english[i]);
      // The English text meant for the log is compared as a whole, so a translated message cannot
      // simply pass it through.
      const std::string log = registry.installed()->problems[i].second.text();
      EXPECT_EQ(line.find(log), std::string::npos) << "the log's English is shown";
      for (const auto& part : broken[i].carried)
        EXPECT_NE(line.find(part), std::string::npos) << part;
    }
  }
}

TEST_F(ExtensionsPage, TheExampleWriterLeavesTheUsersCopies) {
  // `before` prepares the folder, and `want` is the complete tree expected after the click.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> before;
    std::map<std::string, std::string> want;
  };
  // The manifest decides. A folder with an extension.toml is left as it is, even if its files
  // differ from the example's; a folder without one gets the example's files, overwriting those of
  // the same name. A folder that exists but is empty is filled as well.
  const Case cases[] = {
      {"an edited disk-check stays",
       [](const fs::path& dir) {
         t::write_file(dir / "disk-check" / "extension.toml",
                       "name = \"mine\"\nscript = \"a.js\"\n");
         t::write_file(dir / "disk-check" / "a.js", "export default async function () {}\n");
       },
       [] {
         auto want = carried({"server-status", "broadcast"});
         want["disk-check/extension.toml"] = "name = \"mine\"\nscript = \"a.js\"\n";
         want["disk-check/a.js"] = "export default async function () {}\n";
         return want;
       }()},
      {"a status.js without its manifest is replaced",
       [](const fs::path& dir) { t::write_file(dir / "server-status" / "status.js", "old\n"); },
       carried({"server-status", "disk-check", "broadcast"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from nothing keeps one case's files out of the next one's tree.
    fs::remove_all(folder());
    fs::create_directories(folder() / "disk-check");
    fs::create_directories(folder() / "server-status");
    c.before(folder());
    dialog_.reset();
    open({}, Page::Extensions);
    click("ext-example");
    EXPECT_EQ(tree(folder()), c.want);
  }
}

TEST_F(ExtensionsPage, AReadOnlyFolderWritesNothingWarnsOnceAndStillScans) {
  ReadOnlyFolder locked(folder());
  if (!locked.holds()) GTEST_SKIP() << "this file system lets root write anywhere";
  open({}, Page::Extensions);
  // The log is shared with other tests and may already hold such warnings, so the check counts
  // from here.
  const auto warned = kept_log().with(log::Level::Warn, "extension example: ").size();
  const int before = scans;
  click("ext-example");
  // Three examples could not be written, yet there is one warning and not three.
  EXPECT_EQ(kept_log().with(log::Level::Warn, "extension example: ").size(), warned + 1);
  EXPECT_EQ(scans, before + 1);
  EXPECT_TRUE(tree(folder()).empty());
  // The button stays, so the user can try again once the folder can be written.
  EXPECT_TRUE(find("ext-example"));
}

TEST(ExampleExtensions, AreValidAndSayWhatTheyAre) {
  t::TempDir data{"tarnwick-examples"};
  ASSERT_FALSE(examples::write(ext::dir(data.path())));
  const auto scan = ext::scan(ext::dir(data.path()));
  // The message is evaluated just when the check fails, and then the list has a front element to
  // read.
  EXPECT_TRUE(scan.problems.empty()) << scan.problems.front().second.text();
  using P = ext::Permission;
  struct Want {
    std::string id, name, icon;
    std::vector<P> permissions;
    std::uint64_t seconds, memory_mb;
    bool page;
  };
  // In the order of the scan, by folder name, since manifest i is compared with wants[i].
  const Want wants[] = {
      {"broadcast", "批量发送", "terminal", {P::Terminals}, 300, 16, false},
      {"disk-check", "磁盘检查", "database", {P::Connections, P::Exec}, 60, 32, false},
      {"server-status",
       "服务器状态",
       "gauge",
       {P::Connections, P::Exec, P::Terminal},
       60,
       64,
       true},
  };
  ASSERT_EQ(scan.manifests.size(), std::size(wants));
  for (std::size_t i = 0; i < scan.manifests.size(); ++i) {
    const auto& m = scan.manifests[i];
    const auto& w = wants[i];
    SCOPED_TRACE(w.id);
    EXPECT_EQ(m.id, w.id);
    EXPECT_EQ(m.name, w.name);
    EXPECT_EQ(m.version, "0.1.0");
    EXPECT_EQ(m.author, "Tarnwick");
    EXPECT_EQ(m.icon, w.icon);
    EXPECT_EQ(m.permissions, w.permissions);
    EXPECT_EQ(m.seconds, w.seconds);
    EXPECT_EQ(m.memory_mb, w.memory_mb);
    // An example has either a page entry or a script, never both: "server-status" is the one with
    // a page.
    EXPECT_EQ(m.entry.has_value(), w.page);
    EXPECT_EQ(m.script.has_value(), !w.page);
    // Without triggers none of the examples starts by itself, even after consent.
    EXPECT_TRUE(m.triggers.empty());
    const auto manifest = examples::bytes(m.id, "extension.toml").value_or("");
    EXPECT_NE(manifest.find("docs/extensions.md"), std::string::npos);
  }
  // Written again, nothing changes: each manifest is there.
  const auto first = tree(ext::dir(data.path()));
  ASSERT_FALSE(examples::write(ext::dir(data.path())));
  EXPECT_EQ(tree(ext::dir(data.path())), first);
}

}  // namespace
}  // namespace tarnwick::settings
