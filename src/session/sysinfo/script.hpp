#pragma once

// The system monitor's sampling script (script.sh beside this file) and how it is started: the
// remote command is exactly `kCommand`, and its standard input is `script(interval)`.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick::session::sysinfo {

inline constexpr std::string_view kCommand = "sh -s";
// The longest period between two samples; 0 counts as 1.
inline constexpr std::uint32_t kMaxInterval = 3600;

// "N=<interval>\n" and the script, with every carriage return taken out so that the remote
// shell reads plain line feeds whatever the checkout did to the file.
std::string script(std::uint32_t interval);

// The script's text as it stands in script.sh (made at build time).
std::string_view script_text();

}  // namespace tarnwick::session::sysinfo
