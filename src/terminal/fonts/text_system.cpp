#include "terminal/fonts/text_system.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "base/log.hpp"

namespace tarnwick::fonts {

namespace {

// Decodes one UTF-8 sequence at `i`; malformed bytes count as U+FFFD of length 1.
char32_t next_code_point(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto cb = static_cast<unsigned char>(s[i + k]);
    if ((cb & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (cb & 0x3F);
  }
  i += len;
  return c;
}

// The code point at `i`, without moving past it.
char32_t next_selector(std::string_view s, size_t i) { return next_code_point(s, i); }

// Characters that belong to the one before them and must be shaped with its face.
bool joins_previous(char32_t c) {
  if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
      (c >= 0xE0020 && c <= 0xE007F))
    return true;
  auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Characters shown as pictures: the emoji and flag blocks, and any character followed by the
// emoji presentation selector U+FE0F (a heart, a digit of a keycap). U+FE0E asks for text.
bool shows_as_emoji(std::string_view text, size_t after, char32_t c) {
  if (c >= 0x1F000 && c <= 0x1FAFF)
    return after >= text.size() || next_selector(text, after) != 0xFE0E;
  return after < text.size() && next_selector(text, after) == 0xFE0F;
}

struct Face {
  FaceFile file;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  float upem = 1000;
};

std::string desc_key(const FontDesc& d) {
  return d.family + '\x1f' + std::to_string(d.weight) + (d.italic ? "i" : "r");
}

// A glyph as HarfBuzz placed it, in font units (the font's scale is its em); converted to
// pixels only when a line is put together, so a word kept from one line serves every size.
struct RawGlyph {
  uint32_t id = 0;
  uint32_t cluster = 0;  // byte offset into the text shaped
  int32_t x_advance = 0, x_offset = 0, y_offset = 0;
};

// A piece of text shaped alone. `joinable`: no glyph is marked unsafe to concatenate, so
// shaping it beside other joinable pieces gives the glyphs it gives alone.
struct ShapedPiece {
  std::vector<RawGlyph> glyphs;
  bool joinable = false;
};

// The script HarfBuzz guesses for a text: its first character of a real script.
hb_script_t script_of(std::string_view text) {
  auto* funcs = hb_unicode_funcs_get_default();
  for (size_t i = 0; i < text.size();) {
    auto s = hb_unicode_script(funcs, next_code_point(text, i));
    if (s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN) return s;
  }
  return HB_SCRIPT_INVALID;
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

}  // namespace

struct TextSystem::Impl {
  mutable std::mutex mutex;
  FT_Library ft = nullptr;
  FcConfig* config = nullptr;
  std::vector<Face> faces;
  std::map<std::pair<std::string, int>, FaceId> by_file;
  std::map<std::string, std::optional<FaceId>> by_desc;
  // Per base face and character: the face that covers it when the families asked for do not.
  // Hashed: a row of CJK text asks for each of its characters, thousands of them distinct.
  std::unordered_map<uint64_t, std::optional<FaceId>> cover;
  // Per chain of faces (a description's own and its fallbacks' faces, in order): the face that
  // draws each character of the Basic Multilingual Plane shown as text; 0 when not yet asked,
  // else the face + 1. A row of CJK text otherwise asks each face of the chain and then the
  // hash above for each of its characters, in every frame of scrolling output.
  std::map<std::vector<FaceId>, std::vector<uint32_t>> picks;
  // Per character: the colour face that draws it as a picture.
  std::unordered_map<char32_t, std::optional<FaceId>> color_cover;
  // Every installed face as fontconfig ranks it for a base face's pattern (and once for colour
  // faces). Among the faces that have a character the ranking does not depend on the character,
  // so a character new to `cover` takes the first of these that has it; asking fontconfig to
  // sort for each one cost about a millisecond, and on CJK text new characters came in every
  // frame.
  std::map<FaceId, FcFontSet*> ranked;
  FcFontSet* color_ranked = nullptr;
  bool color_ranked_done = false;

  // Shaped text kept for later lines. Programs that redraw their screen write the same words
  // again in new places, and a terminal shapes a whole row where one number changed. Only
  // pieces HarfBuzz reports safe to join are reused, so a line put together from them has the
  // glyphs and positions shaping the whole line gives.
  bool reuse = true;
  // Per face, features and script: each ASCII character shaped alone (state 1: joinable,
  // -1: not, 0: not yet asked).
  struct AsciiTable {
    std::array<int8_t, 128> state{};
    std::array<RawGlyph, 128> glyph{};
  };
  std::unordered_map<std::string, AsciiTable> ascii;
  // Per face, features, script and text: an ASCII word with the spaces after it.
  std::unordered_map<std::string, ShapedPiece> words;
  // Whole lines per description, size and text. Output that scrolls shows each line on one
  // row after another, a frame apart: the line shaped when it came in serves every row it
  // passes through. Emptied when full; a few screens of a few panes fit.
  std::unordered_map<std::string, ShapedLine> lines;
  static constexpr size_t kMaxLines = 4096;
  // Per face: which ASCII characters it has (1), lacks (-1) or was not asked for yet (0).
  std::vector<std::array<int8_t, 128>> ascii_cover;
  static constexpr size_t kMaxWords = 1 << 15;
  hb_buffer_t* buffer = nullptr;

  ~Impl() {
    if (buffer) hb_buffer_destroy(buffer);
    forget_rankings();
    for (auto& f : faces) {
      if (f.hb) hb_font_destroy(f.hb);
      if (f.ft) FT_Done_Face(f.ft);
    }
    if (ft) FT_Done_FreeType(ft);
  }

  std::optional<FaceId> load(const std::string& path, int index) {
    auto key = std::make_pair(path, index);
    if (auto it = by_file.find(key); it != by_file.end()) return it->second;
    FT_Face ftf = nullptr;
    if (FT_New_Face(ft, path.c_str(), index, &ftf) != 0) return std::nullopt;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) {
      FT_Done_Face(ftf);
      return std::nullopt;
    }
    hb_face_t* hface = hb_face_create(blob, static_cast<unsigned>(index));
    hb_blob_destroy(blob);
    Face f;
    f.ft = ftf;
    f.upem = static_cast<float>(std::max<unsigned>(hb_face_get_upem(hface), 1));
    f.hb = hb_font_create(hface);
    hb_face_destroy(hface);
    hb_font_set_scale(f.hb, static_cast<int>(f.upem), static_cast<int>(f.upem));
    f.file.path = path;
    f.file.index = index;
    f.file.family = ftf->family_name ? ftf->family_name : "";
    f.file.color = FT_HAS_COLOR(ftf);
    faces.push_back(std::move(f));
    auto id = static_cast<FaceId>(faces.size() - 1);
    by_file[key] = id;
    return id;
  }

  static void file_of_pattern(FcPattern* p, std::string& path, int& index) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch && file)
      path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(p, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }

