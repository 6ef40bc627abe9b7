// The proxy page of the settings asks the shell to add, edit or delete a saved proxy. The
// catalogue holds the proxy; its password lives in the vault only.

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "session/credentials/credentials.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;

void ask_delete_proxy(Shell& shell, const config::network::Proxy& proxy, WindowId win) {
  const auto users = shell.store().connections().proxy_users(proxy.id);
  dialogs::Confirm c(i18n::tf(Key::proxy_delete_title, {{"name", proxy.name}}));
  c.subtitle(users > 0 ? i18n::tf(Key::proxy_delete_used, {{"n", std::to_string(users)}})
                       : std::string(i18n::t(Key::proxy_delete_body)));
  c.accept("delete", std::string(i18n::t(Key::form_delete)), ui::Btn::Danger);
  shell.confirm(win, std::move(c),
                [id = proxy.id](Shell& s, const dialogs::ConfirmEvent& e, WindowId w) {
                  if (!std::holds_alternative<dialogs::confirm::Accept>(e)) return;
                  // The form refuses every write of a catalogue that could not be read at
                  // start; a delete is one too.
                  if (s.refuse_untrusted(w)) return;
                  std::optional<config::network::Proxy> gone;
                  if (const auto* p = s.store().connections().proxy(id)) gone = *p;
                  if (!gone) return;
                  (void)s.store().change([id](config::Connections& cat) { cat.remove_proxy(id); });
                  if (auto* creds = s.services().credentials()) (void)creds->forget_proxy(*gone);
                  s.services().refresh_vault_info(s);
                });
}

}  // namespace

void Shell::proxy_action(const ProxyRequest& request, WindowId win) {
  const auto* proxy = request.proxy ? store().connections().proxy(*request.proxy) : nullptr;
  switch (request.kind) {
    case ProxyRequest::Kind::New: return services().open_proxy_form(*this, std::nullopt, win);
    case ProxyRequest::Kind::Edit:
      if (proxy) services().open_proxy_form(*this, *proxy, win);
      return;
    case ProxyRequest::Kind::Delete:
      if (proxy) ask_delete_proxy(*this, *proxy, win);
      return;
  }
}

}  // namespace tarnwick::app
