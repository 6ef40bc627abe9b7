// Acts from inside a folder through the account's shell, and the probe that finds the shell.
// Every name here came from the server or the user: it only ever stands as one quoted word,
// and as a single name after "./", so that no name can change what a command does.

#include <charconv>

#include "base/log.hpp"
#include "ssh/await.hpp"
#include "ssh/sftp/client.hpp"
#include "ssh/sftp/spawn.hpp"
#include "ssh/sftp/tenancy.hpp"

namespace tarnwick::ssh::sftp {

using namespace detail;

// The explicit length 2 keeps the NUL in the searched set; as a plain literal the set would end
// before it. "." and ".." are refused because they name the folder itself and its parent, not an
// entry in it.
bool single_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// Inside single quotes the shell treats everything but the quote as plain text. A quote therefore
// closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string shell_word(std::string_view word) {
  std::string out = "'";
  for (char c : word) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += '\'';
  return out;
}

namespace {

// The prefix keeps a name such as -rf from being read as an option: it becomes './-rf'.
std::string here(std::string_view name) {
  return shell_word(std::string("./") + std::string(name));
}

// The command of one act, reading nothing from the script's own input. `n`: its number in the
// marks it prints.
std::optional<std::string> command_of(const Act& a, std::size_t n, std::string_view mark) {
  using K = Act::Kind;
  if (!single_name(a.name)) return std::nullopt;
  const bool from_here = a.kind == K::Rename || a.kind == K::Replace;
  const bool from_path = a.kind == K::MoveIn || a.kind == K::ReplaceFrom;
  if (from_here && !single_name(a.from)) return std::nullopt;
  // A whole path only from the user's own folders, and never one a command could read as an
  // option.
  if (from_path &&
      (a.from.empty() || a.from.front() != '/' || a.from.find('\0') != std::string::npos))
    return std::nullopt;
  const auto name = here(a.name);
  // The `exit 0` leaves the whole script, so no act after the first failing one is run.
  const auto failed = fmt::format("{{ printf '\\n{} failed {}\\n'; exit 0; }}", mark, n);
  // -e follows links and finds nothing behind a dangling one; -h catches that case, where the name
  // is taken all the same.
  const auto taken =
      fmt::format("if [ -e {0} ] || [ -h {0} ]; then printf '\\n{1} exists {2}\\n'; exit 0; fi\n",
                  name, mark, n);
  std::string body;
  switch (a.kind) {
    case K::RemoveTree: body = fmt::format("rm -r -- {}", name); break;
    // With -f a file that is already gone counts as removed, while RemoveTree above has no -f and
    // fails on a missing name.
    case K::RemoveFile: body = fmt::format("rm -f -- {}", name); break;
    case K::MakeFolder: body = taken + fmt::format("mkdir -- {}", name); break;
    // `set -C` makes the redirection fail if the file has appeared since the check. The subshell
    // keeps that setting, and an exit caused by the failed redirection, away from the rest of the
    // script.
    case K::MakeFile: body = taken + fmt::format("(set -C; : > {})", name); break;
    // -T takes the target as the name itself; without it, mv would move the source into a folder
    // of that name.
    case K::Rename: body = taken + fmt::format("mv -n -T -- {} {}", here(a.from), name); break;
    case K::Replace: body = fmt::format("mv -f -T -- {} {}", here(a.from), name); break;
    case K::MoveIn:
      body = taken + fmt::format("mv -n -T -- {} {}", shell_word(a.from), name);
      break;
    case K::ReplaceFrom: body = fmt::format("mv -f -T -- {} {}", shell_word(a.from), name); break;
  }
  return fmt::format("{} </dev/null || {}\nprintf '\\n{} done {}\\n'\n", body, failed, mark, n);
}

}  // namespace

// The C locale keeps error texts in the English that said_error looks for. `pwd -P` must then
// print exactly `folder`, so a path through a link, or one with a trailing slash such as /srv/,
// ends as "moved" with the real path behind the mark.
std::string detail::enter_script(std::string_view folder, std::string_view mark) {
  const auto f = shell_word(folder);
  std::string s = "export LC_ALL=C\n";
  s += fmt::format("cd -P -- {} </dev/null || {{ printf '\\n{} gone\\n'; exit 0; }}\n", f, mark);
  s += fmt::format(
      "p=$(pwd -P) && [ \"$p\" = {} ] || {{ printf '\\n{} moved\\n%s' \"$p\"; exit 0; }}\n", f,
      mark);
  return s;
}

// One refused act refuses the whole script, so nothing runs halfway because of a bad name. The
// closing "end" mark tells a finished script from a shell that died on the way.
std::optional<std::string> inside_script(std::string_view folder, const std::vector<Act>& acts,
                                         std::string_view token) {
  if (folder.empty() || folder.front() != '/' || folder.find('\0') != std::string_view::npos)
    return std::nullopt;
  const auto mark = fmt::format("tw-{}", token);
  std::string s = detail::enter_script(folder, mark);
  for (std::size_t i = 0; i < acts.size(); ++i) {
    auto c = command_of(acts[i], i, mark);
    if (!c) return std::nullopt;
    s += *c;
  }
  s += fmt::format("printf '\\n{} end\\n'\n", mark);
  return s;
}

