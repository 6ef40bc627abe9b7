#pragma once

// vault-forget.txt: secrets the user dropped while the vault could not be changed, one id a
// line in ascending byte order, removed from the vault at the next unlock.

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "base/result.hpp"

namespace tarnwick::session::credentials {

inline constexpr const char* kForgetFile = "vault-forget.txt";

using ForgetList = std::set<std::string>;

// A missing file is the empty list; any other failure (text that is not UTF-8 included) is
// logged and returned, and the caller must then neither use saved secrets nor rewrite the file.
base::Result<ForgetList, std::error_code> load_forget(const std::filesystem::path& dir);

// The file's content: every id followed by a line feed.
std::string render_forget(const ForgetList& ids);

}  // namespace tarnwick::session::credentials
