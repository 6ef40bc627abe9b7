#pragma once

// Reasons, login methods and forward targets in plain words, for log lines a person reads:
// "refused the connection (…)", "by password", "db:5432". Never the program's own shapes.

#include <string>

#include "ssh/forward.hpp"
#include "ssh/types.hpp"

namespace tarnwick::ssh {

std::string words(const CloseReason& r);
std::string words(const LoginMethod& m);
// "db:5432" (IPv6 in brackets) or "SOCKS".
std::string words(const ForwardTo& to);

}  // namespace tarnwick::ssh
