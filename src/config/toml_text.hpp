#pragma once

// Plain TOML text of single values, as every writer of our configuration files renders them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::config::toml_text {

// A basic string in double quotes with the escapes TOML requires.
std::string quote(std::string_view text);
// An array on one line: "[" items joined by ", " "]".
std::string array(const std::vector<std::string>& items);
std::string string_array(const std::vector<std::string>& texts);
// An inline table "{ k = v, ... }", "{}" when empty; keys are quoted when not bare.
std::string inline_table(const std::vector<std::pair<std::string, std::string>>& members);
// A key as written: bare when it may be, else quoted.
std::string key(std::string_view k);
std::string boolean(bool b);
std::string integer(int64_t v);
// Whole values as integers, others rounded half away from zero to one decimal place.
std::string decimal(float v);

}  // namespace tarnwick::config::toml_text
