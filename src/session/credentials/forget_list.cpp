/*
 * Reads the stored list of forgotten vault ids and renders such a list back to text. Loading
 * passes the file through a size limit and a UTF-8 check, then splits it into trimmed lines; the
 * set drops duplicates and gives the order in which rendering writes the ids out.
 */
#include "session/credentials/forget_list.hpp"

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "config/read_file.hpp"

namespace tarnwick::session::credentials {

namespace {

std::string trimmed(std::string_view s) {
  constexpr std::string_view ws = " \t\r\n\v\f";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(ws);
  return std::string(s.substr(b, e - b + 1));
}

base::Result<std::string, std::error_code> read_text(const std::filesystem::path& path) {
  auto text = config::read_whole_file(path, 16 * config::kMiB);
  if (!text) return base::err(std::error_code(text.error(), std::generic_category()));
  if (!base::valid_utf8(*text))
    return base::err(std::make_error_code(std::errc::illegal_byte_sequence));
  return std::move(text).value();
}

}  // namespace

base::Result<ForgetList, std::error_code> load_forget(const std::filesystem::path& dir) {
  auto path = dir / kForgetFile;
  auto text = read_text(path);
  if (!text) {
    // Only a file that is absent counts as empty; taking another failure for an empty list would
    // bring forgotten secrets back into use.
    if (text.error() == std::errc::no_such_file_or_directory) return ForgetList{};
    log::error("vault: {} could not be read: {}; saved secrets unused until it can", path.string(),
               text.error().message());
    return base::err(text.error());
  }
  ForgetList ids;
  std::string_view rest = *text;
  while (!rest.empty()) {
    auto nl = rest.find('\n');
    auto line = trimmed(rest.substr(0, nl));
    if (!line.empty()) ids.insert(std::move(line));
    // The last line may lack its line feed. Without this break nl + 1 would wrap to 0 and the loop
    // would never end.
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return ids;
}

std::string render_forget(const ForgetList& ids) {
  std::string out;
  for (const auto& id : ids) out += id + "\n";
  return out;
}

}  // namespace tarnwick::session::credentials
