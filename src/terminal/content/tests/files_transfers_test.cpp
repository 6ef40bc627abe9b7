// The transfers panel's rows, built from the queue's events alone: their states and figures,
// the head's summary, retry in place and clearing.

#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "terminal/content/files/transfers.hpp"

namespace tarnwick::content::files::transfers {
namespace {

namespace ev = transfer::event;
using namespace std::chrono_literals;

struct Rows : ::testing::Test {
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
  std::vector<TransferRow> rows;
  Clock::time_point t0 = Clock::now();
  void on(transfer::TransferEvent e, std::chrono::milliseconds at = 0ms) {
    apply(rows, e, t0 + at);
  }
};

TEST_F(Rows, EventsMoveARowThroughItsStates) {
  on(ev::Queued{1, transfer::job::Download{"/srv/a.log", "/tmp"}});
  on(ev::Queued{2, transfer::job::Upload{"/home/me/b.txt", "/srv"}});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "a.log");
  EXPECT_TRUE(rows[1].upload);
  EXPECT_EQ(state_text(rows[0]), "Waiting");
  EXPECT_EQ(summary(rows), "\u2191 1 \u00b7 \u2193 1");

  on(ev::Started{1, 3 << 20});
  on(ev::Progress{1, 3 << 20, 1536 * 1024}, 100ms);
  EXPECT_EQ(state_text(rows[0]), "1.5 MB / 3.0 MB") << "no speed within 0.2 s";
  on(ev::Progress{1, 3 << 20, 2 << 20}, 600ms);
  EXPECT_EQ(state_text(rows[0]), "2.0 MB / 3.0 MB \u00b7 3.3 MB/s");
  EXPECT_FLOAT_EQ(fraction(rows[0]), 2.f / 3.f);
  EXPECT_EQ(summary(rows), "\u2191 1 \u00b7 \u2193 1 \u00b7 67%");
  on(ev::Progress{1, 3 << 20, 2 << 20}, 1700ms);
  EXPECT_EQ(rows[0].samples.size(), 1u) << "samples older than a second go";

  // No total: only the bytes moved, an empty bar, nothing in the percentage.
  on(ev::Started{2, std::nullopt});
  on(ev::Progress{2, std::nullopt, 1023}, 50ms);
  EXPECT_EQ(state_text(rows[1]), "1023 B");
  EXPECT_EQ(fraction(rows[1]), 0.f);

  // A download saved under a numbered name shows it; a failed one its failure.
  on(ev::Finished{1, transfer::outcome::Done{"/tmp/a (1).log"}});
  EXPECT_EQ(rows[0].name, "a (1).log");
  EXPECT_EQ(rows[0].done, 3u << 20);
  EXPECT_EQ(state_text(rows[0]), "Done");
  on(ev::Finished{2, transfer::outcome::Failed{
                         transfer::Failure::make(transfer::FailureKind::Unavailable, "gone")}});
  EXPECT_EQ(state_text(rows[1]), "Failed: the connection was lost; you can retry");
  EXPECT_EQ(summary(rows), "1 failed") << "a failed job is not done";

  // A "\\" is part of a name on a server and here: the row names the file as it is called.
  on(ev::Queued{30, transfer::job::Download{"/srv/..\\..\\escape.txt", "/tmp"}});
  EXPECT_EQ(rows.back().name, "..\\..\\escape.txt");
  on(ev::Finished{30, transfer::outcome::Done{"/tmp/..\\..\\escape.txt"}});
  EXPECT_EQ(rows.back().name, "..\\..\\escape.txt");
  on(ev::Queued{40, transfer::job::Upload{"/home/me/a\\b.txt", "/srv"}});
  on(ev::Finished{40, transfer::outcome::Done{"/srv/a\\b.txt"}});
  EXPECT_EQ(rows.back().name, "a\\b.txt");
  rows.pop_back();
  rows.pop_back();

  // Retry: the same row waits again in its place.
  on(ev::Queued{2, rows[1].job});
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(state_text(rows[1]), "Waiting");
  EXPECT_EQ(summary(rows), "\u2191 1");
  on(ev::Finished{2, transfer::outcome::Failed{
                         transfer::Failure::make(transfer::FailureKind::Unavailable, "gone")}});
  on(ev::Queued{3, transfer::job::Download{"/srv/c.log", "/tmp"}});
  EXPECT_EQ(summary(rows), "\u2193 1 \u00b7 1 failed");
  on(ev::Finished{3, transfer::outcome::Done{"/tmp/c.log"}});
  on(ev::Queued{2, rows[1].job});
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[1].started);
  clear_finished(rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, 2u);
  EXPECT_EQ(summary(rows), "\u2191 1");
  on(ev::Finished{2, transfer::outcome::Skipped{}});
  EXPECT_EQ(state_text(rows[0]), "Skipped");
  on(ev::Progress{99, 1, 1});  // no such row: nothing changes
  clear_finished(rows);
  EXPECT_TRUE(rows.empty());
}

TEST_F(Rows, TheHeadSumsOnlyTheJobsThatToldTheirSize) {
  on(ev::Queued{1, transfer::job::Upload{"/a", "/r"}});
  on(ev::Queued{2, transfer::job::Upload{"/b", "/r"}});
  on(ev::Queued{3, transfer::job::DownloadDir{"/r/c", "/l"}});
  on(ev::Started{1, 100});
  on(ev::Started{2, std::nullopt});
  on(ev::Started{3, 300});
  on(ev::Progress{1, 100, 50});
  on(ev::Progress{2, std::nullopt, 999});
  on(ev::Progress{3, 300, 450});  // a folder stream larger than measured
  EXPECT_EQ(summary(rows), "\u2191 2 \u00b7 \u2193 1 \u00b7 125%");
  EXPECT_EQ(fraction(rows[2]), 1.f) << "the bar stays full";
}

}  // namespace
}  // namespace tarnwick::content::files::transfers
