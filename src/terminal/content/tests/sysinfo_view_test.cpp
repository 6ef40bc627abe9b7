// The monitor page read from its widgets: the script's output is handed to a tab that holds no
// connection, as the command would hand it, and the page shows what a user would read.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "i18n/i18n.hpp"
#include "terminal/content/sysinfo/history.hpp"
#include "terminal/content/sysinfo/sysinfo_tab.hpp"
#include "terminal/content/sysinfo/texts.hpp"
#include "terminal/content/sysinfo/view.hpp"
#include "terminal/content/sysinfo/widgets.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/segmented.hpp"
#include "terminal/ui/tests/fit_check.hpp"

namespace tarnwick::content::sysinfo {
namespace {

using view::Cell;

// A unit takes over at exactly 1024 of the one below, and bytes are printed without a decimal.
TEST(SysinfoTexts, Sizes) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  // The unit is chosen before rounding: 1048575 bytes are 1023.999 KiB, still below a MiB, so they
  // print as "1024.0 KiB" and one byte more gives "1.0 MiB". TiB is the last unit, so larger
  // values just grow in front of it, as 2^50 bytes do with "1024.0 TiB".
  for (const auto& c : {Case{0, "0 B"}, Case{512, "512 B"}, Case{1023, "1023 B"},
                        Case{1024, "1.0 KiB"}, Case{1536, "1.5 KiB"}, Case{1048575, "1024.0 KiB"},
                        Case{1048576, "1.0 MiB"}, Case{21474836480ull, "20.0 GiB"},
                        Case{1ull << 50, "1024.0 TiB"}, Case{1ull << 60, "1048576.0 TiB"}})
    EXPECT_EQ(view::size(c.bytes), c.text) << c.bytes;
  // A rate is a computed double, so it can be negative or not a number; both read as zero.
  EXPECT_EQ(view::rate(-5.0), "0 B/s");
  EXPECT_EQ(view::rate(1536.0), "1.5 KiB/s");
  EXPECT_EQ(view::rate(std::nan("")), "0 B/s");
  // Values too large for a 64-bit count are capped: 16777216 TiB is 2^24 times 2^40, which is 2^64
  // bytes.
  EXPECT_EQ(view::rate(1e30), "16777216.0 TiB/s");
  // percent() takes a fraction and rounds to whole percents. It is cut off below zero but not
  // above one, so 1.05 stays visible as 105%.
  EXPECT_EQ(view::percent(0.42f), "42%");
  EXPECT_EQ(view::percent(1.05f), "105%");
  EXPECT_EQ(view::percent(-0.3f), "0%");
  // Unlike percent(), cpu_share() takes a figure that is already in percent and keeps one decimal.
  // It may pass 100.
  EXPECT_EQ(view::cpu_share(250.f), "250.0%");
  EXPECT_EQ(view::cpu_share(0.04f), "0.0%");
}

TEST(SysinfoTexts, UpTimes) {
  i18n::set_locale(i18n::Locale::english());
  struct Case {
    double seconds;
    const char* text;
  };
  // The two largest units are shown and the rest is dropped, not rounded: 200000.7 s are 2 days
  // (172800 s) and 27200.7 s, which is 7.56 hours and reads as 7 h. Negative and NaN input gives
  // zero minutes.
  for (const auto& c :
       {Case{0, "Up 0 min"}, Case{59, "Up 0 min"}, Case{3599, "Up 59 min"},
        Case{3600, "Up 1 h 0 min"}, Case{86399, "Up 23 h 59 min"}, Case{86400, "Up 1 d 0 h"},
        Case{-40, "Up 0 min"}, Case{std::nan(""), "Up 0 min"}, Case{200000.7, "Up 2 d 7 h"}})
    EXPECT_EQ(view::up_time(c.seconds), c.text) << c.seconds;
}

TEST(SysinfoTexts, LevelColours) {
  const auto& p = theme::DARK;
  struct Case {
    float f;
    theme::Color colour;
  };
  // Both thresholds belong to the higher level: 0.8 is already amber and 0.9 already danger. Below
  // 0.8 the caller's own colour comes back unchanged.
  for (const auto& c : {Case{0.79f, p.text}, Case{0.8f, p.amber}, Case{0.899f, p.amber},
                        Case{0.9f, p.danger}, Case{1.5f, p.danger}})
    EXPECT_EQ(view::level_color(c.f, p.text, p), c.colour) << c.f;
  // The optional last argument moves the point where amber starts, here from 0.8 to 0.7.
  EXPECT_EQ(view::level_color(0.7f, p.text, p, 0.7f), p.amber) << "the load warns earlier";
}

// ---- the page ---------------------------------------------------------------------------------

struct Block {
  // Each field is the body of one section of a sample, so a test replaces the section it is about
  // and keeps the rest. The first figure here is the uptime in seconds, and it also serves as the
  // clock for rates between two samples.
  std::string uptime = "4000.5 10";
  // All counters start at zero, so the counters of a following sample are themselves the
  // difference between the two.
  std::string cpu = "cpu 0 0 0 0 0 0 0 0\ncpu0 0 0 0 0 0 0 0 0\ncpu1 0 0 0 0 0 0 0 0\n";
  std::string mem =
      "MemTotal: 1000 kB\nMemAvailable: 400 kB\nBuffers: 50 kB\nCached: 100 kB\n"
      "SwapTotal: 0 kB\nSwapFree: 0 kB\n";
  std::string load = "0.50 0.25 0.10 3/120 77";
  std::string net = "eth0 1000 1000\n";
  std::string df = "/dev/vda 1000 400 600 40% /\n";
  std::string io = "vda 0 0\n";
  // Empty unless a test adds rows, each with a process id, CPU ticks, resident pages, user and
  // command.
  std::string ps;
  // Uptime and load get their line feed here. The other fields must end their own last line, or
  // the next @@ marker would be glued to it.
  std::string text() const {
    return "@@sample\n" + uptime + "\n@@cpu\n" + cpu + "@@mem\n" + mem + "@@load\n" + load +
           "\n@@net\n" + net + "@@df\n" + df + "@@io\n" + io + "@@ps\n" + ps + "@@end\n";
  }
};

// Later figures depend on these facts: ticks are divided by tick=100 to get CPU seconds, resident
// pages are multiplied by page=4096, and route=eth0 names the interface that leads the network
// card.
const std::string kFacts =
    "@@info\nos=Linux\nkernel=6.1.0\narch=x86_64\nhost=web-1\nname=\"Debian 12\"\n"
    "cpu=AMD EPYC\ntick=100\npage=4096\nroute=eth0\n@@end\n";

struct SysinfoPage : ::testing::Test {
  std::shared_ptr<SysinfoTab> tab;
  // Some tests call this again in their body to get a new tab, so that no facts, samples or
  // history carry over from the case before.
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    tab = SysinfoTab::make(SysinfoStart{});
    tab->element()->resize(1200, 900);
    tab->element()->show();
    QApplication::processEvents();
  }
  // The text is handled within the call, so a test can read the widgets straight after it without
  // running the event loop.
  void feed(const std::string& text) {
    tab->on_command_event(ssh::exec_event::Stdout{{text.begin(), text.end()}});
  }
  // Searches the whole tree below the page by object name. The result is null if there is no such
  // widget or if it is not a W.
  template <class W = QWidget>
  W* part(const std::string& id) {
    return tab->element()->findChild<W*>(QString::fromStdString(id));
  }
  // A one-line cell, or a line that wraps (the connection's state).
  std::string shown(const std::string& id) {
    // The same id may belong to either widget type, so Text is tried first and Cell second. A
    // widget that does not exist reads "(hidden)" just like one that is not shown.
    if (auto* t = part<ui::controls::Text>(id))
      return t->isVisibleTo(tab->element()) ? t->text() : "(hidden)";
    auto* c = part<Cell>(id);
    return c && c->isVisibleTo(tab->element()) ? c->text() : "(hidden)";
  }
  bool visible(const std::string& id) {
    auto* w = part(id);
    // isVisibleTo() counts hidden parents between the widget and the page, so a part inside a
    // hidden card is reported as not visible.
    return w && w->isVisibleTo(tab->element());
  }
  // The id must name an existing Text or Cell, because the second lookup is used without a null
  // check.
  theme::Color colour(const std::string& id) {
    if (auto* t = part<ui::controls::Text>(id)) return t->color();
    return part<Cell>(id)->color();
  }
  // Two samples whose CPU counters differ by `busy` ticks of 100.
  void two_samples(int busy, Block second = {}) {
    // The first sample has zero counters and the second comes one second later by its uptime. With
    // busy = 30 the second has 30 user and 70 idle ticks, so the CPU share is 30/100. As one
    // second passes, any other counter's difference is also its rate per second. The uptime and
    // cpu of the block passed in are overwritten; its other sections are kept.
    feed(kFacts);
    feed(Block{}.text());
    second.uptime = "4001.5 10";
    const auto idle = std::to_string(100 - busy);
    second.cpu = "cpu " + std::to_string(busy) + " 0 0 " + idle + " 0 0 0 0\ncpu0 " +
                 std::to_string(busy) + " 0 0 " + idle + " 0 0 0 0\ncpu1 1 0 0 0 0 0 0 0\n";
    feed(second.text());
  }
  const theme::UiPalette& p() { return ui::look::current().panel_palette(false); }
};

