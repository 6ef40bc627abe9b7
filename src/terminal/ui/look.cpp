/*
 * Turns the settings into the Look that views read, and derives the schemes and palettes it points
 * to. prefs::look picks the schemes, the light or dark side and the opacity, then asks boosted and
 * look::translucent for adjusted values, which come from caches that last as long as the process.
 * A Look holds plain pointers to them and owns none. install replaces the one shared Look and
 * current hands it out, with a default Look before the first install. Panels that follow the
 * terminal colours get their palette on demand, through Look::panel_palette and scheme_palette.
 */
#include "terminal/ui/look.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

#include "base/hex.hpp"
#include "terminal/schemes/scheme_list.hpp"

#include "terminal/schemes/user_schemes.hpp"

namespace tarnwick::ui {
namespace {

using theme::Color;
using theme::UiPalette;
namespace st = config::settings;

// Relative luminance with the sRGB transfer curve (0.04045 knee).
double luminance(Color c) {
  // Undoes the sRGB curve for one channel: 255 gives 1, and bytes up to 10 (10 / 255 = 0.039) fall
  // on the straight part below the knee.
  auto lin = [](uint8_t v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r()) + 0.7152 * lin(c.g()) + 0.0722 * lin(c.b());
}

// Opacity as an alpha byte: 0.8 gives 204, and 1.7 is held to 255. The palette caches key on this
// byte, so opacities that round alike share an entry.
int alpha_of(float opacity) {
  return std::clamp(static_cast<int>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f)), 0,
                    255);
}

// Entries are never removed: every reference handed out stays valid for the whole run. The
// deque keeps addresses stable as it grows.
template <class Key, class Value>
class Cache {
 public:
  // `make` runs only on a miss and while the lock is held, so two threads cannot add the same key
  // twice. The mutex is not recursive: a `make` that asked the same cache again would deadlock.
  template <class Make>
  const Value& get(const Key& key, Make make) {
    std::lock_guard lock(mutex_);
    for (const auto& [k, v] : entries_)
      if (k == key) return v;
    return entries_.emplace_back(key, make()).second;
  }

 private:
  std::mutex mutex_;
  std::deque<std::pair<Key, Value>> entries_;
};

// Compares the scheme by its address, not its content: a scheme changed in place would keep its
// old derived values. `level` is a boost in percent for boosted and an alpha byte for
// scheme_palette, each with its own cache.
struct SchemeKey {
  const TerminalScheme* scheme;
  int level;
  bool operator==(const SchemeKey&) const = default;
};
// The palette itself is not part of the key; its `light` flag stands for it. Two different
// palettes with the same flag would therefore share one entry, so translucent expects a single
// base palette for each flag.
struct TranslucentKey {
  bool light, popups;
  int alpha;
  bool operator==(const TranslucentKey&) const = default;
};

Cache<SchemeKey, TerminalScheme>& boosted_cache() {
  static Cache<SchemeKey, TerminalScheme> cache;
  return cache;
}
Cache<TranslucentKey, UiPalette>& translucent_cache() {
  static Cache<TranslucentKey, UiPalette> cache;
  return cache;
}
Cache<SchemeKey, UiPalette>& scheme_palette_cache() {
  static Cache<SchemeKey, UiPalette> cache;
  return cache;
}

std::unique_ptr<const Look>& installed() {
  static std::unique_ptr<const Look> look;
  return look;
}

// Gives none at the first character that is not a hex digit. The length is the caller's to check:
// an empty text reads as 0, and beyond eight digits the top ones are shifted out.
std::optional<uint32_t> hex_value(std::string_view digits) {
  uint32_t v = 0;
  for (char c : digits) {
    const int d = base::hex_digit(c);
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  return v;
}

}  // namespace

IconColors IconColors::from_settings(const st::Icons& icons) {
  IconColors c;
  c.custom = look::parse_color(icons.custom);
  // Read as every other colour text of the settings is; later keys win over earlier ones.
  c.tools = schemes::icon_colors(icons.tools);
  c.mode = icons.color;
  return c;
}

// Each mode ends in a colour that exists. In Tool mode the user's colour for the tool wins over
// the palette's own, and a tool with neither gets the text colour; so does Custom when its setting
// could not be read.
Color IconColors::rail(std::string_view tool_id, const UiPalette& palette) const {
  switch (mode) {
    case st::IconColor::Gray: return palette.text_secondary;
    case st::IconColor::Bright: return palette.text;
    case st::IconColor::Tool:
      if (auto it = tools.find(tool_id); it != tools.end()) return it->second;
      return UiPalette::tool(palette, tool_id).value_or(palette.text);
    case st::IconColor::Custom: return custom.value_or(palette.text);
  }
  return palette.text;
}

