/*
 * Holds plain values that nest into one tree: a Saved owns windows, a window its workspaces, and a
 * workspace its machines and pages, where a page has one root node that is either a pane of tabs
 * or a split into further nodes. A tab names its machine by position in the workspace instead of
 * owning it. The types compare by value down the whole tree, and Saved carries the conversions to
 * and from text and the file operations on a directory.
 */
#pragma once

// The restore record restore.json: the windows of a run with their workspaces, layout pages,
// split trees and tabs, so that the next start can open them again.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "config/io_error.hpp"

namespace tarnwick::config {

struct Bounds {
  float x = 0, y = 0, w = 0, h = 0;
  // Compares the floats exactly, without a tolerance: widths of 100 and 100.5 make two windows
  // differ.
  bool operator==(const Bounds&) const = default;
};

struct SavedMachine {
  struct Local {
    bool operator==(const Local&) const = default;
  };
  struct Saved {
    uint64_t id = 0;
    std::string name;
    bool operator==(const Saved&) const = default;
  };
  struct Direct {
    std::string text;
    bool operator==(const Direct&) const = default;
  };
  // Default construction picks the first alternative, so a machine that nobody filled in is Local.
  std::variant<Local, Saved, Direct> kind;
  bool operator==(const SavedMachine&) const = default;
};

struct TabStartup {
  enum class Kind : uint8_t { Default, Own, Off };
  Kind kind = Kind::Default;
  std::string own;  // the command, for Own
  bool operator==(const TabStartup& o) const {
    // The command counts only for Own. Two values of kind Default are equal even when one still
    // holds an old command, while Own with "a" and Own with "b" differ.
    return kind == o.kind && (kind != Kind::Own || own == o.own);
  }
};

struct SavedContent {
  struct Terminal {
    std::optional<std::string> profile;
    TabStartup startup;
    std::optional<std::string> dir;
    bool operator==(const Terminal&) const = default;
  };
  struct Files {
    std::optional<std::string> path;
    bool operator==(const Files&) const = default;
  };
  struct Tunnels {
    bool operator==(const Tunnels&) const = default;
  };
  struct Sysinfo {
    bool operator==(const Sysinfo&) const = default;
  };
  struct Snippets {
    bool operator==(const Snippets&) const = default;
  };
  struct Web {
    std::optional<std::string> url;
    bool operator==(const Web&) const = default;
  };
  struct Extension {
    std::string id;
    bool operator==(const Extension&) const = default;
  };
  std::variant<Terminal, Files, Tunnels, Sysinfo, Snippets, Web, Extension> kind;
  bool operator==(const SavedContent&) const = default;
};

struct SavedTab {
  std::string title;
  // Removing or reordering machines shifts these positions, so the tabs must be renumbered with
  // them. An empty value is distinct from 0, which is the first machine.
  std::optional<uint64_t> machine;  // index into the workspace's machines
  SavedContent content;
  bool operator==(const SavedTab&) const = default;
};

enum class SavedAxis : uint8_t { Row, Column };

struct SavedNode {
  struct Pane {
    std::vector<SavedTab> tabs;
    uint64_t active = 0;
    bool operator==(const Pane&) const = default;
  };
  struct Split {
    SavedAxis axis = SavedAxis::Row;
    std::vector<float> weights;
    // The node type is still incomplete here. std::vector permits that, which lets the tree nest
    // without pointers, but comparing the children needs the finished type, so the operator below
    // is just declared.
    std::vector<SavedNode> children;
    bool operator==(const Split& o) const;
  };
  std::variant<Pane, Split> kind;
  bool operator==(const SavedNode&) const;

  // The tabs below this node, depth first.
  std::vector<const SavedTab*> collect() const;
};

struct SavedPage {
  std::string name;
  SavedNode root;
  bool operator==(const SavedPage&) const = default;
};

struct SavedWorkspace {
  std::string name;
  std::vector<SavedMachine> machines;
  std::vector<SavedPage> pages;
  uint64_t active_page = 0;
  uint64_t active_pane = 0;
  bool operator==(const SavedWorkspace&) const = default;
  size_t tab_count() const;
};

struct SavedWindow {
  std::optional<Bounds> bounds;
  bool maximized = false;
  std::vector<SavedWorkspace> workspaces;
  std::optional<uint64_t> active;
  bool operator==(const SavedWindow&) const = default;
};

struct Saved {
  static constexpr uint32_t kVersion = 1;
  // Takes part in the equality, so records with the same windows but different versions are
  // unequal.
  uint32_t version = kVersion;
  std::vector<SavedWindow> windows;
  bool operator==(const Saved&) const = default;

  // Nothing when there is no record; an error text when the file cannot be used.
  static base::Result<std::optional<Saved>, std::string> load(const std::filesystem::path& dir);
  base::Result<void, IoError> save(const std::filesystem::path& dir) const;
  static base::Result<void, IoError> remove(const std::filesystem::path& dir);

  // Counts tabs, not windows: a record whose windows hold no tabs is empty too.
  bool is_empty() const { return tab_count() == 0; }
  size_t tab_count() const;
  size_t windows_with_tabs() const;

  // The file's text, and decoding it (the messages end with the line and column).
  std::string to_json() const;
  static base::Result<Saved, std::string> from_json(std::string_view text);
};

}  // namespace tarnwick::config
