/*
 * Thin layer over the scheme store that adds the translated copy name, the ".json" export name and
 * trimming before names are compared.
 */
#include "terminal/app/flows/schemes.hpp"

#include "i18n/i18n.hpp"
#include "terminal/schemes/error_text.hpp"
#include "terminal/schemes/names.hpp"
#include "terminal/schemes/scheme_files.hpp"

namespace tarnwick::app::schemes {

namespace store = ::tarnwick::schemes;

bool same_name(std::string_view a, std::string_view b) {
  return store::same_name(store::trim(a), store::trim(b));
}

std::string copy_name(std::string_view display,
                      const std::function<bool(std::string_view)>& taken) {
  // unique_name wants to know whether a candidate is free, so the caller's `taken` is negated.
  return store::unique_name(i18n::tf(i18n::Key::scheme_copy_name, {{"name", display}}), {},
                            [&](std::string_view c) { return !taken(c); });
}

std::string export_file_name(std::string_view name) {
  std::string out = store::file_name(name);
  for (std::size_t at = out.find(".toml"); at != std::string::npos; at = out.find(".toml", at)) {
    out.replace(at, 5, ".json");
    // Steps past the replaced text, so the search goes on with the rest.
    at += 5;
  }
  return out;
}

std::string scheme_error_text(const store::SchemeError& error) { return store::error_text(error); }

}  // namespace tarnwick::app::schemes
