/*
 * Picks the texts and the icon for a restored tab's placeholder from its kind and, for terminals,
 * from whether the saved machine is local.
 */
#include "session/restored.hpp"

namespace tarnwick::session::restored {

using i18n::Key;

// A terminal without a saved machine counts as remote and offers to connect.
Texts texts(const std::optional<config::SavedMachine>& machine, Kind kind) {
  switch (kind) {
    case Kind::Terminal: {
      bool local = machine && std::holds_alternative<config::SavedMachine::Local>(machine->kind);
      if (local) return {Key::restored_not_started, Key::restored_start};
      return {Key::restored_not_connected, Key::restored_connect};
    }
    case Kind::Files:
    case Kind::Tunnels:
    case Kind::Monitor: return {Key::restored_not_connected, Key::restored_connect};
    default: return {std::nullopt, Key::restored_open};
  }
}

// The names follow the order of Kind, so both must change together: Image is 4 and gives "image",
// and a value past the last name gives "box".
std::string_view icon(Kind kind) {
  static constexpr std::string_view names[] = {"terminal", "folder",   "bolt",  "file", "image",
                                               "tunnel",   "activity", "globe", "box"};
  auto i = static_cast<size_t>(kind);
  return i < std::size(names) ? names[i] : "box";
}

}  // namespace tarnwick::session::restored
