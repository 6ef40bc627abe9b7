#pragma once

// Reading a folder on the client's strand, shared by the operations of this folder.

#include <memory>
#include <string>
#include <vector>

#include "ssh/sftp/client.hpp"

namespace tarnwick::ssh::sftp::detail {

// Every entry of `folder`, as the server names them (with "." and ".." among them), capped in
// count and bytes.
Task<CResult<std::vector<wire::Name>>> read_dir(std::shared_ptr<Client> c, std::string folder);
// "." and "..", and what no folder can hold: an empty name or one with a "/".
bool no_entry(const std::string& name);
// Sends CLOSE for `handle` without waiting for the answer.
void close_unawaited(Client& c, const std::string& handle);

}  // namespace tarnwick::ssh::sftp::detail