  FcPattern* pattern(const FontDesc& d) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(d.family.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(d.weight));
    FcPatternAddInteger(p, FC_SLANT, d.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return p;
  }

  std::optional<FaceId> resolve(const FontDesc& d) {
    auto key = desc_key(d);
    if (auto it = by_desc.find(key); it != by_desc.end()) return it->second;
    FcPattern* p = pattern(d);
    FcResult r;
    FcPattern* m = FcFontMatch(config, p, &r);
    std::optional<FaceId> id;
    if (m) {
      std::string path;
      int index = 0;
      file_of_pattern(m, path, index);
      if (!path.empty()) id = load(path, index);
      FcPatternDestroy(m);
    }
    FcPatternDestroy(p);
    by_desc[key] = id;
    return id;
  }

  bool has(FaceId f, char32_t c) { return FT_Get_Char_Index(faces[f].ft, c) != 0; }

  void forget_rankings() {
    for (auto& [base, set] : ranked)
      if (set) FcFontSetDestroy(set);
    ranked.clear();
    if (color_ranked) FcFontSetDestroy(color_ranked);
    color_ranked = nullptr;
    color_ranked_done = false;
  }

  // The first face of `set` that has `c` (and is a colour face, when `color`).
  std::optional<FaceId> first_having(FcFontSet* set, char32_t c, bool color) {
    if (!set) return std::nullopt;
    for (int i = 0; i < set->nfont; ++i) {
      FcBool is_color = FcFalse;
      FcCharSet* fcs = nullptr;
      if (color &&
          (FcPatternGetBool(set->fonts[i], FC_COLOR, 0, &is_color) != FcResultMatch || !is_color))
        continue;
      if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &fcs) != FcResultMatch ||
          !FcCharSetHasChar(fcs, c))
        continue;
      std::string path;
      int index = 0;
      file_of_pattern(set->fonts[i], path, index);
      if (auto id = load(path, index); id && (!color || faces[*id].file.color) && has(*id, c))
        return id;
    }
    return std::nullopt;
  }

  FcFontSet* sorted(FcPattern* p) {
    FcResult r;
    FcFontSet* set = FcFontSort(config, p, FcFalse, nullptr, &r);
    FcPatternDestroy(p);
    return set;
  }

  std::optional<FaceId> covering(FaceId base, const FontDesc& d, char32_t c) {
    const uint64_t key = (uint64_t(base) << 32) | c;
    if (auto it = cover.find(key); it != cover.end()) return it->second;
    auto set = ranked.find(base);
    if (set == ranked.end()) set = ranked.emplace(base, sorted(pattern(d))).first;
    auto found = first_having(set->second, c, false);
    cover[key] = found;
    return found;
  }

  std::optional<FaceId> color_covering(char32_t c) {
    if (auto it = color_cover.find(c); it != color_cover.end()) return it->second;
    if (!color_ranked_done) {
      FcPattern* p = FcPatternCreate();
      FcPatternAddBool(p, FC_COLOR, FcTrue);
      FcConfigSubstitute(config, p, FcMatchPattern);
      FcDefaultSubstitute(p);
      color_ranked = sorted(p);
      color_ranked_done = true;
    }
    auto found = first_having(color_ranked, c, true);
    color_cover[c] = found;
    return found;
  }

  float scale(FaceId f, float size) const { return size / faces[f].upem; }

  // Shapes `piece` as `script`, left to right, between two spaces: HarfBuzz can mark a glyph
  // unsafe to concatenate only where a lookup looked at a neighbour inside the buffer, so a
  // piece shaped with nothing around it would never show what its edges reach for.
  ShapedPiece shape_alone(FaceId face, std::string_view piece, hb_script_t script,
                          const std::vector<hb_feature_t>& features) {
    if (!buffer) buffer = hb_buffer_create();
    std::string padded;
    padded.reserve(piece.size() + 2);
    padded += ' ';
    padded += piece;
    padded += ' ';
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, padded.data(), static_cast<int>(padded.size()), 0,
                       static_cast<int>(padded.size()));
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_PRODUCE_UNSAFE_TO_CONCAT);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_script(buffer, script);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(faces[face].hb, buffer, features.data(), static_cast<unsigned>(features.size()));
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_DEFAULT);
    unsigned n = 0;
    auto* info = hb_buffer_get_glyph_infos(buffer, &n);
    auto* pos = hb_buffer_get_glyph_positions(buffer, &n);
    ShapedPiece out;
    const auto last = static_cast<uint32_t>(piece.size() + 1);
    // Each space on a glyph of its own, the piece's glyphs between them, and no glyph marked:
    // the mark of an edge sits on the glyph after it, the closing space's for the piece's end.
    out.joinable = n >= 2 && info[0].cluster == 0 && info[n - 1].cluster == last &&
                   (n < 3 || (info[1].cluster != 0 && info[n - 2].cluster != last));
    for (unsigned g = 0; g < n; ++g)
      if (hb_glyph_info_get_glyph_flags(&info[g]) &
          (HB_GLYPH_FLAG_UNSAFE_TO_CONCAT | HB_GLYPH_FLAG_UNSAFE_TO_BREAK))
        out.joinable = false;
    if (!out.joinable) return out;
    out.glyphs.reserve(n);
    for (unsigned g = 1; g + 1 < n; ++g)
      out.glyphs.push_back({info[g].codepoint, info[g].cluster - 1, pos[g].x_advance,
                            pos[g].x_offset, pos[g].y_offset});
    return out;
  }

  // The glyphs of an ASCII piece of one face, put together from characters and words kept
  // from earlier lines; false when some part of it must be shaped with its neighbours.
  bool shape_ascii(FaceId face, std::string_view text, size_t start, size_t end,
                   const std::string& feature_key, const std::vector<hb_feature_t>& features,
                   std::vector<RawGlyph>& out) {
    const std::string_view piece = text.substr(start, end - start);
    const hb_script_t script = script_of(piece);
    std::string key = std::to_string(face) + '\x1f' + feature_key + '\x1f' +
                      std::to_string(static_cast<uint32_t>(script)) + '\x1f';
    auto& table = ascii[key];
    auto joinable_char = [&](unsigned char c) {
      if (table.state[c] == 0) {
        const char one = static_cast<char>(c);
        auto alone = shape_alone(face, std::string_view(&one, 1), script, features);
        const bool ok = alone.joinable && alone.glyphs.size() == 1;
        table.state[c] = ok ? 1 : -1;
        if (ok) table.glyph[c] = alone.glyphs[0];
      }
      return table.state[c] > 0;
    };
    const size_t mark = out.size();
    const size_t key_size = key.size();
    for (size_t w = 0; w < piece.size();) {
      // A word and the spaces after it.
      size_t e = w;
      while (e < piece.size() && piece[e] != ' ') ++e;
      while (e < piece.size() && piece[e] == ' ') ++e;
      bool by_chars = true;
      for (size_t i = w; i < e && by_chars; ++i)
        by_chars = joinable_char(static_cast<unsigned char>(piece[i]));
      if (by_chars) {
        for (size_t i = w; i < e; ++i) {
          RawGlyph g = table.glyph[static_cast<unsigned char>(piece[i])];
          g.cluster = static_cast<uint32_t>(start + i);
          out.push_back(g);
        }
      } else {
        key.resize(key_size);
        key.append(piece.substr(w, e - w));
        auto it = words.find(key);
        if (it == words.end()) {
          if (words.size() >= kMaxWords) words.clear();
          it =
              words.emplace(key, shape_alone(face, piece.substr(w, e - w), script, features)).first;
        }
        if (!it->second.joinable) {
          out.resize(mark);
          return false;
        }
        for (RawGlyph g : it->second.glyphs) {
          g.cluster += static_cast<uint32_t>(start + w);
          out.push_back(g);
        }
      }
      w = e;
    }
    return true;
  }

  // Whether `text` is ASCII that `face` has every character of.
  bool has_all_ascii(FaceId face, std::string_view text) {
    if (face >= ascii_cover.size()) ascii_cover.resize(face + 1);
    auto& cover = ascii_cover[face];
    for (char b : text) {
      const auto c = static_cast<unsigned char>(b);
      if (c >= 0x80) return false;
      if (cover[c] == 0) cover[c] = has(face, c) ? 1 : -1;
      if (cover[c] < 0) return false;
    }
    return true;
  }

  void forget_shapes() {
    ascii.clear();
    words.clear();
    lines.clear();
  }
};

