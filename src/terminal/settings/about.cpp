// The About page: the program's name and version, the main components it is built on with their
// licences, and the way into the licence browser, which replaces the page while it is open.

#include <array>
#include <utility>

#include <QBoxLayout>

#include "terminal/licenses/licenses.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/form.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;

namespace {

// What the program is made of, by role: the interface toolkit, the terminal engine (the
// program's own, under its own licence), SSH, cryptography, the asynchronous runtime, the
// script engine and the default terminal font.
constexpr std::array<std::pair<const char*, const char*>, 7> kMainComponents{{
    {"Qt 6 (Qt Widgets)", "LGPL-3.0-only OR GPL-2.0-only"},
    {"tarnwick-vt", "MIT"},
    {"libssh", "LGPL-2.1-or-later"},
    {"OpenSSL (with libsodium)", "Apache-2.0 AND ISC"},
    {"Asio", "BSL-1.0"},
    {"QuickJS", "MIT"},
    {"JetBrains Mono", "OFL-1.1"},
}};

}  // namespace

QWidget* SettingsDialog::page_about() {
  if (licenses_) return license_browser_view();

  auto* head =
      heading(str(K::app_name), i18n::tf(K::settings_version, {{"version", env_.version}}));

  std::vector<QWidget*> rows;
  for (std::size_t i = 0; i < kMainComponents.size(); ++i) {
    const auto& [name, licence] = kMainComponents[i];
    auto* n = ui::controls::label(name, pal().text);
    n->setObjectName(QString::fromStdString("about-main-" + std::to_string(i)));
    auto* l = ui::controls::mono(licence, pal().text_secondary);
    l->setObjectName(QString::fromStdString("about-license-" + std::to_string(i)));
    auto* r = line({n, l});
    static_cast<QBoxLayout*>(r->layout())->setStretch(0, 1);
    rows.push_back(r);
  }
  auto* main = column({ui::controls::small(str(K::about_main), pal().text_muted),
                       ui::form::card_with(pal(), std::move(rows), 10)},
                      8);

  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto* view = button("about-licenses", ui::Btn::Secondary, str(K::about_licenses_view), [weak] {
    if (auto d = weak.lock()) d->open_licenses();
  });
  const auto count = std::to_string(licenses::get().components.size());
  auto* licences = ui::form::card_with(
      pal(),
      {ui::form::form_row(pal(), str(K::about_licenses),
                          i18n::tf(K::about_licenses_hint, {{"n", count}}), std::nullopt, view)},
      10);
  licences->setObjectName(QStringLiteral("about-licenses-card"));
  return column({head, main, licences});
}

}  // namespace tarnwick::settings
