/*
 * Builds the small widget arrangements the settings pages are put together from. The container
 * helpers place the given widgets in a layout, which makes them children of the new widget, so the
 * caller is left holding only the outermost one. The control helpers create a control in the
 * current palette and tie its click to the given callback.
 */
#include "terminal/settings/blocks.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/segmented.hpp"

namespace tarnwick::settings::blocks {

// Looked up on each call, so a widget gets the palette in effect when it is built.
const ui::UiPalette& pal() { return *ui::look::current().palette; }
std::string str(i18n::Key k) { return std::string(i18n::t(k)); }

QWidget* column(const std::vector<QWidget*>& parts, int spacing) {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(spacing);
  // Null parts are skipped, so a page can list an optional block in place.
  for (auto* p : parts)
    if (p) l->addWidget(p);
  return w;
}

QWidget* line(const std::vector<QWidget*>& parts, int spacing) {
  auto* w = new QWidget;
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(spacing);
  for (auto* p : parts)
    if (p) l->addWidget(p, 0, Qt::AlignVCenter);
  return w;
}

QWidget* row(std::string title, std::optional<std::string> hint, QWidget* control) {
  return ui::form::form_row(pal(), std::move(title), std::move(hint), std::nullopt, control);
}

QWidget* card(const std::vector<QWidget*>& rows) {
  // Nulls are dropped here, before card_with sees the rows.
  std::vector<QWidget*> kept;
  for (auto* r : rows)
    if (r) kept.push_back(r);
  return ui::form::card_with(pal(), std::move(kept), 10);
}

QWidget* toolbar(QWidget* left, QWidget* right) {
  return ui::fit::sides(left, right, {8, 8, Qt::AlignVCenter});
}

QWidget* segmented(const std::string& id, const std::vector<std::string>& labels,
                   std::size_t selected, std::function<void(std::size_t)> pick) {
  auto* s = new ui::controls::SegmentedChoice;
  s->setObjectName(QString::fromStdString(id));
  std::vector<bool> on(labels.size(), false);
  // An index past the labels leaves every segment unselected.
  if (selected < on.size()) on[selected] = true;
  s->set_segments(labels, on, pal());
  s->set_on_click(std::move(pick));
  return s;
}

QWidget* toggle(const std::string& id, bool on, std::function<void()> flip) {
  auto* t = ui::controls::toggle(id, on, pal());
  // The toggle is also the connection's context, so the callback goes when the toggle does.
  QObject::connect(t, &ui::controls::Toggle::clicked, t, std::move(flip));
  return t;
}

QWidget* button(const std::string& id, ui::Btn kind, std::string label,
                std::function<void()> click) {
  auto* b = ui::controls::button(id, kind, std::move(label), pal());
  b->setFixedHeight(28);
  QObject::connect(b, &ui::motion::Fade::clicked, b, std::move(click));
  return b;
}

QWidget* note(std::string text, ui::Color color) {
  auto* n = ui::controls::small(std::move(text), color);
  // A note wraps in the column it is given, however narrow the window.
  n->set_wrap_to_width(true);
  return n;
}

void dim(QWidget* w, double opacity) {
  // The widget takes ownership of the effect and holds one at a time: dimming again replaces the
  // earlier opacity and does not multiply it.
  auto* e = new QGraphicsOpacityEffect(w);
  e->setOpacity(opacity);
  w->setGraphicsEffect(e);
}

}  // namespace tarnwick::settings::blocks
