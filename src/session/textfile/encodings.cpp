// The WHATWG encodings and their labels, with the ICU converter behind each one.
//
// Where ICU's converter of the same name reads differently from the web, the converter named
// here is the one that reads as the web does: Big5 is Big5-HKSCS, Shift_JIS is windows-31j,
// EUC-KR is windows-949, and GBK reads as gb18030 (it writes as code page 936, which holds
// exactly GBK). ISO-8859-8-I reads as ISO-8859-8: the two differ only in how the text is laid
// out, not in its characters. ISO-8859-16 is missing: Debian's ICU data has no converter for it.

#include <array>
#include <string>

#include "session/textfile/codec.hpp"

namespace tarnwick::session::textfile {

namespace {

using K = Encoding::Kind;

// For encodings that read and write through one converter. Being constexpr, it lets the constants
// below be set up at compile time, so they are ready for any code that runs during static
// initialisation.
constexpr Encoding icu(std::string_view name, const char* converter) {
  return Encoding{name, K::Icu, converter, converter};
}

// The converter names stay null where the kind is not Icu: the codec picks its path by `kind` and
// reads these names only for Icu.
const Encoding kUtf8{"UTF-8", K::Utf8, nullptr, nullptr};
const Encoding kIbm866 = icu("IBM866", "IBM866");
const Encoding kIso2 = icu("ISO-8859-2", "ISO-8859-2");
const Encoding kIso3 = icu("ISO-8859-3", "ISO-8859-3");
const Encoding kIso4 = icu("ISO-8859-4", "ISO-8859-4");
const Encoding kIso5 = icu("ISO-8859-5", "ISO-8859-5");
const Encoding kIso6 = icu("ISO-8859-6", "ISO-8859-6");
const Encoding kIso7 = icu("ISO-8859-7", "ISO-8859-7");
const Encoding kIso8 = icu("ISO-8859-8", "ISO-8859-8");
// A value of its own although it shares its converter with kIso8: encodings are compared by
// address, and this one keeps its own name in messages.
const Encoding kIso8I = icu("ISO-8859-8-I", "ISO-8859-8");
const Encoding kIso10 = icu("ISO-8859-10", "ISO-8859-10");
const Encoding kIso13 = icu("ISO-8859-13", "ISO-8859-13");
const Encoding kIso14 = icu("ISO-8859-14", "ISO-8859-14");
const Encoding kIso15 = icu("ISO-8859-15", "ISO-8859-15");
const Encoding kKoi8R = icu("KOI8-R", "KOI8-R");
const Encoding kKoi8U = icu("KOI8-U", "KOI8-U");
const Encoding kMac = icu("macintosh", "macintosh");
const Encoding kWin874 = icu("windows-874", "windows-874");
const Encoding kWin1250 = icu("windows-1250", "windows-1250");
const Encoding kWin1251 = icu("windows-1251", "windows-1251");
// The fallback when the detector's name is not known. The labels "ascii", "us-ascii" and
// "iso-8859-1" lead here as well, so a file opened under them can hold characters such as the euro
// sign.
const Encoding kWin1252{"windows-1252", K::Windows1252, nullptr, nullptr};
const Encoding kWin1253 = icu("windows-1253", "windows-1253");
const Encoding kWin1254 = icu("windows-1254", "windows-1254");
const Encoding kWin1255 = icu("windows-1255", "windows-1255");
const Encoding kWin1256 = icu("windows-1256", "windows-1256");
const Encoding kWin1257 = icu("windows-1257", "windows-1257");
const Encoding kWin1258 = icu("windows-1258", "windows-1258");
const Encoding kMacCyrillic = icu("x-mac-cyrillic", "x-mac-cyrillic");
// Reading accepts more than writing can hold: a character that gb18030 decodes but code page 936
// lacks is shown properly, and encode() then returns it as Unmappable.
const Encoding kGbk{"GBK", K::Icu, "gb18030", "windows-936"};
// Shares its decoder name with GBK, so a single byte 0x80 is read as the euro sign here too.
const Encoding kGb18030 = icu("gb18030", "gb18030");
// The name and the converter differ on purpose. The codec's list of East Asian encodings holds
// "Big5", so changing the name to match the converter would take it off that list.
const Encoding kBig5 = icu("Big5", "Big5-HKSCS");
const Encoding kEucJp = icu("EUC-JP", "EUC-JP");
// It uses only bytes below 0x80, so a well-formed file in it passes the UTF-8 check in decode()
// before the detector is asked; to be read as Japanese it has to be chosen by the caller.
const Encoding kIso2022Jp = icu("ISO-2022-JP", "ISO-2022-JP");
const Encoding kShiftJis = icu("Shift_JIS", "windows-31j");
// The detector's name "UHC" also ends here, through the label "windows-949".
const Encoding kEucKr = icu("EUC-KR", "windows-949");
const Encoding kUtf16Be{"UTF-16BE", K::Utf16Be, nullptr, nullptr};
// The plain label "utf-16" means this one, not big-endian. decode() finds both UTF-16 values by
// label when it sees a mark, and compares the address with the encoding in use to decide whether
// to cut the mark off.
const Encoding kUtf16Le{"UTF-16LE", K::Utf16Le, nullptr, nullptr};
// Not in the menu, so it is reached by its label or through all_encodings(). Any bytes survive
// reading and writing in it, since each byte from 0x80 up has one code point of its own.
const Encoding kUserDefined{"x-user-defined", K::UserDefined, nullptr, nullptr};

// Several labels may point to one encoding: "sjis" and "ms932" both give kShiftJis. encoding()
// lowers the caller's label and then compares exactly, so an entry with a capital letter would
// never match.
struct Label {
  std::string_view label;
  const Encoding* encoding;
};

// The Encoding Standard's label table, lower case.
const Label kLabels[] = {
    {"unicode-1-1-utf-8", &kUtf8},
    {"unicode11utf8", &kUtf8},
    {"unicode20utf8", &kUtf8},
    {"utf-8", &kUtf8},
    {"utf8", &kUtf8},
    {"x-unicode20utf8", &kUtf8},
    {"866", &kIbm866},
    {"cp866", &kIbm866},
    {"csibm866", &kIbm866},
    {"ibm866", &kIbm866},
    {"csisolatin2", &kIso2},
    {"iso-8859-2", &kIso2},
    {"iso-ir-101", &kIso2},
    {"iso8859-2", &kIso2},
    {"iso88592", &kIso2},
    {"iso_8859-2", &kIso2},
    {"iso_8859-2:1987", &kIso2},
    {"l2", &kIso2},
    {"latin2", &kIso2},
    {"csisolatin3", &kIso3},
    {"iso-8859-3", &kIso3},
    {"iso-ir-109", &kIso3},
    {"iso8859-3", &kIso3},
    {"iso88593", &kIso3},
    {"iso_8859-3", &kIso3},
    {"iso_8859-3:1988", &kIso3},
    {"l3", &kIso3},
    {"latin3", &kIso3},
    {"csisolatin4", &kIso4},
    {"iso-8859-4", &kIso4},
    {"iso-ir-110", &kIso4},
    {"iso8859-4", &kIso4},
    {"iso88594", &kIso4},
    {"iso_8859-4", &kIso4},
    {"iso_8859-4:1988", &kIso4},
    {"l4", &kIso4},
    {"latin4", &kIso4},
    {"csisolatincyrillic", &kIso5},
    {"cyrillic", &kIso5},
    {"iso-8859-5", &kIso5},
    {"iso-ir-144", &kIso5},
    {"iso8859-5", &kIso5},
    {"iso88595", &kIso5},
    {"iso_8859-5", &kIso5},
    {"iso_8859-5:1988", &kIso5},
    {"arabic", &kIso6},
    {"asmo-708", &kIso6},
    {"csiso88596e", &kIso6},
    {"csiso88596i", &kIso6},
    {"csisolatinarabic", &kIso6},
    {"ecma-114", &kIso6},
    {"iso-8859-6", &kIso6},
    {"iso-8859-6-e", &kIso6},
    {"iso-8859-6-i", &kIso6},
    {"iso-ir-127", &kIso6},
    {"iso8859-6", &kIso6},
    {"iso88596", &kIso6},
    {"iso_8859-6", &kIso6},
    {"iso_8859-6:1987", &kIso6},
    {"csisolatingreek", &kIso7},
    {"ecma-118", &kIso7},
    {"elot_928", &kIso7},
    {"greek", &kIso7},
    {"greek8", &kIso7},
    {"iso-8859-7", &kIso7},
    {"iso-ir-126", &kIso7},
    {"iso8859-7", &kIso7},
    {"iso88597", &kIso7},
    {"iso_8859-7", &kIso7},
    {"iso_8859-7:1987", &kIso7},
    {"sun_eu_greek", &kIso7},
    {"csiso88598e", &kIso8},
    {"csisolatinhebrew", &kIso8},
    {"hebrew", &kIso8},
    {"iso-8859-8", &kIso8},
    {"iso-8859-8-e", &kIso8},
    {"iso-ir-138", &kIso8},
    {"iso8859-8", &kIso8},
    {"iso88598", &kIso8},
    {"iso_8859-8", &kIso8},
    {"iso_8859-8:1988", &kIso8},
    {"visual", &kIso8},
    {"csiso88598i", &kIso8I},
    {"iso-8859-8-i", &kIso8I},
    {"logical", &kIso8I},
    {"csisolatin6", &kIso10},
    {"iso-8859-10", &kIso10},
    {"iso-ir-157", &kIso10},
    {"iso8859-10", &kIso10},
    {"iso885910", &kIso10},
    {"l6", &kIso10},
    {"latin6", &kIso10},
    {"iso-8859-13", &kIso13},
    {"iso8859-13", &kIso13},
    {"iso885913", &kIso13},
    {"iso-8859-14", &kIso14},
    {"iso8859-14", &kIso14},
    {"iso885914", &kIso14},
    {"csisolatin9", &kIso15},
    {"iso-8859-15", &kIso15},
    {"iso8859-15", &kIso15},
    {"iso885915", &kIso15},
    {"iso_8859-15", &kIso15},
    {"l9", &kIso15},
    {"cskoi8r", &kKoi8R},
    {"koi", &kKoi8R},
    {"koi8", &kKoi8R},
    {"koi8-r", &kKoi8R},
    {"koi8_r", &kKoi8R},
    {"koi8-ru", &kKoi8U},
    {"koi8-u", &kKoi8U},
    {"csmacintosh", &kMac},
    {"mac", &kMac},
    {"macintosh", &kMac},
    {"x-mac-roman", &kMac},
    {"dos-874", &kWin874},
    {"iso-8859-11", &kWin874},
    {"iso8859-11", &kWin874},
    {"iso885911", &kWin874},
    {"tis-620", &kWin874},
    {"windows-874", &kWin874},
    {"cp1250", &kWin1250},
    {"windows-1250", &kWin1250},
    {"x-cp1250", &kWin1250},
    {"cp1251", &kWin1251},
    {"windows-1251", &kWin1251},
    {"x-cp1251", &kWin1251},
    {"ansi_x3.4-1968", &kWin1252},
    {"ascii", &kWin1252},
    {"cp1252", &kWin1252},
    {"cp819", &kWin1252},
    {"csisolatin1", &kWin1252},
    {"ibm819", &kWin1252},
    {"iso-8859-1", &kWin1252},
    {"iso-ir-100", &kWin1252},
    {"iso8859-1", &kWin1252},
    {"iso88591", &kWin1252},
    {"iso_8859-1", &kWin1252},
    {"iso_8859-1:1987", &kWin1252},
    {"l1", &kWin1252},
    {"latin1", &kWin1252},
    {"us-ascii", &kWin1252},
    {"windows-1252", &kWin1252},
    {"x-cp1252", &kWin1252},
    {"cp1253", &kWin1253},
    {"windows-1253", &kWin1253},
    {"x-cp1253", &kWin1253},
    {"cp1254", &kWin1254},
    {"csisolatin5", &kWin1254},
    {"iso-8859-9", &kWin1254},
    {"iso-ir-148", &kWin1254},
    {"iso8859-9", &kWin1254},
    {"iso88599", &kWin1254},
    {"iso_8859-9", &kWin1254},
    {"iso_8859-9:1989", &kWin1254},
    {"l5", &kWin1254},
    {"latin5", &kWin1254},
    {"windows-1254", &kWin1254},
    {"x-cp1254", &kWin1254},
    {"cp1255", &kWin1255},
    {"windows-1255", &kWin1255},
    {"x-cp1255", &kWin1255},
    {"cp1256", &kWin1256},
    {"windows-1256", &kWin1256},
    {"x-cp1256", &kWin1256},
    {"cp1257", &kWin1257},
    {"windows-1257", &kWin1257},
    {"x-cp1257", &kWin1257},
    {"cp1258", &kWin1258},
    {"windows-1258", &kWin1258},
    {"x-cp1258", &kWin1258},
    {"x-mac-cyrillic", &kMacCyrillic},
    {"x-mac-ukrainian", &kMacCyrillic},
    {"chinese", &kGbk},
    {"csgb2312", &kGbk},
    {"csiso58gb231280", &kGbk},
    {"gb2312", &kGbk},
    {"gb_2312", &kGbk},
    {"gb_2312-80", &kGbk},
    {"gbk", &kGbk},
    {"iso-ir-58", &kGbk},
    {"x-gbk", &kGbk},
    {"gb18030", &kGb18030},
    {"big5", &kBig5},
    {"big5-hkscs", &kBig5},
    {"cn-big5", &kBig5},
    {"csbig5", &kBig5},
    {"x-x-big5", &kBig5},
    {"cseucpkdfmtjapanese", &kEucJp},
    {"euc-jp", &kEucJp},
    {"x-euc-jp", &kEucJp},
    {"csiso2022jp", &kIso2022Jp},
    {"iso-2022-jp", &kIso2022Jp},
    {"csshiftjis", &kShiftJis},
    {"ms932", &kShiftJis},
    {"ms_kanji", &kShiftJis},
    {"shift-jis", &kShiftJis},
    {"shift_jis", &kShiftJis},
    {"sjis", &kShiftJis},
    {"windows-31j", &kShiftJis},
    {"x-sjis", &kShiftJis},
    {"cseuckr", &kEucKr},
    {"csksc56011987", &kEucKr},
    {"euc-kr", &kEucKr},
    {"iso-ir-149", &kEucKr},
    {"korean", &kEucKr},
    {"ks_c_5601-1987", &kEucKr},
    {"ks_c_5601-1989", &kEucKr},
    {"ksc5601", &kEucKr},
    {"ksc_5601", &kEucKr},
    {"windows-949", &kEucKr},
    {"unicodefffe", &kUtf16Be},
    {"utf-16be", &kUtf16Be},
    {"csunicode", &kUtf16Le},
    {"iso-10646-ucs-2", &kUtf16Le},
    {"ucs-2", &kUtf16Le},
    {"unicode", &kUtf16Le},
    {"unicodefeff", &kUtf16Le},
    {"utf-16", &kUtf16Le},
    {"utf-16le", &kUtf16Le},
    {"x-user-defined", &kUserDefined},
};

// Kept by hand beside kLabels, and neither is built from the other: a new encoding needs an entry
// here to be listed and at least one label to be found.
const Encoding* const kAll[] = {
    &kUtf8,    &kIbm866,  &kIso2,        &kIso3,    &kIso4,      &kIso5,     &kIso6,
    &kIso7,    &kIso8,    &kIso8I,       &kIso10,   &kIso13,     &kIso14,    &kIso15,
    &kKoi8R,   &kKoi8U,   &kMac,         &kWin874,  &kWin1250,   &kWin1251,  &kWin1252,
    &kWin1253, &kWin1254, &kWin1255,     &kWin1256, &kWin1257,   &kWin1258,  &kMacCyrillic,
    &kGbk,     &kGb18030, &kBig5,        &kEucJp,   &kIso2022Jp, &kShiftJis, &kEucKr,
    &kUtf16Be, &kUtf16Le, &kUserDefined,
};

// Each entry must be a label that encoding() finds, in any case. The round-trip test runs through
// this list and adds a euro sign to its text unless it has a sample for that label, so a new
// encoding without the euro needs a sample there.
const std::string_view kMenu[] = {"UTF-8",  "GBK",    "gb18030",  "Big5",     "Shift_JIS",
                                  "EUC-JP", "EUC-KR", "UTF-16LE", "UTF-16BE", "windows-1252"};

// Vertical tab is not in the set, unlike in std::isspace, and the locale plays no part.
bool ascii_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace

// Trims, lowers and then looks for an exact match: " Latin1\n" becomes "latin1" and gives
// kWin1252. The pointer refers to a constant that lives as long as the program, so callers may
// keep it and compare it by address.
const Encoding* encoding(std::string_view label) {
  while (!label.empty() && ascii_space(label.front())) label.remove_prefix(1);
  while (!label.empty() && ascii_space(label.back())) label.remove_suffix(1);
  // A copy, because the view refers to the caller's characters, which must not change. Only A to Z
  // are lowered below; bytes of other characters stay as they are and match no label.
  std::string lower(label);
  for (auto& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& l : kLabels)
    if (l.label == lower) return l.encoding;
  // An unknown label, or one of nothing but white space, gives null. guess() counts on this to try
  // its aliases and then its fallback, while other callers must check.
  return nullptr;
}

// The span points at the constant table itself, so it stays valid for the whole run and nobody has
// to free it.
std::span<const Encoding* const> all_encodings() { return kAll; }

std::span<const std::string_view> menu_labels() { return kMenu; }

// Gives the same object that the label "utf-8" finds, so its address can be compared with a
// looked-up or chosen encoding, as decode() does for the UTF-8 mark.
const Encoding& utf8() { return kUtf8; }

}  // namespace tarnwick::session::textfile
