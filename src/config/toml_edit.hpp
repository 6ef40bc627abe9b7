#pragma once

// A TOML document edited in place: keys are set, added and removed by splicing the text, so
// every other byte (comments, blank lines, order, quoting, spacing) stays as the user wrote it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::config::toml_edit {

using Path = std::vector<std::string>;

class Document {
 public:
  // None when the text is not TOML this editor can follow (callers parse it beforehand, so this
  // is a second line of defence).
  static std::optional<Document> parse(std::string text);

  const std::string& text() const { return text_; }

  enum class Put { Done, Blocked };
  // Sets the key at `path` to `value` (plain TOML value text). An existing value keeps what
  // surrounds it; a trailing comment keeps its column when the new value fits. A missing key is
  // added at the end of its table, which is created (with its header only) when missing.
  // Blocked: the path runs into a value that is not a table, or names a table.
  Put put(const Path& path, std::string_view value);
  // Removes the key with its line (or its member of an inline table). False when absent.
  bool remove(const Path& path);
  bool contains(const Path& path) const;

 private:
  explicit Document(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

// The number of characters (code points) of a text, as TOML columns count them.
size_t width(std::string_view text);

}  // namespace tarnwick::config::toml_edit
