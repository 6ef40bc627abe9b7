/*
 * Builds clickable rows, text links and plain boxes from Qt widgets and layouts, and detaches
 * inputs that must survive their container. The click handlers are connected with the new widget
 * as context, so they go when it goes. The widgets are returned without a parent, and the caller
 * has to place them.
 */
#include "terminal/dialogs/connection_form/widgets.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"

namespace tarnwick::dialogs::widgets {

ui::motion::Fade* row_button(const std::string& id, int height, const ui::UiPalette& p,
                             std::function<void()> on_click) {
  auto* row = new ui::motion::Fade(std::nullopt, p.hover, 6);
  row->setObjectName(QString::fromStdString(id));
  row->setCursor(Qt::PointingHandCursor);
  if (height > 0) row->setFixedHeight(height);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(8, 0, 8, 0);
  h->setSpacing(8);
  QObject::connect(row, &ui::motion::Fade::clicked, row, std::move(on_click));
  return row;
}

ui::motion::Fade* link(const std::string& id, const std::string& text, const ui::UiPalette& p,
                       std::function<void()> on_click) {
  // Drops the low byte and keeps the other three: 0x11223344 becomes 0x11223300.
  const ui::Color clear{p.hover.value & 0xFFFFFF00u};
  auto* box = new ui::motion::Fade(std::nullopt, clear, 0);
  box->setObjectName(QString::fromStdString(id));
  box->setCursor(Qt::PointingHandCursor);
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(ui::controls::small(text, p.text_secondary));
  // Keeps a surrounding layout from stretching the link, so its clickable area stays at the size
  // of its text.
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  QObject::connect(box, &ui::motion::Fade::clicked, box, std::move(on_click));
  return box;
}

ui::controls::Text* link_text(ui::motion::Fade* link) {
  return link ? link->findChild<ui::controls::Text*>() : nullptr;
}

QWidget* hbox(int gap, std::initializer_list<QWidget*> children, bool stretch_end) {
  auto* w = new QWidget;
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(gap);
  for (QWidget* c : children) {
    if (c) h->addWidget(c);
  }
  if (stretch_end) h->addStretch(1);
  return w;
}

QWidget* vbox(int gap, std::initializer_list<QWidget*> children) {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(gap);
  for (QWidget* c : children) {
    if (c) v->addWidget(c);
  }
  return w;
}

// The walk covers each ancestor, not just the nearest box, and has to come before
// setParent(nullptr), which cuts the chain it follows. Afterwards the input has no parent, so the
// caller must place or delete it.
void park(QWidget* input) {
  if (!input) return;
  for (QWidget* up = input->parentWidget(); up; up = up->parentWidget()) {
    if (up->focusProxy() == input) up->setFocusProxy(nullptr);
  }
  input->setParent(nullptr);
}

}  // namespace tarnwick::dialogs::widgets
