// The Known hosts and Extensions pages of the running program against a real sshd on 127.0.0.1:
// a key trusted on connecting is listed and, once deleted, asked about again; the example disk
// check, turned on through the consent dialog, runs from its card over the connected tab.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/dialogs/extension_consent.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/tests/ext_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/virtual_list.hpp"
#include "testing/log_lines.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using connect::Dest;
using settings::Page;
using settings::SettingsDialog;

// Drives two settings pages through their real widgets while the program is connected to a local
// sshd. A test first connects, which records the host key and opens a tab, then opens a page,
// finds widgets by object name, clicks them and checks the effect in the dialog, on disk, in the
// server's log or in the tab. The helpers let the event loop settle after an action, so the next
// lookup sees the rebuilt widgets.
struct SettingsSshd : Connecting {
  t::Sshd sshd;
  config::Connection c = to_sshd(1, sshd, "web");

  void connect(const config::Connection& to) {
    save({to});
    shell().begin_connect(to, Dest{}, win);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(trusting_until([&] { return live(to); })) << sshd.log();
  }
  // Returns a value, so it can only use EXPECT: ASSERT needs a void function. A caller has to
  // check for null itself. Waiting for the scans means the page has its contents before a test
  // looks for widgets.
  std::shared_ptr<SettingsDialog> opened(Page page) {
    fx.flows->open_settings(shell(), win, static_cast<int>(page));
    FlowsShell::settle();
    auto d = fx.flows->settings_dialog(shell());
    EXPECT_TRUE(d);
    if (d) {
      EXPECT_TRUE(until([&] { return d->scans_pending() == 0; }));
    }
    return d;
  }
  void close(const std::shared_ptr<SettingsDialog>& d) {
    d->report(settings::event::Close{});
    FlowsShell::settle();
  }
  // Gives the first visible widget of that name, or null. Hidden ones are passed over, since a
  // widget may exist without being shown.
  template <class T = QWidget>
  T* find(const std::string& id) {
    for (auto* w : fx.win(win).handle->findChildren<T*>(QString::fromStdString(id)))
      if (w->isVisible()) return w;
    return nullptr;
  }
  void click(const std::string& id) {
    QWidget* w = find(id);
    ASSERT_TRUE(w) << id;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    FlowsShell::settle();
  }
  // A missing widget gives "(none)", so a comparison fails with a readable text instead of a null
  // access.
  std::string text(const std::string& id) {
    auto* w = find<ui::controls::Text>(id);
    return w ? w->text() : "(none)";
  }
};

TEST_F(SettingsSshd, AHostTrustedOnConnectingIsListedAndAsksAgainOnceDeleted) {
  connect(c);
  // The form known_hosts uses for a port other than 22: the address in brackets, then the port.
  const std::string host = "[127.0.0.1]:" + std::to_string(sshd.port());
  const auto own = shell().known_hosts().own;
  ASSERT_NE(read(own).find(host), std::string::npos) << "trusting wrote the record";

  auto d = opened(Page::KnownHostsPage);
  ASSERT_TRUE(d);
  // Narrows the list to the test's server, so that row 0 below is the record just written.
  d->known_search()->setText("127.0.0.1");
  FlowsShell::settle();
  auto* list = find<ui::VirtualList>("known-list");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), 1u);
  EXPECT_EQ(text("known-host"), host);
  EXPECT_EQ(text("known-source"), "Tarnwick Terminal");
  click("known-del-0");
  // The file is read straight after the click: deleting a host takes effect at once, without
  // saving the settings.
  EXPECT_EQ(read(own).find(host), std::string::npos);
  EXPECT_TRUE(find("known-none"));
  close(d);

  // A second connection of its own checks the key again: it is unknown now.
  const auto again = to_sshd(2, sshd, "web again");
  save({again});
  shell().begin_connect(again, Dest{}, win);
  // Waits for the question by itself first. Going straight to trusting_until would not show that
  // the key had been asked about.
  ASSERT_TRUE(until([&] { return fx.question(win) != nullptr; })) << "the key is asked about";
  ASSERT_TRUE(trusting_until([&] { return live(again); })) << sshd.log();
  EXPECT_NE(read(own).find(host), std::string::npos);
}

TEST_F(SettingsSshd, ADeletedHostIsAskedAgainWhileATabToItStaysConnected) {
  connect(c);
  // Taken before the second connection is started, while the last workspace is still the first
  // connection's.
  auto* open_tab = fx.win(win).workspaces.back().view.get();
  const auto own = shell().known_hosts().own;
  auto d = opened(Page::KnownHostsPage);
  ASSERT_TRUE(d);
  click("known-del-0");
  ASSERT_TRUE(find("known-none"));
  close(d);

  // The same saved connection again: its open login is not lent, the key is asked and kept.
  shell().begin_connect(c, Dest{}, win);
  ASSERT_TRUE(until([&] { return fx.question(win) != nullptr; })) << "the key is asked about";
  EXPECT_EQ(fx.question(win)->title(), std::string(i18n::t(i18n::Key::hostkey_first_title)));
  // The first tab is still connected, so live(c) alone might hold too early. The record was
  // deleted above, and its return shows that the new question was answered.
  ASSERT_TRUE(trusting_until([&] {
    return read(own).find(std::to_string(sshd.port())) != std::string::npos && live(c);
  })) << sshd.log();
  // Two logins on the server: the second connection made its own instead of sharing the first.
  EXPECT_EQ(t::logged(sshd, "Accepted publickey", 2), 2u) << sshd.log();
  // Without an active tab the state is empty and the check below fails, rather than going through
  // a null.
  const auto tab = open_tab->active_tab();
  const auto state = tab ? open_tab->content(tab->first)->session_state() : std::nullopt;
  EXPECT_TRUE(state && std::holds_alternative<session::state::Connected>(*state))
      << "the open tab keeps its login";
}

