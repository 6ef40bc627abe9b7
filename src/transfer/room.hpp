#pragma once

// OpenSSH's server answers a write to a full disk with a bare "Failure": the room left in the
// folder the file goes to tells why, asked while a partial file still holds what it took.

#include <cstdint>
#include <string>

#include "ssh/await.hpp"
#include "ssh/sftp/sftp.hpp"
#include "transfer/failure.hpp"

namespace tarnwick::transfer {

// `failed` as a full server disk where the folder has less room than `need` bytes (or no file
// names left); otherwise `failed` as it was. Only a failure without a reason of its own is
// asked about. Coroutine: every argument is taken by value.
ssh::Task<Failure> named_by_room(ssh::Sftp sftp, std::string folder, Failure failed,
                                 std::uint64_t need);

}  // namespace tarnwick::transfer
