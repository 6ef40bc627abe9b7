/*
 * Derives what the centre shows from the catalogue, the search text and the width, and keeps the
 * open state of a toolbar menu. A refresh first settles the filter, then counts the sidebar's
 * entries, then collects the matching rows and picks the body from them. Only the filter outlives
 * a refresh, so the row indices hold just until the catalogue changes. The menu part relies on the
 * order of its calls: a close from outside may be followed by a choice that undoes its record.
 */
#include "terminal/center/state.hpp"

#include <algorithm>

#include "i18n/i18n.hpp"

namespace tarnwick::center {

using Key = i18n::Key;

std::string search_placeholder(const Filter& f) {
  return std::string(
      i18n::t(std::holds_alternative<Credentials>(f) ? Key::cred_search : Key::center_search));
}

bool State::select(Filter f) {
  const bool was = std::holds_alternative<Credentials>(filter_);
  const bool is = std::holds_alternative<Credentials>(f);
  filter_ = std::move(f);
  return was != is;
}

Frame State::refresh(const config::Connections& catalogue, std::string_view search, float width) {
  Frame f;
  f.connections = catalogue.connections.size();
  f.credentials = catalogue.credentials.size();
  f.columns = columns_for(width);

  std::optional<std::string> restriction;
  if (const auto* g = std::get_if<Group>(&filter_)) {
    // An empty name means the ungrouped connections, which have no entry in `groups` to look for.
    if (g->name.empty() || std::ranges::find(catalogue.groups, g->name) != catalogue.groups.end()) {
      restriction = g->name;
    } else {
      // This has to happen before the entries are built, because their active marks compare with
      // filter_.
      filter_ = All{};
    }
  }

  // The sidebar's entries with their counts, one pass over the connections.
  std::vector<std::size_t> per_group(catalogue.groups.size(), 0);
  std::size_t ungrouped = 0;
  for (const auto& c : catalogue.connections) {
    if (c.group.empty()) {
      ++ungrouped;
      continue;
    }
    for (std::size_t i = 0; i < catalogue.groups.size(); ++i) {
      if (catalogue.groups[i] == c.group) ++per_group[i];
    }
  }
  auto entry = [&](Filter filter, std::string label, std::size_t count) {
    // Compared before the push moves `filter` away, which could leave a group's name empty.
    const bool active = filter == filter_;
    f.groups.push_back({std::move(filter), std::move(label), count, active});
  };
  entry(All{}, std::string(i18n::t(Key::center_all)), f.connections);
  for (std::size_t i = 0; i < catalogue.groups.size(); ++i) {
    entry(Group{catalogue.groups[i]}, catalogue.groups[i], per_group[i]);
  }
  if (!catalogue.groups.empty() && ungrouped > 0) {
    entry(Group{""}, std::string(i18n::t(Key::center_ungrouped)), ungrouped);
  }
  f.credentials_active = std::holds_alternative<Credentials>(filter_);

  if (f.credentials_active) {
    f.title = std::string(i18n::t(Key::cred_title));
    // The count is of all credentials whatever the search, unlike the connections' count, which is
    // of the matches.
    f.count = f.credentials;
    f.search_shown = f.credentials > 0 || f.connections > 0;
    const std::string query = credential_query(search);
    for (std::size_t i = 0; i < catalogue.credentials.size(); ++i) {
      if (credential_matches(catalogue.credentials[i], query)) f.rows.push_back(i);
    }
    f.body = f.credentials == 0 ? Body::CredentialsEmpty
             : f.rows.empty()   ? Body::NoMatch
                                : Body::CredentialsTable;
    return f;
  }

  if (const auto* g = std::get_if<Group>(&filter_)) {
    f.title = g->name.empty() ? std::string(i18n::t(Key::center_ungrouped)) : g->name;
    f.new_group = g->name;
  } else {
    f.title = std::string(i18n::t(Key::center_all));
  }
  // Indices straight from the lazy search: nothing of the catalogue is copied.
  const auto* first = catalogue.connections.data();
  for (const auto& c : catalogue.search(restriction, search)) {
    // This needs references into the vector itself: the distance from its first element is the
    // index. With alpha, beta and alps, "alp" gives 0 and 2.
    f.rows.push_back(static_cast<std::size_t>(&c - first));
  }
  f.count = f.rows.size();
  f.search_shown = f.connections > 0;
  // An empty catalogue has no rows either, so Welcome is tested before NoMatch.
  f.body = f.connections == 0 ? Body::Welcome : f.rows.empty() ? Body::NoMatch : Body::Connections;
  return f;
}

MenuToggle::MenuToggle(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {}

void MenuToggle::click() {
  if (open_) {
    open_ = false;
    return;
  }
  // Closed at 1000 s, a click 299 ms later is ignored and one at 300 ms opens. An ignored click
  // leaves closed_at_ alone, so the wait does not start over.
  open_ = !closed_at_ || clock_() - *closed_at_ >= kReopenAfter;
}

void MenuToggle::closed_outside() {
  // Saved before closed_at_ is overwritten, so that `chosen` can put it back.
  before_ = closed_at_;
  open_ = false;
  closed_at_ = clock_();
}

void MenuToggle::chosen() {
  // Already closed means `closed_outside` ran first and its record goes; while still open, nothing
  // was recorded for this close.
  if (!open_) closed_at_ = before_;
  open_ = false;
}

}  // namespace tarnwick::center
