/*
 * Holds the built-in terminal schemes as compile-time constants and publishes them through one
 * ordered array of pointers. The two house schemes have external linkage so that callers can name
 * them as fallbacks; the others are private here and reached only through BUILTIN_SCHEMES. Adding
 * a scheme therefore takes two steps, its definition and its entry in the array. Nothing is built
 * at run time, so the pointers and the text they lead to stay valid for the whole process.
 */
#include "theme/scheme.hpp"

namespace tarnwick::theme {
namespace {

// The alpha byte must be written out: 0xE06C75FF is an opaque red, while a six-digit 0xE06C75
// would compile and be read as red 00, green E0, blue 6C and alpha 75.
constexpr Color c(uint32_t rrggbbaa) { return Color{rrggbbaa}; }

// Takes the light flag early, beside the names, and moves it to the end, where the struct has it.
// The initializer is positional, so it must follow the field order of TerminalScheme. The last
// four arguments share one type, so swapping two of them still compiles; they run background,
// foreground, cursor, selection.
constexpr TerminalScheme scheme(std::string_view id, std::string_view name, bool light,
                                std::array<Color, 16> ansi, Color background, Color foreground,
                                Color cursor, Color selection) {
  return TerminalScheme{id, name, ansi, background, foreground, cursor, selection, light};
}

// Entries 9 to 14 repeat 1 to 6, so bright red looks the same as red; only black and white have a
// distinct bright form.
constexpr TerminalScheme kOneDark = scheme(
    "one-dark", "One Dark", false,
    {c(0x3F4451FF), c(0xE06C75FF), c(0x98C379FF), c(0xE5C07BFF), c(0x61AFEFFF), c(0xC678DDFF),
     c(0x56B6C2FF), c(0xABB2BFFF), c(0x5C6370FF), c(0xE06C75FF), c(0x98C379FF), c(0xE5C07BFF),
     c(0x61AFEFFF), c(0xC678DDFF), c(0x56B6C2FF), c(0xFFFFFFFF)},
    c(0x282C34FF), c(0xABB2BFFF), c(0x528BFFFF), c(0x3E4451FF));

constexpr TerminalScheme kDracula = scheme(
    "dracula", "Dracula", false,
    {c(0x21222CFF), c(0xFF5555FF), c(0x50FA7BFF), c(0xF1FA8CFF), c(0xBD93F9FF), c(0xFF79C6FF),
     c(0x8BE9FDFF), c(0xF8F8F2FF), c(0x6272A4FF), c(0xFF6E6EFF), c(0x69FF94FF), c(0xFFFFA5FF),
     c(0xD6ACFFFF), c(0xFF92DFFF), c(0xA4FFFFFF), c(0xFFFFFFFF)},
    c(0x282A36FF), c(0xF8F8F2FF), c(0xF8F8F2FF), c(0x44475AFF));

constexpr TerminalScheme kNord = scheme(
    "nord", "Nord", false,
    {c(0x3B4252FF), c(0xBF616AFF), c(0xA3BE8CFF), c(0xEBCB8BFF), c(0x81A1C1FF), c(0xB48EADFF),
     c(0x88C0D0FF), c(0xE5E9F0FF), c(0x4C566AFF), c(0xBF616AFF), c(0xA3BE8CFF), c(0xEBCB8BFF),
     c(0x81A1C1FF), c(0xB48EADFF), c(0x8FBCBBFF), c(0xECEFF4FF)},
    c(0x2E3440FF), c(0xD8DEE9FF), c(0xD8DEE9FF), c(0x4C566AFF));

constexpr TerminalScheme kTokyoNight = scheme(
    "tokyo-night", "Tokyo Night", false,
    {c(0x15161EFF), c(0xF7768EFF), c(0x9ECE6AFF), c(0xE0AF68FF), c(0x7AA2F7FF), c(0xBB9AF7FF),
     c(0x7DCFFFFF), c(0xA9B1D6FF), c(0x414868FF), c(0xF7768EFF), c(0x9ECE6AFF), c(0xE0AF68FF),
     c(0x7AA2F7FF), c(0x9D7CD8FF), c(0x7DCFFFFF), c(0xC0CAF5FF)},
    c(0x1A1B26FF), c(0xC0CAF5FF), c(0xC0CAF5FF), c(0x283457FF));

// Bright white (A6ADC8) is darker than plain white (BAC2DE) here, so "bright" cannot be taken to
// mean lighter in every scheme.
constexpr TerminalScheme kCatppuccinMocha = scheme(
    "catppuccin-mocha", "Catppuccin Mocha", false,
    {c(0x45475AFF), c(0xF38BA8FF), c(0xA6E3A1FF), c(0xF9E2AFFF), c(0x89B4FAFF), c(0xF5C2E7FF),
     c(0x94E2D5FF), c(0xBAC2DEFF), c(0x585B70FF), c(0xF38BA8FF), c(0xA6E3A1FF), c(0xF9E2AFFF),
     c(0x89B4FAFF), c(0xF5C2E7FF), c(0x94E2D5FF), c(0xA6ADC8FF)},
    c(0x1E1E2EFF), c(0xCDD6F4FF), c(0xF5E0DCFF), c(0x585B70FF));

// White, bright black and the selection are all ACB0BE, so text in either of those two colours
// vanishes under a selection that keeps its text colour.
constexpr TerminalScheme kCatppuccinLatte = scheme(
    "catppuccin-latte", "Catppuccin Latte", true,
    {c(0x5C5F77FF), c(0xD20F39FF), c(0x40A02BFF), c(0xDF8E1DFF), c(0x1E66F5FF), c(0xEA76CBFF),
     c(0x179299FF), c(0xACB0BEFF), c(0xACB0BEFF), c(0xD20F39FF), c(0x40A02BFF), c(0xDF8E1DFF),
     c(0x1E66F5FF), c(0xEA76CBFF), c(0x179299FF), c(0xBCC0CCFF)},
    c(0xEFF1F5FF), c(0x4C4F69FF), c(0xDC8A78FF), c(0xACB0BEFF));

constexpr TerminalScheme kGruvboxDark = scheme(
    "gruvbox-dark", "Gruvbox Dark", false,
    {c(0x282828FF), c(0xCC241DFF), c(0x98971AFF), c(0xD79921FF), c(0x458588FF), c(0xB16286FF),
     c(0x689D6AFF), c(0xA89984FF), c(0x928374FF), c(0xFB4934FF), c(0xB8BB26FF), c(0xFABD2FFF),
     c(0x83A598FF), c(0xD3869BFF), c(0x8EC07CFF), c(0xEBDBB2FF)},
    c(0x282828FF), c(0xEBDBB2FF), c(0xEBDBB2FF), c(0x504945FF));

// Entries 8 to 15 are not brighter versions of 0 to 7: most are the greys of the scheme, and 9 and
// 13 are separate hues. Entry 8 equals the background, so bright black text does not show on it.
constexpr TerminalScheme kSolarizedDark = scheme(
    "solarized-dark", "Solarized Dark", false,
    {c(0x073642FF), c(0xDC322FFF), c(0x859900FF), c(0xB58900FF), c(0x268BD2FF), c(0xD33682FF),
     c(0x2AA198FF), c(0xEEE8D5FF), c(0x002B36FF), c(0xCB4B16FF), c(0x586E75FF), c(0x657B83FF),
     c(0x839496FF), c(0x6C71C4FF), c(0x93A1A1FF), c(0xFDF6E3FF)},
    c(0x002B36FF), c(0x839496FF), c(0x93A1A1FF), c(0x073642FF));

// The sixteen ANSI colours are the same as in kSolarizedDark; only the background, foreground,
// cursor, selection and light flag differ. A change to one ANSI list probably belongs in both.
constexpr TerminalScheme kSolarizedLight = scheme(
    "solarized-light", "Solarized Light", true,
    {c(0x073642FF), c(0xDC322FFF), c(0x859900FF), c(0xB58900FF), c(0x268BD2FF), c(0xD33682FF),
     c(0x2AA198FF), c(0xEEE8D5FF), c(0x002B36FF), c(0xCB4B16FF), c(0x586E75FF), c(0x657B83FF),
     c(0x839496FF), c(0x6C71C4FF), c(0x93A1A1FF), c(0xFDF6E3FF)},
    c(0xFDF6E3FF), c(0x657B83FF), c(0x586E75FF), c(0xEEE8D5FF));

constexpr TerminalScheme kGithubLight = scheme(
    "github-light", "GitHub Light", true,
    {c(0x24292FFF), c(0xCF222EFF), c(0x116329FF), c(0x4D2D00FF), c(0x0969DAFF), c(0x8250DFFF),
     c(0x1B7C83FF), c(0x6E7781FF), c(0x57606AFF), c(0xA40E26FF), c(0x1A7F37FF), c(0x633C01FF),
     c(0x218BFFFF), c(0xA475F9FF), c(0x3192AAFF), c(0x8C959FFF)},
    c(0xFFFFFFFF), c(0x1F2328FF), c(0x1F2328FF), c(0xBBDFFFFF));

// The display name is not ASCII: its three characters take nine bytes in UTF-8, so its size() is
// no measure of its width on screen.
constexpr TerminalScheme kSakuraNight = scheme(
    "sakura-night", "樱花夜", false,
    {c(0x2A2235FF), c(0xFF7A9CFF), c(0x9BE3B4FF), c(0xF2D28CFF), c(0x8FB3FFFF), c(0xF4A7D3FF),
     c(0x8FE0E0FF), c(0xD9CFE3FF), c(0x5A4B6BFF), c(0xFF9BB5FF), c(0xB8F0CBFF), c(0xF7E2B0FF),
     c(0xB0C9FFFF), c(0xF8C3E2FF), c(0xB0EEEEFF), c(0xFFFFFFFF)},
    c(0x1B1426FF), c(0xE9DFF0FF), c(0xFF7A9CFF), c(0x3A2A4FFF));

}  // namespace

// The background equals the base colour of the dark interface palette and the cursor equals its
// text colour. They are separate literals, so changing one side does not change the other.
constinit const TerminalScheme TARNWICK_DARK = scheme(
    "tarnwick-dark", "Tarnwick Dark", false,
    {c(0x2A2C31FF), c(0xEF7B7BFF), c(0x7FCB9BFF), c(0xE5C07BFF), c(0x7EA7F5FF), c(0xC59BF2FF),
     c(0x6CC7D9FF), c(0xD4D6DBFF), c(0x7A7F88FF), c(0xF59A9AFF), c(0x9FDCB5FF), c(0xEDD39DFF),
     c(0xA3C1F8FF), c(0xD6B8F6FF), c(0x94D8E5FF), c(0xF2F3F5FF)},
    c(0x111214FF), c(0xD4D6DBFF), c(0xE8E9ECFF), c(0x2A3B5CFF));

// The light flag has to agree with the background's brightness: FCFCFD weighs in at about 252,
// well above the 128 at which the tests expect a scheme to be light.
constinit const TerminalScheme TARNWICK_LIGHT = scheme(
    "tarnwick-light", "Tarnwick Light", true,
    {c(0x27272AFF), c(0xC4302BFF), c(0x1E8A55FF), c(0x9A6700FF), c(0x2F62D0FF), c(0x8250DFFF),
     c(0x0F7B8AFF), c(0xA1A1AAFF), c(0x71717AFF), c(0xDC3D37FF), c(0x24A065FF), c(0xB27A00FF),
     c(0x3B73E6FF), c(0x9662EAFF), c(0x14919FFF), c(0xD4D4D8FF)},
    c(0xFCFCFDFF), c(0x27272AFF), c(0x18181BFF), c(0xCFE0FFFF));

// The position is part of the contract, as tests expect the house schemes first and github-light
// at index 11. The size is fixed at 13: one entry too many fails to compile, but one too few
// leaves a null pointer at the end.
constinit const std::array<const TerminalScheme*, 13> BUILTIN_SCHEMES = {
    &TARNWICK_DARK,   &TARNWICK_LIGHT,   &kOneDark,         &kDracula,     &kNord,
    &kTokyoNight,     &kCatppuccinMocha, &kCatppuccinLatte, &kGruvboxDark, &kSolarizedDark,
    &kSolarizedLight, &kGithubLight,     &kSakuraNight,
};

}  // namespace tarnwick::theme
