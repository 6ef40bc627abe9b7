/*
 * Holds the third-party notices to what the program really ships. Hand-made data pins down the
 * layout of the text and what the parser refuses, while the other tests work on the embedded data
 * from get(). Components point into the shared list of licence texts by index, so several checks
 * follow those indices. The last tests go the other way: they start from the built-in schemes, the
 * icon packs and the program's linked libraries, and look for a component for each. The tests that
 * write files work in a temporary folder named with the process id, which keeps parallel runs
 * apart.
 */
#include "terminal/licenses/licenses.hpp"
#include "icons/files.hpp"
#include "icons/pack.hpp"
#include "terminal/diag/build_info.hpp"
#include "theme/scheme.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include "testing/tree.hpp"

namespace tarnwick::licenses {
namespace {

namespace fs = std::filesystem;

// Returns only what the shell command prints to standard output. The exit status is dropped and a
// failed popen gives an empty string, so callers have to judge success by the text.
std::string run(const std::string& cmd) {
  std::string out;
  // The deleter's pclose also waits for the shell to end, on every way out of the function.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return out;
  std::array<char, 4096> buf;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p.get())) out.append(buf.data(), n);
  return out;
}

TEST(Licenses, NoticesTextLayout) {
  // Text 0 is shared by both components, text 1 has one user and text 2 has none, so the "Used by"
  // line is seen with two names, one and none. The empty address of beta shows that the last " - "
  // goes away with it.
  Licenses l{{"MIT text\n", "Apache text\n", "unused text\n"},
             {{"Alpha", "1.0", "MIT", "https://a.example", {0}},
              {"beta", "2", "MIT OR Apache-2.0", "", {0, 1}}}};
  // The version is spelled out here while text() is given diag::VERSION, so a new program version
  // needs this literal changed too.
  const std::string want =
      "Tarnwick Terminal 0.1.3 - third-party software notices\n\n"
      "Tarnwick Terminal includes the open source components listed below. Each is used under its "
      "license; the "
      "license and notice texts follow the list.\n\n"
      "Alpha 1.0 - MIT - https://a.example\n"
      "beta 2 - MIT OR Apache-2.0\n"
      "\n" +
      std::string(78, '-') +
      "\nUsed by: Alpha 1.0, beta 2\n\nMIT text\n"
      "\n" +
      std::string(78, '-') +
      "\nUsed by: beta 2\n\nApache text\n"
      "\n" +
      std::string(78, '-') + "\nUsed by: \n\nunused text\n";
  EXPECT_EQ(text(l, diag::VERSION), want);
}

TEST(Licenses, ParsingIsStrict) {
  EXPECT_THROW(parse(R"({"texts":[],"texts":[],"components":[]})"), std::runtime_error);
  // With a single text the only valid index is 0, so the 1 in "t" points past the end and must be
  // refused.
  EXPECT_THROW(
      parse(R"({"texts":["a"],"components":[{"n":"x","v":"1","l":"MIT","u":"","t":[1]}]})"),
      std::runtime_error);
  EXPECT_THROW(parse(R"({"texts":[]})"), std::runtime_error);
  // An unknown key such as "extra" is tolerated; strictness covers repeated keys, missing keys and
  // bad indices.
  auto ok = parse(
      R"({"texts":["a\n"],"components":[{"n":"x","v":"1","l":"MIT","u":"","t":[0],"extra":1}]})");
  EXPECT_EQ(ok.components.size(), 1u);
}

TEST(Licenses, EmbeddedNoticesAreWholeAndSorted) {
  const Licenses& l = get();
  // The same address both times means one shared object, which lets named() hand out pointers into
  // it.
  EXPECT_EQ(&l, &get());
  ASSERT_FALSE(l.components.empty());
  // The set holds distinct indices: components with {0} and {0, 1} give a size of 2, which matches
  // two texts. A text that nobody refers to makes the list longer than the set.
  std::set<std::size_t> used;
  for (auto& c : l.components) used.insert(c.t.begin(), c.t.end());
  EXPECT_EQ(used.size(), l.texts.size()) << "every text is used";
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    return s;
  };
  for (std::size_t i = 1; i < l.components.size(); ++i)
    EXPECT_LE(lower(l.components[i - 1].n), lower(l.components[i].n));
  // The layout adds one newline before each dashed rule, so a text must end its own last line for
  // a blank line to appear there.
  for (auto& t : l.texts) EXPECT_EQ(t.back(), '\n');
}

