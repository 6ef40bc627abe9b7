#include "terminal/dialogs/strength_meter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QHBoxLayout>
#include <QPainter>

#include "base/secret_bytes.hpp"
#include "i18n/i18n.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/paint.hpp"
// The vault's file format has a member named like one of Qt's keyword macros.
#pragma push_macro("slots")
#undef slots
#include "vault/vault.hpp"
#pragma pop_macro("slots")

namespace tarnwick::dialogs::vaults {

namespace {

using i18n::Key;

constexpr int kBars = 3, kBarW = 36, kBarH = 4, kBarGap = 4, kPartGap = 8;
constexpr double kFairBits = 50, kStrongBits = 80;

// The code points of UTF-8 text the secret field produced (always well formed); a stray byte
// counts as one character of its own.
template <class Fn>
void each_char(std::string_view s, Fn fn) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xE  ? 3
                    : (b >> 3) == 0x1E ? 4
                                       : 1;
    if (i + n > s.size()) n = 1;
    char32_t cp = n == 1 ? b : static_cast<char32_t>(b & (0x7F >> n));
    for (std::size_t k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    fn(cp);
    i += n;
  }
}

// A vector whose storage is wiped: the characters of a password are as secret as its bytes.
using Chars = std::vector<char32_t, base::WipingAllocator<char32_t>>;

}  // namespace

Rating rate(std::string_view password) {
  bool lower = false, upper = false, digit = false, ascii = false, wide = false;
  Chars chars;
  chars.reserve(password.size());
  each_char(password, [&](char32_t c) {
    chars.push_back(c);
    if (c >= 'a' && c <= 'z')
      lower = true;
    else if (c >= 'A' && c <= 'Z')
      upper = true;
    else if (c >= '0' && c <= '9')
      digit = true;
    else if (c < 128)
      ascii = true;
    else
      wide = true;
  });
  const int pool = std::max(1, (lower ? 26 : 0) + (upper ? 26 : 0) + (digit ? 10 : 0) +
                                   (ascii ? 33 : 0) + (wide ? 500 : 0));
  std::sort(chars.begin(), chars.end());
  const auto distinct =
      static_cast<std::size_t>(std::unique(chars.begin(), chars.end()) - chars.begin());
  const std::size_t effective = std::min(2 * distinct, chars.size());
  Rating r;
  r.chars = chars.size();
  r.bits = std::log2(static_cast<double>(pool)) * static_cast<double>(effective);
  r.level = r.bits < kFairBits     ? Strength::Weak
            : r.bits < kStrongBits ? Strength::Fair
                                   : Strength::Strong;
  return r;
}

MeterLook meter_look(std::string_view password, const ui::UiPalette& p) {
  const std::string n = std::to_string(vault::kMinPasswordChars);
  MeterLook look;
  if (password.empty()) {
    look.bar = p.border_strong;
    look.text = i18n::tf(Key::vault_min_length, {{"n", n}});
    look.text_color = p.text_muted;
    return look;
  }
  const Rating r = rate(password);
  struct Level {
    ui::Color color;
    Key text;
  };
  const Level levels[] = {{p.danger, Key::vault_strength_weak},
                          {p.text_secondary, Key::vault_strength_fair},
                          {p.text, Key::vault_strength_strong}};
  const Level& l = levels[static_cast<int>(r.level)];
  look.lit = static_cast<int>(r.level) + 1;
  look.bar = l.color;
  if (r.chars < vault::kMinPasswordChars) {
    look.text = i18n::tf(Key::vault_too_short, {{"n", n}});
    look.text_color = p.danger;
  } else {
    look.text = std::string(i18n::t(l.text));
    look.text_color = l.color;
  }
  return look;
}

StrengthMeter::StrengthMeter(const ui::UiPalette& p, QWidget* parent)
    : QWidget(parent), palette_(&p), look_(meter_look({}, p)) {
  setObjectName(QStringLiteral("strength"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kBars * kBarW + (kBars - 1) * kBarGap + kPartGap, 0, 0, 0);
  row->setSpacing(0);
  line_ = ui::controls::small(look_.text, look_.text_color);
  line_->setObjectName(QStringLiteral("strength-text"));
  row->addWidget(line_, 1);
}

void StrengthMeter::show_for(std::string_view password) {
  look_ = meter_look(password, *palette_);
  if (line_) {
    line_->set_text(look_.text);
    line_->set_color(look_.text_color);
  }
  update();
}

void StrengthMeter::set_wrap_width(int width) {
  // Unwrapped, the longest text ("at least N characters; ...") is wider than a dialog's body
  // and pushed every row of the dialog past the card's right edge.
  const int wrap = width - (kBars * kBarW + (kBars - 1) * kBarGap + kPartGap);
  if (line_) line_->set_wrap_width(wrap);
  // The meter is as tall as its tallest text from the start: a line that took fewer lines as
  // the password grew shrank the dialog and moved its buttons away from the pointer.
  const std::string n = std::to_string(vault::kMinPasswordChars);
  reserved_ = 0;
  for (const std::string& text :
       {i18n::tf(Key::vault_min_length, {{"n", n}}), i18n::tf(Key::vault_too_short, {{"n", n}}),
        std::string(i18n::t(Key::vault_strength_weak)),
        std::string(i18n::t(Key::vault_strength_fair)),
        std::string(i18n::t(Key::vault_strength_strong))})
    reserved_ =
        std::max(reserved_, ui::controls::wrapped_size(ui::TextKind::Small, text, wrap).height());
  setMinimumHeight(std::max(kBarH, reserved_));
  updateGeometry();
}

QSize StrengthMeter::sizeHint() const {
  const QSize text = line_ ? line_->sizeHint() : QSize();
  return {kBars * kBarW + (kBars - 1) * kBarGap + kPartGap + text.width(),
          std::max({kBarH, text.height(), reserved_})};
}

void StrengthMeter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const int y = (height() - kBarH) / 2;
  for (int i = 0; i < kBars; ++i) {
    const ui::Color c = i < look_.lit ? look_.bar : palette_->border_strong;
    painter.setBrush(ui::qcolor(c));
    painter.drawRoundedRect(QRectF(i * (kBarW + kBarGap), y, kBarW, kBarH), 2, 2);
  }
}

}  // namespace tarnwick::dialogs::vaults
