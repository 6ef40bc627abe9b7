/*
 * Turns a layout error into text, once as a sentence for display and once as the bare variant
 * name. Both switches list every Kind, and only Invariant adds the stored message.
 */
#include "layout/error.hpp"

namespace tarnwick::layout {

std::string LayoutError::display() const {
  switch (kind) {
    case Kind::NotFound: return "pane, tab or divider not found";
    case Kind::DuplicateTab: return "tab is already in the layout";
    case Kind::TooDeep:
      return "split nesting would exceed " + std::to_string(MAX_DEPTH) + " levels";
    case Kind::TooSmall: return "not enough space for the minimum pane size";
    case Kind::SelfDrop: return "cannot drop a pane's only tab onto itself";
    case Kind::Invariant: return "layout invariant broken: " + message;
  }
  // Reached only when kind holds a value outside the enumerators, which then reads as an empty
  // string. A new Kind needs a case here and in debug().
  return {};
}

std::string LayoutError::debug() const {
  switch (kind) {
    case Kind::NotFound: return "NotFound";
    case Kind::DuplicateTab: return "DuplicateTab";
    case Kind::TooDeep: return "TooDeep";
    case Kind::TooSmall: return "TooSmall";
    case Kind::SelfDrop: return "SelfDrop";
    case Kind::Invariant: return "Invariant(\"" + message + "\")";
  }
  return {};
}

}  // namespace tarnwick::layout
