// Reading and writing single catalogue records through the file reader, with the exact
// messages a broken record produces.

#include <gtest/gtest.h>

#include <string>

#include "config/connections.hpp"

namespace tarnwick::config {
namespace {

// The keys an ssh record cannot do without. It ends in a newline and stays inside the record's
// table, so tests can append further keys directly.
constexpr const char* kMinimalSsh =
    "id = 1\nname = \"n\"\nhost = \"h\"\nuser = \"u\"\nprotocol = \"ssh\"\n";

// The body becomes the first and normally sole element of the array, which is why the expected
// messages speak of connection[0]. Top-level keys other than the version cannot be given this way.
base::Result<Connections, Error> parse_record(const std::string& body, int version = 2) {
  return Connections::parse("version = " + std::to_string(version) + "\n[[connection]]\n" + body);
}

// Uses EXPECT because the fatal ASSERT macros need a function returning void. After a failure the
// caller gets a default Connection, so its own checks go on without touching a missing element.
Connection read_one(const std::string& body) {
  auto r = parse_record(body);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().text());
  if (!r.ok() || r->connections.size() != 1) return {};
  return r->connections[0];
}

// The connection's tables as the writer prints them, without the file's top-level lines.
std::string written(const Connection& c) {
  Connections cat;
  cat.connections.push_back(c);
  auto text = cat.render();
  EXPECT_TRUE(text.ok());
  if (!text.ok()) return {};
  // Cuts at the first record header, so tests compare the record without depending on what the
  // writer puts above it.
  return text->substr(text->find("[[connection]]"));
}

// The expected value sets four fields and leaves the rest as constructed, which also shows that
// ssh is the protocol of a default Connection.
TEST(ConnectionRecord, MinimalSshTakesEveryDefault) {
  Connection c = read_one(kMinimalSsh);
  Connection expected;
  expected.id = 1;
  expected.name = "n";
  expected.host = "h";
  expected.user = "u";
  EXPECT_EQ(c, expected);
  EXPECT_EQ(c.port, 22);
  EXPECT_EQ(c.color, Color::Amber);
  EXPECT_EQ(c.remote_copy, CopyGrant::Ask);
  // Port, auth and color are written although they hold their defaults, while remote_copy at its
  // default is left out.
  EXPECT_EQ(written(c),
            "[[connection]]\nid = 1\nname = \"n\"\nhost = \"h\"\nport = 22\nuser = \"u\"\n"
            "protocol = \"ssh\"\nauth = \"password\"\ncolor = \"amber\"\n");
}

// Each protocol is read with the fewest keys it accepts. The host and user keys must be present
// even where they are empty, as in the serial record.
TEST(ConnectionRecord, ProtocolDefaults) {
  Connection telnet =
      read_one("id = 1\nname = \"n\"\nhost = \"h\"\nuser = \"\"\nprotocol = \"telnet\"\n");
  EXPECT_EQ(telnet.port, 22) << "the default port does not depend on the protocol";
  // Fatal, because the next line dereferences the pointer.
  ASSERT_NE(telnet.telnet(), nullptr);
  EXPECT_EQ(*telnet.telnet(), TelnetOptions{});
  EXPECT_EQ(telnet.user, "");

  Connection serial = read_one(
      "id = 1\nname = \"n\"\nhost = \"\"\nuser = \"\"\nprotocol = \"serial\"\ndevice = "
      "\"/dev/ttyS0\"\n");
  ASSERT_NE(serial.serial(), nullptr);
  // Only the device differs from a default SerialOptions, so the comparison covers the remaining
  // serial settings at once. The baud check below then pins the default itself to a number.
  SerialOptions so;
  so.device = "/dev/ttyS0";
  EXPECT_EQ(*serial.serial(), so);
  EXPECT_EQ(so.baud, 9600u);
  // Starts at the protocol line, as the common keys before it are checked elsewhere. The serial
  // settings are written out in full, defaults included.
  EXPECT_EQ(
      written(serial).substr(written(serial).find("protocol")),
      "protocol = \"serial\"\ndevice = \"/dev/ttyS0\"\nbaud = 9600\ndata_bits = 8\n"
      "parity = \"none\"\nstop_bits = 1\nflow = \"none\"\nenter = \"cr\"\ncolor = \"amber\"\n");
}

// The added lines are of two sorts: names an ssh record does not know, such as colour, or baud,
// which belongs to serial; and known keys holding a default or empty value. Neither sort shows up
// in the written text.
TEST(ConnectionRecord, UnknownKeysAreDroppedAndDefaultsNotWritten) {
  Connection c = read_one(std::string(kMinimalSsh) +
                          "colour = \"blue\"\nbaud = 9600\nidentity_file = \"x\"\n"
                          "remote_copy = \"ask\"\nlog = false\ngroup = \"\"\nno_scripts = []\n"
                          "identity_files = []\nport = 0\n");
  EXPECT_EQ(c.color, Color::Amber);
  // Zero is a given value, not a missing one: it is kept and written back instead of turning into
  // 22.
  EXPECT_EQ(c.port, 0);
  EXPECT_EQ(written(c),
            "[[connection]]\nid = 1\nname = \"n\"\nhost = \"h\"\nport = 0\nuser = \"u\"\n"
            "protocol = \"ssh\"\nauth = \"password\"\ncolor = \"amber\"\n");
}

// A choice may also be given as a table with one key, the key naming the variant and its value
// being an empty table or array.
TEST(ConnectionRecord, AlternativeEnumerationForms) {
  Connection c =
      read_one(std::string(kMinimalSsh) +
               "auth = { key = {} }\ncolor = { pink = [] }\nremote_copy = { deny = {} }\n");
  ASSERT_NE(c.ssh(), nullptr);
  EXPECT_EQ(c.ssh()->auth, AuthKind::Key);
  EXPECT_EQ(c.color, Color::Pink);
  EXPECT_EQ(c.remote_copy, CopyGrant::Deny);
  // Writing goes back to the plain string form, so the table form does not survive a save.
  EXPECT_NE(written(c).find("auth = \"key\"\n"), std::string::npos);
}

// The type of the value decides: the number 7 refers to a saved connection, and the text "12" is a
// typed host even though it is all digits. Dropping the quotes on writing would turn one into the
// other on the next read.
TEST(ConnectionRecord, JumpKeepsItsKind) {
  Connection saved = read_one(std::string(kMinimalSsh) + "jump = 7\n");
  EXPECT_EQ(saved.jump, Jump::saved(7));
  // The leading newline in the search ties the match to the start of a line, so a longer key
  // ending in jump cannot satisfy it.
  EXPECT_NE(written(saved).find("\njump = 7\n"), std::string::npos);
  Connection typed = read_one(std::string(kMinimalSsh) + "jump = \"12\"\n");
  EXPECT_EQ(typed.jump, Jump::manual("12"));
  EXPECT_NE(written(typed).find("\njump = \"12\"\n"), std::string::npos);
}

// Both TOML spellings of an array of tables must lead to the same Connection, so the result is
// compared with the record read the usual way.
TEST(ConnectionRecord, InlineTableElementReadsLikeArrayOfTables) {
  auto r = Connections::parse(
      "version = 2\nconnection = [{ id = 1, name = \"n\", host = \"h\", user = \"u\", protocol = "
      "\"ssh\" }]\n");
  ASSERT_TRUE(r.ok()) << r.error().text();
  EXPECT_EQ(r->connections.at(0), read_one(kMinimalSsh));
}

// Elements 1 and 3 get no protocol and so keep the default, ssh. With the telnet and serial
// entries passed over, ids 2 and 4 remain, in list order.
TEST(ConnectionRecord, SshOnlyFilter) {
  std::vector<Connection> list(4);
  list[0].id = 1, list[0].protocol = TelnetOptions{};
  list[1].id = 2;
  list[2].id = 3, list[2].protocol = SerialOptions{};
  list[3].id = 4;
  std::vector<uint64_t> ssh;
  for (const auto& c : list) {
    if (c.is_ssh()) ssh.push_back(c.id);
  }
  EXPECT_EQ(ssh, (std::vector<uint64_t>{2, 4}));
}

// An IPv6 host gets no brackets, so these texts are for showing and cannot be split again at the
// colon. The user and its @ appear once the user is not empty.
TEST(ConnectionRecord, DisplayAddresses) {
  Connection c;
  c.host = "::1";
  c.port = 22;
  EXPECT_EQ(c.address(), "::1:22");
  EXPECT_EQ(c.short_address(), "::1");
  c.user = "root";
  EXPECT_EQ(c.address(), "root@::1:22");
  EXPECT_EQ(c.short_address(), "root@::1");
  SerialOptions s;
  s.device = "/dev/ttyUSB0";
  // The host, port and user set above stay in place, which shows that a serial connection displays
  // its device alone.
  c.protocol = s;
  EXPECT_EQ(c.address(), "/dev/ttyUSB0");
  EXPECT_EQ(c.short_address(), "/dev/ttyUSB0");
}

// The name becomes the last part of the test's name, so it must be unique in the table and consist
// of letters, digits and underscores.
struct BadCase {
  const char* name;
  std::string body;  // of the single [[connection]] table
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of
// BadCase. Without it a failure would print the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ConnectionRecordErrors : public testing::TestWithParam<BadCase> {};

// The whole message is compared, so the wording, the key path and the choice of which problem is
// reported first are all fixed here.
TEST_P(ConnectionRecordErrors, FailsTheFileWithOneMessage) {
  auto r = parse_record(GetParam().body);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, Error::Kind::Message);
  EXPECT_EQ(r.error().text(), GetParam().message);
}

// Stops short of the protocol so that cases can leave it out or give a bad one. It must stay above
// the next two constants, which are built from it during start-up in order of definition.
const std::string kHead = "id = 1\nname = \"n\"\nhost = \"h\"\nuser = \"u\"\n";
const std::string kSsh = kHead + "protocol = \"ssh\"\n";
// Includes the device because a serial record without one is refused, which would hide the problem
// a case is about.
const std::string kSerial = kHead + "protocol = \"serial\"\ndevice = \"d\"\n";

// Several cases hold two problems to fix which one is told. In first_key_by_name the port comes
// first in the text, yet color is reported because it sorts earlier. In no_name_no_user both keys
// are missing and name is reported; in no_user_no_tag it is user, ahead of protocol. The range
// cases lie outside their types: 70000 is above the 65535 of a u16 and 300 above the 255 of a u8.
// Indexes in key paths count from zero.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ConnectionRecordErrors,
    testing::Values(
        BadCase{"no_user",
                "id = 1\nname = \"n\"\nhost = \"h\"\nprotocol = \"serial\"\ndevice = \"d\"\n",
                "missing field `user` for key `connection[0]`"},
        BadCase{"no_name_no_user", "id = 1\nhost = \"h\"\nprotocol = \"ssh\"\n",
                "missing field `name` for key `connection[0]`"},
        BadCase{"no_user_no_tag", "id = 1\nname = \"n\"\nhost = \"h\"\n",
                "missing field `user` for key `connection[0]`"},
        BadCase{"no_tag", kHead, "missing field `protocol` for key `connection[0]`"},
        // Keys are read in name order before required keys are checked.
        BadCase{"kind_before_missing", "id = 1\nname = \"n\"\nhost = \"h\"\nport = \"x\"\n",
                "invalid type: string \"…\", expected u16 for key `connection[0].port`"},
        BadCase{"first_key_by_name", kSsh + "port = \"x\"\ncolor = 1\n",
                "invalid type: unit variant, expected string only for key `connection[0].color`"},
        BadCase{"port_too_big", kSsh + "port = 70000\n",
                "invalid value: integer `70000`, expected u16 for key `connection[0].port`"},
        BadCase{"port_text", kSsh + "port = \"22\"\n",
                "invalid type: string \"…\", expected u16 for key `connection[0].port`"},
        BadCase{"negative_id",
                "id = -1\nname = \"n\"\nhost = \"h\"\nuser = \"u\"\nprotocol = \"ssh\"\n",
                "invalid value: integer `-1`, expected u64 for key `connection[0].id`"},
        BadCase{"negative_last", kSsh + "last_connected = -5\n",
                "invalid value: integer `-5`, expected u64 for key `connection[0].last_connected`"},
        BadCase{
            "jump_bool", kSsh + "jump = true\n",
            "data did not match any variant of untagged enum Jump for key `connection[0].jump`"},
        BadCase{
            "jump_negative", kSsh + "jump = -1\n",
            "data did not match any variant of untagged enum Jump for key `connection[0].jump`"},
        BadCase{"tag_case", kHead + "protocol = \"SSH\"\n",
                "unknown variant `SSH`, expected one of `ssh`, `telnet`, `serial` for key "
                "`connection[0].protocol`"},
        BadCase{"tag_integer", kHead + "protocol = 1\n",
                "invalid type: integer `1`, expected variant identifier for key "
                "`connection[0].protocol`"},
        BadCase{"serial_no_device", kHead + "protocol = \"serial\"\n",
                "missing field `device` for key `connection[0]`"},
        BadCase{"parity_case", kSerial + "parity = \"Odd\"\n",
                "unknown variant `Odd`, expected one of `none`, `odd`, `even` for key "
                "`connection[0].parity`"},
        BadCase{"echo_integer", kSerial + "local_echo = 1\n",
                "invalid type: integer `1`, expected a boolean for key `connection[0].local_echo`"},
        BadCase{"data_bits_range", kSerial + "data_bits = 300\n",
                "invalid value: integer `300`, expected u8 for key `connection[0].data_bits`"},
        BadCase{"stop_bits_negative", kSerial + "stop_bits = -1\n",
                "invalid value: integer `-1`, expected u8 for key `connection[0].stop_bits`"},
        BadCase{"baud_bool", kSerial + "baud = true\n",
                "invalid type: boolean `true`, expected u32 for key `connection[0].baud`"},
        BadCase{"identity_files_integer", kSsh + "identity_files = 5\n",
                "invalid type: integer `5`, expected a sequence for key "
                "`connection[0].identity_files`"},
        BadCase{"identity_file_entry", kSsh + "identity_files = [\"a\", 2]\n",
                "invalid type: integer `2`, expected path string for key "
                "`connection[0].identity_files[1]`"},
        BadCase{"auth_integer", kSsh + "auth = 1\n",
                "invalid type: integer `1`, expected string or map for key `connection[0].auth`"},
        BadCase{"auth_two_keys", kSsh + "auth = { key = {}, auto = {} }\n",
                "invalid value: map, expected map with a single key for key `connection[0].auth`"},
        BadCase{"color_red", kSsh + "color = \"red\"\n",
                "unknown variant `red`, expected one of `amber`, `blue`, `violet`, `pink`, "
                "`orange`, `slate` for key `connection[0].color`"},
        BadCase{"copy_never", kSsh + "remote_copy = \"never\"\n",
                "unknown variant `never`, expected one of `ask`, `allow`, `deny` for key "
                "`connection[0].remote_copy`"},
        BadCase{"color_integer", kSsh + "color = 3\n",
                "invalid type: unit variant, expected string only for key `connection[0].color`"},
        BadCase{"color_empty_table", kSsh + "color = {}\n",
                "wanted exactly 1 element, found 0 elements for key `connection[0].color`"},
        BadCase{"color_two_keys", kSsh + "color = { blue = [], pink = [] }\n",
                "wanted exactly 1 element, more than 1 element for key `connection[0].color`"},
        BadCase{"forward_no_port", kSsh + "[[connection.forward]]\nid = 1\nkind = \"local\"\n",
                "missing field `port` for key `connection[0].forward[0]`"},
        BadCase{
            "forward_port_range",
            kSsh + "[[connection.forward]]\nid = 1\nkind = \"local\"\nport = 70000\n",
            "invalid value: integer `70000`, expected u16 for key `connection[0].forward[0].port`"},
        BadCase{"forward_kind_case",
                kSsh + "[[connection.forward]]\nid = 1\nkind = \"Local\"\nport = 1\n",
                "unknown variant `Local`, expected one of `local`, `dynamic`, `remote` for key "
                "`connection[0].forward[0].kind`"},
        BadCase{"forward_not_array", kSsh + "forward = 1\n",
                "invalid type: integer `1`, expected a sequence for key `connection[0].forward`"},
        BadCase{"forward_element_text", kSsh + "forward = [\"x\"]\n",
                "invalid type: string \"…\", expected struct Forward for key "
                "`connection[0].forward[0]`"}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the array itself is wrong, not a record in it. A value that is no array is reported under
// connection, a wrong element under connection[0]; parse_record cannot express either, since it
// writes the table header itself.
TEST(ConnectionRecord, ArrayShapeErrors) {
  auto text = Connections::parse("version = 2\nconnection = \"x\"\n");
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error().text(),
            "invalid type: string \"…\", expected a sequence for key `connection`");
  auto number = Connections::parse("version = 2\nconnection = [1]\n");
  ASSERT_FALSE(number.ok());
  EXPECT_EQ(number.error().text(),
            "invalid type: integer `1`, expected struct Connection for key `connection[0]`");
}

// The byte 0xff does not occur in UTF-8, and 0xc3 opens a two-byte character that the parenthesis
// does not continue. Such paths are possible on Linux but cannot be stored in a TOML file, so
// render reports an error instead of altering them.
TEST(ConnectionRecord, PathsThatAreNotUtf8FailTheSave) {
  Connection c = read_one(kMinimalSsh);
  c.ssh()->key_path = std::filesystem::path(std::string("/keys/\xff"));
  Connections cat;
  cat.connections.push_back(c);
  auto r = cat.render();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().text(), "path contains invalid UTF-8 characters");
  // Cleared first, so that the second failure can come only from identity_files.
  c.ssh()->key_path.reset();
  c.ssh()->identity_files = {std::filesystem::path(std::string("\xc3("))};
  // The catalogue holds its own copy of the connection, so the changed one has to be put in again.
  cat.connections = {c};
  EXPECT_FALSE(cat.render().ok());
}

