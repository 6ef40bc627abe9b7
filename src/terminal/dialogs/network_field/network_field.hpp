#pragma once

// How the connection form's server is reached: directly, through another saved SSH connection,
// or through jump hosts typed as addresses; and through a saved proxy or none. One chooser
// drawn as the form's "Jump host" card or its "Proxy" card; it reads the catalogue and never
// writes it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QPointer>

#include "base/result.hpp"
#include "terminal/dialogs/connection_form/model.hpp"
#include "terminal/ui/styles.hpp"

class QLineEdit;
class QWidget;

namespace tarnwick::store {
class Store;
}

namespace tarnwick::dialogs::network_field {

using connection_form::NetChoice;
using connection_form::NetMenu;
using connection_form::NetValue;
using connection_form::TimePoint;

class NetworkField {
 public:
  NetworkField(const store::Store& store, std::uint64_t own_id,
               const std::optional<config::Jump>& jump, std::optional<std::uint64_t> proxy);
  ~NetworkField();
  NetworkField(const NetworkField&) = delete;
  NetworkField& operator=(const NetworkField&) = delete;

  NetChoice& choice() { return choice_; }
  const NetChoice& choice() const { return choice_; }
  QLineEdit* hops() const;

  // The jump setting and proxy to save for the assembled connection, or the message to show.
  base::Result<NetValue, std::string> value(const config::Connection& candidate) const;

  // What the card's controls call: a pick (run through `pick`, which redraws), the menu's
  // "Manage proxies…", and the clock of the reopen guard.
  struct Hooks {
    std::function<void(std::function<void(NetChoice&)>)> pick;
    std::function<void()> manage;
    std::function<TimePoint()> now;
    std::function<void()> focus_hops;
  };
  // The card shown now (jump host or proxy), built anew.
  QWidget* card(const ui::UiPalette& p, const Hooks& hooks) const;

  // The drop-down button labels as they read now.
  std::string jump_label() const;
  std::string proxy_label() const;

 private:
  const store::Store& store_;
  std::uint64_t own_id_;
  NetChoice choice_;
  QPointer<QLineEdit> hops_;
};

}  // namespace tarnwick::dialogs::network_field

namespace tarnwick::dialogs {
using network_field::NetworkField;
}
