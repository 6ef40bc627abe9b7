// What the tunnels panel says of its rules and forwards: byte counts, rule lines, the sharing
// badge, the listen failures by error code, the status lines and toggle looks by state, and
// where the rules come from.

#include <gtest/gtest.h>

#include <cerrno>

#include "i18n/i18n.hpp"
#include "terminal/content/tunnels/rules.hpp"
#include "terminal/store/store.hpp"
#include "testing/process.hpp"

namespace tarnwick::content::tunnels {
namespace {

using config::Forward;
using config::ForwardKind;

// Feeds the panel's text and state helpers with built values, with no widget, server or network,
// and compares what they return with literal strings. Most of the checks are tables: a loop takes
// one row at a time and a mismatch prints the row that caused it. Tests of worded text run on this
// fixture, which sets the English locale before each one. The last test goes through a real store
// in a temporary directory, since there the question is which connection the rules are read from.
struct TunnelsTexts : ::testing::Test {
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
};

TEST(TunnelsParts, ByteTexts) {
  constexpr std::uint64_t KiB = 1024, TiB = KiB * KiB * KiB * KiB;
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  // The unit is chosen before rounding: one byte short of a megabyte is 1023.999 KB, which prints
  // as 1024.0 KB and does not move up to 1.0 MB. 1280 bytes is exactly 1.25 KB, hence the tie. TB
  // is the last step, so larger amounts just grow the number.
  for (const auto& [bytes, text] : std::vector<Case>{
           {0, "0 B"},
           {1023, "1023 B"},
           {1024, "1.0 KB"},
           {1536, "1.5 KB"},
           {1280, "1.2 KB"},  // a tie goes to the even tenth
           {KiB * KiB - 1, "1024.0 KB"},
           {KiB * KiB, "1.0 MB"},
           {KiB * KiB * KiB * 3, "3.0 GB"},
           {TiB + TiB / 2, "1.5 TB"},
           {TiB * 2048, "2048.0 TB"},
       }) {
    EXPECT_EQ(byte_text(bytes), text) << bytes;
  }
}

TEST_F(TunnelsTexts, RuleLines) {
  struct Case {
    Forward rule;
    // The port the server reported for a remote rule; empty as long as none is known.
    std::optional<std::uint16_t> server_port;
    const char* text;
  };
  const Forward local{
      .kind = ForwardKind::Local, .port = 15432, .to_host = "10.0.0.5", .to_port = 5432};
  const Forward socks{.kind = ForwardKind::Dynamic, .port = 1080};
  const Forward remote{
      .kind = ForwardKind::Remote, .port = 0, .to_host = "127.0.0.1", .to_port = 3000};
  Forward asked = remote;
  asked.port = 8022;
  asked.bind = "0.0.0.0";
  // A remote rule starts with "server" because its listener is over there. Its port 0 reads "auto"
  // until a reported port such as 41234 takes its place, while a fixed port such as 8022 shows as
  // written.
  for (const auto& [rule, port, text] : std::vector<Case>{
           {local, std::nullopt, "127.0.0.1:15432  \u2192  10.0.0.5:5432"},
           {socks, std::nullopt, "127.0.0.1:1080  \u00b7  SOCKS5"},
           {remote, std::nullopt, "server 127.0.0.1:auto  \u2192  127.0.0.1:3000"},
           {remote, 41234, "server 127.0.0.1:41234  \u2192  127.0.0.1:3000"},
           {asked, std::nullopt, "server 0.0.0.0:8022  \u2192  127.0.0.1:3000"},
       }) {
    EXPECT_EQ(view::describe(rule, port), text);
  }
}

TEST(TunnelsParts, OnlyTheLoopbackNamesAsWrittenAreNotShared) {
  for (const char* bind : {"127.0.0.1", "::1", "localhost"}) EXPECT_FALSE(open_to_others(bind));
  for (const char* bind : {"0.0.0.0", "LOCALHOST", "Localhost", "192.168.1.5", "127.0.0.2", ""})
    EXPECT_TRUE(open_to_others(bind)) << bind;
}

TEST_F(TunnelsTexts, ListenFailuresByCode) {
  // The same errno values are wrapped in two categories and mixed in the table, so the wording has
  // to follow the meaning of the error and not the category it came in.
  const auto sys = [](int e) { return std::error_code(e, std::system_category()); };
  const auto gen = [](int e) { return std::error_code(e, std::generic_category()); };
  struct Case {
    std::error_code error;
    std::uint16_t port;
    std::string text;
  };
  // The system's own text is English: another error is named by its number.
  const std::string other =
      "Cannot listen: the system refused (error " + std::to_string(ENOBUFS) + ")";
  // For EACCES and EPERM the port picks the text: 80 and 1023 get the hint about administrator
  // rights, while 1024 and 8080 get the hint about another program or a reserved port.
  for (const auto& [error, port, text] : std::vector<Case>{
           {sys(EACCES), 80,
            "Not allowed to listen on port 80 (ports below 1024 usually need administrator "
            "rights)."},
           {gen(EPERM), 1023,
            "Not allowed to listen on port 1023 (ports below 1024 usually need administrator "
            "rights)."},
           {sys(EACCES), 8080,
            "Local port 8080 cannot be used: another program may hold it, or the system reserved "
            "it. Try another."},
           {sys(EPERM), 1024,
            "Local port 1024 cannot be used: another program may hold it, or the system reserved "
            "it. Try another."},
           {sys(EADDRINUSE), 5432, "Local port 5432 is in use; try another."},
           {gen(EADDRNOTAVAIL), 5432, "This computer has no such address to listen on."},
           {sys(ENOBUFS), 5432, other},
           // A network error the program names is worded, not numbered.
           {sys(ECONNRESET), 5432, "Cannot listen: the other side reset the connection"},
       }) {
    EXPECT_EQ(listen_failure(error, port), text) << error.message();
  }
  // A refusal comes without a reason, so the text lists the possible ones. The port is put in as
  // given, even 0; the text for Closed leaves it out.
  EXPECT_EQ(remote_failure(ssh::RemoteForwardError::Refused, 0),
            "The server refused to listen on port 0: it may not allow forwarding (sshd's "
            "AllowTcpForwarding), or the port is taken or needs administrator rights.");
  EXPECT_EQ(remote_failure(ssh::RemoteForwardError::Closed, 22),
            "The connection is closed; it starts again once connected.");
}

TEST_F(TunnelsTexts, StatusLinesAndTogglesByState) {
  // Both Running values below hold this same object, so later changes to the counters show in them
  // without building new runs.
  auto stats = std::make_shared<ssh::ForwardStats>();
  // Both closed again: the count, like the bytes beside it, is of every connection made.
  stats->total = 2;
  stats->open = 0;
  stats->up = 1536;
  stats->down = 12;
  const tunnels::Run starting = run::Starting{};
  const tunnels::Run listening = run::Running{stats, std::nullopt};
  const tunnels::Run remote = run::Running{stats, 41234};
  const tunnels::Run failed = run::Failed{"Local port 80 is in use; try another."};
  using L = ToggleLook::Label;
  struct Case {
    // Null stands for a rule that has no run at all; then the wanted flag decides what the row
    // says.
    const tunnels::Run* run;
    bool wanted;
    bool connected;
    std::string text;
    Tone tone;
    L label;
    bool primary;
    bool inert;
  };
  // An existing run settles text and label by itself. Without one, a wanted rule waits and offers
  // Stop, an unwanted one offers Start. Only the last row is inert: with no run, no wish and no
  // connection, a press could start nothing.
  for (const auto& c : std::vector<Case>{
           {&starting, true, true, "Starting\u2026", Tone::Secondary, L::Stop, false, false},
           {&listening, true, true,
            "Listening \u00b7 2 connections \u00b7 \u2191 1.5 KB \u2193 12 B", Tone::Success,
            L::Stop, false, false},
           {&remote, true, true,
            "Server listens on port 41234 \u00b7 2 connections \u00b7 \u2191 1.5 KB \u2193 12 B",
            Tone::Success, L::Stop, false, false},
           {&failed, true, true, "Local port 80 is in use; try another.", Tone::Danger, L::Retry,
            true, false},
           {nullptr, true, false, "Starts once connected", Tone::Secondary, L::Stop, false, false},
           {nullptr, false, true, "Stopped", Tone::Muted, L::Start, true, false},
           {nullptr, false, false, "Stopped", Tone::Muted, L::Start, true, true},
       }) {
    const auto s = status_of(c.run, c.wanted);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.tone, c.tone) << c.text;
    const auto look = toggle_of(c.run, c.wanted, c.connected);
    EXPECT_EQ(look.label, c.label) << c.text;
    EXPECT_EQ(look.primary, c.primary) << c.text;
    EXPECT_EQ(look.inert, c.inert) << c.text;
  }
  stats->total = 1;
  EXPECT_EQ(status_of(&listening, true).text,
            "Listening \u00b7 1 connection \u00b7 \u2191 1.5 KB \u2193 12 B");