TEST(Licenses, WriteReplacesOrFailsWithoutWriting) {
  const fs::path dir = fs::temp_directory_path() / ("tarnwick-lic-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The old content is long on purpose: a write that went over it without cutting the file would
  // leave a tail of x after shorter notices.
  std::ofstream(dir / "n.txt") << std::string(2'000'000, 'x');
  ASSERT_TRUE(write(dir / "n.txt", diag::VERSION));
  std::ifstream in(dir / "n.txt");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), text(get(), diag::VERSION));
  auto bad = write(dir / "missing" / "n.txt", diag::VERSION);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().code, std::errc::no_such_file_or_directory) << bad.error().text();
  EXPECT_FALSE(fs::exists(dir / "missing"));
  fs::remove_all(dir);
}

// An export that runs out of room midway (here: the file size limit of a child) reports the
// failure and leaves the file that was there whole.
TEST(Licenses, AWriteThatFailsMidwayLeavesTheOldFile) {
  const fs::path dir =
      fs::temp_directory_path() / ("tarnwick-lic-cut-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "notices.txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // fork.
  std::ofstream(file) << "the earlier export\n";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The limit is set in a child because it would otherwise hit every later write of the test
  // program. SIGXFSZ kills a process by default; ignored, it lets the system call fail with an
  // error that write() can report. _exit skips the exit handlers and stream buffers copied from
  // the parent.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit small{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::_exit(write(file, diag::VERSION) ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells a child that ended by itself from one killed by a signal, for which the exit status
  // below would mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the cut write is reported";
  std::stringstream s;
  s << std::ifstream(file).rdbuf();
  EXPECT_EQ(s.str(), "the earlier export\n");
  fs::remove_all(dir);
}

// The colour schemes the program made itself; every other built-in one came from elsewhere.
bool own_scheme(std::string_view id) {
  // A scheme added here also needs the count in NameEveryShippedResource raised.
  return id == "tarnwick-dark" || id == "tarnwick-light" || id == "sakura-night";
}

// Matches the whole name, case included, and gives null when there is none. The pointer leads into
// the object get() returns, so it must not be freed.
const Component* named(std::string_view name) {
  for (auto& c : get().components)
    if (c.n == name) return &c;
  return nullptr;
}

// Every resource the program carries, as well as its libraries: the font, each colour scheme
// made elsewhere and each icon set, with the kind in brackets, its licence and its version.
TEST(Licenses, NameEveryShippedResource) {
  const Component* font = named("JetBrains Mono (font)");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->l, "OFL-1.1");
  ASSERT_EQ(font->t.size(), 1u);
  EXPECT_NE(get().texts[font->t[0]].find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
  std::size_t own = 0;
  for (const auto* scheme : theme::BUILTIN_SCHEMES) {
    if (own_scheme(scheme->id)) {
      ++own;
      continue;
    }
    const Component* c = named(std::string(scheme->name) + " (color scheme)");
    ASSERT_TRUE(c) << scheme->name;
    EXPECT_FALSE(c->v.empty() || c->l.empty() || c->t.empty()) << scheme->name;
  }
  // Catches an id in own_scheme() that no longer matches a built-in scheme.
  EXPECT_EQ(own, 3u);
  for (const auto& pack : icons::PACKS) {
    const Component* c = named(std::string(pack.name) + " (icon pack)");
    ASSERT_TRUE(c) << pack.name;
    EXPECT_EQ(c->v, pack.version);
    EXPECT_EQ(c->l, pack.license);
  }
  for (const auto& pack : icons::FILE_PACKS) {
    const Component* c = named(std::string(pack.name) + " (file icons)");
    ASSERT_TRUE(c) << pack.name;
    EXPECT_EQ(c->v, pack.version);
    EXPECT_EQ(c->l, pack.license);
  }
}

// The notices must name every library the program really links, apart from the system's own.
TEST(Licenses, CoverEveryLibraryTheProgramLinks) {
  const fs::path program = tarnwick::testing::binary_dir() / "bin" / "tarnwick-terminal";
  if (!fs::exists(program)) GTEST_SKIP() << "program not built in this build";
  std::set<std::string> packages;
  // readelf lists only the libraries the program names directly, not those that they load in turn;
  // sed keeps the name between the brackets.
  std::istringstream needed(run("readelf -d '" + program.string() +
                                "' | sed -n 's/.*Shared library: \\[\\(.*\\)\\]/\\1/p'"));
  for (std::string lib; std::getline(needed, lib);) {
    // The loader's path with any /usr dropped, since dpkg may know the file under either.
    std::string owner = run("p=$(ldconfig -p | awk '$1 == \"" + lib +
                            "\" && /x86-64/ {print $NF; exit}'); dpkg -S \"*${p#/usr}\" "
                            "2>/dev/null | head -n1 | cut -d: -f1");
    // Without the trailing newline, an empty string means that no package was found.
    while (!owner.empty() && std::isspace(static_cast<unsigned char>(owner.back())))
      owner.pop_back();
    ASSERT_FALSE(owner.empty()) << lib;
    packages.insert(owner.substr(0, owner.find('\n')));
  }
  // The C and C++ runtime and the system's OpenGL dispatch belong to the operating system.
  const std::set<std::string> system = {"libc6",      "libstdc++6", "libgcc-s1",
                                        "libopengl0", "libglx0",    "libgl1"};
  // Hides the function named() for the rest of this test.
  std::set<std::string> named;
  for (auto& c : get().components) named.insert(c.n);
  // Debian's package names carry the library's soname; the notices name the component.
  const std::pair<const char*, const char*> component_of[] = {{"libqt6", "Qt"},
                                                              {"libicu", "ICU"},
                                                              {"libspdlog", "spdlog"},
                                                              {"libfmt", "{fmt}"},
                                                              {"libtomlplusplus", "toml++"},
                                                              {"libutf8proc", "utf8proc"},
                                                              {"libharfbuzz", "HarfBuzz"},
                                                              {"libfontconfig", "Fontconfig"},
                                                              {"libfreetype", "FreeType"},
                                                              {"libssh-", "libssh"},
                                                              {"libssl", "OpenSSL"},
                                                              {"libsodium", "libsodium"},
                                                              {"libargon2", "Argon2"},
                                                              {"libserialport", "libserialport"},
                                                              {"libtree-sitter", "tree-sitter"},
                                                              {"libarchive", "libarchive"},
                                                              {"libuchardet", "uchardet"},
                                                              {"librsvg", "librsvg"},
                                                              {"libcairo", "cairo"},
                                                              {"libglib", "GLib"},
                                                              {"libgdk-pixbuf", "GdkPixbuf"},
                                                              {"libxcb", "libxcb"},
                                                              {"libxml2", "libxml2"}};
  // A package passes only if its name starts with a listed prefix and that component is in the
  // notices: libssl3 starts with "libssl" and so needs "OpenSSL". The hyphen in "libssh-" keeps
  // libssh2-1 from passing as libssh. A newly linked library therefore needs both a row in the
  // table and a notice.
  for (auto& pkg : packages) {
    if (system.count(pkg)) continue;
    bool covered = false;
    for (auto [prefix, name] : component_of)
      covered = covered || (pkg.rfind(prefix, 0) == 0 && named.count(name));
    std::string listed;
    for (auto& c : get().components) listed += c.n + "; ";
    EXPECT_TRUE(covered) << "the program links " << pkg << " but the notices name only: " << listed;
  }
}

}  // namespace
}  // namespace tarnwick::licenses
