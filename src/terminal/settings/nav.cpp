/*
 * Maps the settings pages to navigation groups, labels, headings and search words. label() and
 * words_of() index arrays laid out in Page order, while group_of() searches the groups. A search
 * runs from query_of(), which normalises the typed text, to listed(), which walks groups() and
 * tests the query against the words keywords() gathers for each page. The static tables hold
 * catalogue keys instead of text, so a search reads the language in force at that moment. A new
 * page needs a place in groups(), an entry in both arrays and a higher kPages.
 */
#include "terminal/settings/nav.hpp"

#include <algorithm>

#include <QString>

#include "theme/scheme.hpp"

namespace tarnwick::settings::nav {

using K = i18n::Key;
using P = Page;

// Built on the first call and kept until the program ends, so references to it stay valid. The
// order matters beyond display: group_of() and Listed::group hand out indexes into it. A page that
// stands in no group here never appears in listed().
const std::vector<Group>& groups() {
  static const std::vector<Group> all{
      {"nut", K::settings_nav_general, {P::General}},
      {"palette",
       K::settings_nav_appearance,
       {P::ColorSchemes, P::BackgroundTransparency, P::FontCursor, P::InterfaceIcons, P::AppIcon}},
      {"layout", K::settings_nav_workspace, {P::WorkspaceBasics, P::ToolbarsTitleBar, P::MiniMode}},
      {"terminal",
       K::settings_nav_terminal,
       {P::TerminalBasics, P::MouseClipboard, P::ProgramPermissions, P::LocalTerminals}},
      {"server", K::settings_nav_connection, {P::Ssh, P::Proxies}},
      {"shield", K::settings_nav_security, {P::VaultPage, P::KnownHostsPage}},
      {"keyboard", K::settings_nav_keys, {P::Shortcuts}},
      {"box", K::settings_nav_extensions, {P::Extensions}},
      {"sliders", K::settings_nav_advanced, {P::ConfigData, P::Diagnostics}},
      {"info", K::settings_nav_about, {P::About}},
  };
  return all;
}

// A linear search through the groups. Proxies is found in the "server" group and gives 4.
std::size_t group_of(Page page) {
  const auto& g = groups();
  for (std::size_t i = 0; i < g.size(); ++i)
    if (std::find(g[i].pages.begin(), g[i].pages.end(), page) != g[i].pages.end()) return i;
  // A page that no group holds falls back to the first group, so the result is a valid index
  // either way.
  return 0;
}

i18n::Key label(Page page) {
  // Entry n belongs to the Page whose value is n: Ssh is 13 and reads the fourteenth key. A
  // surplus key fails to compile, but a short list compiles and leaves value-initialised keys at
  // the end, so the count has to be kept equal to kPages by hand.
  static constexpr std::array<K, kPages> labels{
      K::settings_nav_general,        K::settings_nav_schemes,     K::settings_nav_background,
      K::settings_nav_font,           K::settings_nav_icon_pack,   K::settings_nav_icons,
      K::settings_nav_terminal_basic, K::settings_nav_rail,        K::settings_nav_mini,
      K::settings_nav_terminal_basic, K::settings_nav_mouse,       K::settings_nav_programs,
      K::settings_nav_local,          K::settings_nav_ssh,         K::settings_nav_proxies,
      K::settings_nav_vault,          K::settings_nav_known_hosts, K::settings_nav_keys,
      K::settings_nav_extensions,     K::settings_nav_config,      K::settings_nav_diagnostics,
      K::settings_nav_about};
  return labels[static_cast<std::size_t>(page)];
}

i18n::Key heading(Page page) {
  // The two Basics pages share one label key, settings_nav_terminal_basic. In the navigation their
  // group tells them apart; a heading stands alone, so it takes the group's title.
  if (page == P::WorkspaceBasics) return K::settings_nav_workspace;
  if (page == P::TerminalBasics) return K::settings_nav_terminal;
  return label(page);
}

namespace {

struct Words {
  std::vector<K> keys;
  std::vector<std::string_view> fixed;
};

// Indexed by Page like the labels, so entries must keep the enum's order. Each entry begins with
// the title key of the page's group, which is why a query for a group title lists all pages of
// that group.
const Words& words_of(Page page) {
  static const std::array<Words, kPages> table{{
      {{K::settings_nav_general, K::settings_language}, {}},
      {{K::settings_nav_appearance, K::settings_nav_schemes, K::settings_ui_theme,
        K::settings_term_scheme, K::settings_theme_dark, K::settings_theme_light,
        K::settings_theme_system, K::settings_panels_follow, K::scheme_import, K::scheme_new},
       {}},
      {{K::settings_nav_appearance, K::settings_nav_background, K::settings_win_opacity,
        K::settings_popups_translucent, K::settings_text_boost},
       {}},
      {{K::settings_nav_appearance, K::settings_nav_font, K::settings_font_family,
        K::settings_font_cjk, K::settings_font_size, K::settings_line_height,
        K::settings_letter_spacing, K::settings_ligatures, K::settings_cursor,
        K::settings_cursor_blink, K::settings_smooth_cursor},
       {}},
      {{K::settings_nav_appearance, K::settings_nav_icon_pack, K::settings_icon_pack_list,
        K::settings_icon_pack_style, K::settings_icon_color},
       {"icon", "icons", "lucide", "material", "font awesome"}},
      {{K::settings_nav_appearance, K::settings_nav_icons, K::settings_app_icon}, {}},
      {{K::settings_nav_workspace, K::settings_restore, K::settings_restore_ask,
        K::settings_focus_frame, K::settings_focus_frame_color, K::settings_confirm_close_ws,
        K::settings_confirm_close_tab},
       {}},
      {{K::settings_nav_workspace, K::settings_nav_rail, K::settings_rail_left,
        K::settings_rail_right, K::rail_terminal, K::rail_files, K::rail_tunnels, K::rail_snippets,
        K::settings_titlebar_workbench, K::settings_titlebar_mini, K::titlebar_item_portable,
        K::titlebar_item_search, K::titlebar_item_lock},
       {}},
      {{K::settings_nav_workspace, K::settings_nav_mini, K::settings_mini_mode,
        K::settings_mini_startup},
       {}},
      {{K::settings_nav_terminal, K::settings_scrollback, K::settings_log_dir,
        K::settings_log_timestamps, K::settings_log_raw},
       {}},
      {{K::settings_nav_terminal, K::settings_nav_mouse, K::settings_copy_paste,
        K::settings_copy_mode, K::settings_copy_select, K::settings_paste_more,
        K::settings_paste_right, K::settings_paste_middle, K::settings_wheel_zoom,
        K::settings_right_menu},
       {}},
      {{K::settings_nav_terminal, K::settings_nav_programs, K::settings_program_colors,
        K::settings_remote_copy},
       {}},
      {{K::settings_nav_terminal, K::settings_nav_local, K::local_cmd, K::settings_local_command,
        K::settings_local_env, K::startup_local},
       {}},
      {{K::settings_nav_connection, K::settings_nav_ssh, K::settings_connect_timeout,
        K::settings_keepalive, K::settings_term, K::settings_legacy, K::settings_auto_reconnect},
       {}},
      {{K::settings_nav_connection, K::proxy_list, K::net_jump}, {}},
      {{K::settings_nav_security, K::settings_nav_vault, K::vault_master_password,
        K::vault_lock_after, K::vault_device_key_short, K::vault_saved},
       {}},
      {{K::settings_nav_security, K::known_title}, {}},
      {{K::settings_nav_keys, K::keys_fixed_title, K::keys_preset_wt},
       {"shortcut", "keys", "keyboard", "windows terminal", "wt"}},
      {{K::settings_nav_extensions, K::ext_add_example}, {}},
      {{K::settings_nav_advanced, K::settings_nav_config}, {"toml", "settings.toml", "json"}},
      {{K::settings_nav_advanced, K::settings_nav_diagnostics, K::settings_debug_log,
        K::settings_frame_stats, K::settings_compat_render},
       {}},
      {{K::settings_nav_about, K::settings_components, K::about_licenses}, {}},
  }};
  return table[static_cast<std::size_t>(page)];
}

// Lower case by Unicode rules, not ASCII only, so a query and a word meet whatever script the
// catalogue writes them in.
std::string lower(std::string_view s) {
  // The length goes along because a string_view need not end in a null character.
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toLower().toStdString();
}

}  // namespace

std::vector<std::string> keywords(Page page, const Extra& extra) {
  const Words& w = words_of(page);
  std::vector<std::string> out;
  for (K k : w.keys) out.emplace_back(i18n::t(k));
  // The data words stand where the table names them: schemes after the theme words of the
  // Color schemes page, command titles before the fixed words of Shortcuts.
  if (page == P::ColorSchemes) {
    // Eight keys, settings_nav_appearance through settings_panels_follow, come before this point,
    // so the scheme names land ahead of scheme_import. Adding or removing a key among those eight
    // means changing this offset too.
    auto at = out.begin() + 8;
    std::vector<std::string> names;
    for (const auto* s : theme::BUILTIN_SCHEMES) names.emplace_back(s->name);
    out.insert(at, names.begin(), names.end());
  }
  // The icon packs by name after the page's own words, the built-in one first as the page
  // lists them.
  if (page == P::InterfaceIcons) {
    out.emplace_back(i18n::t(K::settings_icon_pack_own));
    out.insert(out.end(), extra.icon_packs.begin(), extra.icon_packs.end());
  }
  if (page == P::Shortcuts)
    out.insert(out.end(), extra.command_titles.begin(), extra.command_titles.end());
  // Fixed words come last and skip the catalogue, so "toml" finds the ConfigData page in any
  // interface language.
  for (auto f : w.fixed) out.emplace_back(f);
  return out;
}

// "  SSH " becomes "ssh". Text of spaces alone becomes empty, which listed() takes as no search;
// spaces between words stay and have to match.
std::string query_of(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .trimmed()
      .toLower()
      .toStdString();
}

// Expects a query that has been through query_of(): only the page words are lowered here, so a
// capital letter left in the query would match nothing.
std::vector<Listed> listed(std::string_view query, const Extra& extra) {
  std::vector<Listed> out;
  const auto& g = groups();
  for (std::size_t i = 0; i < g.size(); ++i) {
    // The group keeps its index in groups() even when groups before it drop out. If only Proxies
    // matches, the result is one row with group 4.
    Listed row{i, {}};
    for (Page p : g[i].pages) {
      if (query.empty()) {
        row.pages.push_back(p);
        continue;
      }
      const auto words = keywords(p, extra);
      // The whole query must occur inside a single word entry: "awesome" matches the entry "font
      // awesome", while "awesome font" does not.
      if (std::any_of(words.begin(), words.end(), [&](const std::string& w) {
            return lower(w).find(query) != std::string::npos;
          }))
        row.pages.push_back(p);
    }
    if (!row.pages.empty()) out.push_back(std::move(row));
  }
  return out;
}

}  // namespace tarnwick::settings::nav
