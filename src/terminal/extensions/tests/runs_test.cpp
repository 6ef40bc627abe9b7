/*
 * Checks the texts a user reads about extensions: the log and outcome of a script run, and the
 * sentences that describe triggers. The run tests feed a Runs object through begin_by, log and
 * end, or fill a Record by hand, and compare the wording. That wording depends on the current
 * locale, so those tests share a fixture that switches to English.
 */
#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "terminal/extensions/scripts.hpp"
#include "terminal/extensions/triggers.hpp"

namespace tarnwick::extensions {
namespace {

using namespace std::chrono_literals;
using config::extensions::Manifest;
using script::Failure;
using script::Level;
using scripts::Record;

// The locale outlives a test, so TearDown puts the source language back for whatever runs next in
// the process. The aliases further down give this fixture a separate suite name for each subject.
struct English : ::testing::Test {
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
  void TearDown() override { i18n::set_locale(i18n::Locale::source()); }
};

// The limits 30 and 16 reappear in the timeout and memory texts that OutcomeTexts expects.
Manifest manifest(std::string name, std::string version) {
  Manifest m;
  m.id = "disk-check";
  m.name = std::move(name);
  m.version = std::move(version);
  m.seconds = 30;
  m.memory_mb = 16;
  return m;
}

// A stopper whose run has already ended: stopping it reaches nobody.
script::Stopper ended_stopper() {
  auto r = script::start(script::Options{"m.js", "", "", nullptr, 60s, 8u << 20});
  EXPECT_TRUE(r.ok());
  while (r->events.pop()) {
  }
  return r->stopper;
}

using RunRecords = English;

TEST_F(RunRecords, KeepTheLastTwoHundredLinesAndTellWhatWasDropped) {
  scripts::Runs runs;
  int notified = 0;
  runs.observe([&](std::string_view id) {
    EXPECT_EQ(id, "disk-check");
    ++notified;
  });
  // Without an open record the line is dropped and the observer is not called, which is why it is
  // missing from the count of 252 below.
  runs.log("disk-check", Level::Info, "before any record");
  EXPECT_EQ(runs.find("disk-check"), nullptr);
  runs.begin_by("disk-check", ended_stopper(), "interval");
  for (int i = 1; i <= 250; ++i)
    runs.log("disk-check", i % 2 ? Level::Info : Level::Warn, "line " + std::to_string(i));
  EXPECT_TRUE(runs.running("disk-check"));
  const Record* r = runs.find("disk-check");
  ASSERT_EQ(r->log.size(), 200u);
  EXPECT_EQ(r->log.front().text, "line 51");
  EXPECT_EQ(r->not_kept, 50u);

  const std::string text = r->text(manifest("Disk check", "1.2"));
  EXPECT_EQ(text.substr(0, 14), "Disk check 1.2");
  // The duration is still unset while the run is open, hence 0 ms. The start time comes from the
  // clock, so the checks go around it.
  EXPECT_NE(text.find(", 0 ms (interval)\n… 50 lines not kept\nline 51\n[warn] line 52\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("line 250\nRunning…\n")) << text;

  const Record* closed = runs.end("disk-check", std::optional<std::string>("42"));
  ASSERT_NE(closed, nullptr);
  EXPECT_TRUE(closed->took.has_value());
  EXPECT_FALSE(closed->stopper.has_value());
  EXPECT_FALSE(runs.running("disk-check"));
  EXPECT_EQ(notified, 1 + 250 + 1);

  // Opening the next run replaces the record whole.
  runs.begin_by("disk-check", ended_stopper(), "button");
  EXPECT_TRUE(runs.find("disk-check")->log.empty());
  EXPECT_EQ(runs.find("disk-check")->by, "button");
  EXPECT_EQ(runs.end("never-ran", std::optional<std::string>()), nullptr);
  runs.stop("never-ran");  // nothing to stop, nothing created
  EXPECT_EQ(runs.find("never-ran"), nullptr);
}

TEST_F(RunRecords, OutcomeTexts) {
  const Manifest m = manifest("Disk", "");
  struct Case {
    scripts::RunOutcome outcome;
    std::string text;
  };
  const Case cases[] = {
      {scripts::Running{}, "Running…"},
      {scripts::Finished{}, "Done"},
      {scripts::Finished{"42"}, "Done: 42"},
      {Failure{Failure::Kind::Timeout, {}}, "Ran longer than 30 s and was stopped"},
      {Failure{Failure::Kind::Memory, {}},
       "Used more than its memory limit (16 MB) and was stopped"},
      {Failure{Failure::Kind::Stopped, {}}, "Stopped"},
      {Failure::error("TypeError: bad\n    at main.js"), "TypeError: bad\n    at main.js"},
  };
  for (const auto& c : cases) {
    Record r;
    r.outcome = c.outcome;
    EXPECT_EQ(scripts::outcome(r, m), c.text);
  }
}

// Below one second the text is in whole milliseconds, from there in seconds with one decimal, even
// past a minute: 2460 ms is 2.46 s and gives 2.5 s.
TEST_F(RunRecords, HeadingAndDurations) {
  EXPECT_EQ(scripts::duration_text(std::nullopt), "0 ms");
  EXPECT_EQ(scripts::duration_text(300ms), "300 ms");
  EXPECT_EQ(scripts::duration_text(999ms), "999 ms");
  EXPECT_EQ(scripts::duration_text(1s), "1.0 s");
  EXPECT_EQ(scripts::duration_text(2460ms), "2.5 s");
  EXPECT_EQ(scripts::duration_text(61260ms), "61.3 s");

  Record r;
  r.by = "menu";
  r.took = 2460ms;
  r.outcome = scripts::Finished{};
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 1;
  local.tm_hour = 9;
  local.tm_min = 15;
  local.tm_sec = 2;
  // With -1, mktime works out daylight saving itself. Building the time from local fields lets the
  // expected heading hold in other time zones too.
  local.tm_isdst = -1;
  r.started_at = std::chrono::system_clock::from_time_t(std::mktime(&local));
  EXPECT_EQ(r.text(manifest("Disk check", "1.2")),
            "Disk check 1.2 — 2026-03-01 09:15:02, 2.5 s (menu)\nDone\n");
  EXPECT_TRUE(r.text(manifest("Disk check", "")).starts_with("Disk check — 2026-03-01 "));
}

using TriggerSentences = English;

TEST_F(TriggerSentences, EnglishAndChinese) {
  namespace ext = config::extensions;
  const ext::Trigger every{ext::Interval{15}};
  // The filter's fields are groups, names and protocols. Empty groups and names mean any machine,
  // so the sentence then has no place part.
  const ext::Trigger any{ext::Connect{{{}, {}, {"ssh"}}}};
  const ext::Trigger some{ext::Connect{{{"prod", "lab"}, {"web*"}, {"ssh", "serial"}}}};
  const ext::Trigger serial{ext::Connect{{{}, {}, {"serial"}}}};
  const auto en = i18n::Locale::english();
  EXPECT_EQ(triggers::describe(every), "Runs every 15 minutes");
  EXPECT_EQ(triggers::describe_in(en, any), "Runs on connecting over SSH");
  EXPECT_EQ(triggers::describe_in(en, some),
            "Runs on connecting over SSH or serial to a machine in the group “prod” or “lab” "
            "named “web*”");
  const auto zh = i18n::Locale::source();
  // The blanks around the protocol word go when it is written in CJK on both sides; those
  // around "SSH" or the number stay.
  EXPECT_EQ(triggers::describe_in(zh, serial), "通过串口连接时运行");
  EXPECT_EQ(triggers::describe_in(zh, any), "通过 SSH 连接时运行");
  EXPECT_EQ(triggers::describe_in(zh, every), "每 15 分钟运行一次");
}

// A blank goes when it stands alone between two CJK characters. Two blanks in a row both stay, as
// each has a blank for a neighbour, and so do blanks at either end; fullwidth letters count as
// CJK.
TEST(TriggerTidy, DropsOnlyBlanksBetweenCjk) {
  const std::pair<const char*, const char*> cases[] = {
      {"通过 串口 连接", "通过串口连接"},
      {" 通过 ", " 通过 "},
      {"串 a 口", "串 a 口"},
      {"串  口", "串  口"},
      {"ｓ ｓ", "ｓｓ"},
      {"a b", "a b"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(triggers::tidy(in), out) << in;
}

}  // namespace
}  // namespace tarnwick::extensions
