/*
 * Feeds deeply nested TOML to the parser and to the readers built on it, and expects a refusal
 * with a place and a fixed message instead of a stack overflow. Small builders produce the text,
 * so a case can sit exactly at the limit or one level past it. The first two tests parse in the
 * test process itself; the last two go through `apart`, which runs the work in a forked child and
 * brings its answer back as a string. A crash there becomes a failed comparison and the remaining
 * cases still run.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "config/connections.hpp"
#include "config/extensions.hpp"
#include "config/icon_colors.hpp"
#include "config/location.hpp"
#include "config/quick_connect_recent.hpp"
#include "config/settings_read.hpp"
#include "config/snippets.hpp"
#include "config/toml_parse.hpp"
#include "testing/process.hpp"

namespace tarnwick::config {
namespace {

// `[a.a.a…]` as a hostile file writes it: 35,000 levels in 70 KB.
std::string deep_header(std::size_t levels, std::string_view before = "") {
  std::string s(before);
  s += '[';
  for (std::size_t i = 0; i < levels; ++i) s += i ? ".a" : "a";
  s += "]\nx = 1\n";
  return s;
}

// The last part names the value, so n parts open n - 1 tables: 257 parts are still within a limit
// of 256, and 258 are one too deep.
std::string dotted_key(std::size_t parts) {
  std::string s;
  for (std::size_t i = 0; i < parts; ++i) s += i ? ".k" : "k";
  return s + " = 1\n";
}

// `inner` is already one level, so both loops start at 1 and add `levels - 1` more around it. With
// '[' and 3 levels under key `a` this gives `a = [[[1]]]`.
std::string nested(std::string_view key, std::size_t levels, char open, char close) {
  std::string inner = open == '{' ? "{ v = 1 }" : "[1]";
  std::string s = std::string(key) + " = ";
  for (std::size_t i = 1; i < levels; ++i) s += open == '{' ? "{ v = " : "[";
  s += inner;
  for (std::size_t i = 1; i < levels; ++i) s += close;
  return s + "\n";
}

// The cases scale with this constant, but the expected messages spell out 256 and some cases use
// fixed depths such as 200, so a new limit means revisiting those too.
constexpr std::size_t kLimit = toml_read::kMaxDepth;

// What `run` said, from a child process: a text that passes the check but not toml++ overflows
// the stack, and that must fail its case, not end the test binary before it can say which.
std::string apart(const std::function<std::string()>& run) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // The child must not return into gtest, or it would run the remaining tests a second time. It
    // leaves by `_exit`, which also skips destructors and exit handlers that belong to the parent.
    const std::string said = run();
    ssize_t put = 0;
    // A pipe may take only part of the text in one write, so the rest is sent from where the last
    // write stopped.
    while (put < static_cast<ssize_t>(said.size())) {
      const ssize_t n = ::write(fds[1], said.data() + put, said.size() - put);
      if (n <= 0) break;
      put += n;
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  // Read to the end before waiting: a child with more to say than the pipe holds would block in
  // `write` while the parent blocked in `waitpid`. The read ends only once the parent's own copy
  // of the write end is closed as well.
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A stack overflow ends the child by a signal, and that takes precedence over whatever it
  // managed to write.
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return said;
}

// "accepted", or the refusal's place and words.
std::string parse_apart(const std::string& text) {
  return apart([&]() -> std::string {
    try {
      (void)toml_read::parse(text);
      return "accepted";
    } catch (const toml::parse_error& e) {
      // The exception cannot cross the process boundary, so it is flattened to text here, such as
      // `1:5 nesting deeper than 256 levels`.
      return std::to_string(e.source().begin.line) + ":" + std::to_string(e.source().begin.column) +
             " " + std::string(e.description());
    }
  });
}

// `between` goes only between parts, not after the last: `a`, `.` and 3 give `a.a.a`.
std::string repeated(std::string_view part, std::string_view between, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) {
    if (i) s += between;
    s += part;
  }
  return s;
}

TEST(TomlDepth, CountsEveryKindOfNestingAndNamesWhereItPassesTheLimit) {
  struct Case {
    const char* what;
    std::string text;
    uint32_t line;  // 0: accepted
  };
  const Case cases[] = {
      {"a header at the limit", deep_header(kLimit), 0},
      {"a header one deeper", deep_header(kLimit + 1), 1},
      {"35,000 levels after comments", deep_header(35000, "# one\n\n# two\n"), 4},
      {"an array of tables holds a table",
       "[[" + deep_header(kLimit).substr(1, 2 * kLimit - 1) + "]]\n", 1},
      {"a dotted key one deeper", dotted_key(kLimit + 2), 1},
      {"a dotted key under a header", deep_header(kLimit - 1) + dotted_key(3), 3},
      {"inline tables", nested("t", kLimit + 1, '{', '}'), 1},
      {"arrays after a long string",
       "s = \"\"\"\n[[[[\n\"\"\"\n" + nested("a", kLimit + 1, '[', ']'), 4},
      {"brackets in strings are text",
       "a = \"" + std::string(3000, '[') + "\"\nb = '" + std::string(3000, '{') + "'\n" +
           "c = '''" + std::string(3000, '[') + "'''\n",
       0},
      {"a dotted key in an inline table",
       "t = { " + dotted_key(kLimit + 1).substr(0, 2 * kLimit + 1) + " = 1 }\n", 1},
      {"quoted dots are one key", "[\"a.a.a.a\"." + deep_header(kLimit - 1).substr(1), 0},
      {"siblings do not add up",
       deep_header(200) + "[b]\n" + dotted_key(200) + nested("n", 200, '[', ']'), 0},
  };
  for (const auto& c : cases) {
    try {
      (void)toml_read::parse(c.text);
      // Reached only when the parse did not throw, so a case that expects a refusal fails here.
      EXPECT_EQ(c.line, 0u) << c.what << ": accepted";
    } catch (const toml::parse_error& e) {
      if (c.line == 0) {
        ADD_FAILURE() << c.what << ": " << e.description();
        continue;
      }
      EXPECT_EQ(e.source().begin.line, c.line) << c.what;
      EXPECT_EQ(std::string(e.description()), "nesting deeper than 256 levels") << c.what;
    }
  }
}

// Each reader of a TOML file refuses the hostile file as it refuses any unreadable one; without
// the check each of them overflowed the stack.
TEST(TomlDepth, EveryReaderRefusesADeepHeaderWithItsLine) {
  const std::string hostile = deep_header(35000, "# a comment\n");

  auto settings = settings::parse(hostile);
  ASSERT_FALSE(settings);
  EXPECT_EQ(settings.error().line, 2u);
  EXPECT_EQ(settings.error().message, "nesting deeper than 256 levels");

  auto connections = Connections::parse(hostile);
  ASSERT_FALSE(connections);
  EXPECT_EQ(connections.error().text(), "line 2: nesting deeper than 256 levels");

  auto snippets = Snippets::parse(hostile);
  ASSERT_FALSE(snippets);
  EXPECT_EQ(snippets.error().text(), "line 2: nesting deeper than 256 levels");

  auto icons = icon_colors::read(hostile);
  ASSERT_FALSE(icons);
  // This error is checked by its kind alone, not by line or message.
  EXPECT_EQ(icons.error().kind, icon_colors::IconColorError::Kind::BadSyntax);

  testing::TempDir dir{"tarnwick-deep"};
  testing::write_file(dir / Recent::kFileName, hostile);
  // Loading the recent list has no error result to test; the refusal shows as a flag on the loaded
  // value.
  EXPECT_TRUE(Recent::load(dir.path()).file_unreadable);

  // A valid setting stands before the deep header, so the comparison with a default `Pointer` also
  // shows that nothing read ahead of the refusal is kept.
  testing::write_file(dir / location::kPointerFile, "data_dir = \"/tmp\"\n" + hostile);
  EXPECT_EQ(location::Pointer::read(dir.path()), location::Pointer{});

  fs::create_directories(dir / "deep");
  testing::write_file(dir / "deep" / "extension.toml", hostile);
  auto manifest = extensions::read(dir / "deep");
  ASSERT_FALSE(manifest);
  EXPECT_EQ(manifest.error().text(),
            "extension.toml: line 2, column 1: nesting deeper than 256 levels");
}

// Every form toml++ nests, as a hostile file writes it, behind whatever toml++ skips or accepts
// before it: a byte-order mark, blanks, comments, CRLF line ends. The check has to see each
// exactly where toml++ starts reading it, and name that place as toml++ counts it.
TEST(TomlDepth, EveryNestingFormIsRefusedWhereverTomlLetsItBegin) {
  constexpr std::size_t kDeep = 35000;
  struct Form {
    const char* what;
    std::string text;
    uint32_t line, column;  // of the refusal, within the form
  };
  const std::string dotted = repeated("a", ".", kDeep);
  // Headers and dotted keys are refused where they start, brackets at the one that passes the
  // limit. In `v = [[[…` the first bracket is in column 5, so the 257th is in column 5 + 256 =
  // 261; with `{ a = ` each level takes six columns, giving 5 + 6 * 256 = 1541. The quoted forms
  // hold two parts per repetition, hence `kDeep / 2`. In the array of tables neither path passes
  // the limit alone; only their sum does.
  const Form forms[] = {
      {"a header", "[" + dotted + "]\nx = 1\n", 1, 1},
      {"an array of tables", "[[" + dotted + "]]\n", 1, 1},
      {"a header with blanks and quoted parts",
       "[ " + repeated("\"a\" . 'a'", " . ", kDeep / 2) + " ] # deep\n", 1, 1},
      {"a dotted key", dotted + " = 1\n", 1, 1},
      {"a dotted key of quoted parts", repeated("\"a\".'b'", ".", kDeep / 2) + " = 1\n", 1, 1},
      {"a dotted key under a header", "[t]\n\t" + dotted + " = 1\n", 2, 2},
      {"arrays", "v = " + std::string(kDeep, '[') + std::string(kDeep, ']') + "\n", 1, 5 + kLimit},
      {"arrays over lines, with comments",
       "v = [ # open\n" + repeated("[", " # more\n", kDeep) + "\n", 1 + kLimit, 1},
      {"inline tables",
       "v = " + repeated("{ a = ", "", kDeep) + "1" + std::string(kDeep, '}') + "\n", 1,
       5 + 6 * kLimit},
      {"a dotted key in an inline table", "v = { " + dotted + " = 1 }\n", 1, 7},
      {"an inline table in an array of tables",
       "[[" + repeated("a", ".", 200) + "]]\nv = [{ " + repeated("b", ".", 100) + " = 1 }]\n", 2,
       8},
      {"arrays behind a multi-line string",
       "s = \"\"\"\n[a]\n\\\"\"\"\"\"\nv = " + std::string(kDeep, '[') + "\n", 4, 5 + kLimit},
  };
  struct Before {
    const char* what;
    std::string text;
    uint32_t lines, columns;  // that it adds before the form
  };
  // The byte-order mark adds no column, while a tab counts as one like a space. The Chinese
  // characters and the bracket in a string must not disturb the count of what follows.
  const Before befores[] = {
      {"nothing", "", 0, 0},
      {"a byte-order mark", "\xEF\xBB\xBF", 0, 0},
      {"a byte-order mark and blanks", "\xEF\xBB\xBF \t ", 0, 3},
      {"a byte-order mark and comments over CRLF", "\xEF\xBB\xBF# one\r\n\r\n# \xE4\xB8\x80\r\n", 3,
       0},
      {"blanks after a line of text", "name = \"\xE4\xB8\x80 [\"\r\n  ", 1, 2},
  };
  // Each pairing gets its own child, so one overflow costs one expectation only.
  for (const auto& before : befores) {
    for (const auto& form : forms) {
      // Blanks are taken before a statement only; an inner line's column stays as it is.
      const uint32_t column = form.column + (form.line == 1 ? before.columns : 0);
      // Three lines of comments before a form refused at 2:2 give `5:2`; a mark and three blanks
      // before the arrays move 1:261 to `1:264`.
      const std::string expected = std::to_string(before.lines + form.line) + ":" +
                                   std::to_string(column) + " nesting deeper than 256 levels";
      EXPECT_EQ(parse_apart(before.text + form.text), expected)
          << form.what << " after " << before.what;
    }
  }
}

// The readers behind a byte-order mark, each as the program meets them at start.
TEST(TomlDepth, EveryReaderRefusesADeepHeaderBehindAByteOrderMark) {
  const std::string hostile = "\xEF\xBB\xBF" + deep_header(35000);
  testing::TempDir dir{"tarnwick-deep-bom"};
  fs::create_directories(dir / "deep");
  // The files are written before the fork, so the child has only to read them.
  testing::write_file(dir / "deep" / "extension.toml", hostile);
  testing::write_file(dir / Recent::kFileName, hostile);
  testing::write_file(dir / location::kPointerFile, hostile);
  // One child runs the readers in turn and collects the names of those that did not refuse as
  // expected. A crash yields the signal text instead, without naming the reader.
  const std::string said = apart([&] {
    std::string wrong;
    auto settings = settings::parse(hostile);
    if (settings || settings.error().line != 1) wrong += "settings ";
    if (Connections::parse(hostile)) wrong += "connections ";
    if (Snippets::parse(hostile)) wrong += "snippets ";
    if (icon_colors::read(hostile)) wrong += "icons ";
    auto manifest = extensions::read(dir / "deep");
    if (manifest || manifest.error().text() !=
                        "extension.toml: line 1, column 1: nesting deeper than 256 levels")
      wrong += "extension ";
    if (!Recent::load(dir.path()).file_unreadable) wrong += "recent ";
    if (location::Pointer::read(dir.path()) != location::Pointer{}) wrong += "pointer ";
    return wrong.empty() ? std::string("refused") : wrong;
  });
  EXPECT_EQ(said, "refused");
}

}  // namespace
}  // namespace tarnwick::config
