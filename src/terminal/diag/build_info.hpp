#pragma once

// What the banner and crash reports say about this build. The commit is fixed when the build
// is configured; "unknown" outside a git checkout.

namespace tarnwick::diag {

inline constexpr const char* VERSION = "0.1.3";
extern const char* const COMMIT;
#ifdef NDEBUG
inline constexpr const char* PROFILE = "release";
#else
inline constexpr const char* PROFILE = "debug";
#endif

}  // namespace tarnwick::diag
