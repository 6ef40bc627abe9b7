#include "terminal/schemes/names.hpp"

#include "config/connection_text.hpp"

namespace tarnwick::schemes {

// The configuration's text rules already know Unicode white space and ASCII case folding; scheme
// names follow the same ones, so a name typed in settings.toml and one in a scheme file agree.

std::string_view trim(std::string_view t) { return config::text::trim(t); }

std::size_t space_length(std::string_view t) {
  std::size_t len = 0;
  return !t.empty() && config::text::is_space_at(t, 0, &len) ? len : 0;
}

std::string_view trim_front(std::string_view t) {
  while (std::size_t n = space_length(t)) t.remove_prefix(n);
  return t;
}

bool same_name(std::string_view a, std::string_view b) { return config::text::ascii_iequal(a, b); }

}  // namespace tarnwick::schemes