// The tab was made from an empty start record and has been fed nothing, so this is the page's
// initial state.
TEST_F(SysinfoPage, BeforeAnyFacts) {
  EXPECT_EQ(shown("sysinfo-status"), "SSH \u00b7 Connecting");
  EXPECT_FALSE(visible("sysinfo-reconnect")) << "no buttons while connecting";
  EXPECT_FALSE(visible("sysinfo-facts"));
  EXPECT_FALSE(visible("sysinfo-reading")) << "no connection yet";
  EXPECT_FALSE(visible("sysinfo-cards"));
  EXPECT_FALSE(visible("sysinfo-processes"));
  EXPECT_EQ(shown("sysinfo-title"), "System info");
  auto* choice = part<ui::controls::SegmentedChoice>("sysinfo-interval");
  ASSERT_EQ(choice->count(), 4u);
  EXPECT_TRUE(choice->selected(1)) << "2 s, the default";
}

TEST_F(SysinfoPage, FactsAndTheFirstSample) {
  feed(kFacts);
  EXPECT_TRUE(visible("sysinfo-facts"));
  EXPECT_EQ(shown("sysinfo-host"), "web-1");
  EXPECT_FALSE(visible("sysinfo-container"));
  // The quotes around the distribution's name in the facts are removed.
  EXPECT_EQ(shown("sysinfo-facts-1"), "Debian 12 \u00b7 6.1.0 \u00b7 x86_64");
  EXPECT_EQ(shown("sysinfo-facts-2"), "AMD EPYC");
  // Before the first sample: every card but CPU shows only its placeholder.
  EXPECT_EQ(shown("sysinfo-cpu-headline"), "\u2014");
  EXPECT_EQ(shown("sysinfo-cpu-split"), "Measuring\u2026");
  EXPECT_FALSE(visible("sysinfo-load"));
  EXPECT_EQ(shown("sysinfo-memory-headline"), "\u2014");
  EXPECT_FALSE(visible("sysinfo-memory-bar"));
  EXPECT_EQ(shown("sysinfo-network-headline"), "\u2014");
  EXPECT_EQ(shown("sysinfo-disks-headline"), "\u2014");
  EXPECT_EQ(shown("sysinfo-procs-wait"), "Shown after the next sample.");

  feed(Block{}.text());
  // 4000.5 s are 66 whole minutes, so 1 h 6 min. The number of cores joins this line once a second
  // sample has given a CPU split.
  EXPECT_EQ(shown("sysinfo-facts-2"), "Up 1 h 6 min \u00b7 AMD EPYC") << "no core count yet";
  EXPECT_EQ(shown("sysinfo-cpu-headline"), "\u2014");
  EXPECT_EQ(shown("sysinfo-cpu-split"), "Measuring\u2026");
  EXPECT_FALSE(visible("sysinfo-cores"));
  EXPECT_EQ(shown("sysinfo-load"), "Load 0.50 \u00b7 0.25 \u00b7 0.10") << "divided by 1";
  // A load of 0.50 for one core is too low to warn, so the line keeps its plain colour.
  EXPECT_EQ(colour("sysinfo-load"), p().text_secondary);
  // Both numbers come from the load line's fourth field, 3/120: running before the slash, all
  // after it.
  EXPECT_EQ(shown("sysinfo-tasks"), "120 processes, 3 running");
  // Used is the total less the available memory: 1000 - 400 = 600 kB, or 60%. The cache figure
  // below adds Buffers and Cached, 50 + 100.
  EXPECT_EQ(shown("sysinfo-memory-headline"), "60%");
  EXPECT_EQ(shown("sysinfo-memory-used"), "Used 600.0 KiB / 1000.0 KiB");
  EXPECT_EQ(shown("sysinfo-memory-more"), "Available 400.0 KiB \u00b7 Cache 150.0 KiB");
  EXPECT_EQ(shown("sysinfo-no-swap"), "No swap");
  EXPECT_FALSE(visible("sysinfo-swap-bar"));
  // A rate needs two samples. The network card shows zero until then, while the disk line is left
  // out.
  EXPECT_EQ(shown("sysinfo-network-rx"), "\u2193 0 B/s");
  EXPECT_FALSE(visible("sysinfo-io")) << "no rates on a first sample";
  EXPECT_EQ(shown("sysinfo-procs-wait"), "Shown after the next sample.");
  EXPECT_TRUE(tab->history().cpu.empty()) << "no split, no history";
}

