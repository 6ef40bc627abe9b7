#pragma once
// What the colour-schemes page asks the shell to do with scheme files: the page itself never
// touches a file.

#include <cstdint>
#include <string>

namespace tarnwick::schemes {

struct SchemeAction {
  enum class Kind : uint8_t { Import, Edit, Copy, Export, Delete };
  Kind kind = Kind::Import;
  // The scheme's display name as the page shows it; empty for `Import`.
  std::string name;
  bool operator==(const SchemeAction&) const = default;
};

// Where a chosen scheme goes: a half of the dark/light pair, or the one scheme.
enum class SchemeSlot : uint8_t { Dark = 0, Light = 1, Single = 2 };

}  // namespace tarnwick::schemes
