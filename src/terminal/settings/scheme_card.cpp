/*
 * Paints a terminal scheme as a small card and works out where its name, badge and menu button go.
 * The name row is settled first: `badge_on_name_row` measures whether the whole name fits beside
 * the badge, and `name_box`, `badge_box` and `shown_name` all follow from that answer. Painting
 * and the tooltip's text both ask these same methods, so they agree at each width without any
 * stored layout. The scheme and the palette are held by address and have to outlive the card.
 */
#include "terminal/settings/scheme_card.hpp"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "i18n/i18n.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::settings {

namespace {

constexpr int kBorder = 2;
constexpr float kRadius = 8;
constexpr int kPadTop = 8, kPad = 10;
constexpr int kLine = 19, kLineGap = 1, kPieceGap = 7;
constexpr int kSwatchGap = 4, kSwatch = 11, kSwatchSpace = 6;
constexpr float kSwatchRadius = 3;
// 8 + 19 + 1 + 19 + 1 + 4 + 11 + 10 = 73. Adding the 36 px name row and two 2 px borders gives
// 113, the value of SchemeCard::kHeight, so a change to one of these sizes has to be carried over
// there.
constexpr int kPreview =
    kPadTop + kLine + kLineGap + kLine + kLineGap + kSwatchGap + kSwatch + kPad;
constexpr int kNameRow = 36, kNamePad = 10, kNameGap = 6;
constexpr int kMore = 22, kMoreSpace = 4;
// The badge when it sits on the preview: a chip in the corner of the first line.
constexpr int kChip = 17, kChipPad = 6, kChipSide = 6;
constexpr float kChipRadius = 4;

QFont mono_font() {
  QFont f(QString::fromLatin1(ui::kMonoFamily));
  f.setPixelSize(12);
  return f;
}

}  // namespace

// The palette is kept by address, so it must outlive the button.
CardMore::CardMore(const theme::UiPalette& p, QWidget* parent)
    : Fade(std::nullopt, p.hover, 6, parent), palette_(&p) {
  setObjectName(QStringLiteral("scheme-card-more"));
  setFixedSize(kMore, kMore);
  set_clickable(true);
}

// The point is stored before the base handler runs, so that whatever a click sets off there reads
// this click's place and not the previous one's. It is in window coordinates, which is what the
// placing of the menu works with.
void CardMore::mouseReleaseEvent(QMouseEvent* e) {
  clicked_at_ = mapTo(window(), e->position().toPoint());
  Fade::mouseReleaseEvent(e);
  // The card underneath never sees this click.
  e->accept();
}

void CardMore::paint_content(QPainter& p) {
  p.setFont(ui::text_font(ui::TextKind::Label));
  p.setPen(ui::qcolor(palette_->text_secondary));
  p.drawText(QRectF(rect()), Qt::AlignCenter, QStringLiteral("\u22EF"));
}

// A card in use gets the text colour for both border states, so hovering does not change it.
// `index` is kept as given and also ends the object name.
SchemeCard::SchemeCard(std::size_t index, const theme::TerminalScheme& scheme, Badge badge,
                       const theme::UiPalette& p, QWidget* parent)
    : Fade(badge == Badge::InUse ? p.text : p.border,
           badge == Badge::InUse ? p.text : p.border_strong, kRadius, parent),
      index_(index),
      scheme_(&scheme),
      badge_(badge),
      palette_(&p),
      more_(new CardMore(p, this)) {
  setObjectName(QStringLiteral("scheme-card%1").arg(index));
  set_clickable(true);
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A name the badge leaves too little room for is cut, and told in full by the tooltip.
  ui::fit::follow(*this, [this]() -> std::vector<ui::fit::Shown> {
    // The list is worked out when it is asked for, from the same methods that paint, so it fits
    // the current width. The badge's entry gives the same text twice because a badge is drawn
    // without being shortened.
    std::vector<ui::fit::Shown> out{
        {name(), {shown_name()}, ui::text_font(ui::TextKind::Label), name_box().toRect()}};
    if (const std::string badge = badge_text(); !badge.empty())
      out.push_back({QString::fromStdString(badge),
                     {QString::fromStdString(badge)},
                     ui::text_font(ui::TextKind::Small),
                     badge_box().toAlignedRect()});
    return out;
  });
}

