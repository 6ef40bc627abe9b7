#pragma once

// The dialog's 22 pages, the ten groups the navigation shows them in, and the words each page is
// found by. Words are looked up in the interface language when a search runs, so a query matches
// what the user reads; a few fixed words match in every language.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/i18n.hpp"

namespace tarnwick::settings::nav {

enum class Page : std::uint8_t {
  General,
  ColorSchemes,
  BackgroundTransparency,
  FontCursor,
  InterfaceIcons,
  AppIcon,
  WorkspaceBasics,
  ToolbarsTitleBar,
  MiniMode,
  TerminalBasics,
  MouseClipboard,
  ProgramPermissions,
  LocalTerminals,
  Ssh,
  Proxies,
  VaultPage,
  KnownHostsPage,
  Shortcuts,
  Extensions,
  ConfigData,
  Diagnostics,
  About,
};
inline constexpr std::size_t kPages = 22;

struct Group {
  std::string_view icon;
  i18n::Key title;
  std::vector<Page> pages;
};

// In display order.
const std::vector<Group>& groups();
// The index in `groups` of the group that holds the page.
std::size_t group_of(Page page);
// The row's text in the navigation.
i18n::Key label(Page page);
// The page heading: the label, except for the two "Basics" pages, which take their group's.
i18n::Key heading(Page page);

// Words that come from data rather than the catalogues: the titles of the bindable commands
// (the command table sits above this layer) and the display names of the icon packs the
// program carries besides its own.
struct Extra {
  std::vector<std::string> command_titles;
  std::vector<std::string> icon_packs;
};

// The page's words in the current language, in table order.
std::vector<std::string> keywords(Page page, const Extra& extra);

// The query as the search uses it: trimmed, lower case; empty means no search.
std::string query_of(std::string_view text);

struct Listed {
  std::size_t group;
  std::vector<Page> pages;
};
// The groups with the rows the query lists, in order; groups without a row are left out.
std::vector<Listed> listed(std::string_view query, const Extra& extra);

}  // namespace tarnwick::settings::nav

namespace tarnwick::settings {
using nav::Page;
}
