// The icon menu and the toolbar menu of a window: when they are open and what they hold.

#include "terminal/app/menus.hpp"

#include <QPointer>

#include "base/log.hpp"
#include "config/location.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/chrome_widgets.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/ui/menu.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

using Key = i18n::Key;
using ui::MenuEntry;
std::string msg(Key k) { return std::string(i18n::t(k)); }

// A null location, as before one is set, counts as not portable.
bool portable_data() {
  const auto* at = config::current_location();
  return at && at->source == config::location::Source::Portable;
}

}  // namespace

// ---- state ----

void Shell::toggle_icon_menu(WindowId id) {
  auto* w = find(id);
  if (!w) return;
  // An open menu closes here without a recorded time, so the next click may open it at once. A
  // closed one opens only if no close was recorded or the guard has run out: with a close recorded
  // at 0 ms, a click at 120 ms changes nothing and one at 300 ms opens the menu.
  if (w->icon_menu) {
    w->icon_menu = false;
  } else if (!w->icon_menu_closed ||
             std::chrono::steady_clock::now() - *w->icon_menu_closed >= menus::REOPEN_GUARD) {
    w->icon_menu = true;
  }
  notify();
}

void Shell::close_icon_menu(WindowId id, bool record_time) {
  auto* w = find(id);
  // A chosen entry and the popup's closed callback can both arrive here for the same closing. The
  // second finds the flag already cleared and returns, so it neither moves the recorded time nor
  // notifies again.
  if (!w || !w->icon_menu) return;
  w->icon_menu = false;
  if (record_time) w->icon_menu_closed = std::chrono::steady_clock::now();
  notify();
}

// Calling this while the menu is open replaces the point, and the next `MenuLayer::sync` builds
// the popup again at the new place. The icon menu is closed without recording a time, so the
// reopen guard does not hold back a later click on the icon.
void Shell::open_bars_menu(WindowId id, Point at) {
  auto* w = find(id);
  if (!w) return;
  w->icon_menu = false;
  w->bars_menu = at;
  notify();
}

void Shell::close_bars_menu(WindowId id) {
  auto* w = find(id);
  if (!w || !w->bars_menu) return;
  w->bars_menu.reset();
  notify();
}

// ---- entries ----

