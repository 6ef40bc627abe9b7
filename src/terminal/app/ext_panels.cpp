// The extension flows that act on dialogs and tabs: consent, opening an extension's tab, and
// the grant and rail refreshes after the settings changed.

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/modals/sub_in.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/content/extension/extension_tab.hpp"
#include "terminal/dialogs/extension_consent.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace ext = config::extensions;
using i18n::Key;

// Passes the current settings to the registry and stops the runs of the extension ids it hands
// back; an empty list stops nothing.
void Shell::refresh_grants() {
  auto ids = extensions_->set_live(settings());
  if (!ids.empty()) extensions_->stop(ids);
}

// The grants are brought up to date first, so the workspaces restyle themselves after the registry
// has taken the new settings.
void Shell::refresh_rail() {
  refresh_grants();
  for (auto* view : all_workspaces()) view->apply_look();
  notify();
}

// Shows the consent dialog in the given window, or does nothing if that window is gone. The
// handler keeps its own copy of the manifest, so what is granted is what the dialog showed, and
// holds the shell weakly.
void Shell::extension_consent(ext::Manifest manifest, bool changed, WindowId win) {
  const Win* w = find(win);
  if (!w || !w->handle) return;
  auto dialog = dialogs::ExtensionConsent::make(manifest, changed);
  subscriptions().push_back(modals::sub_in<dialogs::ExtensionConsent>(
      w->handle.data(), dialog,
      [self = weak(), manifest, win](const std::shared_ptr<dialogs::ExtensionConsent>& d,
                                     const dialogs::ConsentEvent& e) {
        auto s = self.lock();
        if (!s) return;
        if (std::holds_alternative<dialogs::extension_consent::Accept>(e)) {
          std::string perms;
          for (auto p : manifest.permissions)
            perms += (perms.empty() ? "" : ", ") + std::string(ext::text_of(p));
          log::info("extension {}: confirmed (permissions: {})", manifest.id, perms);
          // Accepting writes no setting here: the manifest goes to the settings dialogs open in
          // the shell's windows, which take the grant. With none open, accepting just closes the
          // dialog.
          for (const auto& each : s->windows()) {
            if (auto* stack = s->find_stack(each.id)) {
              for (auto& settings : stack->of<settings::SettingsDialog>())
                settings->grant_extension(manifest);
            }
          }
        }
        // Runs for accept and for the dialog's other events alike. The stack is looked up again
        // because the window may have closed while the question stood.
        if (auto* stack = s->find_stack(win); stack && stack->close_modal(d)) s->notify();
      }));
  push_view(win, dialogs::modal(dialog));
}

void Shell::open_extension(workspace::WorkspaceView& view, const std::string& id,
                           const workspace::Place& place, WindowId win) {
  for (auto& [manifest, granted] : extensions_->enabled(settings())) {
    if (manifest.id != id) continue;
    // The files are compared with the confirmed ones before a tab is made, so changed content does
    // not open under the old consent.
    if (!extensions::unchanged(manifest)) {
      log::warn("extension {}: files changed since confirmed; not opened", id);
      toast::Notice n;
      n.icon = manifest.icon;
      n.title = manifest.name;
      n.body = std::string(i18n::t(Key::ext_open_changed));
      n.window = win;
      n.warning = true;
      toast::show(std::move(n));
      // The toast is already filled from the manifest by now; the rescan comes before the refresh,
      // which gives the registry the settings again.
      extensions_->rescan(data_dir_);
      refresh_rail();
      return;
    }
    // The tab keeps the interface host its page would use.
    auto host = std::make_shared<extensions::bridge::Bridge>(manifest, granted, bridge_env());
    auto tab = content::extension::ExtensionTab::create(manifest, std::move(host));
    // A result here is the tab the view turned down, so its content is disconnected rather than
    // left without an owner.
    if (auto refused =
            view.add_tab(std::nullopt, model::TabKind::Extension, content::ContentView(tab), place))
      if (refused->content) refused->content.disconnect();
    return;
  }
  log::warn("extension {}: not on", id);
}

}  // namespace tarnwick::app
