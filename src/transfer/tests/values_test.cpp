// Names, hidden part names, failures and their texts: pure values.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <set>

#include "i18n/i18n.hpp"
#include "testing/english.hpp"
#include "testing/process.hpp"
#include "transfer/failure.hpp"
#include "transfer/job.hpp"
#include "transfer/names.hpp"
#include "transfer/replace.hpp"

namespace tarnwick::transfer {
namespace {

namespace t = tarnwick::testing;

TEST(Names, NumberedKeepsTheExtension) {
  struct Case {
    const char* name;
    std::uint32_t n;
    const char* want;
  } cases[] = {
      {"report.pdf", 1, "report (1).pdf"}, {"archive.tar.gz", 2, "archive.tar (2).gz"},
      {".bashrc", 1, ".bashrc (1)"},       {"notes", 3, "notes (3)"},
      {"file.", 1, "file (1)."},           {"", 12, " (12)"},
  };
  for (auto& c : cases) EXPECT_EQ(numbered(c.name, c.n), c.want) << c.name;
}

// Refused are the empty name, "." and "..", and whatever holds a slash or a NUL. A line break, a
// backslash or bytes that are not UTF-8 pass here; replacing controls is the work of names::local,
// not a reason to refuse.
TEST(Names, UsableIsOnePlainName) {
  struct Case {
    // A std::string with its own length, because the NUL case has to reach usable() as three
    // bytes. As a C string it would end after "a", which is a usable name.
    std::string name;
    bool usable;
  } cases[] = {
      {"", false},
      {".", false},
      {"..", false},
      {"a/b", false},
      {"a/", false},
      {"/", false},
      {std::string("a\0b", 3), false},
      {" lead", true},
      {"trail ", true},
      {"...", true},
      {".hidden", true},
      {"new\nline", true},
      {"back\\slash", true},
      {"\xff\xfe", true},
  };
  for (auto& c : cases) EXPECT_EQ(names::usable(c.name), c.usable) << c.name;
}

// A server's name as a local one: what would act in a terminal or read as another name goes.
TEST(Names, ALocalNameHoldsNoControlOrBidiControl) {
  struct Case {
    const char* what;
    // One underscore stands for one character, not for one byte: the three bytes of the override
    // U+202E become a single "_", and so do the two bytes of the C1 control. The override's
    // literal is split before "fdp" because f and d are hex digits and would otherwise be read as
    // part of the \xae escape.
    std::string remote;
    std::string local;
  } cases[] = {
      {"plain", "report.pdf", "report.pdf"},
      {"escape and bell", "a\x1b]0;x\x07.txt", "a_]0;x_.txt"},
      {"line breaks and tab", "one\r\ntwo\t", "one__two_"},
      {"an override that shows invoice_hs.pdf",
       "invoice_\xe2\x80\xae"
       "fdp.sh",
       "invoice__fdp.sh"},
      {"isolates and marks", "\xe2\x81\xa6x\xe2\x80\x8e\xd8\x9c", "_x__"},
      {"C1 and DEL", "\xc2\x9bx\x7f", "_x_"},
      {"other text and bytes stay", "caf\xc3\xa9 \xe2\x80\xa9 \xff\xc2",
       "caf\xc3\xa9 \xe2\x80\xa9 \xff\xc2"},
  };
  for (auto& c : cases) EXPECT_EQ(names::local(c.remote), c.local) << c.what;
}

// A quote inside the word ends the quoted run, is written as \' and opens a new run, so "it's"
// becomes 'it' then \' then 's'. The empty word must still give two quotes, or the shell would see
// no argument at all.
TEST(Names, ShellQuotingIsOneWord) {
  struct Case {
    const char* word;
    const char* want;
  } cases[] = {
      {"it's", R"('it'\''s')"},
      {"", "''"},
      {"$HOME `x` \"q\" ;*", R"('$HOME `x` "q" ;*')"},
      {"''", R"(''\'''\''')"},
  };
  for (auto& c : cases) EXPECT_EQ(sh_quote(c.word), c.want) << c.word;
  // The shell itself agrees: what it gets back is the word.
  for (std::string word : {"it's", "-n", "a\nb", "'$(echo no)'", "\\"}) {
    // With %s, printf adds no newline and reads no escapes in its operand, so the output can be
    // compared byte for byte. Getting "$(echo no)" back whole shows that the shell expanded
    // nothing inside the quotes.
    auto r = t::run({"/bin/sh", "-c", "printf %s " + sh_quote(word)});
    EXPECT_EQ(r.output, word);
  }
}

// Counting starts at 1 and the plain name itself is not offered: the folder is empty at first, yet
// the answer is already "report (1).pdf".
TEST(Names, FreeLocalNameSkipsWhatExists) {
  t::TempDir dir{"tarnwick-names"};
  EXPECT_EQ(free_local_name(dir.path(), "report.pdf"), dir.path() / "report (1).pdf");
  t::write_file(dir.path() / "report (1).pdf", "x");
  // A folder takes a name just as a file does. With (1) held by a file and (2) by a folder, the
  // next free number is 3.
  std::filesystem::create_directory(dir.path() / "report (2).pdf");
  EXPECT_EQ(free_local_name(dir.path(), "report.pdf"), dir.path() / "report (3).pdf");
  // A dangling link reads as nothing, so its name counts as free.
  std::filesystem::create_symlink("nowhere", dir.path() / "notes (1)");
  EXPECT_EQ(free_local_name(dir.path(), "notes"), dir.path() / "notes (1)");
}

TEST(Replace, HiddenNamesNeverRepeat) {
  // regex_match needs the whole name to fit: a leading dot, the original name, the program's mark,
  // lowercase hex digits and the suffix that was passed in.
  std::regex form(R"(\.report\.pdf\.tarnwick-[0-9a-f]+\.part)");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    auto h = replace::hidden("report.pdf", "part");
    EXPECT_TRUE(std::regex_match(h, form)) << h;
    seen.insert(h);
  }
  // The set drops duplicates, so a single repeated name among the thousand would leave its size at
  // 999.
  EXPECT_EQ(seen.size(), 1000u);
}

// A part in the target's own folder can later be renamed onto the target, which a rename across
// file systems could not do. A remote target without a slash, such as "plain", is placed under
// "/".
TEST(Replace, PartPathsLieBesideTheTarget) {
  struct Case {
    std::string target;
    std::string folder;  // the part's folder
    std::string stem;    // what the hidden name starts with
  } remote[] = {
      {"/srv/www/index.html", "/srv/www/", ".index.html.tarnwick-"},
      {"plain", "/", ".plain.tarnwick-"},
      {"/top", "/", ".top.tarnwick-"},
  };
  for (auto& c : remote) {
    auto part = replace::remote_part(c.target);
    // rfind with position 0 tests for a prefix and searches no further, so the changing middle of
    // the name stays out of the comparison. The suffix is checked on its own below.
    EXPECT_EQ(part.rfind(c.folder + c.stem, 0), 0u) << part;
    EXPECT_TRUE(part.ends_with(".part")) << part;
  }
  // The folder has to be found again on disk, so its stray byte \xff must survive unchanged. The
  // hidden file name is newly made and need not match existing bytes, so there the same byte turns
  // into U+FFFD, written EF BF BD.
  auto local = replace::local_part(std::filesystem::path("/tmp/x\xff/na\xffme"));
  EXPECT_EQ(local.parent_path(), std::filesystem::path("/tmp/x\xff"))
      << "folder kept byte for byte";
  EXPECT_EQ(local.filename().string().rfind(".na\xEF\xBF\xBDme.tarnwick-", 0), 0u) << local;
}

// The replaced file's permission bits pass to the new content, but set-user-ID and set-group-ID do
// not: 04755 ends as 0755 and 02750 as 0750. The sticky bit is not one of those and stays, so
// 01777 is unchanged.
TEST(Replace, CommitLocalKeepsBitsButNoSetId) {
  t::TempDir dir{"tarnwick-commit"};
  auto target = dir.path() / "f";
  struct Case {
    unsigned before;  // none: the target is gone
    unsigned after;
  } cases[] = {{0640, 0640}, {04755, 0755}, {02750, 0750}, {01777, 01777}};
  for (auto& c : cases) {
    // chmod follows because a mode given when a file is created is cut by the umask, while chmod
    // is not subject to it.
    t::write_file(target, "old", std::filesystem::perms(c.before));
    ::chmod(target.c_str(), c.before);
    auto part = replace::local_part(target);
    // The part starts with 0600, a mode that none of the cases expects, so the bits found on the
    // target afterwards must have been set by commit_local.
    t::write_file(part, "new", std::filesystem::perms(0600));
    ASSERT_TRUE(replace::commit_local(part, target));
    EXPECT_EQ(t::read_file(target), "new");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask 07777 drops the file type from st_mode and keeps the permission, set-ID and sticky
    // bits that the table lists.
    EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << c.before;
    EXPECT_FALSE(std::filesystem::exists(part));
  }
  // The target vanished: the part takes the name with its own bits.
  std::filesystem::remove(target);
  // With the old target removed there is no mode to carry over. A new part path is asked for
  // because the previous part was renamed away.
  auto part = replace::local_part(target);
  t::write_file(part, "alone", std::filesystem::perms(0600));
  ASSERT_TRUE(replace::commit_local(part, target));
  EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0600));
  // A rename that cannot happen (the target is a non-empty folder) leaves no part behind.
  std::filesystem::remove(target);
  // Creating "inside" also makes the target itself a folder, and a rename cannot put a plain file
  // over a folder. The commit therefore fails at its last step, when the part already exists and
  // has to be cleaned up.
  std::filesystem::create_directories(target / "inside");
  part = replace::local_part(target);
  t::write_file(part, "x");
  auto refused = replace::commit_local(part, target);
  ASSERT_FALSE(refused);
  EXPECT_FALSE(std::filesystem::exists(part));
  // The card says why in the run's language, not in the system's English.
  for (auto locale :
       {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ko}) {
    i18n::set_locale(locale);
    const std::string worded = failure_text(refused.error());
    EXPECT_FALSE(t::has_english(worded)) << worded;
  }
  // The locale set above outlasts this test, so English is put back for whatever runs next in the
  // same process.
  i18n::set_locale(i18n::Locale::english());
}

