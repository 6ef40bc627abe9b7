#pragma once

// An SSH session channel running the "sftp" subsystem, as the byte stream the SFTP client
// reads and writes. The channel's handlers run on the SSH runtime; the client waits on its own
// strand, so the two meet in a small locked buffer.

#include "ssh/connection.hpp"
#include "ssh/detail/io.hpp"
#include "ssh/detail/runtime.hpp"
#include "ssh/sftp/client.hpp"
#include "ssh/sftp/sftp.hpp"

namespace tarnwick::ssh::sftp::detail {

// Opens the channel and asks for the subsystem at once; the bytes written before the server
// confirmed both wait in the channel's queue. A refused channel or subsystem ends the stream
// with the SSH client's text.
StreamPtr open_sftp_channel(const Connection& connection, const ssh::detail::Strand& strand);

// Greets the server on `io` and wraps the session; any failure is NoSftp. `connection`: the SSH
// connection under the stream, for commands run beside SFTP.
Pending<Sftp> start(ssh::detail::Strand strand, StreamPtr io, const Options& options,
                    std::optional<Connection> connection = std::nullopt);

}  // namespace tarnwick::ssh::sftp::detail
