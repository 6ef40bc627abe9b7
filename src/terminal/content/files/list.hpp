#pragma once

// The rows of the files tab as data: which entries show and in which order, the texts of their
// cells, the crumbs of a path and the range of a Shift click. Pure functions and one cache;
// the tab draws from them and tests read them without a window.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ssh/sftp/sftp.hpp"
#include "terminal/ui/apart.hpp"

namespace tarnwick::content::files::list {

enum class Column : std::uint8_t { Name = 0, Size = 1, Modified = 2, Mode = 3 };

// "512 B", "1.5 KB" ... "2048.0 TB": steps of 1024, one decimal from KB up.
std::string size_text(std::uint64_t bytes);
// The size cell: empty for folder-like entries.
std::string size_cell(const ssh::RemoteEntry& e);
// "rwxr-xr-x" from the nine access bits; the set-id and sticky bits are not shown.
std::string mode_string(std::uint32_t mode);
std::string mode_cell(const std::optional<std::uint32_t>& mode);
// "2024-03-05 14:07" in the computer's time zone; empty without a time or past the calendar.
std::string date(const std::optional<std::uint64_t>& seconds);

// A name as it can be drawn: invalid UTF-8 becomes U+FFFD and control characters their
// visible symbols (a newline reads ␊), so one row is one line and never lies about its bytes.
// Operations keep the entry's own bytes.
std::string shown(std::string_view name);

// The display order of one listing, cached per (listing, column, direction, hidden): the
// names are lower-cased once per listing and a sort runs only when one of the four changed,
// never per paint, click or key.
class Order {
 public:
  // A new listing (or the same folder listed again): every cached order is dropped.
  void reset(const std::vector<ssh::RemoteEntry>* entries);
  // Positions into the entries, in display order.
  const std::vector<std::size_t>& of(Column column, bool ascending, bool show_hidden);
  // For each entry, what the other names of the listing share of its shown name, so that a row
  // cut to its column keeps what tells it from the others; made once per listing.
  const std::vector<ui::apart::Shared>& shared();

 private:
  const std::vector<ssh::RemoteEntry>* entries_ = nullptr;
  std::vector<std::string> lowered_;
  std::vector<ui::apart::Shared> shared_;
  std::vector<std::size_t> order_;
  bool valid_ = false;
  Column column_ = Column::Name;
  bool ascending_ = true;
  bool hidden_ = false;
};

// Whether a name is hidden: not empty and starting with ".".
bool hidden(std::string_view name);

// The rows from the smaller of `clicked` and the anchor's position to the larger, both
// included; none when the anchor is not among `paths` (then the click is no range).
std::optional<std::pair<std::size_t, std::size_t>> shift_range(
    const std::vector<std::string>& paths, std::size_t clicked,
    const std::optional<std::string>& anchor);

struct Crumb {
  std::string label;
  std::string path;
  bool operator==(const Crumb&) const = default;
};
// ("/", "/") and one crumb per non-empty piece of the path, each with the path up to it.
std::vector<Crumb> crumbs(std::string_view path);

}  // namespace tarnwick::content::files::list
