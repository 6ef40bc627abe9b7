/*
 * Builds small widgets that take their colours when they are made. The list functions make one
 * widget per input entry, in the same order, and return plain pointers; the given parent owns
 * them, or the caller if it is null, and placing them is left to the caller. In a scheme row the
 * swatch and the label let mouse events through, so a click on either reaches the row, which
 * passes its position and scheme to the pick callback.
 */
#include "terminal/settings/swatches.hpp"

#include <QHBoxLayout>
#include <QPainter>

#include "terminal/ui/paint.hpp"

namespace tarnwick::schemes {

namespace {
constexpr int kRowHeight = 28;
constexpr int kRowPad = 8;
constexpr int kRowGap = 8;
constexpr float kRowRadius = 6;
constexpr int kSwatch = 10;
constexpr float kSwatchRadius = 3;
constexpr int kDot = 6;
}  // namespace

Swatch::Swatch(theme::Color fill, theme::Color outline, int size, float radius, QWidget* parent)
    : QWidget(parent), fill_(fill), outline_(outline), radius_(radius) {
  setFixedSize(size, size);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Swatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  ui::paint_frame(p, QRectF(rect()), ui::Frame{fill_, outline_, radius_});
}

// The row keeps a pointer to the scheme, not a copy, so the scheme must outlive the row.
SchemeRow::SchemeRow(size_t position, const theme::TerminalScheme& scheme,
                     const theme::UiPalette& palette, QWidget* parent)
    : Fade(std::nullopt, palette.hover, kRowRadius, parent), position_(position), scheme_(&scheme) {
  setObjectName(QStringLiteral("scheme-item%1").arg(position));
  setFixedHeight(kRowHeight);
  set_clickable(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kRowPad, 0, kRowPad, 0);
  row->setSpacing(kRowGap);
  swatch_ = new Swatch(scheme.background, palette.border_strong, kSwatch, kSwatchRadius, this);
  name_ = ui::controls::label(std::string(scheme.name), palette.text, this);
  name_->set_elide(true);
  name_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(swatch_, 0, Qt::AlignVCenter);
  // Stretch 1 gives the name all the width the swatch leaves; a longer name is elided.
  row->addWidget(name_, 1, Qt::AlignVCenter);
}

std::vector<SchemeRow*> scheme_rows(const SchemeList& list, const theme::UiPalette& palette,
                                    PickFn pick, QWidget* parent) {
  std::vector<SchemeRow*> rows;
  rows.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    // Each list entry is dereferenced unchecked, so none may be null.
    auto* r = new SchemeRow(i, *list[i], palette, parent);
    // The row is also the connection's context, so the handler goes when the row does. Each
    // handler has its own copy of pick, and an empty one makes clicks do nothing.
    QObject::connect(r, &ui::motion::Fade::clicked, r, [r, pick] {
      if (pick) pick(r->position(), r->scheme());
    });
    rows.push_back(r);
  }
  return rows;
}

std::vector<ui::controls::Text*> preview_items(
    const std::vector<std::pair<std::string, theme::Color>>& items, QWidget* parent) {
  std::vector<ui::controls::Text*> out;
  out.reserve(items.size());
  for (const auto& [text, color] : items) out.push_back(ui::controls::label(text, color, parent));
  return out;
}

namespace {
class Dot : public QWidget {
 public:
  Dot(theme::Color color, QWidget* parent) : QWidget(parent), color_(color) {
    setFixedSize(kDot, kDot);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The widget is square, so full rounding gives a circle.
    ui::paint_rounded(p, QRectF(rect()), ui::kFullyRounded, color_);
  }

 private:
  theme::Color color_;
};
}  // namespace

std::vector<QWidget*> machine_dots(const std::vector<theme::MachineColor>& tags,
                                   const theme::UiPalette& palette, QWidget* parent) {
  std::vector<QWidget*> out;
  out.reserve(tags.size());
  // The tag is turned into a colour here, once; a dot does not follow a later palette change.
  for (auto tag : tags) out.push_back(new Dot(palette.machine(tag), parent));
  return out;
}

}  // namespace tarnwick::schemes
