#pragma once

// Remote paths are texts in the server's notation. Nothing here resolves "." or "..", collapses
// slashes or looks at the local file system: the server decides what a path means.

#include <string>
#include <string_view>

namespace tarnwick::ssh::sftp {

// The child `name` of `folder`; an empty folder stands for the root.
std::string join(std::string_view folder, std::string_view name);

// The folder that holds `path`; "/" for the root, a top-level entry and a bare name.
std::string parent(std::string_view path);

// The last component of `path` once trailing slashes are dropped; empty for "/".
std::string base_name(std::string_view path);

}  // namespace tarnwick::ssh::sftp
