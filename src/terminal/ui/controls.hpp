#pragma once

// The basic controls every view is built from. Each paints itself from its style function and
// the palette it is given; clicks come out as signals and the holder decides what they do.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QFont>
#include <QStaticText>
#include <QWidget>

class QPainter;

#include "terminal/ui/apart.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/styles.hpp"

class QLineEdit;

namespace tarnwick::ui::controls {

// The size of `text` in the style of `kind` broken at words at `wrap_width` px (0: one line),
// one line box of the style per line; and its drawing at `at`, `width` px wide.
QSize wrapped_size(TextKind kind, const std::string& text, int wrap_width);
void draw_wrapped(QPainter& p, TextKind kind, const QString& text, QPointF at, int width);

// One line of text in one of the three text styles; never wraps, optionally elided. Q_OBJECT
// so that qobject_cast and findChild tell it from other widgets.
class Text : public QWidget {
  Q_OBJECT

 public:
  Text(std::string text, TextKind kind, Color color, QWidget* parent = nullptr);
  void set_text(std::string text);
  void set_color(Color color);
  void set_elide(bool on);  // cut with an ellipsis instead of growing
  // Cut so that the part where the text differs from its siblings (names beside it in a row or
  // list) stays; `middle` cuts a name that differs at its start in its middle. Turns eliding on.
  void set_apart(apart::Shared shared, bool middle = false);
  // Break at word boundaries at `width` px (0: one line) and take the lines that needs; for
  // places whose width is fixed, such as a dialog card's header.
  void set_wrap_width(int width);
  // Break at word boundaries at whatever width the layout gives and take the lines that needs:
  // for descriptions beside controls, whose column is as wide as the window lets it be.
  void set_wrap_to_width(bool on);
  const std::string& text() const { return text_; }
  Color color() const { return color_; }
  TextKind kind() const { return kind_; }
  // Whether the text shows cut with an ellipsis now; its whole text is then its tooltip.
  bool elided() const;
  // The one line drawn at the width the text has now, cut or not.
  QString one_line() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return wrap_to_width_; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void sync_tip();

  std::string text_;
  TextKind kind_;
  Color color_;
  bool elide_ = false;
  std::optional<apart::Shared> apart_;
  bool apart_middle_ = false;
  bool wrap_to_width_ = false;
  int wrap_width_ = 0;
  // The last size measured and the font it was measured in: a layout asks many times, and each
  // measure shapes the text again.
  mutable QSize measured_;
  mutable QFont measured_in_;
  // The one line last drawn, laid out: panels repaint their labels with every change near them
  // (a colour dragged in a picker repaints the card), and each layout shapes the text again.
  struct Shown {
    std::string text;
    QFont font;
    int width = 0;
    QStaticText line;
  };
  std::optional<Shown> shown_;
};

Text* small(std::string text, Color color, QWidget* parent = nullptr);
Text* label(std::string text, Color color, QWidget* parent = nullptr);
Text* mono(std::string text, Color color, QWidget* parent = nullptr);

// A small label above any control, 6 px apart.
QWidget* field(std::string label, QWidget* child, const UiPalette& p, QWidget* parent = nullptr);

class Button : public motion::Fade {
  Q_OBJECT
 public:
  Button(std::string label, Btn kind, const UiPalette& p, QWidget* parent = nullptr);
  void set_palette(const UiPalette& p);
  Btn kind() const { return kind_; }
  const std::string& label() const { return label_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // Reached with Tab, ringed while it holds the focus, pressed with Space or Enter. A click
  // still leaves the focus where it was.
  void set_tab_stop();

 protected:
  void paint_content(QPainter& p) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  std::string label_;
  Btn kind_;
  const UiPalette* palette_;
};

Button* button(std::string id, Btn kind, std::string label, const UiPalette& p,
               QWidget* parent = nullptr);

// An on/off switch; the holder flips the value on `clicked` and calls set_on.
class Toggle : public QWidget {
  Q_OBJECT
 public:
  Toggle(bool on, const UiPalette& p, QWidget* parent = nullptr);
  void set_on(bool on);
  bool on() const { return on_; }
  QSize sizeHint() const override;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  bool on_;
  const UiPalette* palette_;
};

Toggle* toggle(std::string id, bool on, const UiPalette& p, QWidget* parent = nullptr);

// A box and its label; the whole row is the click target.
class Checkbox : public QWidget {
  Q_OBJECT
 public:
  Checkbox(bool checked, std::string label, const UiPalette& p, QWidget* parent = nullptr);
  void set_checked(bool checked);
  // At most `width` px wide, box included: a longer label takes more lines.
  void set_width(int width);
  bool checked() const { return checked_; }
  QSize sizeHint() const override;
  // Reached with Tab, its box ringed while it holds the focus, ticked with Space.
  void set_tab_stop();

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  bool checked_;
  std::string label_;
  const UiPalette* palette_;
  int label_wrap_ = 0;
};

Checkbox* checkbox(std::string id, bool checked, std::string label, const UiPalette& p,
                   QWidget* parent = nullptr);

// A question mark whose tooltip shows the lines; any warning line turns it red.
class HelpTip : public motion::Fade {
 public:
  HelpTip(std::vector<NoteLine> lines, const UiPalette& p, QWidget* parent = nullptr);
  Color icon_color() const { return icon_; }
  QSize sizeHint() const override;

 protected:
  void paint_content(QPainter& p) override;

 private:
  Color icon_;
};

HelpTip* help_tip(std::string id, std::vector<NoteLine> lines, const UiPalette& p,
                  QWidget* parent = nullptr);

// A key cap showing the text as given.
class Kbd : public QWidget {
 public:
  Kbd(std::string text, const UiPalette& p, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::string text_;
  const UiPalette* palette_;
};

Kbd* kbd(std::string text, const UiPalette& p, QWidget* parent = nullptr);

// The framed box around a one-line text input; the border follows the input's focus.
class InputBox : public QWidget {
 public:
  InputBox(QLineEdit* input, bool mono, QWidget* parent = nullptr);
  QLineEdit* input() const { return input_; }
  // Panels that follow the terminal colours pass their own; otherwise the look's.
  void set_palette(const UiPalette& p);
  bool focused() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void restyle();

  QLineEdit* input_;
  bool mono_;
  const UiPalette* palette_;
  // The colours last given to the input: a style sheet set again, even the same one, makes Qt
  // polish the input anew, and panels pass their palette at every refresh (each keystroke of a
  // search).
  std::optional<std::pair<Color, Color>> styled_;
};

InputBox* input_box(QLineEdit* input, bool mono, QWidget* parent = nullptr);

// A coloured dot and a machine's name on one line.
class MachineChip : public QWidget {
 public:
  MachineChip(const UiPalette& p, theme::MachineColor tag, std::string text, bool filled,
              QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  ChipStyle style_;
  std::string text_;
};

MachineChip* machine_chip(const UiPalette& p, theme::MachineColor tag, std::string text,
                          bool filled, QWidget* parent = nullptr);

}  // namespace tarnwick::ui::controls