std::vector<MenuEntry> Shell::icon_menu_entries(WindowId id) {
  // The list is a snapshot taken when the popup is made; `sync` does not refresh a popup that is
  // already up. The actions therefore keep the window's id and look the window up again when
  // chosen, never the `w` found here, which may be stale by then.
  std::vector<MenuEntry> out;
  auto* w = find(id);
  if (!w) return out;
  const bool mini = w->mini();
  auto self = weak();
  // Every entry closes the menu first (recording when), then acts, and only while the shell is.
  auto act = [self, id](std::function<void(Shell&)> fn) {
    // The weak pointer keeps an entry from prolonging the shell's life; once locked, `s` holds the
    // shell until the action has returned.
    return ui::action([self, id, fn = std::move(fn)] {
      auto s = self.lock();
      if (!s) return;
      s->close_icon_menu(id, true);
      fn(*s);
    });
  };
  auto* ws = w->active_view();
  if (ws) {
    // "address · state", then the jump host the machine is reached through.
    if (auto summary = ws->status_summary()) {
      ui::MenuInfo info;
      info.caption = summary->label;
      if (info.caption.empty()) {
        // A machine without its short label still has its name.
        const auto* m = ws->model().machine_of(ws->active_tab()->second);
        if (m) info.caption = m->name;
      }
      info.mark = static_cast<std::uint8_t>(summary->color);
      std::string detail = summary->address + " \u00b7 " + summary->state;
      // With address "alpha", state "up" and jump host "beta" the line reads "alpha · up · beta".
      // A missing or empty jump host adds nothing, so no separator is left hanging at the end.
      if (summary->via && !summary->via->empty()) detail += " \u00b7 " + *summary->via;
      info.detail = detail;
      out.push_back({info});
      out.push_back({ui::MenuSeparator{}});
    }
  }
  if (mini && portable_data()) {
    ui::MenuInfo info;
    info.caption = msg(Key::portable_tag);
    info.detail = i18n::tf(Key::portable_tip, {{"dir", data_dir_.string()}});
    out.push_back({info});
    out.push_back({ui::MenuSeparator{}});
  }
  // As the command does: a workbench window shows its centre page, a mini one the centre dialog.
  out.push_back(MenuEntry::item(msg(Key::cmd_workspace_center), "server", act([id](Shell& s) {
                                  s.flows().run_command(s, id, "workspace.connection_center");
                                })));
  out.push_back(MenuEntry::item(msg(Key::cmd_app_quick_connect), "search",
                                act([id](Shell& s) { s.services().open_quick_connect(s, id); })));
  out.push_back(MenuEntry::item(msg(Key::cmd_app_new_window), "plus",
                                act([](Shell& s) { s.open_new_window(); })));
  if (mini && ws) {
    out.push_back({ui::MenuSeparator{}});
    const auto names = ws->page_names();
    // With a single page there is nothing to switch to, so the list and its title are left out;
    // the entry for a new page below is offered either way.
    if (names.size() >= 2) {
      out.push_back({ui::MenuTitle{msg(Key::appmenu_pages)}});
      for (std::size_t i = 0; i < names.size(); ++i) {
        auto item =
            MenuEntry::item(names[i], "layout", act([id, i](Shell& s) {
                              // The window may have gone, or have lost its active view, since the
                              // menu was built; the entry then does nothing. The page is chosen by
                              // its position at the time of building.
                              if (auto* v = s.find(id) ? s.find(id)->active_view() : nullptr) {
                                v->switch_page(i);
                                s.notify();
                              }
                            }));
        if (i == ws->model().active) item = MenuEntry::hint(item, msg(Key::appmenu_page_shown));
        out.push_back(item);
      }
    }
    out.push_back(MenuEntry::item(msg(Key::cmd_page_new), "plus", act([id](Shell& s) {
                                    if (auto* v =
                                            s.find(id) ? s.find(id)->active_view() : nullptr) {
                                      // Making the page and showing it are two steps: the result
                                      // of `new_page` is what `switch_page` needs to bring the new
                                      // page up.
                                      v->switch_page(v->new_page());
                                      s.notify();
                                    }
                                  })));
  }
  out.push_back({ui::MenuSeparator{}});
  using config::settings::UiMode;
  // Both entries change the shared setting and not just this window: `apply_mode` compares every
  // window with that setting and switches those that differ.
  if (mini) {
    out.push_back(MenuEntry::item(msg(Key::appmenu_to_workbench), "workbench",
                                  act([](Shell& s) { s.set_mode(UiMode::Workbench); })));
  } else {
    out.push_back(MenuEntry::item(msg(Key::appmenu_to_mini), "mini",
                                  act([](Shell& s) { s.set_mode(UiMode::Mini); })));
  }
  // This picks only the label. The action below flips whatever state the window has when the entry
  // is chosen, and a window without a handle is offered full screen.
  const bool full = w->handle && w->handle->isFullScreen();
  out.push_back(MenuEntry::item(msg(full ? Key::appmenu_exit_fullscreen : Key::appmenu_fullscreen),
                                "fit", act([id](Shell& s) {
                                  auto* rec = s.find(id);
                                  if (!rec || !rec->handle) return;
                                  // Only the full-screen state flips: a maximised window comes
                                  // back maximised.
                                  auto& h = *rec->handle;
                                  h.setWindowState(h.windowState() ^ Qt::WindowFullScreen);
                                })));
  // Locking is offered only while there is something to lock: the vault must be held and unlocked
  // at the time the menu is built.
  if (services_->vault_presence() == VaultPresence::Held && services_->vault_unlocked()) {
    out.push_back(MenuEntry::item(msg(Key::cmd_app_lock_vault), "lock", act([](Shell& s) {
                                    // When locking does not succeed, nothing is logged and the
                                    // vault information shown stays as it was.
                                    if (s.services().lock_vault()) {
                                      log::info("vault locked");
                                      s.services().refresh_vault_info(s);
                                    }
                                  })));
  }
  out.push_back(MenuEntry::item(msg(Key::cmd_app_settings), "nut",
                                act([id](Shell& s) { s.flows().open_settings(s, id, 0); })));
  return out;
}