TextSystem::TextSystem(bool reuse_shapes) : impl_(std::make_unique<Impl>()) {
  impl_->reuse = reuse_shapes;
  FcInit();
  impl_->config = FcConfigGetCurrent();
  if (FT_Init_FreeType(&impl_->ft) != 0) log::error("fonts: cannot start FreeType");
}

TextSystem::~TextSystem() = default;

TextSystem& TextSystem::shared() {
  static TextSystem* ts = new TextSystem();  // lives until exit: faces are used while painting
  return *ts;
}

bool TextSystem::register_file(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  bool ok = FcConfigAppFontAddFile(impl_->config, reinterpret_cast<const FcChar8*>(path.c_str()));
  if (ok) {
    impl_->by_desc.clear();
    impl_->cover.clear();
    impl_->picks.clear();
    impl_->color_cover.clear();
    impl_->forget_rankings();
    impl_->forget_shapes();
  }
  return ok;
}

std::optional<FaceId> TextSystem::resolve(const FontDesc& desc) {
  std::lock_guard lock(impl_->mutex);
  return impl_->resolve(desc);
}

std::optional<FaceFile> TextSystem::file_of(FaceId face) const {
  std::lock_guard lock(impl_->mutex);
  if (face >= impl_->faces.size()) return std::nullopt;
  return impl_->faces[face].file;
}

