#pragma once

// Popup menus: the entries, the panel that draws them, and a host that shows a panel inside
// its window, closes it on a press outside and lets the keyboard walk its items.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QWidget>

#include "terminal/ui/styles.hpp"

namespace tarnwick::ui {

namespace popup {
class OutsidePress;
}

// Shared, so every row drawn for an entry holds the same callback.
using Action = std::shared_ptr<const std::function<void()>>;
inline Action action(std::function<void()> fn) {
  return std::make_shared<const std::function<void()>>(std::move(fn));
}

struct MenuItem {
  std::string label;
  std::optional<std::string> hint;
  std::optional<std::string> icon;  // empty name: a blank column so labels line up
  std::optional<uint8_t> mark;      // marker colour 0-5
  Action action;                    // none: shown disabled
};
struct MenuTitle {
  std::string caption;
};
struct MenuInfo {
  std::string caption;
  std::optional<std::string> detail;
  std::optional<uint8_t> mark;
};
struct MenuSeparator {};

struct MenuEntry {
  std::variant<MenuItem, MenuTitle, MenuInfo, MenuSeparator> kind;

  static MenuEntry item(std::string label, std::optional<std::string> icon, Action action);
  // Sets the hint of an item; other kinds come back unchanged.
  static MenuEntry hint(MenuEntry entry, std::string text);
};

namespace menu {

class MenuPanel : public QWidget {
 public:
  MenuPanel(std::vector<MenuEntry> entries, const UiPalette& p, QWidget* parent = nullptr);
  void set_min_width(int px);  // replaces the panel's own 220 px (select lists)

  const std::vector<MenuEntry>& entries() const { return entries_; }
  // The row widget of entry `index`.
  QWidget* row(size_t index) const { return rows_.at(index); }
  // Keyboard highlight over enabled items; -1 for none.
  int highlighted() const { return highlighted_; }
  void move_highlight(int step);
  bool activate_highlighted();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool enabled_item(int index) const;

  std::vector<MenuEntry> entries_;
  std::vector<QWidget*> rows_;
  const UiPalette& palette_;
  int highlighted_ = -1;
};

MenuPanel* menu_panel(std::vector<MenuEntry> entries, const UiPalette& p,
                      QWidget* parent = nullptr);

// Shows a panel as a raised child of `window` at a point (window coordinates), kept 8 px
// inside. Closes on Escape, on a press outside, and after an item ran; Up and Down walk the
// enabled items and Enter runs the highlighted one.
class MenuPopup : public QWidget {
 public:
  MenuPopup(std::vector<MenuEntry> entries, const UiPalette& p, QWidget* window, QPoint at);
  ~MenuPopup() override;
  MenuPanel* panel() const { return panel_; }
  void set_on_closed(std::function<void()> fn) { on_closed_ = std::move(fn); }
  void close_menu();

 protected:
  void keyPressEvent(QKeyEvent*) override;

 private:
  MenuPanel* panel_;
  popup::OutsidePress* outside_ = nullptr;
  std::function<void()> on_closed_;
  bool closing_ = false;
};

}  // namespace menu
}  // namespace tarnwick::ui
