// The OpenSSH client configuration reader. Where our subset agrees with OpenSSH, the
// installed client (`ssh -G -F FILE HOST`) is the oracle; the deliberate differences are
// listed in their own table with the reason for each.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <spdlog/sinks/ostream_sink.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/log.hpp"
#include "base/log_backend.hpp"
#include "config/ssh_config.hpp"

namespace tarnwick::config {
namespace {

namespace fs = std::filesystem;

// HOME and USER for one test, restored afterwards.
class Env {
 public:
  // Copies the old value before changing the variable, because the pointer from getenv may not
  // survive setenv. The environment belongs to the whole process, so tests using this cannot run
  // side by side in threads.
  Env(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // A variable that was not set is removed again rather than left empty. Nested guards for one
  // name restore correctly because they are destroyed in reverse order.
  ~Env() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the callers pass literals.
  const char* name_;
  // Empty means the variable was not set, which differs from set to an empty string.
  std::optional<std::string> old_;
};

// Gives each test a fresh home folder with an empty .ssh, and points HOME there so that
// load_default reads the test's files and not those of the person running it.
struct SshHome : testing::Test {
  void SetUp() override {
    char tmpl[] = "/tmp/tarnwick-sshcfg-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    home = tmpl;
    fs::create_directories(home / ".ssh");
    // The guards are optional members because the folder's name is known only now.
    home_env.emplace("HOME", home.string());
    user_env.emplace("USER", "ann");
  }
  void TearDown() override {
    // The variables go back to their old values before the folder that HOME names is deleted.
    home_env.reset();
    user_env.reset();
    fs::remove_all(home);
  }
  // The path is relative to the test's home, missing folders are created, and an existing file is
  // replaced. The temporary stream closes at the end of its statement, so the file is complete
  // when put returns.
  void put(const std::string& rel, std::string text) {
    fs::path p = home / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << fill(std::move(text));
  }
  // "@DIR@" stands for the .ssh folder: OpenSSH resolves relative Include paths against the
  // password database's home rather than HOME, so oracle cases name their includes absolutely.
  std::string fill(std::string text) const {
    // Ends because the folder's path does not itself contain the marker; 5 is the marker's length.
    for (size_t at; (at = text.find("@DIR@")) != std::string::npos;) {
      text.replace(at, 5, (home / ".ssh").string());
    }
    return text;
  }
  // Files named by Include lines must be written before this call, since the configuration is
  // loaded at once.
  SshConfig config_from(const std::string& text) {
    put(".ssh/config", text);
    return SshConfig::load_default();
  }
  fs::path home;
  std::optional<Env> home_env, user_env;
};

struct SshG {
  // The raw status from waitpid, to be read with WIFEXITED and WEXITSTATUS. The initial -1 does
  // not read as a normal exit, so a run that never started cannot pass for a success.
  int status = -1;
  // The first value printed for each key; identityfile can repeat, so its values are also gathered
  // in full below.
  std::map<std::string, std::string> first;
  std::vector<std::string> identity_files;
};

// Runs the installed OpenSSH client in its print-configuration mode.
SshG ssh_g(const fs::path& file, const std::string& host) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    // In the child, standard output goes into the pipe, while input and error output go to
    // /dev/null, so the client cannot wait for typing and its messages do not mix with the test's.
    dup2(out[1], 1);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 2);
    close(out[0]);
    close(out[1]);
    // The double dash ends the options, so a host name that begins with a dash is still taken as a
    // host.
    execlp("ssh", "ssh", "-G", "-F", file.c_str(), "--", host.c_str(), static_cast<char*>(nullptr));
    // Reached only if ssh could not be started. _exit skips the exit handlers and the buffered
    // output that the child copied from the test process.
    _exit(127);
  }
  // Without this the parent would itself hold a writing end open, and the read loop would never
  // see the end of the data.
  close(out[1]);
  std::string text;
  char buf[4096];
  // The pipe is emptied before waitpid is called, because a child blocked on a full pipe would
  // never exit.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  SshG r;
  waitpid(pid, &r.status, 0);
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    // For a last line without a line break the count becomes huge, and substr cuts it to what is
    // left.
    std::string line = text.substr(start, nl - start);
    start = nl == std::string::npos ? text.size() : nl + 1;
    size_t sp = line.find(' ');
    if (sp == std::string::npos) continue;
    std::string key = line.substr(0, sp), value = line.substr(sp + 1);
    if (key == "identityfile") r.identity_files.push_back(value);
    // emplace leaves an existing key alone, which is what keeps the first value.
    r.first.emplace(key, value);
  }
  return r;
}

