#pragma once

// The tunnels panel as drawn: a header with "Add rule", the connection line while not
// connected, the scrolling rule rows and the footer. It reads everything from its tab at each
// refresh and keeps only the widgets; rows are rebuilt when what they show changes shape, and
// their counters are updated in place between.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::ui::controls {
class Text;
}

class QScrollArea;
class QVBoxLayout;

namespace tarnwick::content::tunnels {

class TunnelsTab;

class TunnelsView : public QWidget {
 public:
  explicit TunnelsView(std::weak_ptr<TunnelsTab> tab, QWidget* parent = nullptr);
  // Brings the widgets in line with the tab, the store and the look.
  void refresh();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  struct Row {
    QPointer<ui::controls::Text> description, status;
  };
  void build_line(TunnelsTab& tab);
  void build_rows(TunnelsTab& tab);
  // Texts that wrap take the panel's width, the empty state's at most 420 px.
  void rewrap();

  std::weak_ptr<TunnelsTab> tab_;
  QWidget* header_ = nullptr;
  QWidget* line_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* footer_ = nullptr;
  std::string line_key_, rows_key_;
  std::vector<Row> rows_;
  std::vector<QPointer<ui::controls::Text>> wrapped_, empty_;
  QPointer<ui::controls::Text> footer_text_;
};

}  // namespace tarnwick::content::tunnels
