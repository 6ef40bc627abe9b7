#include "terminal/ui/code_editor.hpp"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

#include "highlight/syntax.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/ui_receiver.hpp"

namespace tarnwick::ui {

namespace {

using highlight::Kind;

// A block whose layout shows the spans it has now; any other state means "format me when you
// come into view".
constexpr int FORMATTED = 1;
constexpr int DIRTY = 0;
// Lines below the view formatted ahead, so a small scroll shows colour at once.
constexpr int AHEAD = 8;

// The text as the highlighter reads it: one unit for one unit, line and paragraph separators
// as line feeds.
std::u16string plain_units(const QString& s) {
  std::u16string out(reinterpret_cast<const char16_t*>(s.utf16()),
                     static_cast<std::size_t>(s.size()));
  for (char16_t& c : out)
    if (c == 0x2029 || c == 0x2028) c = u'\n';
  return out;
}

std::size_t utf8_size(std::u16string_view s) {
  std::size_t n = 0;
  for (char16_t c : s) n += c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xD800 && c < 0xE000) ? 2 : 3;
  return n;
}

// Space left and right of the numbers, in pixels.
constexpr int GUTTER_PAD = 8;

}  // namespace

// The gutter paints through its editor, which knows the blocks and their places.
class Gutter : public QWidget {
 public:
  explicit Gutter(CodeEditor* editor) : QWidget(editor), editor_(editor) {
    setObjectName(QStringLiteral("code-gutter"));
  }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->paint_gutter(event); }

 private:
  CodeEditor* editor_;
};

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  gutter_ = new Gutter(this);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  set_tab_width();
  build_formats();
  fit_gutter();
  connect(document(), &QTextDocument::contentsChange, this, &CodeEditor::on_contents_change);
  // Scrolling, resizing and every repaint of the text pass here before they are drawn.
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    format_visible();
    if (dy)
      gutter_->scroll(0, dy);
    else
      gutter_->update(0, rect.y(), gutter_->width(), rect.height());
  });
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { fit_gutter(); });
  // Only the two lines whose numbers change colour are drawn again.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    const int now = textCursor().blockNumber();
    if (now == cursor_block_) return;
    cursor_block_ = now;
    gutter_->update();
  });
}

int CodeEditor::gutter_width() const {
  return 2 * GUTTER_PAD + gutter_digits_ * QFontMetrics(font()).horizontalAdvance(QLatin1Char('9'));
}

void CodeEditor::reserve_lines(int lines) {
  reserved_lines_ = lines;
  fit_gutter();
}

void CodeEditor::fit_gutter() {
  int digits = 1;
  for (int n = std::max({1, blockCount(), reserved_lines_}); n >= 10; n /= 10) ++digits;
  digits = std::max(3, digits);
  if (digits == gutter_digits_) return;
  gutter_digits_ = digits;
  setViewportMargins(gutter_width(), 0, 0, 0);
  const QRect r = contentsRect();
  gutter_->setGeometry(r.left(), r.top(), gutter_width(), r.height());
}

void CodeEditor::paint_gutter(QPaintEvent* event) {
  const auto& p = look::current().panel_palette(false);
  QPainter painter(gutter_);
  painter.fillRect(event->rect(), qcolor(p.panel));
  painter.setFont(font());
  const int current = textCursor().blockNumber();
  const int right = gutter_->width() - GUTTER_PAD;
  const int line_height = QFontMetrics(font()).height();
  QTextBlock b = firstVisibleBlock();
  qreal top = blockBoundingGeometry(b).translated(contentOffset()).top();
  while (b.isValid() && top <= event->rect().bottom()) {
    const qreal height = blockBoundingRect(b).height();
    if (b.isVisible() && top + height >= event->rect().top()) {
      painter.setPen(qcolor(b.blockNumber() == current ? p.text_secondary : p.text_muted));
      painter.drawText(QRect(0, static_cast<int>(top), right, line_height),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(b.blockNumber() + 1));
    }
    top += height;
    b = b.next();
  }
}

CodeEditor::~CodeEditor() {
  if (highlighter_ && doc_) highlighter_->close(doc_);
}

void CodeEditor::set_language(std::string_view language_id) {
  language_ = language_id == "text" ? std::string() : std::string(language_id);
  restart();
}

void CodeEditor::set_soft_wrap(bool on) {
  setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  if (on) horizontalScrollBar()->setValue(0);
  format_visible();
}

bool CodeEditor::soft_wrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }

