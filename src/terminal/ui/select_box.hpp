#pragma once

// A drop-down choice for short lists: a field showing the current choice and a chevron, and,
// while the holder's open flag is set, the list right below it. The holder keeps the flag and
// the value; the box tells it when the field was clicked and when a press landed elsewhere.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "terminal/ui/menu.hpp"
#include "terminal/ui/styles.hpp"

class QScrollArea;

namespace tarnwick::ui::form {

// An item with "✓" as its hint when selected.
MenuEntry select_item(std::string label, bool selected, Action action);

class SelectBox : public QWidget {
 public:
  using Entries = std::function<std::vector<MenuEntry>()>;

  SelectBox(std::string id, int width, const UiPalette& p, QWidget* parent = nullptr);
  ~SelectBox() override;

  // What the holder shows this time; the list opens or closes to match `open && enabled`.
  void show_state(std::string current, bool open, bool enabled, Entries entries);
  void set_on_toggle(std::function<void()> fn) { on_toggle_ = std::move(fn); }
  void set_on_close(std::function<void()> fn) { on_close_ = std::move(fn); }

  bool list_shown() const { return list_ != nullptr; }
  // The list's container (id + "-menu") and its panel, while shown.
  QWidget* list() const { return list_; }
  menu::MenuPanel* panel() const { return panel_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void moveEvent(QMoveEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void open_list();
  void close_list();
  void place_list();

  std::string id_;
  std::string current_;
  bool open_ = false, enabled_ = true;
  int width_;
  const UiPalette& palette_;
  Entries entries_;
  std::function<void()> on_toggle_, on_close_;
  bool pressed_ = false;
  QPointer<QScrollArea> list_;
  menu::MenuPanel* panel_ = nullptr;
};

}  // namespace tarnwick::ui::form
