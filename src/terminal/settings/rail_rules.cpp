/*
 * Turns the stored tool rail and title bar into the rows a settings page lists, and applies what
 * the user does to those rows. The functions hold no state and touch no widget: a caller passes a
 * `Rail` or `TitleBar`, a change is made in place, and the next call to `rows` or `title_rows`
 * reads it back. Ids tie the two directions together, while positions are indices into the list
 * that `all_on` or `shown` gives at that moment. The button form goes its own way, from `form_of`
 * through the user's typing to `save_form`, which picks an id for a new button.
 */
#include <QString>
#include <algorithm>
#include <array>
#include <cstdio>

#include "i18n/i18n.hpp"
#include "terminal/settings/rail.hpp"

namespace tarnwick::settings::rail_page {

namespace {

using K = i18n::Key;

bool listed(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A name outside TOOL_ICONS becomes "globe", so a manifest or a saved button may name anything.
std::string shown_icon(std::string_view name) {
  const auto& icons = rail::TOOL_ICONS;
  return std::find(icons.begin(), icons.end(), name) != icons.end() ? std::string(name) : "globe";
}

std::string trimmed(const std::string& s) {
  return QString::fromStdString(s).trimmed().toStdString();
}

// The built-in tools name their label by message id; the ids are kept in byte order.
std::string message(std::string_view id) {
  // The index found in KEYS is cast straight to K, so the enum must list its values in the order
  // of KEYS. An id that is not there is shown as it stands.
  const auto& keys = i18n::KEYS;
  auto it = std::lower_bound(keys.begin(), keys.end(), id);
  if (it == keys.end() || *it != id) return std::string(id);
  return std::string(i18n::t(static_cast<K>(it - keys.begin())));
}

// This order is also the one in which `title_rows` lists the items that are off.
constexpr std::array<std::string_view, 7> kTitleItems{
    "portable", "search", "rail-left", "rail-right", "mode", "settings", "lock"};

std::vector<std::string>& list_of(TitleBar& t, TitleList list) {
  return list == TitleList::Mini ? t.mini : t.workbench;
}

}  // namespace

// `position` is the index in `all_on`, taken before ids without a row are skipped. With an unknown
// id in the middle of three, the two rows get positions 0 and 2, which still fit the full list.
std::vector<Row> rows(const Rail& r, Side side, const std::vector<rail::Manifest>& manifests,
                      const std::vector<std::string>& tool_ids) {
  std::vector<Row> out;
  const auto items = r.all_on(side, tool_ids);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& id = items[i];
    Row row;
    row.id = id;
    row.position = i;
    row.hidden = listed(r.hidden, id);
    if (const auto* b = rail::builtin(id)) {
      row.label = message(b->label);
      row.icon = std::string(b->icon);
      row.separator = id == "separator";
      if (b->inert) row.subtitle = std::string(i18n::t(K::settings_rail_reserved));
    } else if (config::settings::is_separator(id)) {
      row.label = std::string(i18n::t(K::rail_separator));
      row.icon = "min";
      row.separator = true;
      row.numbered = true;
    } else if (id.starts_with("ext:")) {
      auto m = std::find_if(manifests.begin(), manifests.end(),
                            [&](const rail::Manifest& x) { return "ext:" + x.id == id; });
      // An extension without a manifest gets no row, but its id stays in the rail.
      if (m == manifests.end()) continue;
      row.label = m->name;
      row.subtitle = std::string(i18n::t(K::settings_rail_extension));
      row.icon = shown_icon(m->icon);
    } else if (const auto* b = r.button(id)) {
      row.label = b->label;
      row.subtitle = i18n::tf(K::settings_rail_opens, {{"url", b->url}});
      row.icon = shown_icon(b->icon);
      row.custom = true;
    } else {
      continue;
    }
    out.push_back(std::move(row));
  }
  return out;
}

void toggle_hidden(Rail& r, const std::string& id) {
  auto it = std::find(r.hidden.begin(), r.hidden.end(), id);
  if (it != r.hidden.end()) {
    r.hidden.erase(it);
  } else {
    r.hidden.push_back(id);
  }
}

// The buttons are moved out first because assigning a fresh Rail would destroy them. Hidden marks
// and the order of the rail are not carried over.
void restore_defaults(Rail& r) {
  auto buttons = std::move(r.buttons);
  r = Rail{};
  for (auto& b : buttons) r.put_button(std::move(b));
}

void drop_on_row(Rail& r, const std::string& id, Side side, std::size_t position,
                 const std::vector<std::string>& tool_ids) {
  r.move_to(id, side, position, tool_ids);
}

// The index is the side's present length, which counts `id` itself when it is already there: on a
// side of three items it is 3.
void drop_on_card(Rail& r, const std::string& id, Side side,
                  const std::vector<std::string>& tool_ids) {
  r.move_to(id, side, r.all_on(side, tool_ids).size(), tool_ids);
}

RailForm form_of(const std::optional<config::settings::RailButton>& button) {
  RailForm f;
  if (button) {
    f.icon = button->icon;
    f.editing = button->id;
    f.name = button->label;
    f.url = button->url;
  }
  return f;
}

// The id is "b" and up to 12 hex digits, since 48 bits are kept: 0x1f gives "b1f", or "b20" if
// that is taken. With the closing zero that is at most 14 bytes of `buf`.
std::string new_button_id(const Rail& r, std::uint64_t nanos) {
  constexpr std::uint64_t mask = (std::uint64_t{1} << 48) - 1;
  std::uint64_t n = nanos & mask;
  auto id_of = [](std::uint64_t v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "b%llx", static_cast<unsigned long long>(v));
    return std::string(buf);
  };
  // A clock set back can hand out an id again; saving under it would overwrite that button.
  while (r.button(config::settings::RailButton{.id = id_of(n)}.rail_id())) n = (n + 1) & mask;
  return id_of(n);
}

