#pragma once

// What opening a remote file hands to the editor window: one tab of it is built from this
// record, an image viewer when `image` is set, else a text editor. The SFTP session and the
// pooled connection are shared with the tab that opened the file, so the file stays reachable
// while either lives.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "session/remote/pool.hpp"
#include "ssh/sftp/sftp.hpp"
#include "terminal/model/machine.hpp"

namespace tarnwick::content {

struct OpenFile {
  model::Machine machine;
  std::string path;  // the full remote path, as the listing gave it
  std::string name;
  ssh::Sftp sftp{nullptr};
  std::shared_ptr<session::pool::Shared> lease;
  // Where a tab whose lease is gone leases anew (none: it cannot).
  std::optional<session::pool::Pool> pool;
  std::uint64_t size = 0;
  bool image = false;
};

}  // namespace tarnwick::content
