#pragma once
// The text system terminals draw with: faces found through fontconfig, measured from their
// FreeType outlines and shaped with HarfBuzz. Qt 6.4 gives no cluster index per glyph and no
// feature switches, and a terminal needs both to keep ligatures and wide text on the grid.
// Thread-safe: the font list is built on a background thread while the UI measures.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/fonts/font_desc.hpp"

namespace tarnwick::fonts {

using FaceId = uint32_t;

struct Bounds {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Bounds&) const = default;
};

struct VMetrics {
  float ascent = 0;   // above the baseline, positive
  float descent = 0;  // below the baseline, negative or 0
};

struct Glyph {
  FaceId face = 0;
  uint32_t id = 0;
  float x = 0;        // from the line start
  float y = 0;        // from the baseline, down positive
  uint32_t byte = 0;  // index into the shaped text of the character it comes from
  bool emoji = false;
};

struct ShapedLine {
  std::vector<Glyph> glyphs;
  float width = 0;
};

// A colour glyph as the font stores it (a bitmap strike, or a colour outline rendered large):
// premultiplied BGRA rows, top row first, with its bearing from the pen position at the
// baseline. Painters scale it to the size they draw at.
struct ColorBitmap {
  int width = 0, height = 0;
  int left = 0;                  // pen to the picture's left edge
  int top = 0;                   // baseline up to the picture's top edge
  std::vector<uint32_t> pixels;  // width * height
};

struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;
  bool color = false;
};

class TextSystem {
 public:
  // `reuse_shapes` off shapes every line whole, as a reference for the reuse.
  explicit TextSystem(bool reuse_shapes = true);
  ~TextSystem();
  TextSystem(const TextSystem&) = delete;
  TextSystem& operator=(const TextSystem&) = delete;

  // The process-wide instance.
  static TextSystem& shared();

  // Adds a font file for this process only.
  bool register_file(const std::string& path);

  // The best installed face for the description; a missing family resolves to a substitute.
  // Absent only when no font at all can be loaded.
  std::optional<FaceId> resolve(const FontDesc& desc);
  std::optional<FaceFile> file_of(FaceId face) const;
  std::optional<std::string> family_of(FaceId face) const {
    auto f = file_of(face);
    return f ? std::optional<std::string>(f->family) : std::nullopt;
  }

  std::optional<float> advance(FaceId face, char32_t c, float size);
  std::optional<Bounds> bounds(FaceId face, char32_t c, float size);
  std::optional<VMetrics> vmetrics(FaceId face, float size);
  bool has_char(FaceId face, char32_t c);

  std::vector<std::string> families();

  // The colour picture of a glyph of a colour face; absent for other faces and glyphs.
  std::optional<ColorBitmap> color_bitmap(FaceId face, uint32_t glyph);

  // One unwrapped line; characters the face lacks come from the description's fallbacks,
  // then from whatever installed face covers them. Emoji asked to show as pictures (the emoji
  // blocks, or any character followed by U+FE0F) come from a colour face when one covers them.
  ShapedLine shape(std::string_view text, const FontDesc& desc, float size);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarnwick::fonts
