#include "terminal/ui/desktop_open.hpp"

#include <QDesktopServices>
#include <QUrl>

#include "base/child_limits.hpp"

namespace tarnwick::ui {

bool desktop_open(const QUrl& url) {
  // The opener is started before openUrl returns.
  base::child_limits::Lent limits;
  return QDesktopServices::openUrl(url);
}

}  // namespace tarnwick::ui
