// A saved connection that logs in by password against an sshd checking passwords, through the
// whole chain: the password typed with Remember while no vault exists sets the vault up (with
// the device key, so the recovery code is shown first), the login goes on, and the password is
// in vault.json once the server accepted it; the next login asks nothing; once the vault is
// locked the master prompt asks, and the user can type the server password instead.

#include <gtest/gtest.h>

#include <fstream>

#include "session/remote/plan.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/dialogs/master_setup.hpp"
#include "terminal/dialogs/recovery_view.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/ui/secret_field.hpp"
#include "testing/log_lines.hpp"
#include "testing/pam_sshd.hpp"
#include "testing/tree.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using connect::Dest;

constexpr std::string_view kMaster = "correct horse battery";

std::string hex(std::string_view s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) out += {d[c >> 4], d[c & 15]};
  return out;
}

struct VaultLogin : ::testing::Test {
  Home home;
  t::PamSshd sshd;
  FlowsShell fx;
  LocalServices* services = nullptr;
  WindowId win = 0;
  config::Connection conn;

  void SetUp() override {
    session::Credentials::Hooks hooks;
    hooks.create_cost = vault::KdfCost{64, 1, 1};
    auto s = std::make_unique<LocalServices>(
        session::local::Shells{}, session::Credentials::open(fx.dir.path(), std::move(hooks)));
    services = s.get();
    fx.shell->set_services(std::move(s));
    win = fx.open(fx.workspace({live_terminal()}));
    conn.id = 1;
    conn.name = "pam";
    conn.host = "127.0.0.1";
    conn.port = static_cast<std::uint16_t>(sshd.port());
    conn.user = t::current_user();
    config::SshOptions o;
    o.auth = config::AuthKind::Password;
    conn.protocol = o;
    ASSERT_TRUE(shell().store().change([&](config::Connections& c) { c.upsert(conn); }));
  }
  Shell& shell() { return *fx.shell; }
  session::Credentials& broker() { return *services->credentials(); }
  template <class D>
  std::shared_ptr<D> top() {
    auto* s = shell().find_stack(win);
    auto v = s ? s->top() : nullptr;
    return v ? dialogs::as<D>(*v) : nullptr;
  }
  // Answers every host-key question with Trust until `cond` holds.
  template <class F>
  bool trusting_until(F cond) {
    return until([&] {
      if (auto q = fx.question(win)) q->events().send(dialogs::confirm::Accept{});
      return cond();
    });
  }
  // What the server logged, once the `expected` logins are written.
  std::size_t accepted(std::size_t expected = 0) const {
    return t::logged(sshd, "Accepted password", expected);
  }
  void type_password(std::string_view password, bool remember) {
    auto p = top<dialogs::SecretPrompt>();
    ASSERT_NE(p, nullptr);
    p->set_remember(remember);
    p->field()->set(ui::WipingString(password));
    p->submit();
  }
  bool live() {
    const auto way = session::plan::way_of(shell().store().connections(), conn).value_or("");
    return shell().connect_tables().pool.has_live(conn.id, session::plan::target_of(conn), way);
  }
  // Closes the newest workspace and waits for its pooled connection to go, so the next login
  // is a login of its own.
  bool close_newest() {
    // Closing a tab while its shell channel is still opening can crash in the SSH layer (a
    // channel task outliving its session): let the shell settle first.
    until([] { return false; }, std::chrono::seconds(2));
    shell().flows().request_close_workspace(shell(), win, fx.win(win).workspaces.size() - 1);
    return trusting_until([&] {
      // The tab goes with a deferred delete, and its lease of the connection with it.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !live();
    });
  }
  connect::Pending pending() {
    connect::Pending p;
    p.connection = conn;
    p.dest.v = Dest::NewWorkspace{};
    return p;
  }
};

TEST_F(VaultLogin, RememberSetsUpTheVaultThenTheNextLoginsUseOrUnlockIt) {
  shell().begin_connect(conn, Dest{Dest::NewWorkspace{}}, win);
  // The server is reached and its key trusted first.
  ASSERT_TRUE(trusting_until([&] { return top<dialogs::SecretPrompt>() != nullptr; }));
  type_password(t::PamSshd::kPassword, true);

  auto setup = top<dialogs::MasterSetup>();
  ASSERT_NE(setup, nullptr);
  setup->password()->set(ui::WipingString(kMaster));
  setup->again()->set(ui::WipingString(kMaster));
  setup->set_device_key(true);
  setup->submit();
  ASSERT_TRUE(until([&] { return top<dialogs::RecoveryView>() != nullptr; }));
  EXPECT_EQ(accepted(), 0u) << "the login waits for the code to be kept";
  auto code = top<dialogs::RecoveryView>();
  code->set_saved(true);
  code->done();

  ASSERT_TRUE(trusting_until([&] {
    return broker().saved(conn) == session::credentials::SavedState::Ready;
  })) << sshd.log();
  EXPECT_EQ(accepted(1), 1u);
  ASSERT_TRUE(close_newest());
  const auto peer = tarnwick::testing::source_dir() / "src/vault/tests/data/vault_peer.py";
  auto read = t::run(
      {"/usr/bin/python3", peer.string(), "read", fx.dir.path().string(), std::string(kMaster)});
  ASSERT_EQ(read.exit_code, 0) << read.output;
  EXPECT_NE(read.output.find(hex("conn:1:password") + " "), std::string::npos) << read.output;
  EXPECT_NE(read.output.find(hex(t::PamSshd::kPassword)), std::string::npos) << read.output;

  // The next login reads the vault and asks nothing.
  shell().begin(pending(), win);
  EXPECT_EQ(top<dialogs::SecretPrompt>(), nullptr);
  EXPECT_EQ(top<dialogs::MasterPrompt>(), nullptr);
  ASSERT_TRUE(trusting_until([&] { return accepted() == 2; })) << sshd.log();
  ASSERT_TRUE(close_newest());

  // Locked: the master prompt asks; a wrong password keeps it; the user types the server's.
  services->toggle_lock(shell(), win);
  ASSERT_FALSE(broker().unlocked());
  shell().begin(pending(), win);
  ASSERT_TRUE(trusting_until([&] { return top<dialogs::MasterPrompt>() != nullptr; }));
  auto master = top<dialogs::MasterPrompt>();
  EXPECT_EQ(master->subtitle(), "Connecting to pam uses a saved password.");
  master->password()->set(ui::WipingString("not the master password"));
  master->submit();
  ASSERT_TRUE(until([&] { return !master->busy(); }));
  EXPECT_EQ(master->error(), "Wrong master password.");
  EXPECT_EQ(top<dialogs::MasterPrompt>(), master);
  master->type_instead();
  auto typed = top<dialogs::SecretPrompt>();
  ASSERT_NE(typed, nullptr);
  EXPECT_FALSE(typed->remember());
  const auto logins = accepted();
  type_password(t::PamSshd::kPassword, false);
  ASSERT_TRUE(trusting_until([&] { return accepted() > logins; })) << sshd.log();
  EXPECT_FALSE(broker().unlocked());
}

}  // namespace
}  // namespace tarnwick::app::testing