TEST_F(SettingsSshd, TheExampleDiskCheckRunsFromItsCardAndAStopEndsARun) {
  connect(c);
  // A script that waits on the server, turned on before the dialog opens, for the Stop button.
  install_extension(shell().data_dir(), "slow", "permissions = [\"exec\"]\n",
                    "export default async function () {\n"
                    "  await tarnwick.ssh.exec('web', 'sleep 60', {timeout: 120});\n}\n");
  // Comes before the example is added, so the disk check still needs consent of its own further
  // down.
  grant_all(shell());

  auto d = opened(Page::Extensions);
  ASSERT_TRUE(d);
  click("ext-example");
  // Adding the example starts another scan, and its card is there only once that is done.
  ASSERT_TRUE(until([&] { return d->scans_pending() == 0; }));
  ASSERT_TRUE(find("ext-card-disk-check"));

  click("ext-on-disk-check");
  auto* stack = shell().stack(win);
  ASSERT_TRUE(stack && !stack->empty());
  auto consent = dialogs::as<dialogs::ExtensionConsent>(*stack->top());
  ASSERT_TRUE(consent) << "the consent dialog stands above the settings";
  // Consent is given by typing the phrase, taken here from the translations so the test holds in
  // whatever language is active.
  consent->input()->setText(
      QString::fromStdString(std::string(i18n::t(i18n::Key::ext_consent_phrase))));
  consent->accept();
  FlowsShell::settle();
  EXPECT_TRUE(find<ui::controls::Toggle>("ext-on-disk-check")->on());
  // The toggle is on but the change is not saved yet, so the card asks for that first.
  EXPECT_EQ(text("ext-save-first-disk-check"), "Save the settings to run it.");
  d->save(false);
  FlowsShell::settle();
  ASSERT_FALSE(d->dirty()) << "applied";

  // Toasts are watched as they come: the list keeps only the newest few, for a while, and may
  // hold others' toasts from before.
  std::uint64_t last_before = 0;
  for (const auto& t : toast::init().items()) last_before = std::max(last_before, t.id);
  bool told = false;
  // Set up before the run is started, so that no toast can come and go unseen.
  auto watch = toast::init().observe([&] {
    for (const auto& t : toast::init().items())
      told = told || (t.id > last_before && t.notice.body.find("85%") != std::string::npos);
  });
  click("ext-run-disk-check");
  auto& runs = shell().script_runs();
  // Not running is also true before the run begins, so a record has to exist as well.
  ASSERT_TRUE(until([&] {
    const auto* r = runs.find("disk-check");
    return r && !runs.running("disk-check");
  }));
  FlowsShell::settle();
  const auto* record = runs.find("disk-check");
  ASSERT_TRUE(record);
  const std::string state = text("ext-state-disk-check");
  EXPECT_EQ(state.rfind("Last run ", 0), 0u) << state;
  // Compares the end of the text, as the part between "Last run " and the result varies. The sizes
  // are in bytes: the middle dot takes two, so the suffix is 8 long.
  EXPECT_EQ(state.substr(state.size() - std::string(" \u00b7 Done").size()), " \u00b7 Done")
      << state;
  // The server's root file system is among the lines it logged, and the card shows the last.
  bool root = false;
  // Looks for lines that start with the connection's name and the mount point "/".
  for (const auto& l : record->log) root = root || l.text.rfind("web / ", 0) == 0;
  EXPECT_TRUE(root);
  std::vector<std::string> shown;
  for (auto* w : fx.win(win).handle->findChildren<ui::controls::Text*>(
           QStringLiteral("ext-log-line-disk-check")))
    if (w->isVisible()) shown.push_back(w->text());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), record->log.back().text);
  EXPECT_TRUE(told) << "its notice was shown";

  const config::extensions::Manifest* disk = nullptr;
  for (const auto& m : shell().extensions().installed()->manifests)
    if (m.id == "disk-check") disk = &m;
  ASSERT_TRUE(disk);
  // This button copies the log; the clipboard must hold the same text the record gives for this
  // manifest.
  click("ext-log-disk-check");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), record->text(*disk));

  click("ext-run-slow");
  ASSERT_TRUE(until([&] { return find("ext-stop-slow") != nullptr; }));
  EXPECT_EQ(text("ext-state-slow"), "Running\u2026");
  click("ext-stop-slow");
  // The script's command sleeps for 60 s and may take 120 s. Ending within 30 s shows that the
  // stop ended the run, not the command finishing.
  ASSERT_TRUE(until([&] { return !runs.running("slow"); }, std::chrono::seconds(30)));
  FlowsShell::settle();
  const std::string stopped = text("ext-state-slow");
  EXPECT_EQ(stopped.substr(stopped.size() - std::string("Stopped").size()), "Stopped") << stopped;
  close(d);
}

}  // namespace
}  // namespace tarnwick::app::testing
