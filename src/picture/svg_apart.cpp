/*
 * Draws an SVG document by handing it to a helper process and turning the reply into a picture or
 * an Error. The options travel as key=value arguments, apart from the document. Failures come two
 * ways: a run cut short is translated by stopped(), while a refusal the helper reports itself is
 * decoded from the kind in its answer.
 */
#include "picture/svg_apart.hpp"

#include "picture/apart.hpp"

#include <cerrno>

namespace tarnwick::picture::svg {

namespace {

constexpr const char* kHelperName = "tarnwick-draw-svg";

Error stopped(const apart::Stopped& s) {
  switch (s.kind) {
    case apart::Stop::Cancelled: return Error{ErrorKind::Cancelled, {}};
    case apart::Stop::Crashed: return Error{ErrorKind::Crashed, s.detail};
    case apart::Stop::MemoryLimit: return Error{ErrorKind::MemoryLimit, s.detail};
    case apart::Stop::TimeLimit: return Error{ErrorKind::TimeLimit, s.detail};
    case apart::Stop::NoHelper: break;
  }
  // Only here is the system's error code passed on.
  return Error{ErrorKind::NoHelper, s.detail, s.code};
}

}  // namespace

void set_helper(std::filesystem::path path) { apart::set_helper(kHelperName, std::move(path)); }
std::filesystem::path helper() { return apart::helper(kHelperName); }

base::Result<Rgba, Error> render_apart(std::string_view document, const Options& options,
                                       const Apart& limits) {
  if (options.cancel && options.cancel->load(std::memory_order_relaxed))
    return base::err(Error{ErrorKind::Cancelled, {}});
  const std::filesystem::path exe = helper();
  if (exe.empty())
    return base::err(
        Error{ErrorKind::NoHelper, std::string(kHelperName) + " is not installed", ENOENT});
  // A square of 0 stands for none: helper_main skips it and leaves the option unset.
  const std::vector<std::string> args{"largest=" + std::to_string(options.largest_side),
                                      "square=" + std::to_string(options.square.value_or(0)),
                                      "inner=" + std::to_string(options.inner_pixels)};
  auto got = apart::run(exe, args, document, options.cancel,
                        apart::Limits{limits.memory_mib, limits.time}, options.largest_side);
  if (!got) return base::err(stopped(got.error()));
  // NoHelper has to stay the last ErrorKind, since the range check takes it as the highest.
  if (got->kind != 0) {
    // The helper's own refusal: 1 + the kind.
    if (got->kind - 1 > std::uint32_t(ErrorKind::NoHelper))
      return base::err(Error{ErrorKind::NoHelper, "an unknown answer"});
    // An answer of 3 becomes 2, TooMuchWork; 12 is NoHelper, and 13 is already unknown.
    return base::err(Error{ErrorKind(got->kind - 1), std::move(got->detail)});
  }
  Rgba picture;
  picture.width = int(got->width);
  picture.height = int(got->height);
  picture.pixels = std::move(got->pixels);
  return picture;
}

}  // namespace tarnwick::picture::svg
