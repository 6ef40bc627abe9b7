#pragma once

// The editor tab over a real sshd whose SFTP runs as nobody (by default): a tab on a file of a
// folder that nobody owns, with the questions it asks caught and the events it sends kept.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "i18n/i18n.hpp"
#include "session/tests/remote_peers.hpp"
#include "terminal/content/editor/editor_tab.hpp"
#include "terminal/content/editor/view.hpp"
#include "terminal/content/lease_follower.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/menu.hpp"
#include "view_fixture.hpp"

namespace tarnwick::content::editor {
namespace {

namespace fs = std::filesystem;
namespace t = tarnwick::testing;
using i18n::Key;
using terminal_view::testing::await;

constexpr uid_t kNobody = 65534;

std::string text(Key k) { return std::string(i18n::t(k)); }

struct Asked {
  Question q;
  std::function<void(std::string)> answer;
};

struct Editor : ::testing::Test {
  std::unique_ptr<session::test::Server> server;
  session::pool::Pool pool;
  Timing timing{std::chrono::milliseconds(50), std::chrono::milliseconds(50),
                std::chrono::milliseconds(5)};
  t::TempDir root{"tarnwick-editor"};
  fs::path dir = root.path() / "d";
  std::shared_ptr<session::pool::Shared> lease;
  std::unique_ptr<LeaseFollower> follower;
  ssh::Sftp sftp{nullptr};
  std::vector<Asked> asked;
  std::uint64_t next_form = 100;
  std::shared_ptr<EditorTab> tab;
  Subscription sub;
  std::vector<ContentEvent> events;
  // What the test does when the tab asks for a new connection.
  bool relink_on_request = true;

  static constexpr const char* kAsNobody =
      "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups "
      "/usr/lib/openssh/sftp-server";
  // SFTP as nobody, started in nobody's own folder: there nobody is found to be the user, and
  // the folder is the user's alone, not one another account can change.
  std::string as_nobody() const { return std::string(kAsNobody) + " -d " + dir.string(); }
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    ::chmod(root.path().c_str(), 0755);
    fs::create_directory(dir);
    ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    serve(as_nobody());
  }
  // A new server whose SFTP subsystem is `sftp`, and a connection to it.
  void serve(const std::string& sftp) {
    follower.reset();
    lease.reset();
    server.reset();
    t::SshdOptions o;
    o.sftp = sftp;
    server = std::make_unique<session::test::Server>(std::move(o));
    connect();
  }
  void TearDown() override {
    sub = {};
    tab.reset();
    follower.reset();
    lease.reset();
  }
  LeaseStart start() {
    LeaseStart s;
    s.machine.id = 9;
    s.machine.host = "127.0.0.1";
    s.machine.name = "box";
    s.login = server->auth();
    s.target = server->target();
    s.known_hosts = server->kh;
    s.pool = pool;
    return s;
  }
  void connect() {
    follower =
        std::make_unique<LeaseFollower>("test", timing,
                                        LeaseFollower::Handlers{
                                            .report = [](ContentEvent) {},
                                            .ready =
                                                [this](std::shared_ptr<session::pool::Shared> s) {
                                                  lease = std::move(s);
                                                  follower->connected(lease->conn);
                                                },
                                            .failed = [](std::string, const ssh::CloseReason&) {},
                                            .changed = [] {},
                                        });
    ASSERT_TRUE(follower->open(start()));
    ASSERT_TRUE(await([&] { return lease != nullptr; }, 15000));
    auto s = ssh::sftp::wait(ssh::sftp::open(lease->conn));
    ASSERT_TRUE(s) << s.error().message;
    sftp = *s;
  }
  fs::path put(const std::string& name, const std::string& bytes, unsigned mode = 0644) {
    auto p = dir / name;
    t::write_file(p, bytes);
    ::chmod(p.c_str(), mode);
    EXPECT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    return p;
  }
  Hooks hooks() {
    Hooks h;
    h.ask = [this](Question q, std::function<void(std::string)> a) {
      asked.push_back({std::move(q), std::move(a)});
      Form f;
      f.view = std::make_shared<int>(0);
      f.id = ++next_form;
      return f;
    };
    return h;
  }
  // `into`: the widget the tab's view is shown in, else a window of its own.
  void open(const fs::path& path, QWidget* into = nullptr) {
    OpenFile f;
    f.machine.id = 9;
    f.machine.name = "box";
    f.path = path.string();
    f.name = path.filename().string();
    f.sftp = sftp;
    f.lease = lease;
    f.pool = pool;
    tab = EditorTab::make(std::move(f), hooks());
    sub = tab->subscribe([this](const ContentEvent& e) {
      events.push_back(e);
      if (e.get<ContentEvent::Reconnect>() && relink_on_request) tab->relink(start());
    });
    if (into) tab->element()->setParent(into);
    tab->element()->resize(800, 500);
    tab->element()->show();
  }
  // A guard against a hang, not a measure: 50 MiB decoded and filled in on a machine busy with
  // a whole test run once took longer than 20 s.
  bool settled() {
    return await(
        [&] { return tab->state() != State::Loading && !tab->filling() && !tab->saving(); }, 60000);
  }
  void type(const QString& s) {
    auto* area = tab->text_area();
    area->setFocus();
    area->moveCursor(QTextCursor::End);
    area->insertPlainText(s);
  }
  template <class E>
  int count() const {
    int n = 0;
    for (const auto& e : events) n += e.get<E>() != nullptr;
    return n;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  const std::string& banner() const { return tab->view()->banner_text()->text(); }
};

}  // namespace
}  // namespace tarnwick::content::editor
