/*
 * Holds the fixed list of interface icon names as a compile-time array of string views, with no
 * lookup of its own.
 */
#pragma once

// The names every caller of an interface icon uses and every pack is keyed by.

#include <array>
#include <string_view>

namespace tarnwick::icons {

// Kept in alphabetical order. "file", "folder" and the fifteen names starting with "file-" are the
// same strings kinds::kind returns, so a kind serves directly as an icon name; renaming one here
// means changing kinds.cpp too. The size is written out: a name beyond 90 does not compile, while
// one too few leaves an empty view at the end.
inline constexpr std::array<std::string_view, 90> NAMES = {
    "activity",   "arrow-left",  "arrow-right", "arrow-up",      "bell",        "bolt",
    "book",       "box",         "branch",      "bug",           "calendar",    "chart",
    "chat",       "check",       "chevron",     "chevron-right", "chevron-up",  "clock",
    "cloud",      "code",        "copy",        "cpu",           "cut",         "database",
    "download",   "external",    "eye",         "eye-off",       "file",        "file-archive",
    "file-audio", "file-binary", "file-code",   "file-config",   "file-data",   "file-db",
    "file-font",  "file-image",  "file-key",    "file-log",      "file-script", "file-table",
    "file-text",  "file-video",  "fit",         "folder",        "gauge",       "globe",
    "grip",       "help",        "home",        "image",         "info",        "key",
    "keyboard",   "layout",      "link",        "list",          "lock",        "mail",
    "mini",       "monitor",     "nut",         "palette",       "panel-left",  "panel-right",
    "paste",      "pencil",      "pin",         "play",          "plus",        "refresh",
    "search",     "select-all",  "server",      "shield",        "sliders",     "sparkle",
    "split-down", "split-right", "star",        "stop",          "terminal",    "tunnel",
    "unlock",     "upload",      "users",       "workbench",     "wrap",        "x",
};

}  // namespace tarnwick::icons
