#pragma once

// The window background picture: which one the settings ask for (the file and a whole-pixel
// blur), and `load`, which reads and decodes it, shrinks it to at most 2560 px a side, blurs it
// and measures its mean colour. The shell (for the windows) and the settings dialog (for its
// preview) run the same `load` on the pool with the same inputs, so both show one picture.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "config/settings.hpp"
#include "terminal/backdrop/decode.hpp"
#include "terminal/ui/look_qt.hpp"

namespace tarnwick::backdrop {

using Loaded = ui::Backdrop;

// The longest side a background picture is kept at: it bounds memory and upload whatever the
// file.
inline constexpr int MAX_SIDE = 2560;
// The most pixels a picture file may hold to be read at all (8192 × 8192): past it the decoded
// picture alone would take over 256 MiB.
inline constexpr std::uint64_t MAX_PIXELS = 8192ull * 8192ull;

struct Key {
  std::filesystem::path path;
  std::uint32_t blur = 0;
  bool operator==(const Key&) const = default;
};

// The setting's blur as whole pixels: half away from zero; negative and not-a-number give 0,
// huge values saturate.
std::uint32_t whole_blur(float blur);
// The picture `[appearance.background]` asks for: only with kind "image" and a file set.
std::optional<Key> key_of(const config::settings::Background& background);
// Whether the picture was made for that key (its path and blur; not the file's length or time).
bool made_for(const Loaded& picture, const Key& key);

// The size a w × h picture is kept at: within MAX_SIDE × MAX_SIDE, proportions kept.
std::pair<int, int> kept_size(int width, int height);
// The standard deviation a blur of `blur` px takes on a picture stored at `longest` px and kept
// at `kept_longest`: it follows the shrinking, but not below a quarter of the request nor 0.5.
float sigma_for(std::uint32_t blur, int kept_longest, int longest);

// Blocking: call it on the picture pool.
base::Result<Loaded, Failure> load(const std::filesystem::path& path, std::uint32_t blur);
inline base::Result<Loaded, Failure> load(const Key& key) { return load(key.path, key.blur); }

}  // namespace tarnwick::backdrop
