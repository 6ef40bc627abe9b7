#pragma once

// The operating system's error of a file or process operation in the interface language: the
// system's own text is English, so errors travel as their code and are worded where they are
// shown. The interface's mapping functions, the session's close texts and the transfers' failure
// texts share these.

#include <string>
#include <system_error>

namespace tarnwick::i18n {

// The errors a user can act on by name, the rest by number. ENODEV is what the program's file
// readers report for a file that is not a regular one (`config::kNotRegularFile`).
std::string os_error_text(int error);
// A system error of any category: by name where it is one of the operating system's, else by
// number.
std::string error_code_text(const std::error_code& error);

}  // namespace tarnwick::i18n
