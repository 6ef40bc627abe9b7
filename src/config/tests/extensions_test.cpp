/*
 * Builds real folders in a temporary place and checks how the extension code reads, refuses,
 * fingerprints and lists them, and how connect filters match. Most tests follow one path: Folders
 * writes a manifest and its files, then read, inside, fingerprint or scan runs on the result.
 * Errors are compared as full text, so rewording a message in the extension code also means
 * changing the expected text here. Several tests change a folder step by step, and their later
 * checks hold only if the earlier steps ran in the order given.
 */
#include "config/extensions.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "testing/process.hpp"

namespace tarnwick::config::extensions {
namespace {

using Files = std::map<std::string, std::string>;

// Builds extension folders inside one temporary extensions folder.
struct Folders {
  testing::TempDir root{"tarnwick-ext"};

  // Creating a folder that exists is no error, so a second call with the same id overwrites the
  // listed files and leaves the others in place. The limits loop below relies on this. An empty
  // map gives an empty folder.
  fs::path make(const std::string& id, const Files& files) {
    fs::path dir = root.path() / id;
    fs::create_directories(dir);
    // A key may hold a sub-folder, such as "sub/main.mjs", because put creates the parent folders
    // first.
    for (const auto& [rel, text] : files) put(dir / rel, text);
    return dir;
  }
  // Replaces the whole file if it exists. Binary mode keeps the bytes exactly as given, which the
  // fingerprint and size tests need. The stream is a temporary, so the file is flushed and closed
  // before put returns and the next read sees all of it.
  static void put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
};

const std::string PAGE = "<html></html>";

// One manifest or folder that read must refuse. The id is also the folder's name, so it is input
// as well as a label: the first six cases fail through it alone.
struct Bad {
  const char* what;
  std::string id;
  Files files;
  std::string error;  // a trailing "*" matches any rest
};

// With "extension.toml: *" only the first 16 characters are compared, for messages whose ending is
// not fixed here. A shorter result is no problem for substr: it returns what there is, and the
// comparison fails as it should.
void expect_text(const std::string& got, const std::string& expected, const char* what) {
  if (!expected.empty() && expected.back() == '*')
    EXPECT_EQ(got.substr(0, expected.size() - 1), expected.substr(0, expected.size() - 1)) << what;
  else
    EXPECT_EQ(got, expected) << what;
}

// Repeats the same table n times. The line break is added here, so callers leave it off the last
// line of their table.
std::string triggers(int n, const std::string& table) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "[[trigger]]\n" + table + "\n";
  return s;
}

// Where a case has more than one fault, the expected text shows which check comes first.
// "noscript" has twelve triggers, over the limit of ten, and no script, and the missing script is
// what gets reported.
TEST(ExtensionRead, FaultsAreReportedInTheOrderOfTheChecks) {
  const std::string js = "script = \"main.js\"\n";
  const std::string base = "name = \"X\"\n";
  const Files page = {{"index.html", PAGE}};
  // Without a second argument the folder holds main.js and no page; with page it holds index.html
  // and no main.js. The map is taken by value, so adding the manifest does not alter the shared
  // page map.
  auto with = [&](std::string toml, Files extra = {{"main.js", "1"}}) {
    extra["extension.toml"] = std::move(toml);
    return extra;
  };
  auto folder = [&](const std::string& id) {
    return "folder name \"" + id + "\": use lowercase letters, digits and -";
  };
  std::string deep = "[";
  for (int i = 0; i < 300; ++i) deep += "a.";
  deep += "a]\n";
  const std::vector<Bad> cases = {
      {"capitals", "My-Ext", with(base, page), folder("My-Ext")},
      {"underscore", "ext_1", with(base, page), folder("ext_1")},
      {"leading hyphen", "-ext", with(base, page), folder("-ext")},
      {"trailing hyphen", "ext-", with(base, page), folder("ext-")},
      {"49 bytes", std::string(49, 'a'), with(base, page), folder(std::string(49, 'a'))},
      {"non-ascii", "caf\xc3\xa9", with(base, page), folder("caf\xc3\xa9")},
      {"no manifest", "none", page, "extension.toml: No such file or directory"},
      {"not utf-8", "latin", with("name = \"\xe9\"\n", page), "extension.toml: *"},
      // The parser's faults in the program's words, with where they are.
      {"no value", "syntax", with("name = \n", page),
       "extension.toml: line 1, column 8: a key = value line is not complete"},
      {"an open string", "open", with("name = \"X\ndescription = \"y\"\n", page),
       "extension.toml: line 1, column 10: a string is not valid or not closed"},
      {"a key twice", "twice", with(base + "name = \"Y\"\n", page),
       "extension.toml: line 2, column 8: a key or table is given twice"},
      {"a deep header", "deep", with(base + deep, page),
       "extension.toml: line 2, column 1: nesting deeper than 256 levels"},
      {"unknown key", "unknown", with(base + "colour = \"red\"\n", page),
       "extension.toml: line 2: unknown key \"colour\""},
      {"missing name", "noname", with("version = \"1\"\n", page),
       "extension.toml: missing key \"name\""},
      {"wrong type", "type", with("name = 3\n", page),
       "extension.toml: line 1: name must be a string"},
      {"negative seconds", "neg", with(base + "[limits]\nseconds = -1\n", page),
       "extension.toml: line 3: limits.seconds must be a whole number*"},
      {"fractional", "frac", with(base + "[limits]\nmemory_mb = 1.5\n", page),
       "extension.toml: line 3: limits.memory_mb must be*"},
      {"unknown limit", "lim", with(base + "[limits]\ncpu = 1\n", page),
       "extension.toml: line 3: unknown key \"cpu\""},
      {"single trigger table", "single", with(base + js + "[trigger]\nkind = \"interval\"\n"),
       "extension.toml: line 3: trigger must be an array of tables, written [[trigger]]"},
      {"unknown trigger key", "tkey",
       with(base + js + triggers(1, "kind = \"connect\"\nhost = \"x\"")),
       "extension.toml: line 5: unknown key \"host\""},
      {"missing kind", "nokind", with(base + js + triggers(1, "minutes = 5")),
       "extension.toml: line 3: trigger: missing key \"kind\""},
      {"unknown permission", "perm", with(base + "permissions = [\"exec\", \"Exec\"]\n", page),
       "unknown permission \"Exec\" (one of: connections, exec, terminal, terminals)"},
      {"script upper case", "mjs", with(base + "script = \"main.MJS\"\n", {{"main.MJS", "1"}}),
       "script \"main.MJS\" must be a .js file"},
      {"script ts", "ts", with(base + "script = \"main.ts\"\n", {{"main.ts", "1"}}),
       "script \"main.ts\" must be a .js file"},
      {"script outside", "up", with(base + "script = \"../x.js\"\n"),
       "script \"../x.js\" must be a file inside the folder"},
      {"no page", "nopage", with(base, {}), "entry \"index.html\" not found (or set script)"},
      {"missing entry", "entry", with(base + "entry = \"page.html\"\n", page),
       "entry \"page.html\" not found"},
      {"trigger without script", "noscript",
       with(base + triggers(12, "kind = \"interval\"\nminutes = 5"), page),
       "trigger runs a script: set script"},
      {"eleven triggers", "eleven",
       with(base + js + triggers(11, "kind = \"interval\"\nminutes = 5")), "more than 10 triggers"},
      {"minutes on connect", "cmin",
       with(base + js + triggers(1, "kind = \"connect\"\nminutes = 5")),
       "trigger 1: minutes is for kind = \"interval\""},
      {"empty protocols", "cproto",
       with(base + js + triggers(1, "kind = \"connect\"\nprotocols = []")),
       "trigger 1: protocols is empty"},
      {"protocol case", "ccase",
       with(base + js + triggers(1, "kind = \"connect\"\nprotocols = [\"SSH\"]")),
       "trigger 1: unknown protocol \"SSH\" (one of: ssh, telnet, serial)"},
      {"blank group", "cgroup",
       with(base + js + triggers(1, "kind = \"connect\"\ngroups = [\"  \"]")),
       "trigger 1: groups has an empty entry"},
      {"empty name", "cname", with(base + js + triggers(1, "kind = \"connect\"\nnames = [\"\"]")),
       "trigger 1: names has an empty entry"},
      {"minutes zero", "i0", with(base + js + triggers(1, "kind = \"interval\"\nminutes = 0")),
       "trigger 1: minutes must be 1 to 1440"},
      {"minutes 1441", "i1441",
       with(base + js + triggers(1, "kind = \"interval\"\nminutes = 1441")),
       "trigger 1: minutes must be 1 to 1440"},
      {"minutes absent", "inone", with(base + js + triggers(1, "kind = \"interval\"")),
       "trigger 1: minutes must be 1 to 1440"},
      {"interval with names", "inames",
       with(base + js + triggers(1, "kind = \"interval\"\nnames = []")),
       "trigger 1: groups, names and protocols are for kind = \"connect\""},
      {"second kind", "kind2",
       with(base + js + triggers(1, "kind = \"interval\"\nminutes = 5") +
            triggers(1, "kind = \"Interval\"\nminutes = 5")),
       "trigger 2: unknown kind \"Interval\" (one of: interval, connect)"},
  };
  // All cases share one root, so their ids must differ: make does not clear a folder, and
  // leftovers from one case could hide the fault of another.
  Folders f;
  for (const auto& c : cases) {
    auto m = read(f.make(c.id, c.files));
    // A case that reads without error ends the whole test, so the cases after it are not run.
    ASSERT_FALSE(m.ok()) << c.what;
    expect_text(m.error().text(), c.error, c.what);
  }
}

TEST(ExtensionRead, DefaultsLimitsAndTriggers) {
  Folders f;
  // Gives just the one required key. The page is then found under its default name, and the script
  // stays unset.
  auto page =
      read(f.make("my-ext2", {{"extension.toml", "name = \"Only\"\n"}, {"index.html", PAGE}}));
  ASSERT_TRUE(page.ok()) << page.error().text();
  EXPECT_EQ(page->id, "my-ext2");
  EXPECT_EQ(page->entry, "index.html");
  EXPECT_EQ(page->script, std::nullopt);
  EXPECT_EQ(page->icon, "box");
  EXPECT_EQ(page->seconds, 60u);
  EXPECT_EQ(page->memory_mb, 64u);
  // The joined text is empty only if all three fields are, so one check covers them.
  EXPECT_EQ(page->version + page->author + page->description, "");
  // SHA-256 gives 32 bytes, written as 64 hex digits.
  EXPECT_EQ(page->fingerprint.size(), 64u);

  struct Limit {
    const char* toml;
    std::uint64_t seconds, memory_mb;
  };
  // Limits out of range are moved to the nearest bound, not refused: 0 seconds becomes 1 and 5000
  // becomes 600, while 1 MB becomes 8 and 1024 becomes 256. The last case sits on two bounds and
  // must come back unchanged. Negative and fractional values are errors instead, as tested above.
  for (auto [toml, seconds, memory] : {Limit{"seconds = 0\nmemory_mb = 1", 1, 8},
                                       Limit{"seconds = 5000\nmemory_mb = 1024", 600, 256},
                                       Limit{"seconds = 600\nmemory_mb = 8", 600, 8}}) {
    auto m =
        read(f.make("limits", {{"extension.toml", std::string("name = \"L\"\n[limits]\n") + toml},
                               {"index.html", PAGE}}));
    ASSERT_TRUE(m.ok()) << m.error().text();
    EXPECT_EQ(std::pair(m->seconds, m->memory_mb), std::pair(seconds, memory)) << toml;
  }

  auto full =
      read(f.make("full", {{"extension.toml",
                            "name = \"Disk\"\nicon = \"server\"\nscript = \"sub/main.mjs\"\n"
                            "permissions = [\"exec\", \"connections\", \"exec\"]\n" +
                                triggers(1, "kind = \"interval\"\nminutes = 15") +
                                triggers(1, "kind = \"connect\"\nnames = [\" web* \"]")},
                           {"sub/main.mjs", "export default () => 1;"}}));
  ASSERT_TRUE(full.ok()) << full.error().text();
  // With a script set, a folder without index.html is valid and simply has no entry.
  EXPECT_EQ(full->entry, std::nullopt);
  EXPECT_EQ(full->icon, "server");
  // The manifest names exec twice; it is kept once, ahead of connections as it was written.
  EXPECT_EQ(full->permissions, (std::vector{Permission::Exec, Permission::Connections}));
  ASSERT_EQ(full->triggers.size(), 2u);
  EXPECT_EQ(full->triggers[0], Trigger(Interval{15}));
  // The blanks around "web*" are kept, although an entry made only of blanks is refused. Without a
  // protocols key the filter gets ssh.
  EXPECT_EQ(full->triggers[1], Trigger(Connect{{{}, {" web* "}, {"ssh"}}}));
}

// The optional second argument receives the script's content. The manifest writes the path with a
// leading "./", which must still lead to the file lib/main.js.
TEST(ExtensionRead, HandsBackTheScriptBytesItFingerprinted) {
  Folders f;
  auto dir = f.make("run", {{"extension.toml", "name = \"R\"\nscript = \"./lib/main.js\"\n"},
                            {"lib/main.js", "export default () => 42;"}});
  std::string bytes;
  auto m = read(dir, &bytes);
  ASSERT_TRUE(m.ok()) << m.error().text();
  EXPECT_EQ(bytes, "export default () => 42;");
}

TEST(ExtensionRead, AnIndexLinkIsRefusedAsDefaultAndAsEntry) {
  // The fingerprint does not follow links: a linked page could change after consent, even to a
  // file outside the folder, and the fingerprint would stay the same.
  Folders f;
  // A sibling of the extension's folder, so a link to it leaves the extension while staying under
  // the temporary root.
  auto outside = f.make("elsewhere", {{"page.html", PAGE}});
  auto dir = f.make("linked", {{"extension.toml", "name = \"L\"\n"}, {"real.html", PAGE}});
  const std::string refusal = "entry \"index.html\" must be a file inside the folder, not a link";
  // One target lies inside the folder and one outside, and both give the same refusal: being a
  // link is what counts, not where it leads.
  for (const fs::path& to : {fs::path("real.html"), outside / "page.html"}) {
    SCOPED_TRACE(to.string());
    // create_symlink fails if the name is taken, so the link of the round before has to go first.
    // In the first round there is nothing to remove, which is not an error. Removing a link leaves
    // its target alone.
    fs::remove(dir / "index.html");
    fs::create_symlink(to, dir / "index.html");
    // Written again in each round, because the round before left a manifest that names the entry.
    Folders::put(dir / "extension.toml", "name = \"L\"\n");
    auto by_default = read(dir);
    ASSERT_FALSE(by_default.ok());
    EXPECT_EQ(by_default.error().text(), refusal);
    Folders::put(dir / "extension.toml", "name = \"L\"\nentry = \"index.html\"\n");
    auto named = read(dir);
    ASSERT_FALSE(named.ok());
    EXPECT_EQ(named.error().text(), refusal);
  }
}

TEST(ExtensionFolders, Places) {
  EXPECT_EQ(dir("/data"), fs::path("/data/extensions"));
  // The data file lies beside the extensions folder, not in it, so saving data leaves the
  // extension's fingerprint as it was.
  EXPECT_EQ(data_file("/data", "my-ext"), fs::path("/data/extension-data/my-ext.json"));
}

TEST(ExtensionFolders, InsideRefusesEscapesLinksAndNonFiles) {
  Folders f;
  auto dir = f.make("in", {{"main.js", "1"}, {"pages/index.html", PAGE}});
  // The target is relative to the folder that holds the link. A link in the middle of a path must
  // be refused just like alias.js, a link at its end.
  fs::create_directory_symlink("pages", dir / "linked");
  fs::create_symlink("main.js", dir / "alias.js");
  const std::string out = "must be a file inside the folder";
  // The first six values name files that do not exist, yet the answer is not "not found": the text
  // of the path is judged before the disk is looked at. Two dots are refused wherever they stand,
  // even in "a/../b.js", which would stay in the folder, and in "x..js". A folder such as "pages"
  // counts as not found, since only a file will do.
  const std::pair<const char*, std::string> cases[] = {
      {"../x.js", out},
      {"a/../b.js", out},
      {"x..js", out},
      {"/etc/passwd", out},
      {"\\x.js", out},
      {"c:x.js", out},
      {"linked/index.html", out + ", not a link"},
      {"alias.js", out + ", not a link"},
      {"pages", "not found"},
      {"", "not found"},
      {"missing.js", "not found"},
      {"pages/missing.html", "not found"},
  };
  for (const auto& [value, problem] : cases) {
    auto r = inside(dir, "script", value);
    ASSERT_FALSE(r.ok()) << value;
    EXPECT_EQ(r.error().text(), "script \"" + std::string(value) + "\" " + problem);
  }
  // A leading "./" and a doubled slash cannot leave the folder, so they are accepted.
  for (const char* fine : {"main.js", "./main.js", "pages/index.html", "pages//index.html"})
    EXPECT_TRUE(inside(dir, "entry", fine).ok()) << fine;
}

TEST(ExtensionFolders, FingerprintFollowsContentAndNamesOnly) {
  Folders f;
  auto dir = f.make("fp", {{"a.txt", "hello"}, {"b.txt", "world"}});
  // Computes the fingerprint from the disk at each call, so every use sees the folder as it is at
  // that moment.
  auto print = [&] { return fingerprint(dir).value(); };
  const std::string start = print();

  // Changes that must make a user confirm again, each undone before the next.
  struct Change {
    const char* what;
    std::function<void()> make, undo;
  };
  const std::vector<Change> changes = {
      {"one byte", [&] { Folders::put(dir / "a.txt", "hellp"); },
       [&] { Folders::put(dir / "a.txt", "hello"); }},
      {"rename", [&] { fs::rename(dir / "a.txt", dir / "c.txt"); },
       [&] { fs::rename(dir / "c.txt", dir / "a.txt"); }},
      {"into a sub-folder",
       [&] {
         fs::create_directory(dir / "sub");
         // The name that goes into the hash includes the sub-folder, so the move changes the
         // result though the content is the same.
         fs::rename(dir / "a.txt", dir / "sub/a.txt");
       },
       [&] {
         fs::rename(dir / "sub/a.txt", dir / "a.txt");
         fs::remove(dir / "sub");
       }},
      {"empty file", [&] { Folders::put(dir / "e", ""); }, [&] { fs::remove(dir / "e"); }},
      {"hidden file", [&] { Folders::put(dir / ".h", "x"); }, [&] { fs::remove(dir / ".h"); }},
      {"bytes moved between files",
       [&] {
         // The two files still join to "helloworld". Only the lengths hashed before each content
         // tell "hell" + "oworld" from "hello" + "world".
         Folders::put(dir / "a.txt", "hell");
         Folders::put(dir / "b.txt", "oworld");
       },
       [&] {
         Folders::put(dir / "a.txt", "hello");
         Folders::put(dir / "b.txt", "world");
       }},
  };
  for (const auto& c : changes) {
    c.make();
    EXPECT_NE(print(), start) << c.what;
    c.undo();
    // The undo has to restore the starting state exactly. Otherwise the next case would differ
    // from start because of leftovers and pass without testing anything, so a mismatch here ends
    // the test.
    ASSERT_EQ(print(), start) << c.what;
  }
  // And those that must not.
  fs::last_write_time(dir / "a.txt", fs::file_time_type::clock::now() - std::chrono::hours(5));
  fs::permissions(dir / "b.txt", fs::perms(0755));
  // Only regular files are hashed, so an empty folder and a link add nothing. The check below
  // covers these two together with the new time and the new permissions.
  fs::create_directory(dir / "empty");
  fs::create_symlink("a.txt", dir / "link");
  EXPECT_EQ(print(), start);

  // Pinned from python3: hashlib.sha256 over, per file in name order, the 8-byte little-endian
  // length of its name, the name, the 8-byte little-endian length of its content, the content.
  EXPECT_EQ(start, "5c70beeba7b6ddd787cabb48d2bcaf6c634b5bb42c68418ca780bf89954fe36a");

  // With no files nothing is fed to the hash, so the result is the SHA-256 of empty input.
  auto empty = f.make("nothing", {});
  EXPECT_EQ(fingerprint(empty).value(),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(ExtensionFolders, FingerprintCaps) {
  Folders f;
  auto many = f.make("many", {});
  // Runs from f0 to f2000, which is 2001 files, one too many. Removing f2000 leaves exactly 2000,
  // which is accepted.
  for (int i = 0; i <= 2000; ++i) Folders::put(many / ("f" + std::to_string(i)), "");
  EXPECT_EQ(fingerprint(many).error().text(), "more than 2000 files");
  fs::remove(many / "f2000");
  EXPECT_TRUE(fingerprint(many).ok());

  auto big = f.make("big", {});
  // Sets the size without writing the content; the added bytes read as zeros.
  auto sized = [&](const char* name, std::uint64_t size) {
    std::ofstream(big / name, std::ios::binary).close();
    fs::resize_file(big / name, size);
  };
  // Two halves reach the cap exactly and pass, and the single byte of "c" then breaks it. The cap
  // is on the sum of all files, not on each one.
  sized("a", MAX_BYTES / 2);
  sized("b", MAX_BYTES / 2);
  EXPECT_TRUE(fingerprint(big).ok());
  sized("c", 1);
  EXPECT_EQ(fingerprint(big).error().text(), "larger than 64 MB");
}

TEST(ExtensionRead, ManifestIsReadUnderTheSameCap) {
  Folders f;
  auto dir = f.make("huge", {{"extension.toml", "name = \"H\"\n"}, {"index.html", PAGE}});
  // The valid manifest is padded with zero bytes to one byte over the cap. The message speaks of
  // the size and not of syntax, so the size is judged before the text is parsed.
  fs::resize_file(dir / "extension.toml", MAX_BYTES + 1);
  EXPECT_EQ(read(dir).error().text(), "extension.toml: larger than 64 MB");
}

TEST(ExtensionFolders, AFileThatChangesSizeWhileReadIsRefused) {
  Folders f;
  auto dir = f.make("moving", {{"a.txt", "hello"}});
  // The file holds 5 bytes. A recorded size of 4 stands for a file that grew after the walk, and 6
  // for one that shrank; digest must notice both.
  for (std::uint64_t walked : {4u, 6u}) {
    std::vector<fingerprint_detail::File> files;
    ASSERT_TRUE(fingerprint_detail::walk(dir, files).ok());
    ASSERT_EQ(files.size(), 1u);
    files[0].size = walked;  // as if it grew or shrank after the walk
    EXPECT_EQ(fingerprint_detail::digest(dir, files, {}, nullptr).error().text(),
              "a.txt: changed while it was read");
  }
}

TEST(ExtensionScan, SortedAndOneBrokenFolderHidesNoOther) {
  Folders f;
  const Files good = {{"extension.toml", "name = \"G\"\n"}, {"index.html", PAGE}};
  f.make("zeta", good);
  // The manifest is good, so the capital letter in the folder's name is the only fault.
  f.make("Bad", good);
  f.make("alpha", good);
  f.make("mid", {{"extension.toml", "name = \n"}});
  // A plain file among the folders is passed over: it appears neither as a manifest nor as a
  // problem.
  Folders::put(f.root / "plain-file", "x");
  // Unlike links inside an extension, a link that stands for a whole extension folder is followed.
  // It is listed under the link's own name, beta.
  fs::create_directory_symlink(f.root / "alpha", f.root / "beta");
  auto s = scan(f.root.path());
  std::vector<std::string> ids, broken;
  for (auto& m : s.manifests) ids.push_back(m.id);
  for (auto& [p, text] : s.problems) broken.push_back(p.filename().string());
  EXPECT_EQ(ids, (std::vector<std::string>{"alpha", "beta", "zeta"}));
  EXPECT_EQ(broken, (std::vector<std::string>{"Bad", "mid"}));

  // A missing extensions folder gives an empty result and no problem.
  auto none = scan(f.root / "missing");
  EXPECT_TRUE(none.manifests.empty());
  EXPECT_TRUE(none.problems.empty());
}

TEST(ExtensionMatch, Wildcard) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  // A star stands for any run of characters, even none; a question mark is an ordinary character,
  // and case counts. "*ab" on "aab" needs a second try: the first "a" is followed by another "a",
  // so the star has to take one character more. The last text has no "b", so every way of
  // splitting it must fail.
  for (auto [p, t, m] :
       {Case{"web*", "web", true}, Case{"web*", "web-01", true}, Case{"*-prod", "db-prod", true},
        Case{"a*b*c", "aXbYc", true}, Case{"a*b*c", "aXbY", false}, Case{"Web*", "web1", false},
        Case{"w?b", "w?b", true}, Case{"w?b", "wab", false}, Case{"*", "", true},
        Case{"**", "", true}, Case{"", "", true}, Case{"", "x", false}, Case{"x", "", false},
        Case{"é*", "été", true}, Case{"*ab", "aab", true},
        Case{"a*a*a*b", "aaaaaaaaaaaaaaaaaaaa", false}})
    EXPECT_EQ(wildcard(p, t), m) << p << " ~ " << t;
}

TEST(ExtensionMatch, ConnectFilter) {
  // The lists are groups, names and protocols, while matches takes name, group and protocol in
  // that order.
  ConnectFilter prod{{"prod"}, {}, {"ssh", "telnet"}};
  EXPECT_TRUE(prod.matches("db", "prod", "telnet"));
  EXPECT_FALSE(prod.matches("db", "", "ssh"));
  EXPECT_FALSE(prod.matches("db", "Prod", "ssh"));
  EXPECT_FALSE(prod.matches("db", "prod", "serial"));
  // Empty groups and names set no condition, so only the protocol decides.
  ConnectFilter any{{}, {}, {"ssh"}};
  EXPECT_TRUE(any.matches("anything", "", "ssh"));
  // One matching pattern is enough. "db" has no star and must fit the whole name, so "db2" is
  // refused.
  ConnectFilter named{{}, {"web*", "db"}, {"ssh"}};
  EXPECT_TRUE(named.matches("web7", "x", "ssh"));
  EXPECT_FALSE(named.matches("db2", "x", "ssh"));
  // An empty protocol list matches nothing, unlike empty groups or names. This is why the reader
  // fills in ssh when the key is absent and refuses an empty list.
  EXPECT_FALSE(ConnectFilter{}.matches("x", "", "ssh"));
}

}  // namespace
}  // namespace tarnwick::config::extensions
