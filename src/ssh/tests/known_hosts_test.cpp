#include "ssh/known_hosts.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

#include "testing/fsync_watch.hpp"
#include "testing/full_disk.hpp"
#include "testing/process.hpp"

namespace tarnwick::ssh {
namespace {

namespace t = tarnwick::testing;

struct Keys {
  t::TempDir dir{"tarnwick-kh"};
  // "type base64" of freshly made public keys.
  std::string make(const std::string& name, const std::string& type = "ed25519") {
    auto r = t::run({"ssh-keygen", "-q", "-t", type, "-N", "", "-f", (dir / name).string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    std::istringstream in(t::read_file(dir / (name + ".pub")));
    std::string a, b;
    in >> a >> b;
    return a + " " + b;
  }
  static KeyInfo info(const std::string& line) {
    auto sp = line.find(' ');
    auto k = parse_public_key(line.substr(0, sp), line.substr(sp + 1));
    EXPECT_TRUE(k.has_value());
    return *k;
  }
};

TEST(KnownHosts, LookupAgreesWithSshKeygen) {
  Keys keys;
  auto a = keys.make("a");
  auto file = keys.dir / "kh";
  t::write_file(file,
                "# comment\n"
                "srv " +
                    a +
                    "\n"
                    "[srv]:2222 " +
                    a +
                    "\n"
                    "*.lan,!db.lan " +
                    a +
                    "\n"
                    "h?st " +
                    a +
                    "\n"
                    "@cert-authority *.ca " +
                    a +
                    "\n"
                    "broken ssh-ed25519 AAAA!!!\n"
                    "Mixed.Case " +
                    a + "\n");
  auto hashed = keys.dir / "kh-hashed";
  t::write_file(hashed, t::read_file(file));
  auto h = t::run({"ssh-keygen", "-H", "-f", hashed.string()});
  ASSERT_EQ(h.exit_code, 0) << h.output;

  struct Case {
    const char* host;
    std::uint16_t port;
  } cases[] = {
      {"srv", 22},    {"SRV", 22},  {"srv", 2222}, {"srv", 2223},      {"web.lan", 22},
      {"db.lan", 22}, {"host", 22}, {"hoost", 22}, {"mixed.case", 22}, {"other", 22},
  };
  KnownHosts kh{file, std::nullopt};
  for (auto& c : cases) {
    auto name = known_hosts::lookup_name(c.host, c.port);
    bool ours = false;
    for (auto& r : known_hosts::records(file))
      if (!r.marker && known_hosts::host_matches(r.hosts, name)) ours = true;
    auto oracle = t::run({"ssh-keygen", "-F", name, "-f", file.string()});
    bool theirs = oracle.output.find(a.substr(a.find(' ') + 1)) != std::string::npos;
    EXPECT_EQ(ours, theirs) << name;
    // Hashed names (ssh-keygen -H leaves patterns alone) match like the plain ones.
    bool hashed_ours = false;
    for (auto& r : known_hosts::records(hashed))
      if (!r.marker && known_hosts::host_matches(r.hosts, name)) hashed_ours = true;
    // The OpenSSH client lower-cases a host name before it looks it up.
    std::string lowered = name;
    for (auto& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto hashed_oracle = t::run({"ssh-keygen", "-F", lowered, "-f", hashed.string()});
    EXPECT_EQ(hashed_ours,
              hashed_oracle.output.find(a.substr(a.find(' ') + 1)) != std::string::npos)
        << "hashed " << name;
  }
  // Unusable lines are skipped without shifting the numbers of later lines.
  auto recs = known_hosts::records(file);
  EXPECT_EQ(recs.back().line, 8u);
  EXPECT_EQ(recs.back().hosts, "Mixed.Case");
}

TEST(KnownHosts, CheckOrdersTheFilesAndHonoursRevocation) {
  Keys keys;
  auto a = keys.make("a"), b = keys.make("b"), c = keys.make("c");
  KnownHosts kh{keys.dir / "own", keys.dir / "user"};
  t::write_file(*kh.user, "srv " + a + "\n");
  t::write_file(kh.own, "srv " + b + "\n@revoked srv " + c + "\nsrv " + c + "\n");
  EXPECT_EQ(check_host(kh, "srv", 22, Keys::info(b)).kind, HostCheck::Kind::Known);
  EXPECT_EQ(check_host(kh, "srv", 22, Keys::info(a)).kind, HostCheck::Kind::Known);
  auto revoked = check_host(kh, "srv", 22, Keys::info(c));
  EXPECT_EQ(revoked.kind, HostCheck::Kind::Revoked);
  EXPECT_EQ(revoked.line, 2u);
  auto d = Keys::info(keys.make("d"));
  auto changed = check_host(kh, "srv", 22, d);
  EXPECT_EQ(changed.kind, HostCheck::Kind::Changed);
  EXPECT_EQ(changed.file, *kh.user);
  EXPECT_EQ(changed.line, 1u);
  EXPECT_EQ(check_host(kh, "srv", 2222, d).kind, HostCheck::Kind::Unknown);
}

TEST(KnownHosts, TrustAppendsSafely) {
  Keys keys;
  auto a = Keys::info(keys.make("a"));
  KnownHosts kh{keys.dir / "missing" / "dir" / "known_hosts", std::nullopt};
  ASSERT_TRUE(trust_host(kh, "srv", 2222, a).ok());
  EXPECT_EQ(t::read_file(kh.own), "[srv]:2222 " + a.openssh + "\n");
  struct stat st {};
  ASSERT_EQ(::stat(kh.own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A last line without its line feed is not joined by the new record.
  t::write_file(kh.own, "old " + a.openssh);
  ASSERT_TRUE(trust_host(kh, "srv", 22, a).ok());
  EXPECT_EQ(t::read_file(kh.own), "old " + a.openssh + "\nsrv " + a.openssh + "\n");
  EXPECT_EQ(check_host(kh, "srv", 22, a).kind, HostCheck::Kind::Known);
  EXPECT_EQ(recorded_key(kh.own, 2), a);
  EXPECT_FALSE(recorded_key(kh.own, 3));
}

// A trust that fails half-way (a full disk, here the file-size limit) takes its half record
// back: the file stays as it was, and the next record starts on a line of its own.
TEST(KnownHosts, AFailedTrustLeavesNoTornLine) {
  Keys keys;
  auto a = Keys::info(keys.make("a"));
  KnownHosts kh{keys.dir / "known_hosts", std::nullopt};
  const std::string before = "old " + a.openssh + "\n";
  t::write_file(kh.own, before);
  EXPECT_TRUE(t::fails_past(before.size() + 10, [&] { return trust_host(kh, "srv", 22, a).ok(); }));
  EXPECT_EQ(t::read_file(kh.own), before);
  ASSERT_TRUE(trust_host(kh, "srv", 22, a).ok());
  EXPECT_EQ(t::read_file(kh.own), before + "srv " + a.openssh + "\n");
}

// The file a first trust makes is flushed, and so is its folder, which else may forget it.
TEST(KnownHosts, AFirstTrustFlushesTheNewFileAndItsFolder) {
  if (!t::fsync_watch_supported()) GTEST_SKIP() << "no syscall watch on this machine";
  Keys keys;
  auto a = Keys::info(keys.make("a"));
  KnownHosts kh{keys.dir / "data" / "known_hosts", std::nullopt};
  fs::create_directories(kh.own.parent_path());
  const fs::path folder = fs::canonical(kh.own.parent_path());
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "the file is made" : "the file was there");
    auto run =
        t::watch_fsyncs([&] { _exit(trust_host(kh, "srv", first ? 22 : 23, a).ok() ? 0 : 1); });
    if (!run.traced) GTEST_SKIP() << "this machine does not let a test trace its child";
    ASSERT_EQ(run.exit_status, 0);
    ASSERT_FALSE(run.flushed.empty());
    EXPECT_EQ(run.flushed.front(), folder / "known_hosts");
    const bool folder_flushed =
        std::find(run.flushed.begin(), run.flushed.end(), folder) != run.flushed.end();
    EXPECT_EQ(folder_flushed, first);
  }
}

// Logins that met one new key, trusted by one answer, each ask for the record: it is written
// once, however many ask and from however many threads.
TEST(KnownHosts, TheSameKeyTrustedAtOnceIsRecordedOnce) {
  Keys keys;
  auto a = Keys::info(keys.make("a"));
  KnownHosts kh{keys.dir / "own", std::nullopt};
  std::vector<std::thread> logins;
  for (int i = 0; i < 8; ++i)
    logins.emplace_back([&] { EXPECT_TRUE(trust_host(kh, "srv", 2222, a).ok()); });
  for (auto& t : logins) t.join();
  ASSERT_TRUE(trust_host(kh, "srv", 2222, a).ok());
  EXPECT_EQ(t::read_file(kh.own), "[srv]:2222 " + a.openssh + "\n");
}

TEST(KnownHosts, RemoveAndReplaceKeepEverythingElse) {
  Keys keys;
  auto a = keys.make("a"), b = keys.make("b");
  KnownHosts kh{keys.dir / "own", keys.dir / "user"};
  std::string user_text = "x " + a + "\r\ny " + a + "\r\nsrv " + a + "\r\nz " + a;
  t::write_file(*kh.user, user_text, std::filesystem::perms(0644));
  // Another program inserted a line since the records were listed.
  auto recs = known_hosts::records(*kh.user);
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(known_hosts::remove_line(kh, *kh.user, 3, "y " + a).error().kind,
            RecordError::Kind::Stale);
  EXPECT_EQ(known_hosts::remove_line(kh, keys.dir / "other", 1, "").error().kind,
            RecordError::Kind::UnknownFile);
  // The changed key of line 3 is accepted: new line in the own file, old line gone.
  ASSERT_TRUE(known_hosts::replace_key(kh, *kh.user, 3, "srv", 22, Keys::info(b)).ok());
  EXPECT_EQ(t::read_file(*kh.user), "x " + a + "\r\ny " + a + "\r\nz " + a);
  EXPECT_EQ(t::read_file(kh.own), "srv " + b + "\n");
  struct stat st {};
  ASSERT_EQ(::stat(kh.user->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ASSERT_TRUE(known_hosts::remove(kh, known_hosts::records(*kh.user).front()).ok());
  EXPECT_EQ(t::read_file(*kh.user), "y " + a + "\r\nz " + a);
}

// A known_hosts kept elsewhere through a link (a dotfiles repository) stays a link when a
// record is removed: the file it leads to is the one rewritten.
TEST(KnownHosts, ARemoveFromALinkedFileKeepsTheLink) {
  Keys keys;
  auto a = keys.make("a");
  const auto real = keys.dir / "dotfiles" / "known_hosts";
  std::filesystem::create_directories(real.parent_path());
  t::write_file(real, "x " + a + "\ny " + a + "\n", std::filesystem::perms(0644));
  KnownHosts kh{keys.dir / "own", keys.dir / "user"};
  std::filesystem::create_symlink("dotfiles/known_hosts", *kh.user);
  ASSERT_TRUE(known_hosts::remove(kh, known_hosts::records(*kh.user).front()).ok());
  EXPECT_TRUE(std::filesystem::is_symlink(*kh.user));
  EXPECT_EQ(t::read_file(real), "y " + a + "\n");
}

// A host passes on to known_hosts as written: a line break, a comma or a wildcard in it would
// make the key Known for every host, even where another record says it changed.
TEST(KnownHosts, AHostTextNeverWritesRecordsOfItsOwn) {
  Keys keys;
  auto a = keys.make("a"), b = keys.make("b");
  auto evil = Keys::info(b);
  KnownHosts kh{keys.dir / "own", keys.dir / "user"};
  const std::string own = "victim.example " + a + "\n";
  const std::string user = "*.lan " + a + "\n";
  t::write_file(kh.own, own);
  t::write_file(*kh.user, user);
  const std::string hostile[] = {"decoy.lan\n* " + b, "decoy.lan\r\n* " + b,
                                 "decoy.lan,*",       "*",
                                 "decoy.lan *",       std::string("decoy.lan\0*", 11)};
  for (auto& host : hostile) {
    SCOPED_TRACE(host);
    EXPECT_FALSE(trust_host(kh, host, 22, evil).ok());
    EXPECT_FALSE(trust_host(kh, host, 2222, evil).ok());
    auto replaced = known_hosts::replace_key(kh, *kh.user, 1, host, 22, evil);
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error().kind, RecordError::Kind::BadHost);
    EXPECT_EQ(t::read_file(kh.own), own);
    EXPECT_EQ(t::read_file(*kh.user), user);
    EXPECT_EQ(check_host(kh, "victim.example", 22, evil).kind, HostCheck::Kind::Changed);
  }
  ASSERT_TRUE(trust_host(kh, "::1", 2222, evil).ok()) << "an IPv6 literal is a host";
  EXPECT_EQ(check_host(kh, "::1", 2222, evil).kind, HostCheck::Kind::Known);
}

TEST(KnownHosts, ALineThatIsNotUtf8IsSkippedAndTheOthersKept) {
  Keys keys;
  auto a = keys.make("a"), b = keys.make("b"), c = keys.make("c");
  auto file = keys.dir / "kh";
  t::write_file(file, "@revoked srv " + c + "\nsrv " + a + " caf\xe9\n# caf\xe9\nother " + b +
                          "\nsrv " + b + "\n");
  auto records = known_hosts::records(file);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].marker, "@revoked");
  EXPECT_EQ(records[1].line, 4u);
  EXPECT_EQ(records[2].line, 5u);
  KnownHosts kh{file, std::nullopt};
  EXPECT_EQ(check_host(kh, "srv", 22, Keys::info(c)).kind, HostCheck::Kind::Revoked);
  EXPECT_EQ(check_host(kh, "srv", 22, Keys::info(b)).kind, HostCheck::Kind::Known);
  // The damaged line is no record: its key counts as a changed one, not a known one.
  EXPECT_EQ(check_host(kh, "srv", 22, Keys::info(a)).kind, HostCheck::Kind::Changed);
}

// A file larger than any the program holds whole: its records past that size still decide the
// check, a line too long to be a record costs only itself, and the line numbers stay true.
TEST(KnownHosts, ALargeFileIsCheckedToItsEnd) {
  Keys keys;
  auto a = keys.make("a"), b = keys.make("b"), c = keys.make("c");
  KnownHosts kh{keys.dir / "own", std::nullopt};
  t::write_file(kh.own, "other " + a + "\n");
  {
    // 65 MiB of hole: one line of NUL bytes, read quickly and never stored.
    int fd = ::open(kh.own.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    ASSERT_EQ(::ftruncate(fd, st.st_size + 65 * (off_t(1) << 20)), 0);
    const std::string tail = "\n@revoked srv " + a + "\nsrv " + b + "\n[srv]:2222 " + c + "\n";
    ASSERT_EQ(::write(fd, tail.data(), tail.size()), ssize_t(tail.size()));
    ::close(fd);
  }
  auto revoked = check_host(kh, "srv", 22, Keys::info(a));
  EXPECT_EQ(revoked.kind, HostCheck::Kind::Revoked);
  EXPECT_EQ(revoked.line, 3u);
  EXPECT_EQ(check_host(kh, "srv", 22, Keys::info(b)).kind, HostCheck::Kind::Known);
  auto changed = check_host(kh, "srv", 22, Keys::info(c));
  EXPECT_EQ(changed.kind, HostCheck::Kind::Changed);
  EXPECT_EQ(changed.file, kh.own);
  EXPECT_EQ(changed.line, 4u);
  EXPECT_EQ(recorded_key(kh.own, 4), Keys::info(b));
  EXPECT_EQ(check_host(kh, "srv", 2222, Keys::info(c)).kind, HostCheck::Kind::Known);
  std::vector<std::string> offered = {"ssh-rsa", "ssh-ed25519"};
  EXPECT_EQ(recorded_first(kh, "srv", 22, offered),
            (std::vector<std::string>{"ssh-ed25519", "ssh-rsa"}));
  // Accepting the changed key finds its record; the file is too large to rewrite, which the
  // error says, and the new key is saved.
  auto d = Keys::info(keys.make("d"));
  auto replaced = known_hosts::replace_key(kh, kh.own, 4, "srv", 22, d);
  ASSERT_FALSE(replaced.ok());
  EXPECT_EQ(replaced.error().kind, RecordError::Kind::OldRecordKept);
  EXPECT_EQ(check_host(kh, "srv", 22, d).kind, HostCheck::Kind::Known);
}

TEST(KnownHosts, RecordedTypesComeFirst) {
  Keys keys;
  auto rsa = keys.make("r", "rsa");
  KnownHosts kh{keys.dir / "own", std::nullopt};
  t::write_file(kh.own, "[srv]:2200 " + rsa + "\n");
  std::vector<std::string> offered = {"ssh-ed25519", "ecdsa-sha2-nistp256", "rsa-sha2-512",
                                      "rsa-sha2-256", "ssh-rsa"};
  EXPECT_EQ(recorded_first(kh, "srv", 2200, offered),
            (std::vector<std::string>{"rsa-sha2-512", "rsa-sha2-256", "ssh-rsa", "ssh-ed25519",
                                      "ecdsa-sha2-nistp256"}));
  EXPECT_EQ(recorded_first(kh, "srv", 22, offered), offered);
}

// A key is saved only while the host's record leaves it unknown: a record of another key (in
// either file), or one revoking this key, refuses it and writes nothing.
TEST(KnownHosts, TrustSavesAKeyOnlyWhileItIsUnknown) {
  Keys keys;
  auto a = keys.make("a"), b = keys.make("b");
  const auto key = Keys::info(b);
  struct Case {
    const char* name;
    std::string own, user;
    std::optional<HostCheck::Kind> refused;  // none: saved or on record already
    std::string after;                       // the own file afterwards
  } cases[] = {
      {"another key on record", "# x\nsrv " + a + "\n", "", HostCheck::Kind::Changed,
       "# x\nsrv " + a + "\n"},
      {"another key in the user's file", "", "srv " + a + "\n", HostCheck::Kind::Changed, ""},
      {"this key revoked", "@revoked srv " + b + "\n", "", HostCheck::Kind::Revoked,
       "@revoked srv " + b + "\n"},
      {"on record already", "srv " + b + "\n", "", std::nullopt, "srv " + b + "\n"},
      {"another host only", "web " + a + "\n", "", std::nullopt, "web " + a + "\nsrv " + b + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t::TempDir dir{"tarnwick-kh-case"};
    KnownHosts kh{dir / "own", dir / "user"};
    t::write_file(kh.own, c.own);
    t::write_file(*kh.user, c.user);
    auto r = trust_host(kh, "srv", 22, key);
    if (c.refused) {
      ASSERT_FALSE(r.ok());
      ASSERT_TRUE(r.error().record);
      EXPECT_EQ(r.error().record->kind, *c.refused);
    } else {
      EXPECT_TRUE(r.ok()) << r.error().text;
    }
    EXPECT_EQ(t::read_file(kh.own), c.after);
    EXPECT_EQ(t::read_file(*kh.user), c.user);
  }
}

// Logins that met different keys for one new host, each trusted by an answer about its own,
// save at the same moment: one record is written, and every other key finds it and is refused.
TEST(KnownHosts, DifferentKeysTrustedAtOnceLeaveOneRecord) {
  Keys keys;
  std::vector<KeyInfo> met;
  for (int i = 0; i < 6; ++i) met.push_back(Keys::info(keys.make("k" + std::to_string(i))));
  for (int round = 0; round < 10; ++round) {
    t::TempDir dir{"tarnwick-kh-race"};
    KnownHosts kh{dir / "own", std::nullopt};
    std::atomic<int> saved{0}, refused{0};
    std::vector<std::thread> logins;
    for (const auto& k : met)
      logins.emplace_back([&, k] {
        auto r = trust_host(kh, "srv", 2222, k);
        if (r.ok()) ++saved;
        if (!r.ok() && r.error().record && r.error().record->kind == HostCheck::Kind::Changed)
          ++refused;
      });
    for (auto& l : logins) l.join();
    EXPECT_EQ(saved.load(), 1);
    EXPECT_EQ(refused.load(), int(met.size()) - 1);
    EXPECT_EQ(known_hosts::records(kh.own).size(), 1u);
  }
}

// Another instance of the program on the same data folder holds the lock: a trust waits for it
// rather than deciding on a file the other may be about to change. A process that never lets go
// holds a trust (and the edits of the UI thread) back only a moment.
TEST(KnownHosts, ATrustWaitsForAnotherInstancesEdit) {
  Keys keys;
  const auto a = Keys::info(keys.make("a"));
  t::TempDir dir{"tarnwick-kh-lock"};
  KnownHosts kh{dir / "own", std::nullopt};
  int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::atomic<bool> done{false};
  std::thread login([&] {
    EXPECT_TRUE(trust_host(kh, "srv", 22, a).ok());
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(done.load());
  EXPECT_FALSE(std::filesystem::exists(kh.own));
  ::close(held);
  login.join();
  EXPECT_EQ(t::read_file(kh.own), "srv " + a.openssh + "\n");

  held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(trust_host(kh, "web", 22, a).ok());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  ::close(held);
  EXPECT_EQ(t::read_file(kh.own), "srv " + a.openssh + "\nweb " + a.openssh + "\n");
}

// A record whose comment makes its line longer than any line held: its marker, host and key are
// read and only the comment is passed over, so a revoked key stays revoked. A line whose host
// field alone is that long is still skipped, and the numbering stays true.
TEST(KnownHosts, ALongLineKeepsItsMarkerHostAndKey) {
  Keys keys;
  auto a = keys.make("a"), b = keys.make("b"), c = keys.make("c");
  KnownHosts kh{keys.dir / "own", std::nullopt};
  const std::string comment(3 << 20, 'x');
  t::write_file(kh.own, "@revoked srv " + a + " " + comment + "\n" + std::string(2 << 20, 'h') +
                            ",srv " + c + "\nsrv " + b + "\t" + comment + "\nweb " + c + "\n");
  auto revoked = check_host(kh, "srv", 22, Keys::info(a));
  EXPECT_EQ(revoked.kind, HostCheck::Kind::Revoked);
  EXPECT_EQ(revoked.line, 1u);
  EXPECT_EQ(check_host(kh, "srv", 22, Keys::info(b)).kind, HostCheck::Kind::Known);
  EXPECT_EQ(check_host(kh, "srv", 22, Keys::info(c)).kind, HostCheck::Kind::Changed);
  EXPECT_EQ(check_host(kh, "web", 22, Keys::info(c)).kind, HostCheck::Kind::Known);
  EXPECT_EQ(recorded_key(kh.own, 3), Keys::info(b));
  auto records = known_hosts::records(kh.own);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].marker, "@revoked");
  EXPECT_EQ(records[1].line, 3u);
  EXPECT_EQ(records[2].line, 4u);
}

// A record from a line over the reader's limit was read, and listed, without its comment. It
// is deleted, or its key replaced, as the whole line, the rest of the file as it was; a line
// that holds another record since it was listed is refused and left alone.
TEST(KnownHosts, ARecordCutFromALongLineIsEditedAsItsWholeLine) {
  Keys keys;
  auto a = keys.make("a"), b = keys.make("b"), c = keys.make("c");
  KnownHosts kh{keys.dir / "own", keys.dir / "user"};
  const std::string comment(3 << 20, 'x');
  const std::string revoked = "@revoked old " + a + " " + comment + "\n";
  const std::string srv = "srv " + b + "\t" + comment + "\r\n", web = "web " + c + "\n";
  t::write_file(*kh.user, revoked + srv + web);
  const auto listed = known_hosts::records(*kh.user);
  ASSERT_EQ(listed.size(), 3u);

  const std::string changed = "@revoked old " + c + " " + comment + "\n" + srv + web;
  t::write_file(*kh.user, changed);
  auto refused = known_hosts::remove(kh, listed[0]);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, RecordError::Kind::Stale);
  EXPECT_TRUE(t::read_file(*kh.user) == changed);

  t::write_file(*kh.user, revoked + srv + web);
  auto replaced = known_hosts::replace_key(kh, *kh.user, 2, "srv", 22, Keys::info(a));
  EXPECT_TRUE(replaced.ok()) << replaced.error().text();
  EXPECT_TRUE(t::read_file(*kh.user) == revoked + web);
  EXPECT_EQ(t::read_file(kh.own), "srv " + a + "\n");
  auto removed = known_hosts::remove(kh, listed[0]);
  EXPECT_TRUE(removed.ok()) << removed.error().text();
  EXPECT_EQ(t::read_file(*kh.user), web);
}

}  // namespace
}  // namespace tarnwick::ssh
