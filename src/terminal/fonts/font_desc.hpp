#pragma once
// What the text system is asked for: a family with its OpenType feature switches, fallback
// families for characters the family lacks, weight and style.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::fonts {

struct FontDesc {
  std::string family;
  std::vector<std::pair<std::string, uint32_t>> features;  // four-letter tag, value
  std::vector<std::string> fallbacks;
  int weight = 400;  // OpenType scale
  bool italic = false;
  bool operator==(const FontDesc&) const = default;
};

}  // namespace tarnwick::fonts
