#pragma once

// The bytes of a remote file as editable text and back: which encoding the file is in (its
// byte-order mark, then UTF-8, then a detector's guess, or the user's choice), which line ending
// it uses, and whether it must stay read-only because it looks binary or does not decode
// cleanly. Pure: no I/O, no state, safe on any thread.
//
// Encodings are the WHATWG ones, each a static value compared by address. The detector is
// uchardet and the conversions are ICU's, except UTF-16, windows-1252 and x-user-defined, which
// are ours: ICU's windows-1252 leaves five bytes unmapped that the web's maps to C1 controls.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "session/textfile/lines.hpp"

namespace tarnwick::session::textfile {

struct Encoding {
  enum class Kind : std::uint8_t { Utf8, Utf16Le, Utf16Be, Windows1252, UserDefined, Icu };
  std::string_view name;  // the canonical name, shown and put in messages
  Kind kind = Kind::Icu;
  // The ICU converters for reading and for writing; the same for all but GBK, whose reading is
  // gb18030's, as the web reads it.
  const char* icu_decoder = nullptr;
  const char* icu_encoder = nullptr;
};

enum class ReadOnly : std::uint8_t {
  Binary,       // a zero byte after the mark
  Undecodable,  // sequences invalid in the encoding: U+FFFD stands in for them
  LongLine,     // a line too long for a text area to lay out; the editor's, never the decoder's
};

struct Decoded {
  std::string text;  // UTF-8, every CR LF turned into LF
  const Encoding* encoding = nullptr;
  bool bom = false;   // the mark of `encoding` was there and is not in `text`
  bool crlf = false;  // CR LF pairs outnumber lone LFs
  std::optional<ReadOnly> read_only;
  // The breaks as the file has them (CR LF pairs as such) and the longest line.
  LineBreaks lines;
};

// `chosen` wins over the mark and the guess. Never fails. `prefer` are tried in order, before a
// guess that is no East Asian encoding: a short text in one of them looks like many single-byte
// ones to the detector, and the first of `prefer` that decodes the bytes without a fault wins.
Decoded decode(std::string_view bytes, const Encoding* chosen = nullptr,
               std::span<const Encoding* const> prefer = {});

// The East Asian encodings to prefer for an interface language tag ("zh-CN", "ja", …); none
// for other languages.
std::span<const Encoding* const> preferred_for(std::string_view language);

// The first character the encoding cannot hold, when one of them cannot.
struct Unmappable {
  char32_t ch = U'?';
};
using Encoded = base::Result<std::string, Unmappable>;

// `text` in UTF-8 with LF endings; a mark only for UTF-8 and UTF-16, whatever `bom` says.
Encoded encode(std::string_view text, const Encoding& encoding, bool bom, bool crlf);

// The WHATWG get-an-encoding lookup: ASCII case and surrounding ASCII white space ignored.
// "replacement" and its labels are left out: they name encodings nobody edits.
const Encoding* encoding(std::string_view label);

// Every encoding the lookup knows, in the WHATWG order.
std::span<const Encoding* const> all_encodings();

// The labels of the editor's encoding menu, in its order.
std::span<const std::string_view> menu_labels();

const Encoding& utf8();

}  // namespace tarnwick::session::textfile
