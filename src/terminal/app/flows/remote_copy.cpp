/*
 * Decides what becomes of text offered to the clipboard, cuts a short preview of it for display,
 * and writes it. The functions share no state: the caller takes a verdict from decide first, then
 * either writes or shows the preview and count in a question. Counting and cutting work on UTF-32,
 * so a character is never split, while the write skips the preview's replacements and cuts.
 */
#include "terminal/app/flows/remote_copy.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace tarnwick::app::remote_copy {
namespace {

constexpr char32_t kMiddleDot = U'\u00B7';
constexpr char32_t kEllipsis = U'\u2026';

std::u32string decode(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU32String();
}

std::string encode(const std::u32string& text) {
  return QString::fromStdU32String(text).toStdString();
}

// Tab and newline match too, so preview has to test for them before calling this.
bool control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::size_t char_count(std::string_view text) { return decode(text).size(); }

std::string preview(std::string_view text) {
  std::u32string clean;
  for (char32_t c : decode(text)) {
    if (c == U'\t')
      clean += U' ';
    else if (c == U'\n')
      clean += c;
    else if (control(c))
      clean += kMiddleDot;
    else
      clean += c;
  }
  // A final newline adds no empty line: "a\nb\n" gives two lines.
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  while (start < clean.size()) {
    auto nl = clean.find(U'\n', start);
    if (nl == std::u32string::npos) {
      lines.push_back(clean.substr(start));
      break;
    }
    lines.push_back(clean.substr(start, nl - start));
    start = nl + 1;
  }

  std::u32string out;
  std::size_t total = 0;
  std::size_t taken = 0;
  for (; taken < lines.size() && taken < PREVIEW_LINES; ++taken) {
    const auto& line = lines[taken];
    // Newlines are not counted in total. With 290 characters taken and a line of 20 next, 10 of it
    // are kept before the ellipsis.
    if (total + line.size() > PREVIEW_CHARS) {
      out += line.substr(0, PREVIEW_CHARS - total);
      out += kEllipsis;
      return encode(out);
    }
    out += line;
    out += U'\n';
    total += line.size();
  }
  if (taken < lines.size()) out += kEllipsis;
  while (!out.empty() && out.back() == U'\n') out.pop_back();
  return encode(out);
}

void write_clipboard(const std::string& text, bool primary) {
  auto* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  const auto mode = primary ? QClipboard::Selection : QClipboard::Clipboard;
  // Without a primary selection nothing is written; the text does not go to the ordinary clipboard
  // instead.
  if (primary && !clipboard->supportsSelection()) return;
  clipboard->setText(QString::fromStdString(text), mode);
}

Verdict decide(config::settings::RemoteCopy policy, Grant grant, bool has_key, bool has_text) {
  using config::settings::RemoteCopy;
  if (policy == RemoteCopy::Off) return Verdict::TellBlocked;
  // Under Allow the grant is not consulted, so oversized text is reported even for a denied key.
  if (!has_text) {
    return policy == RemoteCopy::Ask && grant == Grant::Deny ? Verdict::Drop : Verdict::TooLarge;
  }
  if (policy == RemoteCopy::Allow) return Verdict::Write;
  switch (grant) {
    case Grant::Allow: return Verdict::Write;
    case Grant::Deny: return Verdict::Drop;
    case Grant::Ask: return has_key ? Verdict::Ask : Verdict::Drop;
  }
  return Verdict::Drop;
}

}  // namespace tarnwick::app::remote_copy
