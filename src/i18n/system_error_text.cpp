/*
 * Words an error number as a message of the current locale. error_code_text asks the code's
 * category for its portable condition and hands generic ones to os_error_text, whose switch groups
 * errno values that share a message. Whatever has no case is shown by its number.
 */
#include "i18n/system_error_text.hpp"

#include <cerrno>

#include "i18n/i18n.hpp"

namespace tarnwick::i18n {

std::string os_error_text(int error) {
  using K = Key;
  switch (error) {
    case ENOENT: return std::string(t(K::file_not_found));
    case EACCES:
    case EPERM: return std::string(t(K::file_denied));
    case EISDIR: return std::string(t(K::file_folder));
    case ENOTDIR: return std::string(t(K::file_not_folder));
    case ENODEV: return std::string(t(K::file_not_regular));
    case EFBIG: return std::string(t(K::file_too_large));
    case ENOSPC:
    case EDQUOT: return std::string(t(K::file_no_space));
    case EROFS: return std::string(t(K::file_read_only));
    case EIO: return std::string(t(K::file_device));
    case EILSEQ: return std::string(t(K::file_not_utf8));
    case ENOLCK: return std::string(t(K::file_no_locks));
    case ECONNREFUSED: return std::string(t(K::file_net_refused));
    case ECONNRESET: return std::string(t(K::file_net_reset));
    case EPIPE:
    case ECONNABORTED: return std::string(t(K::file_net_broken));
    case ETIMEDOUT: return std::string(t(K::file_net_timed_out));
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTUNREACH:
    case EHOSTDOWN: return std::string(t(K::file_net_unreachable));
    case EAGAIN:
    case ENOMEM: return std::string(t(K::file_no_resources));
    default: return tf(K::file_system, {{"code", std::to_string(error)}});
  }
}

std::string error_code_text(const std::error_code& error) {
  const auto cond = error.default_error_condition();
  // Values of the generic category are errno numbers, which is what the switch compares. A value
  // of another category could equal an errno by accident and get the wrong words, so it is shown
  // as a number.
  if (cond.category() == std::generic_category()) return os_error_text(cond.value());
  return tf(Key::file_system, {{"code", std::to_string(error.value())}});
}

}  // namespace tarnwick::i18n