void CodeEditor::look_changed() {
  build_formats();
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) b.setUserState(DIRTY);
  format_visible();
  gutter_->update();
}

void CodeEditor::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    look_changed();
  } else if (event->type() == QEvent::FontChange) {
    set_tab_width();
    gutter_digits_ = 0;
    fit_gutter();
  }
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect r = contentsRect();
  gutter_->setGeometry(r.left(), r.top(), gutter_width(), r.height());
  format_visible();
}

void CodeEditor::set_tab_width() {
  setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * 4);
}

void CodeEditor::build_formats() {
  const auto& scheme = look::current().scheme();
  auto colour = [&](int ansi) {
    QTextCharFormat f;
    f.setForeground(qcolor(scheme.ansi[static_cast<std::size_t>(ansi)]));
    return f;
  };
  auto at = [&](Kind k) -> QTextCharFormat& { return formats_[static_cast<std::size_t>(k)]; };
  // ANSI colours of the scheme: 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 8 grey.
  at(Kind::Keyword) = colour(5);
  at(Kind::String) = colour(2);
  at(Kind::Escape) = colour(6);
  at(Kind::Number) = colour(3);
  at(Kind::Constant) = colour(3);
  at(Kind::Builtin) = colour(1);
  at(Kind::Comment) = colour(8);
  at(Kind::Comment).setFontItalic(true);
  at(Kind::Function) = colour(4);
  at(Kind::Type) = colour(6);
  at(Kind::Property) = colour(1);
  at(Kind::Operator) = colour(6);
  at(Kind::Tag) = colour(1);
  at(Kind::Attribute) = colour(3);
  at(Kind::Heading) = colour(4);
  at(Kind::Heading).setFontWeight(QFont::Bold);
  at(Kind::Emphasis) = QTextCharFormat();
  at(Kind::Emphasis).setFontItalic(true);
  at(Kind::Strong) = QTextCharFormat();
  at(Kind::Strong).setFontWeight(QFont::Bold);
  at(Kind::Link) = colour(4);
  at(Kind::Link).setFontUnderline(true);
  at(Kind::Literal) = colour(2);
}

void CodeEditor::restart() {
  if (highlighter_ && doc_) highlighter_->close(doc_);
  doc_ = 0;
  receiver_.reset();
  unanswered_.clear();
  spans_.clear();
  version_ = 0;
  length_ = static_cast<uint32_t>(document()->characterCount() - 1);
  const auto& known = highlight::languages();
  const bool has_grammar =
      !language_.empty() && std::find(known.begin(), known.end(), language_) != known.end();
  // A text longer than the limit in units is longer in bytes too, and is not copied to count.
  std::u16string text;
  if (has_grammar && length_ <= MAX_HIGHLIGHTED) {
    text = plain_units(document()->toPlainText());
    bytes_ = utf8_size(text);
  }
  if (!has_grammar || length_ > MAX_HIGHLIGHTED || bytes_ > MAX_HIGHLIGHTED) {
    stop_highlighting();
    return;
  }
  if (!highlighter_) highlighter_ = highlight::Highlighter::shared();
  auto channel = std::make_shared<base::Channel<highlight::Update>>();
  receiver_ = std::make_unique<UiReceiver<highlight::Update>>(
      channel, [this](std::vector<highlight::Update> updates) { take(std::move(updates)); });
  doc_ = highlighter_->open(language_, std::move(text), channel);
  // Until the first answer every line shows plain text, not colours of what was there before.
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) b.setUserState(DIRTY);
  format_visible();
}

void CodeEditor::stop_highlighting() {
  if (highlighter_ && doc_) highlighter_->close(doc_);
  doc_ = 0;
  receiver_.reset();
  unanswered_.clear();
  spans_.clear();
  formatting_ = true;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    b.setUserState(DIRTY);
    if (b.layout() && !b.layout()->formats().isEmpty()) {
      b.layout()->clearFormats();
      document()->markContentsDirty(b.position(), b.length());
    }
  }
  formatting_ = false;
}

