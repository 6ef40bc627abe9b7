/*
 * Resolves, edits and transfers the colours of toolbar icons, working on a settings copy that the
 * caller passes in. The rails supply the list of tools, and one colour lookup with fallbacks feeds
 * the editor, the export and the check for unchanged colours. Typed text and picked colours meet
 * in one write path, which updates the settings and then refreshes the control the user did not
 * touch. Changing the mode, resetting or importing alters the settings first and then points the
 * editor again, because the editor shows whatever the settings resolve to at that moment.
 */
#include "terminal/settings/icon_colors.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include <QLineEdit>

#include "config/durable.hpp"
#include "config/read_file.hpp"
#include "config/utf8.hpp"
#include "i18n/i18n.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/schemes/colors.hpp"
#include "terminal/ui/color_picker.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::settings {

namespace {

using config::settings::IconColor;
using K = i18n::Key;

// The translated text of a message id such as "rail-files"; the id itself when unknown.
std::string message(std::string_view id) {
  // The position in KEYS is cast straight to Key, so the array must keep the order of the enum.
  auto it = std::find(i18n::KEYS.begin(), i18n::KEYS.end(), id);
  if (it == i18n::KEYS.end()) return std::string(id);
  return std::string(i18n::t(static_cast<i18n::Key>(it - i18n::KEYS.begin())));
}

// Theme colours carry alpha in the low byte: 0x336699FF becomes 0x336699.
std::uint32_t rgb_of(theme::Color c) { return (c.value >> 8) & 0xFFFFFFu; }

// For a tool without an entry this inserts an empty one, so call it only when a colour is assigned
// at once; otherwise the tool would count as having its own colour.
std::string* slot_of(config::Settings& w, const IconColorEdit::Target& target) {
  return target ? &w.icons.tools[*target] : &w.icons.custom;
}

}  // namespace

std::optional<Tool> Tool::of(const rail::Item& item) {
  return std::visit(
      [&](const auto& e) -> std::optional<Tool> {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, rail::Entry::Separator>) {
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, rail::Entry::Builtin>) {
          // A built-in entry that has no tool offers nothing to colour, so it is left out like a
          // separator.
          if (!e.tool) return std::nullopt;
          return Tool{item.id, std::string(e.tool->icon), message(e.tool->label)};
        } else if constexpr (std::is_same_v<T, rail::Entry::Web>) {
          return Tool{item.id, e.icon, e.label};
        } else {
          return Tool{item.id, e.icon, e.label};
        }
      },
      item.entry.v);
}

std::vector<Tool> tools_of(const rail::Rails& rails) {
  std::vector<Tool> out;
  for (const auto* side : {&rails.left, &rails.right})
    for (const auto& item : *side)
      if (auto t = Tool::of(item)) out.push_back(std::move(*t));
  return out;
}

IconColorEdit::IconColorEdit() {
  input_ = dialogs::input("", "#RRGGBB");
  input_->setObjectName(QStringLiteral("icon-color-input"));
  picker_ = new ui::ColorPicker("icon-color-swatch", *ui::look::current().palette);
}

// QPointer does not own what it points to, so destroying the editor deletes neither widget; they
// go with their Qt parent.
IconColorEdit::~IconColorEdit() = default;

QLineEdit* IconColorEdit::input() const { return input_; }
ui::ColorPicker* IconColorEdit::picker() const { return picker_; }

std::uint32_t IconColorEdit::color_of(const config::Settings& w, const Target& target,
                                      const ui::UiPalette& palette) {
  if (!target) {
    if (auto c = schemes::parse_color(w.icons.custom)) return *c;
    return rgb_of(palette.text);
  }
  // An entry that does not parse is passed over, not reported, and the lookup goes on to the
  // theme's tool colour and then the text colour. find is used because the settings are const and
  // a lookup must not add entries.
  if (auto it = w.icons.tools.find(*target); it != w.icons.tools.end()) {
    if (auto c = schemes::parse_color(it->second)) return *c;
  }
  if (auto c = ui::UiPalette::tool(palette, *target)) return rgb_of(*c);
  return rgb_of(palette.text);
}

IconColorEdit::Target IconColorEdit::target_for(IconColor mode,
                                                const std::vector<Tool>& tools) const {
  if (mode != IconColor::Tool) return std::nullopt;
  // The current tool is kept while it is listed. With target "b", the list a, b gives "b", while
  // the list a, c falls to the first, "a".
  if (target_ &&
      std::any_of(tools.begin(), tools.end(), [&](const Tool& t) { return t.id == *target_; }))
    return target_;
  if (tools.empty()) return std::nullopt;
  return tools.front().id;
}

