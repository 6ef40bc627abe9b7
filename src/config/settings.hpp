/*
 * Defines the settings value that the reader fills, the dialogs copy and edit, and the file code
 * compares. The enumerations double as indexes into tables of their words, so the order of the
 * variants is part of the file format. Equality is defaulted from the top down, with hand-written
 * versions where a plain member comparison would see differences that do not matter. A reload uses
 * it to tell whether anything changed.
 */
#pragma once

// The whole set of user settings as one plain value, grouped by the sections of settings.toml.
// Default member values are the defaults of the first-start file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "config/key_combo.hpp"

namespace tarnwick::config::settings {

// A path that compares by its components, so "/a//b/" equals "/a/b".
class PathValue : public std::filesystem::path {
 public:
  using std::filesystem::path::path;
  // Implicit on purpose of use: a std::filesystem::path can be assigned straight to a setting. The
  // inherited constructors above do not cover this, because a using-declaration does not bring in
  // the base's copy constructor.
  PathValue(const std::filesystem::path& p) : std::filesystem::path(p) {}
  // Stands in front of the base class comparison, so the defaulted equality of Background and
  // Settings also goes by components.
  bool operator==(const PathValue& o) const;
};

enum class AppIcon : uint8_t { Tarnwick, Classic, Custom };
enum class UiMode : uint8_t { Workbench, Mini };
enum class Restore : uint8_t { Ask, Always, Never };
enum class Theme : uint8_t { Dark, Light, System };
enum class BackgroundKind : uint8_t { None, Color, Image };
enum class Fit : uint8_t { Cover, Contain, Stretch, Original };
// The variants form a grid of three columns, row by row, and factors() computes the placement from
// the number. Moving or inserting one breaks that arithmetic as well as the word table.
enum class Align : uint8_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};
enum class Material : uint8_t { Opaque, Acrylic, Transparent };
enum class IconColor : uint8_t { Gray, Bright, Tool, Custom };
enum class CopyMode : uint8_t { CtrlShift, Select, CtrlC };
enum class CursorStyle : uint8_t { Bar, Block, Underline };
enum class RemoteCopy : uint8_t { Off, Ask, Allow };
enum class LocalCopy : uint8_t { Ask, Allow, Deny };
// Like the other enumerations with a word table, this must keep the order of its words:
// FiveMinutes is 1 and so belongs to "5m", the second word.
enum class LockAfter : uint8_t {
  EveryUse,
  FiveMinutes,
  ThirtyMinutes,
  TwoHours,
  EightHours,
  OnExit
};

// The words of each enumeration in settings.toml, in variant order.
template <class E>
struct EnumWords;
// Takes the words as variadic arguments, and std::to_array derives the array length from them, so
// there is no count to maintain. A new variant needs its word at the same position in the list.
#define TARNWICK_ENUM_WORDS(E, ...)                                               \
  template <>                                                                     \
  struct EnumWords<E> {                                                           \
    static constexpr auto words = std::to_array<std::string_view>({__VA_ARGS__}); \
  };
TARNWICK_ENUM_WORDS(AppIcon, "tarnwick", "classic", "custom")
TARNWICK_ENUM_WORDS(UiMode, "workbench", "mini")
TARNWICK_ENUM_WORDS(Restore, "ask", "always", "never")
TARNWICK_ENUM_WORDS(Theme, "dark", "light", "system")
TARNWICK_ENUM_WORDS(BackgroundKind, "none", "color", "image")
TARNWICK_ENUM_WORDS(Fit, "cover", "contain", "stretch", "original")
TARNWICK_ENUM_WORDS(Align, "top-left", "top", "top-right", "left", "center", "right", "bottom-left",
                    "bottom", "bottom-right")
TARNWICK_ENUM_WORDS(Material, "opaque", "acrylic", "transparent")
TARNWICK_ENUM_WORDS(IconColor, "gray", "bright", "tool", "custom")
TARNWICK_ENUM_WORDS(CopyMode, "ctrl-shift", "select", "ctrl-c")
TARNWICK_ENUM_WORDS(CursorStyle, "bar", "block", "underline")
TARNWICK_ENUM_WORDS(RemoteCopy, "off", "ask", "allow")
TARNWICK_ENUM_WORDS(LocalCopy, "ask", "allow", "deny")
TARNWICK_ENUM_WORDS(LockAfter, "every-use", "5m", "30m", "2h", "8h", "on-exit")
#undef TARNWICK_ENUM_WORDS

