#pragma once
// A small terminal that only shows: a fixed sample of shell output in a real engine terminal,
// drawn by the same painter as every terminal tab, so that a scheme, a font and a cursor style
// look here exactly as they will in use. The sample is written once; each render re-applies
// the choices being edited and paints the unchanged screen.

#include <QSizeF>
#include <QWidget>
#include <cstdint>
#include <string_view>

#include "base/result.hpp"
#include "terminal/content/terminal/paint.hpp"
#include "terminal/fonts/term_font.hpp"
#include "theme/scheme.hpp"
#include "vt/terminal.hpp"

namespace tarnwick::terminal_view {

// The font page's sample: prompts, a listing with a Chinese file name, a line of ligature
// candidates and a box frame of look-alike and Chinese characters, eight lines for 64 × 8.
extern const std::string_view kFontSample;
// The scheme editor's sample: prompts, a status and a coloured listing, a warning, an error and
// the 8 normal and 8 bright background colours, ten lines for 56 × 10.
extern const std::string_view kSchemeSample;

class PreviewCanvas;

class TermPreview {
 public:
  // A terminal of that size without scrollback, with `sample` written into it once.
  static base::Result<TermPreview, vt::Error> create(uint16_t columns, uint16_t rows,
                                                     std::string_view sample);
  static base::Result<TermPreview, vt::Error> font_page() { return create(64, 8, kFontSample); }
  static base::Result<TermPreview, vt::Error> scheme_editor() {
    return create(56, 10, kSchemeSample);
  }

  // One frame with these choices: the scheme's colours and the cursor style are given to the
  // engine again, the font is measured at its own size (no zoom), and the cursor is drawn as in
  // a focused view that never blinks.
  Paint paint(const theme::TerminalScheme& scheme, const fonts::TermFont& font,
              vt::CursorShape cursor_style);
  // The canvas: the grid with the painter's margins on both sides of it.
  QSizeF canvas_size(const Metrics& metrics) const;

  // The widget that shows this frame, sized to its canvas. Call again (or `refresh`) on every
  // render of the owning view.
  static PreviewCanvas* element(TermPreview& preview, const theme::TerminalScheme& scheme,
                                const fonts::TermFont& font, vt::CursorShape cursor_style,
                                QWidget* parent = nullptr);

  uint16_t columns() const { return columns_; }
  uint16_t rows() const { return rows_; }
  vt::Terminal& terminal() { return terminal_; }

 private:
  TermPreview(vt::Terminal terminal, uint16_t columns, uint16_t rows)
      : terminal_(std::move(terminal)), columns_(columns), rows_(rows) {}

  vt::Terminal terminal_;
  uint16_t columns_;
  uint16_t rows_;
};

class PreviewCanvas : public QWidget {
 public:
  explicit PreviewCanvas(QWidget* parent = nullptr);
  // Shows the preview with these choices from now on.
  void refresh(TermPreview& preview, const theme::TerminalScheme& scheme,
               const fonts::TermFont& font, vt::CursorShape cursor_style);
  const Paint& current() const { return paint_; }
  QSizeF canvas() const { return canvas_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Paint paint_;
  QSizeF canvas_;
};

}  // namespace tarnwick::terminal_view
