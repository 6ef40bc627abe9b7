/*
 * Holds the chosen route to a server and draws it as either the jump card or the proxy card.
 * card() builds its widgets from a copy of choice_ and changes nothing itself: each control hands
 * a small change function to hooks.pick, which applies it and redraws. The hops input is the
 * exception, made once in the constructor and put into a card only while the jump is Typed.
 * value() joins the choice, the typed hops and the store's catalogue into the setting to save.
 */
#include "terminal/dialogs/network_field/network_field.hpp"

#include <QLineEdit>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/select_box.hpp"

namespace tarnwick::dialogs::network_field {

namespace {

using connection_form::JumpChoice;
using i18n::Key;
using ui::MenuEntry;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr int kControlWidth = 320;

}  // namespace

// The store is kept by reference and must outlive this object. The input starts with text only for
// a Manual jump; for a saved one or none it starts empty.
NetworkField::NetworkField(const store::Store& store, std::uint64_t own_id,
                           const std::optional<config::Jump>& jump,
                           std::optional<std::uint64_t> proxy)
    : store_(store), own_id_(own_id), choice_(NetChoice::from(jump, proxy)) {
  std::string typed;
  if (jump) {
    if (const auto* m = std::get_if<config::Jump::Manual>(&jump->value)) typed = m->hops;
  }
  hops_ = input(typed, text(Key::net_hops_placeholder));
  hops_->setObjectName(QStringLiteral("net-hops-input"));
}

// The input has no parent until a Typed card takes it in. After that its parent deletes it, and
// the null or parent test prevents a second delete.
NetworkField::~NetworkField() {
  if (hops_ && !hops_->parentWidget()) delete hops_.data();
}

// If the input has been destroyed with a card, the hops count as an empty string.
base::Result<NetValue, std::string> NetworkField::value(const config::Connection& candidate) const {
  return connection_form::network_value(choice_, hops_ ? hops_->text().toStdString() : "",
                                        store_.connections(), candidate);
}

std::string NetworkField::jump_label() const {
  switch (choice_.jump) {
    case JumpChoice::None: return text(Key::net_none);
    case JumpChoice::Typed: return text(Key::net_manual);
    case JumpChoice::Saved: {
      // The id can name a connection that is no longer in the catalogue; the label then says so
      // instead of reading through null.
      const auto* c = store_.connections().get(choice_.jump_id);
      return c ? c->name : text(Key::net_missing);
    }
  }
  return {};
}

// A saved jump is tested first and hides the proxy, even when one is set. The jump entries do not
// clear choice_.proxy, so its name can show again once the jump is None or Typed.
std::string NetworkField::proxy_label() const {
  if (choice_.jump == JumpChoice::Saved) return text(Key::net_proxy_from_jump);
  if (!choice_.proxy) return text(Key::net_none);
  const auto* p = store_.connections().proxy(*choice_.proxy);
  return p ? p->name : text(Key::net_missing);
}

QWidget* NetworkField::card(const ui::UiPalette& p, const Hooks& hooks) const {
  const auto& catalogue = store_.connections();
  // The menus tick entries by this copy, so the ticks match the card as drawn even if choice_
  // changes later. The catalogue is captured by reference instead and read when a list is filled.
  const NetChoice c = choice_;
  // Wraps a change so that picking an entry also closes the list. The hook is captured by value
  // because the action runs long after card() has returned.
  auto item = [pick = hooks.pick](std::string label, std::optional<std::string> icon,
                                  std::function<void(NetChoice&)> change) {
    return MenuEntry::item(std::move(label), std::move(icon), ui::action([pick, change] {
                             pick([change](NetChoice& n) {
                               n.open = NetMenu::None;
                               change(n);
                             });
                           }));
  };
  auto dropdown = [&](const char* id, NetMenu which, std::string label, bool enabled,
                      std::function<std::vector<MenuEntry>()> entries) {
    auto* box = new ui::form::SelectBox(id, kControlWidth, p);
    // A disabled box is never drawn open: with a Saved jump and open still at Proxy, this is
    // false.
    const bool open = c.open == which && enabled;
    box->show_state(label, false, enabled, {});
    // The box is the context of the queued call, so if a redraw deletes it first, the call is
    // dropped.
    if (open) {
      // The list is a child of the box's window, which the box has once the card is in place.
      QMetaObject::invokeMethod(
          box, [box, label, enabled, entries] { box->show_state(label, true, enabled, entries); },
          Qt::QueuedConnection);
    }
    box->set_on_toggle([pick = hooks.pick, now = hooks.now, which] {
      // The clock is read before pick, so the time passed on is that of the click and not of the
      // redraw.
      const TimePoint at = now();
      pick([which, at](NetChoice& n) { n.toggle(which, at); });
    });
    // Closing stores the time as well as the state, from the same clock that toggle() is given.
    box->set_on_close([pick = hooks.pick, now = hooks.now] {
      const TimePoint at = now();
      pick([at](NetChoice& n) {
        n.open = NetMenu::None;
        n.closed_at = at;
      });
    });
    return box;
  };

  std::vector<QWidget*> rows;
  if (!c.show_proxy) {
    auto entries = [&catalogue, c, item, own = own_id_, focus = hooks.focus_hops] {
      std::vector<MenuEntry> out;
      out.push_back(
          item(text(Key::net_none),
               c.jump == JumpChoice::None ? std::optional<std::string>("check") : std::nullopt,
               [](NetChoice& n) { n.jump = JumpChoice::None; }));
      const auto candidates = connection_form::jump_candidates(catalogue, own);
      // The heading is added only when there are candidates, so it never stands over an empty
      // group.
      if (!candidates.empty()) out.push_back(MenuEntry{ui::MenuTitle{text(Key::net_saved)}});
      for (const auto& cand : candidates) {
        // Both tests are needed, because choosing None leaves jump_id as it was: with jump None
        // and an old id of 7, entry 7 must stay unticked.
        const bool chosen = c.jump == JumpChoice::Saved && c.jump_id == cand.id;
        // The id is copied since the candidates are local to this call, while the change runs when
        // the entry is picked.
        const std::uint64_t id = cand.id;
        out.push_back(MenuEntry::hint(
            item(cand.name, chosen ? std::optional<std::string>("check") : std::nullopt,
                 [id](NetChoice& n) {
                   n.jump = JumpChoice::Saved;
                   n.jump_id = id;
                 }),
            cand.hint));
      }
      out.push_back(MenuEntry{ui::MenuSeparator{}});
      out.push_back(item(text(Key::net_manual),
                         std::string(c.jump == JumpChoice::Typed ? "check" : "pencil"),
                         [focus](NetChoice& n) {
                           n.jump = JumpChoice::Typed;
                           // Runs inside the change, when the card on screen may not have the hops
                           // row yet, as that row is built only for Typed.
                           if (focus) focus();
                         }));
      return out;
    };
    auto* box = dropdown("jump-button", NetMenu::Jump, jump_label(), true, entries);
    rows.push_back(
        ui::form::form_row(p, text(Key::net_jump), text(Key::net_jump_hint), std::nullopt, box));
    if (c.jump == JumpChoice::Typed) {
      auto* in = ui::controls::input_box(hops_.data(), true);
      in->setFixedWidth(kControlWidth);
      rows.push_back(
          ui::form::form_row(p, text(Key::net_hops), text(Key::net_hops_hint), std::nullopt, in));
    }
  } else {
    // With a saved jump the proxy box is disabled and its hint changes, matching proxy_label().
    const bool from_jump = c.jump == JumpChoice::Saved;
    auto entries = [&catalogue, c, item, manage = hooks.manage, pick = hooks.pick] {
      std::vector<MenuEntry> out;
      out.push_back(item(text(Key::net_none),
                         !c.proxy ? std::optional<std::string>("check") : std::nullopt,
                         [](NetChoice& n) { n.proxy.reset(); }));
      for (const auto& proxy : catalogue.proxies) {
        const std::uint64_t id = proxy.id;
        // An empty optional equals no id, so without a proxy only the None entry is ticked; with
        // proxy 3 only entry 3 is.
        out.push_back(MenuEntry::hint(
            item(proxy.name, c.proxy == id ? std::optional<std::string>("check") : std::nullopt,
                 [id](NetChoice& n) { n.proxy = id; }),
            connection_form::proxy_hint(proxy)));
      }
      out.push_back(MenuEntry{ui::MenuSeparator{}});
      // Only asks the shell; the choice stays as it is.
      out.push_back(MenuEntry::item(text(Key::net_manage_proxies), std::string("nut"),
                                    ui::action([manage, pick] {
                                      // The list is closed in the state before the shell is asked,
                                      // and manage may be unset.
                                      pick([](NetChoice& n) { n.open = NetMenu::None; });
                                      if (manage) manage();
                                    })));
      return out;
    };
    auto* box = dropdown("proxy-button", NetMenu::Proxy, proxy_label(), !from_jump, entries);
    rows.push_back(ui::form::form_row(
        p, text(Key::net_proxy),
        text(from_jump ? Key::net_proxy_from_jump_hint : Key::net_proxy_hint), std::nullopt, box));
  }
  return ui::form::card_with(p, std::move(rows), 10);
}

// Null once the input has been destroyed along with a card that held it.
QLineEdit* NetworkField::hops() const { return hops_.data(); }

}  // namespace tarnwick::dialogs::network_field