// Several causes may share a kind: EACCES and EPERM are both a denied permission, ENOSPC and
// EDQUOT both a lack of space. An error with no kind of its own, such as EISDIR, becomes Other and
// is then told apart by its code.
TEST(Failures, ComeFromErrorsByKind) {
  using K = FailureKind;
  using ssh::SftpErrorKind;
  struct Io {
    int err;
    K kind;
  } io[] = {{ENOENT, K::NotFound},        {EACCES, K::PermissionDenied},
            {EPERM, K::PermissionDenied}, {EPIPE, K::Unavailable},
            {ECONNRESET, K::Unavailable}, {ENOSPC, K::NoSpace},
            {EDQUOT, K::NoSpace},         {EISDIR, K::Other}};
  for (auto& c : io) {
    auto f = Failure::from(std::error_code(c.err, std::system_category()));
    EXPECT_EQ(f.kind, c.kind) << c.err;
    // Only the ending is checked, since the words before it are the system's own message for that
    // number.
    EXPECT_TRUE(f.detail.ends_with(fmt::format("(os error {})", c.err))) << f.detail;
    EXPECT_EQ(f.code, c.err);
    // A new failure names no item; the caller that knows which entry was being handled adds it
    // with inside().
    EXPECT_FALSE(f.item);
  }
  struct Remote {
    SftpErrorKind kind;
    K want;
  } remote[] = {
      {SftpErrorKind::NotFound, K::NotFound},  {SftpErrorKind::Denied, K::PermissionDenied},
      {SftpErrorKind::NoSftp, K::Unavailable}, {SftpErrorKind::Exists, K::Other},
      {SftpErrorKind::TooLarge, K::Other},     {SftpErrorKind::Other, K::Other}};
  for (auto& c : remote) {
    // NoSftp counts as Unavailable, while Exists and TooLarge have no kind here and become Other.
    // In each case the message is carried over as the detail.
    auto f = Failure::from(ssh::SftpError{c.kind, "said"});
    EXPECT_EQ(f.kind, c.want);
    EXPECT_EQ(f.detail, "said");
  }
  auto nested = Failure::make(K::NotFound, "x").inside("b.txt");
  EXPECT_EQ(nested.item, "b.txt");
  // inside() puts the new name in front, so it is called from the innermost folder outwards: first
  // "b.txt", then "sub", giving "sub/b.txt".
  nested = std::move(nested).inside("sub");
  EXPECT_EQ(nested.item, "sub/b.txt");
  EXPECT_EQ(debug(Failure::kept("/a/.f.old", "gone")),
            R"(Failure { kind: OriginalKept("/a/.f.old"), item: None, detail: "gone" })");
}

