/*
 * Takes a secret that is typed, pasted or committed by an input method, keeps it as UTF-8 and
 * draws it as bullets or, when revealed, as text. All these routes turn Qt's UTF-16 into a
 * WipingString and end in insert, which filters it, replaces a full selection and appends. Each
 * edit then queues the changed signal, refreshes the icon buttons and asks for a repaint. Painting
 * expands the bytes into one reused QString and wipes it once the text is drawn. The filter and
 * the painter share one UTF-8 decoder, so they agree on what a broken byte is.
 */
#include "terminal/ui/secret_field.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

#include "i18n/i18n.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::ui {
namespace {

constexpr QChar kBullet(0x2022);

bool continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The code point at `i` and its length in bytes; length 0 for a broken sequence.
std::pair<char32_t, size_t> decode(std::string_view s, size_t i) {
  const auto b = static_cast<uint8_t>(s[i]);
  // The high bits of the lead byte give the length, and a continuation byte in this place gives 0.
  // For E2 80 A2, E2 >> 4 is 14, so n is 3; the mask 0x7F >> 3 leaves 2, and the two later bytes
  // add six bits each, which makes U+2022.
  size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return {0, 0};
  char32_t cp = n == 1 ? b : b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<uint8_t>(s[i + k]);
    if (!continuation(c)) return {0, 0};
    cp = (cp << 6) | (c & 0x3F);
  }
  return {cp, n};
}

