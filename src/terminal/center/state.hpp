#pragma once

// The connection centre's state apart from its widgets: the filter, what a refresh derives from
// the catalogue (the matching rows by index, the title, the counts, which body shows) and the
// two toolbar menus with their reopen guard.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/connections.hpp"
#include "terminal/center/center_event.hpp"
#include "terminal/center/texts.hpp"

namespace tarnwick::center {

// The placeholder of the search box in that filter.
std::string search_placeholder(const Filter& f);

struct SidebarEntry {
  Filter filter;
  std::string label;
  std::size_t count = 0;
  bool active = false;
};

enum class Body : std::uint8_t {
  Welcome,           // no saved connection at all
  NoMatch,           // the search or group left nothing
  Connections,       // the connections table
  CredentialsEmpty,  // no login credential at all
  CredentialsTable,  // the credentials table
};

// One refresh of the view over the catalogue; `rows` index `connections` or `credentials` of the
// catalogue it was made from, in catalogue order.
struct Frame {
  std::string title;
  std::size_t count = 0;  // beside the title
  bool search_shown = false;
  Body body = Body::Welcome;
  std::vector<std::size_t> rows;
  Columns columns;
  std::string new_group;             // what "New connection" fills in
  std::vector<SidebarEntry> groups;  // All, each group, Ungrouped when it applies
  bool credentials_active = false;
  std::size_t connections = 0, credentials = 0;
};

class State {
 public:
  const Filter& filter() const { return filter_; }
  // Makes `f` the filter; true when the search placeholder changes with it.
  bool select(Filter f);
  // Derives the frame; a group that is gone from the catalogue falls back to All here.
  Frame refresh(const config::Connections& catalogue, std::string_view search, float width);

 private:
  Filter filter_ = All{};
};

// A toolbar menu's open state. A press outside the open menu closes it and records when; the
// click on the toggle that follows such a press within 300 ms leaves it closed, so a click on
// the toggle of an open menu closes it rather than opening it again.
class MenuToggle {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kReopenAfter{300};

  explicit MenuToggle(Clock clock = {});
  bool open() const { return open_; }
  void click();
  void closed_outside();
  // An entry was chosen: closed without recording the instant. The menu closes itself before
  // the entry's action runs, which looks like a close from outside; that record is taken back.
  void chosen();

 private:
  Clock clock_;
  bool open_ = false;
  std::optional<std::chrono::steady_clock::time_point> closed_at_, before_;
};

}  // namespace tarnwick::center