QSize SchemeCard::sizeHint() const { return {180, kHeight}; }

// An empty string stands for "no badge", and the methods that measure or place the badge test for
// just that.
std::string SchemeCard::badge_text() const {
  switch (badge_) {
    case Badge::InUse: return std::string(i18n::t(i18n::Key::settings_in_use));
    case Badge::Mine: return std::string(i18n::t(i18n::Key::scheme_mine));
    case Badge::None: break;
  }
  return {};
}

// The button keeps 12 px from the right edge and is centred in the name row: on a card 180 wide it
// sits at x = 146, y = 75 + 7 = 82.
void SchemeCard::resizeEvent(QResizeEvent*) {
  const int row_top = kBorder + kPreview;
  more_->move(width() - kBorder - kNamePad - kMore, row_top + (kNameRow - kMore) / 2);
}

QString SchemeCard::name() const {
  return QString::fromUtf8(scheme_->name.data(), qsizetype(scheme_->name.size()));
}

qreal SchemeCard::badge_width() const {
  const std::string badge = badge_text();
  if (badge.empty()) return 0;
  return QFontMetricsF(ui::text_font(ui::TextKind::Small))
      .horizontalAdvance(QString::fromStdString(badge));
}

// On a card 180 wide the row ends at 142, before the menu button, and the name starts at 12, which
// leaves it 124 px after its gap. A 40 px badge beside it takes 46 more and leaves 78. A card too
// narrow for this gives width 0 rather than a negative one.
QRectF SchemeCard::name_box(bool beside_badge) const {
  const qreal top = kBorder + kPreview;
  qreal right = width() - kBorder - kNamePad - kMore - kMoreSpace;
  if (beside_badge && !badge_text().empty()) right -= badge_width() + kNameGap;
  const qreal left = kBorder + kNamePad;
  return {left, top, std::max<qreal>(0, right - kNameGap - left), qreal(kNameRow)};
}

// It has to ask for `name_box(true)` by name: the version without an argument calls this method,
// and the two would call each other without end.
bool SchemeCard::badge_on_name_row() const {
  if (badge_text().empty()) return false;
  // The name has the row first: where the badge beside it would cut it, the badge goes up to
  // the preview's corner, or a narrow grid reads "…k" and "…t" beside two "In use".
  return QFontMetricsF(ui::text_font(ui::TextKind::Label)).horizontalAdvance(name()) <=
         name_box(true).width();
}

QRectF SchemeCard::name_box() const { return name_box(badge_on_name_row()); }

void SchemeCard::set_apart(ui::apart::Shared shared) {
  apart_ = shared;
  update();
}

// The width is rounded down to whole pixels, so the text chosen does not run past a fractional
// box. `head` above 0 matters only when the name is too wide; a name that fits is shown whole
// either way.
QString SchemeCard::shown_name() const {
  const QFont font = ui::text_font(ui::TextKind::Label);
  const int width = static_cast<int>(name_box().width());
  // A name that starts as another card's does ("Tarnwick Dark", "Tarnwick Light") keeps its
  // end, where the two differ: "…Dark" and "…Light" rather than "T…" twice.
  if (apart_.head > 0 && QFontMetricsF(font).horizontalAdvance(name()) > width)
    return QFontMetricsF(font).elidedText(name(), Qt::ElideLeft, width);
  return ui::fit::line(font, name(), width).shown;
}

// The chip is the badge plus 6 px on each side and ends 8 px from the card's right edge: a 40 px
// badge on a card 180 wide gives a box of 52 at x = 120. On the name row the box runs from the
// name's gap to the menu button, here 96 to 142.
QRectF SchemeCard::badge_box() const {
  if (badge_text().empty()) return {};
  if (!badge_on_name_row()) {
    const qreal w = badge_width() + 2 * kChipPad;
    return {width() - kBorder - kChipSide - w, qreal(kBorder + kPadTop + (kLine - kChip) / 2), w,
            qreal(kChip)};
  }
  const QRectF name = name_box();
  const qreal left = name.right() + kNameGap;
  const qreal right = width() - kBorder - kNamePad - kMore - kMoreSpace;
  return {left, name.top(), std::max<qreal>(0, right - left), name.height()};
}

