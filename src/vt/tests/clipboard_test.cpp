// The clipboard rule on crafted engine requests: which entry is taken, and what the program is
// told.

#include <gtest/gtest.h>

#include <vector>

#include "helpers.hpp"
#include "vt/callbacks.hpp"
#include "vt/engine/engine.hpp"

namespace tarnwick::vt {
namespace {

using engine::ClipboardContent;
using engine::ClipboardResult;

struct Outcome {
  // Stays empty if the callback returns without replying, which then fails the comparison in the
  // test.
  std::optional<ClipboardResult> answer;
  std::vector<ClipboardWrite> queued;
};

// Calls the callback directly, so a test can craft entries and flags at will. Taking the queue
// afterwards means that each call sees only its own writes.
Outcome send(Terminal& term, std::vector<ClipboardContent> contents,
             engine::ClipboardLocation where = engine::ClipboardLocation::standard) {
  engine::ClipboardWriteRequest request;
  request.location = where;
  request.contents = contents;
  detail::on_clipboard_write(term.engine(), &term.effects(), request);
  Outcome o;
  if (request.answer()) {
    o.answer = request.answer()->result;
    EXPECT_FALSE(request.answer()->remember);
  }
  o.queued = term.take_clipboard_writes();
  return o;
}

ClipboardContent entry(std::string_view mime, std::string_view data) {
  // The entry only points at the data, so the text must outlive the call to send; the string
  // literals used here do.
  return ClipboardContent{mime, data.data(), data.size(), false};
}

TEST(ClipboardRule, MimeChoiceAndAnswers) {
  testing::Fixture f;
  Terminal& t = f.term;

  auto png_only = send(t, {entry("image/png", "\x89PNG")});
  EXPECT_EQ(png_only.answer, ClipboardResult::unsupported);
  EXPECT_TRUE(png_only.queued.empty());

  auto none = send(t, {});
  EXPECT_EQ(none.answer, ClipboardResult::unsupported);
  EXPECT_TRUE(none.queued.empty());

  // The image comes first and is skipped, and the charset suffix does not keep the second entry
  // from matching.
  auto second = send(t, {entry("image/png", "\x89PNG"), entry("text/plain;charset=utf-8", "hi")});
  EXPECT_EQ(second.answer, ClipboardResult::denied) << "writes are not allowed by default";
  ASSERT_EQ(second.queued.size(), 1u) << "queued even when denied: the owner may ask the user";
  EXPECT_EQ(std::get<ClipboardWrite::Text>(second.queued[0].value).text, "hi");

  auto empty_mime = send(t, {entry("", "plain")});
  ASSERT_EQ(empty_mime.queued.size(), 1u);

  // A null pointer with a size of 5 must count as empty text: trusting the size would read from
  // null.
  auto null_data = send(t, {ClipboardContent{"text/plain", nullptr, 5, false}});
  ASSERT_EQ(null_data.queued.size(), 1u);
  EXPECT_EQ(std::get<ClipboardWrite::Text>(null_data.queued[0].value).text, "");

  // The limit is inclusive: "four" has exactly 4 bytes and passes, "fives" has 5 and does not.
  ASSERT_TRUE(t.set_clipboard_writes(true, 4).ok());
  auto allowed = send(t, {entry("text/plain", "four")});
  EXPECT_EQ(allowed.answer, ClipboardResult::success);
  auto over = send(t, {entry("text/plain", "fives")});
  EXPECT_EQ(over.answer, ClipboardResult::invalid_data);
  ASSERT_EQ(over.queued.size(), 1u);
  EXPECT_EQ(std::get<ClipboardWrite::TooLarge>(over.queued[0].value).bytes, 5u);

  // The engine's oversize marker: size known, data never kept.
  static const char marker = 0;
  // The pointer leads to a single byte while the size says 2,000,000, so a callback that looked at
  // the data before the flag would read far out of bounds.
  auto flagged = send(t, {ClipboardContent{"text/plain", &marker, 2'000'000, true}});
  EXPECT_EQ(flagged.answer, ClipboardResult::invalid_data);
  ASSERT_EQ(flagged.queued.size(), 1u);
  EXPECT_EQ(std::get<ClipboardWrite::TooLarge>(flagged.queued[0].value).bytes, 2'000'000u);
}

}  // namespace
}  // namespace tarnwick::vt
