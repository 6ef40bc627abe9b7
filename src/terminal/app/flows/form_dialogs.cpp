// The small dialogs beside the connection form: the proxy form of the settings' proxy page, the
// group-name prompt of the connection centre, and the start-up command form of a tab's menu.

#include "base/log.hpp"
#include "config/snippet_template.hpp"
#include "i18n/i18n.hpp"
#include "session/credentials/credentials.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/modals/sub_in.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/vault/then.hpp"
#include "terminal/content/snippets/library.hpp"
#include "terminal/dialogs/group_prompt/group_prompt.hpp"
#include "terminal/dialogs/proxy_form/proxy_form.hpp"
#include "terminal/dialogs/startup_form/startup_form.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

// Any event but `Saved` just closes the form. A save runs in a fixed order: write the catalogue,
// tell its listeners, close the form, and only then deal with the password, so a vault dialog does
// not open on top of a form that is already done.
void proxy_event(Shell& s, const std::shared_ptr<dialogs::ProxyForm>& form,
                 const dialogs::ProxyFormEvent& event, WindowId win) {
  const auto* saved = std::get_if<dialogs::proxy_form::event::Saved>(&event);
  if (!saved) {
    s.close_view(form->id(), win);
    s.notify();
    return;
  }
  // Refused before the catalogue is edited, and the form stays open with its input.
  if (s.refuse_untrusted(win)) return;
  store::Store& st = s.store();
  // The upsert edits the live catalogue before it is known whether the file can be written; this
  // copy is what a failed save restores.
  config::Connections before = st.connections();
  st.connections().upsert_proxy(saved->proxy);
  if (auto written = st.save(); !written) {
    // As with the connection form: nothing written, nothing closed, nothing lost.
    st.connections() = std::move(before);
    form->set_error(written.error());
    return;
  }
  // Reached only after a successful write, so listeners are not told of a proxy that is then
  // rolled back.
  st.notify();
  log::info("proxy {} saved", saved->proxy.id);
  s.close_view(form->id(), win);
  s.notify();
  // Without a broker nothing is forgotten and no failure is shown, but the vault information is
  // still refreshed.
  if (saved->forget_password) {
    auto* broker = s.services().credentials();
    if (broker && !broker->forget_proxy(saved->proxy)) s.forget_failed(win);
    s.services().refresh_vault_info(s);
  }
  // After the forget, so a new password replaces the old one rather than being removed.
  if (saved->password) s.store_proxy_password(saved->proxy, *saved->password, win);
}

}  // namespace

void Services::open_proxy_form(Shell& shell, std::optional<config::network::Proxy> proxy,
                               WindowId win) {
  shell.open_proxy_form(std::move(proxy), win);
}

// An empty `proxy` opens the form for a new one, with the next free id ready.
void Shell::open_proxy_form(std::optional<config::network::Proxy> proxy, WindowId win) {
  const Win* w = find(win);
  if (!w || !w->handle) return;
  bool has_saved = false;
  if (proxy) {
    if (auto* broker = services().credentials()) {
      // Any state other than `NotSaved` counts as saved. This has to be asked before `proxy` is
      // moved into the form below.
      has_saved = broker->proxy_saved(*proxy) != session::credentials::SavedState::NotSaved;
    }
  }
  auto form =
      dialogs::ProxyForm::make(std::move(proxy), store().connections().next_proxy_id(), has_saved);
  auto weak = this->weak();
  subscriptions().push_back(modals::sub_in<dialogs::ProxyForm>(
      w->handle.data(), form,
      [weak, win](const std::shared_ptr<dialogs::ProxyForm>& f, const dialogs::ProxyFormEvent& e) {
        auto s = weak.lock();
        // Events may arrive after the shell or the window has gone; both are checked before the
        // handler uses them.
        if (!s || !s->find(win)) return;
        proxy_event(*s, f, e, win);
      }));
  push_view(win, dialogs::modal(form));
}

