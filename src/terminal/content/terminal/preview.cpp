/*
 * Shows a font or a colour scheme on a small terminal fed with sample text. The terminal parses
 * the sample once, in create; paint then recolours that screen and measures the font, giving a
 * Paint that PreviewCanvas stores and draws with the same paint_frame as any other grid. After a
 * change of scheme, font or cursor, refresh must run again, as painting reads only what it stored.
 */
#include "terminal/content/terminal/preview.hpp"

#include <QPainter>
#include <cmath>

#include "terminal/content/terminal/qt_canvas.hpp"
#include "vt/scheme_colors.hpp"

namespace tarnwick::terminal_view {

// A macro, so that it joins the literals around it into one string.
#define PROMPT "\x1b[1;32mdev@laptop\x1b[0m:\x1b[1;34m~/project\x1b[0m"

// Lines end in \r\n because a bare line feed would go down without returning to the first column.
// The box checks wide characters: its second column is 13 cells, filled only if the four Chinese
// characters take two each (1 + 8 + 1 + 3).
const std::string_view kFontSample = PROMPT
    "$ ls\r\n"
    "\x1b[1;34msrc\x1b[0m  \x1b[32mbuild.sh\x1b[0m  README.md  "
    "\x1b[33m说明文档.txt\x1b[0m\r\n" PROMPT
    "$ cat main.cpp\r\n"
    "\x1b[35mif\x1b[0m a -> b && x != y || n >= 0 { \x1b[36mok\x1b[0m() } \x1b[2m// 注释\x1b[0m\r\n"
    "┌────────┬─────────────┐\r\n"
    "│ 0Oo il1│ 中文对齐 abc│\r\n"
    "└────────┴─────────────┘\r\n" PROMPT "$ ";

// The two rows of coloured blanks step through backgrounds 40 to 47 and 100 to 107, three cells
// for each of the 16 ANSI colours.
const std::string_view kSchemeSample = PROMPT
    "$ git status -s\r\n"
    " \x1b[31mM\x1b[0m src/app.rs\r\n"
    "\x1b[32mA\x1b[0m  docs/faq.md\r\n" PROMPT
    "$ ls\r\n"
    "\x1b[1;34msrc\x1b[0m  \x1b[1;34mdocs\x1b[0m  \x1b[32mgo.sh\x1b[0m  \x1b[36mtmp\x1b[0m  "
    "\x1b[35mlogo.png\x1b[0m  todo\r\n"
    "\x1b[33mwarning:\x1b[0m disk 91% full\r\n"
    "\x1b[1;31merror:\x1b[0m permission denied\r\n"
    "\x1b[40m   \x1b[41m   \x1b[42m   \x1b[43m   \x1b[44m   \x1b[45m   \x1b[46m   \x1b[47m   "
    "\x1b[0m\r\n"
    "\x1b[100m   \x1b[101m   \x1b[102m   \x1b[103m   \x1b[104m   \x1b[105m   \x1b[106m   "
    "\x1b[107m   \x1b[0m\r\n" PROMPT "$ ";

#undef PROMPT

base::Result<TermPreview, vt::Error> TermPreview::create(uint16_t columns, uint16_t rows,
                                                         std::string_view sample) {
  auto terminal = vt::Terminal::create(columns, rows, 0);
  if (!terminal) return base::err(terminal.error());
  auto& t = *terminal;
  t.write(sample);
  // The engine takes 0 as 1; keep the size it really has.
  const auto& f = t.frame();
  return TermPreview(std::move(t), f.cols, static_cast<uint16_t>(f.rows.size()));
}

Paint TermPreview::paint(const theme::TerminalScheme& scheme, const fonts::TermFont& font,
                         vt::CursorShape cursor_style) {
  (void)terminal_.set_colors(vt::colors_for(scheme));
  (void)terminal_.set_default_cursor(cursor_style, false);
  Paint p;
  p.metrics = Metrics::measure(font, fonts::TextSystem::shared(), font.size);
  p.frame = terminal_.frame();
  p.background = scheme.background;
  p.fill = scheme.background;
  p.selection = scheme.selection;
  p.cursor_color = scheme.cursor;
  p.match_color = scheme.ansi[3];
  p.current_match_color = scheme.ansi[11];
  // Without focus the cursor would be a hollow outline, and with the blink off it would be
  // missing; both are set so that the chosen shape shows.
  p.focused = true;
  p.blink_on = true;
  return p;
}

QSizeF TermPreview::canvas_size(const Metrics& m) const {
  // The inset counts on both sides: 80 columns of 7.8 and 24 rows of 18 give 652 by 452.
  return {columns_ * m.cell_width + 2 * kPadX, rows_ * m.cell_height + 2 * kPadY};
}

PreviewCanvas* TermPreview::element(TermPreview& preview, const theme::TerminalScheme& scheme,
                                    const fonts::TermFont& font, vt::CursorShape cursor_style,
                                    QWidget* parent) {
  // The parent deletes it; with a null parent that falls to the caller.
  auto* canvas = new PreviewCanvas(parent);
  canvas->refresh(preview, scheme, font, cursor_style);
  return canvas;
}

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void PreviewCanvas::refresh(TermPreview& preview, const theme::TerminalScheme& scheme,
                            const fonts::TermFont& font, vt::CursorShape cursor_style) {
  paint_ = preview.paint(scheme, font, cursor_style);
  canvas_ = preview.canvas_size(paint_.metrics);
  // Widgets are whole pixels; the grid is painted at its exact size inside.
  setFixedSize(static_cast<int>(std::ceil(canvas_.width())),
               static_cast<int>(std::ceil(canvas_.height())));
  // A new scheme can leave the size as it was, and then setFixedSize alone brings no repaint.
  update();
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtCanvas canvas(painter, fonts::TextSystem::shared());
  paint_frame({0, 0, float(canvas_.width()), float(canvas_.height())}, paint_, canvas,
              fonts::TextSystem::shared());
}

}  // namespace tarnwick::terminal_view
