/*
 * Reads a file's present bytes for the templates in the header, and rejects text that is not valid
 * UTF-8 before it reaches a parser.
 */
#include "config/outside_edit.hpp"

#include "config/catalogue_io.hpp"
#include "config/utf8.hpp"

namespace tarnwick::config::outside {

base::Result<std::optional<std::string>, Error> read_now(const std::filesystem::path& file,
                                                         std::size_t limit) {
  auto bytes = catalogue_io::read_file(file, limit);
  if (!bytes) {
    // Absence is a success without a value, which load and pull treat differently from an
    // unreadable file.
    if (catalogue_io::is_missing(bytes.error())) return std::optional<std::string>{};
    return base::err(Error::unreadable(bytes.error()));
  }
  if (!valid_utf8(*bytes)) return base::err(Error::not_utf8());
  return std::optional<std::string>(std::move(*bytes));
}

}  // namespace tarnwick::config::outside
