// The Proxies page: the saved proxies of the catalogue; adding, editing and deleting go to the
// shell at once and the page follows the store.

#include <QBoxLayout>

#include "config/connections.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/form.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;

// Joins the parts with middle dots. Kind 2, host "gw", port 1080 and user "ops" give "SOCKS5 ·
// gw:1080 · ops · " followed by the translated user count; with no user name that part goes
// together with its dot.
std::string proxy_line(const config::network::Proxy& p, std::size_t users) {
  static constexpr const char* kinds[] = {"HTTP", "HTTPS", "SOCKS5"};
  const auto kind = static_cast<std::size_t>(p.kind);
  // The enum value is the index into kinds, so both orders must agree. A value of 3 or more shows
  // "?" instead of reading past the array.
  std::string out = std::string(kind < 3 ? kinds[kind] : "?") + " \u00b7 " + p.host + ":" +
                    std::to_string(p.port);
  if (!p.user.empty()) out += " \u00b7 " + p.user;
  out += " \u00b7 " + i18n::tf(K::proxy_users, {{"n", std::to_string(users)}});
  return out;
}

QWidget* SettingsDialog::page_proxies() {
  const auto& catalogue = store_->connections();
  auto* add = button("proxy-add", ui::Btn::Secondary, str(K::proxy_add), [this] {
    // A new proxy has no id yet, so the request carries none.
    report(event::ProxyRequest{{ProxyAction::Kind::New, std::nullopt}});
  });
  auto* hint = note(str(K::proxy_list_hint), pal().text_muted);
  std::vector<QWidget*> rows;
  for (std::size_t i = 0; i < catalogue.proxies.size(); ++i) {
    const auto& p = catalogue.proxies[i];
    // The button handlers run long after this loop, so they capture the id by value and not the
    // reference p or the row index, which may no longer fit the catalogue by then.
    const std::uint64_t id = p.id;
    auto* name = ui::controls::label(p.name, pal().text);
    auto* address = ui::controls::small(proxy_line(p, catalogue.proxy_users(id)), pal().text_muted);
    address->setObjectName(QStringLiteral("proxy-line-%1").arg(i));
    address->set_elide(true);
    auto* text = column({name, address}, 2);
    auto* edit_b =
        button("proxy-edit-" + std::to_string(i), ui::Btn::Ghost, str(K::proxy_edit), [this, id] {
          report(event::ProxyRequest{{ProxyAction::Kind::Edit, id}});
        });
    auto* del =
        button("proxy-del-" + std::to_string(i), ui::Btn::Ghost, str(K::form_delete), [this, id] {
          report(event::ProxyRequest{{ProxyAction::Kind::Delete, id}});
        });
    auto* r = line({text, edit_b, del});
    // Stretch on the text column alone gives it the spare width and keeps both buttons at the
    // right edge. The cast relies on line() building a QBoxLayout.
    static_cast<QBoxLayout*>(r->layout())->setStretch(0, 1);
    rows.push_back(r);
  }
  QWidget* list = nullptr;
  if (rows.empty()) {
    list = card({note(str(K::proxy_empty), pal().text_muted)});
  } else {
    list = card(rows);
  }
  list->setObjectName(QStringLiteral("proxy-list"));
  auto* top = line({hint, add});
  static_cast<QBoxLayout*>(top->layout())->setStretch(0, 1);
  return column({heading(str(K::settings_nav_proxies), str(K::settings_proxies_sub)), top, list});
}

}  // namespace tarnwick::settings
