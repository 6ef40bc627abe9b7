// The General page: the interface language, used from the next start.

#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;

QWidget* SettingsDialog::page_general() {
  std::vector<std::string> labels{str(K::settings_language_auto)};
  for (const auto& l : i18n::LANGUAGES) labels.emplace_back(l.native_name);
  // A stored tag is shown by the language it names, whatever its case or separator.
  std::size_t selected = 0;
  if (working_.language) {
    if (auto loc = i18n::Locale::from_tag(*working_.language)) selected = loc->index() + 1;
  }
  auto* choice = segmented("lang", labels, selected, [this](std::size_t i) {
    edit([i](config::Settings& s) {
      if (i == 0) {
        s.language.reset();
      } else {
        s.language = std::string(i18n::LANGUAGES[i - 1].tag);
      }
    });
  });
  // The command line outranks the setting for this run: the row says which language that is,
  // while the choice still shows (and edits) what later starts use.
  const std::string note =
      env_.language_in_force
          ? i18n::tf(K::settings_language_forced,
                     {{"language",
                       std::string(i18n::LANGUAGES[env_.language_in_force->index()].native_name)}})
          : str(K::settings_language_note);
  return column({heading(str(K::settings_nav_general), str(K::settings_general_sub)),
                 card({row(str(K::settings_language), note, choice)})});
}

}  // namespace tarnwick::settings