// With the vault open the password is saved at once. Otherwise, and also when there is no broker,
// the save is packed as a follow-up and handed to a vault dialog: setup if no vault exists yet,
// unlocking if one does.
void Shell::store_proxy_password(const config::network::Proxy& proxy,
                                 const base::SecretBytes& password, WindowId win) {
  auto* broker = services().credentials();
  if (broker && broker->unlocked()) {
    // A failure here is only logged; the proxy itself is already in the catalogue and stays there.
    if (!broker->save_proxy_secret(proxy, password)) {
      log::warn("proxy {}: the password was not saved in the vault", proxy.id);
    }
    services().refresh_vault_info(*this);
    return;
  }
  vaults::Then then = vaults::then::SaveProxySecret{proxy, password};
  if (services().vault_presence() == VaultPresence::None) {
    open_setup(std::move(then), win);
  } else {
    open_master(vaults::master_for::Unlock{std::move(then)}, win);
  }
}

void Shell::open_group_prompt(WindowId win) {
  const Win* w = find(win);
  if (!w || !w->handle) return;
  // The prompt receives the group names as they are at opening.
  auto prompt = dialogs::GroupPrompt::make(store().connections().groups);
  auto weak = this->weak();
  subscriptions().push_back(modals::sub_in<dialogs::GroupPrompt>(
      w->handle.data(), prompt,
      [weak, win](const std::shared_ptr<dialogs::GroupPrompt>&, const dialogs::GroupEvent& e) {
        auto s = weak.lock();
        if (!s || !s->find(win)) return;
        const auto* named = std::get_if<dialogs::group_prompt::event::Submitted>(&e);
        // The prompt is not closed here: `group_answered` takes it off the stack itself, whether
        // or not a name was given.
        s->group_answered(named ? std::optional<std::string>(named->name) : std::nullopt, win);
      }));
  push_view(win, dialogs::modal(prompt));
}

// Opens the start-up form for one tab; a tab without start-up information opens nothing.
void Shell::edit_startup(workspace::WorkspaceView& view, layout::TabId tab, WindowId win) {
  const Win* w = find(win);
  if (!w || !w->handle) return;
  auto info = view.startup_info(tab);
  if (!info) return;
  std::string default_text;
  // The default comes from the tab's profile, or from its connection if it has no profile. It
  // stays empty when neither is set or the lookup finds nothing.
  if (info->profile) {
    if (auto profile = services().find_profile(*this, info->profile)) {
      default_text = profile->startup;
    }
  } else if (info->connection) {
    if (const auto* c = store().connections().get(*info->connection)) default_text = c->startup;
  }
  // Only what runs as it stands: a placeholder would be typed into the shell as braces.
  std::vector<dialogs::StartupForm::Snippet> snippets;
  for (const auto& g : library_->snippets().groups) {
    for (const auto& s : g.snippets) {
      if (config::snippets::variables(s.command).empty()) snippets.emplace_back(s.name, s.command);
    }
  }
  auto form =
      dialogs::StartupForm::make(info->startup, default_text, info->cwd, std::move(snippets));
  auto weak = this->weak();
  // The workspace may be closed while the form is open, so its id is kept and looked up again on
  // saving, instead of holding the view.
  const std::uint64_t workspace = view.id();
  subscriptions().push_back(modals::sub_in<dialogs::StartupForm>(
      w->handle.data(), form,
      [weak, win, workspace, tab, default_text](const std::shared_ptr<dialogs::StartupForm>& f,
                                                const dialogs::StartupFormEvent& e) {
        auto s = weak.lock();
        if (!s || !s->find(win)) return;
        // Every event closes the form, saved or not; only `Save` goes on to change the tab.
        s->close_view(f->id(), win);
        s->notify();
        const auto* save = std::get_if<dialogs::startup_form::event::Save>(&e);
        if (!save) return;
        if (auto* v = s->workspace_by_id(workspace)) {
          // Passes the default text read when the form opened, so the new command is weighed
          // against what the form was given, even if the profile or connection has changed since.
          v->set_tab_startup(tab, save->startup, default_text);
        }
      }));
  push_view(win, dialogs::modal(form));
}

}  // namespace tarnwick::app
