// A consent recorded in the working copy: it reaches settings.toml when the settings are saved.

#include <algorithm>

#include "terminal/extensions/registry.hpp"
#include "terminal/settings/dialog.hpp"

namespace tarnwick::settings {

void SettingsDialog::grant_extension(const config::extensions::Manifest& manifest) {
  config::settings::ExtensionGrant grant{
      manifest.id, extensions::grant_for(manifest.permissions), manifest.fingerprint, {}};
  auto& list = working_.extensions_enabled;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& g) { return g.id == grant.id; });
  if (it != list.end()) {
    *it = std::move(grant);
  } else {
    list.push_back(std::move(grant));
  }
  changed();
}

}  // namespace tarnwick::settings
