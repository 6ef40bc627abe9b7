/*
 * Picks a message in the run's language by the failure's reason and fills in the count or
 * extension it has room for. A failed file read gets its own wording for a few common errors and
 * otherwise shows the bare code. The English words of a decoder or renderer are left out of these
 * messages.
 */
#include "terminal/backdrop/failure_text.hpp"

#include <cerrno>

#include "config/read_file.hpp"
#include "i18n/i18n.hpp"
#include "terminal/model/toml_fault_text.hpp"

namespace tarnwick::backdrop {

namespace {

// Why a helper did not run: the system's error in the run's language, or that it ran and gave
// no answer of its own. Its English detail is for the log.
std::string helper_error(const Failure& f) {
  // A nonzero number is an errno, such as the ENOENT set when the helper program is not found.
  // With 0 an errno text would wrongly report success.
  if (f.number) return model::os_error_text(int(f.number));
  return std::string(i18n::t(i18n::Key::picture_helper_no_answer));
}

}  // namespace

std::string text(const Failure& f) {
  using R = Failure::Reason;
  using i18n::Key;
  // Plain digits, for codes, mebibytes and seconds; pixel counts and sides go through grouped
  // instead, so a side of 8192 reads 8,192.
  const std::string n = std::to_string(f.number);
  switch (f.reason) {
    case R::System:
      // config::kNotRegularFile shares this number with the errno values, so it has to differ from
      // each of those beside it.
      switch (int(f.number)) {
        case ENOENT: return std::string(i18n::t(Key::picture_no_file));
        case EACCES:
        case EPERM: return std::string(i18n::t(Key::picture_denied));
        case EISDIR: return std::string(i18n::t(Key::picture_folder));
        case config::kNotRegularFile: return std::string(i18n::t(Key::picture_not_file));
        default: return i18n::tf(Key::picture_read_error, {{"code", n}});
      }
    case R::FileTooLarge: return std::string(i18n::t(Key::picture_file_too_large));
    case R::Empty: return std::string(i18n::t(Key::picture_empty));
    case R::NoExtension: return std::string(i18n::t(Key::picture_no_extension));
    case R::UnknownType: return i18n::tf(Key::picture_unknown_type, {{"type", f.detail}});
    case R::TypeNotHere: return i18n::tf(Key::picture_type_not_here, {{"type", f.detail}});
    case R::UnknownContent: return std::string(i18n::t(Key::picture_unknown_content));
    case R::Undecodable: return std::string(i18n::t(Key::picture_undecodable));
    case R::Damaged: return std::string(i18n::t(Key::picture_damaged));
    // The constructor stores the count of this reason and of InnerTooLarge in pixels and leaves
    // number at 0, so n would read 0 here.
    case R::Pixels: return i18n::tf(Key::image_too_large, {{"pixels", grouped(f.pixels)}});
    case R::Side: return i18n::tf(Key::picture_side, {{"side", grouped(f.number)}});
    case R::MemoryLimit: return i18n::tf(Key::picture_memory, {{"megabytes", n}});
    case R::TimeLimit: return i18n::tf(Key::picture_slow, {{"seconds", n}});
    case R::Crashed: return std::string(i18n::t(Key::picture_crashed));
    case R::NoHelper: return i18n::tf(Key::picture_no_helper, {{"error", helper_error(f)}});
    case R::Cancelled: return std::string(i18n::t(Key::picture_cancelled));
    case R::DrawingUnparsed: return std::string(i18n::t(Key::image_svg_unparsed));
    case R::DrawingNoSize: return std::string(i18n::t(Key::image_svg_no_size));
    case R::DrawingTooMuchWork: return std::string(i18n::t(Key::image_svg_too_much));
    case R::DrawingUnchecked: return std::string(i18n::t(Key::image_svg_unchecked));
    case R::DrawingNotDrawn: return std::string(i18n::t(Key::image_svg_not_drawn));
    case R::InnerTooLarge: return i18n::tf(Key::image_svg_inner, {{"pixels", grouped(f.pixels)}});
    case R::DrawingCrashed: return std::string(i18n::t(Key::image_svg_crashed));
    case R::DrawingMemory: return i18n::tf(Key::image_svg_memory, {{"megabytes", n}});
    case R::DrawingSlow: return i18n::tf(Key::image_svg_slow, {{"seconds", n}});
    case R::DrawingNoHelper:
      return i18n::tf(Key::image_svg_no_helper, {{"error", helper_error(f)}});
  }
  // Reached only by a value outside the enumerators, as each named case returns.
  return f.line();
}

}  // namespace tarnwick::backdrop
