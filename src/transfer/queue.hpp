#pragma once

// The transfer queue of one SFTP session: jobs run in the order they came, at most two at a
// time. The handle only posts commands and never waits; everything else arrives as
// `TransferEvent`s. The queue ends when the last copy of the handle is gone: waiting jobs then
// fail as Unavailable, running ones finish.

#include <memory>
#include <utility>

#include "ssh/connection.hpp"
#include "ssh/pipe.hpp"
#include "ssh/sftp/sftp.hpp"
#include "transfer/job.hpp"

namespace tarnwick::transfer {

namespace detail {
class Manager;
}

// Jobs of one queue that run at the same time.
inline constexpr std::size_t kRunningJobs = 2;

class Transfers {
 public:
  static std::pair<Transfers, ssh::Receiver<TransferEvent>> start(ssh::Sftp sftp,
                                                                  ssh::Connection connection);

  // The job's id, at once; ids are unique in the process.
  JobId submit(Job job) const;
  void cancel(JobId id) const;
  // Queues a job again under its id (a waiting or running one stays as it is).
  void retry(JobId id, Job job) const;

 private:
  // The last copy going closes the queue.
  struct Handle;
  std::shared_ptr<Handle> h_;
};

}  // namespace tarnwick::transfer
