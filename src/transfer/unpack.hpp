#pragma once

// Turns the tar stream of a folder download back into a tree under the download target, on a
// thread of its own. The guard against a hostile or broken archive: every path is checked
// before anything is written, folders and files are made only below the target (never through
// a link that leads out), links only when they point inside, other entries are left out.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/channel.hpp"
#include "base/result.hpp"
#include "ssh/await.hpp"
#include "transfer/failure.hpp"

namespace tarnwick::transfer {

using Chunk = std::vector<std::uint8_t>;

// The stream from the job's task to the unpacker. Bounded: while it is full the job stops
// reading the remote command, so a slow disk slows the server down instead of filling memory.
class ChunkPipe {
 public:
  static constexpr std::size_t kCap = 8 * 1024 * 1024;
  // `job`: the executor of the task that sends.
  explicit ChunkPipe(asio::any_io_executor job, std::size_t cap = kCap);

  // The job's side, on its executor: waits while the pipe is full. False once the unpacker
  // has ended (the chunk is dropped).
  ssh::Task<bool> send(Chunk chunk);
  // The end of the archive.
  void close() { ch_->close(); }

  // The unpacker's side: blocks until a chunk comes; none at the end.
  std::optional<Chunk> next() { return ch_->pop(); }
  // The unpacker is gone: the job's sends fail from now on.
  void hang_up() {
    ch_->close();
    space_.notify();
  }
  std::size_t queued() const { return ch_->queued_cost(); }

 private:
  std::shared_ptr<base::Channel<Chunk>> ch_;
  ssh::Signal space_;
};

// A blocking reader over the pipe's chunks.
class ChunkReader {
 public:
  explicit ChunkReader(std::shared_ptr<ChunkPipe> pipe) : pipe_(std::move(pipe)) {}
  // The rest of the current chunk (a new one when it is used up); empty at the end.
  std::string_view next();

 private:
  std::shared_ptr<ChunkPipe> pipe_;
  Chunk current_;
};

// What the walk left out.
struct Skipped {
  std::uint64_t outside_links = 0;  // would lead outside the target, or name no target
  std::uint64_t failed_links = 0;   // acceptable, but could not be made
  bool operator==(const Skipped&) const = default;
};

// The part of an archive path below its top folder (checked piece by piece), or none when the
// path is refused: absolute, "..", a NUL, a top piece that is no name.
std::optional<std::filesystem::path> safe_tail(std::string_view path_bytes);

// Whether a link whose folder lies `depth` levels below the target, pointing at `target`, stays
// inside: no absolute target, ".." only in front and never more of them than `depth`.
bool link_stays_inside(std::size_t depth, std::string_view target);

// Why an unpacking stopped, by what the user can tell from it: `path` is the local path it
// concerns (for UnsafePath and Sparse, the entry's name as the archive gives it).
struct UnpackError {
  enum class Kind {
    System,        // `code`: this computer's error (an errno)
    UnsafePath,    // absolute, "..", a NUL, or a name this computer cannot have
    Sparse,        // an entry with holes
    NotAFolder,    // a folder is wanted where something else stands
    AFolder,       // a file is wanted where a folder stands
    LeadsOutside,  // a link on the way leads outside the download folder
    Overrun,       // the entry gave more data than its `size`
    Archive,       // the stream is no archive that can be read; `said`: the reader's words
    Cancelled,
  };
  Kind kind = Kind::Archive;
  std::string path;
  int code = 0;
  std::uint64_t size = 0;
  std::string said;

  // English, for the log.
  std::string text() const;
  bool operator==(const UnpackError&) const = default;
};

// The failure the transfers card words: where it names a local path, as the item it concerns.
Failure failure_of(const UnpackError& e);

// Unpacks a tar stream (tar only, no compression) into `dest`, creating it when missing.
// Written bytes never exceed received ones: a sparse entry (whose holes the reader would hand
// back as real zeros, gigabytes from a few kilobytes) is refused, and a file stops at the size
// its entry gives. `cancelled` is asked between blocks.
base::Result<Skipped, UnpackError> unpack(ChunkReader& reader, const std::filesystem::path& dest,
                                          const std::function<bool()>& cancelled = {});

}  // namespace tarnwick::transfer