std::vector<MenuEntry> Shell::bars_menu_entries(WindowId id) {
  std::vector<MenuEntry> out;
  if (!find(id)) return out;
  auto self = weak();
  // The same wrapper as in the icon menu, except that closing this menu records no time, as it has
  // no reopen guard.
  auto act = [self, id](std::function<void(Shell&)> fn) {
    return ui::action([self, id, fn = std::move(fn)] {
      auto s = self.lock();
      if (!s) return;
      s->close_bars_menu(id);
      fn(*s);
    });
  };
  const auto& rail = settings().rail;
  // The tick goes in the place of the entry's icon, so a hidden rail gives an entry with no icon
  // at all.
  auto check = [](bool on) { return on ? std::optional<std::string>("check") : std::nullopt; };
  // The last argument of `toggle_rail` names the side: true is the left rail, false the right one
  // in the next entry.
  out.push_back(MenuEntry::item(msg(Key::settings_rail_left), check(rail.show_left),
                                act([id](Shell& s) { s.flows().toggle_rail(s, id, true); })));
  out.push_back(MenuEntry::item(msg(Key::settings_rail_right), check(rail.show_right),
                                act([id](Shell& s) { s.flows().toggle_rail(s, id, false); })));
  out.push_back({ui::MenuSeparator{}});
  out.push_back(MenuEntry::item(msg(Key::bars_customize), "nut",
                                act([id](Shell& s) { s.flows().open_settings(s, id, 7); })));
  return out;
}

// ---- the layer ----

MenuLayer::MenuLayer(std::weak_ptr<Shell> shell, QWidget* window)
    : shell_(std::move(shell)), window_(window) {}

// The popups are not closed here, only cut off: with its callback emptied, a popup that closes
// after this layer is gone no longer changes the window's record. A popup already destroyed reads
// as null through its QPointer.
MenuLayer::~MenuLayer() {
  if (icon_) icon_->set_on_closed({});
  if (bars_) bars_->set_on_closed({});
}

// Brings the popups in line with the window record, which alone decides; the pointers only tell
// whether a popup is already up. Calling it again with an unchanged record does nothing while the
// popups live, so it can run on every update.
void MenuLayer::sync(Shell& shell, const Win& win) {
  const auto& p = chrome::palette();
  const WindowId id = win.id;
  auto weak = shell_;
  if (win.icon_menu && !icon_) {
    // In a mini window the corner strip is 36 px high, so the menu starts right at its lower edge.
    const QPoint at(8, win.mini() ? 36 : 40);
    icon_ = new ui::menu::MenuPopup(shell.icon_menu_entries(id), p, window_, at);
    icon_->setObjectName("icon-menu");
    // A press outside (or a chosen entry) closes it; the time keeps the icon's own click,
    // which follows that press, from opening it again.
    icon_->set_on_closed([weak, id] {
      if (auto s = weak.lock()) s->close_icon_menu(id, true);
    });
    icon_->show();
    icon_->raise();
  } else if (!win.icon_menu && icon_) {
    icon_->set_on_closed({});
    icon_->close_menu();
    // The pointer is cleared by hand because a popup may outlive `close_menu` for a while; left
    // set, it would make the next opening look as if it were already done.
    icon_ = nullptr;
  }
  // The point is compared as well as the presence: a menu open at (100, 20) and asked for at (300,
  // 20) is closed and made again there, since its place is given only at construction.
  if (win.bars_menu && (!bars_ || bars_at_ != win.bars_menu)) {
    if (bars_) {
      // The callback has to go before the old popup closes. Otherwise that closing could run
      // `close_bars_menu` and clear the very point that the new popup is about to be placed at.
      bars_->set_on_closed({});
      bars_->close_menu();
    }
    bars_at_ = win.bars_menu;
    const QPoint at(int(win.bars_menu->x), int(win.bars_menu->y));
    bars_ = new ui::menu::MenuPopup(shell.bars_menu_entries(id), p, window_, at);
    bars_->setObjectName("bars-menu");
    bars_->set_on_closed([weak, id] {
      if (auto s = weak.lock()) s->close_bars_menu(id);
    });
    bars_->show();
    bars_->raise();
  } else if (!win.bars_menu && bars_) {
    bars_->set_on_closed({});
    bars_->close_menu();
    bars_ = nullptr;
    bars_at_.reset();
  }
}

}  // namespace tarnwick::app
