/*
 * Builds the floating panel for a form's drop-down and the separator line used in such lists.
 * `drop_below` wraps the content in a scroll area inside a painted panel, sizes it from the anchor
 * and the content, and places it in the window under the anchor. Both painted widgets keep a
 * reference to the palette, which must outlive them.
 */
#include "terminal/dialogs/connection_form/drop_list.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"

namespace tarnwick::dialogs::widgets {

namespace {

constexpr int kPad = 4, kMaxHeight = 300, kOffset = 4;

class Panel : public QWidget {
 public:
  explicit Panel(const ui::UiPalette& p) : palette_(p) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres a one pixel outline on the edge pixels, so it stays sharp and
    // is not cut off.
    ui::paint_frame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                    ui::Frame{palette_.panel, palette_.border, 8});
  }

 private:
  const ui::UiPalette& palette_;
};

class Line : public QWidget {
 public:
  explicit Line(const ui::UiPalette& p) : palette_(p) { setFixedHeight(9); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(0, 4, width(), 1), ui::qcolor(palette_.border));
  }

 private:
  const ui::UiPalette& palette_;
};

}  // namespace

QWidget* drop_below(QWidget* anchor, const std::string& id, QWidget* content, int min_width,
                    const ui::UiPalette& p, std::function<void()> on_outside) {
  QWidget* window = anchor->window();
  auto* panel = new Panel(p);
  // As a child of the window, the panel can extend past the scroll area that holds the field.
  panel->setParent(window);
  panel->setObjectName(QString::fromStdString(id));
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(kPad, kPad, kPad, kPad);
  auto* area = new QScrollArea();
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidgetResizable(true);
  area->setObjectName(QStringLiteral("drop-list-area"));
  // The style sheet below finds the content by this name. Content that brings its own name keeps
  // it and is not matched by that rule.
  content->setObjectName(content->objectName().isEmpty() ? QStringLiteral("drop-list-content")
                                                         : content->objectName());
  area->setStyleSheet(
      QStringLiteral("#drop-list-area, #drop-list-area > QWidget, #drop-list-content { background: "
                     "transparent; }"));
  area->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  area->setWidget(content);
  v->addWidget(area);
  const int width = std::max(anchor->width(), min_width);
  // The width is fixed before the height is read, since wrapped content changes height with width.
  // A 120 px field with a least width of 200 gives a 200 px panel and 192 px of content.
  content->setFixedWidth(width - 2 * kPad);
  content->adjustSize();
  // Content 100 px high gives a 108 px panel; content of 500 px is held to 300, giving 308, and
  // the rest scrolls.
  const int height = std::min(content->sizeHint().height(), kMaxHeight) + 2 * kPad;
  panel->resize(width, height);
  ui::popup::cast_shadow(panel, p.light);
  ui::popup::place(panel, anchor->mapTo(window, QPoint(0, anchor->height() + kOffset)));
  panel->show();
  panel->raise();
  new ui::popup::OutsidePress(panel, [on_outside](QMouseEvent*, QWidget*) {
    // An empty function is allowed and skipped, as calling it would throw. The panel doesn't close
    // itself here; that is left to the callback.
    if (on_outside) on_outside();
    return false;
  });
  return panel;
}

QWidget* separator(const ui::UiPalette& p) { return new Line(p); }

}  // namespace tarnwick::dialogs::widgets
