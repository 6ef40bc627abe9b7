#pragma once

// The colour of the toolbar and title-bar icons: the tools whose colour can be set, and the
// editor the settings dialog keeps for them (a text box and a picker that live as long as the
// dialog, pointed at one tool or at the one custom colour), with the icon-colour file's export
// and import. Only the dialog's working copy changes; the program sees it after Apply or Save.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>

#include "base/result.hpp"
#include "config/icon_colors.hpp"
#include "config/settings.hpp"
#include "terminal/rail/rail.hpp"
#include "terminal/ui/styles.hpp"

class QLineEdit;

namespace tarnwick::ui {
class ColorPicker;
}

namespace tarnwick::settings {

// One tool whose icon colour can be set.
struct Tool {
  std::string id;     // the key in `[appearance.icons] tools`
  std::string icon;   // interface icon name
  std::string label;  // as the rail shows it
  bool operator==(const Tool&) const = default;

  // None for a separator.
  static std::optional<Tool> of(const rail::Item& item);
};

// The tools of the rails as shown: the left rail top to bottom, then the right one.
std::vector<Tool> tools_of(const rail::Rails& rails);

class IconColorEdit {
 public:
  using Target = std::optional<std::string>;  // a tool id; none is the custom colour
  struct Status {
    std::string text;
    bool is_error = false;
    bool operator==(const Status&) const = default;
  };

  IconColorEdit();
  ~IconColorEdit();

  QLineEdit* input() const;
  ui::ColorPicker* picker() const;
  const Target& target() const { return target_; }
  bool invalid() const { return invalid_; }
  const std::optional<Status>& status() const { return status_; }
  void set_status(std::string text, bool is_error) { status_ = Status{std::move(text), is_error}; }

  // 0xRRGGBB the working copy gives a target: its entry (or `custom`) when it reads as a
  // colour, else the theme's colour of the tool, else the primary text colour.
  static std::uint32_t color_of(const config::Settings& working, const Target& target,
                                const ui::UiPalette& palette);
  // The target a mode edits: a tool for "tool" (the current one while it is still shown), else
  // the custom colour.
  Target target_for(config::settings::IconColor mode, const std::vector<Tool>& tools) const;

  // Points the editor at a target and shows its colour; a bad text in the box goes.
  void edit(Target target, const config::Settings& working, const ui::UiPalette& palette);
  // Writes a colour for the current target; nothing when it is the colour shown already.
  void set(std::uint32_t rgb, bool from_picker, config::Settings& working,
           const ui::UiPalette& palette);
  // Reads the box's text; a text that is no colour marks the editor invalid and writes nothing.
  void typed(config::Settings& working, const ui::UiPalette& palette);
  // The target's own colour goes; the theme's shows again.
  void reset(config::Settings& working, const ui::UiPalette& palette);
  void choose_mode(config::settings::IconColor mode, const std::vector<Tool>& tools,
                   config::Settings& working, const ui::UiPalette& palette);

  // The icon-colour file of the working copy: every listed tool with its working colour.
  static std::string export_text(const config::Settings& working, const ui::UiPalette& palette,
                                 const std::vector<Tool>& tools);
  // An imported file replaces the mode, the custom colour and the whole tool table it names.
  void take(const config::icon_colors::IconColorFile& file, const std::vector<Tool>& tools,
            config::Settings& working, const ui::UiPalette& palette);

 private:
  void show(std::uint32_t rgb, bool text, bool swatch);

  QPointer<QLineEdit> input_;
  QPointer<ui::ColorPicker> picker_;
  Target target_;
  std::optional<Status> status_;
  bool invalid_ = false;
};

namespace icon_colors {

// Reads an icon-colour file picked by the user: a regular file of at most 65,536 bytes, UTF-8,
// in the icon-colour format; else the error text to show.
base::Result<config::icon_colors::IconColorFile, std::string> read_pack(
    const std::filesystem::path& path);
// Writes an exported file in place of what the path held; the old file stays when it fails.
base::Result<void, std::string> write_file(const std::filesystem::path& path,
                                           const std::string& text);

}  // namespace icon_colors
}  // namespace tarnwick::settings
