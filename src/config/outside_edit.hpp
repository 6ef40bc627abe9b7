#pragma once

// A file of the program's own that the user may also edit while the program runs (with an
// editor, a sync tool, a second copy of the file put in place). The program remembers what it
// last read or wrote; before it writes, what is there now is read again, and when it differs
// the program's own changes are applied to it, so nothing made outside is lost without a word.
//
// `T` is a whole file's value with `static Result<T, Error> parse(std::string_view)`,
// `Result<std::string, Error> render() const`, equality, and
// `static three_way::Merged<T> merge(const T& base, const T& ours, const T& theirs)`.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "config/durable.hpp"
#include "config/error.hpp"
#include "config/location.hpp"
#include "config/three_way.hpp"

namespace tarnwick::config::outside {

// What the program last read from the file or wrote to it.
template <class T>
struct Synced {
  T base;
  std::optional<std::string> bytes;  // none: there was no file
};

// What bringing in the file's present state did.
struct Pulled {
  bool changed = false;                // the file held something else than the program knew
  std::vector<std::string> clashes;    // records changed both here and there: ours was kept
  std::vector<three_way::Move> moved;  // our new records that took another id

  // The id record `id` of `list` has now.
  std::uint64_t now_id(std::string_view list, std::uint64_t id) const {
    for (const auto& m : moved) {
      if (m.list == list && m.was == id) return m.now;
    }
    return id;
  }
};

// The file's bytes now, none when it does not exist; a file that cannot be read, is not UTF-8
// text or is larger than `limit` is an error.
base::Result<std::optional<std::string>, Error> read_now(const std::filesystem::path& file,
                                                         std::size_t limit);

// The file as it is, or `missing` (never written here) when there is none.
template <class T>
base::Result<Synced<T>, Error> load(const std::filesystem::path& file, std::size_t limit,
                                    T missing) {
  auto now = read_now(file, limit);
  if (!now) return base::err(std::move(now).error());
  if (!*now) return Synced<T>{std::move(missing), std::nullopt};
  auto parsed = T::parse(**now);
  if (!parsed) return base::err(std::move(parsed).error());
  return Synced<T>{std::move(*parsed), std::move(*now)};
}

// Brings what the file holds now into `ours`. A file gone since counts as unchanged: the next
// write puts the program's value back whole. A file that does not read now changes nothing and
// is the error.
template <class T>
base::Result<Pulled, Error> pull(Synced<T>& synced, T& ours, const std::filesystem::path& file,
                                 std::size_t limit) {
  auto now = read_now(file, limit);
  if (!now) return base::err(std::move(now).error());
  if (!*now || *now == synced.bytes) return Pulled{};
  auto theirs = T::parse(**now);
  if (!theirs) return base::err(std::move(theirs).error());
  Pulled pulled{true, {}};
  // Only comments or layout differ when the values are equal: ours stays as it is.
  if (!(*theirs == synced.base)) {
    auto merged = T::merge(synced.base, ours, *theirs);
    ours = std::move(merged.value);
    pulled.clashes = std::move(merged.clashes);
    pulled.moved = std::move(merged.moved);
  }
  synced = Synced<T>{std::move(*theirs), std::move(*now)};
  return pulled;
}

// Writes `ours` after bringing in what changed outside (`ours` then holds both). Nothing is
// written while the file does not read; a failed write leaves `synced` and `ours` as they were,
// so the next attempt brings the outside changes in again.
template <class T>
base::Result<Pulled, Error> push(Synced<T>& synced, T& ours, const std::filesystem::path& file,
                                 std::size_t limit) {
  Synced<T> next = synced;
  T joined = ours;
  auto pulled = pull(next, joined, file, limit);
  if (!pulled) return pulled;
  if (auto made = location::make_private_dirs(file.parent_path()); !made)
    return base::err(Error::from_io(made.error()));
  auto text = joined.render();
  if (!text) return base::err(std::move(text).error());
  if (auto written = durable::replace(file, *text); !written)
    return base::err(Error::from_io(written.error()));
  synced = Synced<T>{joined, std::move(*text)};
  ours = std::move(joined);
  return pulled;
}

}  // namespace tarnwick::config::outside