template <class E>
std::string_view word_of(E e) {
  // The number of the variant is the index, without a range check, so the value must be a declared
  // variant: Align::Center is 4 and gives "center". The primary template has no definition, so an
  // enumeration without a table fails to compile.
  return EnumWords<E>::words[static_cast<size_t>(e)];
}

// Placement factors of a background alignment: (column, row) × 0.5.
std::pair<float, float> factors(Align a);

struct SchemeChoice {
  struct One {
    std::string name;
    bool operator==(const One&) const = default;
  };
  struct Follow {
    std::string dark = "Tarnwick Dark";
    std::string light = "Tarnwick Light";
    bool operator==(const Follow&) const = default;
  };
  // The initializer matters: without it the variant would start as its first alternative, One with
  // an empty name.
  std::variant<One, Follow> choice = Follow{};
  bool operator==(const SchemeChoice&) const = default;
};

struct MiniStartup {
  enum class Kind : uint8_t { Local, Center, Connection };
  Kind kind = Kind::Local;
  uint64_t id = 0;  // the saved connection, for Connection
  bool operator==(const MiniStartup& o) const {
    // The id counts only for Connection, so a Local value with a leftover id of 7 equals a Local
    // value with 0.
    return kind == o.kind && (kind != Kind::Connection || id == o.id);
  }
  static std::optional<MiniStartup> parse(std::string_view text);
  std::string as_text() const;
};

struct Background {
  BackgroundKind kind = BackgroundKind::None;
  std::string color = "#111214";
  std::optional<PathValue> image;
  Fit fit = Fit::Cover;
  Align align = Align::Center;
  // Opacity and scrim are percentages from 0 to 100 and blur is 0 to 40 pixels, as the default
  // file documents. The struct itself does not enforce these ranges.
  float opacity = 35;
  float blur = 8;
  float scrim = 55;
  bool operator==(const Background&) const = default;
};

struct Icons {
  std::string pack = "tarnwick";
  std::string style = "regular";
  IconColor color = IconColor::Gray;
  std::string custom;
  // A sorted map, so two sets of tool colours are equal whatever order they were added in.
  std::map<std::string, std::string> tools;
  std::string files = "material";
  bool operator==(const Icons&) const = default;
};

struct RailButton {
  std::string id;
  std::string icon = "globe";
  std::string label;
  std::string url;
  bool operator==(const RailButton&) const = default;
  // Gives the name under which the button stands in the left and right lists: id "docs" becomes
  // "custom:docs".
  std::string rail_id() const { return "custom:" + id; }
};

enum class Side : uint8_t { Left, Right };

struct Rail {
  // Order is part of the value here: moving an entry makes the lists unequal, which is what makes
  // SettingsFile::save write them again.
  std::vector<std::string> left{"terminal", "files", "snippets"};
  std::vector<std::string> right{"tunnels", "info", "separator", "web", "ai"};
  bool show_left = true;
  bool show_right = true;
  std::vector<std::string> hidden;
  std::vector<RailButton> buttons;
  // Only while a file is read: the legacy single list and whether left or right were given.
  std::optional<std::vector<std::string>> order;
  // This flag and the list above it count in the defaulted equality, so a value left over from
  // reading would make two otherwise equal rails differ.
  bool sides_given = false;
  bool operator==(const Rail&) const = default;

  std::vector<std::string> all_on(Side side, const std::vector<std::string>& extra) const;
  std::vector<std::string> shown(const std::vector<std::string>& ids) const;
  std::vector<std::string> shown_on(Side side, const std::vector<std::string>& extra) const;
  Side side_of(std::string_view id) const;
  const RailButton* button(std::string_view id) const;
  void move_to(std::string_view id, Side side, size_t position,
               const std::vector<std::string>& extra);
  void put_button(RailButton b);
  std::string add_separator(Side side);
  void remove_button(std::string_view button_id);
  void remove_separator(std::string_view id);
  static void forget(std::vector<std::string>& ids, std::string_view id);
};

struct TitleBar {
  std::vector<std::string> workbench{"portable", "search",   "rail-left", "rail-right",
                                     "mode",     "settings", "lock"};
  std::vector<std::string> mini{"mode", "settings"};
  bool operator==(const TitleBar&) const = default;
  std::vector<std::string> shown(bool mini_mode) const;
};

struct TerminalFont {
  std::string family = "JetBrains Mono";
  std::string cjk;
  float size = 13;
  // A multiple of the font size: at size 13 a factor of 1.4 gives a line of 18.2 pixels.
  float line_height = 1.4f;
  float letter_spacing = 0;
  bool ligatures = false;
  bool operator==(const TerminalFont&) const = default;
};