// Asks the password database and not USER, which the fixture sets to ann: OpenSSH takes its
// default login name from there.
std::string password_user() {
  const passwd* pw = getpwuid(getuid());
  return pw ? pw->pw_name : "";
}

struct OracleCase {
  const char* name;
  std::string config;
  std::vector<std::pair<std::string, std::string>> files;  // relative to HOME
  std::vector<std::string> hosts;
};

// GoogleTest finds this by name when it prints a parameter, so a failure shows the row's name
// instead of its contents.
void PrintTo(const OracleCase& c, std::ostream* os) { *os << c.name; }

class SshConfigOracle : public SshHome, public testing::WithParamInterface<OracleCase> {};

TEST_P(SshConfigOracle, AgreesWithOpenSsh) {
  const auto& c = GetParam();
  // Included files must exist before the configuration is loaded, because loading reads them.
  for (const auto& [rel, text] : c.files) put(rel, text);
  SshConfig ours = config_from(c.config);
  for (const auto& host : c.hosts) {
    SCOPED_TRACE(host);
    // Both readers get the same file on disk, with the folder marker already replaced.
    SshG theirs = ssh_g(home / ".ssh" / "config", host);
    ASSERT_TRUE(WIFEXITED(theirs.status) && WEXITSTATUS(theirs.status) == 0) << "ssh refused it";
    Resolved r = ours.resolve(host);
    EXPECT_EQ(r.host_name, theirs.first["hostname"]);
    // The client prints a user and a port even if the file sets neither, while ours leaves them
    // empty, so the login name and 22 are filled in before comparing.
    EXPECT_EQ(r.user.value_or(password_user()), theirs.first["user"]);
    EXPECT_EQ(std::to_string(r.port.value_or(22)), theirs.first["port"]);
    std::string jump = theirs.first.count("proxyjump") ? theirs.first["proxyjump"] : "";
    std::string command = theirs.first.count("proxycommand") ? theirs.first["proxycommand"] : "";
    // Ours keeps one proxy text and a flag for its kind. It is split here so that each half is
    // compared with its own OpenSSH key and the unused half must be empty.
    EXPECT_EQ(r.proxy && !r.proxy_is_command ? *r.proxy : "", jump);
    EXPECT_EQ(r.proxy && r.proxy_is_command ? *r.proxy : "", command);
    // Without any IdentityFile the client lists its default keys and ours lists nothing, so the
    // lists are compared only when ours has entries. Our list leaves out "none", so it is dropped
    // from theirs too.
    if (!r.identity_files.empty()) {
      std::vector<std::string> wanted;
      for (const auto& f : theirs.identity_files) {
        if (f != "none") wanted.push_back(f);
      }
      std::vector<std::string> got;
      for (const auto& f : r.identity_files) got.push_back(f.string());
      EXPECT_EQ(got, wanted);
    }
  }
}

