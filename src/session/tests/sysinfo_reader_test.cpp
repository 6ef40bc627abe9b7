#include "session/sysinfo/reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarnwick::session::sysinfo {
namespace {

std::vector<Sample> samples_of(const std::vector<Event>& events) {
  std::vector<Sample> out;
  for (const auto& e : events)
    if (const auto* s = std::get_if<Sample>(&e)) out.push_back(*s);
  return out;
}

Info info_of(std::string_view block) {
  Reader r;
  auto events = r.feed(block);
  EXPECT_EQ(events.size(), 1u) << block;
  if (events.size() != 1 || !std::holds_alternative<Info>(events[0])) return {};
  return std::get<Info>(events[0]);
}

// One sample block as the script prints it, with the parts a case changes.
struct Block {
  std::string uptime = "100.00 50.00";
  std::string cpu =
      "cpu  100 0 100 800 0 0 0 0\ncpu0 50 0 50 400 0 0 0 0\n"
      "cpu1 50 0 50 400 0 0 0 0\n";
  std::string mem =
      "MemTotal: 1000 kB\nMemFree: 100 kB\nMemAvailable: 400 kB\n"
      "Buffers: 50 kB\nCached: 150 kB\nSReclaimable: 20 kB\n"
      "SwapTotal: 200 kB\nSwapFree: 150 kB\n";
  std::string load = "0.50 0.40 0.30 2/300 999";
  std::string net = "lo 10 10\neth0 1000 2000\n";
  std::string df =
      "Filesystem 1024-blocks Used Available Capacity Mounted on\n"
      "/dev/vda 1000 400 600 40% /\n";
  std::string io = "vda 100 200\n";
  std::string ps;
  std::string text() const {
    return "@@sample\n" + uptime + "\n@@cpu\n" + cpu + "@@mem\n" + mem + "@@load\n" + load +
           "\n@@net\n" + net + "@@df\n" + df + "@@io\n" + io + "@@ps\n" + ps + "@@end\n";
  }
};

const std::string kFacts =
    "@@info\nos=Linux\nkernel=6.1\narch=x86_64\nhost=box\ntick=100\npage=4096\n@@end\n";

// The second of two samples read by one reader.
Sample second(const Block& a, const Block& b, const std::string& facts = kFacts) {
  Reader r;
  r.feed(facts);
  auto first = samples_of(r.feed(a.text()));
  EXPECT_EQ(first.size(), 1u);
  auto next = samples_of(r.feed(b.text()));
  EXPECT_EQ(next.size(), 1u);
  return next.empty() ? Sample{} : next[0];
}

TEST(SysinfoReader, LinesSplitAnywhere) {
  Reader r;
  EXPECT_TRUE(r.feed("@@in").empty());
  EXPECT_TRUE(r.feed("fo\nos=Linux\r\nhost=h\xC3").empty());
  EXPECT_TRUE(r.feed("\xA9st\n@@e").empty());
  auto events = r.feed("nd\n");
  ASSERT_EQ(events.size(), 1u);
  const auto& info = std::get<Info>(events[0]);
  EXPECT_EQ(info.os, "Linux");
  EXPECT_EQ(info.host, "h\u00e9st");
  ASSERT_TRUE(r.info());
  EXPECT_EQ(r.info()->os, "Linux");

  // The same bytes one at a time give the same event, only at the last byte.
  Reader bytewise;
  const std::string all = "@@info\nos=Linux\r\nhost=h\xC3\xA9st\n@@end\n";
  std::vector<Event> got;
  for (std::size_t i = 0; i < all.size(); ++i) {
    auto e = bytewise.feed(all.substr(i, 1));
    if (!e.empty()) {
      EXPECT_EQ(i, all.size() - 1);
    }
    got.insert(got.end(), e.begin(), e.end());
  }
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::get<Info>(got[0]), info);
}