TEST_F(SysinfoPage, CpuLevels) {
  struct Case {
    int busy;
    theme::Color colour;
  };
  // A new tab for each case, since a second pair of samples on the same tab would be measured
  // against the case before.
  for (const auto& c : {Case{79, p().text}, Case{80, p().amber}, Case{90, p().danger}}) {
    SetUp();
    two_samples(c.busy);
    EXPECT_EQ(shown("sysinfo-cpu-headline"), std::to_string(c.busy) + "%");
    EXPECT_EQ(colour("sysinfo-cpu-headline"), c.colour) << c.busy;
    EXPECT_EQ(part<view::Cores>("sysinfo-cores")->busy().size(), 2u);
  }
  // These checks read the tab of the last case, busy = 90. All its busy ticks are in the user
  // column, so system and I/O wait are zero.
  EXPECT_EQ(shown("sysinfo-cpu-split"), "User 90% \u00b7 System 0% \u00b7 I/O wait 0%");
  EXPECT_EQ(shown("sysinfo-facts-2"), "Up 1 h 6 min \u00b7 AMD EPYC \u00b7 2 cores");
  // Two samples give one difference and therefore one history value.
  ASSERT_EQ(tab->history().cpu.size(), 1u);
  EXPECT_FLOAT_EQ(*tab->history().cpu[0], 0.9f);
}

