/*
 * Keeps the recent direct connections in memory and moves them to and from a TOML file. Loading
 * accepts the file as a whole or not at all, and a refusal sets a flag that makes every later save
 * of that object fail before it touches the disk. Saving checks each entry while building the full
 * text, then replaces the file in one step, so a refused entry leaves the old file alone.
 */
#include "config/quick_connect_recent.hpp"

#include <toml++/toml.h>
#include <limits>
#include <optional>

#include "config/catalogue_io.hpp"
#include "config/connection_text.hpp"
#include "config/durable.hpp"
#include "config/location.hpp"
#include "config/toml_parse.hpp"
#include "config/toml_text.hpp"
#include "config/utf8.hpp"

namespace tarnwick::config {
namespace {

constexpr const char* kHeader =
    "# 快速连接中最近的直接连接，由程序维护。不包含密码。\n"
    "# Recent direct connections from quick connect, maintained by Tarnwick Terminal. No "
    "passwords.\n"
    "\n";

// No value means the text was refused; an empty list is a valid result. One malformed entry
// refuses the whole list, because keeping the others would let the next save drop it from the
// file.
std::optional<std::vector<RecentEntry>> read_entries(std::string_view text) {
  toml::table doc;
  try {
    doc = toml_read::parse(text);
  } catch (const toml::parse_error&) {
    return std::nullopt;
  }
  std::vector<RecentEntry> out;
  const toml::node* list = doc.get("recent");
  if (!list) return out;
  const toml::array* a = list->as_array();
  if (!a) return std::nullopt;
  for (const auto& e : *a) {
    const toml::table* t = e.as_table();
    if (!t) return std::nullopt;
    const auto* text_value = t->get_as<std::string>("text");
    const auto* at = t->get_as<int64_t>("at");
    // TOML integers are signed, so a negative time is refused before the cast would turn -1 into a
    // huge unsigned number.
    if (!text_value || !at || at->get() < 0) return std::nullopt;
    out.push_back(RecentEntry{text_value->get(), static_cast<uint64_t>(at->get())});
  }
  return out;
}

}  // namespace

Recent Recent::load(const std::filesystem::path& dir) {
  Recent r;
  auto bytes = catalogue_io::read_file(dir / kFileName);
  if (!bytes) {
    // A missing file is the normal first start and leaves saving allowed.
    r.file_unreadable = !catalogue_io::is_missing(bytes.error());
    return r;
  }
  std::optional<std::vector<RecentEntry>> entries;
  if (valid_utf8(*bytes)) entries = read_entries(*bytes);
  if (!entries) {
    r.file_unreadable = true;
    return r;
  }
  r.recent = std::move(*entries);
  return r;
}

base::Result<void, IoError> Recent::save(const std::filesystem::path& dir) const {
  if (file_unreadable) {
    return base::err(IoError::invalid_input(
        "not saved, the file could not be read at start and is left as it is"));
  }
  if (auto made = location::make_private_dirs(dir); !made) return base::err(made.error());
  std::string out = kHeader;
  if (recent.empty()) out += "recent = []\n";
  for (size_t i = 0; i < recent.size(); ++i) {
    const auto& e = recent[i];
    // The counterpart of the sign check on reading: larger values have no TOML integer form.
    if (e.at > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return base::err(IoError::invalid_input("integer " + std::to_string(e.at) +
                                              " is out of range for a TOML integer"));
    }
    if (!valid_utf8(e.text)) {
      return base::err(IoError::invalid_input("text for key `text` is not valid UTF-8"));
    }
    if (i) out += "\n";
    out +=
        "[[recent]]\ntext = " + toml_text::quote(e.text) + "\nat = " + std::to_string(e.at) + "\n";
  }
  return durable::replace(dir / kFileName, out);
}

void Recent::add(std::string text, uint64_t at) {
  // Has to run before the insert, which moves `text` away.
  std::erase_if(recent, [&](const RecentEntry& e) { return text::ascii_iequal(e.text, text); });
  recent.insert(recent.begin(), RecentEntry{std::move(text), at});
  // Drops from the old end: an eleventh entry pushes out the last, and a list of 14 read from the
  // file shrinks to 10 here.
  if (recent.size() > kKeep) recent.resize(kKeep);
}

void Recent::remove(std::string_view text) {
  std::erase_if(recent, [&](const RecentEntry& e) { return e.text == text; });
}

}  // namespace tarnwick::config
