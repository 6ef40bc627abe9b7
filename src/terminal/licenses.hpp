#pragma once

// The notices of every open source component the program includes, carried inside the program
// as JSON and written out as one text file by "--licenses" and the about page.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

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
// The whole notices text.
std::string text(const Licenses& licenses);
// Writes text(get()) to `path` in one write, replacing what was there.
base::Result<void, std::string> write(const std::filesystem::path& path);

}  // namespace tarnwick::licenses
