/*
 * Completes the colours a reader has gathered into a UserScheme, or returns an error naming the
 * colour at fault, and words such errors for display. Found::finish checks all colours before it
 * fills any gap, so its fallbacks can rely on the background, foreground and eight normal colours.
 * Roles travel inside the errors as plain words, which SchemeError::text builds into its
 * sentences.
 */
#include "terminal/schemes/user_scheme.hpp"

#include <cmath>

#include "terminal/schemes/colors.hpp"
#include "terminal/schemes/names.hpp"

namespace tarnwick::schemes {

// The order is that of the ANSI colour numbers 0 to 7, since finish uses the colour number as
// index. The words also appear in error texts, such as "no green color".
const std::array<const char*, 8> ANSI_ROLES = {"black", "red",     "green", "yellow",
                                               "blue",  "magenta", "cyan",  "white"};

std::string bright_role(std::size_t i) { return std::string(kBright) + ANSI_ROLES[i % 8]; }

namespace {

std::string why_english(const SchemeError& e) {
  using Why = SchemeError::Why;
  switch (e.why) {
    // Leaves the switch for the return below, which shows the detail as it stands.
    case Why::Unknown: break;
    case Why::Toml: return std::string(config::toml_read::english(e.toml));
    case Why::TooDeep: return kNestedTooDeeply;
    case Why::NameControl: return kNameControl;
    case Why::JsonEnd: return "not valid JSON: the text ends inside it";
    case Why::JsonString: return "not valid JSON: a string is not valid or not closed";
    case Why::JsonValue: return "not valid JSON: a value is not valid";
    case Why::JsonToken: return "not valid JSON: a value, comma, colon or bracket is out of place";
    case Why::XmlTag: return "unclosed tag";
    case Why::XmlElement: return "unclosed <" + e.detail + ">";
  }
  return e.detail;
}

}  // namespace

std::string SchemeError::text() const {
  switch (kind) {
    case Kind::NotScheme: return "not a terminal color scheme file";
    case Kind::Missing: return detail == "name" ? "no name" : "no " + detail + " color";
    case Kind::Invalid: return "the " + detail + " color is not a color";
    case Kind::Syntax:
      if (line == 0) return why_english(*this);
      return notation + " line " + std::to_string(line) + ", column " + std::to_string(column) +
             ": " + why_english(*this);
    case Kind::Io: return detail;
  }
  return detail;
}

base::Result<UserScheme, SchemeError> Found::finish(std::string_view name) const {
  // Asks for a wrong value before a missing one, so that a text that is there but is no colour is
  // reported as invalid.
  auto required = [](const Given& g, const char* role) -> std::optional<SchemeError> {
    if (g.wrong()) return SchemeError::invalid(role);
    if (!g.color) return SchemeError::missing(role);
    return std::nullopt;
  };
  // The first fault ends the search, so the order here decides which one the user sees:
  // background, foreground, then the normal colours by number.
  if (auto e = required(background, "background")) return base::err(std::move(*e));
  if (auto e = required(foreground, "foreground")) return base::err(std::move(*e));
  for (std::size_t i = 0; i < 8; ++i)
    if (auto e = required(ansi[i], ANSI_ROLES[i])) return base::err(std::move(*e));
  // A colour that may be left out is still refused when it is there and is no colour: taking
  // the one it would fall back to would show a scheme other than the file's without a word.
  for (std::size_t i = 8; i < 16; ++i)
    if (ansi[i].wrong()) return base::err(SchemeError::invalid(bright_role(i - 8)));
  if (cursor.wrong()) return base::err(SchemeError::invalid("cursor"));
  if (selection.wrong()) return base::err(SchemeError::invalid("selection"));
  UserScheme s;
  // A blank name is not refused here; it comes out empty.
  s.name = std::string(trim(name));
  s.background = *background.color & 0xFFFFFF;
  s.foreground = *foreground.color & 0xFFFFFF;
  // Falling back to i - 8 happens just for bright colours. Below 8 the index would wrap round, but
  // those colours were required above.
  for (std::size_t i = 0; i < 16; ++i)
    s.ansi[i] = (ansi[i].color ? *ansi[i].color : *ansi[i - 8].color) & 0xFFFFFF;
  s.cursor = (cursor.color ? *cursor.color : s.foreground) & 0xFFFFFF;
  if (selection.color) {
    s.selection = *selection.color & 0xFFFFFF;
  } else {
    uint32_t blend = 0;
    for (int shift : {16, 8, 0}) {
      const float bg = static_cast<float>((s.background >> shift) & 0xFF);
      const float fg = static_cast<float>((s.foreground >> shift) & 0xFF);
      // A quarter of the way to the foreground, for each channel: from 0x10 to 0xE0 it is 16 + 208
      // * 0.25 = 68, or 0x44. The difference may be negative, hence floats.
      const float v = std::round(bg + (fg - bg) * 0.25f);
      blend |= static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
    }
    s.selection = blend;
  }
  // Judged by the background alone, with exactly 0.35 counting as light.
  s.appearance = luminance(s.background) >= 0.35f ? Shade::Light : Shade::Dark;
  return s;
}

}  // namespace tarnwick::schemes