// Blank fields after trimming leave the rail untouched and set `missing`. An edit keeps the
// button's id, while a new button gets one here.
bool save_form(RailForm& form, Rail& r, std::uint64_t nanos) {
  const std::string name = trimmed(form.name);
  const std::string url = trimmed(form.url);
  if (name.empty() || url.empty()) {
    form.missing = true;
    return false;
  }
  r.put_button(config::settings::RailButton{
      .id = form.editing ? *form.editing : new_button_id(r, nanos),
      .icon = form.icon,
      .label = name,
      .url = url,
  });
  return true;
}

// With "mode" and "search" shown, those two come first and in that order, followed by the other
// five as off.
std::vector<TitleRow> title_rows(const TitleBar& t, TitleList list) {
  std::vector<TitleRow> out;
  const auto on = t.shown(list == TitleList::Mini);
  for (const auto& id : on) out.push_back({id, true});
  for (auto id : kTitleItems) {
    if (!listed(on, id)) out.push_back({std::string(id), false});
  }
  return out;
}

void toggle_title_item(TitleBar& t, TitleList list, const std::string& id) {
  auto& ids = list_of(t, list);
  if (listed(ids, id)) {
    std::erase(ids, id);
  } else {
    ids.push_back(id);
  }
}

// `index` counts places after `id` has been taken out: moving a to 1 in a, b, c gives b, a, c. A
// larger index means the end, and an item that was off is switched on. The stored list is replaced
// by the shown one.
void move_title_item(TitleBar& t, TitleList list, const std::string& id, std::size_t index) {
  auto on = t.shown(list == TitleList::Mini);
  std::erase(on, id);
  on.insert(on.begin() + static_cast<std::ptrdiff_t>(std::min(index, on.size())), id);
  list_of(t, list) = std::move(on);
}

}  // namespace tarnwick::settings::rail_page
