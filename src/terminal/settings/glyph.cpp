/*
 * Draws a named workspace glyph as a small fixed-size widget, repainted from its stored name,
 * colour and size.
 */
#include "terminal/settings/glyph.hpp"

#include <QPainter>
#include <QWidget>

#include "terminal/workspace/glyphs.hpp"

namespace tarnwick::settings {

namespace {

class Glyph final : public QWidget {
 public:
  Glyph(std::string name, theme::Color color, float size)
      : name_(std::move(name)), color_(color), size_(size) {
    // Rounded to the nearest pixel: 15.5 gives 16, while painting still gets 15.5.
    const int side = static_cast<int>(size + 0.5f);
    setFixedSize(side, side);
    // Clicks reach the widget beneath, as if the glyph were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    workspace::glyphs::paint(p, QRectF(rect()), name_, color_, size_);
  }

 private:
  std::string name_;
  theme::Color color_;
  float size_;
};

}  // namespace

QWidget* glyph(std::string_view name, theme::Color color, float size) {
  // Made without a parent: the caller must place it in one or delete it.
  return new Glyph(std::string(name), color, size);
}

}  // namespace tarnwick::settings
