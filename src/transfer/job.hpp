#pragma once

// The vocabulary of transfers: what a job is, how it ends, what a queue reports, and how a job
// asks the user what to do when its target already exists.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/oneshot.hpp"
#include "transfer/failure.hpp"

namespace tarnwick::transfer {

namespace fs = std::filesystem;

namespace job {
// A local file or folder (which, is decided when the job runs) into a remote folder.
struct Upload {
  fs::path local_path;
  std::string remote_dir;
  // Where `remote_dir` led when the user chose it (the folder as the files tab listed it);
  // none: where it leads when the job starts. Nothing is written anywhere else unasked.
  std::optional<std::string> seen;
  bool operator==(const Upload&) const = default;
};
struct Download {
  std::string remote_path;
  fs::path local_dir;
  bool operator==(const Download&) const = default;
};
// A remote folder with everything in it, packed by the server.
struct DownloadDir {
  std::string remote_path;
  fs::path local_dir;
  bool operator==(const DownloadDir&) const = default;
};
}  // namespace job

using Job = std::variant<job::Upload, job::Download, job::DownloadDir>;

// The name shown for a job and used in log lines.
std::string name(const Job& job);
// The last part of a path on either side: what follows its last "/". A "\" is part of a name
// on both (a server's file may be called "..\..\escape.txt").
std::string last_name(std::string_view path);

enum class Choice { Overwrite, KeepBoth, Skip };

struct Answer {
  bool rest = false;  // for the remaining conflicts of this batch
  Choice choice = Choice::Skip;
};

namespace outcome {
struct Done {
  std::string path;  // where the result now is
  bool operator==(const Done&) const = default;
};
struct Skipped {
  bool operator==(const Skipped&) const = default;
};
struct Cancelled {
  bool operator==(const Cancelled&) const = default;
};
struct Failed {
  Failure failure;
  bool operator==(const Failed&) const = default;
};
}  // namespace outcome

using Outcome = std::variant<outcome::Done, outcome::Skipped, outcome::Cancelled, outcome::Failed>;

// `Done("path")`, `Failed(Failure { ... })`, ...: the log form.
std::string debug(const Outcome& o);

using JobId = std::uint64_t;

namespace event {
struct Queued {
  JobId id = 0;
  Job job;
};
struct Started {
  JobId id = 0;
  std::optional<std::uint64_t> total;
};
struct Progress {
  JobId id = 0;
  std::optional<std::uint64_t> total;
  std::uint64_t done = 0;
};
// The target exists. `can_replace`: Overwrite (or Merge, for a folder) can be carried out.
// Dropping the reply unanswered counts as Skip.
struct Ask {
  JobId id = 0;
  std::string name;
  bool is_dir = false;
  bool can_replace = false;
  base::Reply<Answer> reply;
  // Asked again: the name leads here now, not where it led when the user first answered.
  std::optional<std::string> moved;
  // `moved` is where the folder receiving the item leads now, not where it led when the user
  // chose it. Overwrite: upload there; anything else skips the item.
  bool folder_moved = false;
  // Asked before anything is written into the folder `moved` names: another account can
  // change it and nothing guards the upload there. Overwrite: go on; anything else skips.
  bool unguarded = false;
};
struct Finished {
  JobId id = 0;
  Outcome outcome;
};
}  // namespace event

using TransferEvent =
    std::variant<event::Queued, event::Started, event::Progress, event::Ask, event::Finished>;

}  // namespace tarnwick::transfer