// Qt counts the paragraph separator at the end of the text into some changes, so its count of
// removed units is not used: the lengths before and after say what really went.
void CodeEditor::on_contents_change(int position, int /*removed*/, int added) {
  if (formatting_) return;
  const auto now = static_cast<uint32_t>(std::max(0, document()->characterCount() - 1));
  const auto pos = static_cast<uint32_t>(std::max(0, position));
  const uint32_t add =
      pos > now ? 0 : std::min(static_cast<uint32_t>(std::max(0, added)), now - pos);
  const int64_t gone = static_cast<int64_t>(length_) + add - now;
  const bool readable = pos <= length_ && gone >= 0 && pos + gone <= length_;
  const bool whole = readable && pos == 0 && static_cast<uint32_t>(gone) == length_;
  if (readable)
    watch_line_lengths(pos, pos + add, whole);
  else
    watch_line_lengths(0, now, true);
  if (!readable || whole) {
    restart();
    return;
  }
  length_ = now;
  if (!doc_) return;

  QTextCursor c(document());
  c.setPosition(static_cast<int>(pos));
  c.setPosition(static_cast<int>(pos + add), QTextCursor::KeepAnchor);
  std::u16string inserted = plain_units(c.selectedText());
  const auto cut = static_cast<uint32_t>(gone);
  bytes_ = bytes_ + utf8_size(inserted) - std::min<std::size_t>(bytes_, cut);
  if (bytes_ > MAX_HIGHLIGHTED) {
    stop_highlighting();
    return;
  }
  const highlight::Edit edit{pos, cut, add};
  highlighter_->edit(doc_, ++version_, pos, cut, std::move(inserted));
  unanswered_.push_back({version_, edit});
  // The colours move with the text now; the parser's answer corrects them.
  highlight::move_spans(spans_, edit);
  mark_dirty(pos, pos + add);
  format_block(document()->findBlock(static_cast<int>(pos)));
}

void CodeEditor::watch_line_lengths(uint32_t from, uint32_t to, bool replaced) {
  bool long_line = long_lines_ && !replaced;
  for (QTextBlock b = document()->findBlock(static_cast<int>(from));
       !long_line && b.isValid() && static_cast<uint32_t>(b.position()) <= to; b = b.next())
    long_line = b.length() - 1 > LONG_LINE;
  if (long_line == long_lines_) return;
  long_lines_ = long_line;
  // Not in the middle of the document's change: the new mode lays the whole text out again.
  QMetaObject::invokeMethod(
      this,
      [this] {
        setWordWrapMode(long_lines_ ? QTextOption::WrapAnywhere
                                    : QTextOption::WrapAtWordBoundaryOrAnywhere);
      },
      Qt::QueuedConnection);
}

void CodeEditor::take(std::vector<highlight::Update> updates) {
  if (!doc_) return;
  for (auto& u : updates) {
    // The answer is for the text as it was at its version: edits sent since move it along.
    while (!unanswered_.empty() && unanswered_.front().version <= u.version)
      unanswered_.pop_front();
    for (const Sent& sent : unanswered_) {
      highlight::move_ranges(u.ranges, sent.edit);
      highlight::move_spans(u.spans, sent.edit);
    }
    highlight::replace_in(spans_, u.ranges, u.spans);
    for (const auto& r : u.ranges) mark_dirty(r.start, r.end);
  }
  format_visible();
}

void CodeEditor::mark_dirty(uint32_t start, uint32_t end) {
  for (QTextBlock b = document()->findBlock(static_cast<int>(start));
       b.isValid() && static_cast<uint32_t>(b.position()) <= end; b = b.next())
    b.setUserState(DIRTY);
}

void CodeEditor::format_visible() {
  // Without highlighting every block is plain already (stop_highlighting cleared them), and
  // looking ahead would lay out lines nobody sees.
  if (formatting_ || !doc_) return;
  const QPointF offset = contentOffset();
  const qreal bottom = viewport()->height();
  int ahead = 0;
  for (QTextBlock b = firstVisibleBlock(); b.isValid() && ahead <= AHEAD; b = b.next()) {
    if (b.userState() != FORMATTED) format_block(b);
    if (blockBoundingGeometry(b).translated(offset).top() > bottom) ++ahead;
  }
}

void CodeEditor::format_block(const QTextBlock& block) {
  if (!block.isValid() || !block.layout()) return;
  QTextBlock b = block;
  b.setUserState(FORMATTED);
  const auto start = static_cast<uint32_t>(b.position());
  const auto end = start + static_cast<uint32_t>(std::max(0, b.length() - 1));
  QList<QTextLayout::FormatRange> ranges;
  for (const auto& s : highlight::slice(spans_, start, end))
    ranges.append({static_cast<int>(s.start), static_cast<int>(s.end - s.start),
                   formats_[static_cast<std::size_t>(s.kind)]});
  if (ranges == b.layout()->formats()) return;
  formatting_ = true;
  b.layout()->setFormats(ranges);
  document()->markContentsDirty(b.position(), b.length());
  formatting_ = false;
}

}  // namespace tarnwick::ui
