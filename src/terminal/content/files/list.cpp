/*
 * Formats the details of remote entries as text, sorts and filters a listing, and splits a path
 * into crumbs. Order borrows the vector passed to reset() and works by position in it, so what
 * of() returns indexes the entries, lowered_ and the result of shared() alike. reset() must run
 * again whenever the entries change, because the lower-cased names are built only there. of() and
 * shared() fill their caches on demand and return references to them, which later calls can
 * overwrite.
 */
#include "terminal/content/files/list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "base/peer_text.hpp"
#include "base/utf8.hpp"
#include "config/connection_text.hpp"

namespace tarnwick::content::files::list {

std::string size_text(std::uint64_t bytes) {
  if (bytes < 1024) return fmt::format("{} B", bytes);
  static constexpr const char* units[] = {"KB", "MB", "GB", "TB"};
  double v = static_cast<double>(bytes) / 1024.0;
  std::size_t unit = 0;
  // The bound on unit keeps the index inside units, so values past TB stay in TB. 1572864 bytes
  // start as 1536.0 KB, and one pass makes them 1.5 MB.
  while (v >= 1024.0 && unit + 1 < std::size(units)) {
    v /= 1024.0;
    ++unit;
  }
  return fmt::format("{:.1f} {}", v, units[unit]);
}

std::string size_cell(const ssh::RemoteEntry& e) {
  return e.folder_like() ? std::string() : size_text(e.size);
}

std::string mode_string(std::uint32_t mode) {
  static constexpr char letters[] = "rwxrwxrwx";
  std::string out(9, '-');
  for (int i = 0; i < 9; ++i)
    if (mode & (0400u >> i)) out[static_cast<std::size_t>(i)] = letters[i];
  return out;
}

std::string mode_cell(const std::optional<std::uint32_t>& mode) {
  return mode ? mode_string(*mode) : std::string();
}

std::string date(const std::optional<std::uint64_t>& seconds) {
  if (!seconds) return {};
  // time_t is signed 64-bit here; a value past it is no date.
  if (*seconds > static_cast<std::uint64_t>(std::numeric_limits<std::time_t>::max())) return {};
  const auto t = static_cast<std::time_t>(*seconds);
  std::tm local{};
  if (!::localtime_r(&t, &local)) return {};
  char buf[64];
  const auto n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
  return std::string(buf, n);
}

// Bidirectional controls count among the controls: shown as they are, "invoice_\u202Efdp.sh"
// reads "invoice_hs.pdf".
std::string shown(std::string_view name) { return base::peer_name(name); }

bool hidden(std::string_view name) { return !name.empty() && name.front() == '.'; }

void Order::reset(const std::vector<ssh::RemoteEntry>* entries) {
  entries_ = entries;
  valid_ = false;
  lowered_.clear();
  shared_.clear();
  if (!entries_) return;
  lowered_.reserve(entries_->size());
  // Pushed for hidden entries too, so that lowered_[i] always belongs to entry i.
  for (const auto& e : *entries_) lowered_.push_back(config::text::lower(e.name));
}

namespace {

template <class T>
int three_way(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Absent before present, then by value.
template <class T>
int optional_way(const std::optional<T>& a, const std::optional<T>& b) {
  if (a.has_value() != b.has_value()) return a.has_value() ? 1 : -1;
  return a ? three_way(*a, *b) : 0;
}

}  // namespace

const std::vector<std::size_t>& Order::of(Column column, bool ascending, bool show_hidden) {
  if (valid_ && column == column_ && ascending == ascending_ && show_hidden == hidden_)
    return order_;
  column_ = column;
  ascending_ = ascending;
  hidden_ = show_hidden;
  valid_ = true;
  order_.clear();
  if (!entries_) return order_;
  const auto& es = *entries_;
  order_.reserve(es.size());
  // Asked once per entry here, not in each comparison of the sort.
  std::vector<char> folder(es.size());
  for (std::size_t i = 0; i < es.size(); ++i) {
    folder[i] = es[i].folder_like();
    if (show_hidden || !hidden(es[i].name)) order_.push_back(i);
  }
  auto by_column = [&](std::size_t a, std::size_t b) {
    switch (column) {
      case Column::Name: return lowered_[a].compare(lowered_[b]);
      case Column::Size: return three_way(es[a].size, es[b].size);
      case Column::Modified: return optional_way(es[a].modified, es[b].modified);
      case Column::Mode: return optional_way(es[a].permissions, es[b].permissions);
    }
    return 0;
  };
  // Folder-like entries lead in both directions; ties keep the listing's order (stable).
  std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    if (folder[a] != folder[b]) return folder[a] != 0;
    const int c = by_column(a, b);
    // Descending swaps the test instead of reversing the result, so equal entries stay in listing
    // order and folders stay first.
    return ascending ? c < 0 : c > 0;
  });
  return order_;
}

const std::vector<ui::apart::Shared>& Order::shared() {
  // The size doubles as the "already made" mark: reset() empties shared_, and an empty listing has
  // nothing to make.
  if (!entries_ || shared_.size() == entries_->size()) return shared_;
  std::vector<QString> names;
  names.reserve(entries_->size());
  for (const auto& e : *entries_) names.push_back(QString::fromStdString(shown(e.name)));
  shared_ = ui::apart::shared(names);
  return shared_;
}

// `clicked` is not checked against `paths`. With the anchor at position 5 and a click on 2, the
// result is {2, 5}; a click on the anchor itself gives {5, 5}.
std::optional<std::pair<std::size_t, std::size_t>> shift_range(
    const std::vector<std::string>& paths, std::size_t clicked,
    const std::optional<std::string>& anchor) {
  if (!anchor) return std::nullopt;
  auto it = std::find(paths.begin(), paths.end(), *anchor);
  if (it == paths.end()) return std::nullopt;
  const auto j = static_cast<std::size_t>(it - paths.begin());
  return std::pair{std::min(clicked, j), std::max(clicked, j)};
}

std::vector<Crumb> crumbs(std::string_view path) {
  std::vector<Crumb> out{{"/", "/"}};
  std::string acc;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    auto slash = path.find('/', pos);
    if (slash == std::string_view::npos) slash = path.size();
    auto piece = path.substr(pos, slash - pos);
    // Skipping empty pieces absorbs leading, doubled and trailing slashes: "/var//log/" gives "/",
    // "/var" and "/var/log".
    if (!piece.empty()) {
      acc += '/';
      acc += piece;
      out.push_back({std::string(piece), acc});
    }
    // After the last piece this is path.size() + 1, which ends the loop.
    pos = slash + 1;
  }
  return out;
}

}  // namespace tarnwick::content::files::list