// Bad text is tried in a plain field, in a list entry and in the group list. Each is repaired
// before the next is spoiled, so that every failure has a single cause. Unlike the path error, the
// message checked here names the key.
TEST(ConnectionRecord, TextsThatAreNotUtf8FailTheSave) {
  Connections cat;
  Connection c = read_one(kMinimalSsh);
  c.name = "bad\xff";
  cat.connections.push_back(c);
  auto r = cat.render();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().text(), "text for key `name` is not valid UTF-8");
  cat.connections[0].name = "ok";
  cat.connections[0].no_scripts = {"a", "\xc3("};
  EXPECT_FALSE(cat.render().ok());
  cat.connections[0].no_scripts.clear();
  cat.groups = {"\xff"};
  EXPECT_FALSE(cat.render().ok());
}

// TOML integers are signed 64-bit while ids are unsigned. The first id is 2^63, one above what the
// file can hold; the second is 2^63 - 1, the largest that fits.
TEST(ConnectionRecord, IdsBeyondTheFileRangeFailTheSave) {
  Connections cat;
  Connection c;
  c.id = 9223372036854775808ull;
  cat.connections.push_back(c);
  auto r = cat.render();
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().text().find("out of range"), std::string::npos);
  cat.connections[0].id = 9223372036854775807ull;
  // The same otherwise empty connection now renders, which shows that the id alone caused the
  // failure and that the writer does not insist on a name or host.
  EXPECT_TRUE(cat.render().ok());
}

}  // namespace
}  // namespace tarnwick::config
