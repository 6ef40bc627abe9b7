// The files tab's rows as data: the display order in every column and direction, the texts of
// the size, permission and date cells, names made fit to draw, crumbs and Shift ranges.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "terminal/content/files/list.hpp"

namespace tarnwick::content::files::list {
namespace {

using ssh::RemoteEntry;
namespace k = ssh::sftp::kind;

// The optional arguments run time then mode, while RemoteEntry takes mode before time, so a bare
// fourth argument here is a time. Passing std::nullopt for either means the server gave none,
// which is different from 0.
RemoteEntry e(std::string name, ssh::EntryKind kind, std::uint64_t size = 0,
              std::optional<std::uint64_t> time = std::nullopt,
              std::optional<std::uint32_t> mode = std::nullopt) {
  return RemoteEntry{name, "/d/" + name, kind, size, mode, time};
}

// The order holds positions in the listing, not entries, so `es` must be the same vector that `o`
// was last reset with; otherwise the positions name the wrong rows.
std::vector<std::string> names(const std::vector<RemoteEntry>& es, Order& o, Column c, bool up,
                               bool hidden) {
  std::vector<std::string> out;
  for (auto i : o.of(c, up, hidden)) out.push_back(es[i].name);
  return out;
}

using V = std::vector<std::string>;

// One Order serves all the cases, so a cached order handed out for the wrong column, direction or
// hidden setting fails here too.
TEST(FilesList, TheDisplayOrderKeepsFoldersFirstInEveryColumnAndDirection) {
  // In the listing's own order: folder-like first, then by lower-cased name.
  const std::vector<RemoteEntry> es = {
      e("B", k::Folder{}, 300, 20, 0755),
      e("c", k::Link{true}, 100, std::nullopt, 0777),
      e(".x", k::File{}, 50, 10, 0600),
      e("a", k::File{}, 50, std::nullopt, 0644),
      e("README", k::File{}, 7, 30),
      e("readme", k::File{}, 9, 5, 0640),
      e("eclair", k::File{}, 1, 1, 0644),
      e("\xc3\xa9"
        "clair",
        k::File{}, 2, 2, 0644),
  };
  Order o;
  o.reset(&es);
  struct Case {
    const char* name;
    Column column;
    bool ascending, hidden;
    V expected;
  };
  // Descending is not the ascending list reversed: folders stay on top and ties are not turned
  // round. By size the files `.x` and `a`, both 50, come out in that sequence both ways, while `B`
  // (300) and `c` (100) swap inside their own group. A link to a folder sorts with the folders.
  for (const Case& c : std::initializer_list<Case>{
           {"name, hidden off", Column::Name, true, false,
            V{"B", "c", "a", "eclair", "README", "readme",
              "\xc3\xa9"
              "clair"}},
           {"name, hidden on: the dot sorts before letters", Column::Name, true, true,
            V{"B", "c", ".x", "a", "eclair", "README", "readme",
              "\xc3\xa9"
              "clair"}},
           {"name descending: equal names keep the server's order", Column::Name, false, false,
            V{"c", "B",
              "\xc3\xa9"
              "clair",
              "README", "readme", "eclair", "a"}},
           {"size ascending", Column::Size, true, true,
            V{"c", "B", "eclair",
              "\xc3\xa9"
              "clair",
              "README", "readme", ".x", "a"}},
           {"size descending: ties keep the listing order", Column::Size, false, true,
            V{"B", "c", ".x", "a", "readme", "README",
              "\xc3\xa9"
              "clair",
              "eclair"}},
           {"modified ascending: no time first in each group", Column::Modified, true, true,
            V{"c", "B", "a", "eclair",
              "\xc3\xa9"
              "clair",
              "readme", ".x", "README"}},
           {"modified descending: no time last in each group", Column::Modified, false, true,
            V{"B", "c", "README", ".x", "readme",
              "\xc3\xa9"
              "clair",
              "eclair", "a"}},
           {"permissions ascending: none first", Column::Mode, true, true,
            V{"B", "c", "README", ".x", "readme", "a", "eclair",
              "\xc3\xa9"
              "clair"}},
       }) {
    EXPECT_EQ(names(es, o, c.column, c.ascending, c.hidden), c.expected) << c.name;
  }
  // The cache answers the same order again without a sort, and a new listing drops it.
  const auto* first = &o.of(Column::Name, true, false);
  // The addresses are compared, not the contents: a second call must hand back the same stored
  // order. `first` is not used after the reset below.
  EXPECT_EQ(first, &o.of(Column::Name, true, false));
  const std::vector<RemoteEntry> only_hidden = {e(".a", k::File{}), e(".b", k::Folder{})};
  o.reset(&only_hidden);
  // An order left over from the previous listing would still give seven rows here.
  EXPECT_TRUE(o.of(Column::Name, true, false).empty());
  EXPECT_EQ(o.of(Column::Name, true, true).size(), 2u);
}

TEST(FilesList, SizeModeAndDateTexts) {
  struct Size {
    std::uint64_t bytes;
    const char* text;
  };
  // The unit is chosen before rounding: 1048575 is one byte short of a megabyte, so it stays in KB
  // and rounds up to 1024.0. TB is the largest unit, so 2 << 50 bytes reads 2048.0 TB.
  for (const Size& s : std::initializer_list<Size>{
           {0, "0 B"},
           {512, "512 B"},
           {1023, "1023 B"},
           {1024, "1.0 KB"},
           {1536, "1.5 KB"},
           {1048575, "1024.0 KB"},
           {1048576, "1.0 MB"},
           {5767168, "5.5 MB"},
           {1ull << 30, "1.0 GB"},
           {1023ull << 30, "1023.0 GB"},
           {1ull << 40, "1.0 TB"},
           {2ull << 50, "2048.0 TB"},
       })
    EXPECT_EQ(size_text(s.bytes), s.text) << s.bytes;
  EXPECT_EQ(size_cell(e("d", k::Folder{}, 4096)), "");
  EXPECT_EQ(size_cell(e("l", k::Link{true}, 7)), "");
  // A link that does not lead to a folder shows its size as a file does.
  EXPECT_EQ(size_cell(e("f", k::Link{false}, 7)), "7 B");

  EXPECT_EQ(mode_cell(0755), "rwxr-xr-x");
  // Only the nine rwx bits are drawn; the set-user-ID bit of 04755 leaves no mark.
  EXPECT_EQ(mode_cell(04755), "rwxr-xr-x");
  EXPECT_EQ(mode_cell(0), "---------");
  EXPECT_EQ(mode_cell(0640), "rw-r-----");
  // An unknown mode is blank, while a known mode of 0 is nine dashes.
  EXPECT_EQ(mode_cell(std::nullopt), "");

  // The value is copied because setenv may invalidate the pointer from getenv; afterwards `old`
  // only tells whether TZ was set.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(date(0), "1970-01-01 00:00");
  EXPECT_EQ(date(1709647620), "2024-03-05 14:07");
  EXPECT_EQ(date(std::nullopt), "");
  // A time too large for a calendar date gives an empty cell.
  EXPECT_EQ(date(~0ull), "");
  // An unset TZ is not the same as an empty one, so it is removed again. The checks above are
  // EXPECTs because a failing ASSERT would return before this and leave UTC to later tests.
  if (old) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

TEST(FilesList, NamesAreDrawnOnOneLineWithTheirBytesKeptElsewhere) {
  EXPECT_EQ(shown("plain.txt"), "plain.txt");
  // A control character becomes its picture at U+2400 plus its code: line feed, 0x0A, is drawn as
  // U+240A.
  EXPECT_EQ(shown("two\nlines"), "two\xe2\x90\x8alines");
  EXPECT_EQ(shown("tab\there"), "tab\xe2\x90\x89here");
  // 0xFF cannot occur in UTF-8, so it is drawn as U+FFFD. The literal is split because the `b`
  // would otherwise be read as another hex digit.
  EXPECT_EQ(shown("bad\xff"
                  "byte"),
            "bad\xef\xbf\xbd"
            "byte");
  // Delete, 0x7F, has its picture at U+2421, outside that sum.
  EXPECT_EQ(shown("del\x7f"), "del\xe2\x90\xa1");
  EXPECT_EQ(shown("caf\xc3\xa9"), "caf\xc3\xa9");
  // Drawn as it is, this name reads "invoice_hs.pdf".
  EXPECT_EQ(shown("invoice_\xe2\x80\xae"
                  "fdp.sh"),
            "invoice_\xef\xbf\xbd"
            "fdp.sh");
}

TEST(FilesList, CrumbsAndShiftRanges) {
  using C = std::vector<Crumb>;
  EXPECT_EQ(crumbs("/home/user"), (C{{"/", "/"}, {"home", "/home"}, {"user", "/home/user"}}));
  EXPECT_EQ(crumbs("/"), (C{{"/", "/"}}));
  EXPECT_EQ(crumbs(""), (C{{"/", "/"}}));
  // Empty parts are skipped and each path is rebuilt from the names, so doubled and trailing
  // slashes vanish.
  EXPECT_EQ(crumbs("/srv//www/"), (C{{"/", "/"}, {"srv", "/srv"}, {"www", "/srv/www"}}));
  // A path without a leading slash is read from the root.
  EXPECT_EQ(crumbs("a/b"), (C{{"/", "/"}, {"a", "/a"}, {"b", "/a/b"}}));
  EXPECT_EQ(crumbs("/my docs/\xc3\xa9t\xc3\xa9"),
            (C{{"/", "/"},
               {"my docs", "/my docs"},
               {"\xc3\xa9t\xc3\xa9", "/my docs/\xc3\xa9t\xc3\xa9"}}));

  const V paths = {"/a", "/b", "/c", "/d"};
  // The range is inclusive with the lower position first, whichever end was clicked: row 3 with
  // the anchor at 1 gives {1, 3}, and row 0 with the anchor at 2 gives {0, 2}.
  EXPECT_EQ(shift_range(paths, 3, "/b"), (std::pair<std::size_t, std::size_t>{1, 3}));
  EXPECT_EQ(shift_range(paths, 0, "/c"), (std::pair<std::size_t, std::size_t>{0, 2}));
  EXPECT_FALSE(shift_range(paths, 2, std::nullopt));
  // An anchor that is not among the shown paths gives no range, just like no anchor.
  EXPECT_FALSE(shift_range(paths, 2, "/hidden"));
}

}  // namespace
}  // namespace tarnwick::content::files::list