TEST(SysinfoReader, Facts) {
  struct Case {
    const char* name;
    std::string lines;
    Info expected;
  };
  auto with = [](auto change) {
    Info i;
    change(i);
    return i;
  };
  const Case cases[] = {
      {"quoted name", "name=\"Debian GNU/Linux 12\"\n",
       with([](Info& i) { i.name = "Debian GNU/Linux 12"; })},
      {"empty name stays absent", "name=\n", Info{}},
      {"quotes only", "name=\"\"\n", Info{}},
      {"no tick, no page", "os=Linux\n", with([](Info& i) { i.os = "Linux"; })},
      {"tick and page", "tick=250\npage=16384\n", with([](Info& i) {
         i.tick = 250;
         i.page = 16384;
       })},
      {"tick and page not numbers", "tick=fast\npage=-1\n", with([](Info& i) {
         i.tick = 100;
         i.page = 4096;
       })},
      {"empty os kept", "os=Linux\nos=\n", Info{}},
      {"values trimmed", "kernel=  6.1.0 \ncpu=\tAMD EPYC \nroute= eth0\n", with([](Info& i) {
         i.kernel = "6.1.0";
         i.cpu = "AMD EPYC";
         i.route = "eth0";
       })},
      {"container", "container=1\n", with([](Info& i) { i.container = true; })},
      {"last container line counts", "container=1\ncontainer=yes\n", Info{}},
      {"other keys and lines ignored", "colour=blue\nno equals sign\n=x\n", Info{}},
      {"value holds an equals sign", "host=a=b\n", with([](Info& i) { i.host = "a=b"; })},
      // The host's own words are painted: a bidi override or an escape in them is no control.
      {"controls in the host's words", "host=evil\u202Etxt.exe\nname=\x1B[2Jbox\u2066\n",
       with([](Info& i) {
         i.host = "evil\uFFFDtxt.exe";
         i.name = "\uFFFD[2Jbox\uFFFD";
       })},
  };
  for (const auto& c : cases)
    EXPECT_EQ(info_of("@@info\n" + c.lines + "@@end\n"), c.expected) << c.name;
}

TEST(SysinfoReader, Markers) {
  Reader r;
  EXPECT_TRUE(r.feed("@@end\n").empty()) << "a lone end opens nothing";
  // A marker with blanks is a data line: the block goes on.
  EXPECT_TRUE(r.feed("@@info\nos=Linux\n @@end\n@@end \n@@endx\n").empty());
  auto events = r.feed("@@end\n");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<Info>(events[0]).os, "Linux");

  // Lines after a section marker without "@@sample" still make a sample at the next end.
  auto loose = samples_of(r.feed("@@load\n1.5 1 1 1/9 3\n@@end\n"));
  ASSERT_EQ(loose.size(), 1u);
  EXPECT_FLOAT_EQ(loose[0].load[0], 1.5f);
  EXPECT_EQ(loose[0].total, 9u);

  // "@@sample" drops what the open block had gathered.
  auto fresh = samples_of(r.feed("@@net\neth9 1 1\n@@sample\n5 5\n@@end\n"));
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_TRUE(fresh[0].net.empty());
  EXPECT_DOUBLE_EQ(fresh[0].uptime, 5);

  // Two blocks in one chunk give two events in order.
  auto two = r.feed(kFacts + Block{}.text());
  ASSERT_EQ(two.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<Info>(two[0]));
  EXPECT_TRUE(std::holds_alternative<Sample>(two[1]));
}

TEST(SysinfoReader, FirstSampleHasNoRates) {
  Block b;
  b.ps = "42 10 100 root init\n";
  Reader r;
  r.feed(kFacts);
  auto got = samples_of(r.feed(b.text()));
  ASSERT_EQ(got.size(), 1u);
  const auto& s = got[0];
  EXPECT_FALSE(s.cpu);
  EXPECT_TRUE(s.cores.empty());
  EXPECT_FALSE(s.disk_io);
  EXPECT_TRUE(s.procs.empty());
  ASSERT_EQ(s.net.size(), 1u) << "the loopback interface is left out";
  EXPECT_EQ(s.net[0], (Net{"eth0", 0, 0, 1000, 2000}));
  // Memory, load and disks come from this block alone.
  EXPECT_EQ(s.mem_total, 1000u * 1024);
  EXPECT_EQ(s.mem_available, 400u * 1024);
  EXPECT_EQ(s.mem_used, 600u * 1024);
  EXPECT_EQ(s.mem_cache, 220u * 1024);
  EXPECT_EQ(s.swap_total, 200u * 1024);
  EXPECT_EQ(s.swap_used, 50u * 1024);
  EXPECT_EQ(s.running, 2u);
  EXPECT_EQ(s.total, 300u);
  EXPECT_FLOAT_EQ(s.load[2], 0.3f);
  ASSERT_EQ(s.disks.size(), 1u);
  EXPECT_EQ(s.disks[0], (Disk{"/dev/vda", "/", 1000 * 1024, 400 * 1024, 600 * 1024}));
}