TEST(Failures, ReadAsTheUsersText) {
  i18n::set_locale(i18n::Locale::english());
  using K = FailureKind;
  // Takes the failure by value and returns the changed copy, so that a case can set the item
  // within its initializer.
  auto in = [](Failure f, const char* item) {
    f.item = item;
    return f;
  };
  // Two rules are easy to miss in these cases: an empty detail selects a sentence without a quoted
  // part (ServerTar), and a kind with a fixed sentence drops its detail, as NoSpace does with
  // "quota". Error codes from the system and the generic category are worded alike.
  struct Case {
    Failure f;
    const char* want;
  } cases[] = {
      {in(Failure::make(K::PermissionDenied, "EACCES"), "sub/notes.txt"),
       "sub/notes.txt: permission denied"},
      {Failure::make(K::ServerTar, "tar: x: Cannot open"),
       "the server could not pack it: tar: x: Cannot open"},
      {Failure::make(K::ServerTar, ""), "the server could not pack the folder"},
      {Failure::make(K::Other, ""), ""},
      {Failure::make(K::Other, "no file name"), "no file name"},
      // This computer's own errors are worded, not quoted in the system's English.
      {Failure::from(std::error_code(EISDIR, std::system_category())), "a folder, not a file"},
      {Failure::from(std::error_code(EROFS, std::generic_category())),
       "the file system is read-only"},
      {Failure::make(K::BadName, "a\\b"),
       "this name cannot be a file name on this computer (a\\b), so it was not downloaded; "
       "rename it on the server first"},
      {Failure::kept("/d/.f.tarnwick-1.old", "x"),
       "not replaced; the original is kept as /d/.f.tarnwick-1.old"},
      {Failure::make(K::NoSpace, "quota"), "the disk is full"},
      {Failure::make(K::Unavailable, ""), "the connection was lost; you can retry"},
  };
  for (auto& c : cases) EXPECT_EQ(failure_text(c.f), c.want) << debug(c.f);
  EXPECT_EQ(error_text(ssh::SftpError{ssh::SftpErrorKind::NoSftp, "x"}),
            "SFTP is not enabled on the server");
  // No cause is set here, so no sentence fits and the message follows "Error: ". A failure of kind
  // Other that has only a detail shows it without that prefix, as "no file name" does above.
  EXPECT_EQ(error_text(ssh::SftpError{ssh::SftpErrorKind::Other, "boom"}), "Error: boom");
  // Our own failures and the server's status codes are named; the server's words only stand
  // where its code names nothing.
  using ssh::sftp::ClientError;
  namespace ce = ssh::sftp::client_error;
  // SftpError::from has to carry over both the cause and the status number for these sentences to
  // come out. Status 7 reads the same as a broken channel, and status 42 shows that an unnamed
  // code is given by number, with the parenthesis left out when the server said nothing.
  struct Named {
    ClientError error;
    const char* want;
  } named[] = {
      {ce::Timeout{}, "The server did not answer in time"},
      {ce::Io{"the channel closed"}, "The connection to the server broke"},
      {ce::UnexpectedPacket{}, "The server gave no answer that can be used"},
      {ce::Status{8, "Operation unsupported"}, "The server does not support this"},
      {ce::Status{5, "Bad message"}, "The server did not understand the request"},
      {ce::Status{7, "Connection lost"}, "The connection to the server broke"},
      {ce::Status{42, "odd refusal"},
       "The server answered with code 42 (the server said: odd refusal)"},
      {ce::Status{42, ""}, "The server answered with code 42"},
  };
  for (auto& n : named) {
    auto e = ssh::SftpError::from(n.error);
    EXPECT_EQ(error_text(e), n.want) << e.message;
  }
  // A timeout has no failure kind, so the failure must keep the remote error inside it; the detail
  // alone would give the raw message instead of this sentence.
  EXPECT_EQ(failure_text(Failure::from(ssh::SftpError::from(ce::Timeout{}))),
            "The server did not answer in time");
  // Of a kind the failure has none for, the remote error is worded as the files tab words it.
  EXPECT_EQ(failure_text(Failure::from(ssh::SftpError{ssh::SftpErrorKind::TooLarge, "big"})),
            error_text(ssh::SftpError{ssh::SftpErrorKind::TooLarge, "big"}));
}

