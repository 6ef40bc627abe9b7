// The editor's save of a file in a folder another account can change, done from inside that
// folder through the account's shell: by path, a check and the write are two requests another
// account can come between, and a folder on the way swapped for a link in that moment has the
// write land in the place it leads to. Inside the folder entered and checked, perl opens the
// file by its single name, following no link, and what it opened is what it checks and writes.

#include <fmt/format.h>

#include <charconv>

#include "base/log.hpp"
#include "ssh/sftp/path.hpp"
#include "ssh/sftp/program.hpp"
#include "transfer/replace.hpp"

namespace tarnwick::transfer::replace {

namespace {

// Every result is one line of its own, the last the program prints: "done" with the file's
// owner, group, mode, size and time once written, or why nothing (or not all) was done.
constexpr std::string_view kCommon = R"(use strict; use Fcntl; use MIME::Base64;
sub tell_ { print "\n", join(' ', @_), "\n"; exit 0 }
sub failed { tell_('error', $! + 0, "$!") }
sub bytes_in { local $/; my $in = <STDIN>; return decode_base64(defined $in ? $in : '') }
sub write_all { my ($fh, $b) = @_; my $at = 0;
  while ($at < length $b) { my $n = syswrite($fh, $b, length($b) - $at, $at);
    return 0 unless defined $n; $at += $n; }
  return 1 }
sub done_with { my @a = stat($_[0]); tell_('done', @a[4, 5, 2, 7, 9]) }
)";

// Into the file itself: opened for writing without following a link, neither created nor
// emptied, and written only when it has the owner, group and bits the editor saw.
constexpr std::string_view kInPlace = R"(
my ($name, $uid, $gid, $bits) = @ARGV;
sysopen(my $fh, $name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK) or ($!{ELOOP} ? tell_('swapped') : failed());
my @a = stat($fh) or failed();
tell_('swapped') unless -f _ && $a[4] == $uid && $a[5] == $gid && ($a[2] & 07777) == $bits;
my $b = bytes_in();
write_all($fh, $b) or failed();
truncate($fh, length $b) or failed();
my @n = stat($fh);
close($fh) or failed();
tell_('done', @n[4, 5, 2, 7, 9]);
)";

// Beside the file: a part file made exclusively, following no link, with the file's group and
// bits (never a set-id bit), which then takes the file's name. The file must be a plain file of
// the user's that its owner may write: anything else would hand another account's file to the
// user, or change one left read-only.
constexpr std::string_view kPart = R"(
my ($name, $part) = @ARGV;
my @t = lstat($name) or failed();
tell_('notfile') unless -f _;
tell_('owner', $t[4]) unless $t[4] == $>;
tell_('readonly') unless $t[2] & 0200;
my $b = bytes_in();
sysopen(my $fh, $part, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600) or failed();
my $ok = write_all($fh, $b);
chown(-1, $t[5], $fh);
$ok &&= chmod($t[2] & 0777, $fh);
my @a = stat($fh);
$ok &&= close($fh);
unless ($ok && rename($part, $name)) { my @e = ($! + 0, "$!"); unlink($part); tell_('error', @e) }
tell_('done', @a[4, 5, 2, 7, 9]);
)";

std::optional<std::uint64_t> number(std::string_view s) {
  std::uint64_t n = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return n;
}

std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < line.size()) {
    auto sp = line.find(' ', at);
    if (sp == std::string_view::npos) sp = line.size();
    out.emplace_back(line.substr(at, sp - at));
    at = sp + 1;
  }
  return out;
}

// The last line the program printed.
std::string last_line(std::string out) {
  while (!out.empty() && out.back() == '\n') out.pop_back();
  auto nl = out.rfind('\n');
  return nl == std::string::npos ? out : out.substr(nl + 1);
}

Failure from_errno(const std::vector<std::string>& w) {
  auto code = w.size() > 1 ? number(w[1]) : std::nullopt;
  std::string text;
  for (std::size_t i = 2; i < w.size(); ++i) text += (i > 2 ? " " : "") + w[i];
  return Failure::from(
      std::error_code(static_cast<int>(code.value_or(EIO)), std::system_category()));
}

// What the program's answer says: the file's attributes once written, or the failure.
Written answered(const std::string& path, const std::string& folder,
                 const ssh::sftp::Outcome<ssh::sftp::ProgramRan>& ran) {
  if (!ran) return base::err(Failure::from(ran.error()));
  if (ran->moved) {
    log::info("editor: {}: the folder {} leads to {} now; nothing written", path, folder,
              *ran->moved);
    return base::err(Failure::make(FailureKind::FolderChanged, folder));
  }
  if (ran->no_perl) return base::err(Failure::make(FailureKind::NoTool, folder));
  const auto w = words_of(last_line(ran->out));
  if (w.empty()) {
    return base::err(Failure::from(ssh::SftpError{
        ssh::SftpErrorKind::Other, "no answer from the server", ssh::sftp::SftpCause::Protocol}));
  }
  if (w[0] == "done" && w.size() == 6) {
    ssh::sftp::Attrs a;
    a.uid = static_cast<std::uint32_t>(number(w[1]).value_or(0));
    a.gid = static_cast<std::uint32_t>(number(w[2]).value_or(0));
    a.permissions = static_cast<std::uint32_t>(number(w[3]).value_or(0));
    a.size = number(w[4]);
    if (auto t = number(w[5])) a.mtime = static_cast<std::uint32_t>(*t);
    return a;
  }
  if (w[0] == "swapped") return base::err(Failure::make(FailureKind::Swapped, path));
  if (w[0] == "notfile")
    return base::err(
        Failure::make(FailureKind::NotAFile, fmt::format("{} is not a plain file", path)));
  if (w[0] == "owner") return base::err(Failure::make(FailureKind::SaveOwnerChanged, path));
  if (w[0] == "readonly") return base::err(Failure::make(FailureKind::SaveReadOnly, path));
  if (w[0] == "error") return base::err(from_errno(w));
  // A line the program never prints: perl's own, or the shell's, quoted as the server's.
  ssh::SftpError odd{ssh::SftpErrorKind::Other, last_line(ran->out), ssh::sftp::SftpCause::Shell};
  odd.said = odd.message;
  return base::err(Failure::from(odd));
}

}  // namespace

ssh::Task<Written> save_inside(ssh::Sftp sftp, std::string path, std::string target,
                               std::string bytes, std::optional<Seen> in_place) {
  const auto folder = ssh::sftp::parent(target);
  const auto name = ssh::sftp::base_name(target);
  ssh::sftp::Program p;
  p.input = std::move(bytes);
  if (in_place) {
    log::info("editor: {}: writing in place from inside {}, as the user chose", path, folder);
    if (!in_place->uid || !in_place->gid || !in_place->mode)
      co_return base::err(Failure::make(FailureKind::Swapped, path));
    p.perl = fmt::format("{}{}", kCommon, kInPlace);
    p.args = {name, std::to_string(*in_place->uid), std::to_string(*in_place->gid),
              std::to_string(*in_place->mode)};
  } else {
    p.perl = fmt::format("{}{}", kCommon, kPart);
    p.args = {name, hidden(name, "part")};
  }
  if (seam::before_write) seam::before_write(path);
  auto running = ssh::sftp::run_inside(sftp, folder, std::move(p));
  auto ran = co_await ssh::result_of(std::move(running));
  co_return answered(path, folder, ran);
}

}  // namespace tarnwick::transfer::replace
