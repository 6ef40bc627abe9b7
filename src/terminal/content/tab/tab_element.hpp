#pragma once

// The widget of a terminal tab: it fills its pane, holds the view as its only child and, for a
// local program, takes files dropped on it.

#include <QWidget>
#include <memory>

namespace tarnwick::terminal_view {
class TerminalView;
}

namespace tarnwick::content::tab {

class TerminalTab;

class TabElement final : public QWidget {
 public:
  explicit TabElement(std::weak_ptr<TerminalTab> tab, QWidget* parent = nullptr);
  void set_view(terminal_view::TerminalView* view);

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  bool takes_drops() const;
  std::weak_ptr<TerminalTab> tab_;
};

}  // namespace tarnwick::content::tab
