#pragma once

// The snippet library: named commands in named groups, kept in snippets.toml in the data
// directory, with the edits the program makes to it. Plain data without observers; the
// application's one library owns a value, edits it and saves it after every change.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "config/error.hpp"
#include "config/three_way.hpp"

namespace tarnwick::config::snippets {

struct Snippet {
  std::uint64_t id = 0;
  std::string name;
  // Sent to a terminal as it stands, after its placeholders are filled in; may span lines.
  std::string command;
  std::string note;  // empty: none
  bool auto_run = false;
  bool operator==(const Snippet&) const = default;
};

struct SnippetGroup {
  std::uint64_t id = 0;
  std::string name;
  std::vector<Snippet> snippets;  // TOML key `snippet`
  bool operator==(const SnippetGroup&) const = default;
};

struct Snippets {
  static constexpr const char* kFileName = "snippets.toml";
  // A library of hand-written commands is small; a bigger file is refused rather than read.
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

  // Read and written back, never compared: a newer number loads like any other.
  std::uint32_t version = 1;
  std::vector<SnippetGroup> groups;  // TOML key `group`

  bool operator==(const Snippets&) const = default;

  // The names of the example library, in the interface language of the moment.
  struct ExampleNames {
    std::string group, disk, memory, log;
  };

  static std::filesystem::path path(const std::filesystem::path& dir);
  // The library in `dir`, or the examples named by `names` (asked only then) while there is no
  // file. Nothing is written either way.
  static base::Result<Snippets, Error> load_or(const std::filesystem::path& dir,
                                               const std::function<ExampleNames()>& names);
  static Snippets examples(const ExampleNames& names);
  // The text of a file: strict, the first problem fails with its line.
  static base::Result<Snippets, Error> parse(std::string_view text);
  // The whole file as written: the fixed header, then the document in the fixed layout.
  base::Result<std::string, Error> render() const;
  // Creates `dir` (private) when missing and replaces the file whole.
  base::Result<void, Error> save(const std::filesystem::path& dir) const;
  // `ours` joined with `theirs`, the file as changed outside since the program held `base`
  // (three_way.hpp). A group one side deleted while the other put a snippet in it stays.
  static three_way::Merged<Snippets> merge(const Snippets& base, const Snippets& ours,
                                           const Snippets& theirs);

  struct Found {
    const Snippet& snippet;
    const SnippetGroup& group;
  };
  // The first snippet with the id, groups and snippets in order, with the group holding it.
  std::optional<Found> find(std::uint64_t snippet_id) const;
  const SnippetGroup* group(std::uint64_t group_id) const;
  // One more than the largest snippet id anywhere; 1 for a library without snippets.
  std::uint64_t next_snippet_id() const;
  // Appends an empty group; its id is one more than the largest group id (1 for the first).
  std::uint64_t add_group(std::string name);
  void rename_group(std::uint64_t group_id, std::string name);
  // Every group with the id, with its snippets.
  void remove_group(std::uint64_t group_id);
  // Every snippet with the id, in every group.
  void remove(std::uint64_t snippet_id);
  // Stores `snippet` in the group: in its own place when the group holds it already, else at
  // the end, taken out of any other group. A group id no group has changes nothing.
  void put(std::uint64_t group_id, Snippet snippet);
};

// An id seen a second time in file order, group or snippet (a block copied by hand), gets a new
// one above the largest of its kind, so that each snippet and group can be told apart again.
// Returns how many ids were changed.
std::size_t mend_repeated_ids(Snippets& library);

}  // namespace tarnwick::config::snippets

namespace tarnwick::config {
using snippets::Snippet;
using snippets::SnippetGroup;
using snippets::Snippets;
}  // namespace tarnwick::config