// What the program itself found wrong on the server (a pipe where a file should be, a path that
// led elsewhere once read, a command beside SFTP that failed, a status code SFTP 3 has no name
// for) is a sentence of the run's language; the server's own words only follow it, quoted.
TEST(Failures, OurOwnRemoteReasonsAreWordedInEachLanguage) {
  using ssh::SftpErrorKind;
  using ssh::sftp::SftpCause;
  // Fills the two fields the short initializers below leave empty: the server's own words, and the
  // path a moved link leads to now.
  auto with = [](ssh::SftpError e, std::string said, std::string target = {}) {
    e.said = std::move(said);
    e.target = std::move(target);
    return e;
  };
  struct Case {
    ssh::SftpError error;
    const char* english;
    const char* server;  // the server's words, which stay as they are
  } cases[] = {
      {{SftpErrorKind::NotAFile, "/srv/fifo is not a plain file"}, "It is not a plain file", ""},
      {with({SftpErrorKind::Moved, "/a/b"}, "", "/c/d"),
       "\u201C/a/b\u201D now leads to \u201C/c/d\u201D, not to the file it led to before", ""},
      {with({SftpErrorKind::Other, "Unknown status 42: quota gone", SftpCause::Status, 42},
            "quota gone"),
       "The server answered with code 42 (the server said: quota gone)", "quota gone"},
      {with({SftpErrorKind::Other, "chmod: Read-only file system", SftpCause::Shell},
            "chmod: Read-only file system"),
       "The command on the server failed (the server said: chmod: Read-only file system)",
       "chmod: Read-only file system"},
      {{SftpErrorKind::Other, "the shell ended early", SftpCause::Shell},
       "The command on the server stopped before it was done",
       ""},
      {{SftpErrorKind::Other, "no random source", SftpCause::NoRandom},
       "This computer gave no random numbers, which the command on the server needs",
       ""},
      {{SftpErrorKind::Other, "/a/..: not an entry", SftpCause::Unusable},
       "This path cannot be handed to a command on the server",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error.message);
    i18n::set_locale(i18n::Locale::english());
    EXPECT_EQ(error_text(c.error), c.english);
    // The same error wrapped in a Failure must read exactly like the bare one, so the wrapping may
    // lose neither cause, status, said nor target.
    EXPECT_EQ(failure_text(Failure::from(c.error)), c.english);
    for (auto locale :
         {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ko}) {
      i18n::set_locale(locale);
      // Each text is a copy, because the check below erases the server's words from it.
      for (auto worded : {error_text(c.error), failure_text(Failure::from(c.error))}) {
        // With no server words, find("") returns 0 and the erase below removes nothing, so the
        // whole sentence is searched for English. The position check is skipped for that case, as
        // 0 would fail it.
        const auto at = worded.find(c.server);
        ASSERT_NE(at, std::string::npos) << worded;
        if (*c.server) {
          EXPECT_GT(at, 0u) << "after a sentence of ours: " << worded;
        }
        // The server's words are English in these cases and may stay so; they are cut out first so
        // that only the program's own sentence is judged.
        EXPECT_FALSE(t::has_english(worded.erase(at, std::strlen(c.server)))) << worded;
      }
    }
  }
  // Failures of the transfers' own finding, beside the remote ones.
  auto local_odd = Failure::make(FailureKind::Other, "fifo: not a regular file");
  // A failure of kind Other that has a code is worded from the code, so the English detail must
  // not show up in the text.
  local_odd.code = ENODEV;
  for (auto f : {Failure::make(FailureKind::NoStaging, "no folder of yours"), local_odd}) {
    for (auto locale :
         {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ko}) {
      i18n::set_locale(locale);
      EXPECT_FALSE(t::has_english(failure_text(f))) << failure_text(f);
    }
  }
  i18n::set_locale(i18n::Locale::english());
}

