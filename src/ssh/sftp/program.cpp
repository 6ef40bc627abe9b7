// A perl program from inside a checked folder: the shell enters the folder as `act_inside`
// does, and perl gets the program's bytes through a here-document, in base64, so that no byte
// of them can end it early or be read by the shell as a command.

#include <fmt/format.h>

#include "ssh/await.hpp"
#include "ssh/detail/codec.hpp"
#include "ssh/sftp/client.hpp"
#include "ssh/sftp/program.hpp"
#include "ssh/sftp/shared.hpp"
#include "ssh/sftp/spawn.hpp"
#include "ssh/sftp/tenancy.hpp"

namespace tarnwick::ssh::sftp {

using namespace detail;

namespace {

// Base64 in lines of 76: a here-document line of its own never holds the end word, which has
// a '-' that base64 has not.
std::string in_lines(std::string_view bytes) {
  const auto all = ssh::detail::base64(bytes);
  std::string out;
  out.reserve(all.size() + all.size() / 76 + 1);
  for (std::size_t at = 0; at < all.size(); at += 76) {
    out.append(all, at, 76);
    out += '\n';
  }
  return out;
}

}  // namespace

std::optional<std::string> program_script(std::string_view folder, const Program& program,
                                          std::string_view token) {
  if (folder.empty() || folder.front() != '/' || folder.find('\0') != std::string_view::npos)
    return std::nullopt;
  for (const auto& a : program.args)
    if (a.find('\0') != std::string::npos) return std::nullopt;
  const auto mark = fmt::format("tw-{}", token);
  std::string s = enter_script(folder, mark);
  s += fmt::format("command -v perl >/dev/null 2>&1 || {{ printf '\\n{} noperl\\n'; exit 0; }}\n",
                   mark);
  s += fmt::format("printf '\\n{} run\\n'\nperl -e {} --", mark, shell_word(program.perl));
  for (const auto& a : program.args) s += " " + shell_word(a);
  s += fmt::format(" <<'{}-data'\n{}{}-data\nprintf '\\n{} end %s\\n' \"$?\"\n", mark,
                   in_lines(program.input), mark, mark);
  return s;
}

namespace {

Task<Outcome<ProgramRan>> program_task(Sftp sftp, std::string folder, Program program) {
  auto t = sftp.session->tenancy();
  auto token = command_mark(*t);
  if (!token) co_return base::err(std::move(token).error());
  auto script = program_script(folder, program, *token);
  if (!script)
    co_return base::err(SftpError{SftpErrorKind::Other, "not a folder path", SftpCause::Unusable});
  auto ran = co_await run_script(*t, std::move(*script), std::nullopt);
  const auto mark = "\ntw-" + *token + " ";
  ProgramRan out;
  if (ran.out.find(mark + "gone\n") != std::string::npos) {
    out.moved = std::string();
    co_return out;
  }
  if (auto at = ran.out.find(mark + "moved\n"); at != std::string::npos) {
    out.moved = ran.out.substr(at + mark.size() + 6);
    co_return out;
  }
  if (ran.out.find(mark + "noperl\n") != std::string::npos) {
    out.no_perl = true;
    co_return out;
  }
  const auto run = ran.out.find(mark + "run\n");
  const auto end = ran.out.rfind(mark + "end ");
  if (run == std::string::npos || end == std::string::npos || end < run)
    co_return base::err(shell_failed(ran.err, "the shell ended early"));
  const auto from = run + mark.size() + 4;
  out.out = ran.out.substr(from, end - from);
  co_return out;
}

}  // namespace

Pending<ProgramRan> run_inside(const Sftp& sftp, std::string folder, Program program) {
  auto c = sftp.session->client();
  return run_on<ProgramRan>(
      c->strand(), [sftp, folder, program] { return program_task(sftp, folder, program); });
}

}  // namespace tarnwick::ssh::sftp
