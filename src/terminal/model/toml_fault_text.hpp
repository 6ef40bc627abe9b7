#pragma once
// What a fault of a TOML file is called in the interface language, for the texts of the
// readers that tell where they stopped (scheme files, extension manifests, the program's own
// files); and why one of the program's own files was refused or could not be read or written.

#include <string>
#include <system_error>

#include "config/error.hpp"
#include "config/toml_fault.hpp"

namespace tarnwick::model {

std::string toml_fault_text(config::toml_read::FaultKind kind);
// "line 3, column 7: " and the words of the fault; the place as far as it is known.
std::string toml_fault_text(const config::toml_read::Fault& fault);
// A refusal of one of the program's own files after its text was parsed, or an error reading it:
// "line 5: " where known, and the words of the kind.
std::string read_fault_text(const config::ReadFault& fault);
// The operating system's error of a file operation in the interface language.
std::string io_error_text(const config::IoError& error);
// The same for the error's number alone (an errno): the errors a user can act on by name, the
// rest by number, since the system's own text is English.
std::string os_error_text(int error);
// A system error of any category: by name where it is one of the operating system's, else by
// number.
std::string error_code_text(const std::error_code& error);
// Why connections.toml or snippets.toml could not be read or written, for a user: a TOML fault
// or a refusal in the interface language; a message of our own as the error says it.
std::string error_text(const config::Error& error);

}  // namespace tarnwick::model