struct Terminal {
  CopyMode copy = CopyMode::CtrlShift;
  bool paste_ctrl_v = false;
  bool paste_right = false;
  bool paste_middle = false;
  bool right_click_menu = true;
  bool wheel_zoom = true;
  // Counted in lines; the default file gives the range 0 to 1000000.
  uint32_t scrollback = 10000;
  CursorStyle cursor_style = CursorStyle::Bar;
  bool cursor_blink = true;
  bool smooth_cursor = false;
  bool confirm_close_tab = true;
  bool auto_reconnect = true;
  bool program_colors = true;
  bool option_as_meta = false;
  RemoteCopy remote_copy = RemoteCopy::Off;
  LocalCopy remote_copy_local = LocalCopy::Ask;
  TerminalFont font;
  bool operator==(const Terminal&) const = default;
};

struct Ssh {
  uint32_t connect_timeout = 20;
  // Seconds between keepalives, with 0 sending none. Together with keepalive_max the defaults let
  // a silent connection last about 15 × 3 = 45 seconds before it counts as lost.
  uint32_t keepalive = 15;
  uint32_t keepalive_max = 3;
  std::string term = "xterm-256color";
  bool legacy_algorithms = false;
  bool operator==(const Ssh&) const = default;
};

struct LocalProfile {
  std::string id;
  std::string name;
  std::string command;
  std::string dir;
  std::string icon;
  // A list of pairs and not a map, so the order is kept, the same name can occur twice, and both
  // matter to equality.
  std::vector<std::pair<std::string, std::string>> env;
  std::string startup;
  bool operator==(const LocalProfile&) const = default;
};

struct LocalTerminal {
  // Empty stands for the first profile in the list.
  std::string default_profile;  // the key `default`
  std::vector<std::string> order;
  std::vector<std::string> hidden;
  std::vector<LocalProfile> profiles;
  bool operator==(const LocalTerminal&) const = default;
};

struct ExtensionGrant {
  std::string id;
  std::vector<std::string> allow;
  std::string hash;
  std::vector<uint64_t> off;
  bool operator==(const ExtensionGrant&) const = default;
};

// A new member joins the equality by itself, but SettingsFile::save and changes() go through the
// table from fields(), so it also needs an entry there to be written and logged. The rail lists
// and key bindings have their own steps in save.
struct Settings {
  // [general]
  std::optional<std::string> language;  // none follows the system ("auto")
  bool confirm_close_workspace = true;
  AppIcon app_icon = AppIcon::Tarnwick;
  UiMode mode = UiMode::Workbench;
  Restore restore = Restore::Ask;
  bool focus_frame = true;
  // Empty follows the theme; otherwise a colour in the form #RRGGBB.
  std::string focus_frame_color;
  // [appearance]
  Theme theme = Theme::Dark;
  SchemeChoice terminal_scheme;
  bool panels_follow_scheme = true;
  float text_boost = 0;
  Background background;
  Icons icons;
  Rail rail;
  TitleBar titlebar;
  // [appearance.window]
  Material material = Material::Opaque;
  float opacity = 80;
  bool opaque_when_inactive = false;
  bool translucent_popups = true;
  // [mini]
  MiniStartup mini_startup;
  // [terminal], [ssh]
  Terminal terminal;
  Ssh ssh;
  // [security]
  LockAfter lock_after = LockAfter::ThirtyMinutes;
  // [files]
  std::optional<PathValue> download_dir;
  // [session_log]
  std::optional<PathValue> session_log_dir;
  bool session_log_timestamps = false;
  bool session_log_raw = false;
  // [quick_connect]
  bool quick_connect_save_direct = false;
  // [sysinfo]
  uint32_t sysinfo_interval = 2;
  // [local_terminal]
  LocalTerminal local_terminal;
  // [extensions]
  std::vector<ExtensionGrant> extensions_enabled;
  // [keys]: command id to combination
  std::map<std::string, KeyCombo> keys;
  // [diagnostics]
  bool debug_log = false;
  bool frame_stats = false;
  bool compat_render = false;

  bool operator==(const Settings&) const = default;
  // These values must agree with the text of default_file(), which a reload parses in place of a
  // missing settings file. If the two drift apart, a fresh start differs from the defaults given
  // here.
  static Settings defaults() { return Settings{}; }
};

// Rail items that are separators: "separator" and "separator:<n>".
bool is_separator(std::string_view name);
// "#" and six hexadecimal digits.
bool is_hex_color(std::string_view text);

}  // namespace tarnwick::config::settings

namespace tarnwick::config {
using settings::Settings;
}  // namespace tarnwick::config
