#include "transfer/queue.hpp"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>

#include "base/log.hpp"
#include "transfer/routines.hpp"

namespace tarnwick::transfer {

namespace {
// Shared by every queue of the process, so ids never repeat across tabs.
std::atomic<JobId> next_job{0};
}  // namespace

namespace detail {

// Owns the waiting list and decides when a job starts. Lives on the queue's strand: every
// method below runs there, so the tables need no lock.
class Manager : public std::enable_shared_from_this<Manager> {
 public:
  Manager(Ctx ctx, ssh::Strand strand) : ctx_(std::move(ctx)), strand_(std::move(strand)) {}

  const ssh::Strand& strand() const { return strand_; }

  void submit(JobId id, Job job) {
    ctx_.send(event::Queued{id, job});
    jobs_.insert_or_assign(id, std::move(job));
    waiting_.push_back(id);
    schedule();
  }

  void retry(JobId id, Job job) {
    if (running_.count(id) || std::find(waiting_.begin(), waiting_.end(), id) != waiting_.end())
      return;
    submit(id, std::move(job));
  }

  void cancel(JobId id) {
    if (auto it = running_.find(id); it != running_.end()) {
      // The job sees it at its next check point and reports Cancelled itself.
      it->second->store(true);
      return;
    }
    auto w = std::find(waiting_.begin(), waiting_.end(), id);
    if (w == waiting_.end()) return;
    waiting_.erase(w);
    ctx_.send(event::Finished{id, outcome::Cancelled{}});
    schedule();
  }

  void reported(JobId id, Outcome outcome) {
    running_.erase(id);
    if (auto it = jobs_.find(id); it != jobs_.end()) {
      log::info("transfer: {}: {}: {}", ctx_.connection.target().display(), name(it->second),
                debug(outcome));
      if (std::holds_alternative<outcome::Done>(outcome) ||
          std::holds_alternative<outcome::Skipped>(outcome))
        jobs_.erase(it);
    }
    ctx_.send(event::Finished{id, std::move(outcome)});
    schedule();
  }

  // The last handle is gone: nothing waiting will run; running jobs finish.
  void closed() {
    closed_ = true;
    for (auto id : waiting_)
      ctx_.send(event::Finished{id, outcome::Failed{Failure::make(FailureKind::Unavailable, "")}});
    waiting_.clear();
  }

 private:
  void schedule() {
    while (running_.size() < kRunningJobs && !closed_ && !waiting_.empty()) {
      auto id = waiting_.front();
      waiting_.pop_front();
      auto it = jobs_.find(id);
      if (it == jobs_.end()) continue;
      auto flag = std::make_shared<std::atomic<bool>>(false);
      running_.emplace(id, flag);
      asio::co_spawn(strand_, job_task(shared_from_this(), it->second, ctx_, flag, id),
                     asio::detached);
    }
    // An answer given "for the rest" covers one batch only.
    if (running_.empty() && waiting_.empty()) ctx_.forget_answer();
  }

  static ssh::Task<void> job_task(std::shared_ptr<Manager> self, Job job, Ctx ctx, Flag flag,
                                  JobId id) {
    Outcome out = outcome::Cancelled{};
    try {
      out = co_await run(std::move(job), ctx, flag, id);
    } catch (const std::exception& e) {
      out = outcome::Failed{Failure::make(FailureKind::Other, e.what())};
    }
    self->reported(id, std::move(out));
  }

  Ctx ctx_;
  ssh::Strand strand_;
  std::deque<JobId> waiting_;
  std::map<JobId, Job> jobs_;
  std::map<JobId, Flag> running_;
  bool closed_ = false;
};

}  // namespace detail

struct Transfers::Handle {
  std::shared_ptr<detail::Manager> manager;
  ~Handle() {
    auto m = manager;
    asio::post(m->strand(), [m] { m->closed(); });
  }
};

std::pair<Transfers, ssh::Receiver<TransferEvent>> Transfers::start(ssh::Sftp sftp,
                                                                    ssh::Connection connection) {
  auto [tx, rx] = ssh::make_pipe<TransferEvent>();
  log::debug("transfer: queue started for {}", connection.target().display());
  Ctx ctx{std::move(connection), std::move(sftp)};
  ctx.events = std::move(tx);
  Transfers t;
  t.h_ = std::make_shared<Handle>();
  t.h_->manager = std::make_shared<detail::Manager>(std::move(ctx), ssh::task_strand());
  return {std::move(t), std::move(rx)};
}

JobId Transfers::submit(Job job) const {
  auto id = next_job.fetch_add(1) + 1;
  if (!h_) return id;  // a handle that was never started, or was replaced
  auto m = h_->manager;
  asio::post(m->strand(),
             [m, id, job = std::move(job)]() mutable { m->submit(id, std::move(job)); });
  return id;
}

void Transfers::cancel(JobId id) const {
  if (!h_) return;
  auto m = h_->manager;
  asio::post(m->strand(), [m, id] { m->cancel(id); });
}

void Transfers::retry(JobId id, Job job) const {
  if (!h_) return;
  auto m = h_->manager;
  asio::post(m->strand(),
             [m, id, job = std::move(job)]() mutable { m->retry(id, std::move(job)); });
}

}  // namespace tarnwick::transfer