TEST(SysinfoReader, RatesBetweenSamples) {
  Block a, b;
  b.uptime = "102.00 51.00";
  // Whole machine: 200 ticks more: user 40, nice 10, system 30, idle 80, iowait 20, irq 10,
  // softirq 0, steal 10.
  b.cpu = "cpu  140 10 130 880 20 10 0 10\ncpu0 50 0 50 400 0 0 0 0\ncpu1 100 0 50 450 0 0 0 0\n";
  b.net = "lo 99 99\neth0 3000 2000\nwg0 5 5\n";
  b.io = "vda 300 1200\n";
  b.ps = "7 50 10 alice my (odd) prog\n8 0 1 bob idle\n";
  const auto s = second(a, b);
  ASSERT_TRUE(s.cpu);
  EXPECT_FLOAT_EQ(s.cpu->busy, 100.f / 200);
  EXPECT_FLOAT_EQ(s.cpu->user, 50.f / 200);
  EXPECT_FLOAT_EQ(s.cpu->system, 40.f / 200);
  EXPECT_FLOAT_EQ(s.cpu->iowait, 20.f / 200);
  EXPECT_FLOAT_EQ(s.cpu->steal, 10.f / 200);
  // cpu0 did not move, so it has no split and is skipped; cpu1 is half busy.
  ASSERT_EQ(s.cores.size(), 1u);
  EXPECT_FLOAT_EQ(s.cores[0], 0.5f);
  ASSERT_EQ(s.net.size(), 2u);
  EXPECT_EQ(s.net[0], (Net{"eth0", 1000, 0, 3000, 2000}));
  EXPECT_EQ(s.net[1], (Net{"wg0", 0, 0, 5, 5})) << "seen for the first time";
  ASSERT_TRUE(s.disk_io);
  EXPECT_DOUBLE_EQ(s.disk_io->read, 200.0 * 512 / 2);
  EXPECT_DOUBLE_EQ(s.disk_io->write, 1000.0 * 512 / 2);
  ASSERT_EQ(s.procs.size(), 2u);
  EXPECT_EQ(s.procs[0], (Proc{"alice", "my (odd) prog", 10 * 4096, 7, 25.f}));
  EXPECT_EQ(s.procs[1], (Proc{"bob", "idle", 4096, 8, 0.f}));
}

TEST(SysinfoReader, UnusableIntervalsAndCountersGoingBack) {
  Block a, b;
  b.cpu = "cpu  200 0 100 900 0 0 0 0\n";
  b.ps = "7 50 10 alice prog\n";
  b.net = "eth0 5000 9000\n";
  // Uptime not growing (a rebooted host, or the same block twice): no rates, but the CPU
  // counters that grew still split.
  auto same = second(a, b);
  EXPECT_TRUE(same.cpu);
  EXPECT_FALSE(same.disk_io);
  EXPECT_TRUE(same.procs.empty());
  EXPECT_EQ(same.net[0].rx_rate, 0);

  // Counters that went back count as no change, never as a negative rate.
  Block c;
  c.uptime = "110 60";
  c.cpu = "cpu  50 0 50 400 0 0 0 0\n";
  c.net = "eth0 10 3000\n";
  c.io = "vda 1 1\n";
  auto back = second(a, c);
  EXPECT_FALSE(back.cpu) << "every difference is 0";
  EXPECT_EQ(back.net[0].rx_rate, 0);
  EXPECT_DOUBLE_EQ(back.net[0].tx_rate, 1000.0 / 10);
  ASSERT_TRUE(back.disk_io);
  EXPECT_EQ(*back.disk_io, (DiskIo{0, 0}));
}

