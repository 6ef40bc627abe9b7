#pragma once

// What the placeholder of a tab restored from the last run says before it is started.

#include <cstdint>
#include <optional>
#include <string_view>

#include "config/restore.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::session::restored {

// The kind of content a restored tab held, in the restore record's order.
enum class Kind : std::uint8_t {
  Terminal,
  Files,
  Snippets,
  Editor,
  Image,
  Tunnels,
  Monitor,
  Web,
  Extension
};

struct Texts {
  std::optional<i18n::Key> title;  // none: no title line
  i18n::Key start;                 // the label of the start button
  bool operator==(const Texts&) const = default;
};

Texts texts(const std::optional<config::SavedMachine>& machine, Kind kind);

// The interface icon of the kind.
std::string_view icon(Kind kind);

}  // namespace tarnwick::session::restored