TEST_F(SysinfoPage, MainInterfaceAndTheList) {
  // The route's interface leads though another carries more.
  Block b;
  // Against the first sample's "eth0 1000 1000", eth0 received 1000 bytes more in one second and
  // sent nothing more.
  b.net = "eth0 2000 1000\nwg0 9000000 9000000\ndocker0 0 0\n";
  two_samples(10, b);
  EXPECT_EQ(shown("sysinfo-network-rx"), "\u2193 1000 B/s");
  EXPECT_EQ(shown("sysinfo-network-tx"), "\u2191 0 B/s");
  ASSERT_TRUE(visible("sysinfo-net-0"));
  EXPECT_EQ(part("sysinfo-net-0")->findChild<Cell*>("sysinfo-net-name")->text(), "eth0");
  EXPECT_FALSE(visible("sysinfo-net-2")) << "no traffic, not listed";
  EXPECT_FLOAT_EQ(*tab->history().rx.back(), 1000.f);

  // Without a route: the most traffic, the later of equals.
  SetUp();
  // These facts have no route line, so the interface is picked by its traffic.
  feed("@@info\nos=Linux\nhost=h\n@@end\n");
  Block seven;
  // b and c both total 40 bytes (30 + 10 and 20 + 20), and c comes later. Six of the seven
  // interfaces get a row, which leaves one for the "more" line.
  seven.net = "a 10 10\nb 30 10\nc 20 20\nd 1 1\ne 1 1\nf 1 1\ng 1 1\n";
  feed(seven.text());
  EXPECT_EQ(main_interface(tab->latest()->net, tab->info())->name, "c");
  EXPECT_EQ(shown("sysinfo-net-more"), "1 more interface");
  seven.net += "h 1 1\n";
  feed(seven.text());
  EXPECT_EQ(shown("sysinfo-net-more"), "2 more interfaces");
}

