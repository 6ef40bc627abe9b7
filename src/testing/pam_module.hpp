#pragma once

// A PAM module a test builds from C source with the system compiler, for `PamSshd`'s auth line:
// PAM's few declarations come with it, so the build needs no PAM headers.

#include <stdexcept>
#include <string>
#include <vector>

#include "testing/process.hpp"

namespace tarnwick::testing {

// The types and the call a module's conversation needs, and `pam_ask`: one question in a round
// of its own ("style" 1 masks the answer, 2 echoes it), whose answer (to free) or null it returns.
inline constexpr const char* kPamDeclarations = R"(#include <stdlib.h>
struct pam_message { int msg_style; const char *msg; };
struct pam_response { char *resp; int resp_retcode; };
struct pam_conv {
  int (*conv)(int, const struct pam_message **, struct pam_response **, void *);
  void *appdata_ptr;
};
typedef struct pam_handle pam_handle_t;
extern int pam_get_item(const pam_handle_t *, int, const void **);
static char *pam_ask(const struct pam_conv *conv, int style, const char *text) {
  struct pam_message m = {style, text};
  const struct pam_message *ms = &m;
  struct pam_response *r = 0;
  if (conv->conv(1, &ms, &r, conv->appdata_ptr) != 0 || !r) return 0;
  char *answer = r->resp;
  free(r);
  return answer;
}
)";

// Builds the declarations and `source` into `dir`/`name`.so, with `defines` ("NAME=value") set.
inline fs::path build_pam_module(const TempDir& dir, const std::string& name,
                                 const std::string& source,
                                 const std::vector<std::string>& defines = {}) {
  const auto c = dir / (name + ".c");
  const auto so = dir / (name + ".so");
  write_file(c, std::string(kPamDeclarations) + source);
  std::vector<std::string> argv = {"cc", "-shared", "-fPIC"};
  for (const auto& d : defines) argv.push_back("-D" + d);
  argv.insert(argv.end(), {"-o", so.string(), c.string()});
  const auto r = run(argv);
  if (r.exit_code != 0) throw std::runtime_error(r.output);
  return so;
}

}  // namespace tarnwick::testing