bool TextSystem::has_char(FaceId face, char32_t c) {
  std::lock_guard lock(impl_->mutex);
  return face < impl_->faces.size() && impl_->has(face, c);
}

std::optional<float> TextSystem::advance(FaceId face, char32_t c, float size) {
  std::lock_guard lock(impl_->mutex);
  if (face >= impl_->faces.size()) return std::nullopt;
  auto& f = impl_->faces[face];
  hb_codepoint_t g = 0;
  hb_font_get_nominal_glyph(f.hb, c, &g);  // 0, the missing-glyph symbol, when unmapped
  return static_cast<float>(hb_font_get_glyph_h_advance(f.hb, g)) * impl_->scale(face, size);
}

std::optional<Bounds> TextSystem::bounds(FaceId face, char32_t c, float size) {
  std::lock_guard lock(impl_->mutex);
  if (face >= impl_->faces.size()) return std::nullopt;
  auto& f = impl_->faces[face];
  hb_codepoint_t g = 0;
  hb_font_get_nominal_glyph(f.hb, c, &g);
  hb_glyph_extents_t e{};
  if (!hb_font_get_glyph_extents(f.hb, g, &e)) return std::nullopt;
  float k = impl_->scale(face, size);
  return Bounds{e.x_bearing * k, e.y_bearing * k, e.width * k, e.height * k};
}

