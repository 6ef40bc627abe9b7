#pragma once

// The plain data of one workspace: machines, tabs and named layout pages.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "layout/page.hpp"
#include "terminal/model/machine.hpp"

namespace tarnwick::model {

using layout::PaneId;
using layout::TabId;

enum class TabKind : std::uint8_t {
  Terminal = 0,
  Files = 1,
  Snippets = 2,
  Editor = 3,
  Image = 4,
  Tunnels = 5,
  Info = 6,
  Web = 7,
  Extension = 8,
};

// The kind's default title, looked up anew on every call so a language change shows.
std::string base_title(TabKind kind);

struct Segment {
  std::optional<std::uint8_t> color;  // 16-colour palette index
  std::string text;
  bool operator==(const Segment&) const = default;
};
using Line = std::vector<Segment>;

struct FileEntry {
  std::string name, size, modified;
  bool folder = false;
  bool operator==(const FileEntry&) const = default;
};

struct Demo {
  struct None {
    bool operator==(const None&) const = default;
  };
  struct Terminal {
    std::vector<Line> lines;  // the last one is the prompt
    bool operator==(const Terminal&) const = default;
  };
  struct Files {
    std::string path;
    std::vector<FileEntry> entries;
    bool operator==(const Files&) const = default;
  };
  std::variant<None, Terminal, Files> v;
  bool operator==(const Demo&) const = default;
};

struct Tab {
  std::optional<std::size_t> machine;  // index into machines; out of range counts as none
  std::string title;
  Demo demo;
  TabKind kind = TabKind::Terminal;
  bool operator==(const Tab&) const = default;
};

struct LayoutPage {
  std::string name;
  layout::Page page;
  std::uint64_t id = 0;  // unique within the workspace for its whole life
};

struct Workspace {
  std::optional<PaneId> focus;
  std::string title;
  std::vector<Machine> machines;
  std::vector<LayoutPage> pages;
  std::map<TabId, Tab> tabs;
  std::map<std::uint64_t, std::size_t> latest;
  std::size_t active = 0;
  // The highest tab id ever handed out here. Ids are never given out twice in a run, so a
  // reply meant for a closed tab (a late connection, say) cannot land in a newer one.
  std::uint64_t issued = 0;

  // The machine of a tab when its index is valid.
  const Machine* machine_of(const Tab& tab) const;
  std::optional<std::size_t> valid_index(const Tab& tab) const;

  std::size_t machine_index(const Machine& m);
  std::size_t moved_machine_index(const Machine& m);
  std::optional<std::size_t> latest_index(std::uint64_t id) const;

  std::string free_title(std::optional<std::size_t> machine, const std::string& base) const;
  std::string new_title(std::optional<std::size_t> machine, TabKind kind) const;

  std::uint64_t pages_issued = 0;

  // One more than any id this workspace has used.
  TabId next_tab_id();
  // Appends a page with a fresh page id; returns its index.
  std::size_t add_page(std::string name, layout::Page page);
  std::optional<std::size_t> page_index(std::uint64_t page_id) const;

  layout::Page& visible() { return pages[active].page; }
  const layout::Page& visible() const { return pages[active].page; }

  static Workspace single(std::string title, std::optional<Machine> machine, TabId tab,
                          TabKind kind, std::string tab_title);
  static Workspace demo(const layout::Rect& bounds);

 private:
  bool title_taken(std::optional<std::size_t> machine, const std::string& title) const;
};

// A new empty page: one pane without tabs, pane id 0.
layout::Page empty_page();

}  // namespace tarnwick::model
