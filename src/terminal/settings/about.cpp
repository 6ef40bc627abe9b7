// The About page: the program's name and version, the main components it is built on with their
// licences, and the way into the licence browser, which replaces the page while it is open.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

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
// script engine and the default terminal font. A row whose components the notices list takes
// their licences from there alone, so the two never disagree; only the program's own engine,
// which the notices do not list, says its licence here.
struct MainComponent {
  const char* name;
  std::vector<std::string_view> notices;  // names in the notices, their licences joined by AND
  const char* own_licence = nullptr;      // for a row the notices do not list
};

const std::vector<MainComponent>& main_components() {
  static const std::vector<MainComponent> rows{
      {"Qt 6 (Qt Widgets)", {"Qt"}},
      {"tarnwick-vt", {}, "MIT"},
      {"libssh", {"libssh"}},
      {"OpenSSL (with libsodium)", {"OpenSSL", "libsodium"}},
      {"Asio", {"Asio"}},
      {"QuickJS", {"QuickJS"}},
      {"JetBrains Mono", {"JetBrains Mono (font)"}},
  };
  return rows;
}

// Empty when a name is missing from the notices, which their test rules out.
std::string licence_of(const MainComponent& row) {
  if (row.notices.empty()) return row.own_licence;
  std::string out;
  const auto& all = licenses::get().components;
  for (auto name : row.notices) {
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.n == name; });
    if (it == all.end()) return {};
    const bool compound = it->l.find(' ') != std::string::npos && row.notices.size() > 1;
    out += (out.empty() ? "" : " AND ") + (compound ? "(" + it->l + ")" : it->l);
  }
  return out;
}

}  // namespace

QWidget* SettingsDialog::page_about() {
  if (licenses_) return license_browser_view();

  auto* head =
      heading(str(K::app_name), i18n::tf(K::settings_version, {{"version", env_.version}}));

  std::vector<QWidget*> rows;
  const auto& table = main_components();
  for (std::size_t i = 0; i < table.size(); ++i) {
    auto* n = ui::controls::label(table[i].name, pal().text);
    n->setObjectName(QString::fromStdString("about-main-" + std::to_string(i)));
    auto* l = ui::controls::mono(licence_of(table[i]), pal().text_secondary);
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
