#pragma once

// Questions of a connect that the shell shows on a tab's behalf.

#include <string>
#include <string_view>

#include "terminal/app/win.hpp"
#include "terminal/workspace/workspace_event.hpp"

namespace tarnwick::app {

class Shell;

// A SHA-256 fingerprint in hex as the certificate question shows it: upper case, pairs joined
// with colons, 16 pairs to a line.
std::string fingerprint_lines(std::string_view hex);

// An HTTPS proxy's certificate the system does not trust: trusted once, it is remembered.
void ask_trust_proxy(Shell& shell, const workspace::WorkspaceEvent::TrustProxyCert& request,
                     WindowId win);

}  // namespace tarnwick::app
