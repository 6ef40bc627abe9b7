// The password of a proxy with a user name, asked while a route is prepared. A password to be
// remembered goes to the vault before the route goes on; the route never waits for a vault
// that is busy with a job of its own.

#include <memory>
#include <optional>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "session/credentials/credentials.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/vault/then.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

// The connect is parked in a cell that the closures share and leaves it in one of three ways:
// abandoned when the question is dropped or the prompt ends without a password, sent through the
// vault when the password is to be remembered, or carried on at once.
void Shell::ask_proxy_password(connect::Pending pending, const config::network::Proxy& proxy,
                               WindowId win) {
  // The pending connect goes with the first answer; a later one finds the cell empty.
  auto cell = std::make_shared<std::optional<connect::Pending>>(std::move(pending));
  auto q = connect::question_of(cell);
  q.dropped = [cell, id = proxy.id](Shell& s) {
    if (!*cell) return;
    connect::Pending p = std::move(**cell);
    // A moved-from optional still counts as full; the reset is what makes later checks find the
    // cell empty.
    cell->reset();
    log::info("connect: the password of proxy {} is not asked: its tab went", id);
    s.abandon(std::move(p));
  };
  q.ask = [cell, proxy](Shell& s, WindowId at, const connect::TabQuestion&) {
    const auto address = proxy.host + ":" + std::to_string(proxy.port);
    auto prompt = dialogs::SecretPrompt::make(
        false, i18n::tf(i18n::Key::proxy_prompt, {{"name", proxy.name}, {"address", address}}),
        proxy.user, false, std::nullopt);
    prompt->for_proxy(proxy.user);
    // Subscribed before the prompt is pushed, so no answer comes unheard; the weak pointer keeps
    // the subscription from owning the prompt.
    s.subscriptions().push_back(
        s.sub_in(at, std::weak_ptr<dialogs::SecretPrompt>(prompt), prompt->events(),
                 [cell, proxy](Shell& s, dialogs::SecretPrompt& d, const dialogs::SecretEvent& e,
                               WindowId w) {
                   auto* stack = s.find_stack(w);
                   // An event counts only while its window has a stack, this prompt is on top of
                   // it and the connect has not been taken.
                   if (!stack || !stack->is_top<dialogs::SecretPrompt>(d.id()) || !*cell) return;
                   // Taken out before the view closes, so anything that closing sets off finds the
                   // cell empty.
                   connect::Pending p = std::move(**cell);
                   cell->reset();
                   s.close_view(d.id(), w);
                   const auto* submit = std::get_if<dialogs::secret_prompt::Submit>(&e);
                   if (!submit) {
                     log::info("connect: the password of proxy {} was not given", proxy.id);
                     return s.abandon(std::move(p));
                   }
                   if (submit->remember) {
                     return s.save_proxy_password(std::move(p), proxy, submit->secret, w);
                   }
                   s.proxy_password_found(std::move(p), submit->secret, w);
                 }));
    s.push_view(at, dialogs::modal(prompt));
  };
  ask_in_tab(std::move(q), win);
}

// The order of the checks matters: a vault that does not exist must lead to setup, not to an
// unlock. In both of those cases the connect travels along with the proxy and the password, so
// nothing stays behind here.
void Shell::save_proxy_password(connect::Pending pending, const config::network::Proxy& proxy,
                                base::SecretBytes password, WindowId win) {
  auto* broker = services().credentials();
  if (!broker || broker->lent()) {
    log::info("connect: the vault is busy; the password of proxy {} is used once", proxy.id);
    return proxy_password_found(std::move(pending), std::move(password), win);
  }
  if (!broker->has_vault()) {
    return open_setup(vaults::then::ProxyPassword{std::move(pending), proxy, std::move(password)},
                      win);
  }
  if (!broker->unlocked()) {
    return open_master(vaults::master_for::Unlock{vaults::then::ProxyPassword{
                           std::move(pending), proxy, std::move(password)}},
                       win);
  }
  // A failed save is only logged, and the connect goes on with the password in hand. The save has
  // to come before the last line, which moves the password away.
  if (!broker->save_proxy_secret(proxy, password)) {
    log::warn("connect: the password of proxy {} was not saved in the vault", proxy.id);
  }
  services().refresh_vault_info(*this);
  proxy_password_found(std::move(pending), std::move(password), win);
}

}  // namespace tarnwick::app
