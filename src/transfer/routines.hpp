#pragma once

// The job routines and what they share: the queue's context, the progress meter and the early
// exit. Each runs as a task on the queue's strand; local file work goes to the runtime's
// blocking pool.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "ssh/await.hpp"
#include "ssh/connection.hpp"
#include "ssh/pipe.hpp"
#include "ssh/sftp/sftp.hpp"
#include "transfer/job.hpp"

namespace tarnwick::transfer {

// The early exit of a running job: cancelled when `failed` is empty.
struct Stop {
  std::optional<Failure> failed;
  static Stop cancelled() { return {}; }
  static Stop of(Failure f) { return Stop{std::move(f)}; }
  static Stop from(const ssh::sftp::SftpError& e) { return of(Failure::from(e)); }
  static Stop from(const std::error_code& ec) { return of(Failure::from(ec)); }
};

template <class T>
using Step = base::Result<T, Stop>;
// A routine's end: the final path (Done) or none (Skipped).
using Finish = Step<std::optional<std::string>>;

using Flag = std::shared_ptr<std::atomic<bool>>;

// Shared by the manager and every job of one queue.
struct Ctx {
  ssh::Connection connection;
  ssh::Sftp sftp;
  struct Remembered {
    std::mutex mu;
    std::optional<Choice> choice;
  };
  std::shared_ptr<Remembered> remembered = std::make_shared<Remembered>();
  ssh::Sender<TransferEvent> events;

  // Never blocks; lost when nobody listens.
  void send(TransferEvent e) const { (void)events.send(std::move(e)); }
  // The remembered choice, or the user's; an unanswered question is Skip. A question about a
  // name that now leads elsewhere (`moved`) is always put to the user; one about a folder that
  // leads elsewhere (`folder_moved`) is never remembered for the rest either.
  ssh::Task<Choice> ask(JobId id, std::string name, bool is_dir, bool can_replace,
                        std::optional<std::string> moved = std::nullopt, bool folder_moved = false,
                        bool unguarded = false) const;
  void forget_answer() const;
};

// Progress of one running job; `Progress` at most every 150 ms.
class Meter {
 public:
  Meter(const Ctx& ctx, JobId id) : ctx_(&ctx), id_(id) {}
  // Sends Started.
  void start(std::optional<std::uint64_t> total);
  void report(std::uint64_t n);
  std::uint64_t done() const { return done_; }

 private:
  const Ctx* ctx_;
  JobId id_;
  std::optional<std::uint64_t> total_;
  std::chrono::steady_clock::time_point last_;
  std::uint64_t done_ = 0;
};

struct Run {
  const Ctx& ctx;
  JobId id;
  const Flag& flag;
  bool cancelled() const { return flag->load(); }
};

ssh::Task<Outcome> run(Job job, Ctx ctx, Flag flag, JobId id);

ssh::Task<Finish> download(const Run& r, std::string remote_path, fs::path local_dir);
ssh::Task<Finish> download_dir(const Run& r, std::string remote_path, fs::path local_dir);
// `seen`: where `remote_dir` led when the user chose it (job::Upload).
ssh::Task<Finish> upload(const Run& r, fs::path local_path, std::string remote_dir,
                         std::optional<std::string> seen = std::nullopt);
struct Window;
// A remote folder an upload writes into: its path, and where it must lead (the server's
// resolved path) for anything to be written there: where it led when the user chose it, or,
// below the top of a folder upload, the folder of that name inside its parent's place. The
// user may agree to another place; `declined` once the user would not.
struct Place {
  std::string path;
  std::string pinned;
  bool declined = false;
  // How writes go there, found out once for `pinned`: as always (the user's alone), from
  // inside through the account's shell (another account can change it), or without a guard
  // (another account can change it and there is no shell).
  enum class Road { Unknown, Own, Inside, Unguarded } road = Road::Unknown;
  // Unguarded: the first folder on the way another account can change.
  std::string open_at;
  // The user agreed to write where nothing guards it; shared by the places of one upload.
  std::shared_ptr<bool> unguarded_ok = std::make_shared<bool>(false);
};
// `window`: the folder upload this file belongs to (none for a single file); a file that meets
// a clash, or finds its folder leading elsewhere, then waits until every earlier file of the
// walk has finished. `place`: the folder `remote_dir` names, checked before each file is
// created or replaced; none: taken as it stands.
ssh::Task<Finish> upload_file(const Run& r, Meter& meter, fs::path local, std::string remote_dir,
                              std::string name, Window* window = nullptr, std::uint64_t seq = 0,
                              std::shared_ptr<Place> place = nullptr);
// `remote` is made inside `parent`, each level only after its parent's place is checked; a
// declined `parent` makes nothing.
ssh::Task<Step<void>> upload_dir(const Run& r, Meter& meter, fs::path local,
                                 std::shared_ptr<Place> parent, std::shared_ptr<Place> remote);
// Bytes an upload of `path` sends; links and unreadable entries count 0. Blocking.
std::uint64_t local_size(const fs::path& path);

// What exists at a remote path (links followed): nothing, or its kind (Other when its
// attributes cannot be read).
ssh::Task<Step<std::optional<ssh::EntryKind>>> remote_kind(ssh::Sftp sftp, std::string path);
ssh::Task<Step<std::string>> free_remote_name(ssh::Sftp sftp, std::string dir, std::string name);

}  // namespace tarnwick::transfer