// UTF-16 straight into a wiping buffer, so no plain UTF-8 copy of the secret is made.
void append_utf16(WipingString& out, const QString& text, qsizetype length) {
  char buf[4];
  for (qsizetype i = 0; i < length; ++i) {
    char32_t cp = text.at(i).unicode();
    // A surrogate pair must become one code point before it is encoded: D83D DE00 is U+1F600 and
    // gives F0 9F 98 80. The bound keeps the look-ahead inside the part the caller asked for.
    if (QChar::isHighSurrogate(cp) && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      ++i;
    }
    size_t n = 0;
    if (cp < 0x80) {
      buf[n++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
      buf[n++] = static_cast<char>(0xC0 | (cp >> 6));
      buf[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      buf[n++] = static_cast<char>(0xE0 | (cp >> 12));
      buf[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      buf[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      buf[n++] = static_cast<char>(0xF0 | (cp >> 18));
      buf[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      buf[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      buf[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    out.append(std::string_view(buf, n));
  }
  // The last character would otherwise stay behind on the stack.
  base::secure_wipe(buf, sizeof buf);
}

// One of the field's two square icon buttons.
class FieldButton : public motion::Fade {
 public:
  FieldButton(const char* id, const UiPalette& p, QWidget* parent)
      : Fade(std::nullopt, secret_field_style(false, false, p).button_hover, 6, parent) {
    setObjectName(QString::fromLatin1(id));
    setFixedSize(22, 22);
    set_clickable(true);
    // A click must not move the keyboard focus to the button; the field's click handlers give it
    // to the field itself.
    setFocusPolicy(Qt::NoFocus);
  }
  void set_icon(const char* name, Color color, std::string tip_text) {
    icon_ = name;
    color_ = color;
    // Refreshes come with every edit, so the tooltip is set only when its words differ. The copy
    // into tip_ has to come before the move.
    if (tip_text != tip_) {
      tip_ = tip_text;
      motion::tip(this, std::move(tip_text));
    }
    update();
  }
  const std::string& icon() const { return icon_; }

 protected:
  void paint_content(QPainter& p) override {
    controls::paint_icon(p, rect(), controls::icon_path(icon_), color_, 14);
  }

 private:
  std::string icon_;
  std::string tip_;
  Color color_{};
};

}  // namespace

void WipingString::append(std::string_view text) {
  if (bytes_.size() + text.size() > 0) {
    // Growing in steps of our own keeps reallocations rare; each one wipes the old block.
    const size_t want = bytes_.size() + text.size();
    if (want > 32)
      bytes_.reserve(std::max(want, bytes_.size() * 2));
    else
      bytes_.reserve(32);
  }
  bytes_.append(text);
}

bool WipingString::pop_char() {
  if (bytes_.empty()) return false;
  // Up to three continuation bytes, then the lead byte: never half a character.
  size_t removed = 0;
  // For "a€" (61 E2 82 AC) the loop drops AC and 82, the pop after it drops E2, and 61 stays. The
  // limit of 3 is the most continuation bytes one character can have.
  while (!bytes_.empty() && continuation(bytes_.data()[bytes_.size() - 1]) && removed < 3) {
    bytes_.pop_back();
    ++removed;
  }
  // Stray continuation bytes alone may have emptied the buffer in the loop.
  if (!bytes_.empty()) bytes_.pop_back();
  return true;
}

size_t WipingString::chars() const {
  size_t n = 0;
  // Each character has exactly one byte that is not a continuation byte, so counting those is
  // enough: "é€" has 5 bytes and counts 2.
  for (char c : bytes_.view()) n += !continuation(static_cast<uint8_t>(c));
  return n;
}

namespace secret_field {

WipingString filtered(std::string_view text) {
  WipingString out;
  for (size_t i = 0; i < text.size();) {
    const auto [cp, n] = decode(text, i);
    if (n == 0) {  // a broken byte is not text
      ++i;
      continue;
    }
    // The test needs the decoded code point, not the byte: 85 stands for a control character in C2
    // 85 but is half of "Å" in C3 85.
    const bool control = cp <= 0x1F || (cp >= 0x7F && cp <= 0x9F);
    if (!control) out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

// The result is a view into the caller's text and is valid only as long as that is. "ab\r\ncd"
// gives "ab"; text without a line feed comes back whole, a final carriage return included.
std::string_view first_line(std::string_view text) {
  const size_t lf = text.find('\n');
  if (lf == std::string_view::npos) return text;
  std::string_view line = text.substr(0, lf);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace secret_field

SecretField::SecretField(QWidget* parent) : QWidget(parent), palette_(look::current().palette) {
  setObjectName(QStringLiteral("secret-field"));
  setFocusPolicy(Qt::StrongFocus);  // a tab stop
  // The input method never sees the field: no composition, no text handed to it.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setCursor(Qt::IBeamCursor);
  setFixedHeight(32);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  show_ = new FieldButton("secret-show", *palette_, this);
  clear_ = new FieldButton("secret-clear", *palette_, this);
  connect(show_, &motion::Fade::clicked, this, [this] {
    toggle_reveal();
    setFocus(Qt::MouseFocusReason);
  });
  connect(clear_, &motion::Fade::clicked, this, [this] {
    empty_text();
    setFocus(Qt::MouseFocusReason);
  });
  // Needs both buttons to exist. It gives them their first icons and hides the clear button while
  // the text is empty.
  refresh_buttons();
}

// text_ wipes itself when released, but the QString used for painting does not.
SecretField::~SecretField() { wipe_paint_buffer(); }

QWidget* SecretField::show_button() const { return show_; }
QWidget* SecretField::clear_button() const { return clear_; }

void SecretField::set_palette(const UiPalette& p) {
  // Only the address is kept, so the palette must outlive the field or its next set_palette.
  palette_ = &p;
  refresh_buttons();
  update();
}

QSize SecretField::sizeHint() const { return {240, 32}; }

// The text is taken as given, without the filter that insert applies, so shown_text has to cope
// with broken bytes.
void SecretField::set(WipingString text) {
  text_ = std::move(text);  // the old buffer is wiped as it is released
  emit_changed();
  refresh_buttons();
  update();
}

void SecretField::clear() {
  text_.clear();
  all_selected_ = false;
  emit_changed();
  refresh_buttons();
  update();
}

// The signal is posted with the field as its context, so it is dropped if the field is destroyed
// first. set and clear queue it too: a listener that answers changed with set gets changed again.
void SecretField::emit_changed() {
  QMetaObject::invokeMethod(
      this, [this] { emit changed(); }, Qt::QueuedConnection);
}

void SecretField::empty_text() {
  text_.clear();
  all_selected_ = false;
  emit_changed();
  refresh_buttons();
  update();
}

void SecretField::insert(std::string_view raw) {
  WipingString clean = secret_field::filtered(raw);
  // This comes before the selection is replaced: pasting nothing but line breaks over a selected
  // secret leaves it in place and sends no signal.
  if (clean.empty()) return;
  if (all_selected_) {
    all_selected_ = false;
    text_.clear();
  }
  text_.append(clean.view());
  emit_changed();
  refresh_buttons();
  update();
}

void SecretField::keyboard_paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  const QString text = data->text();
  // Only the first line is taken, with the same cut as first_line but on UTF-16: in "pw\r\nx" the
  // line feed is at 3, the carriage return before it lowers the end to 2, and "pw" goes in.
  qsizetype end = text.indexOf(QLatin1Char('\n'));
  if (end < 0)
    end = text.size();
  else if (end > 0 && text.at(end - 1) == QLatin1Char('\r'))
    --end;
  WipingString line;
  append_utf16(line, text, end);
  insert(line.view());
}

void SecretField::platform_paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  const QString text = data->text();
  WipingString all;
  append_utf16(all, text, text.size());
  insert(all.view());  // line breaks are control characters: the lines arrive joined
}

void SecretField::toggle_reveal() {
  revealed_ = !revealed_;
  refresh_buttons();
  update();
}

void SecretField::refresh_buttons() {
  const SecretFieldStyle s = secret_field_style(hasFocus(), all_selected_, *palette_);
  // The cast holds because the constructor makes both buttons as FieldButton; the header knows
  // them only as Fade.
  auto* show = static_cast<FieldButton*>(show_);
  if (revealed_)
    show->set_icon("eye-off", s.button_icon, std::string(i18n::t(i18n::Key::secret_hide)));
  else
    show->set_icon("eye", s.button_icon, std::string(i18n::t(i18n::Key::secret_show)));
  static_cast<FieldButton*>(clear_)->set_icon("x", s.button_icon,
                                              std::string(i18n::t(i18n::Key::secret_clear)));
  show->set_colors(std::nullopt, s.button_hover);
  clear_->set_colors(std::nullopt, s.button_hover);
  clear_->setVisible(!text_.empty());
  // Showing or hiding the clear button does not resize the field, so the buttons are placed again
  // by hand. The handler does not use its event, hence the null.
  resizeEvent(nullptr);
}

void SecretField::resizeEvent(QResizeEvent*) {
  // At 240 by 32, y is 5 and the rightmost place is x = 208. With text, the clear button takes 208
  // and the show button 184; without text, the show button moves to 208.
  const int y = (height() - 22) / 2;
  int x = width() - 10 - 22;
  // Asked relative to the field, because isVisible would be false for as long as the field itself
  // is not on screen.
  if (clear_->isVisibleTo(this)) {
    clear_->move(x, y);
    x -= 22 + 2;
  }
  show_->move(x, y);
}

bool SecretField::event(QEvent* e) {
  // Ctrl+A and friends arrive first as shortcut overrides; the field wants them as keys.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Accepting the override makes Qt deliver the combination as a key press instead of firing a
    // shortcut. This covers every Ctrl or Meta combination, also those keyPressEvent then ignores.
    if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

// Accepted keys end here, while ignored ones go on to the parent widget, which is how a dialog
// still gets Escape.
void SecretField::keyPressEvent(QKeyEvent* e) {
  const auto mods = e->modifiers();
  // Meta counts as Ctrl throughout: Meta+V pastes and Meta+Backspace empties the field.
  const bool ctrl = mods & (Qt::ControlModifier | Qt::MetaModifier);
  const bool alt = mods & Qt::AltModifier;
  switch (e->key()) {
    case Qt::Key_A:
      if (ctrl && !alt) {
        if (!text_.empty()) {
          all_selected_ = true;
          update();
        }
        return e->accept();
      }
      break;
    case Qt::Key_C:
    case Qt::Key_X:
      if (ctrl) {
        // Copying a secret leaves an empty clipboard, never the secret.
        QGuiApplication::clipboard()->setText(QString());
        return e->accept();
      }
      break;
    case Qt::Key_V:
      if (ctrl && !alt) {
        keyboard_paste();
        return e->accept();
      }
      break;
    case Qt::Key_Insert:
      // Shift+Insert is the desktop's own paste request on Linux, the counterpart of a
      // platform Paste command: it hands over the whole clipboard text.
      if ((mods & Qt::ShiftModifier) && !ctrl && !alt) {
        platform_paste();
        return e->accept();
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Queued behind any changed signal still pending, so the holder hears of the last edit
      // before the submission.
      QMetaObject::invokeMethod(
          this, [this] { emit submitted(); }, Qt::QueuedConnection);
      return e->accept();
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      // The caret cannot leave the end, so these keys do no more than drop the selection.
      if (all_selected_) {
        all_selected_ = false;
        update();
      }
      return e->accept();
    case Qt::Key_Backspace:
      // There is no removal by word: with Ctrl or Alt the whole text goes.
      if (all_selected_ || ctrl || alt) {
        empty_text();
      } else {
        text_.pop_char();
        emit_changed();  // also when there was nothing to remove
        refresh_buttons();
        update();
      }
      return e->accept();
    case Qt::Key_Delete:
      if (all_selected_ || ctrl || alt) {
        empty_text();
        return e->accept();
      }
      return e->ignore();  // nothing stands after the caret
    default: break;
  }
  const QString typed = e->text();
  // Keys without text, such as F5, and those with control text, such as Escape, fail this test and
  // are ignored.
  if (!ctrl && !alt && !typed.isEmpty() && typed.at(0).isPrint()) {
    WipingString bytes;
    append_utf16(bytes, typed, typed.size());
    insert(bytes.view());
    return e->accept();
  }
  e->ignore();
}

void SecretField::inputMethodEvent(QInputMethodEvent* e) {
  // Only committed text counts; composition text is neither kept nor shown.
  const QString commit = e->commitString();
  if (!commit.isEmpty()) {
    WipingString bytes;
    append_utf16(bytes, commit, commit.size());
    insert(bytes.view());
  }
  e->accept();
}

QVariant SecretField::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return false;
    case Qt::ImCursorRectangle: return QRectF(rect());
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    default: return QVariant();  // never the text, its length or a selection
  }
}

void SecretField::mousePressEvent(QMouseEvent* e) {
  if (all_selected_) {
    all_selected_ = false;
    update();
  }
  setFocus(Qt::MouseFocusReason);
  e->accept();
}

void SecretField::focusInEvent(QFocusEvent*) {
  refresh_buttons();
  update();
}

void SecretField::focusOutEvent(QFocusEvent*) {
  all_selected_ = false;  // losing focus deselects
  refresh_buttons();
  update();
}

// Counts the UTF-16 units first and fills them afterwards, so the buffer gets its size once. Both
// passes must agree: two units from U+10000 up, one for anything else, a broken byte included.
// "a😀" takes 3 units revealed and 2 bullets masked.
const QString& SecretField::shown_text() {
  const std::string_view s = text_.view();
  qsizetype units = 0;
  if (revealed_) {
    for (size_t i = 0; i < s.size();) {
      const auto [cp, n] = decode(s, i);
      units += cp >= 0x10000 ? 2 : 1;
      i += n ? n : 1;
    }
  } else {
    units = static_cast<qsizetype>(text_.chars());
  }
  if (paint_.capacity() < units) {
    // The old block is wiped before it is let go, and the empty QString leaves reserve nothing to
    // copy. 20 units reserve 64, and 40 reserve 80.
    wipe_paint_buffer();
    paint_ = QString();
    paint_.reserve(std::max<qsizetype>(64, units * 2));
  }
  paint_.resize(units);
  QChar* out = paint_.data();
  if (!revealed_) {
    std::fill(out, out + units, kBullet);
    return paint_;
  }
  qsizetype k = 0;
  for (size_t i = 0; i < s.size();) {
    auto [cp, n] = decode(s, i);
    if (n == 0) {
      cp = 0xFFFD;
      n = 1;
    }
    if (cp >= 0x10000) {
      out[k++] = QChar::highSurrogate(cp);
      out[k++] = QChar::lowSurrogate(cp);
    } else {
      out[k++] = QChar(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return paint_;
}

void SecretField::wipe_paint_buffer() {
  if (paint_.capacity() == 0) return;
  // Stretched to the full capacity first, since a longer text drawn earlier may have used units
  // past the present length. The final resize to 0 keeps the block for the next paint.
  paint_.resize(paint_.capacity());
  base::secure_wipe(paint_.data(), static_cast<size_t>(paint_.size()) * sizeof(QChar));
  paint_.resize(0);
}

bool SecretField::paint_buffer_wiped() const {
  const QChar* d = paint_.constData();
  // The units past the length belong to the buffer too; they were wiped with the rest.
  for (qsizetype i = 0; i < paint_.capacity(); ++i)
    if (d[i] != QChar(0)) return false;
  return true;
}

void SecretField::paintEvent(QPaintEvent*) {
  const bool focused = hasFocus();
  const SecretFieldStyle s = secret_field_style(focused, all_selected_, *palette_);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paint_frame(p, rect(), s.frame);

  // The show button is always the leftmost one, so the text area ends before it; the maximum keeps
  // the width from going negative in a very narrow field.
  const int buttons_left = show_->x();
  const QRectF area(s.pad_x, 0, std::max<qreal>(0, buttons_left - s.buttons_margin - s.pad_x),
                    height());
  p.save();
  p.setClipRect(area);
  const QFont f = ui_font(s.font_px);
  p.setFont(f);
  const QString& shown = shown_text();
  const qreal w = QFontMetricsF(f).horizontalAdvance(shown);
  const qreal line = QFontMetricsF(f).height();
  const QRectF span(area.left(), (height() - line) / 2, w, line);
  if (s.selection && !shown.isEmpty()) paint_rounded(p, span, 2, *s.selection);
  p.setPen(qcolor(s.text));
  p.drawText(span, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  // `shown` refers to this buffer and is empty from here on; the caret below relies only on the
  // span measured before.
  wipe_paint_buffer();
  if (s.caret) {
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(s.text));
    p.drawRect(
        QRectF(span.right() + 1, (height() - s.caret_height) / 2, s.caret_width, s.caret_height));
  }
  p.restore();
}

}  // namespace tarnwick::ui
