/*
 * Shows a picker's rows in a scroll area that grows with them up to a limit, and builds the card
 * around it. `fill` replaces all rows at once, and the new size hint lets the card follow. `card`
 * calls the picker's own fill function while it builds, so whatever that function relies on must
 * be set beforehand.
 */
#include "terminal/dialogs/pick_list.hpp"

#include <algorithm>

#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs::pick_list {

List::List(const QString& name) : name_(name) {
  setObjectName(name);
  setFrameShape(QFrame::NoFrame);
  // Scrolled with the wheel; never a stop of Tab.
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  setMaximumHeight(kListMax);
  // For "pick-list" the selectors are #pick-list, its direct child widgets and #pick-list-rows.
  setStyleSheet(
      QStringLiteral("#%1, #%1 > QWidget, #%1-rows { background: transparent; }").arg(name));
  viewport()->setAutoFillBackground(false);
}

QSize List::sizeHint() const {
  // Five rows of 36 px ask for 180; twenty would need 720 and get 320. Before the first `fill` the
  // height is 0.
  const int h = widget() ? widget()->sizeHint().height() : 0;
  return {QScrollArea::sizeHint().width(), std::min(h, kListMax)};
}

void List::fill(std::size_t count, const std::function<QWidget*(std::size_t)>& make,
                const QString& empty_name) {
  auto* rows = new QWidget;
  rows->setObjectName(name_ + QStringLiteral("-rows"));
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (count == 0) {
    auto* none = ui::controls::small(std::string(i18n::t(i18n::Key::center_no_match)),
                                     ui::look::current().palette->text_muted);
    none->setObjectName(empty_name);
    column->addWidget(none);
  }
  for (std::size_t i = 0; i < count; ++i) column->addWidget(make(i));
  // Takes up spare height, so that a few rows stay at the top.
  column->addStretch(1);
  // Taken out first because `setWidget` would delete the old rows on the spot, perhaps while one
  // of them is still handling an event.
  if (QWidget* old = takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  setWidget(rows);
  updateGeometry();
}

QWidget* card(const std::string& title, QLineEdit* input, List* list,
              const std::function<void()>& fill, std::function<void()> cancel) {
  const ui::UiPalette& p = *ui::look::current().palette;
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(ui::controls::input_box(input, false));
  column->addWidget(list);
  fill();
  auto* button = ui::controls::button("cancel", ui::Btn::Ghost,
                                      std::string(i18n::t(i18n::Key::form_cancel)), p);
  // Connected with a copy, before `cancel` is moved into the frame below.
  QObject::connect(button, &ui::controls::Button::clicked, button, cancel);
  dialog::DialogParts parts;
  parts.title = title;
  parts.body = body;
  parts.right.push_back(button);
  parts.width = kWidth;
  return dialog::dialog(std::move(parts), p, std::move(cancel));
}

// "  Web-01 " becomes "web-01", and blanks alone become an empty query.
QString query_of(const QString& typed) { return typed.trimmed().toLower(); }

}  // namespace tarnwick::dialogs::pick_list
