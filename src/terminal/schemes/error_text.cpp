#include "terminal/schemes/error_text.hpp"

#include "i18n/i18n.hpp"

namespace tarnwick::schemes {

std::string error_text(const SchemeError& error) {
  using Kind = SchemeError::Kind;
  switch (error.kind) {
    case Kind::NotScheme: return std::string(i18n::t(i18n::Key::scheme_err_format));
    case Kind::Missing: return i18n::tf(i18n::Key::scheme_err_missing, {{"color", error.detail}});
    case Kind::Syntax:
    case Kind::Io: return error.detail;
  }
  return error.detail;
}

}  // namespace tarnwick::schemes