TEST_F(SysinfoPage, DisksAndTheirRows) {
  Block b;
  b.df.clear();
  for (int i = 0; i < 7; ++i)
    b.df += "/dev/d" + std::to_string(i) + " 1000 " + std::to_string(i * 150) + " " +
            std::to_string(1000 - i * 150) + " 1% /mnt/" + std::to_string(i) + "\n";
  // With this one there are eight file systems for six rows, hence "2 more" below.
  b.df += "/dev/zero 1000 0 0 0% /empty\n";
  two_samples(10, b);
  EXPECT_EQ(shown("sysinfo-disks-more"), "2 more");
  EXPECT_FALSE(visible("sysinfo-disks-headline"));
  EXPECT_EQ(shown("sysinfo-io"), "Read 0 B/s \u00b7 Write 0 B/s");
  auto usage = [&](int row) {
    return part("sysinfo-disk-" + std::to_string(row))->findChild<Cell*>("sysinfo-disk-usage");
  };
  EXPECT_EQ(usage(0)->text(), "0 B / 1000.0 KiB  0%");
  // Row 5 has 750 used and 250 available, so 75%. The share is worked out from these sizes; the
  // "1%" in the fed line has no effect.
  EXPECT_EQ(usage(5)->text(), "750.0 KiB / 1000.0 KiB  75%");
  EXPECT_EQ(usage(5)->color(), p().text_secondary);
  // Seven: the six rows and one more.
  b.df.erase(b.df.find("/dev/zero"));
  // two_samples() changed its own copy, so b still carries the first uptime. It is moved past the
  // 4001.5 fed last, to keep time running forward.
  b.uptime = "4002.5 10";
  feed(b.text());
  EXPECT_EQ(shown("sysinfo-disks-more"), "1 more");
  EXPECT_EQ(part("sysinfo-disk-5")->findChild<Cell*>("sysinfo-disk-mount")->text(), "/mnt/5");
  // The size column is the whole, as df shows it (blocks kept for root included); the share is
  // df's Use%, of used plus available.
  SetUp();
  Block full;
  // 850 / (850 + 50) is 94.4%, shown as 94% and past the danger level, though 850 of the whole
  // 1000 would be only 85%. The second line has nothing used and nothing available, a division by
  // zero that must read as 0%.
  full.df = "/dev/a 1000 850 50 95% /full\n/dev/b 1000 0 0 0% /nothing\n";
  two_samples(10, full);
  EXPECT_EQ(usage(0)->text(), "850.0 KiB / 1000.0 KiB  94%");
  EXPECT_EQ(usage(0)->color(), p().danger);
  EXPECT_EQ(usage(1)->text(), "0 B / 1000.0 KiB  0%");
  EXPECT_FALSE(visible("sysinfo-disks-more"));
}

TEST_F(SysinfoPage, ProcessesSortedAndCut) {
  Block b;
  // Twenty rows; 17 and 18 share their CPU, 18 has more memory.
  for (int i = 1; i <= 20; ++i) {
    // Process 1018 gets the 17 ticks of 1017 but 500 pages instead of 117, so the order of the two
    // rests on memory alone.
    const int ticks = i == 18 ? 17 : i;
    b.ps += std::to_string(1000 + i) + " " + std::to_string(ticks) + " " +
            std::to_string(i == 18 ? 500 : 100 + i) + " user" + std::to_string(i) + " proc " +
            std::to_string(i) + "\n";
  }
  two_samples(10, b);
  auto row = [&](int i, int cell) {
    auto* box = part("sysinfo-proc-" + std::to_string(i));
    // The cells are found in the order of the columns: process id, command, user, CPU, memory.
    return box->isVisibleTo(tab->element()) ? box->findChildren<Cell*>()[cell]->text()
                                            : std::string("(hidden)");
  };
  EXPECT_FALSE(visible("sysinfo-procs-wait"));
  EXPECT_EQ(row(0, 0), "1020");
  EXPECT_EQ(row(0, 1), "proc 20");
  EXPECT_EQ(row(0, 2), "user20");
  // The first sample had no processes, so all 20 ticks count as used in the second between the
  // samples: 20 / 100 per second is 20.0%. The memory is 120 pages of 4 KiB, 480 KiB.
  EXPECT_EQ(row(0, 3), "20.0%");
  EXPECT_EQ(row(0, 4), "480.0 KiB");
  EXPECT_EQ(row(2, 0), "1018") << "the equal share with more memory first";
  EXPECT_EQ(row(3, 0), "1017");
  EXPECT_EQ(row(9, 0), "1011");
  EXPECT_FALSE(part("sysinfo-proc-10")) << "ten rows, and no hint of the others";

  // Sorting works on the sample already held, and the rows change at once without another feed.
  // Process 1018 leads with 500 pages, 2000 KiB, which rounds to 2.0 MiB.
  tab->set_sort(Sort::Memory);
  EXPECT_EQ(row(0, 0), "1018");
  EXPECT_EQ(row(0, 4), "2.0 MiB");
  EXPECT_EQ(row(1, 0), "1020");
  tab->set_sort(Sort::Cpu);
  EXPECT_EQ(row(0, 0), "1020");
}

