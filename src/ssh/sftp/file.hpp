#pragma once

// An open remote file: a sequential byte stream over one remote handle, from offset 0. Reads
// run ahead and writes are pipelined, so many requests are in flight while the caller waits on
// one. One operation at a time per file.

#include <cstdint>
#include <memory>
#include <string>

#include "ssh/sftp/attrs.hpp"
#include "ssh/sftp/pending.hpp"

namespace tarnwick::ssh::sftp {

class Session;
namespace detail {
struct FileState;
}

class File {
 public:
  File() = default;
  // The file keeps its session open, whatever became of the `Sftp` that opened it.
  File(std::shared_ptr<detail::FileState> state, std::shared_ptr<Session> session);
  File(File&&) noexcept = default;
  // Releases the file held before, as the destructor would.
  File& operator=(File&&) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  // A file that was not shut down sends CLOSE and does not wait for the answer.
  ~File();

  // The next bytes of the file; empty at the end.
  Pending<std::string> read();
  // Sends `bytes` after everything written before. Resolves once they are on their way; a
  // failure the server reports later comes back from a following write, `flush` or
  // `shutdown`.
  Pending<void> write(std::string bytes);
  // Every write so far has been confirmed by the server.
  Pending<void> flush();
  // Confirms the outstanding writes and closes the remote handle.
  Pending<void> shutdown();

  // The attributes of what was opened (FSTAT), and a change of them (FSETSTAT): a name
  // swapped for a link after the open does not move the handle.
  Pending<Attrs> attributes();
  Pending<void> set_attributes(Attrs attrs);

  bool valid() const { return state_ != nullptr; }

 private:
  void release();
  std::shared_ptr<detail::FileState> state_;
  std::shared_ptr<Session> session_;
};

}  // namespace tarnwick::ssh::sftp
