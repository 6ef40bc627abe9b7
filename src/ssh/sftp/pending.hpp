#pragma once

// How every remote file operation answers: a one-shot slot holding the result or the error.
// The work runs on the SSH runtime; callers wait in a worker, or register `on_ready` and carry
// the result to their own thread.

#include <optional>

#include "base/oneshot.hpp"
#include "base/result.hpp"
#include "ssh/sftp/error.hpp"

namespace tarnwick::ssh::sftp {

template <class T>
using Outcome = base::Result<T, SftpError>;
template <class T>
using Pending = base::Answer<Outcome<T>>;

// Waits for an operation's outcome. A slot left unanswered (the runtime dropped the task) is
// reported as a failure, not as a silent default.
template <class T>
Outcome<T> wait(Pending<T>&& p) {
  auto v = p.wait();
  if (!v)
    return base::err(
        SftpError{SftpErrorKind::Other, "the operation was abandoned", SftpCause::Abandoned});
  return std::move(*v);
}

}  // namespace tarnwick::ssh::sftp
