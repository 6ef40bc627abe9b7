#pragma once

#include <string>

namespace tarnwick::layout {

inline constexpr unsigned MAX_DEPTH = 4;

// The one error of every layout operation.
struct LayoutError {
  enum class Kind {
    NotFound = 0,
    DuplicateTab = 1,
    TooDeep = 2,
    TooSmall = 3,
    SelfDrop = 4,
    Invariant = 5
  };
  Kind kind = Kind::NotFound;
  std::string message;  // the broken invariant, for Kind::Invariant only

  static LayoutError invariant(std::string m) { return {Kind::Invariant, std::move(m)}; }
  bool operator==(const LayoutError&) const = default;

  // The fixed texts shown to users and written to the log.
  std::string display() const;
  // The variant's name; Invariant with its message.
  std::string debug() const;
};

inline LayoutError error(LayoutError::Kind k) { return {k, {}}; }

}  // namespace tarnwick::layout
