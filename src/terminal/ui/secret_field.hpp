#pragma once

// The one masked input for secrets. Its text lives only in a buffer that wipes itself; it is
// never handed to the clipboard, the input method or accessibility; the caret always stands at
// the end and the only selection is everything.

#include <string_view>

#include <QString>
#include <QWidget>

#include "base/secret_bytes.hpp"
#include "terminal/ui/styles.hpp"

namespace tarnwick::ui {

namespace motion {
class Fade;
}

// UTF-8 text whose storage is zeroed on every reallocation, on clear and when released.
class WipingString {
 public:
  WipingString() = default;
  explicit WipingString(std::string_view text) : bytes_(text) {}

  std::string_view view() const { return bytes_.view(); }
  bool empty() const { return bytes_.empty(); }
  size_t size() const { return bytes_.size(); }
  void append(std::string_view text);
  // Removes the last character (1 to 4 bytes), wiping its bytes; false when empty.
  bool pop_char();
  void clear() { bytes_.clear(); }
  // Unicode scalar values in the text.
  size_t chars() const;

 private:
  base::SecretBytes bytes_;
};

namespace secret_field {
// Drops control characters (U+0000-U+001F, U+007F-U+009F), tab and line breaks included.
WipingString filtered(std::string_view text);
// Everything before the first line feed, without one carriage return before it.
std::string_view first_line(std::string_view text);
}  // namespace secret_field

class SecretField : public QWidget {
  Q_OBJECT
 public:
  explicit SecretField(QWidget* parent = nullptr);
  ~SecretField() override;

  std::string_view text() const { return text_.view(); }
  // Adopts `text` (the old text is wiped); selection and reveal stay as they are.
  void set(WipingString text);
  void clear();
  bool all_selected() const { return all_selected_; }
  bool revealed() const { return revealed_; }
  void set_palette(const UiPalette& p);

  // The two icon buttons, for tests and holders that place tooltips.
  QWidget* show_button() const;
  QWidget* clear_button() const;

  // Every unit of the painting buffer is zero: nothing drawn stays behind in memory.
  bool paint_buffer_wiped() const;

  QSize sizeHint() const override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 signals:
  // Delivered after the handler that caused them returned.
  void submitted();
  void changed();

 protected:
  void keyPressEvent(QKeyEvent*) override;
  void inputMethodEvent(QInputMethodEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool event(QEvent*) override;

 private:
  void insert(std::string_view text);
  void empty_text();
  void emit_changed();
  void keyboard_paste();
  void platform_paste();
  void toggle_reveal();
  void refresh_buttons();
  // Fills the one painting buffer with what is shown; wiped again after drawing.
  const QString& shown_text();
  void wipe_paint_buffer();

  WipingString text_;
  bool all_selected_ = false;
  bool revealed_ = false;
  const UiPalette* palette_;
  motion::Fade* show_;
  motion::Fade* clear_;
  QString paint_;  // reused: never reallocated while it holds text
};

}  // namespace tarnwick::ui
