#pragma once

// A shell with the program's services over a real secret broker, whose started logins are caught
// at the finish step instead of reaching a server, with helpers for the vault dialogs on the
// window's stack.

#include <QTest>

#include "session/remote/plan.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/tests/shell_fixture.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
#include "terminal/model/machine.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::app::testing {

// A started login as the finish step saw it.
struct Started {
  std::uint64_t connection = 0;
  std::string kind;  // "password", "key", "auto"; "asks", "key asks": the secret is asked later
  std::string secret;
  bool operator==(const Started&) const = default;
};

class CatchingServices : public LocalServices {
 public:
  CatchingServices(session::Credentials c) : LocalServices({}, std::move(c)) {}
  void seam_finish_connect(Shell&, connect::Pending& p, const ssh::Auth& auth,
                           connect::Attempt attempt, WindowId) override {
    attempts.push_back(attempt);
    Started s{p.connection.id, "auto", ""};
    if (const auto* pw = std::get_if<ssh::auth_data::Password>(&auth)) {
      s.kind = pw->ask ? "asks" : "password";
      s.secret = std::string(pw->password.view());
    } else if (const auto* k = std::get_if<ssh::auth_data::Key>(&auth)) {
      s.kind = k->ask ? "key asks" : "key";
      if (k->passphrase) s.secret = std::string(k->passphrase->view());
    }
    started.push_back(s);
    last = p.connection;
  }
  void seam_login_dropped(Shell&, connect::Pending& p) override {
    dropped.push_back(p.connection.id);
  }
  std::vector<Started> started;
  std::vector<connect::Attempt> attempts;
  config::Connection last;
  std::vector<std::uint64_t> dropped;
};

class VaultBegin : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto s = std::make_unique<CatchingServices>(broker());
    caught = s.get();
    shell->set_services(std::move(s));
    win = open()->id();
  }

  static connect::Pending ssh(std::uint64_t id, config::AuthKind auth) {
    connect::Pending p;
    p.connection.id = id;
    p.connection.name = "web";
    p.connection.host = "127.0.0.1";
    p.connection.user = "ann";
    config::SshOptions o;
    o.auth = auth;
    p.connection.protocol = o;
    return p;
  }
  std::shared_ptr<dialogs::SecretPrompt> prompt() const {
    auto all = shell->find_stack(win) ? shell->find_stack(win)->of<dialogs::SecretPrompt>()
                                      : std::vector<std::shared_ptr<dialogs::SecretPrompt>>{};
    return all.empty() ? nullptr : all.back();
  }
  void answer(const char* secret, bool remember) {
    auto p = prompt();
    ASSERT_NE(p, nullptr);
    p->set_remember(remember);
    p->field()->set(ui::WipingString(secret));
    p->submit();
  }
  std::vector<std::string> dialogs_shown() const {
    std::vector<std::string> out;
    if (auto* s = shell->find_stack(win)) {
      for (const auto& c : s->of<dialogs::Confirm>()) out.push_back(c->title());
    }
    return out;
  }
  // The login started last asks for its secret, as it does once its server is reached; the
  // shell's answer arrives in the returned slot (see `answered`).
  base::Answer<base::SecretBytes> server_asks(bool retry = false) {
    auto [reply, answer] = base::oneshot<base::SecretBytes>();
    workspace::WorkspaceEvent::AskSecret r;
    r.machine = connect::machine_of(caught->last);
    r.target = session::plan::target_of(caught->last);
    if (caught->last.ssh() && caught->last.ssh()->auth == config::AuthKind::Key) r.key = "key";
    r.attempt = caught->attempts.back();
    r.retry = retry;
    r.reply = session::ReplySlot<base::SecretBytes>(std::move(reply));
    shell->ask_for_login(r, win);
    return std::move(answer);
  }
  static std::string answered(base::Answer<base::SecretBytes>& a) {
    if (!a.ready()) return "(waiting)";
    auto v = a.wait();
    return v ? std::string(v->view()) : "(cancelled)";
  }
  // Waits for the key check on the vault thread to come back.
  bool settled_by(const std::function<bool()>& done) {
    return QTest::qWaitFor([&] { return done(); }, 60000);
  }

  // The dialog of type D on top of the window's stack, if any.
  template <class D>
  std::shared_ptr<D> top() const {
    auto* s = shell->find_stack(win);
    auto v = s ? s->top() : nullptr;
    return v ? dialogs::as<D>(*v) : nullptr;
  }
  template <class D>
  std::size_t count() const {
    auto* s = shell->find_stack(win);
    return s ? s->of<D>().size() : 0;
  }

  // A vault made here derives its keys at a cost fit for tests.
  static session::Credentials::Hooks cheap() {
    session::Credentials::Hooks hooks;
    hooks.create_cost = vault::KdfCost{64, 1, 1};
    return hooks;
  }
  virtual session::Credentials broker() { return session::Credentials::open(dir, cheap()); }

  CatchingServices* caught = nullptr;
  WindowId win = 0;
};

// The same over an unlocked vault in the data directory, made at a cost fit for tests.
class VaultBeginWithVault : public VaultBegin {
 protected:
  static constexpr std::string_view kMaster = "correct horse battery";
  session::Credentials broker() override {
    auto v = vault::Vault::create(dir, kMaster, std::make_unique<vault::MemoryDeviceStore>(),
                                  vault::KdfCost{64, 1, 1});
    if (!v) throw std::runtime_error(v.error().text());
    session::Credentials::Hooks hooks;
    hooks.device_store = [](const std::filesystem::path&) {
      return std::make_unique<vault::MemoryDeviceStore>();
    };
    return session::Credentials::with_vault(dir, session::vault_state::Open{std::move(v).value()},
                                            std::move(hooks));
  }
  session::Credentials& vault() { return *caught->credentials(); }
  void unlock() {
    auto v = vault().lend();
    ASSERT_TRUE(v && v->unlock(kMaster).ok());
    vault().give_back(std::move(*v));
  }
};

}  // namespace tarnwick::app::testing
