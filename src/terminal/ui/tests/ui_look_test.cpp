// Building the look from settings and the derived schemes and palettes behind it.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"

namespace tarnwick::ui {
namespace {

using theme::Color;
using theme::DARK;
using theme::LIGHT;
using theme::TARNWICK_DARK;
using theme::TARNWICK_LIGHT;
namespace st = config::settings;

// Addresses are compared as well as colours: a strength of 0 hands back the very scheme passed in,
// and a boosted scheme is kept so that its reference can be held. Full strength takes the
// foreground all the way to white for the dark scheme and to black for the light one.
TEST(UiLook, ContrastBoost) {
  EXPECT_EQ(&prefs::boosted(TARNWICK_DARK, 0), &TARNWICK_DARK);  // no copy, no entry
  EXPECT_EQ(prefs::boosted(TARNWICK_DARK, 1).foreground, Color::rgb(0xFFFFFF));
  EXPECT_EQ(prefs::boosted(TARNWICK_LIGHT, 1).foreground, Color::rgb(0x000000));
  // Halves round away from zero.
  EXPECT_EQ(prefs::boosted(TARNWICK_DARK, 0.5f).foreground, Color::rgb(0xEAEBED));
  // Only the foreground changes, and the same key gives the same scheme.
  const TerminalScheme& a = prefs::boosted(TARNWICK_DARK, 0.3f);
  // Two separate calls must give one object, because a caller such as Look keeps a pointer to the
  // scheme. A strength of 7 lands on the same object as 1, so it is limited to 1 before the kept
  // schemes are looked up.
  EXPECT_EQ(&a, &prefs::boosted(TARNWICK_DARK, 0.3f));
  EXPECT_EQ(a.background, TARNWICK_DARK.background);
  EXPECT_EQ(a.ansi, TARNWICK_DARK.ansi);
  EXPECT_EQ(&prefs::boosted(TARNWICK_DARK, 7.0f), &prefs::boosted(TARNWICK_DARK, 1.0f));

  // With equal foreground and background, comparing the two gives no direction to push in; the
  // boost must still pick one, and here that is white.
  TerminalScheme flat = TARNWICK_DARK;
  flat.foreground = flat.background;
  EXPECT_EQ(prefs::boosted(flat, 1).foreground, Color::rgb(0xFFFFFF));
}

// At full opacity the built-in palette itself comes back, so the first check compares addresses.
// Below that, alphas are rounded shares of 255: 0.8 * 255 = 204 for window and panel, while the
// surface stays denser at 242, about 0.95. Hover and active become thin layers of the text colour,
// and the text itself stays opaque.
TEST(UiLook, TranslucentPalettes) {
  EXPECT_EQ(&look::translucent(DARK, true, 1.0f), &DARK);
  const theme::UiPalette& p = look::translucent(DARK, true, 0.8f);
  EXPECT_EQ(p.window.a(), 204);
  EXPECT_EQ(p.panel.a(), 204);
  EXPECT_EQ(p.surface.a(), 242);
  EXPECT_EQ(p.scrim.a(), 38);
  EXPECT_EQ(p.hover, Color::with_alpha(DARK.text, 0.10f));
  EXPECT_EQ(p.active, Color::with_alpha(DARK.text, 0.16f));
  EXPECT_EQ(p.text, DARK.text);
  EXPECT_EQ(&p, &look::translucent(DARK, true, 0.8f));

  // The second argument says whether surfaces may be translucent too; with false the surface keeps
  // its built-in colour even at 0.8.
  EXPECT_EQ(look::translucent(LIGHT, false, 0.8f).surface, LIGHT.surface);
  // At zero opacity the window and panel vanish, but the surface has a floor: 0.85 * 255 = 216.75,
  // rounded to 217.
  const theme::UiPalette& clear = look::translucent(DARK, true, 0.0f);
  EXPECT_EQ(clear.window.a(), 0);
  EXPECT_EQ(clear.panel.a(), 0);
  EXPECT_EQ(clear.surface.a(), 217);  // 0.85 of 255
}

TEST(UiLook, SchemePalettes) {
  // An opaque palette needs solid colours, so hover is the foreground mixed over the background at
  // 8 percent. The see-through one below keeps the same 8 percent as alpha instead, letting what
  // lies behind show.
  const theme::UiPalette& opaque = look::scheme_palette(TARNWICK_DARK, 1.0f);
  EXPECT_EQ(opaque.hover,
            Color::mix_over(TARNWICK_DARK.foreground, TARNWICK_DARK.background, 0.08f));
  EXPECT_EQ(opaque.border_strong.a(), 255);
  EXPECT_EQ(opaque.text, TARNWICK_DARK.foreground);
  EXPECT_EQ(opaque.base, TARNWICK_DARK.background);
  // A terminal scheme supplies the text and base colours; status and accent colours are borrowed
  // from the built-in palette of the same lightness, DARK here and LIGHT for the light scheme
  // below.
  EXPECT_EQ(opaque.success, DARK.success);
  EXPECT_FALSE(opaque.light);

  const theme::UiPalette& see_through = look::scheme_palette(TARNWICK_LIGHT, 0.5f);
  EXPECT_EQ(see_through.hover, Color::with_alpha(TARNWICK_LIGHT.foreground, 0.08f));
  EXPECT_EQ(see_through.border, Color::with_alpha(TARNWICK_LIGHT.foreground, 0.10f));
  // 0.5 * 255 = 127.5, which rounds up to 128.
  EXPECT_EQ(see_through.panel.a(), 128);
  EXPECT_EQ(see_through.accent, LIGHT.accent);
  EXPECT_TRUE(see_through.light);
}

TEST(UiLook, RailsFollowTheRailSettings) {
  config::Settings s;
  // The order in the settings is the order on the rail, so the entries are checked by position.
  s.rail.left = {"files", "terminal"};
  s.rail.hidden = {"snippets"};
  s.rail.show_right = false;
  Look l = prefs::look(s, true, false);
  ASSERT_EQ(l.rails.left.size(), 2u);
  EXPECT_EQ(l.rails.left[0].id, "files");
  EXPECT_EQ(l.rails.left[1].id, "terminal");
  EXPECT_FALSE(l.rails.show_right);
  EXPECT_TRUE(l.rails.extensions.empty());  // the shell adds the enabled extensions' tools
}

TEST(UiLook, BuiltFromSettings) {
  config::Settings s;
  // With the System theme the second argument, the system's own dark preference, decides. A fixed
  // theme below overrules it.
  s.theme = st::Theme::System;
  EXPECT_FALSE(prefs::look(s, true, false).light);
  EXPECT_TRUE(prefs::look(s, false, false).light);

  s.theme = st::Theme::Dark;
  Look l = prefs::look(s, true, false);
  EXPECT_EQ(l.palette, &DARK);  // an opaque window keeps the built-in palette
  EXPECT_FLOAT_EQ(l.opacity, 1.0f);
  EXPECT_EQ(l.dark_scheme, &TARNWICK_DARK);
  EXPECT_EQ(l.light_scheme, &TARNWICK_LIGHT);
  EXPECT_EQ(&l.scheme(), &TARNWICK_DARK);
  EXPECT_FALSE(l.backdrop);

  // The third argument asks for a translucent window. The settings' opacity is untouched here, so
  // 0.8 is what default settings give, and 0.8 * 255 = 204 shows up as the window's alpha.
  l = prefs::look(s, true, true);
  EXPECT_FLOAT_EQ(l.opacity, 0.8f);
  EXPECT_EQ(l.palette->window.a(), 204);
  // Translucent dialogs only where the compositor blurs what shows through them.
  EXPECT_EQ(l.palette->surface, DARK.surface);
  EXPECT_EQ(prefs::look(s, true, true, true).palette->surface.a(), 242);

  // A single choice is used for dark and light alike, so an unknown name falls back to the dark
  // scheme even under the light theme. The Follow choice further down names one scheme for each
  // side, and there each unknown name falls back to the built-in scheme of its own side.
  s.terminal_scheme.choice = st::SchemeChoice::One{"No such scheme"};
  s.theme = st::Theme::Light;
  l = prefs::look(s, true, false);
  EXPECT_EQ(l.light_scheme, &TARNWICK_DARK);  // one unknown name serves both
  EXPECT_EQ(&l.scheme(), &TARNWICK_DARK);

  s.terminal_scheme.choice = st::SchemeChoice::Follow{"nope", "nope either"};
  l = prefs::look(s, true, false);
  EXPECT_EQ(l.dark_scheme, &TARNWICK_DARK);
  EXPECT_EQ(l.light_scheme, &TARNWICK_LIGHT);

  // The boost is a percentage: 100 becomes strength 1, which turns the dark scheme's foreground
  // white as in ContrastBoost.
  s.text_boost = 100;
  s.terminal.cursor_style = st::CursorStyle::Underline;
  s.focus_frame_color = "#12ab3C";
  l = prefs::look(s, true, false);
  EXPECT_EQ(l.dark_scheme->foreground, Color::rgb(0xFFFFFF));
  EXPECT_EQ(l.cursor_shape, vt::CursorShape::Underline);
  EXPECT_EQ(l.focus_frame_color, Color::rgb(0x12AB3C));
}

TEST(UiLook, HexAndColourTexts) {
  // parse_hex takes only a hash and six digits, in either case. parse_color also takes the short
  // form, doubling each digit so that #abc becomes AABBCC, and the eight-digit form, dropping the
  // last two digits so that #11223344 becomes 112233. Both refuse a missing hash or a digit
  // outside 0 to F.
  struct Case {
    const char* text;
    std::optional<Color> hex, color;
  } cases[] = {
      {"#1a2B3c", Color::rgb(0x1A2B3C), Color::rgb(0x1A2B3C)},
      {"", std::nullopt, std::nullopt},
      {"#abc", std::nullopt, Color::rgb(0xAABBCC)},
      {"#11223344", std::nullopt, Color::rgb(0x112233)},
      {"112233", std::nullopt, std::nullopt},
      {"#11223g", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(look::parse_hex(c.text), c.hex);
    EXPECT_EQ(look::parse_color(c.text), c.color);
  }
}

TEST(UiLook, IconColoursOfRailTools) {
  // Entries that cannot be read as colours are dropped while the settings are taken in: "web"
  // leaves no entry, so one tool remains, and "oops" leaves the custom colour unset. Later lookups
  // therefore need no parsing, only fallbacks.
  st::Icons icons;
  icons.tools = {{"files", "#ff0000"}, {"web", "not a colour"}};
  icons.custom = "oops";
  IconColors c = IconColors::from_settings(icons);
  EXPECT_EQ(c.tools.size(), 1u);
  EXPECT_FALSE(c.custom);

  // The mode is changed by hand on the same object, so each lookup differs only in how the colour
  // is picked.
  c.mode = st::IconColor::Gray;
  EXPECT_EQ(c.rail("files", DARK), DARK.text_secondary);
  c.mode = st::IconColor::Bright;
  EXPECT_EQ(c.rail("files", DARK), DARK.text);
  c.mode = st::IconColor::Tool;
  // Tool mode tries the user's own colour first, then the palette's colour for that tool, and ends
  // at the plain text colour for an id that has neither, such as "custom:x".
  EXPECT_EQ(c.rail("files", DARK), Color::rgb(0xFF0000));
  EXPECT_EQ(c.rail("tunnels", LIGHT), LIGHT.tool_tunnels);
  EXPECT_EQ(c.rail("custom:x", DARK), DARK.text);
  c.mode = st::IconColor::Custom;
  // Custom mode with no readable colour falls back to the text colour; once one is set, it wins
  // over the tool's own red.
  EXPECT_EQ(c.rail("files", DARK), DARK.text);
  c.custom = Color::rgb(0x00FF00);
  EXPECT_EQ(c.rail("files", DARK), Color::rgb(0x00FF00));
}

TEST(UiLook, IconColourTableIsReadLikeEveryColourText) {
  st::Icons icons;
  // Keys come in table order; the map is what the later rail lookups see.
  icons.tools = {{"ai", " '#abc' "},
                 {"files", "0x8b8ff0"},
                 {"sftp", "D9A441"},
                 {"terminal", "red"},
                 {"web", "#11223344"}};
  // The table is read more loosely than parse_color in some ways and more strictly in others:
  // surrounding spaces and quotes, a 0x prefix and a missing hash are accepted, but eight digits
  // are refused, so "web" is dropped along with the word "red".
  const auto c = IconColors::from_settings(icons);
  const std::map<std::string, Color, std::less<>> want = {{"ai", Color::rgb(0xAABBCC)},
                                                          {"files", Color::rgb(0x8B8FF0)},
                                                          {"sftp", Color::rgb(0xD9A441)}};
  EXPECT_EQ(c.tools, want) << "a word or an alpha channel is no colour here";
  for (const auto& [name, color] : c.tools) EXPECT_EQ(color.a(), 0xFF) << name;
}

TEST(UiLook, PanelsFollowTheSchemeWhenAsked) {
  config::Settings s;
  Look l = prefs::look(s, true, true);
  l.panels_follow_scheme = false;
  // The palettes are compared by address, which works because scheme_palette gives the same object
  // for the same scheme and opacity.
  EXPECT_EQ(&l.panel_palette(false), l.palette);
  l.panels_follow_scheme = true;
  EXPECT_EQ(&l.panel_palette(false), &look::scheme_palette(TARNWICK_DARK, 0.8f));
  l.background.kind = st::BackgroundKind::Image;
  l.background.scrim = 40;
  EXPECT_EQ(&l.panel_palette(false), &look::scheme_palette(TARNWICK_DARK, 0.8f));
  // Only a panel asked for with true uses the image's scrim as its opacity, 40 percent giving 0.4.
  // With false the window's 0.8 stays, even though an image is set.
  EXPECT_EQ(&l.panel_palette(true), &look::scheme_palette(TARNWICK_DARK, 0.4f));
}

TEST(UiLook, QtInputsFollowThePalette) {
  const look::ComponentTheme t = look::component_theme(LIGHT);
  EXPECT_FALSE(t.dark);
  EXPECT_EQ(t.background, LIGHT.panel);
  EXPECT_EQ(t.border, LIGHT.border_strong);
  EXPECT_EQ(t.focus_ring, LIGHT.text_secondary);
  EXPECT_EQ(t.active_line, LIGHT.hover);
  EXPECT_EQ(t.line_numbers, LIGHT.text_muted);
  EXPECT_TRUE(look::component_theme(DARK).dark);

  const QPalette q = look::qt_palette(DARK);
  EXPECT_EQ(q.color(QPalette::Base), QColor(0x15, 0x16, 0x19));
  EXPECT_EQ(q.color(QPalette::Text), QColor(0xE8, 0xE9, 0xEC));
  EXPECT_EQ(q.color(QPalette::Highlight).alpha(), 0x29);
  EXPECT_EQ(q.color(QPalette::Disabled, QPalette::Text), QColor(0x85, 0x89, 0x93));
  // The sheet's text is matched literally, so the colour must be written with its alpha as a
  // fraction to three decimals.
  EXPECT_TRUE(look::style_sheet(DARK).contains("rgba(47,49,55,1.000)"));  // input border
}

TEST(UiLook, BackdropsLeaveThePagesAlone) {
  // subtract returns the parts of the bounds that no page covers: the whole rectangle when there
  // are no pages, and nothing when a page reaches past every edge.
  const QRect bounds(0, 0, 100, 80);
  EXPECT_EQ(look::subtract(bounds, {}), std::vector<QRect>{bounds});
  EXPECT_TRUE(look::subtract(bounds, {QRect(-5, -5, 200, 200)}).empty());

  QImage img(100, 80, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    look::fill_around_pages(p, bounds, Color::rgb(0xFF0000), {QRect(20, 10, 30, 30)});
  }
  // The page starts at 20,10 and is 30 by 30, so its last pixel is 49,39 and 50,40 is the first
  // one past the corner.
  EXPECT_EQ(img.pixelColor(25, 15).alpha(), 0);  // the page
  EXPECT_EQ(img.pixelColor(49, 39).alpha(), 0);  // its far corner
  EXPECT_EQ(img.pixelColor(50, 40), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::red));
  // Counting painted pixels catches gaps and spills that the four samples would miss: 8000 in all
  // less 900 for the page leaves 7100.
  int painted = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) painted += img.pixelColor(x, y).alpha() != 0;
  EXPECT_EQ(painted, 100 * 80 - 30 * 30);
}

}  // namespace
}  // namespace tarnwick::ui
