// The Interface icons page's rules and the icon-colour editor, apart from the widgets: which row
// and style show, what a pack click writes, the colour each target has, what typing, picking,
// Reset and an import write, and the exported file.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "config/icon_colors.hpp"
#include "config/settings_read.hpp"
#include "i18n/i18n.hpp"
#include "icons/files.hpp"
#include "terminal/settings/icon_colors.hpp"
#include "terminal/settings/icon_pack.hpp"
#include "terminal/ui/color_picker.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::settings {
namespace {

using config::settings::IconColor;
using config::settings::Icons;

const ui::UiPalette& dark() { return theme::DARK; }
const ui::UiPalette& light() { return theme::LIGHT; }

std::vector<Tool> default_tools() { return tools_of(rail::rails(config::Settings{}.rail, {})); }

// The editor with its box and swatch in a page, which owns them, as the settings dialog has it.
struct PlacedEdit {
  QWidget page;
  IconColorEdit editor;
  PlacedEdit() {
    editor.input()->setParent(&page);
    editor.picker()->setParent(&page);
  }
};

TEST(IconPackPage, StyleLabelsAndTheShownChoice) {
  i18n::set_locale(i18n::Locale::english());
  const std::pair<const char*, const char*> labels[] = {
      {"thin", "Thin"},       {"rounded-fill", "Rounded fill"}, {"sharp-fill", "Sharp fill"},
      {"regular", "Regular"}, {"anything", "Regular"},          {"duotone", "Duotone"}};
  for (auto [style, text] : labels) EXPECT_EQ(i18n::t(icon_pack::style_label(style)), text);

  struct Case {
    std::string pack, style, files;
    std::string_view shown_pack;  // empty: built-in
    std::string shown_style, shown_files;
  };
  const Case cases[] = {
      {"lucide", "bold", "material", "lucide", "regular", "material"},
      {"phosphor", "rounded", "seti", "phosphor", "regular", "seti"},
      {"Lucide", "bold", "Material", "", "regular", "plain"},
      {"tarnwick", "bold", "plain", "", "regular", "plain"},
      {"fontawesome", "regular", "", "fontawesome", "fill", "plain"},
  };
  for (const auto& c : cases) {
    Icons icons;
    icons.pack = c.pack;
    icons.style = c.style;
    icons.files = c.files;
    const auto s = icon_pack::shown(icons);
    EXPECT_EQ(s.pack ? s.pack->id : "", c.shown_pack) << c.pack;
    EXPECT_EQ(s.style, c.shown_style) << c.pack;
    EXPECT_EQ(s.files, c.shown_files) << c.pack;
  }
}

// The comment of `files` in a new settings.toml offers every value the page can store.
TEST(IconPackPage, TheSettingsFileNamesEveryFileIconSet) {
  const std::string& text = config::settings::default_file();
  const auto at = text.find("\nfiles = ");
  ASSERT_NE(at, std::string::npos);
  const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  const auto comment = line.substr(line.find('#'));
  std::vector<std::string> values{"plain"};
  for (const auto& pack : icons::FILE_PACKS) values.emplace_back(pack.id);
  for (const auto& v : values) EXPECT_NE(comment.find(v), std::string::npos) << v << ": " << line;
}

// Linux has no program file icon of its own to speak of, in any language.
TEST(IconPackPage, TheAppIconPageSpeaksOfLinuxWindows) {
  for (const auto& l : i18n::LANGUAGES) {
    i18n::set_locale(*i18n::Locale::exact(l.tag));
    EXPECT_EQ(std::string(i18n::t(i18n::Key::settings_app_icon_sub)).find(".exe"),
              std::string::npos)
        << l.tag;
  }
  i18n::set_locale(i18n::Locale::english());
}

TEST(IconPackPage, APackClickKeepsAStyleThePackHas) {
  struct Case {
    std::string style;
    const char* pack;  // nullptr: the built-in row
    std::string pack_after, style_after;
  };
  const Case cases[] = {{"bold", "material", "material", "regular"},
                        {"fill", "phosphor", "phosphor", "fill"},
                        {"bold", nullptr, "tarnwick", "bold"},
                        {"regular", "fontawesome", "fontawesome", "fill"}};
  for (const auto& c : cases) {
    Icons icons;
    icons.style = c.style;
    icon_pack::pick_pack(icons, c.pack ? icons::pack(c.pack) : nullptr);
    EXPECT_EQ(icons.pack, c.pack_after);
    EXPECT_EQ(icons.style, c.style_after) << c.pack_after;
  }
}

TEST(IconColorEditor, ColoursOfTargets) {
  config::Settings w;
  w.icons.tools = {{"files", "nope"}, {"web", "#010203"}};
  struct Case {
    std::optional<std::string> target;
    const ui::UiPalette* palette;
    std::uint32_t rgb;
  };
  const Case cases[] = {
      {"terminal", &dark(), 0x6E9BF5},       {"snippets", &dark(), 0xE88A4F},
      {"files", &dark(), 0xD9A441},          {"web", &dark(), 0x010203},
      {"custom:grafana", &dark(), 0xE8E9EC}, {std::nullopt, &dark(), 0xE8E9EC},
      {std::nullopt, &light(), 0x18181B},    {"terminal", &light(), 0x2F62D0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IconColorEdit::color_of(w, c.target, *c.palette), c.rgb) << c.target.value_or("-");
  w.icons.custom = "'#1a2b3c'";
  EXPECT_EQ(IconColorEdit::color_of(w, std::nullopt, dark()), 0x1A2B3Cu);
}

TEST(IconColorEditor, TargetsFollowTheModeAndTheShownTools) {
  PlacedEdit placed;
  auto& edit = placed.editor;
  config::Settings w;
  const auto tools = default_tools();
  ASSERT_EQ(tools.size(), 7u);
  EXPECT_EQ(tools.front().id, "terminal");
  EXPECT_EQ(edit.target_for(IconColor::Tool, tools), std::optional<std::string>("terminal"));
  EXPECT_EQ(edit.target_for(IconColor::Custom, tools), std::nullopt);
  edit.edit("info", w, dark());
  EXPECT_EQ(edit.target_for(IconColor::Tool, tools), std::optional<std::string>("info"));
  // A tool that left the rails: the first one again; with no tools, none.
  edit.edit("custom:gone", w, dark());
  EXPECT_EQ(edit.target_for(IconColor::Tool, tools), std::optional<std::string>("terminal"));
  EXPECT_EQ(edit.target_for(IconColor::Tool, {}), std::nullopt);
  edit.choose_mode(IconColor::Custom, tools, w, dark());
  EXPECT_EQ(w.icons.color, IconColor::Custom);
  EXPECT_EQ(edit.target(), std::nullopt);
  EXPECT_EQ(edit.input()->text(), "#E8E9EC");
}

TEST(IconColorEditor, PickingAndTyping) {
  PlacedEdit placed;
  auto& edit = placed.editor;
  config::Settings w;
  edit.edit("terminal", w, dark());
  // The picker writes and rewrites the box; the colour shown already makes no entry.
  edit.set(0x6E9BF5, true, w, dark());
  EXPECT_TRUE(w.icons.tools.empty());
  edit.set(0x123456, true, w, dark());
  EXPECT_EQ(w.icons.tools.at("terminal"), "#123456");
  EXPECT_EQ(edit.input()->text(), "#123456");
  // A picked colour equal to the current one still clears a bad text.
  edit.input()->setText("zz");
  edit.typed(w, dark());
  ASSERT_TRUE(edit.invalid());
  edit.set(0x123456, true, w, dark());
  EXPECT_FALSE(edit.invalid());
  EXPECT_EQ(edit.input()->text(), "#123456");
  // Typing leaves the box as typed and moves the swatch.
  edit.input()->setText("'#1a2b3c'");
  edit.typed(w, dark());
  EXPECT_EQ(w.icons.tools.at("terminal"), "#1A2B3C");
  EXPECT_EQ(edit.picker()->rgb(), std::optional<std::uint32_t>(0x1A2B3C));
  EXPECT_EQ(edit.input()->text(), "'#1a2b3c'");
  edit.reset(w, dark());
  EXPECT_EQ(w.icons.tools.count("terminal"), 0u);
  EXPECT_EQ(edit.input()->text(), "#6E9BF5");
}

TEST(IconColorEditor, ExportListsTheShownToolsAndImportReplacesTheTable) {
  config::Settings w;
  w.icons.tools = {{"files", "nope"}, {"custom:gone", "#ABCDEF"}};
  const std::string text = IconColorEdit::export_text(w, dark(), default_tools());
  auto file = config::icon_colors::read(text);
  ASSERT_TRUE(file) << text;
  EXPECT_EQ(file->color, IconColor::Gray);
  EXPECT_EQ(file->custom, std::optional<std::string>("#E8E9EC"));
  const std::map<std::string, std::string> want = {
      {"ai", "#B78AF0"},       {"files", "#D9A441"},   {"info", "#E07AB0"}, {"snippets", "#E88A4F"},
      {"terminal", "#6E9BF5"}, {"tunnels", "#4FB0C6"}, {"web", "#8B8FF0"}};
  EXPECT_EQ(file->tools, want)
      << "a bad entry goes out as the theme's colour; a gone tool not at all";

  PlacedEdit placed;
  auto& edit = placed.editor;
  config::icon_colors::IconColorFile only_mode;
  only_mode.color = IconColor::Tool;
  w.icons.custom = "#111111";
  edit.take(only_mode, default_tools(), w, dark());
  EXPECT_EQ(w.icons.color, IconColor::Tool);
  EXPECT_EQ(w.icons.custom, "#111111");
  EXPECT_TRUE(w.icons.tools.empty());
  EXPECT_EQ(edit.target(), std::optional<std::string>("terminal"));
}

}  // namespace
}  // namespace tarnwick::settings