// A pane narrower than the process table's columns (the Info tab in a side column): the page
// keeps to the pane's width, so no card loses its right edge, and the table scrolls sideways
// inside its card with its last row above the bar.
TEST_F(SysinfoPage, ANarrowPaneScrollsOnlyTheTable) {
  Block b;
  b.ps = "4242 50 300 root a-process-with-a-long-name\n";
  two_samples(10, b);
  auto* body = part<QScrollArea>("sysinfo-body");
  // As wide as a side column: the page keeps to the pane. Narrower than a card's own contents:
  // the page scrolls sideways, so no card loses its right edge either way.
  for (const int width : {340, 240}) {
    SCOPED_TRACE(width);
    tab->element()->resize(width, 900);
    // A resize posts layout requests, and handling them can cause more in nested widgets, so
    // several rounds run before anything is measured.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const int room = body->viewport()->width();
    ASSERT_LT(room, width);
    const bool scrolls = body->horizontalScrollBar()->maximum() > 0;
    EXPECT_EQ(scrolls, width == 240);
    // The right edge that counts is the page's own when it scrolls, and the viewport's when it
    // does not.
    const int page = scrolls ? body->widget()->width() : room;
    for (const char* id : {"sysinfo-cpu-headline", "sysinfo-network-tx", "sysinfo-disks",
                           "sysinfo-processes", "sysinfo-sort"}) {
      auto* w = part(id);
      // Mapped to the scrolled page and not to the viewport, so the scroll position does not
      // matter.
      const int right = w->mapTo(body->widget(), QPoint(w->width(), 0)).x();
      EXPECT_LE(right, page) << id << " reaches past the page";
    }
    // The bar's range must cover the whole part that does not fit, or the right edge could not be
    // reached.
    if (scrolls) EXPECT_GE(body->horizontalScrollBar()->maximum(), page - room);
    // Nothing in a card is cut but the table, which scrolls inside its own.
    for (const auto& fault : ui::fit::check::faults(*body->widget()))
      if (fault.find("sysinfo-table") == std::string::npos) ADD_FAILURE() << fault;
  }
  // The loop ended at 240, where the page itself scrolls; the table's own scrolling is checked at
  // 340.
  tab->element()->resize(340, 900);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  auto* box = part<view::SideScroll>("sysinfo-table-box");
  auto* table = part("sysinfo-table");
  EXPECT_TRUE(box->cut());
  EXPECT_GT(box->horizontalScrollBar()->maximum(), 0) << "the memory column is reachable";
  EXPECT_GE(box->viewport()->height(), table->sizeHint().height()) << "no row under the bar";
  // 300 pages of 4096 bytes are 1228800 bytes, or 1.17 MiB.
  EXPECT_EQ(part("sysinfo-proc-0")->findChildren<Cell*>()[4]->text(), "1.2 MiB");

  // Wide again: no bar, no cut.
  tab->element()->resize(1200, 900);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_FALSE(box->cut());
  EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
}

