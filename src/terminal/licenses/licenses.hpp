#pragma once

// The notices of every open source component the program includes, carried inside the program
// as JSON and written out as one text file by "--licenses" and the about page. Below the settings
// pages, which browse them; the version that heads the text is handed in by the caller, as only
// the program's entry knows it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "config/io_error.hpp"

namespace tarnwick::licenses {

struct Component {
  std::string n;               // name
  std::string v;               // version
  std::string l;               // SPDX licence expression
  std::string u;               // source address, may be empty
  std::vector<std::size_t> t;  // positions in Licenses::texts
};

struct Licenses {
  std::vector<std::string> texts;
  std::vector<Component> components;
};

// Parses `json`; throws std::runtime_error on a malformed file.
Licenses parse(std::string_view json);
// The embedded notices, parsed on first use.
const Licenses& get();
// "name version" of every component that uses the text at `position`.
std::vector<std::string> notices(const Licenses& licenses, std::size_t position);
// The whole notices text of the program at `version`.
std::string text(const Licenses& licenses, std::string_view version);
// Writes text(get(), version) to `path`, replacing what was there whole: a write that fails
// midway leaves the earlier file as it was.
// The error is the system's, worded where it is shown.
base::Result<void, config::IoError> write(const std::filesystem::path& path,
                                          std::string_view version);

}  // namespace tarnwick::licenses
