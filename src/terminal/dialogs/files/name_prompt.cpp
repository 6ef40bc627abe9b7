#include "terminal/dialogs/files/name_prompt.hpp"

#include <cstdio>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTextCharFormat>

#include "base/utf8.hpp"
#include "i18n/i18n.hpp"
#include "session/utf8.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::dialogs::files {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 420;

}  // namespace

std::optional<char32_t> first_control(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    bool incomplete = false;
    const char32_t c = session::utf8::next(text, pos, incomplete);
    if (incomplete) break;
    if (session::utf8::is_control(c)) return c;
  }
  return std::nullopt;
}

bool has_control(std::string_view text) { return first_control(text).has_value(); }

namespace {

constexpr char32_t kPictures = 0x2400;    // ␀: the picture of U+0000, and so on to ␟
constexpr char32_t kDelete = 0x2421;      // ␡
constexpr char32_t kSubstitute = 0x2426;  // ␦: a C1 control, which has no picture of its own

template <class Fn>
std::string each_character(std::string_view text, Fn fn) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t from = pos;
    bool incomplete = false;
    const char32_t c = session::utf8::next(text, pos, incomplete);
    if (incomplete) {
      out.append(text.substr(from));
      break;
    }
    const char32_t to = fn(c);
    if (to == c)
      out.append(text.substr(from, pos - from));
    else
      base::append_utf8(out, to);
  }
  return out;
}

}  // namespace

std::string control_refusal(char32_t control) {
  // The character by its number and by the picture the box shows for it: a refusal naming a
  // line break the name does not hold sends the user looking for the wrong thing.
  std::string code(16, '\0');
  code.resize(static_cast<std::size_t>(
      std::snprintf(code.data(), code.size(), "U+%04X", static_cast<unsigned>(control))));
  std::string utf8;
  base::append_utf8(utf8, control);
  return i18n::tf(Key::files_name_control, {{"code", code}, {"shown", shown_name(utf8)}});
}

std::string shown_name(std::string_view name) {
  return each_character(name, [](char32_t c) -> char32_t {
    if (c < 0x20) return kPictures + c;
    if (c == 0x7f) return kDelete;
    if (session::utf8::is_control(c)) return kSubstitute;
    return c;
  });
}

std::string typed_name(std::string_view shown) {
  return each_character(shown, [](char32_t c) -> char32_t {
    if (c >= kPictures && c < kPictures + 0x20) return c - kPictures;
    if (c == kDelete) return 0x7f;
    if (c == kSubstitute) return 0x9f;
    return c;
  });
}

void mark_pictures(QLineEdit* input) {
  const QString text = input->text();
  QFont big;  // only the size and the weight: the face stays the box's
  const QFontInfo box(input->font());
  big.setPixelSize(box.pixelSize() * 5 / 2);  // their letters then as high as the name's
  big.setWeight(QFont::Bold);
  const ui::UiPalette& p = *ui::look::current().palette;
  // ␦ is a symbol as high as a capital already: it keeps its size and takes the tint only.
  QTextCharFormat tint;
  tint.setBackground(ui::qcolor(p.selection));
  tint.setForeground(ui::qcolor(p.text_strong));
  QTextCharFormat letters = tint;
  letters.setFont(big, QTextCharFormat::FontPropertiesSpecifiedOnly);
  QList<QInputMethodEvent::Attribute> marks;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char32_t c = text[i].unicode();
    const bool spelt = (c >= kPictures && c < kPictures + 0x20) || c == kDelete;
    if (spelt || c == kSubstitute) {
      // A text format's start counts from the caret.
      marks.append({QInputMethodEvent::TextFormat, static_cast<int>(i) - input->cursorPosition(), 1,
                    spelt ? letters : tint});
    }
  }
  // A line edit takes character formats only from an input method's event; one without text
  // changes nothing but them, and an empty one takes the marks of a picture deleted away.
  const bool marked = input->property("tarnwick-marked").toBool();
  if (marks.isEmpty() && !marked) return;
  input->setProperty("tarnwick-marked", !marks.isEmpty());
  QInputMethodEvent e(QString(), marks);
  QCoreApplication::sendEvent(input, &e);
}

NameCheck check_name(const std::string& typed) {
  std::string name(session::utf8::trim(typed));
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos || name == "." || name == "..")
    return {NameCheck::Kind::Bad, {}};
  if (auto c = first_control(name)) return {NameCheck::Kind::Control, {}, *c};
  return {NameCheck::Kind::Name, std::move(name)};
}

std::shared_ptr<NamePrompt> NamePrompt::make(std::string title, std::string action,
                                             std::string initial) {
  std::shared_ptr<NamePrompt> prompt(new NamePrompt(std::move(title), std::move(action), initial));
  prompt->wire();
  return prompt;
}

NamePrompt::NamePrompt(std::string title, std::string action, const std::string& initial)
    : OneNamePrompt(
          OneNameLook{std::move(title), std::move(action), text(Key::files_name), kWidth, true,
                      QStringLiteral("name"), QStringLiteral("name-error"), QStringLiteral("ok")},
          shown_name(initial)),
      initial_(initial),
      initial_shown_(shown_name(initial)) {
  QObject::connect(name_input(), &QLineEdit::textChanged, name_input(),
                   [input = name_input()] { mark_pictures(input); });
}

QWidget* NamePrompt::render() {
  QWidget* w = OneNamePrompt::render();
  // The box's face and the look's colours are known once it is drawn; the field takes the box's
  // whole height inside its border, so a mark's taller glyph has room above the line.
  QLineEdit* input = name_input();
  if (input->parentWidget()) input->setFixedHeight(input->parentWidget()->minimumHeight() - 2);
  mark_pictures(input);
  return w;
}

NameVerdict NamePrompt::check(const std::string& typed) const {
  auto c = check_name(typed == initial_shown_ ? initial_ : typed_name(typed));
  switch (c.kind) {
    case NameCheck::Kind::Nothing: return {};
    case NameCheck::Kind::Bad: return {NameVerdict::Kind::Wrong, text(Key::files_bad_name)};
    case NameCheck::Kind::Control: return {NameVerdict::Kind::Wrong, control_refusal(c.control)};
    case NameCheck::Kind::Name: break;
  }
  return {NameVerdict::Kind::Name, std::move(c.name)};
}

void NamePrompt::submitted(std::string name) { events_.send(name_event::Submit{std::move(name)}); }

void NamePrompt::cancelled() { events_.send(name_event::Cancel{}); }

}  // namespace tarnwick::dialogs::files
