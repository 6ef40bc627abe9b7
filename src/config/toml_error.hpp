#pragma once

// The message of a TOML reading error of any configuration file, for logs and error texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::config {

// "line N: " and the parser's message with every quoted part (in single or double quotes)
// replaced by an ellipsis, so no value of the file is ever shown or logged.
std::string toml_error(std::string_view message, std::optional<uint32_t> line);

}  // namespace tarnwick::config
