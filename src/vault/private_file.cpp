#include "vault/private_file.hpp"

#include "config/durable.hpp"
#include "config/read_file.hpp"

namespace tarnwick::vault {

base::Result<void, std::error_code> replace_private(const std::filesystem::path& path,
                                                    std::span<const std::uint8_t> bytes) {
  config::durable::Options private_file;
  private_file.plain_staging = true;
  private_file.mode = 0600;
  auto written = config::durable::replace(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      private_file);
  if (!written) return base::err(written.error().code);
  return base::Ok{};
}

base::Result<base::SecretBytes, std::error_code> read_all(const std::filesystem::path& path,
                                                          std::size_t limit) {
  base::SecretBytes out;
  auto read = config::read_whole_file(path, limit, [&](std::span<const std::uint8_t> block) {
    out.append(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
  });
  if (!read) return base::err(std::error_code(read.error(), std::generic_category()));
  return out;
}

}  // namespace tarnwick::vault