// The flags pick which controls to refresh, so the one the user is working in can be left alone.
// Either widget may already be gone, hence the null checks.
void IconColorEdit::show(std::uint32_t rgb, bool text, bool swatch) {
  if (text && input_) {
    // setText emits textChanged; blocking it keeps a text set from here from being taken for
    // typing. The earlier blocking state is put back, not simply cleared.
    const bool was = input_->blockSignals(true);
    input_->setText(QString::fromStdString(schemes::color_hex(rgb)));
    input_->blockSignals(was);
  }
  if (swatch && picker_) picker_->set_rgb(rgb);
}

void IconColorEdit::edit(Target target, const config::Settings& w, const ui::UiPalette& palette) {
  // The colour is looked up before target is moved from.
  const std::uint32_t c = color_of(w, target, palette);
  target_ = std::move(target);
  invalid_ = false;
  show(c, true, true);
}

void IconColorEdit::set(std::uint32_t rgb, bool from_picker, config::Settings& w,
                        const ui::UiPalette& palette) {
  // No entry for a colour that is already the one shown: the theme's stays the theme's.
  if (rgb == color_of(w, target_, palette) && !invalid_) return;
  *slot_of(w, target_) = schemes::color_hex(rgb);
  // Reached from the picker even for an unchanged colour if the box held bad text, so that the box
  // is rewritten and the error goes.
  invalid_ = false;
  show(rgb, from_picker, !from_picker);
}

void IconColorEdit::typed(config::Settings& w, const ui::UiPalette& palette) {
  if (!input_) return;
  const auto c = schemes::parse_color(input_->text().toStdString());
  // Set before the call below, so a valid text equal to the shown colour clears the error and
  // still adds no entry.
  invalid_ = !c;
  // The box keeps what the user typed ("abc" stays "abc" while #AABBCC is written).
  if (c) set(*c, false, w, palette);
}

void IconColorEdit::reset(config::Settings& w, const ui::UiPalette& palette) {
  if (target_) {
    // Erasing the entry, rather than storing the theme's colour in it, lets the tool follow later
    // theme changes.
    w.icons.tools.erase(*target_);
  } else {
    w.icons.custom.clear();
  }
  edit(target_, w, palette);
}

void IconColorEdit::choose_mode(IconColor mode, const std::vector<Tool>& tools, config::Settings& w,
                                const ui::UiPalette& palette) {
  w.icons.color = mode;
  edit(target_for(mode, tools), w, palette);
}

std::string IconColorEdit::export_text(const config::Settings& w, const ui::UiPalette& palette,
                                       const std::vector<Tool>& tools) {
  std::map<std::string, std::string> table;
  // Colours that come from the theme are written out as well, so importing the file again gives
  // each listed tool an entry of its own. Entries of tools outside the list are not exported.
  for (const Tool& t : tools) table[t.id] = schemes::color_hex(color_of(w, t.id, palette));
  const std::string custom = schemes::color_hex(color_of(w, std::nullopt, palette));
  return config::icon_colors::write(w.icons.color, custom, table);
}

void IconColorEdit::take(const config::icon_colors::IconColorFile& file,
                         const std::vector<Tool>& tools, config::Settings& w,
                         const ui::UiPalette& palette) {
  // A mode or custom colour absent from the file leaves the present one, but the tool table is
  // replaced even by an empty one. The mode must be stored before target_for reads it below.
  if (file.color) w.icons.color = *file.color;
  if (file.custom) w.icons.custom = *file.custom;
  w.icons.tools = file.tools;
  edit(target_for(w.icons.color, tools), w, palette);
}

namespace icon_colors {

base::Result<config::icon_colors::IconColorFile, std::string> read_pack(
    const std::filesystem::path& path) {
  // The reader takes regular files only and stops one byte past the limit, so a pipe, a device
  // or a huge file never holds up the window.
  auto text = config::read_whole_file(path, config::icon_colors::kMaxFileBytes);
  if (!text) {
    if (text.error() == EFBIG) return base::err(std::string(i18n::t(K::icon_colors_too_big)));
    return base::err(model::os_error_text(text.error()));
  }
  // Checked before parsing, so wrong encoding gets its own message instead of a syntax error.
  if (!config::valid_utf8(*text)) return base::err(std::string(i18n::t(K::file_not_utf8)));
  auto file = config::icon_colors::read(*text);
  if (file) return std::move(*file);
  using Kind = config::icon_colors::IconColorError::Kind;
  switch (file.error().kind) {
    case Kind::BadSyntax: return base::err(std::string(i18n::t(K::icon_colors_bad_syntax)));
    case Kind::NoColors: return base::err(std::string(i18n::t(K::icon_colors_empty)));
    // Leaves the switch because this message also needs the offending key, added below.
    case Kind::BadValue: break;
  }
  return base::err(i18n::tf(K::icon_colors_bad_value, {{"key", file.error().key}}));
}

base::Result<void, std::string> write_file(const std::filesystem::path& path,
                                           const std::string& text) {
  auto done = config::durable::replace(path, text);
  if (!done) return base::err(model::io_error_text(done.error()));
  return base::Ok{};
}

}  // namespace icon_colors
}  // namespace tarnwick::settings
