#pragma once

// The text area of the editor tab: a plain-text editor that highlights its text by language.
//
// The text is parsed on the "highlight" thread, which gets every edit and answers with the spans
// of what changed. The editor keeps the spans of the whole text, moves them at once with each
// edit, and formats only the lines coming into view, so a large file costs no more per keystroke
// than a small one (QSyntaxHighlighter would visit every line). Texts over 4 MiB are shown
// without highlighting. Colours come from the terminal colour scheme of the current look.
//
// A gutter on the left numbers the lines (a wrapped line once, at its first row); the line of
// the cursor has the brighter number. It is as wide as the largest number needs, at least three
// digits, and paints only the lines in view. A wider gutter narrows the text, which Qt answers by
// visiting every line of the document again: a text that is going in by pieces has its gutter
// sized once for the lines it will have (`reserve_lines`).
//
// Wrapping between words searches a line for its break opportunities again at every change, from
// the start of each of its rows: a line without any (minified data, a key or a picture in base64)
// costs time in the square of its length, 1.8 s a keystroke at 256 KiB. Once a line passes
// LONG_LINE characters the text wraps anywhere, until it is replaced as a whole.

#include <QPlainTextEdit>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QTextCharFormat>

#include "highlight/highlighter.hpp"
#include "highlight/spans.hpp"

namespace tarnwick::ui {

template <class T>
class UiReceiver;

class CodeEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  // The largest text that is highlighted, in bytes of UTF-8.
  static constexpr std::size_t MAX_HIGHLIGHTED = 4u << 20;
  // A text with a line longer than this, in characters, wraps anywhere rather than between words.
  static constexpr int LONG_LINE = 16 * 1024;
  bool wraps_anywhere() const { return wordWrapMode() == QTextOption::WrapAnywhere; }

  explicit CodeEditor(QWidget* parent = nullptr);
  ~CodeEditor() override;

  // A language as `highlight::language_for` names it; empty or "text" for plain text.
  void set_language(std::string_view language_id);
  const std::string& language() const { return language_; }
  void set_soft_wrap(bool on);
  bool soft_wrap() const;
  // A language with a grammar is set and the text is small enough.
  bool highlighting() const { return doc_ != 0; }
  // Takes the colours of the current look (also done when the application palette changes).
  void look_changed();
  // The line-number gutter (a child beside the viewport).
  QWidget* gutter() const { return gutter_; }
  int gutter_width() const;
  // The gutter is at least as wide as `lines` lines need, from now on.
  void reserve_lines(int lines);

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void on_contents_change(int position, int removed, int added);
  void watch_line_lengths(uint32_t from, uint32_t to, bool replaced);
  void restart();
  void stop_highlighting();
  void take(std::vector<highlight::Update> updates);
  void format_visible();
  void format_block(const QTextBlock& block);
  void mark_dirty(uint32_t start, uint32_t end);
  void build_formats();
  void set_tab_width();
  void fit_gutter();
  void paint_gutter(QPaintEvent* event);
  friend class Gutter;

  std::string language_;
  std::shared_ptr<highlight::Highlighter> highlighter_;
  std::unique_ptr<UiReceiver<highlight::Update>> receiver_;
  uint64_t doc_ = 0;      // the text's id at the highlighter; 0 while not highlighting
  uint64_t version_ = 0;  // edits sent since the text was opened there
  struct Sent {
    uint64_t version;
    highlight::Edit edit;
  };
  std::deque<Sent> unanswered_;  // edits newer than the last update, to move its spans by
  std::vector<highlight::Span> spans_;
  uint32_t length_ = 0;    // the text's length as the highlighter was told it, in UTF-16 units
  std::size_t bytes_ = 0;  // its UTF-8 size (grown by inserted text, shrunk by one per unit)
  bool formatting_ = false;
  bool long_lines_ = false;  // a line is over LONG_LINE: the text wraps anywhere
  std::array<QTextCharFormat, highlight::KIND_COUNT> formats_;
  QWidget* gutter_ = nullptr;
  int gutter_digits_ = 0;
  int reserved_lines_ = 0;
  int cursor_block_ = -1;
};

}  // namespace tarnwick::ui
