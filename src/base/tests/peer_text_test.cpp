// Text from peers as it enters, and log lines as they leave.

#include "base/peer_text.hpp"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <sstream>
#include <string>

#include "base/log.hpp"
#include "base/log_backend.hpp"

namespace tarnwick {
namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string kFffd = "\xEF\xBF\xBD";

TEST(PeerText, ControlsBecomeReplacementCharacters) {
  // `raw` is a `std::string` so that a row can hold a NUL, given with its length. Some literals
  // are split because a \x escape swallows every hex digit after it: "\x9B" followed directly by
  // "2J" would read the 2 as part of the number.
  struct Case {
    const char* name;
    std::string raw;
    std::string clean;
  } cases[] = {
      {"plain text stays", "Too many authentication failures", "Too many authentication failures"},
      {"non-ASCII stays", "Zugriff verweigert \xE2\x80\x93 \xE6\x8B\x92\xE7\xBB\x9D",
       "Zugriff verweigert \xE2\x80\x93 \xE6\x8B\x92\xE7\xBB\x9D"},
      {"erase screen", "\x1b[2Jbye", kFffd + "[2Jbye"},
      {"clipboard write", "\x1b]52;c;ZXZpbA==\x07", kFffd + "]52;c;ZXZpbA==" + kFffd},
      {"forged line", "ok\r\n2026-01-01 info ssh: logged in",
       "ok" + kFffd + kFffd + "2026-01-01 info ssh: logged in"},
      {"tab, NUL and DEL", std::string("a\tb\0c\x7f", 6), "a" + kFffd + "b" + kFffd + "c" + kFffd},
      {"C1 CSI and NEL",
       "\xC2\x9B"
       "2J\xC2\x85x",
       kFffd + "2J" + kFffd + "x"},
      {"first character past C1 stays", "\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},
      // "gnp.tnemucod" behind a right-to-left override shows as "document.png".
      {"bidi override", "\xE2\x80\xAEgnp.tnemucod", kFffd + "gnp.tnemucod"},
      {"bidi embeddings and isolates", "\xE2\x80\xAA\xE2\x80\xAC\xE2\x81\xA6\xE2\x81\xA9x",
       kFffd + kFffd + kFffd + kFffd + "x"},
      {"bidi marks",
       "a\xE2\x80\x8E"
       "b\xE2\x80\x8F\xD8\x9C",
       "a" + kFffd + "b" + kFffd + kFffd},
      {"neighbours of the bidi controls stay", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xAA",
       "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xAA"},
      {"invalid bytes",
       "a\xff\x9b"
       "b",
       "a" + kFffd + kFffd + "b"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the control itself is replaced: of an escape sequence the ESC goes and "[2J" stays as
    // ordinary characters. CR LF counts as two controls here, so it leaves two replacements.
    EXPECT_EQ(base::peer_text(c.raw), c.clean);
  }
}

// A picture's code is 0x2400 plus the control's: a line feed (0x0A) becomes U+240A, whose bytes
// are E2 90 8A, and ESC (0x1B) becomes U+241B. DEL lies outside that range and has its own,
// U+2421.
TEST(PeerName, ControlsShowAsPicturesAndBidiControlsAsReplacements) {
  struct Case {
    const char* name;
    std::string raw;
    std::string shown;
  } cases[] = {
      {"a plain name stays", "report 2026.pdf", "report 2026.pdf"},
      // Shown as it is, "invoice_\u202Efdp.sh" reads "invoice_hs.pdf".
      {"a right-to-left override",
       "invoice_\xE2\x80\xAE"
       "fdp.sh",
       "invoice_" + kFffd + "fdp.sh"},
      {"isolates and marks", "\xE2\x81\xA7x\xE2\x80\x8F\xD8\x9C", kFffd + "x" + kFffd + kFffd},
      {"C0 controls and DEL as pictures", std::string("a\nb\x1b\0\x7f", 6),
       "a\xE2\x90\x8A"
       "b\xE2\x90\x9B\xE2\x90\x80\xE2\x90\xA1"},
      {"C1 controls",
       "\xC2\x9B"
       "2J",
       kFffd + "2J"},
      {"bytes that are no UTF-8", "caf\xe9", "caf" + kFffd},
      {"long names are not cut", std::string(2000, 'n'), std::string(2000, 'n')},
  };
  // The 2000-byte name is well past the 512 bytes at which the other two functions cut, and has to
  // come back whole.
  for (auto& c : cases) EXPECT_EQ(base::peer_name(c.raw), c.shown) << c.name;
}

TEST(PeerLines, KeepUpToEightLinesAndNothingElseOfTheControls) {
  // Three bytes long, which is why the cut texts below keep 509 bytes of the 512.
  const std::string ellipsis = "\xE2\x80\xA6";
  struct Case {
    const char* name;
    std::string raw;
    std::string clean;
  } cases[] = {
      {"lines stay", "Duo two-factor login\r\nEnter a passcode\n",
       "Duo two-factor login\nEnter a passcode"},
      {"other controls go", "\x1b[31mred\x07\rover", kFffd + "[31mred" + kFffd + kFffd + "over"},
      {"bidi", "see \xE2\x81\xA7txt.exe", "see " + kFffd + "txt.exe"},
      // Forty line feeds pushed the dialog's fields out of view.
      {"many line feeds", "a" + std::string(40, '\n') + "b", "a" + std::string(7, '\n') + ellipsis},
      {"eight lines exactly", "1\n2\n3\n4\n5\n6\n7\n8", "1\n2\n3\n4\n5\n6\n7\n8"},
      {"nine lines", "1\n2\n3\n4\n5\n6\n7\n8\n9", "1\n2\n3\n4\n5\n6\n7\n8" + ellipsis},
      {"trailing breaks", "x\n\n\n", "x"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With forty line feeds after "a", the eighth sits at offset 8. The text is cut there, which
    // keeps "a" and seven breaks before the "…". Trailing breaks are removed before lines are
    // counted, so "x" with three of them gets no "…".
    EXPECT_EQ(base::peer_lines(c.raw), c.clean);
  }
  // One line, but 600 bytes: the byte limit applies independently of the line limit.
  EXPECT_EQ(base::peer_lines(std::string(600, 'a')), std::string(509, 'a') + ellipsis);
}

TEST(PeerText, LongTextIsCutAtACharacter) {
  // 512 bytes is the longest text left alone; one more byte costs four, since the "…" needs room
  // for three.
  EXPECT_EQ(base::peer_text(std::string(512, 'a')), std::string(512, 'a'));
  const std::string ellipsis = "\xE2\x80\xA6";
  EXPECT_EQ(base::peer_text(std::string(513, 'a')), std::string(509, 'a') + ellipsis);
  // Two-byte characters: 509 bytes would split one, so only 254 of them fit before the "…".
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += "\xC3\xA9";
  std::string cut = base::peer_text(wide);
  // Not an equality: 254 characters are 508 bytes, and with the "…" the result takes 511.
  EXPECT_LE(cut.size(), base::kPeerTextMax);
  std::string expected;
  for (int i = 0; i < 254; ++i) expected += "\xC3\xA9";
  EXPECT_EQ(cut, expected + ellipsis);
  // Controls count at their replaced size: 200 ESC are 600 bytes once cleaned.
  EXPECT_LE(base::peer_text(std::string(200, '\x1b')).size(), base::kPeerTextMax);
}

TEST(Log, LinesCarryNoControlCharacters) {
  std::ostringstream out;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
  // Prints the bare message without time or level, so that the whole output can be compared.
  sink->set_pattern("%v");
  auto logger = log::backend();
  // The sinks belong to the process-wide logger and this one writes to a local stream, so the old
  // ones are restored before `out` goes away.
  auto saved = logger->sinks();
  logger->sinks() = {sink};
  // Carries a CR LF that would start a forged record, an escape sequence and a C1 control in its
  // two-byte form.
  log::warn("proxy: {}", "refused\r\n2026-01-01 00:00:00.000 info ssh: logged in\x1b[2J\xC2\x9B");
  log::warn("path: {}", "tab\there, bell\x07");
  // Makes sure that both records have reached `out` before it is read.
  logger->flush();
  logger->sinks() = saved;
  // Log lines spell controls out as visible escapes instead of replacing them with U+FFFD, so the
  // reader can still tell which byte was sent. The only real line feeds left are the two that end
  // the records.
  EXPECT_EQ(out.str(),
            "proxy: refused\\r\\n2026-01-01 00:00:00.000 info ssh: logged in\\x1b[2J\\u009b\n"
            "path: tab\\there, bell\\x07\n");
}

}  // namespace
}  // namespace tarnwick