  // A connection that went nowhere shows for a while, then the counters come back.
  const auto at = std::chrono::steady_clock::now();
  // The flag marks a refusal, which has its own wording and drops the error text. With false, as
  // in the second failure below, the text follows the address.
  stats->note_failure({at, "127.0.0.1:5432", true, "Connection refused"});
  // The clock is passed in, so nothing has to wait. Two seconds on, the failure still shows; at
  // exactly kFailureShown it is already over and the normal tone is back.
  auto s = status_of(&listening, true, at + std::chrono::seconds(2));
  EXPECT_EQ(s.text, "127.0.0.1:5432 refused the connection");
  EXPECT_EQ(s.tone, Tone::Danger);
  EXPECT_EQ(status_of(&listening, true, at + kFailureShown).tone, Tone::Success);
  stats->note_failure({at, "db:5432", false, "no route to host"});
  EXPECT_EQ(status_of(&listening, true, at).text, "db:5432: no route to host");
}

TEST(TunnelsParts, RulesComeFromTheSavedOrTheTemporaryConnection) {
  tarnwick::testing::TempDir dir("tarnwick-tunnels-store");
  auto store = store::Store::load(dir.path());
  config::Connection web;
  web.id = 4;
  web.name = "web";
  config::SshOptions o;
  // The ids run downwards on purpose of the order check: rules sorted by id would put 3 first.
  o.forward = {Forward{.id = 7, .port = 1}, Forward{.id = 3, .port = 2}};
  web.protocol = o;
  config::Connection console;
  console.id = 5;
  console.protocol = config::TelnetOptions{};
  ASSERT_TRUE(store->change([&](config::Connections& cat) {
    cat.upsert(web);
    cat.upsert(console);
  }));
  config::Connection typed;
  typed.host = "typed.example";
  // The options were copied into the first connection, so reusing them here leaves its two rules
  // alone.
  o.forward = {Forward{.id = 1, .port = 3}};
  typed.protocol = o;
  const auto temp = store->add_temp(typed, "typed.example", false);

  const auto rules = rules_of(*store, 4);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].id, 7u) << "stored order";
  // The next id is one above the highest, not above the last or the count: 7 and 3 give 8, where
  // the last would give 4, an id that could clash later.
  EXPECT_EQ(next_rule_id(rules), 8u);
  EXPECT_EQ(rules_of(*store, temp).size(), 1u);
  EXPECT_TRUE(rules_of(*store, 5).empty()) << "telnet has no rules";
  // An unknown id and no id at all both give an empty list, not an error.
  EXPECT_TRUE(rules_of(*store, 99).empty());
  EXPECT_TRUE(rules_of(*store, std::nullopt).empty());
  EXPECT_EQ(next_rule_id({}), 1u);
}

}  // namespace
}  // namespace tarnwick::content::tunnels
