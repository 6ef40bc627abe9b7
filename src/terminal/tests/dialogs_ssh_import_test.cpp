// The OpenSSH import dialog's choices over candidates read from a small ~/.ssh/config: ticking
// along jump chains, saved twins, ProxyCommand hosts, the order of the report and the group
// menu; and the dialog drawn on a real window's stack.

#include "terminal/dialogs/ssh_import.hpp"

#include <QGraphicsOpacityEffect>

#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "testing/scoped_env.hpp"

namespace tarnwick::dialogs::ssh_import {
namespace {

using config::import::Candidate;
using Names = std::vector<std::string>;

// Candidates keep the order of the config text, and the tests reach them by position.
std::vector<Candidate> candidates(std::string_view text, const config::Connections& cat = {}) {
  return config::import::candidates(config::SshConfig::parse(text, "/nowhere"), cat);
}

// Copies the ticked aliases as they come, so the lists expected below must be written in byte
// order.
Names ticked(const Choice& c) { return {c.chosen().begin(), c.chosen().end()}; }

// The positions are a 0, b 1, c 2, loop1 3, loop2 4, piped 5, zeta 6 and alpha 7, since one Host
// line with two names gives two candidates. The tests use these numbers in list[5] and
// import-row-5, so a host added before piped shifts them.
const char* kChain =
    "Host a\n  ProxyJump b\n"
    "Host b\n  ProxyJump c\n"
    "Host c\n"
    "Host loop1\n  ProxyJump loop2\n"
    "Host loop2\n  ProxyJump loop1\n"
    "Host piped\n  ProxyCommand nc %h %p\n"
    "Host zeta alpha\n";

class SshImportChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    // A host without a User line takes its user from USER, so a fixed value keeps addresses the
    // same on each machine.
    user_.emplace("USER", "ann");
  }
  void TearDown() override { user_.reset(); }
  // An optional, so that SetUp can set the variable for each test and a test can replace it
  // halfway.
  std::optional<tarnwick::testing::ScopedEnv> user_;
};

TEST_F(SshImportChoice, TickingFollowsJumpChainsAndLoopsOnce) {
  Choice c(candidates(kChain), {}, {});
  // The dialog starts with the importable hosts ticked. The unticked piped does not stop
  // all_ticked() from being true.
  EXPECT_EQ(ticked(c), (Names{"a", "alpha", "b", "c", "loop1", "loop2", "zeta"}));
  EXPECT_TRUE(c.all_ticked());
  c.toggle_all();
  EXPECT_TRUE(c.chosen().empty());
  c.click("a");
  EXPECT_EQ(ticked(c), (Names{"a", "b", "c"}));
  c.click("a");  // unticks only the host clicked
  EXPECT_EQ(ticked(c), (Names{"b", "c"}));
  c.click("loop1");
  EXPECT_EQ(ticked(c), (Names{"b", "c", "loop1", "loop2"}));
  c.click("piped");  // a ProxyCommand host is never ticked
  EXPECT_EQ(c.chosen().count("piped"), 0u);
  // Some hosts are still unticked here, so this call ticks the rest, and the next one clears them
  // all.
  c.toggle_all();
  EXPECT_EQ(c.chosen().count("piped"), 0u);
  c.toggle_all();
  c.click("zeta");
  c.click("loop2");
  EXPECT_EQ(c.submit()->aliases, (Names{"loop1", "loop2", "zeta"}))
      << "in byte order, not ticking order";
}

TEST_F(SshImportChoice, ASavedJumpHostStopsTheChainAndShowsItsName) {
  config::Connections cat;
  config::Connection b;
  b.id = 3;
  b.name = "bee";
  b.host = "B";  // host case does not matter
  // The same user that b gets from USER, so the saved connection and the candidate agree on it.
  b.user = "ann";
  cat.upsert(b);
  const auto list = candidates(kChain, cat);
  // The last argument maps a connection's id to the name that the status line shows.
  Choice c(list, {}, {{3, "bee"}});
  // Only the saved b starts unticked; c is ticked in its own right, not through b.
  EXPECT_EQ(ticked(c), (Names{"a", "alpha", "c", "loop1", "loop2", "zeta"}));
  EXPECT_FALSE(c.all_ticked());
  c.toggle_all();  // saved hosts too
  EXPECT_TRUE(c.chosen().count("b"));
  c.toggle_all();
  c.click("a");
  // The chain ends at the saved b, so c, which lies behind it, is not ticked either.
  EXPECT_EQ(ticked(c), (Names{"a"}));
  c.click("b");  // the host clicked is ticked even when saved
  EXPECT_TRUE(c.chosen().count("b"));
  EXPECT_EQ(c.status(list[1]), "Already saved (bee)");
  EXPECT_EQ(c.status(list[5]), "Uses ProxyCommand; not supported yet");
  EXPECT_FALSE(c.status(list[2]));
  EXPECT_EQ(c.details(list[0]), "Via b");
}