TEST(SysinfoReader, SectionLines) {
  struct Case {
    const char* name;
    std::string section, lines;
    std::function<void(const Sample&)> check;
  };
  const Case cases[] = {
      {"df header, size 0 and words dropped", "df",
       "Filesystem 1024-blocks Used Available Capacity Mounted on\n"
       "a 0 0 0 0% /zero\nb 10 x 5 1% /word\nc 10 5 5 50%\n",
       [](const Sample& s) { EXPECT_TRUE(s.disks.empty()); }},
      {"df mount point with blanks", "df", "/dev/sdb1 100 +40 60 40% /media/My  Disk\n",
       [](const Sample& s) {
         ASSERT_EQ(s.disks.size(), 1u);
         EXPECT_EQ(s.disks[0].mount, "/media/My Disk");
         EXPECT_EQ(s.disks[0].used, 40u * 1024);
       }},
      {"ps rows", "ps",
       "x 1 1 root bad pid\n-3 1 1 root negative\n4294967296 1 1 root too big\n"
       "9 lots 2 root ticks are words\n10 1 1 root\n",
       [](const Sample& s) {
         ASSERT_EQ(s.procs.size(), 1u);
         EXPECT_EQ(s.procs[0].pid, 9u);
         EXPECT_EQ(s.procs[0].cpu, 0.f);
         EXPECT_EQ(s.procs[0].name, "ticks are words");
       }},
      {"load with tasks", "load", "1.25 0.5 abc 3/400 77\n",
       [](const Sample& s) {
         EXPECT_FLOAT_EQ(s.load[0], 1.25f);
         EXPECT_FLOAT_EQ(s.load[2], 0.f);
         EXPECT_EQ(s.running, 3u);
         EXPECT_EQ(s.total, 400u);
       }},
      {"processes counted over the load's threads", "load", "1 1 1 5/269 9\n@@tasks\n3 189\n",
       [](const Sample& s) {
         EXPECT_EQ(s.running, 3u);
         EXPECT_EQ(s.total, 189u) << "processes, as ps -e counts them, not 269 threads";
       }},
      {"process counts that are words", "load", "1 1 1 5/269 9\n@@tasks\nthree 189\n",
       [](const Sample& s) {
         EXPECT_EQ(s.running, 5u);
         EXPECT_EQ(s.total, 269u);
       }},
      {"load without a slash", "load", "1 2 3 400\n",
       [](const Sample& s) {
         EXPECT_EQ(s.running, 0u);
         EXPECT_EQ(s.total, 0u);
       }},
      {"mem without MemAvailable", "mem",
       "MemTotal:: 1000 kB\nMemFree: 100 kB\nBuffers: 50\nCached: 150 kB\nMemTotal: 1 kB\n",
       [](const Sample& s) {
         EXPECT_EQ(s.mem_total, 1000u * 1024) << "the first line of a name counts";
         EXPECT_EQ(s.mem_available, 300u * 1024);
         EXPECT_EQ(s.swap_used, 0u);
       }},
      {"swap without SwapFree", "mem", "MemTotal: 8 kB\nSwapTotal: 100 kB\n",
       [](const Sample& s) { EXPECT_EQ(s.swap_used, 100u * 1024); }},
      {"net lines", "net", "lo 1 1\nlo0 1 2\nshort 1\neth0 x 5\n",
       [](const Sample& s) {
         ASSERT_EQ(s.net.size(), 2u);
         EXPECT_EQ(s.net[0].name, "lo0");
         EXPECT_EQ(s.net[1], (Net{"eth0", 0, 0, 0, 5}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reader r;
    // After an empty sample, so that the interval is usable and processes are shown.
    r.feed("@@sample\n0 0\n@@end\n");
    auto got = samples_of(r.feed("@@sample\n1 1\n@@" + c.section + "\n" + c.lines + "@@end\n"));
    ASSERT_EQ(got.size(), 1u);
    c.check(got[0]);
  }
}

// A facts block without "tick=" or with "page=0" must not make CPU shares infinite or memory
// zero: the defaults stand in for what is not a positive number.
TEST(SysinfoReader, TickAndPageThatAreNotPositive) {
  Block a, b;
  b.uptime = "101 50";
  b.ps = "1 200 3 root a\n2 100 3 root b\n";
  for (const std::string facts :
       {"@@info\nos=Linux\n@@end\n", "@@info\nos=Linux\ntick=0\npage=0\n@@end\n",
        "@@info\nos=Linux\ntick=-5\n@@end\n"}) {
    SCOPED_TRACE(facts);
    const auto s = second(a, b, facts);
    ASSERT_EQ(s.procs.size(), 2u);
    EXPECT_FLOAT_EQ(s.procs[0].cpu, 200.f) << "two processors' worth at 100 ticks a second";
    EXPECT_FLOAT_EQ(s.procs[1].cpu, 100.f);
    EXPECT_EQ(s.procs[0].rss, 3u * 4096);
  }
}

TEST(SysinfoReader, MemoryStaysBounded) {
  Reader r;
  // A peer that never ends a line: the reader holds at most one line's worth.
  const std::string zeros(1 << 20, '\0');
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(r.feed(zeros).empty());
    EXPECT_LE(r.buffered(), kMaxLine + zeros.size());
  }
  EXPECT_EQ(r.buffered(), 0u);
  // The over-long line is dropped up to its line feed; what follows reads as usual.
  auto events = r.feed(std::string("tail of it\n") + kFacts);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<Info>(events[0]).os, "Linux");

  // A line just under the limit is kept; one over it is dropped whole.
  Reader lines;
  lines.feed("@@sample\n0 0\n@@end\n");
  const std::string big(kMaxLine - 100, 'a');
  auto kept = samples_of(lines.feed("@@sample\n1 1\n@@ps\n1 1 1 root " + big + "\n2 1 1 root " +
                                    big + big + "\n@@end\n"));
  ASSERT_EQ(kept.size(), 1u);
  ASSERT_EQ(kept[0].procs.size(), 1u);
  EXPECT_EQ(kept[0].procs[0].name, big);

  // Endless data lines of a section without "@@end": only so many are kept per block. The
  // first block's rows are not shown (it has no earlier sample), so the second one counts.
  Reader capped;
  std::string block = "@@sample\n1 1\n@@ps\n";
  for (std::size_t i = 0; i < kMaxSectionLines + 500; ++i)
    block += std::to_string(i + 1) + " 1 1 root p\n";
  capped.feed(block + "@@end\n");
  auto next = samples_of(capped.feed(block.replace(block.find("1 1\n"), 4, "2 1\n") + "@@end\n"));
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].procs.size(), kMaxSectionLines);

  // Long rows, each under the line limit and far fewer than the line cap: the block's bytes
  // are what is bounded, over all its sections (without it, 16,384 rows of 64 KiB a section).
  Reader wide;
  const std::string name(60000, 'n');
  std::string rows = "@@sample\n1 1\n@@ps\n";
  for (int i = 1; i <= 200; ++i) rows += std::to_string(i) + " 1 1 root " + name + "\n";
  rows += "@@df\n";
  for (int i = 1; i <= 200; ++i)
    rows += "/dev/d" + std::to_string(i) + " 10 5 5 50% /" + name + "\n";
  wide.feed(rows + "@@end\n");
  auto held = samples_of(wide.feed(rows.replace(rows.find("1 1\n"), 4, "2 1\n") + "@@end\n"));
  ASSERT_EQ(held.size(), 1u);
  const std::size_t held_rows = held[0].procs.size() + held[0].disks.size();
  EXPECT_GT(held_rows, 0u);
  EXPECT_LE(held_rows * name.size(), kMaxBlockBytes);
  EXPECT_EQ(held[0].uptime, 2.0) << "the lines before the cap are read as usual";
}

}  // namespace
}  // namespace tarnwick::session::sysinfo