// The interval choice is read whole at any width the page gets: beside the icon and title
// where there is room, alone on its line in the narrowest pane of a split, in a further line
// (the header growing to hold it) narrower still.
TEST_F(SysinfoPage, TheHeaderHoldsTheIntervalChoiceWhole) {
  // Label widths differ by language, so each locale gets its own tab, made after the locale is
  // set. The cast relies on the ids running from 0 to count - 1.
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    i18n::set_locale(locale);
    tab = SysinfoTab::make(SysinfoStart{});
    tab->element()->show();
    auto* header = part("sysinfo-header");
    auto* choice = part<ui::controls::SegmentedChoice>("sysinfo-interval");
    auto one_line = [&] {
      // The choice has wrapped when its last segment no longer starts at the height of the first.
      return choice->segment_rect(choice->count() - 1).top() == choice->segment_rect(0).top();
    };
    for (const int width : {600, 240, 150}) {
      SCOPED_TRACE(std::string(locale.tag()) + " " + std::to_string(width));
      tab->element()->resize(width, 600);
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      EXPECT_EQ(visible("sysinfo-title"), width == 600);
      // At 240 the single line is required for English alone; in other languages the choice may
      // wrap or not, and the checks below hold either way.
      if (width == 600 || (width == 240 && locale == i18n::Locale::english()))
        EXPECT_TRUE(one_line());
      if (width == 150) EXPECT_FALSE(one_line());
      EXPECT_GE(choice->height() + 1, choice->heightForWidth(choice->width()));
      // The header is 40 pixels high exactly when the choice fits on one line; otherwise it has to
      // grow.
      EXPECT_EQ(header->height() == 40, one_line());
      for (const auto& fault : ui::fit::check::faults(*header)) ADD_FAILURE() << fault;
    }
  }
  // The locale is global to the process, so English is put back for the tests that follow.
  i18n::set_locale(i18n::Locale::english());
}

TEST_F(SysinfoPage, OtherSystemsAndStoppedRuns) {
  // The system's name is compared exactly: "linux" in lower case counts as another system. An
  // empty name is shown as "?".
  for (const auto& [os, named] : std::vector<std::pair<std::string, std::string>>{
           {"FreeBSD", "FreeBSD"}, {"", "?"}, {"linux", "linux"}}) {
    SetUp();
    feed("@@info\nos=" + os + "\n@@end\n");
    EXPECT_EQ(shown("sysinfo-unsupported"),
              "Only Linux servers are supported for now; this one runs " + named + ".");
    EXPECT_FALSE(visible("sysinfo-facts"));
    EXPECT_FALSE(visible("sysinfo-cards"));
  }
  // A sample without facts still shows the cards.
  SetUp();
  feed(Block{}.text());
  EXPECT_TRUE(visible("sysinfo-cards"));
  EXPECT_FALSE(visible("sysinfo-facts"));
}

TEST_F(SysinfoPage, FiguresFromBeforeALossAreShownStale) {
  two_samples(30);
  ASSERT_TRUE(visible("sysinfo-cards"));
  // The panels stay on the page after the loss, and the opacity effect marks their figures as old.
  tab->fail("The connection was lost.", ssh::close::ConnectionLost{});
  for (const char* id : {"sysinfo-facts", "sysinfo-cards", "sysinfo-processes"}) {
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(part(id)->graphicsEffect());
    ASSERT_TRUE(dim) << id;
    EXPECT_LT(dim->opacity(), 1.0) << id;
  }
  EXPECT_EQ(shown("sysinfo-status"), "The connection was lost.");
}

TEST_F(SysinfoPage, ClosedLineAndItsButtons) {
  // With seconds this long, no timer of the retry schedule could fire during the test.
  SysinfoTab::timing().second = std::chrono::milliseconds(100000);
  std::vector<bool> asked;
  auto sub = tab->subscribe([&](const ContentEvent& e) {
    if (auto* r = e.get<ContentEvent::Reconnect>()) asked.push_back(r->automatic);
  });
  tab->fail("The connection was lost.", ssh::close::ConnectionLost{});
  EXPECT_EQ(shown("sysinfo-status"), "The connection was lost.");
  EXPECT_EQ(colour("sysinfo-status"), p().danger);
  EXPECT_TRUE(visible("sysinfo-reconnect"));
  EXPECT_FALSE(visible("sysinfo-retry-cancel")) << "never connected: no retry";
  QTest::mouseClick(part("sysinfo-reconnect"), Qt::LeftButton);
  QApplication::processEvents();
  // A click asks with automatic = false, which tells the user's own request from one made by the
  // schedule.
  EXPECT_EQ(asked, std::vector<bool>{false});
  // The timing is shared by all tabs, so the defaults are restored for later tests.
  SysinfoTab::timing() = Timing{};
}

}  // namespace
}  // namespace tarnwick::content::sysinfo