// What the server chose (its error messages, file and owner names, paths) reaches the sentence
// without its controls: an escape, a line break or a bidi override would make the text around
// it read otherwise, in the files tab, the transfers panel and the editor's notices alike.
TEST(Failures, TextsFromTheServerAreDefused) {
  i18n::set_locale(i18n::Locale::english());
  using K = FailureKind;
  auto owned = [](Failure f, const char* owner) {
    f.owner = owner;
    return f;
  };
  auto in = [](Failure f, const char* item) {
    f.item = item;
    return f;
  };
  struct Case {
    Failure f;
    // Names and messages are cleaned differently. In a name a control turns into its visible
    // picture, so byte 07 becomes U+2407 and a line break U+240A, while a bidi override becomes
    // U+FFFD. In a message all of these become U+FFFD.
    const char* want;
  } cases[] = {
      {Failure::make(K::Other, "disk\x1b[2J\nquota \u202Eexceeded"),
       "disk\uFFFD[2J\uFFFDquota \uFFFDexceeded"},
      {owned(Failure::make(K::OwnerDiffers, "/srv/a\u202Etxt.exe"), "ro\not"),
       "a\uFFFDtxt.exe belongs to ro\u240Aot: replacing it would make it yours, so it was not "
       "replaced"},
      {in(Failure::make(K::NotFound, ""), "sub/\x1b]0;x\x07"),
       "sub/\u241B]0;x\u2407: the file or folder is not there"},
      {Failure::link_moved("/srv/web/.bashrc", "/home/u\u202E/.bashrc"),
       "\u201C/srv/web/.bashrc\u201D now leads to \u201C/home/u\uFFFD/.bashrc\u201D, not to "
       "the file it led to before"},
  };
  for (auto& c : cases) EXPECT_EQ(failure_text(c.f), c.want) << debug(c.f);
  // Each control gets a mark of its own: the pair \r\n ends as two replacement characters, not as
  // one line break.
  EXPECT_EQ(error_text(ssh::SftpError{ssh::SftpErrorKind::Other, "no\u202Eway\r\n"}),
            "Error: no\uFFFDway\uFFFD\uFFFD");
}

// The name is the last part of the source path. A trailing slash is ignored, so "/srv/data/" gives
// "data", and the root alone gives an empty name. A stray byte in a local file name is shown as
// U+FFFD.
TEST(Jobs, NamesAndLogForms) {
  struct Case {
    Job job;
    const char* want;
  } cases[] = {
      {job::Download{"/srv/data/", "/tmp"}, "data"},
      {job::DownloadDir{"/", "/tmp"}, ""},
      {job::Download{"plain", "/tmp"}, "plain"},
      {job::Upload{"/tmp/a.txt", "/srv"}, "a.txt"},
      {job::Upload{"/tmp/b\xff", "/srv"}, "b\xEF\xBF\xBD"},
  };
  for (auto& c : cases) EXPECT_EQ(name(c.job), c.want);
  EXPECT_EQ(debug(Outcome(outcome::Done{"/tmp/a"})), R"(Done("/tmp/a"))");
  EXPECT_EQ(debug(Outcome(outcome::Cancelled{})), "Cancelled");
}

}  // namespace
}  // namespace tarnwick::transfer
