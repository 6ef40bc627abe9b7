#pragma once

// The application-menu actions. They are registered by name so the menu of a desktop that has
// one can be built from them; nothing in the program binds or handles them, so dispatching one
// changes nothing.

#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

namespace tarnwick::app::mac_menu {

class Action {
 public:
  virtual ~Action() = default;
  virtual std::string_view name() const = 0;
  virtual std::unique_ptr<Action> clone() const = 0;
  // Same action type.
  bool operator==(const Action& other) const { return typeid(*this) == typeid(other); }
};

struct Entry {
  std::string_view name;
  // The action from a JSON value; the value is ignored.
  std::function<std::unique_ptr<Action>(std::string_view json)> build;
  std::type_index type;
};

// The twelve actions, in their fixed order.
const std::vector<Entry>& registry();
// A new action by its registered name; null for any other name.
std::unique_ptr<Action> build(std::string_view name, std::string_view json = "null");

}  // namespace tarnwick::app::mac_menu