TEST_F(SshImportChoice, RowTextsAndAddresses) {
  const auto list = candidates(
      "Host x\n  ProxyJump bastion\n  IdentityFile ~/.ssh/id_ed25519\n"
      "  IdentityFile ~/.ssh/work-key\nHost bastion\n"
      "Host six\n  HostName fe80::1\n  Port 2222\n");
  Choice c(list, {}, {});
  // The jump host comes first, then the base names of the identity files in config order.
  EXPECT_EQ(c.details(list[0]), "Via bastion \u00b7 id_ed25519, work-key");
  EXPECT_EQ(c.details(list[1]), "");
  // An IPv6 address gets brackets, which keep its colons apart from the port's.
  EXPECT_EQ(address_of(list[2]), "ann@[fe80::1]:2222");
  // With USER unset the part before the @ is empty, and a host without a Port line shows 22.
  user_.emplace("USER", std::nullopt);
  EXPECT_EQ(address_of(candidates("Host h\n")[0]), "@h:22");
}

TEST_F(SshImportChoice, TheGroupMenuAndItsReopenRule) {
  // A clock moved by hand lets the reopen rule be tested without sleeping.
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  Choice c(candidates("Host h\n"), {"Work"}, {}, [&] { return now; });
  EXPECT_EQ(c.field_label(), "New group \u201cssh config\u201d");
  using Entry = std::pair<std::string, std::string>;
  // Each entry pairs the value that choose() takes and submit() reports with its label; the empty
  // value means no group.
  EXPECT_EQ(c.menu(), (std::vector<Entry>{{"ssh config", "New group \u201cssh config\u201d"},
                                          {"Work", "Work"},
                                          {"", "No group"}}));
  c.click_field();
  EXPECT_TRUE(c.menu_open());
  c.closed_outside();  // the press on the field closes it...
  now += std::chrono::milliseconds(120);
  c.click_field();  // ...and the click that follows does not reopen it
  EXPECT_FALSE(c.menu_open());
  // Now 420 ms after the close, the click counts as a new one and opens the menu.
  now += std::chrono::milliseconds(300);
  c.click_field();
  EXPECT_TRUE(c.menu_open());
  c.choose("");
  EXPECT_FALSE(c.menu_open());
  EXPECT_EQ(c.field_label(), "No group");
  EXPECT_EQ(c.submit()->group, "");

  // A group already called "ssh config" is reused, so the menu has only that group and "No group".
  Choice existing(candidates("Host h\n"), {"ssh config"}, {});
  EXPECT_EQ(existing.field_label(), "ssh config");
  EXPECT_EQ(existing.menu().size(), 2u);
}

class SshImportDialog : public modals::testing::Window {
 protected:
  std::shared_ptr<SshImport> show(std::vector<Candidate> list) {
    auto d = SshImport::make(Choice(std::move(list), {}, {}));
    sub = d->events().subscribe([this](const ImportEvent& e) { events.push_back(e); });
    stack.push(modal(d));
    return d;
  }
  QWidget* named(const QString& name) const { return find(stack.card_box(), name); }

  modals::Stack stack{&window};
  std::vector<ImportEvent> events;
  // Declared after events, so it is destroyed before the vector its callback writes to.
  content::Subscription sub;
  tarnwick::testing::ScopedEnv user{"USER", "ann"};
};

TEST_F(SshImportDialog, RowsTickByClickAndImportReportsTheChoice) {
  auto d = show(candidates(kChain));
  click(named(QStringLiteral("import-all")));  // all ticked: "Select none"
  EXPECT_TRUE(d->choice().chosen().empty());
  key(Qt::Key_Return);  // nothing to import yet
  // Row 0 is a, which brings in b and c through its jump chain.
  click(named(QStringLiteral("import-row-0")));
  click(named(QStringLiteral("import-row-5")));  // ProxyCommand: takes no click
  click(named(QStringLiteral("import-go")));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], ImportEvent(Import{{"a", "b", "c"}, "ssh config"}));
  // Reporting an import does not close the dialog here, so Escape still reaches it and adds a
  // Cancel.
  key(Qt::Key_Escape);
  EXPECT_EQ(events.back(), ImportEvent(Cancel{}));
}

TEST_F(SshImportDialog, ProxyCommandRowsAreDimmed) {
  show(candidates(kChain));
  QApplication::processEvents();
  auto* dimmed = qobject_cast<QGraphicsOpacityEffect*>(
      named(QStringLiteral("import-row-5"))->graphicsEffect());
  ASSERT_TRUE(dimmed);
  EXPECT_DOUBLE_EQ(dimmed->opacity(), 0.55);
  // A normal row carries no effect at all, rather than one with opacity 1.
  EXPECT_FALSE(named(QStringLiteral("import-row-0"))->graphicsEffect());
  // Saves a picture of the window when the variable names a directory; the outcome of the test
  // does not depend on it.
  if (auto dir = qgetenv("TARNWICK_SHOT_DIR"); !dir.isEmpty()) {
    window.grab().toImage().save(QString::fromLocal8Bit(dir) + "/ssh-import.png");
  }
}

// Wildcard and negated patterns name no host that could be imported, so the list is empty. The
// import button is then absent, not merely disabled, and Close reports the same Cancel as Escape.
TEST_F(SshImportDialog, NothingToImportOffersOnlyClose) {
  show(candidates("Host *\n  User x\nHost !bad ?x\n"));
  EXPECT_FALSE(named(QStringLiteral("import-go")));
  click(named(QStringLiteral("import-close")));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], ImportEvent(Cancel{}));
}

}  // namespace
}  // namespace tarnwick::dialogs::ssh_import
