/*
 * Fills in the translated title, body and go-on texts of the question, with the folder passed
 * through list::shown() for the title only.
 */
#include "terminal/content/files/shared_notice.hpp"

#include "i18n/i18n.hpp"
#include "terminal/content/files/list.hpp"

namespace tarnwick::content::files {

SharedNotice shared_notice(const std::string& folder) {
  using i18n::Key;
  return {i18n::tf(Key::files_shared_title, {{"folder", list::shown(folder)}}),
          std::string(i18n::t(Key::files_shared_body)),
          std::string(i18n::t(Key::files_shared_go_on))};
}

}  // namespace tarnwick::content::files