namespace detail {

namespace {

// Checked before each append, so the text may pass the cap by one chunk; what comes later is
// drained but not kept.
constexpr std::size_t kOutputCap = 1 << 20;

// Runs `script` in a POSIX shell on the connection (on its standard input, so that only that
// shell parses it, whatever the login shell is), and takes what it prints, up to a cap each.
Task<Ran> run_one(const Connection& connection, std::string script,
                  std::optional<std::chrono::milliseconds> limit) {
  auto ex = co_await asio::this_coro::executor;
  auto rx =
      connection.exec_with_input("sh -s", std::vector<std::uint8_t>(script.begin(), script.end()));
  Signal signal(ex);
  rx.set_waker(signal.waker());
  asio::steady_timer timer(ex);
  bool late = false;
  if (limit) {
    timer.expires_after(*limit);
    timer.async_wait([&late, signal](std::error_code ec) {
      if (ec) return;
      late = true;
      signal.notify();
    });
  }
  Ran ran;
  for (;;) {
    // Read before draining: if it is already true, the drain below takes what was left. In the
    // other order, output arriving between the two steps could be missed.
    bool closed = rx.closed();
    for (auto& e : rx.drain()) {
      if (auto* o = std::get_if<exec_event::Stdout>(&e)) {
        if (ran.out.size() < kOutputCap) ran.out.append(o->bytes.begin(), o->bytes.end());
      } else if (auto* o = std::get_if<exec_event::Stderr>(&e)) {
        if (ran.err.size() < kOutputCap) ran.err.append(o->bytes.begin(), o->bytes.end());
      } else {
        ran.ended = true;
      }
    }
    if (ran.ended || closed || late) break;
    co_await signal.wait();
  }
  timer.cancel();
  rx.drop();
  co_return ran;
}

}  // namespace

// The same in its turn among the session's commands. On the client's strand.
Task<Ran> run_script(Tenancy& t, std::string script,
                     std::optional<std::chrono::milliseconds> limit) {
  auto ex = co_await asio::this_coro::executor;
  // Checked again after each wake, since another command may have taken the free place first.
  while (t.commands >= kCommandsAtOnce) {
    Signal turn(ex);
    t.waiting.push_back(std::make_shared<std::function<void()>>([turn] { turn.notify(); }));
    co_await turn.wait();
  }
  ++t.commands;
  auto ran = co_await run_one(*t.connection, std::move(script), limit);
  --t.commands;
  // Each finished command wakes one waiter, the oldest.
  if (!t.waiting.empty()) {
    auto next = std::move(t.waiting.front());
    t.waiting.pop_front();
    (*next)();
  }
  co_return ran;
}

namespace {

// A final line break adds no empty line, but blank lines within the text are kept: "a\n\nb\n"
// gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at <= text.size()) {
    auto nl = text.find('\n', at);
    if (nl == std::string::npos) {
      if (at < text.size()) out.push_back(text.substr(at));
      break;
    }
    out.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

// The whole word must be a number that fits 32 bits: "12a", "" and "4294967296" all give nullopt.
std::optional<std::uint32_t> number(std::string_view s) {
  std::uint32_t n = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return n;
}

std::optional<std::vector<std::uint32_t>> numbers(const std::string& s) {
  std::vector<std::uint32_t> out;
  std::size_t at = 0;
  while (at < s.size()) {
    auto sp = s.find(' ', at);
    auto word = s.substr(at, sp == std::string::npos ? std::string::npos : sp - at);
    auto n = number(word);
    if (!n) return std::nullopt;
    out.push_back(*n);
    if (sp == std::string::npos) break;
    at = sp + 1;
  }
  return out;
}

constexpr std::chrono::seconds kProbeLimit{10};

}  // namespace

SftpError shell_failed(const std::string& err, std::string_view otherwise) {
  auto lines = lines_of(err);
  std::string last;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (!it->empty()) {
      last = *it;
      break;
    }
  SftpErrorKind kind = SftpErrorKind::Other;
  if (last.find("Permission denied") != std::string::npos ||
      last.find("Operation not permitted") != std::string::npos)
    kind = SftpErrorKind::Denied;
  else if (last.find("No such file") != std::string::npos)
    kind = SftpErrorKind::NotFound;
  else if (last.find("File exists") != std::string::npos)
    kind = SftpErrorKind::Exists;
  SftpError e{kind, last.empty() ? std::string(otherwise) : last, SftpCause::Shell};
  e.said = std::move(last);
  return e;
}

Outcome<std::string> command_mark(const Tenancy& t) {
  if (!t.shell || !*t.shell || !t.connection)
    return base::err(SftpError{SftpErrorKind::Other, "no shell beside SFTP", SftpCause::NoShell});
  auto token = random_hex(16);
  if (token.empty())
    return base::err(SftpError{SftpErrorKind::Other, "no random source", SftpCause::NoRandom});
  return token;
}

// The shell is used only if it proves to be the same user in the same folder as SFTP, with a GNU
// mv for the -T option. The answer is kept in the tenancy and later calls return it at once; a
// failure to find the home folder is not kept, so the next call tries again.
Task<Outcome<bool>> shell_task(Sftp sftp) {
  auto t = sftp.session->tenancy();
  if (t->shell) co_return *t->shell;
  if (!t->connection) {
    t->shell = false;
    co_return false;
  }
  auto homing = sftp.home();
  auto home = co_await result_of(std::move(homing));
  if (!home) co_return base::err(std::move(home).error());
  const auto token = random_hex(16);
  auto made = co_await probe_file(sftp, *home);
  bool ok = false;
  std::optional<Identity> me;
  if (made && !token.empty()) {
    // A forced SFTP login may take this for its own input and end at once with status 0: only
    // what comes back counts, never the status.
    const auto script = fmt::format(
        "printf '%s\\n' 'tw-probe-{}'\nid -u\nid -G\nmv --version 2>/dev/null | head -n 1\n"
        "pwd -P\n",
        token);
    auto ran = co_await run_script(*t, script, kProbeLimit);
    auto lines = lines_of(ran.out);
    if (lines.size() >= 5 && lines[0] == "tw-probe-" + token) {
      auto uid = number(lines[1]);
      auto groups = numbers(lines[2]);
      const bool gnu_mv = lines[3].find("GNU coreutils") != std::string::npos;
      // The working folder is the rest: a name with a line break in it stays whole.
      auto at = lines[0].size() + lines[1].size() + lines[2].size() + lines[3].size() + 4;
      // `at` counts the first four lines and their four line breaks; the end is clamped so that
      // substr cannot throw on shorter output.
      auto pwd = ran.out.substr(std::min(at, ran.out.size()));
      if (!pwd.empty() && pwd.back() == '\n') pwd.pop_back();
      ok = uid && groups && gnu_mv && *uid == *made && pwd == *home;
      if (ok) me = Identity{*uid, *groups};
      if (!ok)
        log::info("sftp: the shell is not used: {}",
                  !uid || *uid != *made ? "another user than SFTP"
                  : !gnu_mv             ? "no GNU mv"
                                        : "another working folder than SFTP's");
    } else {
      log::info("sftp: no shell answered beside SFTP");
    }
  }
  // A refusal is stored too, also when no probe file or token could be made and no command was
  // run.
  t->shell = ok;
  if (ok) {
    t->identity_asked = true;
    t->identity = std::move(me);
  }
  co_return ok;
}

Task<Outcome<Inside>> inside_task(Sftp sftp, std::string folder, std::vector<Act> acts) {
  auto t = sftp.session->tenancy();
  auto token = command_mark(*t);
  if (!token) co_return base::err(std::move(token).error());
  auto script = inside_script(folder, acts, *token);
  if (!script)
    co_return base::err(SftpError{SftpErrorKind::Other, "not a single name", SftpCause::Unusable});
  auto ran = co_await run_script(*t, *script, std::nullopt);
  const auto mark = "tw-" + *token + " ";
  Inside in;
  bool ended = false;
  auto lines = lines_of(ran.out);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& l = lines[i];
    if (l.rfind(mark, 0) != 0) continue;
    auto word = std::string_view(l).substr(mark.size());
    if (word == "gone") {
      in.moved = std::string();
      co_return in;
    }
    if (word == "moved") {
      auto at = ran.out.find(mark + "moved\n");
      in.moved = ran.out.substr(at + mark.size() + 6);
      co_return in;
    }
    if (word.rfind("done ", 0) == 0) ++in.done;
    if (word.rfind("failed ", 0) == 0) {
      in.error = shell_failed(ran.err, "the command failed");
      co_return in;
    }
    if (word.rfind("exists ", 0) == 0) {
      in.error = SftpError{SftpErrorKind::Exists,
                           fmt::format("{} exists", join(folder, acts[in.done].name))};
      co_return in;
    }
    if (word == "end") ended = true;
  }
  if (!ended || in.done != acts.size()) in.error = shell_failed(ran.err, "the shell ended early");
  co_return in;
}

}  // namespace detail

Pending<bool> has_shell(const Sftp& sftp) {
  auto c = sftp.session->client();
  return run_on<bool>(c->strand(), [sftp] { return shell_task(sftp); });
}

// Folder and acts are captured by value, so the task does not depend on the caller's objects while
// it waits for its turn on the strand.
Pending<Inside> act_inside(const Sftp& sftp, std::string folder, std::vector<Act> acts) {
  auto c = sftp.session->client();
  return run_on<Inside>(c->strand(),
                        [sftp, folder, acts] { return inside_task(sftp, folder, acts); });
}

}  // namespace tarnwick::ssh::sftp
