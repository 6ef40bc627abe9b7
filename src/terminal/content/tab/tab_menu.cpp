// The terminal tab's menu entries, status detail and bound commands.

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <charconv>

#include "i18n/i18n.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::content::tab {

using i18n::Key;

namespace {

// Limits for the size that status_detail() shows, in pixels.
constexpr float kMinFont = 6, kMaxFont = 48;

// 13 shows as "13", 13.5 as "13.5": the shortest text that reads back as the same float.
std::string shortest(float v) {
  // The shortest form of a float fits well within 32 characters, so the fallback, with its six
  // decimals, is not expected to run.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// Menu actions run later, when the tab may be gone.
template <class F>
ui::Action on_tab(std::weak_ptr<TerminalTab> weak, F fn) {
  // The tab is held weakly, so an open menu doesn't keep it alive. The view is tested separately,
  // since its widget can be deleted while the tab still lives.
  return ui::action([weak = std::move(weak), fn = std::move(fn)] {
    if (auto t = weak.lock())
      if (auto* v = t->view()) fn(*v);
  });
}

}  // namespace

bool TerminalTab::copy_selection() {
  // The result says whether something was copied. An empty selection leaves the clipboard as it
  // was, and command() passes the false on.
  if (!view_) return false;
  auto text = view_->terminal().selection_text();
  if (!text || text->empty()) return false;
  QGuiApplication::clipboard()->setText(QString::fromStdString(*text), QClipboard::Clipboard);
  return true;
}

std::vector<ui::MenuEntry> TerminalTab::menu_items() {
  std::vector<ui::MenuEntry> out;
  if (!view_) return out;
  auto weak = weak_from_this();
  auto selection = view_->terminal().selection_text();
  // Stays an empty action when nothing is selected; the copy entry is listed either way, so the
  // menu keeps its order.
  ui::Action copy;
  if (selection && !selection->empty()) {
    copy = ui::action([weak] {
      // The selection is read again: it may have changed while the menu was open.
      if (auto t = weak.lock()) t->copy_selection();
    });
  }
  out.push_back(ui::MenuEntry::item(std::string(i18n::t(Key::menu_copy)), "copy", copy));
  out.push_back(
      ui::MenuEntry::item(std::string(i18n::t(Key::menu_paste)), "paste",
                          on_tab(weak, [](terminal_view::TerminalView& v) { v.paste(); })));
  out.push_back(
      ui::MenuEntry::item(std::string(i18n::t(Key::menu_find)), "search",
                          on_tab(weak, [](terminal_view::TerminalView& v) { v.open_find(); })));
  // Listed just while the zoom offset differs from zero, when there is something to reset.
  if (view_->zoom() != 0) {
    out.push_back(
        ui::MenuEntry::item(std::string(i18n::t(Key::menu_reset_zoom)), "refresh",
                            on_tab(weak, [](terminal_view::TerminalView& v) { v.zoom_reset(); })));
  }
  if (view_->terminal().frame().colors_changed) {
    out.push_back(ui::MenuEntry::item(std::string(i18n::t(Key::menu_reset_colors)), "refresh",
                                      on_tab(weak, [](terminal_view::TerminalView& v) {
                                        v.terminal().reset_colors();
                                        // Resetting the colours changes the terminal's data; the
                                        // view has to be told to paint again.
                                        v.update();
                                      })));
  }
  return out;
}

std::optional<std::string> TerminalTab::status_detail() const {
  if (!view_) return std::nullopt;
  auto [cols, rows] = view_->grid();
  auto c = std::to_string(cols), r = std::to_string(rows);
  auto grid = i18n::tf(Key::status_grid, {{"cols", c}, {"rows", r}});
  float offset = view_->zoom();
  if (offset == 0) return grid;
  // The zoom is an offset added to the font size of the look. A font of 13 with zoom 1 shows "14
  // px"; 13 with zoom -10 gives 3, which is raised to 6. Without zoom the grid stands alone.
  float size = std::clamp(ui::look::current().font.size + offset, kMinFont, kMaxFont);
  return grid + " \u00b7 " + shortest(size) + " px";
}

bool TerminalTab::command(content::Cmd cmd) {
  // False means that the command was not taken here, as for a tab without a view or a command
  // outside the list below.
  if (!view_) return false;
  using content::Cmd;
  switch (cmd) {
    case Cmd::Find: view_->open_find(); return true;
    case Cmd::Copy:
      // Without a selection the key goes on to the program (Ctrl+C as an interrupt).
      return copy_selection();
    case Cmd::Paste: view_->paste(); return true;
    case Cmd::ZoomIn: view_->zoom_by(1); return true;
    case Cmd::ZoomOut: view_->zoom_by(-1); return true;
    case Cmd::ZoomReset: view_->zoom_reset(); return true;
    default: return false;
  }
}

}  // namespace tarnwick::content::tab
