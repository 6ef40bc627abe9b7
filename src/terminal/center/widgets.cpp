/*
 * Draws the search box frame and the icon button by hand and leaves text input to a child line
 * edit. Colours come from the current look's palette at the time of use, so a repaint picks up a
 * changed palette, while the button's fade colours are handed over and need restyle to refresh
 * them.
 */
#include "terminal/center/widgets.hpp"

#include <QLineEdit>
#include <QPainter>

#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::center {

namespace {
const ui::UiPalette& ui_palette() { return *ui::look::current().palette; }
}  // namespace

SearchBox::SearchBox(QWidget* parent) : QWidget(parent), input_(new QLineEdit(this)) {
  setObjectName(QStringLiteral("center-search"));
  setFixedSize(kSearchWidth, 30);
  input_->setObjectName(QStringLiteral("center-search-input"));
  input_->setFrame(false);
  input_->setFont(ui::ui_font(13));
  input_->setTextMargins(0, 0, 0, 0);
  // Keeps the edit from painting over the frame that paintEvent draws on the parent.
  input_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
}

void SearchBox::resizeEvent(QResizeEvent*) {
  // Left inset, icon and gap: 32 px, which leaves the edit 220 of a 260 px width after the 8 px
  // right margin. The 10 and 14 must agree with the icon rectangle in paintEvent.
  const int left = 10 + 14 + 8;
  input_->setGeometry(left, 0, width() - left - 8, height());
}

void SearchBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& pal = ui_palette();
  ui::paint_frame(p, QRectF(rect()), ui::Frame{std::nullopt, pal.border, 6});
  ui::controls::paint_icon(p, QRectF(10, (height() - 14) / 2.0, 14, 14),
                           ui::controls::icon_path("search"), pal.text_muted, 14);
}

IconButton::IconButton(std::string id, std::string icon, QWidget* parent)
    : Fade(std::nullopt, ui_palette().active, 6, parent), icon_(std::move(icon)) {
  setObjectName(QString::fromStdString(id));
  setFixedSize(28, 28);
  setCursor(Qt::PointingHandCursor);
}

// Fade received its colour in the constructor, so it must be given the new one after a palette
// change; the icon colour is read on each paint.
void IconButton::restyle() {
  set_colors(std::nullopt, ui_palette().active);
  update();
}

void IconButton::paint_content(QPainter& p) {
  // An offset of 7 centres the 14 px icon in the 28 px button.
  ui::controls::paint_icon(p, QRectF(7, 7, 14, 14), ui::controls::icon_path(icon_),
                           ui_palette().text_secondary, 14);
}

}  // namespace tarnwick::center