std::optional<VMetrics> TextSystem::vmetrics(FaceId face, float size) {
  std::lock_guard lock(impl_->mutex);
  if (face >= impl_->faces.size()) return std::nullopt;
  hb_font_extents_t e{};
  if (!hb_font_get_h_extents(impl_->faces[face].hb, &e)) return std::nullopt;
  float k = impl_->scale(face, size);
  return VMetrics{e.ascender * k, e.descender * k};
}

std::vector<std::string> TextSystem::families() {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> out;
  FcPattern* p = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(impl_->config, p, os);
  std::set<std::string> seen;
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* fam = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) != FcResultMatch) continue;
      std::string name = reinterpret_cast<const char*>(fam);
      if (seen.insert(name).second) out.push_back(std::move(name));
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(os);
  FcPatternDestroy(p);
  return out;
}

std::optional<ColorBitmap> TextSystem::color_bitmap(FaceId face, uint32_t glyph) {
  std::lock_guard lock(impl_->mutex);
  if (face >= impl_->faces.size() || !impl_->faces[face].file.color) return std::nullopt;
  FT_Face ft = impl_->faces[face].ft;
  // Large enough that painters only ever scale down.
  constexpr int kPpem = 128;
  if (FT_IS_SCALABLE(ft)) {
    if (FT_Set_Pixel_Sizes(ft, 0, kPpem) != 0) return std::nullopt;
  } else if (ft->num_fixed_sizes > 0) {
    // The smallest strike at least as large, else the largest there is.
    int best = 0;
    for (int i = 1; i < ft->num_fixed_sizes; ++i) {
      const auto have = ft->available_sizes[best].y_ppem, cand = ft->available_sizes[i].y_ppem;
      const bool have_ok = have >= kPpem * 64, cand_ok = cand >= kPpem * 64;
      if ((cand_ok && (!have_ok || cand < have)) || (!cand_ok && !have_ok && cand > have)) best = i;
    }
    if (FT_Select_Size(ft, best) != 0) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0) return std::nullopt;
  const FT_Bitmap& bm = ft->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return std::nullopt;
  ColorBitmap out;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = ft->glyph->bitmap_left;
  out.top = ft->glyph->bitmap_top;
  out.pixels.resize(size_t(out.width) * out.height);
  const int pitch = bm.pitch;
  for (int y = 0; y < out.height; ++y) {
    // A negative pitch stores the rows bottom up.
    const unsigned char* row = pitch >= 0 ? bm.buffer + size_t(y) * pitch
                                          : bm.buffer + size_t(out.height - 1 - y) * -pitch;
    std::memcpy(&out.pixels[size_t(y) * out.width], row, size_t(out.width) * 4);
  }
  return out;
}

