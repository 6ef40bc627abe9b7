/*
 * Gives jobs and outcomes their display and log text, and lets a running job ask questions and
 * report progress through events. A question carries a one-shot reply, and the job stays suspended
 * until that is answered or dropped. An answer meant for the rest is kept in `remembered`, under
 * its mutex, until `forget_answer` clears it.
 */
#include "transfer/job.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "transfer/routines.hpp"

namespace tarnwick::transfer {

// Trailing slashes go first, so "/srv/data/" gives "data"; "/" alone gives an empty string.
std::string last_name(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string name(const Job& job) {
  if (auto* u = std::get_if<job::Upload>(&job))
    return base::lossy_utf8(u->local_path.filename().native());
  if (auto* d = std::get_if<job::Download>(&job)) return last_name(d->remote_path);
  return last_name(std::get<job::DownloadDir>(job).remote_path);
}

std::string debug(const Outcome& o) {
  // Escaped from valid UTF-8: the escaping of the formatting library aborts on invalid bytes,
  // and remote names need not be UTF-8.
  if (auto* d = std::get_if<outcome::Done>(&o))
    return fmt::format("Done({:?})", base::lossy_utf8(d->path));
  if (std::holds_alternative<outcome::Skipped>(o)) return "Skipped";
  if (std::holds_alternative<outcome::Cancelled>(o)) return "Cancelled";
  return fmt::format("Failed({})", debug(std::get<outcome::Failed>(o).failure));
}

ssh::Task<Choice> Ctx::ask(JobId id, std::string name, bool is_dir, bool can_replace,
                           std::optional<std::string> moved, bool folder_moved,
                           bool unguarded) const {
  // A question with `moved` set always reaches the user, even when an answer is remembered. The
  // lock ends with this block, so it is not held while the job waits.
  if (!moved) {
    std::lock_guard lock(remembered->mu);
    if (remembered->choice) co_return *remembered->choice;
  }
  auto [reply, answer] = base::oneshot<Answer>();
  send(event::Ask{id, std::move(name), is_dir, can_replace, std::move(reply), std::move(moved),
                  folder_moved, unguarded});
  auto got = co_await ssh::answer_of(std::move(answer));
  if (!got) co_return Choice::Skip;
  // Agreeing to one other folder says nothing of the clashes that come later.
  if (got->rest && !folder_moved && !unguarded) {
    std::lock_guard lock(remembered->mu);
    remembered->choice = got->choice;
  }
  co_return got->choice;
}

void Ctx::forget_answer() const {
  std::lock_guard lock(remembered->mu);
  remembered->choice.reset();
}

void Meter::start(std::optional<std::uint64_t> total) {
  total_ = total;
  last_ = std::chrono::steady_clock::now();
  ctx_->send(event::Started{id_, total});
}

// Bytes are counted on every call but sent at most once per 150 ms; `done_` is a running total, so
// a call that sends nothing is covered by the next event.
void Meter::report(std::uint64_t n) {
  done_ += n;
  auto now = std::chrono::steady_clock::now();
  if (now - last_ >= std::chrono::milliseconds(150)) {
    last_ = now;
    ctx_->send(event::Progress{id_, total_, done_});
  }
}

}  // namespace tarnwick::transfer
