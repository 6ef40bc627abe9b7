#pragma once

// Runs one operation as a task on a session's strand and hands its outcome to a one-shot
// slot. `make` is called on the strand and returns the task; arguments travel inside the
// task's own frame, never as temporaries of the awaiting expression.

#include <memory>

#include "ssh/sftp/client.hpp"
#include "ssh/sftp/pending.hpp"

namespace tarnwick::ssh::sftp::detail {

template <class T>
Outcome<T> to_outcome(CResult<T> r) {
  if (!r) return base::err(SftpError::from(std::move(r).error()));
  if constexpr (std::is_void_v<T>)
    return base::Ok{};
  else
    return std::move(*r);
}

// Failures of an open file are I/O errors to its users, whatever status the server sent.
template <class T>
Outcome<T> to_io_outcome(CResult<T> r) {
  if (!r) {
    auto e = SftpError::from(r.error());
    e.kind = SftpErrorKind::Other;
    return base::err(std::move(e));
  }
  if constexpr (std::is_void_v<T>)
    return base::Ok{};
  else
    return std::move(*r);
}

template <class T, class Make>
Pending<T> run_on(const Strand& strand, Make make) {
  auto [reply, answer] = base::oneshot<Outcome<T>>();
  auto slot = std::make_shared<base::Reply<Outcome<T>>>(std::move(reply));
  asio::co_spawn(
      strand,
      [slot, make = std::move(make)]() -> Task<void> {
        auto task = make();
        Outcome<T> out = co_await std::move(task);
        slot->send(std::move(out));
      },
      asio::detached);
  return std::move(answer);
}

}  // namespace tarnwick::ssh::sftp::detail
