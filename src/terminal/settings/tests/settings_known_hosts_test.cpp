// The Known hosts page over known_hosts files that ssh-keygen made: what a search keeps, the
// rows, deleting from the program's own file at once and from ~/.ssh/known_hosts after asking,
// a file changed meanwhile, and files that are no files at all.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "terminal/settings/known_hosts.hpp"
#include "terminal/settings/tests/kept_log.hpp"
#include "terminal/settings/tests/pages_fixture.hpp"
#include "terminal/ui/virtual_list.hpp"
#include "testing/process.hpp"

namespace tarnwick::settings {
namespace {

namespace fs = std::filesystem;
namespace t = tarnwick::testing;
using settings::testing::kept_log;

// Keys made by ssh-keygen, once for the whole suite: the RSA one takes a moment.
struct Keys {
  // Declared first, so the directory exists before the constructor makes keys in it.
  t::TempDir dir{"tarnwick-known-keys"};
  std::string ed25519, ecdsa, rsa;  // "type base64" public-key lines
  std::string ed25519_fingerprint;  // as ssh-keygen prints it

  Keys() {
    ed25519 = make("ed25519", {"-t", "ed25519"});
    ecdsa = make("ecdsa", {"-t", "ecdsa", "-b", "256"});
    rsa = make("rsa", {"-t", "rsa", "-b", "2048"});
    // ssh-keygen -l prints the key's size in bits first and the fingerprint second, so the first
    // word is read only to get past it.
    auto listed =
        t::run({"ssh-keygen", "-l", "-E", "sha256", "-f", (dir.path() / "ed25519.pub").string()});
    std::istringstream words(listed.output);
    std::string bits;
    words >> bits >> ed25519_fingerprint;
  }
  // The empty passphrase keeps ssh-keygen from prompting, and the empty comment lets the public
  // line end after the base64 text. The line is trimmed, so a test can put a host in front and a
  // line break behind. A failure is an EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  std::string make(const std::string& name, std::vector<std::string> type) {
    std::vector<std::string> argv{"ssh-keygen", "-q", "-N", "",
                                  "-C",         "",   "-f", (dir.path() / name).string()};
    argv.insert(argv.end(), type.begin(), type.end());
    EXPECT_EQ(t::run(argv).exit_code, 0);
    std::string line = t::read_file(dir.path() / (name + ".pub"));
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
  }
};

// The keys are made on the first call and shared by every later one, so tests must only read them.
const Keys& keys() {
  static const Keys k;
  return k;
}

std::string read(const fs::path& p) { return t::read_file(p); }

// The program's own file and a ~/.ssh/known_hosts with a hashed line (by ssh-keygen -H) and a
// revoked one.
struct Files {
  t::TempDir dir{"tarnwick-known"};
  // `own` is the program's file and `user` stands for ~/.ssh/known_hosts; both paths lie in the
  // temporary directory, which must therefore be declared before them.
  ssh::KnownHosts kh{dir.path() / "data" / "known_hosts", dir.path() / "ssh" / "known_hosts"};