void SchemeCard::paint_content(QPainter& p) {
  const auto& s = *scheme_;
  const QRectF inner = QRectF(rect()).adjusted(kBorder, kBorder, -kBorder, -kBorder);
  QPainterPath clip;
  // The radius is 8 - 2 = 6, so the fills follow the inner curve of the border instead of covering
  // it at the corners. The clip, font and pen set from here on are undone by the `restore` at the
  // end.
  clip.addRoundedRect(inner, kRadius - kBorder, kRadius - kBorder);
  p.save();
  p.setClipPath(clip);
  const QRectF preview(inner.left(), inner.top(), inner.width(), kPreview);
  p.fillRect(preview, ui::qcolor(s.background));
  p.fillRect(QRectF(inner.left(), preview.bottom(), inner.width(), inner.height() - kPreview),
             ui::qcolor(palette_->surface));

  const QFont mono = mono_font();
  const QFontMetricsF fm(mono);
  p.setFont(mono);
  // Draws one sample line from the left padding, moving on by each word's width and 7 px. The
  // extra pixel in the rectangle leaves room for a fractional width. The words are read as
  // Latin-1.
  auto pieces = [&](qreal top, std::initializer_list<std::pair<const char*, theme::Color>> items) {
    qreal x = inner.left() + kPad;
    for (const auto& [text, color] : items) {
      const QString t = QString::fromLatin1(text);
      p.setPen(ui::qcolor(color));
      p.drawText(QRectF(x, top, fm.horizontalAdvance(t) + 1, kLine),
                 Qt::AlignLeft | Qt::AlignVCenter, t);
      x += fm.horizontalAdvance(t) + kPieceGap;
    }
  };
  const qreal first = inner.top() + kPadTop;
  pieces(first, {{"~", s.ansi[4]}, {"$ ls", s.foreground}});
  pieces(first + kLine + kLineGap,
         {{"src", s.ansi[4]}, {"ok", s.ansi[2]}, {"warn", s.ansi[3]}, {"err", s.ansi[1]}});
  // The swatches start at 10 + 2 * 20 + 4 = 54 and end at 65; the 10 px of padding below them
  // reach the preview's end at 75.
  const qreal swatches = first + 2 * (kLine + kLineGap) + kSwatchGap;
  // The colours are ansi[1] to ansi[8], with ansi[0] left out, in steps of 17 px.
  for (int i = 0; i < 8; ++i) {
    const QRectF r(inner.left() + kPad + i * (kSwatch + kSwatchSpace), swatches, kSwatch, kSwatch);
    ui::paint_rounded(p, r, kSwatchRadius, s.ansi[static_cast<std::size_t>(i + 1)]);
  }

  const QRectF name = name_box();
  p.setFont(ui::text_font(ui::TextKind::Label));
  p.setPen(ui::qcolor(palette_->text));
  p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown_name());
  if (const std::string badge = badge_text(); !badge.empty()) {
    const QFont small = ui::text_font(ui::TextKind::Small);
    const QRectF box = badge_box();
    // On the name row the text is pushed against the menu button, so the spare room in the box
    // falls between it and the name.
    Qt::Alignment align = Qt::AlignRight;
    if (!badge_on_name_row()) {
      // On the preview the badge needs a ground of its own to be read on any scheme's colours.
      ui::paint_rounded(p, box, kChipRadius, palette_->surface);
      align = Qt::AlignHCenter;
    }
    p.setFont(small);
    p.setPen(ui::qcolor(badge_ == Badge::InUse ? palette_->text : palette_->text_muted));
    p.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(badge));
  }
  p.restore();
}

}  // namespace tarnwick::settings
