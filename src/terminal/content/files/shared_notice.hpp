#pragma once

// What the user is told before an act in a folder another account can change, on an account
// whose shell cannot act from inside it: the act cannot be guarded there, and they may go on.
// The files tab and the editor put the same question.

#include <string>

namespace tarnwick::content::files {

struct SharedNotice {
  std::string title, body, go_on;
};

// `folder` as the server names it.
SharedNotice shared_notice(const std::string& folder);

}  // namespace tarnwick::content::files