  // Makes five records: two in the program's file and three in the user's, whose comment line is
  // not a record. The hidden host has the same ed25519 key as web1, so one fingerprint belongs to
  // a record in each file.
  Files() {
    const Keys& k = keys();
    fs::create_directories(dir.path() / "data");
    fs::create_directories(dir.path() / "ssh");
    t::write_file(kh.own, "web1.example.com,10.0.0.5 " + k.ed25519 + "\n[db.example.com]:2222 " +
                              k.ecdsa + "\n");
    // ssh-keygen -H rewrites the whole file it is given, so the line to hash gets a file of its
    // own; run on the user's file it would hash build.example.com as well.
    const fs::path hashed = dir.path() / "hashed";
    t::write_file(hashed, "hidden.example.com " + k.ed25519 + "\n");
    EXPECT_EQ(t::run({"ssh-keygen", "-H", "-f", hashed.string()}).exit_code, 0);
    t::write_file(*kh.user, "# the user's own\nbuild.example.com " + k.rsa + "\n" + read(hashed) +
                                "@revoked revoked.example.com " + k.ecdsa + "\n");
  }
  // ssh-keygen -F also matches hashed names and exits with 0 when it finds the host, so a hashed
  // line can be checked without this program's own reader.
  bool found_by_ssh_keygen(const std::string& host) const {
    return t::run({"ssh-keygen", "-F", host, "-f", kh.user->string()}).exit_code == 0;
  }
};

TEST(KnownHostsSearch, KeepsRecordsByHostPatternOrElseFingerprint) {
  Files f;
  const auto records = ssh::known_hosts::all_records(f.kh);
  ASSERT_EQ(records.size(), 5u);
  // Part of the ed25519 key's fingerprint as ssh-keygen prints it, in other letter case.
  const std::string fp = keys().ed25519_fingerprint;
  // The slice below takes 12 characters from position 9 and so needs at least 21.
  ASSERT_GT(fp.size(), 20u);
  // "SHA256:" is 7 characters long, so position 9 starts inside the hash itself. In upper case the
  // slice matches only if letter case is ignored.
  const std::string fp_part = QString::fromStdString(fp.substr(9, 12)).toUpper().toStdString();
  const std::string hashed = "hashed host name";
  struct Case {
    std::string query;
    std::set<std::string> hosts;
  };
  // Host fields as shown, not as stored: the comma between two names gets a space after it.
  const std::set<std::string> every{"web1.example.com, 10.0.0.5", "[db.example.com]:2222",
                                    "build.example.com", hashed, "revoked.example.com"};
  const Case cases[] = {
      {"", every},
      {"   ", every},
      {"  WEB1 ", {"web1.example.com, 10.0.0.5"}},
      {"10.0.0", {"web1.example.com, 10.0.0.5"}},
      {"example",
       {"web1.example.com, 10.0.0.5", "[db.example.com]:2222", "build.example.com",
        "revoked.example.com"}},
      {":2222", {"[db.example.com]:2222"}},
      // A hashed name is found by its fingerprint only.
      {"hidden", {}},
      {fp_part, {"web1.example.com, 10.0.0.5", hashed}},
      // Neither the marker, the key type nor the source is searched.
      {"@revoked", {}},
      {"ssh-ed25519", {}},
      {"known_hosts", {}},
  };
  i18n::set_locale(i18n::Locale::english());
  for (const auto& c : cases) {
    std::set<std::string> got;
    // matching() returns indexes into `records`. The hosts go into a set, so the order of the
    // matches is not tested.
    for (auto i : known::matching(records, c.query)) got.insert(known::host_text(records[i]));
    EXPECT_EQ(got, c.hosts) << "query \"" << c.query << "\"";
  }
}

// A host field is the file's own bytes: escapes and bidi controls show, they do not act.
TEST(KnownHostsSearch, HostTextShowsControlsAndBidiControls) {
  t::TempDir dir{"tarnwick-known"};
  const fs::path file = dir / "known_hosts";
  // The literal is split before "example" because a hex escape takes as many hex digits as follow,
  // and the "e" would become part of it.
  t::write_file(file,
                "\x1b[2Jweb,moc.\xe2\x80\xae"
                "example " +
                    keys().ed25519 + "\n");
  const auto records = ssh::known_hosts::records(file);
  ASSERT_EQ(records.size(), 1u);
  // The escape character comes out as its visible symbol and the bidi control as the replacement
  // character, while the printable text around them is unchanged.
  EXPECT_EQ(known::host_text(records[0]),
            "\xe2\x90\x9b[2Jweb, moc.\xef\xbf\xbd"
            "example");
}

struct KnownHostsPage : Pages {
  Files files;
  void SetUp() override {
    Pages::SetUp();
    kept_log();
    // The page works on the temporary files, so the deletions below act on those and not on the
    // known_hosts of whoever runs the tests.
    more_env_ = [this](Env& env) { env.known_hosts = files.kh; };
  }
  ui::VirtualList* list() { return find<ui::VirtualList>("known-list"); }
  // The index of the row whose host text is `host`, among the rows made.
  std::optional<std::size_t> row_of(const std::string& host) {
    auto* l = list();
    if (!l) return std::nullopt;
    for (const auto& [i, row] : l->made())
      for (auto* t : row->findChildren<ui::controls::Text*>(QStringLiteral("known-host")))
        if (t->text() == host) return i;
    return std::nullopt;
  }
  // A missing row and a missing part give different texts, so a failed comparison tells which it
  // was; "(none)" also serves to check that a record has no marker.
  std::string row_text(std::size_t i, const char* part) {
    auto* row = list()->row(i);
    if (!row) return "(no row)";
    auto* t = row->findChild<ui::controls::Text*>(QString::fromLatin1(part));
    return t ? t->text() : "(none)";
  }
  // Button ids end in the row's index, which changes as records go, so the index is looked up
  // afresh for each click. The prefix is "known-del-" for the program's own records and
  // "known-ask-" for those of the user's file. The ASSERT ends only this helper, not the test that
  // called it.
  void click_in_row(const std::string& host, const std::string& prefix) {
    auto i = row_of(host);
    ASSERT_TRUE(i) << host;
    const std::string id = prefix + std::to_string(*i);
    click(id.c_str());
  }
};

TEST_F(KnownHostsPage, ListsBothFilesWithTheirSourcesMarkersAndKeys) {
  open({}, Page::KnownHostsPage);
  ASSERT_TRUE(list());
  EXPECT_TRUE(shows("5 records"));
  EXPECT_EQ(list()->count(), 5u);
  EXPECT_EQ(list()->made().size(), 5u);
  const auto web = row_of("web1.example.com, 10.0.0.5");
  ASSERT_TRUE(web);
  EXPECT_EQ(row_text(*web, "known-source"), "Tarnwick Terminal");
  EXPECT_EQ(row_text(*web, "known-key"), "ED25519 \u00b7 " + keys().ed25519_fingerprint);
  const auto db = row_of("[db.example.com]:2222");
  ASSERT_TRUE(db);
  // Twelve characters cover "ECDSA P-256 " with its last space; the fingerprint after it is not
  // compared, since only the ed25519 one is kept.
  EXPECT_EQ(row_text(*db, "known-key").substr(0, 12), "ECDSA P-256 ");
  const auto hashed = row_of("hashed host name");
  ASSERT_TRUE(hashed);
  EXPECT_EQ(row_text(*hashed, "known-source"), "~/.ssh/known_hosts");
  const auto revoked = row_of("revoked.example.com");
  ASSERT_TRUE(revoked);
  EXPECT_EQ(row_text(*revoked, "known-marker"), "@revoked");
  EXPECT_EQ(row_text(*web, "known-marker"), "(none)");
  // The source decides the button: a record of the program's file has the one that deletes at
  // once, a record of the user's file the one that asks.
  EXPECT_TRUE(find(("known-del-" + std::to_string(*web)).c_str()));
  EXPECT_TRUE(find(("known-ask-" + std::to_string(*revoked)).c_str()));

  dialog_->known_search()->setText("  NOTHING-LIKE-IT ");
  settle();
  // With no match the list is taken away and a text stands in its place, so an empty list must not
  // be expected.
  EXPECT_FALSE(list());
  EXPECT_TRUE(shows("No matching records"));
  EXPECT_TRUE(shows("5 records")) << "the count is of all records";
}

TEST_F(KnownHostsPage, AnOwnRecordGoesAtOnceAndASystemOneAfterAsking) {
  open({}, Page::KnownHostsPage);
  // Kept to show byte for byte that neither deleting an own record nor cancelling the question
  // writes to the user's file.
  const std::string user_before = read(*files.kh.user);
  click_in_row("web1.example.com, 10.0.0.5", "known-del-");
  EXPECT_TRUE(shows("4 records"));
  EXPECT_EQ(read(files.kh.own).find("web1.example.com"), std::string::npos);
  // web1 and db share a file, so this shows that only the chosen line was taken out.
  EXPECT_NE(read(files.kh.own).find("[db.example.com]:2222"), std::string::npos);
  EXPECT_EQ(read(*files.kh.user), user_before);
  EXPECT_FALSE(
      kept_log().with(log::Level::Info, "known host deleted: web1.example.com,10.0.0.5").empty());

  click_in_row("build.example.com", "known-ask-");
  EXPECT_TRUE(find("known-confirm"));
  EXPECT_TRUE(shows("Delete the record of build.example.com from ~/.ssh/known_hosts?"));
  click("known-system-cancel");
  EXPECT_FALSE(find("known-confirm"));
  EXPECT_EQ(read(*files.kh.user), user_before);

  click_in_row("build.example.com", "known-ask-");
  // Deleting an own record meanwhile leaves the question standing.
  click_in_row("[db.example.com]:2222", "known-del-");
  EXPECT_TRUE(find("known-confirm"));
  click("known-system-delete");
  EXPECT_FALSE(find("known-confirm"));
  EXPECT_FALSE(files.found_by_ssh_keygen("build.example.com"));
  EXPECT_TRUE(files.found_by_ssh_keygen("hidden.example.com")) << "only that line went";
  EXPECT_NE(read(*files.kh.user).find("# the user's own\n"), std::string::npos);
  // Five records less web1, db and build leave the hidden and the revoked one.
  EXPECT_TRUE(shows("2 records"));
  EXPECT_FALSE(find("known-message"));
}

TEST_F(KnownHostsPage, AfterADeleteTheKeyboardStaysInThePage) {
  open({}, Page::KnownHostsPage);
  // Whether the keyboard was in the page's search or nowhere in particular, the click on Delete
  // rebuilds the page: what is typed next goes to the page's search, not the navigation's.
  for (const bool typed_first : {true, false}) {
    SCOPED_TRACE(typed_first ? "from the page's search" : "from the navigation's search");
    if (typed_first)
      dialog_->known_search()->setFocus(Qt::OtherFocusReason);
    else
      dialog_->search_input()->setFocus(Qt::OtherFocusReason);
    settle();
    // The program's file has two records, one for each round, as a deleted one cannot be clicked
    // again.
    click_in_row(typed_first ? "web1.example.com, 10.0.0.5" : "[db.example.com]:2222",
                 "known-del-");
    EXPECT_EQ(QApplication::focusWidget(), dialog_->known_search());
    const QString nav_before = dialog_->search_input()->text();
    // The keys go to whatever widget has the focus, as a user's would, and not straight to the
    // page's search; the two boxes then show where they landed.
    QTest::keyClicks(QApplication::focusWidget(), "zz");
    settle();
    EXPECT_EQ(dialog_->search_input()->text(), nav_before);
    EXPECT_EQ(dialog_->known_search()->text(), QStringLiteral("zz"));
    // Left in place, "zz" would filter out all rows and the second round would find none to click.
    dialog_->known_search()->clear();
    settle();
  }
}

TEST_F(KnownHostsPage, ALineChangedMeanwhileIsReadAgainAndTheSecondTrySucceeds) {
  open({}, Page::KnownHostsPage);
  click_in_row("revoked.example.com", "known-ask-");
  // Someone adds a line above it: the record's line number no longer holds its text.
  t::write_file(*files.kh.user,
                "extra.example.com " + keys().ed25519 + "\n" + read(*files.kh.user));
  click("known-system-delete");
  EXPECT_TRUE(shows("The file just changed and was read again; try once more."));
  // The added line makes six, and the record that was to be deleted is still among them.
  EXPECT_TRUE(shows("6 records")) << "the list shows the file as it is now";
  EXPECT_NE(read(*files.kh.user).find("@revoked"), std::string::npos);

  // The first try ended the question, so the user has to ask again; the row is looked up anew
  // because the added record may have moved it.
  click_in_row("revoked.example.com", "known-ask-");
  EXPECT_FALSE(find("known-message")) << "asking again clears the message";
  click("known-system-delete");
  EXPECT_EQ(read(*files.kh.user).find("@revoked"), std::string::npos);
  EXPECT_TRUE(shows("5 records"));
  EXPECT_FALSE(find("known-message"));
}

TEST_F(KnownHostsPage, LeavingThePageForgetsTheQuestionAndReadsTheFilesAgain) {
  open({}, Page::KnownHostsPage);
  click_in_row("build.example.com", "known-ask-");
  // Written by a connection while the page is open: shown only once the page is entered again.
  std::ofstream(files.kh.own, std::ios::app) << "new.example.com " << keys().rsa << "\n";
  // A search filters the records already read and does not go back to the file, so the count stays
  // at 5 although the file now has one more.
  dialog_->known_search()->setText("example");
  settle();
  EXPECT_TRUE(shows("5 records"));
  dialog_->go(Page::General);
  dialog_->go(Page::KnownHostsPage);
  settle();
  // The pending deletion itself must be gone, not just its box, or a later confirmation could act
  // on a question no longer shown.
  EXPECT_FALSE(dialog_->pending_system_delete());
  EXPECT_FALSE(find("known-confirm"));
  EXPECT_TRUE(shows("6 records"));
}

TEST_F(KnownHostsPage, MoreThanSevenRecordsScrollInsideTheBox) {
  std::string many;
  for (int i = 0; i < 40; ++i)
    many += "host" + std::to_string(i) + ".example.com " + keys().ed25519 + "\n";
  t::write_file(files.kh.own, many);
  // Without the user's file the count is that of the 40 lines written above.
  fs::remove(*files.kh.user);
  open({}, Page::KnownHostsPage);
  ASSERT_TRUE(list());
  EXPECT_EQ(list()->count(), 40u);
  // The box stops growing at its greatest height and the other rows are reached by scrolling.
  EXPECT_EQ(list()->height(), known::kListMaxHeight);
  EXPECT_LT(list()->made().size(), 10u) << "only the rows in view are made";
}

// A file that does not exist counts as one without records: the page shows a hint and a count of
// 0, not an error.
TEST_F(KnownHostsPage, WithoutAnyRecordTheBoxSaysHowOneIsMade) {
  fs::remove(files.kh.own);
  fs::remove(*files.kh.user);
  open({}, Page::KnownHostsPage);
  EXPECT_TRUE(shows("0 records"));
  EXPECT_FALSE(list());
  EXPECT_TRUE(
      shows("No records yet. A server's fingerprint is recorded here once you trust it "
            "on the first connection."));
}

// Whatever ~/.ssh/known_hosts turns out to be, the page opens with the program's own records and
// the log says why the other file gave none.
TEST_F(KnownHostsPage, AHostileUserFileGivesNoRecordsAndAWarning) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // Each of these would trip a plain read to the end of the file: opening a pipe waits for a
  // writer that does not come, and /dev/zero has no end. The big file and the one with a byte that
  // is not UTF-8 are ordinary files, refused for their size or their content.
  const Case cases[] = {
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"65 MiB",
       [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         // The lines are valid records, so nothing but the size can be the reason for refusing the
         // file.
         const std::string line = "big.example.com " + keys().ed25519 + "\n";
         for (std::size_t n = 0; n < (65u << 20); n += line.size()) out << line;
       }},
      {"not UTF-8",
       [](const fs::path& p) { t::write_file(p, "caf\xe9.example.com " + keys().ed25519 + "\n"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // mkfifo and create_symlink fail if the path exists, so what the last case made goes first.
    // Removing the link leaves /dev/zero itself alone.
    fs::remove(*files.kh.user);
    c.make(*files.kh.user);
    // The log keeps the warnings of earlier cases, which name the same path, so the check is that
    // their number has grown.
    const auto warned = kept_log().with(log::Level::Warn, files.kh.user->string()).size();
    // The dialog of the last case is closed first, so that the page opened next has to read the
    // new file.
    dialog_.reset();
    open({}, Page::KnownHostsPage);
    EXPECT_TRUE(shows("2 records"));
    ASSERT_TRUE(list());
    EXPECT_EQ(list()->count(), 2u);
    EXPECT_GT(kept_log().with(log::Level::Warn, files.kh.user->string()).size(), warned);
  }
}

}  // namespace
}  // namespace tarnwick::settings
