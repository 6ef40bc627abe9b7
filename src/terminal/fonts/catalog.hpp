#pragma once
// Which families are installed, which of them are monospaced or cover Chinese, for the font
// page of the settings. Scanning measures every family: run it off the UI thread.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/fonts/text_system.hpp"

namespace tarnwick::fonts {

struct FontInfo {
  std::string name;
  bool mono = false;
  bool cjk = false;
  bool operator==(const FontInfo&) const = default;
};

struct Classification {
  bool mono = false;
  bool cjk = false;
  bool operator==(const Classification&) const = default;
};

bool installed(TextSystem& ts, std::string_view family);
Classification classify(TextSystem& ts, std::string_view family);
// Sorted: monospaced first, JetBrains Mono on top, then by lower-cased name.
std::vector<FontInfo> scan(TextSystem& ts);
// The order of scan, on a given list.
void sort_fonts(std::vector<FontInfo>& fonts);

// The last scan, shared with the family chooser: none until the first scan has finished (an
// empty list is a scan that found no font).
class Catalog {
 public:
  static Catalog& global();
  void set(std::vector<FontInfo> fonts);
  std::shared_ptr<const std::vector<FontInfo>> fonts() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const std::vector<FontInfo>> fonts_;
};

}  // namespace tarnwick::fonts