// Most options keep the first value found, but IdentityFile lines add up: that row gives /k/one
// and /k/two from two blocks. In include_glob the files are read in name order, so web gets port
// 2400 from a and user bee from b, and the folder sub is not entered. Row names become part of the
// test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SshConfigOracle,
    testing::Values(
        OracleCase{"alias",
                   "Host web\n  HostName 10.0.0.5\n  User ann\n  Port 2222\n",
                   {},
                   {"web", "other"}},
        OracleCase{"top_lines_win", "User root\nHost a\n  User bob\n", {}, {"a"}},
        OracleCase{"negation", "Host * !bastion\n  User ops\n", {}, {"web", "bastion"}},
        OracleCase{"only_negation", "Host !bastion\n  User ops\n", {}, {"web", "bastion"}},
        OracleCase{"host_token", "Host *\n  HostName %h.example.net\n", {}, {"db1"}},
        OracleCase{"question_mark", "Host db?\n  Port 2200\n", {}, {"db1", "db12", "db"}},
        OracleCase{"star_in_middle", "Host a*c\n  Port 2201\n", {}, {"abxc", "abxcd", "ac"}},
        OracleCase{"first_port_wins", "Host a\n  Port 2201\nHost *\n  Port 2300\n", {}, {"a", "b"}},
        OracleCase{"plus_port", "Host a\n  Port +2202\n", {}, {"a"}},
        OracleCase{"jump_none_hides_later",
                   "Host web\n  ProxyJump none\nHost *\n  ProxyJump gw\n",
                   {},
                   {"web", "db"}},
        OracleCase{
            "command_first", "Host web\n  ProxyCommand nc %h %p\n  ProxyJump gw\n", {}, {"web"}},
        OracleCase{"jump_first",
                   "Host web\n  ProxyJump ops@gw:2222,gw2\nHost *\n  ProxyCommand nc\n",
                   {},
                   {"web", "db"}},
        OracleCase{"equals_forms", "Host a\nPort=2201\nUser = z\nHostName  =h1\n", {}, {"a"}},
        OracleCase{"keyword_case", "HOST a\n  HOSTNAME h2\n  user U\n", {}, {"a"}},
        OracleCase{
            "crlf_and_comments", "# top\r\nHost a\r\n  # inside\r\n  User x#y\r\n", {}, {"a"}},
        OracleCase{
            "identity_files",
            "Host a\n  IdentityFile /k/one\n  IdentityFile none\nHost *\n  IdentityFile /k/two\n",
            {},
            {"a"}},
        OracleCase{"include_glob",
                   "Include @DIR@/conf.d/*\nHost *\n  Port 2600\n",
                   {{".ssh/conf.d/b", "Host web\n  User bee\n  Port 2401\n"},
                    {".ssh/conf.d/a", "Host web\n  Port 2400\n"},
                    {".ssh/conf.d/sub/c", "Host web\n  User sub\n"}},
                   {"web", "db"}},
        OracleCase{"include_in_host",
                   "Host web\n  Include @DIR@/inc\n  Port 2300\nHost *\n  User later\n",
                   {{".ssh/inc", "User bob\n"}},
                   {"web", "db"}},
        OracleCase{"include_missing", "Include @DIR@/nope\nHost a\n  User x\n", {}, {"a"}},
        OracleCase{"include_two_words",
                   "Include @DIR@/one @DIR@/two\n",
                   {{".ssh/one", "Host a\n  User first\n"},
                    {".ssh/two", "Host a\n  User second\n  Port 2500\n"}},
                   {"a"}},
        OracleCase{"include_tilde",
                   "Include ~/.ssh/extra\n",
                   {{".ssh/extra", "Host a\n  Port 2700\n"}},
                   {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the reader departs from OpenSSH on purpose; each row shows both answers.
struct Difference {
  const char* name;
  // Printed when the row fails, so that a broken difference comes with its reason.
  const char* why;
  std::string config;
  std::string host;
  std::vector<std::pair<std::string, std::string>> files;
  std::string field;   // "user", "hostname", "port" or "identityfile"
  std::string ours;    // "" for an absent value
  std::string theirs;  // "refused" when OpenSSH rejects the file; "@LOCAL@" the login name
};

void PrintTo(const Difference& c, std::ostream* os) { *os << c.name; }

class SshConfigDifferences : public SshHome, public testing::WithParamInterface<Difference> {};

TEST_P(SshConfigDifferences, DepartsFromOpenSshAsIntended) {
  const auto& d = GetParam();
  for (const auto& [rel, text] : d.files) put(rel, text);
  SshConfig ours = config_from(d.config);
  Resolved r = ours.resolve(d.host);
  std::string got;
  // The field names are also the keys that the client prints, which lets the same text look up the
  // other answer further down.
  if (d.field == "user") got = r.user.value_or("");
  if (d.field == "hostname") got = r.host_name;
  if (d.field == "port") got = r.port ? std::to_string(*r.port) : "";
  if (d.field == "identityfile") got = r.identity_files.empty() ? "" : r.identity_files[0].string();
  EXPECT_EQ(got, d.ours) << d.why;

  SshG theirs = ssh_g(home / ".ssh" / "config", d.host);
  // Any ending other than exit status 0 counts as a refusal.
  if (d.theirs == "refused") {
    EXPECT_FALSE(WIFEXITED(theirs.status) && WEXITSTATUS(theirs.status) == 0) << d.why;
  } else {
    std::string value = d.field == "identityfile" && !theirs.identity_files.empty()
                            ? theirs.identity_files[0]
                            : theirs.first[d.field];
    // The login name depends on the machine, so the table holds a marker that is replaced here.
    EXPECT_EQ(value, d.theirs == "@LOCAL@" ? password_user() : d.theirs) << d.why;
  }
}

// Every row has to show both answers, so a row also fails if the installed client starts to behave
// like ours. In bad_port, for example, abc is passed over, the search goes on to Host * and finds
// 2200, while the client rejects the whole file.
INSTANTIATE_TEST_SUITE_P(
    Table, SshConfigDifferences,
    testing::Values(
        Difference{"match_blocks",
                   "Match criteria are not evaluated; such blocks never apply",
                   "Match host web\n  User bob\n",
                   "web",
                   {},
                   "user",
                   "",
                   "bob"},
        Difference{"quoting",
                   "values other than Host and Include words are kept raw, quotes included",
                   "Host a\n  IdentityFile \"/k/with space\"\n",
                   "a",
                   {},
                   "identityfile",
                   "\"/k/with space\"",
                   "/k/with space"},
        Difference{"trailing_comment",
                   "a number sign inside a line is part of the value",
                   "Host a\n  User x #y\n",
                   "a",
                   {},
                   "user",
                   "x #y",
                   "x"},
        Difference{"bad_port",
                   "a Port that is not a number is skipped instead of failing the file",
                   "Host a\n  Port abc\nHost *\n  Port 2200\n",
                   "a",
                   {},
                   "port",
                   "2200",
                   "refused"},
        Difference{"port_zero",
                   "0 reads as a port; OpenSSH rejects it",
                   "Host a\n  Port 0\n",
                   "a",
                   {},
                   "port",
                   "0",
                   "refused"},
        Difference{"pattern_case",
                   "Host patterns are lower-cased, so capitals in them still match",
                   "Host Web\n  User ops\n",
                   "web",
                   {},
                   "user",
                   "ops",
                   "@LOCAL@"},
        Difference{"host_token_case",
                   "%h and the default host name keep the caller's letters",
                   "Host *\n  HostName %h.example.net\n",
                   "DB1",
                   {},
                   "hostname",
                   "DB1.example.net",
                   "db1.example.net"},
        Difference{"include_scope",
                   "Host lines of an included file start blocks of their own, whatever block "
                   "held the Include line",
                   "Host web\n  Include @DIR@/inc\n",
                   "other",
                   {{".ssh/inc", "Host other\n  User zed\n"}},
                   "user",
                   "zed",
                   "@LOCAL@"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SshHome, NoFileMeansDefaults) {
  SshConfig c = SshConfig::load_default();
  EXPECT_TRUE(c.blocks.empty());
  EXPECT_TRUE(c.aliases().empty());
  // With no block to apply, the host name is the one asked for, its capital letter included.
  EXPECT_EQ(c.resolve("Web"),
            (Resolved{"Web", {}, std::nullopt, std::nullopt, std::nullopt, false}));
  // The byte 0xff cannot occur in UTF-8 text.
  put(".ssh/config", "Host a\n  User \xff\n");
  EXPECT_TRUE(SshConfig::load_default().blocks.empty()) << "one bad byte loses the whole file";
  // Hides the fixture's HOME for the rest of the test. It is destroyed before TearDown runs, so
  // the fixture still puts back the original value last.
  Env no_home("HOME", std::nullopt);
  EXPECT_TRUE(SshConfig::load_default().blocks.empty());
  EXPECT_FALSE(ssh_config::ssh_dir());
}

TEST_F(SshHome, AliasesAndResolve) {
  SshConfig c = config_from(
      "Host Web web\n  HostName 10.0.0.5\n  User ann\n  Port 2222\n"
      "Host web.* db? !x \"my host\"\n  Port abc\nHost db\n  Port -1\n  Port 65536\n  Port 2200\n");
  // Web and web fall together once lower-cased, patterns with wildcards and the negated !x are
  // left out, and the quoted name keeps its space.
  EXPECT_EQ(c.aliases(), (std::vector<std::string>{"web", "my host", "db"}));
  Resolved r = c.resolve("WEB");
  EXPECT_EQ(r.host_name, "10.0.0.5");
  EXPECT_EQ(r.user, "ann");
  EXPECT_EQ(r.port, 2222);
  // -1 and 65536 lie outside the range of a port and are passed over, so the third line is the
  // first usable one. The pattern db? does not match plain db, as the question mark needs a
  // character.
  EXPECT_EQ(c.resolve("db").port, 2200);
  EXPECT_EQ(c.resolve("My Host").port, std::nullopt) << "Port abc is skipped";
}

TEST_F(SshHome, IdentityFileTokens) {
  SshConfig c = config_from(
      "Host a\n  HostName 10.0.0.5\n  User ann\n  IdentityFile ~/.ssh/%r-%h\n  IdentityFile NONE\n"
      "  IdentityFile %d/%u/%x/100%%/%\n  IdentityFile ~\n  IdentityFile ~bob/k\n");
  // %h is the resolved address and not the alias a, %r is the configured user, %d is the home
  // folder and %u is USER. The unknown %x and the lone % at the end stay as written, and %%
  // becomes one %. NONE adds no entry in any case of letters, and ~bob is not looked up.
  std::vector<fs::path> expected = {home / ".ssh/ann-10.0.0.5", home.string() + "/ann/%x/100%/%",
                                    home, "~bob/k"};
  EXPECT_EQ(c.resolve("a").identity_files, expected);
  // Without USER both tokens become empty, with no question to the password database, so only the
  // dash remains.
  Env no_user("USER", std::nullopt);
  SshConfig nouser = config_from("Host a\n  IdentityFile /k/%r-%u\n");
  EXPECT_EQ(nouser.resolve("a").identity_files, std::vector<fs::path>{"/k/-"});
}

TEST_F(SshHome, ProxyChoice) {
  // Command and jump compete for one place, and the first line that applies wins: web keeps its
  // command although gw follows. For db, None settles the matter in favour of no proxy, and x has
  // only the last block.
  SshConfig c = config_from(
      "Host web\n  ProxyCommand nc %h %p\nHost db\n  ProxyJump None\nHost *\n  ProxyJump gw\n");
  Resolved web = c.resolve("web");
  EXPECT_EQ(web.proxy, "nc %h %p");
  EXPECT_TRUE(web.proxy_is_command);
  Resolved db = c.resolve("db");
  EXPECT_FALSE(db.proxy);
  EXPECT_FALSE(db.proxy_is_command);
  EXPECT_EQ(c.resolve("x").proxy, "gw");
}

TEST_F(SshHome, IncludeRules) {
  // Written before a, so an order that merely followed creation would show in the aliases.
  put(".ssh/conf.d/b", "Host b\n  Port 2002\n");
  put(".ssh/conf.d/a", "Host a\n  Port 2001\n");
  // Neither this name nor zdir fits the one-character patterns below, so the alias t must not
  // appear.
  put(".ssh/conf.d/notes.txt", "Host t\n");
  fs::create_directories(home / ".ssh/conf.d/zdir");
  put("elsewhere/inc", "Include conf.d/a\n");  // relative to ~/.ssh even from elsewhere
  SshConfig c = config_from(
      "Host web\n  Include conf.d/[ab] conf.d/? ~/elsewhere/inc\n  User web-user\nHost *\n  User "
      "x\n");
  // Both patterns match a and b, and the last file includes a once more, yet each alias is listed
  // once, in order of first appearance.
  EXPECT_EQ(c.aliases(), (std::vector<std::string>{"web", "a", "b"}));
  // This User line follows the Include but still belongs to Host web, although the included files
  // opened blocks of their own in between.
  EXPECT_EQ(c.resolve("web").user, "web-user");
  EXPECT_EQ(c.resolve("a").port, 2001);
  EXPECT_EQ(c.resolve("b").user, "x");
  EXPECT_EQ(c.resolve("a").user, "x") << "the continuation after the Include belongs to web only";
}

// Warnings written while it lives.
class Warnings {
 public:
  // The sink refers to out_, and joins the list of the shared logger, so it sees warnings from the
  // whole process. spdlog does not lock that list, so no other thread may be logging at this
  // moment.
  Warnings() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
    log::backend()->sinks().push_back(sink_);
  }
  // Must take the sink out before out_ is destroyed, or the logger would go on writing to a dead
  // stream. Only this object's own sink is removed.
  ~Warnings() {
    auto& sinks = log::backend()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  }
  // Flushes first, so that the text holds every message logged so far.
  std::string text() {
    log::backend()->flush();
    return out_.str();
  }

 private:
  // Must stay declared before sink_: members are built in this order, and the sink is given a
  // reference to the stream.
  std::ostringstream out_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

TEST_F(SshHome, AFileOnTheIncludeStackIsSkipped) {
  Warnings warnings;
  // Relative names start from ~/.ssh, so this line names the very file that holds it.
  SshConfig c = config_from("Include config\nHost a\n  IdentityFile /k\n");
  // A second reading of the file would have added /k again and made this 2.
  EXPECT_EQ(c.resolve("a").identity_files.size(), 1u);
  EXPECT_NE(warnings.text().find("config: included while it is being read, skipped"),
            std::string::npos)
      << warnings.text();
}

// Each of these used to read without end (or 3^16 files); each now ends at once with a warning
// and keeps the rest of the configuration.
TEST_F(SshHome, HostileIncludesEndAtOnce) {
  // Each row is a main configuration with its extra files, the number of keys that host h must end
  // up with, and a part of the expected warning.
  struct Case {
    const char* name;
    std::string config;
    std::vector<std::pair<std::string, std::string>> files;  // relative to HOME
    size_t identity_files;                                   // for host "h"
    std::string warning;
  } cases[] = {
      {"include bomb",
       "Include a a a\n",
       {{".ssh/a", "Include a a a\nHost h\n  IdentityFile /k\n"}},
       3,
       "a: included while it is being read, skipped"},
      {"a device",
       "Include /dev/zero\nHost h\n  IdentityFile /k\n",
       {},
       1,
       "/dev/zero: not a regular file, skipped"},
      {"a FIFO",
       "Include fifo\nHost h\n  IdentityFile /k\n",
       {},
       1,
       "fifo: not a regular file, skipped"},
      {"a huge file",
       "Include big\nHost h\n  IdentityFile /k\n",
       {{".ssh/big", "Host h\n  IdentityFile /k\n" + std::string(1 << 20, '#')}},
       1,
       "big: larger than 1 MiB, skipped"},
      // Distinct files three ways at every level: 3^15 readings without the limit.
      {"a fan of includes",
       "Include f1 f1 f1\n",
       {},
       256,
       "more than 256 included files, the rest are skipped"},
  };
  // Opening a FIFO that nobody writes to blocks, so the reader has to find out what it is before
  // it opens it in the ordinary way.
  ASSERT_EQ(mkfifo((home / ".ssh/fifo").c_str(), 0600), 0);
  // Every file includes the next one three times and adds one key for h. f16 is never written, so
  // the chain ends there; read in full, f15 alone would be visited 3^15 = 14348907 times.
  for (int i = 1; i <= 15; ++i)
    put(".ssh/f" + std::to_string(i), "Include f" + std::to_string(i + 1) + " f" +
                                          std::to_string(i + 1) + " f" + std::to_string(i + 1) +
                                          "\nHost h\n  IdentityFile /k\n");
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& [rel, text] : c.files) put(rel, text);
    // Made anew for each row, so a warning from an earlier row cannot satisfy this one.
    Warnings warnings;
    SshConfig config = config_from(c.config);
    // Repeated keys are not merged, so the number counts readings. In the include bomb, a is read
    // three times in turn, and each time its own Include lines are skipped, which gives 3. The fan
    // stops after 256 files with one key each. The huge file begins with a valid block, so reading
    // even its start would give 2 instead of 1.
    EXPECT_EQ(config.resolve("h").identity_files.size(), c.identity_files);
    EXPECT_NE(warnings.text().find(c.warning), std::string::npos) << warnings.text();
  }
  // The main file itself is held to the same rules.
  fs::remove(home / ".ssh/config");
  // The old file was removed first because a link cannot be created over an existing name.
  fs::create_symlink("/dev/zero", home / ".ssh/config");
  Warnings warnings;
  EXPECT_TRUE(SshConfig::load_default().blocks.empty());
  EXPECT_NE(warnings.text().find("not a regular file"), std::string::npos);
}

TEST(SshConfigParse, BlocksAndLines) {
  SshConfig c = SshConfig::parse(
      "  port  =22\r\nPort == 23\nHost\nMatch host x\n  User bob\nHost \"\" a\n# Host z\n"
      "Host\tq\u3000r\n  IdentityFile \"quoted\"",
      "/nowhere");
  // The lines at the top, the Match block, Host a, and Host q r. The bare Host line and the Match
  // line leave just one block between them.
  ASSERT_EQ(c.blocks.size(), 4u);
  // No pattern list at all marks the lines before the first Host, which apply to every host. An
  // empty list, as in the next block, matches none.
  EXPECT_FALSE(c.blocks[0].patterns);
  // One equals sign with the blanks around it separates keyword and value; a second one belongs to
  // the value. The carriage return is dropped.
  EXPECT_EQ(c.blocks[0].options,
            (std::vector<std::pair<std::string, std::string>>{{"port", "22"}, {"port", "= 23"}}));
  EXPECT_EQ(c.blocks[1].patterns, std::vector<std::string>{});
  EXPECT_EQ(c.blocks[1].options.size(), 1u);
  EXPECT_EQ(c.blocks[2].patterns, std::vector<std::string>{"a"});
  // The wide space U+3000 separates words just as a tab or a blank does.
  EXPECT_EQ(c.blocks[3].patterns, (std::vector<std::string>{"q", "r"}));
  EXPECT_EQ(c.blocks[3].options.at(0).second, "\"quoted\"");
  // The User line under Match is kept in its block but applies to no host.
  EXPECT_EQ(c.resolve("x").user, std::nullopt);
}

TEST(SshConfigWords, Splitting) {
  // Double quotes hold blanks together and may stand inside a word; a word that ends up empty is
  // dropped, and an open quote runs to the end. Backslashes and single quotes are ordinary
  // characters.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"a \"b c\" d", {"a", "b c", "d"}},
      {"\"\"", {}},
      {"x\"\"y", {"xy"}},
      {"a\\ b 'c d'", {"a\\", "b", "'c", "d'"}},
      {"\"open ended", {"open ended"}},
      {"  \t ", {}},
      {"ä\u3000ö", {"ä", "ö"}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(ssh_config::words(text), words) << text;
}

TEST(SshConfigGlob, Matching) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  // The pattern must cover the whole text. A question mark takes one character and not one byte,
  // as the two-byte ä shows. Case counts here, so the lower-casing of Host patterns has to happen
  // before the match.
  const Case cases[] = {
      {"*", "", true},
      {"", "", true},
      {"?", "", false},
      {"a*c", "abxc", true},
      {"a*c", "abxcd", false},
      {"a*", "a*b", false},
      {"*.lan", "x.y.lan", true},
      {"?b", "äb", true},
      {"A", "a", false},
      {"*a*b", "xxaxxb", true},
      {"a**", "a", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ssh_config::glob(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
  }
}

TEST(SshConfigHome, ExpandHomeAndLocalUser) {
  Env home("HOME", "/h");
  Env user("USER", "me");
  EXPECT_EQ(ssh_config::expand_home("~/x"), fs::path("/h/x"));
  // A backslash after the tilde counts as a separator too, and the result is joined with a slash.
  EXPECT_EQ(ssh_config::expand_home("~\\x"), fs::path("/h/x"));
  EXPECT_EQ(ssh_config::expand_home("~"), fs::path("/h"));
  // A tilde with a name stays untouched, even when the name is that of the current user.
  EXPECT_EQ(ssh_config::expand_home("~me/x"), fs::path("~me/x"));
  EXPECT_EQ(ssh_config::ssh_dir(), fs::path("/h/.ssh"));
  EXPECT_EQ(ssh_config::local_user(), "me");
  {
    // A USER that is not valid UTF-8 counts as no name; the inner block brings "me" back
    // afterwards.
    Env bad("USER", "\xff");
    EXPECT_EQ(ssh_config::local_user(), "");
  }
  Env none("HOME", std::nullopt);
  // Without HOME a lone tilde gives an empty path, while a longer path comes back unchanged.
  EXPECT_EQ(ssh_config::expand_home("~"), fs::path());
  EXPECT_EQ(ssh_config::expand_home("~/x"), fs::path("~/x"));
  // %d becomes empty text without HOME, which leaves a path that starts at the root.
  EXPECT_EQ(ssh_config::expand_tokens("%d/k", "h", "r"), fs::path("/k"));
}

}  // namespace
}  // namespace tarnwick::config
