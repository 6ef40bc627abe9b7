// The text of vault.json: exact pretty and compact forms, and every refusal of the reader.

#include <gtest/gtest.h>

#include "vault/file_format.hpp"

namespace tarnwick::vault {
namespace {

B64 filled(std::size_t n, std::uint8_t b) { return B64{std::vector<std::uint8_t>(n, b)}; }

FileV1 fresh_record() {
  FileV1 f;
  f.format = "tarnwick-vault";
  f.version = 1;
  f.vault_id = filled(16, 0x01);
  f.kdf = KdfParams{"argon2id", 65536, 3, 4, filled(16, 0x02)};
  f.device_key = false;
  f.slots = {Slot{"master-password", {"password"}, filled(24, 0x03), filled(48, 0x04)}};
  f.mac = filled(32, 0x05);
  return f;
}

const std::string kFreshText =
    "{\n"
    "  \"format\": \"tarnwick-vault\",\n"
    "  \"version\": 1,\n"
    "  \"vault_id\": \"AQEBAQEBAQEBAQEBAQEBAQ==\",\n"
    "  \"kdf\": {\n"
    "    \"alg\": \"argon2id\",\n"
    "    \"m_kib\": 65536,\n"
    "    \"t\": 3,\n"
    "    \"p\": 4,\n"
    "    \"salt\": \"AgICAgICAgICAgICAgICAg==\"\n"
    "  },\n"
    "  \"device_key\": false,\n"
    "  \"slots\": [\n"
    "    {\n"
    "      \"kind\": \"master-password\",\n"
    "      \"factors\": [\n"
    "        \"password\"\n"
    "      ],\n"
    "      \"nonce\": \"AwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMD\",\n"
    "      \"wrapped\": \"BAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE\"\n"
    "    }\n"
    "  ],\n"
    "  \"entries\": {},\n"
    "  \"mac\": \"BQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQU=\"\n"
    "}";

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(FileText, FreshVaultIsWrittenExactly) { EXPECT_EQ(fresh_record().serialize(), kFreshText); }

TEST(FileText, EntriesAreSortedByBytesAndEscapedInBothForms) {
  FileV1 f = fresh_record();
  f.entries["b"] = Entry{filled(24, 0x06), filled(17, 0x07)};
  f.entries["Z\"\\\t\x01/\x7f"] = Entry{filled(24, 0x08), {}};
  f.entries["\xc3\xa9t\xc3\xa9"] = Entry{filled(24, 0x09), filled(16, 0x0a)};
  const std::string pretty = f.serialize();
  const std::string entries_part =
      "  \"entries\": {\n"
      "    \"Z\\\"\\\\\\t\\u0001/\x7f\": {\n"
      "      \"nonce\": \"CAgICAgICAgICAgICAgICAgICAgICAgI\",\n"
      "      \"ct\": \"\"\n"
      "    },\n"
      "    \"b\": {\n"
      "      \"nonce\": \"BgYGBgYGBgYGBgYGBgYGBgYGBgYGBgYG\",\n"
      "      \"ct\": \"BwcHBwcHBwcHBwcHBwcHBwc=\"\n"
      "    },\n"
      "    \"\xc3\xa9t\xc3\xa9\": {\n"
      "      \"nonce\": \"CQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJ\",\n"
      "      \"ct\": \"CgoKCgoKCgoKCgoKCgoKCg==\"\n"
      "    }\n"
      "  },\n";
  EXPECT_NE(pretty.find(entries_part), std::string::npos) << pretty;

  auto back = FileV1::parse(pretty);
  ASSERT_TRUE(back.ok()) << back.error().text();
  EXPECT_EQ(*back, f);
}

TEST(MacInput, CompactFormWithEmptyMac) {
  FileV1 f = fresh_record();
  f.entries["a\nb"] = Entry{filled(1, 0xff), filled(2, 0xfe)};
  EXPECT_EQ(
      f.mac_input(),
      "{\"format\":\"tarnwick-vault\",\"version\":1,\"vault_id\":\"AQEBAQEBAQEBAQEBAQEBAQ==\","
      "\"kdf\":{\"alg\":\"argon2id\",\"m_kib\":65536,\"t\":3,\"p\":4,"
      "\"salt\":\"AgICAgICAgICAgICAgICAg==\"},\"device_key\":false,"
      "\"slots\":[{\"kind\":\"master-password\",\"factors\":[\"password\"],"
      "\"nonce\":\"AwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMD\","
      "\"wrapped\":\"BAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE\"}],"
      "\"entries\":{\"a\\nb\":{\"nonce\":\"/w==\",\"ct\":\"/v4=\"}},\"mac\":\"\"}");
  FileV1 empty = fresh_record();
  empty.slots.clear();
  EXPECT_NE(empty.mac_input().find("\"slots\":[],"), std::string::npos);
  EXPECT_NE(empty.mac_input().find("\"entries\":{},"), std::string::npos);
}

TEST(FileText, OtherLayoutsReadToTheSameRecord) {
  const FileV1 want = fresh_record();
  std::string compact;
  for (char c : kFreshText)
    if (c != ' ' && c != '\n') compact += c;
  const std::string reordered =
      "{\"mac\":\"BQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQU=\",\"entries\":{},"
      "\"slots\":[{\"wrapped\":"
      "\"BAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE\","
      "\"nonce\":\"AwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMD\",\"factors\":[\"password\"],"
      "\"kind\":\"master-password\"}],\"device_key\":false,"
      "\"kdf\":{\"salt\":\"AgICAgICAgICAgICAgICAg==\",\"p\":4,\"t\":3,\"m_kib\":65536,"
      "\"alg\":\"argon2id\"},\"vault_id\":\"AQEBAQEBAQEBAQEBAQEBAQ==\",\"version\":1,"
      "\"format\":\"tarnwick-vault\"}\r\n\t ";
  std::string extra =
      replaced(kFreshText, "\"version\": 1,", "\"version\": 1, \"x\": [1, {\"y\": null}],");
  extra = replaced(extra, "\"t\": 3,", "\"t\": 3, \"future\": 2.5e3,");
  extra = replaced(extra, "\"kind\":", "\"note\": \"hi\", \"kind\":");
  std::string with_entry = replaced(extra, "\"entries\": {}",
                                    "\"entries\": {\"k\": {\"ct\": \"\", \"extra\": true, "
                                    "\"nonce\": \"\"}}");
  for (const auto& text : {compact, reordered, extra}) {
    auto r = FileV1::parse(text);
    ASSERT_TRUE(r.ok()) << r.error().text() << "\n" << text;
    EXPECT_EQ(*r, want);
  }
  auto r = FileV1::parse(with_entry);
  ASSERT_TRUE(r.ok()) << r.error().text();
  EXPECT_EQ(r->entries.size(), 1u);
  EXPECT_EQ(r->serialize().find("extra"), std::string::npos) << "unknown members are not kept";
}

TEST(FileText, RepeatedEntryNameKeepsTheLaterOne) {
  std::string text = replaced(kFreshText, "\"entries\": {}",
                              "\"entries\": {\"k\": {\"nonce\": \"AA==\", \"ct\": \"\"}, "
                              "\"k\": {\"nonce\": \"AQ==\", \"ct\": \"\"}}");
  auto r = FileV1::parse(text);
  ASSERT_TRUE(r.ok()) << r.error().text();
  ASSERT_EQ(r->entries.size(), 1u);
  EXPECT_EQ(r->entries.at("k").nonce.bytes, std::vector<std::uint8_t>{1});
}

TEST(FileText, ShortMacStillReads) {
  auto r = FileV1::parse(replaced(kFreshText, "BQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQU=",
                                  "BQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQ=="));
  ASSERT_TRUE(r.ok()) << r.error().text();
  EXPECT_EQ(r->mac.bytes.size(), 31u);
}

struct Refusal {
  const char* name;
  std::string text;
  Error::Kind kind;
  std::string message;  // the whole display text, or its beginning when it ends with "…"
};

TEST(FileText, RefusalsNameTheProblemAndWhere) {
  const std::string& t = kFreshText;
  const Refusal cases[] = {
      {"newer version, other members in any shape",
       replaced(replaced(t, "\"version\": 1", "\"version\": 2"), "\"slots\": [",
                "\"slots\": \"no\", \"s\": ["),
       Error::TooNew, "vault file is of format version 2, from a newer Tarnwick Terminal"},
      {"newer version of another format",
       replaced(replaced(t, "\"version\": 1", "\"version\": 2"), "\"tarnwick-vault\"", "\"other\""),
       Error::Invalid, "vault file is not valid: not an Tarnwick Terminal vault"},
      {"format differs only in case", replaced(t, "\"tarnwick-vault\"", "\"Tarnwick-vault\""),
       Error::Invalid, "vault file is not valid: not an Tarnwick Terminal vault"},
      {"version twice", replaced(t, "\"version\": 1", "\"version\": 2, \"version\": 2"),
       Error::Invalid, "vault file is not valid: duplicate field `version` at line 3 column 25"},
      {"version as text", replaced(t, "\"version\": 1", "\"version\": \"1\""), Error::Invalid,
       "vault file is not valid: invalid type: string, expected an unsigned 32-bit integer at line "
       "3 column 16"},
      {"version 0", replaced(t, "\"version\": 1", "\"version\": 0"), Error::Invalid,
       "vault file is not valid: unsupported version 0"},
      {"kdf spelled otherwise", replaced(t, "\"argon2id\"", "\"Argon2id\""), Error::Invalid,
       "vault file is not valid: unsupported kdf Argon2id"},
      {"missing device_key", replaced(t, "  \"device_key\": false,\n", ""), Error::Invalid,
       "vault file is not valid: missing field `device_key` at line 24 column 1"},
      {"missing salt", replaced(t, ",\n    \"salt\": \"AgICAgICAgICAgICAgICAg==\"", ""),
       Error::Invalid, "vault file is not valid: missing field `salt` at line 10 column 3"},
      {"slots twice", replaced(t, "  \"slots\": [\n", "  \"slots\": [],\n  \"slots\": [\n"),
       Error::Invalid, "vault file is not valid: duplicate field `slots` at line 14 column 9"},
      {"trailing text", t + "x", Error::Invalid,
       "vault file is not valid: trailing characters at line 25 column 2"},
      {"byte-order mark", "\xef\xbb\xbf" + t, Error::Invalid,
       "vault file is not valid: expected value at line 1 column 1"},
      {"cut short", t.substr(0, 40), Error::Invalid, "vault file is not valid: EOF while parsing…"},
      {"not an object", "[1]", Error::Invalid,
       "vault file is not valid: invalid type: sequence, expected struct FileV1 at line 1 column "
       "3"},
      {"kdf not an object", replaced(t, "\"kdf\": {", "\"kdf\": 5, \"k\": {"), Error::Invalid,
       "vault file is not valid: invalid type: integer `5`, expected struct KdfParams…"},
      {"slot as an array", replaced(t, "\"slots\": [\n    {", "\"slots\": [[], \n    {"),
       Error::Invalid, "vault file is not valid: invalid type: sequence, expected struct Slot…"},
      {"slots not an array", replaced(t, "\"slots\": [", "\"slots\": {}, \"s\": ["), Error::Invalid,
       "vault file is not valid: invalid type: map, expected a sequence…"},
      {"factors not strings", replaced(t, "\"password\"\n", "true\n"), Error::Invalid,
       "vault file is not valid: invalid type: boolean `true`, expected a string…"},
      {"entries not a map", replaced(t, "\"entries\": {}", "\"entries\": []"), Error::Invalid,
       "vault file is not valid: invalid type: sequence, expected a map…"},
      {"entry not an object", replaced(t, "\"entries\": {}", "\"entries\": {\"a\": \"b\"}"),
       Error::Invalid, "vault file is not valid: invalid type: string, expected struct Entry…"},
      {"device_key as a number", replaced(t, "\"device_key\": false", "\"device_key\": 0"),
       Error::Invalid, "vault file is not valid: invalid type: integer `0`, expected a boolean…"},
      {"cost above 32 bits", replaced(t, "\"t\": 3", "\"t\": 4294967296"), Error::Invalid,
       "vault file is not valid: invalid value: integer `4294967296`, expected an unsigned 32-bit "
       "integer…"},
      {"negative cost", replaced(t, "\"p\": 4", "\"p\": -4"), Error::Invalid,
       "vault file is not valid: invalid value: integer `-4`, expected an unsigned 32-bit "
       "integer…"},
      {"fractional cost", replaced(t, "\"p\": 4", "\"p\": 4.0"), Error::Invalid,
       "vault file is not valid: invalid type: floating point `4.0`, expected an unsigned 32-bit "
       "integer…"},
      {"base64 without padding", replaced(t, "BQU=\"", "BQU\""), Error::Invalid,
       "vault file is not valid: Invalid padding at line 24…"},
      {"base64 with a line break", replaced(t, "\"AQEBAQEB", "\"AQEB\\nAQEB"), Error::Invalid,
       "vault file is not valid: Invalid symbol 10, offset 4. at line 4…"},
      {"url-safe base64",
       replaced(t, "\"AQEBAQEBAQEBAQEBAQEBAQ==\"", "\"-_EBAQEBAQEBAQEBAQEBAQ==\""), Error::Invalid,
       "vault file is not valid: Invalid symbol 45, offset 0. at line 4…"},
      {"raw control character in a string",
       replaced(t, "\"tarnwick-vault\"", "\"tarnwick\x01vault\""), Error::Invalid,
       "vault file is not valid: control character…"},
      {"lone surrogate", replaced(t, "\"kind\"", "\"\\udc00\""), Error::Invalid,
       "vault file is not valid: lone leading surrogate…"},
      {"deep nesting",
       replaced(t, "\"version\": 1",
                "\"x\": " + std::string(200, '[') + std::string(200, ']') + ", \"version\": 1"),
       Error::Invalid, "vault file is not valid: recursion limit exceeded…"},
  };
  for (const auto& c : cases) {
    auto r = FileV1::parse(c.text);
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error().kind, c.kind) << c.name << ": " << r.error().text();
    std::string want = c.message;
    const std::string ellipsis = "…";
    if (want.size() > ellipsis.size() && want.ends_with(ellipsis)) {
      want.resize(want.size() - ellipsis.size());
      EXPECT_TRUE(r.error().text().starts_with(want)) << c.name << ": " << r.error().text();
    } else {
      EXPECT_EQ(r.error().text(), want) << c.name;
    }
  }
}

}  // namespace
}  // namespace tarnwick::vault
