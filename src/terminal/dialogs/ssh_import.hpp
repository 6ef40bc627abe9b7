#pragma once

// Importing hosts of ~/.ssh/config as saved connections: one row per host name, ticked along
// the chain of hosts it jumps through, a group to put them in. It reports the ticked names and
// the group; reading the file and changing the catalogue are the shell's.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <QPointer>

#include "config/openssh_import.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::ui::menu {
class MenuPopup;
}

namespace tarnwick::dialogs::ssh_import {

struct Import {
  std::vector<std::string> aliases;  // ascending byte order
  std::string group;                 // empty: no group
  bool operator==(const Import&) const = default;
};
struct Cancel {
  bool operator==(const Cancel&) const = default;
};
using ImportEvent = std::variant<Import, Cancel>;

inline constexpr const char* kDefaultGroup = "ssh config";

// The dialog's state, without widgets.
class Choice {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  Choice(std::vector<config::import::Candidate> candidates, std::vector<std::string> groups,
         std::map<std::uint64_t, std::string> saved_names, Clock clock = {});

  // A click on a supported row: untick it, or tick it and the listed hosts it goes through up
  // to the first one already saved.
  void click(const std::string& alias);
  // "Select all" ticks every supported host (saved ones too); "Select none" unticks all.
  void toggle_all();
  bool all_ticked() const;
  // The group field: opens the menu unless a press outside closed it under 300 ms ago.
  void click_field();
  // A press outside the open menu closed it.
  void closed_outside();
  void choose(std::string group);
  // The entries of the group menu: (value, label).
  std::vector<std::pair<std::string, std::string>> menu() const;
  std::string field_label() const;
  std::optional<Import> submit() const;

  const std::vector<config::import::Candidate>& candidates() const { return candidates_; }
  const std::set<std::string>& chosen() const { return chosen_; }
  const std::string& group() const { return group_; }
  bool menu_open() const { return menu_open_; }
  // What a row shows under its name, and its status.
  std::string details(const config::import::Candidate& c) const;
  std::optional<std::string> status(const config::import::Candidate& c) const;

 private:
  std::vector<config::import::Candidate> candidates_;
  std::set<std::string> chosen_;
  std::vector<std::string> groups_;
  std::string group_ = kDefaultGroup;
  std::map<std::uint64_t, std::string> saved_names_;
  bool menu_open_ = false;
  std::optional<std::chrono::steady_clock::time_point> menu_closed_at_;
  Clock clock_;
};

// "user@host:port", the host in brackets when it is an IPv6 address.
std::string address_of(const config::import::Candidate& c);

class SshImport final : public Dialog, public std::enable_shared_from_this<SshImport> {
 public:
  using Event = ImportEvent;

  static std::shared_ptr<SshImport> make(Choice choice);
  ~SshImport() override;

  content::Emitter<ImportEvent>& events() { return events_; }
  Choice& choice() { return choice_; }

  void focus() override {}
  bool has_fields() const override { return false; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override;

 protected:
  QWidget* render() override;

 private:
  explicit SshImport(Choice choice) : choice_(std::move(choice)) {}
  void send(ImportEvent e);
  void changed();
  QWidget* row(std::size_t i);
  QWidget* group_field();
  void show_menu(QWidget* field);

  Choice choice_;
  QPointer<ui::menu::MenuPopup> popup_;
  content::Emitter<ImportEvent> events_;
};

}  // namespace tarnwick::dialogs::ssh_import

namespace tarnwick::dialogs {
using ssh_import::ImportEvent;
using ssh_import::SshImport;
}  // namespace tarnwick::dialogs
