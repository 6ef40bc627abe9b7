#pragma once

// A shell with the program's own services over a real secret broker whose vault is open and
// unlocked, and the dialogs of a connect answered the way a user answers them: host keys
// trusted, passwords typed into the prompt on top of the window's stack.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "session/credentials/credentials.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/secret_field.hpp"
#include "testing/pam_sshd.hpp"
#include "vault/device_store.hpp"
#include "vault/vault.hpp"

namespace tarnwick::app::testing {

struct VaultShell {
  static constexpr std::string_view kMaster = "correct horse battery";

  Home home;
  FlowsShell fx;
  LocalServices* services = nullptr;
  WindowId win = 0;

  VaultShell() {
    auto v =
        vault::Vault::create(fx.dir.path(), kMaster, std::make_unique<vault::MemoryDeviceStore>(),
                             vault::KdfCost{64, 1, 1});
    if (!v) throw std::runtime_error(v.error().text());
    session::Credentials::Hooks hooks;
    hooks.create_cost = vault::KdfCost{64, 1, 1};
    hooks.device_store = [](const std::filesystem::path&) {
      return std::make_unique<vault::MemoryDeviceStore>();
    };
    auto s = std::make_unique<LocalServices>(
        session::local::Shells{},
        session::Credentials::with_vault(
            fx.dir.path(), session::vault_state::Open{std::move(v).value()}, std::move(hooks)));
    services = s.get();
    fx.shell->set_services(std::move(s));
    win = fx.open(fx.workspace({live_terminal()}));
  }

  Shell& shell() { return *fx.shell; }
  session::Credentials& broker() { return *services->credentials(); }
  void save(std::vector<config::Connection> cs, std::vector<config::network::Proxy> ps = {}) {
    ASSERT_TRUE(shell().store().change([&](config::Connections& cat) {
      for (auto& c : cs) cat.upsert(c);
      for (auto& p : ps) cat.upsert_proxy(p);
    }));
  }
  template <class D>
  std::shared_ptr<D> top(WindowId w = 0) {
    auto* s = shell().find_stack(w ? w : win);
    auto v = s ? s->top() : nullptr;
    return v ? dialogs::as<D>(*v) : nullptr;
  }
  // The lines of text the card on top of the window's stack shows.
  std::vector<std::string> card_texts() {
    std::vector<std::string> out;
    auto* s = shell().find_stack(win);
    QWidget* card = s ? s->card_box() : nullptr;
    if (!card) return out;
    for (auto* w : card->findChildren<QWidget*>()) {
      if (auto* t = dynamic_cast<ui::controls::Text*>(w)) out.push_back(t->text());
    }
    return out;
  }
  // The prompt's subtitle up to its " · ": the name of what the secret is for.
  std::string asked_for() {
    for (const auto& line : card_texts()) {
      if (auto at = line.find(" \u00b7 "); at != std::string::npos) return line.substr(0, at);
    }
    return {};
  }
  static void type(dialogs::SecretPrompt& p, std::string_view secret, bool remember) {
    p.set_remember(remember);
    p.field()->set(ui::WipingString(secret));
    p.submit();
  }
  // Until `cond` holds: trusts every new host key, and hands every new secret prompt to
  // `answer` (which types into it, or leaves it open).
  template <class F>
  bool answering_until(F cond, const std::function<void(dialogs::SecretPrompt&)>& answer) {
    std::set<std::uint64_t> seen;  // by id: a new prompt may take a closed one's address
    return until([&] {
      if (auto q = top<dialogs::Confirm>();
          q && q->title() == i18n::t(i18n::Key::hostkey_first_title)) {
        q->events().send(dialogs::confirm::Accept{});
      }
      if (auto p = top<dialogs::SecretPrompt>(); p && seen.insert(p->id()).second) answer(*p);
      return cond();
    });
  }
  bool live(const config::Connection& c) {
    const auto way = session::plan::way_of(shell().store().connections(), c).value_or("");
    return shell().connect_tables().pool.has_live(c.id, session::plan::target_of(c), way);
  }
  workspace::WorkspaceView* newest() { return fx.win(win).workspaces.back().view.get(); }
  // Opens `c` in a workspace of its own, trusting new host keys and typing `secret` into every
  // prompt (not to be remembered); the workspace once its tab is up, or null.
  workspace::WorkspaceView* open_typing(const config::Connection& c, std::string_view secret) {
    const auto before = fx.win(win).workspaces.size();
    shell().begin_connect(c, connect::Dest{connect::Dest::NewWorkspace{}}, win);
    const bool up = answering_until(
        [&] { return fx.win(win).workspaces.size() > before && all_connected(*newest()); },
        [&](dialogs::SecretPrompt& p) { type(p, secret, false); });
    return up ? newest() : nullptr;
  }
  // Brings the workspace to the front of its window, as a click on it in the title bar does.
  void show(const workspace::WorkspaceView* ws) {
    auto& w = fx.win(win);
    for (std::size_t i = 0; i < w.workspaces.size(); ++i)
      if (w.workspaces[i].view.get() == ws) fx.flows->activate_workspace(shell(), win, i);
    fx.settle();
  }
  // Every tab of the workspace is a terminal whose session is up.
  static bool all_connected(const workspace::WorkspaceView& ws) {
    for (const auto& [id, _] : ws.model().tabs) {
      auto term = ws.content_of<content::tab::TerminalTab>(id);
      const auto state = term ? term->session_state() : std::nullopt;
      if (!state || !std::holds_alternative<session::state::Connected>(*state)) return false;
    }
    return !ws.model().tabs.empty();
  }
};

// A saved connection to the password-checking sshd that logs in by password.
inline config::Connection by_password(std::uint64_t id, const tarnwick::testing::PamSshd& sshd,
                                      std::string name) {
  config::Connection c;
  c.id = id;
  c.name = std::move(name);
  c.host = "127.0.0.1";
  c.port = static_cast<std::uint16_t>(sshd.port());
  c.user = tarnwick::testing::current_user();
  config::SshOptions o;
  o.auth = config::AuthKind::Password;
  c.protocol = o;
  return c;
}

}  // namespace tarnwick::app::testing
