#pragma once

// The Toolbars & title bar page's rules: the rows each rail shows, what a drop does, the web
// button form, Restore defaults, and the title-bar lists. Plain functions of the rail settings,
// so a drop is the same whether a pointer or a test makes it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.hpp"
#include "terminal/rail/rail.hpp"

namespace tarnwick::settings::rail_page {

using config::settings::Rail;
using config::settings::Side;
using config::settings::TitleBar;

// One row of a rail card. `position` counts the entries that give no row too, so a drop on the
// row lands where the row stands in the stored list.
struct Row {
  std::string id;
  std::string label;
  std::optional<std::string> subtitle;
  std::string icon;  // "min" for a separator, which draws a line
  bool separator = false;
  bool custom = false;    // edit and delete tools
  bool numbered = false;  // a separator the user added: a delete tool
  bool hidden = false;
  std::size_t position = 0;
};

std::vector<Row> rows(const Rail& r, Side side, const std::vector<rail::Manifest>& manifests,
                      const std::vector<std::string>& tool_ids);
// The row switch: the first occurrence goes, or one is appended.
void toggle_hidden(Rail& r, const std::string& id);
// The default layout with the user's buttons given back at the end of the right rail.
void restore_defaults(Rail& r);

// A dragged item dropped on a row, or elsewhere on a card (the end of that rail).
void drop_on_row(Rail& r, const std::string& id, Side side, std::size_t position,
                 const std::vector<std::string>& tool_ids);
void drop_on_card(Rail& r, const std::string& id, Side side,
                  const std::vector<std::string>& tool_ids);

struct RailForm {
  std::string icon = "globe";
  std::optional<std::string> editing;  // the button's id
  std::string name;
  std::string url;
  bool missing = false;
};
RailForm form_of(const std::optional<config::settings::RailButton>& button);
// "b" and the clock's nanoseconds (low 48 bits) in hex; the next free one when that is taken.
std::string new_button_id(const Rail& r, std::uint64_t nanos);
// False (and `missing` set) when the name or the address is blank.
bool save_form(RailForm& form, Rail& r, std::uint64_t nanos);

enum class TitleList : std::uint8_t { Workbench, Mini };
struct TitleRow {
  std::string id;
  bool on = false;
};
// The shown items in list order, then the others in the known order.
std::vector<TitleRow> title_rows(const TitleBar& t, TitleList list);
void toggle_title_item(TitleBar& t, TitleList list, const std::string& id);
void move_title_item(TitleBar& t, TitleList list, const std::string& id, std::size_t index);

}  // namespace tarnwick::settings::rail_page