// With nothing painted behind the panels they take the window's opacity. Over a colour or a loaded
// picture the scrim percentage counts instead: 60 becomes 0.6, an alpha of 153. A picture that is
// not loaded yet counts as no background.
const UiPalette& Look::panel_palette(bool picture_loaded) const {
  if (!panels_follow_scheme) return *palette;
  const bool plain = background.kind == st::BackgroundKind::None ||
                     (background.kind == st::BackgroundKind::Image && !picture_loaded);
  return look::scheme_palette(scheme(), plain ? opacity : background.scrim / 100.0f);
}

namespace prefs {

// The user's schemes first, so one of their own can be chosen by name in settings.toml.
const TerminalScheme* find_scheme(std::string_view name) { return user_schemes::find(name); }

// Boost is rounded to whole percent, which bounds the cache to 100 entries per scheme. At level 0
// the caller's own scheme comes back, so the result lives only as long as that scheme does.
const TerminalScheme& boosted(const TerminalScheme& scheme, float boost) {
  const int level = static_cast<int>(std::lround(std::clamp(boost, 0.0f, 1.0f) * 100.0f));
  if (level == 0) return scheme;
  return boosted_cache().get(SchemeKey{&scheme, level}, [&] {
    // A foreground as bright as the background goes toward white.
    const bool darker = luminance(scheme.foreground) < luminance(scheme.background);
    const Color target = darker ? Color::rgb(0x000000) : Color::rgb(0xFFFFFF);
    TerminalScheme out = scheme;
    out.foreground = Color::mix_over(target, scheme.foreground, level / 100.0f);
    return out;
  });
}

// Later steps use earlier ones: the palette needs `light` and `opacity` to be settled first. The
// backdrop is left empty here.
Look look(const config::Settings& s, bool system_dark, bool translucent, bool blurred) {
  Look l;
  // 1-2. schemes
  const TerminalScheme* dark = &theme::TARNWICK_DARK;
  const TerminalScheme* light = &theme::TARNWICK_LIGHT;
  // One scheme serves both sides. If its name is unknown, `dark` keeps the built-in dark scheme
  // and `light` takes that too, so the light theme also shows it.
  if (const auto* one = std::get_if<st::SchemeChoice::One>(&s.terminal_scheme.choice)) {
    if (const auto* found = find_scheme(one->name)) dark = found;
    light = dark;
  } else {
    // Each side falls back by itself: an unknown light name leaves a found dark scheme in place.
    const auto& pair = std::get<st::SchemeChoice::Follow>(s.terminal_scheme.choice);
    if (const auto* found = find_scheme(pair.dark)) dark = found;
    if (const auto* found = find_scheme(pair.light)) light = found;
  }
  l.dark_scheme = &boosted(*dark, s.text_boost / 100.0f);
  l.light_scheme = &boosted(*light, s.text_boost / 100.0f);
  // 3-6. appearance
  switch (s.theme) {
    case st::Theme::Dark: l.light = false; break;
    case st::Theme::Light: l.light = true; break;
    case st::Theme::System: l.light = !system_dark; break;
  }
  // A window that is not translucent ignores the opacity setting; at 1.0 look::translucent hands
  // back the built-in palette unchanged.
  l.opacity = translucent ? s.opacity / 100.0f : 1.0f;
  l.palette = &look::translucent(l.light ? theme::LIGHT : theme::DARK,
                                 s.translucent_popups && blurred, l.opacity);
  // 7. terminal
  const auto& t = s.terminal;
  l.cursor_blink = t.cursor_blink;
  l.smooth_cursor = t.smooth_cursor;
  l.auto_reconnect = t.auto_reconnect;
  l.paste_ctrl_v = t.paste_ctrl_v;
  l.paste_right = t.paste_right;
  l.paste_middle = t.paste_middle;
  l.right_click_menu = t.right_click_menu;
  l.wheel_zoom = t.wheel_zoom;
  l.program_colors = t.program_colors;
  l.option_as_meta = t.option_as_meta;
  l.scrollback = t.scrollback;
  l.copy = t.copy;
  l.remote_copy = t.remote_copy;
  switch (t.cursor_style) {
    case st::CursorStyle::Bar: l.cursor_shape = vt::CursorShape::Bar; break;
    case st::CursorStyle::Block: l.cursor_shape = vt::CursorShape::Block; break;
    case st::CursorStyle::Underline: l.cursor_shape = vt::CursorShape::Underline; break;
  }
  l.sysinfo_interval = s.sysinfo_interval;
  l.font = t.font;
  l.background = s.background;
  l.local_terminal = s.local_terminal;
  // 8-10.
  l.focus_frame_color = look::parse_hex(s.focus_frame_color);
  l.icon_colors = IconColors::from_settings(s.icons);
  l.rails = rail::rails(s.rail, {});
  l.panels_follow_scheme = s.panels_follow_scheme;
  l.focus_frame = s.focus_frame;
  return l;
}

}  // namespace prefs