ShapedLine TextSystem::shape(std::string_view text, const FontDesc& desc, float size) {
  std::lock_guard lock(impl_->mutex);
  ShapedLine line;
  auto primary = impl_->resolve(desc);
  if (!primary || text.empty()) return line;
  std::string line_key;
  if (impl_->reuse) {
    const float bits = size;
    line_key.assign(reinterpret_cast<const char*>(&bits), sizeof bits);
    line_key += desc_key(desc);
    for (const auto& fb : desc.fallbacks) line_key += '\x1f' + fb;
    for (const auto& [tag, value] : desc.features)
      line_key += '\x1e' + tag + '=' + std::to_string(value);
    line_key += '\x1d';
    line_key += text;
    if (auto it = impl_->lines.find(line_key); it != impl_->lines.end()) return it->second;
  }
  // Split the text into pieces of one face each.
  struct Piece {
    FaceId face;
    size_t start, end;
  };
  std::vector<Piece> pieces;
  // ASCII the face has is all its own: nothing joins, nothing shows as a picture.
  if (impl_->reuse && impl_->has_all_ascii(*primary, text))
    pieces.push_back({*primary, 0, text.size()});
  std::vector<FaceId> chain{*primary};
  if (pieces.empty())
    for (const auto& fb : desc.fallbacks) {
      FontDesc d = desc;
      d.family = fb;
      d.fallbacks.clear();
      if (auto id = impl_->resolve(d)) chain.push_back(*id);
    }
  std::vector<uint32_t>* picks = nullptr;
  if (pieces.empty()) {
    picks = &impl_->picks[chain];
    if (picks->empty()) picks->resize(0x10000);
  }
  for (size_t i = pieces.empty() ? 0 : text.size(); i < text.size();) {
    size_t start = i;
    char32_t c = next_code_point(text, i);
    std::optional<FaceId> face;
    if (!pieces.empty() && joins_previous(c)) {
      face = pieces.back().face;
    } else if (shows_as_emoji(text, i, c)) {
      face = impl_->color_covering(c);
    }
    if (!face && c < 0x10000 && (*picks)[c] != 0) face = (*picks)[c] - 1;
    if (!face) {
      for (FaceId f : chain)
        if (impl_->has(f, c)) {
          face = f;
          break;
        }
      if (!face && c > 0x20) face = impl_->covering(*primary, desc, c);
      if (!face) face = *primary;
      if (c < 0x10000) (*picks)[c] = *face + 1;
    }
    if (!pieces.empty() && pieces.back().face == *face && pieces.back().end == start)
      pieces.back().end = i;
    else
      pieces.push_back({*face, start, i});
  }

  std::vector<hb_feature_t> features;
  for (const auto& [tag, value] : desc.features) {
    hb_feature_t f{};
    f.tag = hb_tag_from_string(tag.data(), static_cast<int>(tag.size()));
    f.value = value;
    f.start = HB_FEATURE_GLOBAL_START;
    f.end = HB_FEATURE_GLOBAL_END;
    features.push_back(f);
  }

  std::string feature_key;
  for (const auto& [tag, value] : desc.features)
    feature_key += tag + '=' + std::to_string(value) + ',';

  std::vector<RawGlyph> raw;
  std::vector<FaceId> raw_face;  // per glyph of `raw`
  hb_buffer_t* buf = nullptr;
  for (const auto& piece : pieces) {
    if (!impl_->reuse || !is_ascii(text.substr(piece.start, piece.end - piece.start)) ||
        !impl_->shape_ascii(piece.face, text, piece.start, piece.end, feature_key, features, raw)) {
      if (!buf) buf = hb_buffer_create();
      hb_buffer_clear_contents(buf);
      // The whole text as context, so cluster values are byte offsets into it.
      hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()),
                         static_cast<unsigned>(piece.start),
                         static_cast<int>(piece.end - piece.start));
      hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
      hb_buffer_guess_segment_properties(buf);
      // Terminal text runs left to right on the grid whatever its script.
      hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
      hb_shape(impl_->faces[piece.face].hb, buf, features.data(),
               static_cast<unsigned>(features.size()));
      unsigned n = 0;
      auto* info = hb_buffer_get_glyph_infos(buf, &n);
      auto* pos = hb_buffer_get_glyph_positions(buf, &n);
      for (unsigned g = 0; g < n; ++g)
        raw.push_back({info[g].codepoint, info[g].cluster, pos[g].x_advance, pos[g].x_offset,
                       pos[g].y_offset});
    }
    raw_face.resize(raw.size(), piece.face);
  }
  if (buf) hb_buffer_destroy(buf);

  float pen = 0;
  line.glyphs.reserve(raw.size());
  for (size_t g = 0; g < raw.size(); ++g) {
    const auto& face = impl_->faces[raw_face[g]];
    const float k = impl_->scale(raw_face[g], size);
    Glyph out;
    out.face = raw_face[g];
    out.id = raw[g].id;
    out.x = pen + raw[g].x_offset * k;
    out.y = -raw[g].y_offset * k;
    out.byte = raw[g].cluster;
    out.emoji = face.file.color;
    line.glyphs.push_back(out);
    pen += raw[g].x_advance * k;
  }
  line.width = pen;
  if (impl_->reuse) {
    if (impl_->lines.size() >= Impl::kMaxLines) impl_->lines.clear();
    impl_->lines.emplace(std::move(line_key), line);
  }
  return line;
}

}  // namespace tarnwick::fonts
