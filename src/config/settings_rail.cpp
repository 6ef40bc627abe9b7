/*
 * Works out which side of the rail an item sits on and in what order, from two stored lists that
 * may be incomplete. A side's list is rebuilt on each call from the stored list, the built-in
 * items, the custom buttons and the caller's extras. Moving an item stores such rebuilt lists
 * back, so items that had just a default place gain a fixed one. Hiding is a separate filter over
 * a finished list.
 */
#include <algorithm>
#include <array>

#include "config/settings.hpp"

namespace tarnwick::config::settings {
namespace {

constexpr std::array<std::string_view, 8> kBuiltIn{"terminal",  "files", "tunnels", "snippets",
                                                   "separator", "web",   "ai",      "info"};

bool contains(const std::vector<std::string>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

Side home_side(std::string_view id) {
  return id == "terminal" || id == "files" || id == "snippets" ? Side::Left : Side::Right;
}

}  // namespace

// The left list is asked first, so an id standing in both counts as left.
Side Rail::side_of(std::string_view id) const {
  if (contains(left, id)) return Side::Left;
  if (contains(right, id)) return Side::Right;
  return home_side(id);
}

std::vector<std::string> Rail::all_on(Side side, const std::vector<std::string>& extra) const {
  std::vector<std::string> out;
  // Repeats collapse to their first place, so the order of the loops below is the order of the
  // result.
  auto offer = [&](std::string_view id) {
    if (side_of(id) == side && !contains(out, id)) out.emplace_back(id);
  };
  for (const auto& id : side == Side::Left ? left : right) offer(id);
  for (auto id : kBuiltIn) offer(id);
  for (const auto& b : buttons) offer(b.rail_id());
  for (const auto& id : extra) offer(id);
  return out;
}

std::vector<std::string> Rail::shown(const std::vector<std::string>& ids) const {
  std::vector<std::string> out;
  for (const auto& id : ids) {
    if (!contains(hidden, id)) out.push_back(id);
  }
  return out;
}

std::vector<std::string> Rail::shown_on(Side side, const std::vector<std::string>& extra) const {
  return shown(all_on(side, extra));
}

const RailButton* Rail::button(std::string_view id) const {
  constexpr std::string_view prefix = "custom:";
  if (id.size() < prefix.size() || id.substr(0, prefix.size()) != prefix) return nullptr;
  std::string_view rest = id.substr(prefix.size());
  for (const auto& b : buttons) {
    if (b.id == rest) return &b;
  }
  return nullptr;
}

void Rail::forget(std::vector<std::string>& ids, std::string_view id) {
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

void Rail::move_to(std::string_view id, Side side, size_t position,
                   const std::vector<std::string>& extra) {
  auto l = all_on(Side::Left, extra);
  auto r = all_on(Side::Right, extra);
  forget(l, id);
  forget(r, id);
  // The position counts in the list without the moved id. One past the end appends: 9 with four
  // items left inserts at index 4.
  auto& target = side == Side::Left ? l : r;
  target.insert(target.begin() + static_cast<std::ptrdiff_t>(std::min(position, target.size())),
                std::string(id));
  left = std::move(l);
  right = std::move(r);
}

void Rail::put_button(RailButton b) {
  for (auto& existing : buttons) {
    if (existing.id == b.id) {
      existing = std::move(b);
      return;
    }
  }
  // Runs before the button joins the buttons; otherwise its id could already be offered here and
  // then be appended a second time.
  right = all_on(Side::Right, {});
  right.push_back(b.rail_id());
  buttons.push_back(std::move(b));
}

std::string Rail::add_separator(Side side) {
  auto ids = all_on(Side::Left, {});
  auto more = all_on(Side::Right, {});
  ids.insert(ids.end(), more.begin(), more.end());
  std::string id;
  // Takes the lowest free number from 2 up: with separator:2 and separator:4 present, the new one
  // is separator:3.
  for (unsigned n = 2;; ++n) {
    id = "separator:" + std::to_string(n);
    if (!contains(ids, id)) break;
  }
  move_to(id, side, all_on(side, {}).size(), {});
  return id;
}

void Rail::remove_button(std::string_view button_id) {
  std::erase_if(buttons, [&](const RailButton& b) { return b.id == button_id; });
  std::string id = "custom:" + std::string(button_id);
  forget(left, id);
  forget(right, id);
  forget(hidden, id);
}

void Rail::remove_separator(std::string_view id) {
  // The built-in "separator" has no colon, so it fails this test and stays.
  if (id.substr(0, 10) != "separator:") return;
  forget(left, id);
  forget(right, id);
  forget(hidden, id);
}

std::vector<std::string> TitleBar::shown(bool mini_mode) const {
  static constexpr std::array<std::string_view, 7> kKnown{
      "portable", "search", "rail-left", "rail-right", "mode", "settings", "lock"};
  std::vector<std::string> out;
  for (const auto& id : mini_mode ? mini : workbench) {
    if (std::find(kKnown.begin(), kKnown.end(), id) != kKnown.end() && !contains(out, id)) {
      out.push_back(id);
    }
  }
  return out;
}

}  // namespace tarnwick::config::settings