namespace look {

const UiPalette& translucent(const UiPalette& palette, bool popups, float opacity) {
  const int a = alpha_of(opacity);
  if (a == 255) return palette;
  return translucent_cache().get(TranslucentKey{palette.light, popups, a}, [&] {
    // Worked from the rounded byte rather than from `opacity`, so the entry depends on nothing
    // outside its key but the base palette.
    const float v = a / 255.0f;
    // Popups stay more solid than the window: v = 0.8 gives 0.95, while v = 0.5 gives 0.65, raised
    // to 0.85.
    const float u = std::clamp(0.15f + v, 0.85f, 0.99f);
    UiPalette out = palette;
    out.window = Color::with_alpha(palette.window, v);
    out.panel = Color::with_alpha(palette.panel, v);
    out.hover = Color::with_alpha(palette.text, 0.10f);
    out.active = Color::with_alpha(palette.text, 0.16f);
    if (popups) out.surface = Color::with_alpha(palette.surface, u);
    // The scrim's alpha is capped at u - v, so it weakens as the window grows solid: at v = 0.8 it
    // is at most 0.15. The alpha byte is filled first so that with_alpha starts from an opaque
    // colour.
    const Color opaque_scrim{palette.scrim.value | 0xFFu};
    out.scrim = Color::with_alpha(opaque_scrim,
                                  std::min(palette.scrim.a() / 255.0f, std::max(0.0f, u - v)));
    return out;
  });
}

const UiPalette& scheme_palette(const TerminalScheme& scheme, float opacity) {
  const int a = alpha_of(opacity);
  return scheme_palette_cache().get(SchemeKey{&scheme, a}, [&] {
    const UiPalette& base = scheme.light ? theme::LIGHT : theme::DARK;
    const Color bg = scheme.background, fg = scheme.foreground;
    const float v = a / 255.0f;
    auto mix = [&](float t) { return Color::mix_over(fg, bg, t); };
    // Over a see-through panel, hover and border are the foreground at low alpha, letting the
    // backdrop show; on an opaque one they are mixed to a solid colour.
    auto tint = [&](float t) { return a < 255 ? Color::with_alpha(fg, t) : mix(t); };
    // Fields not set below, such as the accent, keep the values of the built-in palette that
    // matches the scheme's light flag.
    UiPalette out = base;
    out.window = Color::with_alpha(bg, v);
    out.panel = Color::with_alpha(bg, v);
    out.surface = mix(0.06f);
    out.hover = tint(0.08f);
    out.active = tint(0.14f);
    out.border = tint(0.10f);
    out.border_strong = tint(0.20f);
    out.text = fg;
    out.text_secondary = mix(0.75f);
    out.text_muted = mix(0.5f);
    out.selection = scheme.selection;
    out.text_strong = fg;
    out.base = bg;
    out.light = scheme.light;
    return out;
  });
}

// Destroys the Look installed before, so a reference taken from current() must not be kept across
// this call. Nothing here locks; install and current belong on the same thread.
void install(Look look) { installed() = std::make_unique<const Look>(std::move(look)); }

const Look& current() {
  static const Look fallback;
  const auto& l = installed();
  return l ? *l : fallback;
}

std::optional<Color> parse_hex(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  if (auto v = hex_value(text.substr(1))) return Color::rgb(*v);
  return std::nullopt;
}

std::optional<Color> parse_color(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty() || text[0] != '#') return std::nullopt;
  const auto digits = text.substr(1);
  const auto v = hex_value(digits);
  if (!v) return std::nullopt;
  // The length is judged only after every digit has been read, so "#12" and "#12345" are refused
  // here although their digits are fine.
  switch (digits.size()) {
    case 3: {
      // Each digit is doubled by multiplying with 17: "#0af" gives 0, 170 and 255, the same as
      // "#00aaff".
      const uint32_t r = (*v >> 8) & 0xF, g = (*v >> 4) & 0xF, b = *v & 0xF;
      return Color::rgb((r * 17 << 16) | (g * 17 << 8) | b * 17);
    }
    case 6: return Color::rgb(*v);
    // Alpha is the lowest byte, so setting it to FF makes the colour opaque: "#11223380" is read
    // as 0x112233FF.
    case 8: return Color::rgba(*v | 0xFFu);
    default: return std::nullopt;
  }
}

ComponentTheme component_theme(const UiPalette& p) {
  // The empty braces still apply the member's default, so font_px is 13 without being set below.
  ComponentTheme t{};
  t.dark = !p.light;
  t.background = p.panel;
  t.border = p.border_strong;
  t.input_border = p.border_strong;
  t.foreground = p.text;
  t.cursor = p.text;
  t.muted = p.text_muted;
  t.focus_ring = p.text_secondary;
  t.selection = p.selection;
  t.editor_background = p.panel;
  t.editor_foreground = p.text;
  t.active_line = p.hover;
  t.line_numbers = p.text_muted;
  t.active_line_number = p.text_secondary;
  t.gutter = p.panel;
  return t;
}

}  // namespace look
}  // namespace tarnwick::ui
