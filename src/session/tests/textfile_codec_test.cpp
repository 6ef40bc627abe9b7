// Remote text files to editable text and back: marks, guesses, chosen encodings, line endings,
// the read-only reasons, the encoders and their refusals, and the label lookup.

#include <gtest/gtest.h>

#include <string>

#include "session/textfile/codec.hpp"

namespace tarnwick::session::textfile {
namespace {

using namespace std::string_literals;

// Throws on an unknown label, so a misspelt case fails loudly; a null pointer passed on to decode
// would mean "decide from the content" and test something else. The reference has a stable
// identity: tests below compare its address with the pointer decode returns.
const Encoding& named(std::string_view label) {
  const auto* e = encoding(label);
  if (!e) throw std::runtime_error("no encoding " + std::string(label));
  return *e;
}

// Bytes as spaced pairs, so that a failed comparison shows zero bytes and broken sequences that
// raw output would hide. The loop variable is unsigned because both halves index the digit table:
// 0xC3 gives 12 and 3, "C3", where a negative char would index before its start.
std::string hex(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    static const char* digits = "0123456789ABCDEF";
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(TextfileDecode, MarksChoicesLineEndingsAndReadOnlyReasons) {
  struct Case {
    const char* name;
    // Two habits of the literals matter when adding rows. The s suffix keeps zero bytes, since a
    // plain literal would end the string at the first one. Literals are split after a hex escape
    // when a letter from a to f follows, because the escape would otherwise take that letter in as
    // another digit.
    std::string bytes;
    const char* chosen;  // none: decided from the content
    std::string text;
    const char* encoding;
    // The mark counts only when it belongs to the encoding in use; read as windows-1252, EF BB BF
    // is three characters of text and bom stays false. For crlf the majority decides: two CR LF
    // against one LF is true, one against one is false, and a lone CR stays in the text and has no
    // vote.
    bool bom, crlf;
    // Zero is looked for as a character, not as a byte, so UTF-16 "ab" with its two zero bytes
    // stays editable. Where a text has both a zero and an invalid byte, Binary is the reason
    // expected, not Undecodable.
    std::optional<ReadOnly> read_only;
  } cases[] = {
      {"empty", "", nullptr, "", "UTF-8", false, false, {}},
      {"ascii", "plain", nullptr, "plain", "UTF-8", false, false, {}},
      {"utf-8", "caf\xC3\xA9", nullptr, "caf\xC3\xA9", "UTF-8", false, false, {}},
      {"utf-16le mark alone", "\xFF\xFE", nullptr, "", "UTF-16LE", true, false, {}},
      {"utf-16be mark and text", "\xFE\xFF\x00h\x00i"s, nullptr, "hi", "UTF-16BE", true, false, {}},
      {"utf-8 mark",
       "\xEF\xBB\xBF"
       "A",
       nullptr,
       "A",
       "UTF-8",
       true,
       false,
       {}},
      {"utf-8 mark, utf-8 chosen",
       "\xEF\xBB\xBF"
       "A",
       "UTF-8",
       "A",
       "UTF-8",
       true,
       false,
       {}},
      {"utf-8 mark read as windows-1252",
       "\xEF\xBB\xBF"
       "A",
       "windows-1252",
       "\xC3\xAF\xC2\xBB\xC2\xBF"
       "A",
       "windows-1252",
       false,
       false,
       {}},
      {"a chosen encoding beats the utf-16 mark",
       "\xFF\xFE"
       "ab",
       "windows-1252",
       "\xC3\xBF\xC3\xBE"
       "ab",
       "windows-1252",
       false,
       false,
       {}},
      {"two CRLF, one LF", "a\r\nb\r\nc\n", nullptr, "a\nb\nc\n", "UTF-8", false, true, {}},
      {"one each is a tie", "a\r\nb\nc", nullptr, "a\nb\nc", "UTF-8", false, false, {}},
      {"a lone CR stays", "a\rb\r\nc", nullptr, "a\rb\nc", "UTF-8", false, true, {}},
      {"CR CR LF keeps the first CR", "a\r\r\n", nullptr, "a\r\n", "UTF-8", false, true, {}},
      {"zero byte in utf-8", "a\0b"s, nullptr, "a\0b"s, "UTF-8", false, false, ReadOnly::Binary},
      {"zero bytes in utf-16 are text",
       "\xFF\xFE"
       "a\0b\0"s,
       nullptr,
       "ab",
       "UTF-16LE",
       true,
       false,
       {}},
      {"invalid in the chosen encoding", "ok\xFF", "UTF-8", "ok\xEF\xBF\xBD", "UTF-8", false, false,
       ReadOnly::Undecodable},
      {"invalid and a zero byte", "\0\xFF"s, "UTF-8", "\0\xEF\xBF\xBD"s, "UTF-8", false, false,
       ReadOnly::Binary},
      {"unpaired surrogate",
       "\x00\xD8"
       "a\x00"s,
       "UTF-16LE",
       "\xEF\xBF\xBD"
       "a",
       "UTF-16LE", false, false, ReadOnly::Undecodable},
      {"odd last byte of utf-16", "a\0b"s, "UTF-16LE", "a\xEF\xBF\xBD", "UTF-16LE", false, false,
       ReadOnly::Undecodable},
      {"utf-16 pair",
       "\x34\xD8\x1E\xDD",
       "UTF-16LE",
       "\xF0\x9D\x84\x9E",
       "UTF-16LE",
       false,
       false,
       {}},
      {"windows-1252 reads every byte",
       "\x80\x81\x9F\xFF",
       "windows-1252",
       "\xE2\x82\xAC\xC2\x81\xC5\xB8\xC3\xBF",
       "windows-1252",
       false,
       false,
       {}},
      {"gbk", "\xD6\xD0\xCE\xC4", "GBK", "\xE4\xB8\xAD\xE6\x96\x87", "GBK", false, false, {}},
      {"gbk reads 0x80 as the euro sign", "\x80", "GBK", "\xE2\x82\xAC", "GBK", false, false, {}},
      {"shift_jis",
       "\x93\xFA\x96\x7B",
       "Shift_JIS",
       "\xE6\x97\xA5\xE6\x9C\xAC",
       "Shift_JIS",
       false,
       false,
       {}},
      {"a truncated double-byte character", "\xD6", "GBK", "\xEF\xBF\xBD", "GBK", false, false,
       ReadOnly::Undecodable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With a null pointer the content decides, by mark, valid UTF-8 or a guess; a given encoding
    // is used even against a mark of another one.
    auto d = decode(c.bytes, c.chosen ? &named(c.chosen) : nullptr);
    EXPECT_EQ(hex(d.text), hex(c.text));
    ASSERT_NE(d.encoding, nullptr);
    EXPECT_EQ(d.encoding->name, c.encoding);
    EXPECT_EQ(d.bom, c.bom);
    EXPECT_EQ(d.crlf, c.crlf);
    EXPECT_EQ(d.read_only, c.read_only);
  }
  // One byte has no mark and is not UTF-8: the detector decides, and whatever it names is an
  // encoding of the table.
  auto one = decode("\xFF");
  ASSERT_NE(one.encoding, nullptr);
  EXPECT_FALSE(one.bom);
  // Compares addresses, not names: looking up the reported name must lead back to the very same
  // table entry.
  EXPECT_EQ(encoding(one.encoding->name), one.encoding);
}

TEST(TextfileEncode, EndingsMarksAndTheFirstCharacterThatDoesNotFit) {
  struct Case {
    const char* name;
    std::string text;
    const char* encoding;
    // Both are requests to the encoder. A mark is written for the UTF encodings here and dropped
    // for windows-1252 and GBK. With crlf each LF gains a CR whatever precedes it, so "a\r\nb"
    // becomes "a\r\r\nb", which decode turns back into "a\r\nb". In UTF-16 the added CR is a full
    // two-byte unit, 00 0D 00 0A in big-endian order.
    bool bom, crlf;
    std::optional<std::string> bytes;  // none: refused
    // Read only for refused rows, and it names the first character that does not fit: in the
    // Shift_JIS row the hangul U+D55C stands before the snowman U+2603, so the hangul is reported.
    char32_t unmappable = 0;
  } cases[] = {
      {"crlf", "a\nb", "UTF-8", false, true, "a\r\nb"},
      {"a CR in the text is not doubled", "a\r\nb", "UTF-8", false, true, "a\r\r\nb"},
      {"utf-16be with a mark", "a\nb", "UTF-16BE", true, true,
       "\xFE\xFF\x00\x61\x00\x0D\x00\x0A\x00\x62"s},
      {"utf-16le with a mark", "a", "UTF-16LE", true, false, "\xFF\xFE\x61\x00"s},
      {"utf-16le without one", "a", "UTF-16LE", false, false, "\x61\x00"s},
      {"utf-16 surrogate pair", "\xF0\x9D\x84\x9E", "UTF-16LE", false, false, "\x34\xD8\x1E\xDD"},
      {"utf-8 mark", "A", "UTF-8", true, false,
       "\xEF\xBB\xBF"
       "A"},
      {"no mark for windows-1252", "A", "windows-1252", true, false, "A"},
      {"no mark for gbk", "A", "GBK", true, false, "A"},
      {"windows-1252 euro and C1", "\xE2\x82\xAC\xC2\x81", "windows-1252", false, false,
       "\x80\x81"},
      {"windows-1252 refuses the snowman", "na\xC3\xAFve \xE2\x98\x83", "windows-1252", false,
       false, std::nullopt, U'\u2603'},
      {"shift_jis refuses the first hangul", "\xE6\x97\xA5 \xED\x95\x9C \xE2\x98\x83", "Shift_JIS",
       false, false, std::nullopt, U'\uD55C'},
      {"gbk refuses a character gb18030 has", "\xE4\xB8\xAD \xE2\x98\x83", "GBK", false, false,
       std::nullopt, U'\u2603'},
      {"euc-kr", "\xED\x95\x9C", "EUC-KR", false, false, "\xC7\xD1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = encode(c.text, named(c.encoding), c.bom, c.crlf);
    if (c.bytes) {
      // The cast makes the character stream as a number, which std::hex then prints as its code
      // point.
      ASSERT_TRUE(r) << "refused U+" << std::hex << unsigned(r.error().ch);
      EXPECT_EQ(hex(*r), hex(*c.bytes));
    } else {
      ASSERT_FALSE(r) << hex(*r);
      EXPECT_EQ(unsigned(r.error().ch), unsigned(c.unmappable));
    }
  }
}

TEST(TextfileEncode, EveryMenuEncodingRoundTripsItsOwnScript) {
  struct Case {
    const char* encoding;
    // Each text ends in a line feed, and the loop below needs it: without a line ending the
    // encoder would write no CR LF, and decode could not report crlf as true.
    const char* text;
  } cases[] = {
      {"UTF-8", "mixed \xE4\xB8\xAD \xED\x95\x9C \xF0\x9F\x98\x80\n"},
      {"GBK", "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B\xE8\xAF\x95\xEF\xBC\x8C\xE2\x82\xAC\n"},
      {"gb18030", "\xE4\xB8\xAD \xE2\x98\x83 \xF0\x9F\x98\x80\n"},
      {"Big5", "\xE7\xB9\x81\xE9\xAB\x94\xE4\xB8\xAD\xE6\x96\x87\n"},
      {"Shift_JIS", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\x8B\xE3\x81\xAA\xEF\xBD\xB6\n"},
      {"EUC-JP", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\x8B\xE3\x81\xAA\n"},
      {"EUC-KR", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4\n"},
      {"UTF-16LE", "\xF0\x9F\x98\x80 \xE4\xB8\xAD\n"},
      {"UTF-16BE", "\xF0\x9F\x98\x80 \xE4\xB8\xAD\n"},
      {"windows-1252", "na\xC3\xAFve \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D\n"},
  };
  // Has to hold before the loop, which uses one index for both this table and the menu. A new menu
  // entry therefore needs a row here, at the same position.
  ASSERT_EQ(std::size(cases), menu_labels().size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.encoding);
    EXPECT_EQ(menu_labels()[i], c.encoding) << "the menu's order";
    for (bool crlf : {false, true}) {
      auto bytes = encode(c.text, named(c.encoding), false, crlf);
      ASSERT_TRUE(bytes) << "refused U+" << std::hex << unsigned(bytes.error().ch);
      // The encoding is named because no mark was written; the round trip must not depend on a
      // guess.
      auto back = decode(*bytes, &named(c.encoding));
      EXPECT_EQ(hex(back.text), hex(c.text));
      EXPECT_EQ(back.crlf, crlf);
      EXPECT_FALSE(back.read_only);
    }
  }
}

TEST(TextfileEncode, EveryEncodingOfTheTableHasItsConverters) {
  // Plain ASCII is enough here: it fits every encoding, so a refusal or a changed text points at a
  // missing or mismatched converter rather than at an unsuitable sample.
  for (const auto* e : all_encodings()) {
    SCOPED_TRACE(std::string(e->name));
    EXPECT_EQ(encoding(e->name), e) << "the canonical name is a label of its own";
    auto bytes = encode("plain text\n", *e, false, false);
    ASSERT_TRUE(bytes);
    auto back = decode(*bytes, e);
    EXPECT_EQ(back.text, "plain text\n");
    EXPECT_FALSE(back.read_only);
  }
}

TEST(TextfileEncode, WindowsCodePage1252ReadsAndWritesEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  auto d = decode(all, &named("windows-1252"));
  // This alone does not show that every byte was readable, since a zero also outranks an
  // undecodable byte. The comparison of the re-encoded bytes shows it: a replacement character
  // would not come back as the byte it stood for. The read-only reason does not keep the text from
  // being encoded.
  EXPECT_EQ(d.read_only, ReadOnly::Binary) << "byte 0 is there";
  // Decoding turned CR LF into LF: 0x0D 0x0A are not adjacent here, so nothing was joined.
  auto back = encode(d.text, named("windows-1252"), false, false);
  ASSERT_TRUE(back);
  EXPECT_EQ(hex(*back), hex(all));
}

TEST(TextfileDecode, TheDetectorTellsEastAsianTexts) {
  struct Case {
    const char* written_as;
    // Differs from the encoding written only in the first row: gb18030 extends GBK, so it reads
    // these bytes to the same text.
    const char* guessed;  // a WHATWG encoding that reads the bytes as written
    const char* text;
  } cases[] = {
      {"GBK", "gb18030",
       "这是一段用于测试字符编码检测的中文文本。我们希望检测器能够正确地识别出它的编码方式，"
       "无论是在服务器上还是在本地。今天天气很好，我们去公园散步吧。"},
      {"Big5", "Big5",
       "這是一段用於測試字元編碼偵測的中文文字。我們希望偵測器能夠正確地辨識出它的編碼方式。"
       "今天天氣很好，我們去公園散步吧。"},
      {"Shift_JIS", "Shift_JIS",
       "これは文字コードの判定を試すための日本語の文章です。検出器が正しく符号化方式を"
       "見分けられることを願っています。今日は天気が良いので公園を散歩しましょう。"},
      {"EUC-KR", "EUC-KR",
       "이것은 문자 인코딩 감지를 시험하기 위한 한국어 문장입니다. 감지기가 인코딩 방식을 "
       "올바르게 알아낼 수 있기를 바랍니다. 오늘은 날씨가 좋으니 공원을 산책합시다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written_as);
    auto bytes = encode(c.text, named(c.written_as), false, false);
    ASSERT_TRUE(bytes);
    // Neither a chosen nor a preferred encoding is given, so the result rests on the detector; the
    // samples are whole sentences to give it enough to go by.
    auto d = decode(*bytes);
    ASSERT_NE(d.encoding, nullptr);
    EXPECT_EQ(d.encoding->name, c.guessed);
    EXPECT_EQ(d.text, c.text);
    EXPECT_FALSE(d.read_only);
  }
}

TEST(TextfileDecode, AShortEastAsianTextIsReadInTheInterfacesOwnEncoding) {
  // Each of these is guessed as a single-byte encoding by the detector alone.
  struct Case {
    const char* language;
    const char* encoding;
    std::string text;
  } cases[] = {
      {"zh-CN", "GBK", "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B\xE8\xAF\x95\n"},   // 中文测试
      {"zh-TW", "Big5", "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB8\xAC\xE8\xA9\xA6\n"},  // 中文測試
      {"ja", "Shift_JIS", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n"},            // 日本語
      {"ko", "EUC-KR", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4\n"},               // 한국어
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    auto bytes = encode(c.text, named(c.encoding), false, false);
    ASSERT_TRUE(bytes);
    auto alone = decode(*bytes);
    // Guards the premise of the case. If the detector found the encoding without help, the next
    // decode would pass even with the preference ignored. The samples are short for that reason:
    // four characters and a line feed make 9 bytes in GBK.
    EXPECT_NE(alone.encoding, &named(c.encoding)) << "the detector is not enough here";
    // The second argument stays null, as the preference is weaker than a choice: it can replace a
    // guess but does not force a reading that fails.
    auto d = decode(*bytes, nullptr, preferred_for(c.language));
    EXPECT_EQ(d.encoding, &named(c.encoding)) << d.encoding->name;
    EXPECT_EQ(d.text, c.text);
    EXPECT_FALSE(d.read_only);
    // English brings no preference that changes the result, so the guess made without one must
    // stand.
    EXPECT_EQ(decode(*bytes, nullptr, preferred_for("en")).encoding, alone.encoding);
  }
  // A text the preferred encoding cannot read keeps the guess: Latin-1 café with a space.
  auto latin = decode("caf\xE9 au lait\n", nullptr, preferred_for("zh-CN"));
  // 0xE9 can start a GBK pair, but the space 0x20 after it cannot end one, so the preferred
  // reading fails. The expected name is the unaided guess, not a fixed one, which keeps the test
  // independent of what the detector picks.
  EXPECT_EQ(latin.encoding->name, decode("caf\xE9 au lait\n").encoding->name);
}

// Space is trimmed at the ends only, so "utf 8" stays unknown. Several labels share an entry:
// "us-ascii" and "Latin1" both give windows-1252, and "utf-16" without a byte order gives the
// little-endian one.
TEST(TextfileLabels, TheLookupIgnoresCaseAndSurroundingSpace) {
  struct Case {
    const char* label;
    const char* name;  // none: unknown
  } cases[] = {
      {" utf-8 \t", "UTF-8"},
      {"UTF8", "UTF-8"},
      {"\nLatin1\f", "windows-1252"},
      {"us-ascii", "windows-1252"},
      {"gb2312", "GBK"},
      {"SJIS", "Shift_JIS"},
      {"ks_c_5601-1987", "EUC-KR"},
      {"utf-16", "UTF-16LE"},
      {"big5-hkscs", "Big5"},
      {"utf 8", nullptr},
      {"no-such-encoding", nullptr},
      {"", nullptr},
      {"\xC2\xA0utf-8", nullptr},  // a no-break space is not ASCII white space
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto* e = encoding(c.label);
    // A null name means the lookup must fail; the loop moves on here because there is no entry
    // whose name could be read.
    if (!c.name) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, c.name);
  }
  for (auto label : menu_labels()) {
    ASSERT_NE(encoding(label), nullptr) << label;
    // Menu labels must be canonical names, not mere aliases, so that the name decode reports can
    // be matched with a menu entry.
    EXPECT_EQ(encoding(label)->name, label);
  }
}

}  // namespace
}  // namespace tarnwick::session::textfile
