/*
 * Checks the telnet byte coding and option negotiation by feeding literal bytes to a Telnet object
 * and comparing what comes out. receive() returns two things, the decoded terminal data and the
 * bytes to send back, while start(), resize() and send() return bytes for the wire directly. The
 * object keeps what was offered, asked for and agreed from call to call. The cases therefore use a
 * fresh object each, and call start() first where an answer depends on the opening offers.
 */
#include "telnet/engine.hpp"

#include <gtest/gtest.h>

namespace tarnwick::telnet {
namespace {

using namespace code;

// Takes ints so that command codes, characters and numbers can stand in one list without narrowing
// errors; the cast keeps the low eight bits.
Bytes B(std::initializer_list<int> v) {
  Bytes b;
  for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
  return b;
}

TEST(TelnetEngine, StartOffersNawsTtypeAndAsksForSgaEcho) {
  Telnet t("xterm", 80, 24);
  EXPECT_EQ(t.start(), B({IAC, WILL, NAWS, IAC, WILL, TTYPE, IAC, DO, SGA, IAC, DO, ECHO}));
}

// Each case: the negotiation the host sends after our opening offers, and our answer.
TEST(TelnetEngine, NegotiationAnswers) {
  struct Case {
    const char* name;
    Bytes in;
    Bytes reply;
  };
  // NAWS and TTYPE are already offered and SGA and ECHO already asked for when a case begins. A
  // host answer that agrees with one of these gets no further WILL or DO, while BINARY, which
  // start() did not mention, does.
  const Case cases[] = {
      {"do echo refused", B({IAC, DO, ECHO}), B({IAC, WONT, ECHO})},
      {"do naws answers the offer with the size", B({IAC, DO, NAWS}),
       B({IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE})},
      {"repeated do naws gets nothing", B({IAC, DO, NAWS, IAC, DO, NAWS}),
       B({IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE})},
      {"will echo answers our request silently", B({IAC, WILL, ECHO}), B({})},
      {"will sga twice gets nothing", B({IAC, WILL, SGA, IAC, WILL, SGA}), B({})},
      {"unsolicited will binary accepted", B({IAC, WILL, BINARY}), B({IAC, DO, BINARY})},
      {"unknown will refused", B({IAC, WILL, 5}), B({IAC, DONT, 5})},
      {"unknown do refused", B({IAC, DO, 39}), B({IAC, WONT, 39})},
      {"wont echo after asking is silent", B({IAC, WONT, ECHO}), B({})},
      {"wont after will is confirmed", B({IAC, WILL, ECHO, IAC, WONT, ECHO}), B({IAC, DONT, ECHO})},
      {"dont ttype after agreement", B({IAC, DO, TTYPE, IAC, DONT, TTYPE}), B({IAC, WONT, TTYPE})},
      {"ttype send before agreement ignored", B({IAC, SB, TTYPE, SEND, IAC, SE}), B({})},
      {"ttype send after agreement", B({IAC, DO, TTYPE, IAC, SB, TTYPE, SEND, IAC, SE}),
       B({IAC, SB, TTYPE, IS, 'x', 't', 'e', 'r', 'm', IAC, SE})},
      {"broken subnegotiation abandoned", B({IAC, DO, TTYPE, IAC, SB, TTYPE, SEND, IAC, 'x'}),
       B({})},
  };
  for (const auto& c : cases) {
    Telnet t("xterm", 80, 24);
    t.start();
    EXPECT_EQ(t.receive(c.in).reply, c.reply) << c.name;
  }
}

TEST(TelnetEngine, DataDecoding) {
  struct Case {
    const char* name;
    Bytes in;
    Bytes data;
  };
  // Commands 241 and 249 carry no option byte. Reading one after them would swallow the next IAC
  // or the 'b'.
  const Case cases[] = {
      {"iac iac is one 0xff", B({'a', IAC, IAC, 'b'}), B({'a', 0xFF, 'b'})},
      {"cr nul is cr", B({'a', '\r', 0, 'b'}), B({'a', '\r', 'b'})},
      {"cr lf stays", B({'\r', '\n'}), B({'\r', '\n'})},
      {"commands dropped", B({'a', IAC, 241, IAC, 249, 'b'}), B({'a', 'b'})},
      {"negotiation removed", B({'a', IAC, WILL, ECHO, 'b'}), B({'a', 'b'})},
      {"subnegotiation removed", B({'a', IAC, SB, 99, 1, 2, IAC, SE, 'b'}), B({'a', 'b'})},
  };
  for (const auto& c : cases) {
    Telnet t("xterm", 80, 24);
    EXPECT_EQ(t.receive(c.in).data, c.data) << c.name;
  }
}

TEST(TelnetEngine, CommandSplitAcrossChunksIsDecoded) {
  Telnet t("vt100", 80, 24);
  t.start();
  Bytes all = B({'x', IAC, DO, TTYPE, IAC, SB, TTYPE, SEND, IAC, SE, '\r', 0, 'y'});
  Bytes data, reply;
  // One byte per call puts a chunk border after IAC, inside the subnegotiation and between CR and
  // NUL, so the decoder has to remember all of these.
  for (auto b : all) {
    auto r = t.receive(&b, 1);
    data.insert(data.end(), r.data.begin(), r.data.end());
    reply.insert(reply.end(), r.reply.begin(), r.reply.end());
  }
  EXPECT_EQ(data, B({'x', '\r', 'y'}));
  EXPECT_EQ(reply, B({IAC, SB, TTYPE, IS, 'v', 't', '1', '0', '0', IAC, SE}));
}

TEST(TelnetEngine, BinaryKeepsNulAfterCrAndRawSend) {
  Telnet t("xterm", 80, 24);
  t.receive(B({IAC, WILL, BINARY, IAC, DO, BINARY}));
  EXPECT_EQ(t.receive(B({'\r', 0})).data, B({'\r', 0}));
  // Binary mode leaves CR alone, but 0xFF is still doubled.
  EXPECT_EQ(t.send(B({'\r', 0xFF})), B({'\r', IAC, IAC}));
}

TEST(TelnetEngine, SendEncodesCrAndIac) {
  Telnet t("xterm", 80, 24);
  EXPECT_EQ(t.send(B({'l', 's', '\r', 0xFF})), B({'l', 's', '\r', '\n', IAC, IAC}));
  base::SecretBytes secret("p\xff\r");
  auto wire = t.send_secret(secret);
  EXPECT_EQ(Bytes(wire.data(), wire.data() + wire.size()), B({'p', IAC, IAC, '\r', '\n'}));
}

TEST(TelnetEngine, ResizeWaitsForAgreementAndDoublesIac) {
  Telnet t("xterm", 80, 24);
  t.start();
  // Nothing is sent yet, but the size is remembered: the agreement below reports 255 by 40, not 80
  // by 24.
  EXPECT_TRUE(t.resize(255, 40).empty());
  EXPECT_EQ(t.receive(B({IAC, DO, NAWS})).reply, B({IAC, SB, NAWS, 0, IAC, IAC, 0, 40, IAC, SE}));
  // Each side is two bytes, high byte first: 65535 is 255 255 and doubles to four IACs, 300 is 1 *
  // 256 + 44.
  EXPECT_EQ(t.resize(65535, 300), B({IAC, SB, NAWS, IAC, IAC, IAC, IAC, 1, 44, IAC, SE}));
}

TEST(TelnetEngine, OverlongSubnegotiationIsCut) {
  Telnet t("xterm", 80, 24);
  t.start();
  t.receive(B({IAC, DO, TTYPE}));
  Bytes sb = B({IAC, SB, TTYPE, SEND});
  // The filler must not stop the search for the closing IAC SE, or the 'k' would never come out as
  // data.
  sb.insert(sb.end(), 5000, 'z');
  sb.insert(sb.end(), {IAC, SE, 'k'});
  auto r = t.receive(sb);
  // Still a TTYPE SEND (the first bytes), answered once; the stream goes on after it.
  EXPECT_EQ(r.reply, B({IAC, SB, TTYPE, IS, 'x', 't', 'e', 'r', 'm', IAC, SE}));
  EXPECT_EQ(r.data, B({'k'}));
}

}  // namespace
}  // namespace tarnwick::telnet
