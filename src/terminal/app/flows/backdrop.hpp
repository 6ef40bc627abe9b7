#pragma once

// The window background picture the settings ask for: which one (path and whole-pixel blur), and
// its loading, which reads, decodes within limits and blurs it off the UI thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "config/settings.hpp"
#include "terminal/ui/look_qt.hpp"

namespace tarnwick::app::backdrop {

// The longest side a background picture is kept at; larger ones are scaled down before the blur.
inline constexpr int MAX_KEPT_SIDE = 3840;

struct Key {
  std::filesystem::path path;
  std::int32_t blur = 0;
  bool operator==(const Key&) const = default;
};

// Rounded to the nearest whole pixel; negative and not-a-number give 0, huge values saturate.
std::int32_t whole_blur(float blur);
// The picture `[appearance.background]` asks for: only with kind "image" and a file set.
std::optional<Key> key_of(const config::settings::Background& background);
// Whether the picture was made for that key.
bool made_for(const ui::Backdrop& picture, const Key& key);
// Safe to call on a worker thread; the error is a short text for the log.
base::Result<ui::Backdrop, std::string> load(const Key& key);

}  // namespace tarnwick::app::backdrop
