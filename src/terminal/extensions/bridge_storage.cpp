// "storage.get" and "storage.set": one small JSON object per extension in
// "extension-data/{id}.json", read afresh at every call so every bridge of the extension sees
// the same data.

#include <fmt/format.h>

#include <system_error>

#include "base/json_depth.hpp"
#include "base/utf8.hpp"
#include "config/durable.hpp"
#include "config/location.hpp"
#include "config/read_file.hpp"
#include "terminal/extensions/bridge.hpp"

namespace tarnwick::extensions::bridge {

namespace {

using Fail = base::Err<std::string>;
using ordered = nlohmann::ordered_json;

// Starts every refusal made by load with the same words. They promise that the file stays as it
// is, which holds because storage_set returns on a failed load before it writes.
std::string unreadable(std::string_view why) {
  return fmt::format("its saved data could not be read (left as it is): {}", why);
}

// The stored object with its keys in file order.
base::Result<ordered, std::string> load(const std::filesystem::path& file) {
  // Read no further than a file this store could have written.
  auto bytes = config::read_whole_file(file, MAX_STORAGE);
  if (!bytes) {
    // No file yet counts as an empty object, so a first get answers null and a first set starts a
    // new file. Other read errors are refused, since treating them as empty would let the next set
    // overwrite the old data.
    if (bytes.error() == ENOENT) return ordered::object();
    return Fail{unreadable(config::read_error_text(bytes.error()))};
  }
  if (!base::valid_utf8(*bytes)) return Fail{unreadable("it is not UTF-8 text")};
  // Measured on the raw bytes, before anything is parsed: dump() recurses once per level, so a
  // very deep value would exhaust the stack.
  if (base::json_deeper_than(*bytes))
    return Fail{unreadable(fmt::format("it is nested deeper than {} levels", base::kMaxJsonDepth))};
  // With exceptions switched off, bad JSON comes back as a discarded value.
  ordered j = ordered::parse(*bytes, nullptr, false);
  if (j.is_discarded()) return Fail{unreadable("it is not valid JSON")};
  if (!j.is_object()) return Fail{unreadable("it does not hold a JSON object")};
  return j;
}

// The result refers into `params` or to the static null, so it must not outlive `params`. A
// missing parameter and an explicit null look alike to the caller.
const json& param(const json& params, const char* key) {
  static const json none;
  if (!params.is_object()) return none;
  auto it = params.find(key);
  return it == params.end() ? none : *it;
}

}  // namespace

// The round trip through text turns the ordered object into plain json, which sorts its keys.
base::Result<json, std::string> Bridge::storage() const {
  auto stored = load(config::extensions::data_file(env_.data_dir, manifest_.id));
  if (!stored) return Fail{stored.error()};
  return json::parse(stored->dump());
}

Answer Bridge::storage_get(const json& params) const {
  auto stored = load(config::extensions::data_file(env_.data_dir, manifest_.id));
  if (!stored) return Answer::error(stored.error());
  const json& key = param(params, "key");
  // A key that is not text is looked up as the empty name instead of being refused, unlike in
  // storage_set.
  const std::string name = key.is_string() ? key.get<std::string>() : std::string();
  auto it = stored->find(name);
  if (it == stored->end()) return Answer::value(nullptr);
  return Answer::value(json::parse(it->dump()));
}

// Loads the whole object, changes one key and writes it all back. A missing value is stored as
// null, and an existing key keeps its place in the file.
Answer Bridge::storage_set(const json& params) const {
  const json& key = param(params, "key");
  if (!key.is_string()) return Answer::error("key is missing");
  const auto file = config::extensions::data_file(env_.data_dir, manifest_.id);
  auto stored = load(file);
  if (!stored) return Answer::error(stored.error());
  (*stored)[key.get<std::string>()] = ordered::parse(param(params, "value").dump());
  if (auto made = config::location::make_private_dirs(file.parent_path()); !made)
    return Answer::error(made.error().text());
  const std::string text = stored->dump(2);
  // Measured on the indented text that would be written, and before the replace, so a refused
  // value leaves the old file untouched.
  if (text.size() > MAX_STORAGE) return Answer::error("storage is limited to 1 MB");
  if (auto written = config::durable::replace(file, text); !written)
    return Answer::error(written.error().text());
  return Answer::value(nullptr);
}

}  // namespace tarnwick::extensions::bridge
