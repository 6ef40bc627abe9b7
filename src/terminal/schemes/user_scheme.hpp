#pragma once
// A user's own terminal colour scheme as its file holds it, why a file gave no scheme, and the
// colours a reader has collected before they make a whole scheme.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "config/toml_fault.hpp"

namespace tarnwick::schemes {

// Whether a scheme suits a dark or a light interface.
enum class Shade : uint8_t { Dark, Light };

// Colours are 0x00RRGGBB.
struct UserScheme {
  std::string name;  // trimmed when read
  Shade appearance = Shade::Dark;
  std::optional<std::string> based_on;        // the scheme this one was made from
  std::optional<std::string> source;          // where an imported scheme came from
  std::optional<std::filesystem::path> file;  // where it was read from; never written into it
  uint32_t background = 0, foreground = 0, cursor = 0, selection = 0;
  // black, red, green, yellow, blue, magenta, cyan, white, then the bright ones
  std::array<uint32_t, 16> ansi{};

  bool operator==(const UserScheme&) const = default;
};

// Why a file gave no scheme.
struct SchemeError {
  enum class Kind : uint8_t {
    NotScheme,  // not a terminal colour scheme file
    Syntax,     // the file does not read as its notation: `why` says what is wrong
    Missing,    // the role word of what is missing ("background", "red", "name" ...)
    Invalid,    // the role word of a colour given as something that is not a colour
    Io,         // the operating system's error: `code`, with its English in `detail` for the log
  };
  // For Syntax: what is wrong, as far as the reader can tell.
  enum class Why : uint8_t {
    Unknown,      // `detail` holds whatever the reader said
    Toml,         // `toml` says what
    TooDeep,      // nested deeper than the readers take
    NameControl,  // the scheme's own fault: its name holds a control character
    JsonEnd,      // the text ends inside the document
    JsonString,   // a string not valid or not closed
    JsonValue,    // a value not valid (a word without quotes, a number of another form)
    JsonToken,    // a value, comma, colon or bracket missing or out of place
    XmlTag,       // a tag without its closing ">"
    XmlElement,   // `detail`: the element that is not closed
  };
  Kind kind = Kind::NotScheme;
  std::string detail;
  // For Syntax: the notation the file was read as ("TOML", "JSON", "XML"; empty for a fault of
  // the scheme's own) and where the reader stopped (1-based; 0 when it does not say).
  std::string notation;
  uint32_t line = 0, column = 0;
  Why why = Why::Unknown;
  config::toml_read::FaultKind toml = config::toml_read::FaultKind::NotToml;
  int code = 0;  // Io: the errno, worded where it is shown

  static SchemeError not_scheme() { return {Kind::NotScheme, {}}; }
  static SchemeError syntax(std::string message) { return {Kind::Syntax, std::move(message)}; }
  static SchemeError syntax_in(std::string notation, std::string message, uint32_t line = 0,
                               uint32_t column = 0) {
    return {Kind::Syntax, std::move(message), std::move(notation), line, column};
  }
  static SchemeError because(std::string notation, Why why, uint32_t line = 0, uint32_t column = 0,
                             std::string detail = {}) {
    return {Kind::Syntax, std::move(detail), std::move(notation), line, column, why};
  }
  static SchemeError of_toml(const config::toml_read::Fault& f) {
    SchemeError e = because("TOML", Why::Toml, f.line, f.column);
    if (f.kind == config::toml_read::FaultKind::TooDeep) e.why = Why::TooDeep;
    e.toml = f.kind;
    return e;
  }
  static SchemeError name_control() { return because({}, Why::NameControl); }
  static SchemeError missing(std::string role) { return {Kind::Missing, std::move(role)}; }
  static SchemeError invalid(std::string role) { return {Kind::Invalid, std::move(role)}; }
  static SchemeError io(std::string message, int code = 0) {
    SchemeError e{Kind::Io, std::move(message)};
    e.code = code;
    return e;
  }

  // For the log: "not a terminal color scheme file", "no background color", or what is wrong
  // with its place, in English.
  std::string text() const;
  bool operator==(const SchemeError&) const = default;
};

// The English words of the readers' faults that have no place of their own.
inline constexpr const char* kNestedTooDeeply = "nested too deeply";
inline constexpr const char* kNameControl = "the name holds a control character";

// The role words of the colours in `Found::ansi` order.
extern const std::array<const char*, 8> ANSI_ROLES;
// The role word of the bright colour 8 + `i`: "bright red".
inline constexpr const char* kBright = "bright ";
std::string bright_role(std::size_t i);

// Colours a reader collected, each possibly absent, before `finish` makes a scheme of them.
// One colour as a reader found it: absent, a colour, or a value given that is not a colour (so
// the file is told to hold a wrong value, not to lack one).
struct Given {
  std::optional<uint32_t> color;
  bool given = false;
  Given() = default;
  // A reader that cannot tell a wrong value from none hands over what it could read.
  Given(std::optional<uint32_t> c) : color(c), given(c.has_value()) {}  // NOLINT: implicit
  static Given of(bool there, std::optional<uint32_t> c) {
    Given g(c);
    g.given = there;
    return g;
  }
  bool wrong() const { return given && !color; }
};

struct Found {
  Given background, foreground, cursor, selection;
  std::array<Given, 16> ansi{};

  // Background, foreground and the eight normal colours are required (the first one absent or
  // not a colour is the error); bright colours default to the normal ones, the cursor to the
  // foreground, the selection to a quarter of the way from background to foreground. The appearance
  // follows the background's luminance.
  base::Result<UserScheme, SchemeError> finish(std::string_view name) const;
};

}  // namespace tarnwick::schemes
