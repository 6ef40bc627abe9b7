#pragma once

// The pipelines behind `File`: reads requested ahead of the caller and writes sent without
// waiting for each reply, both bounded so neither side's memory grows with the file.

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "ssh/sftp/client.hpp"

namespace tarnwick::ssh::sftp::detail {

// Requests in flight per direction. With the server's chunk size this keeps enough bytes in
// flight to fill the channel's window on a fast link.
inline constexpr std::size_t kDepth = 64;

struct FileState {
  FileState(std::shared_ptr<Client> c, std::string h)
      : client(std::move(c)), handle(std::move(h)) {}
  std::shared_ptr<Client> client;
  std::string handle;
  bool closed = false;

  struct Ahead {
    SlotPtr slot;
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
  };
  std::deque<Ahead> ahead;
  std::uint64_t read_offset = 0;
  // Nothing is requested past this offset (read_all stops one byte past its cap).
  std::uint64_t read_limit = std::numeric_limits<std::uint64_t>::max();
  bool eof = false;
  // Grows from one request so small files cost few requests.
  std::size_t window = 1;

  std::deque<SlotPtr> writes;
  std::uint64_t write_offset = 0;
  std::optional<ClientError> write_error;
};

// The next bytes in order; empty at the end (or at the read limit).
Task<CResult<std::string>> read_next(std::shared_ptr<FileState> f);
Task<CResult<void>> write_bytes(std::shared_ptr<FileState> f, std::string bytes);
Task<CResult<void>> flush(std::shared_ptr<FileState> f);
Task<CResult<void>> shutdown(std::shared_ptr<FileState> f);
// FSTAT and FSETSTAT of the open handle: what was opened, whatever the name names now.
Task<CResult<Attrs>> fstat(std::shared_ptr<FileState> f);
Task<CResult<void>> fsetstat(std::shared_ptr<FileState> f, Attrs attrs);
// Sends CLOSE without waiting and drops whatever is in flight. On the client's strand.
void release(FileState& f);

Task<CResult<std::shared_ptr<FileState>>> open_file(std::shared_ptr<Client> c, std::string path,
                                                    std::uint32_t flags, Attrs attrs);

}  // namespace tarnwick::ssh::sftp::detail
