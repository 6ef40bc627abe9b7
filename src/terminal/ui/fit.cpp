/*
 * Fits text into a pixel width and keeps tooltips and two-part rows in step with their size. A
 * control that paints its own text gives `follow` a callback; a child object then listens for the
 * control's resize and tooltip events, asks the callback what is drawn, and passes the answer
 * through `cut` and `tip`. `wrap` first closes breaks with `keep_runs`, lets QTextLayout break the
 * result and strips the joiners again. `sides` makes a row that turns its box layout between
 * horizontal and vertical as its width changes.
 */
#include "terminal/ui/fit.hpp"

#include <algorithm>
#include <cmath>

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

namespace tarnwick::ui::fit {
namespace {

constexpr QChar kJoiner(0x2060);  // WORD JOINER: no break here, nothing drawn

qreal advance(const QFont& font, const QString& s) {
  return QFontMetricsF(font).horizontalAdvance(s);
}

// A path, an address or a URL: letters, digits and the marks they are made of, with at least
// one slash. The line breaker would break after each slash ("~/.ssh/" and "known_hosts" on two
// lines), which no reader expects of a path.
const QRegularExpression& run_pattern() {
  // The first class leaves out slashes, so a match has to reach one: "see ~/.ssh/known_hosts now"
  // gives the single run "~/.ssh/known_hosts".
  static const QRegularExpression re(QStringLiteral(R"([~\w.\-+@%:#=]*[/\\][~\w.\-+@%:#=/\\]*)"));
  return re;
}

}  // namespace

Line line(const QFont& font, const QString& text, int width) {
  QString one = text;
  one.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Rounded up, since 100.2 px of text needs a box of 101.
  if (std::ceil(advance(font, one)) <= width) return {one, false};
  return {QFontMetricsF(font).elidedText(one, Qt::ElideRight, std::max(0, width)), true};
}

QString plain_tip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  // WhiteSpacePre keeps line feeds and repeated spaces, which rich text would otherwise fold.
  return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

void set_tip(QWidget& w, const QString& text) {
  const QString shown = plain_tip(text);
  if (w.toolTip() != shown) w.setToolTip(shown);
}

void tip(QWidget& w, const QString& whole, bool cut) {
  if (cut) {
    set_tip(w, whole);
  } else if (w.toolTip() == plain_tip(whole)) {
    // The comparison uses the escaped form, because that is what `set_tip` stored; any other
    // tooltip is left alone.
    w.setToolTip(QString());
  }
}

QString keep_runs(const QFont& font, const QString& text, int width) {
  if (!text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\'))) return text;
  QString out;
  out.reserve(text.size() + 16);
  qsizetype from = 0;
  auto it = run_pattern().globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    out += QStringView(text).mid(from, m.capturedStart() - from);
    const QString run = m.captured();
    // A run too wide for a line gets no joiners, so the layout may still break it after a slash.
    if (advance(font, run) > width) {
      out += run;
    } else {
      for (qsizetype i = 0; i < run.size(); ++i) {
        // Joiners go between characters only: "a/b" gains two, and the breaks before and after the
        // run stay open.
        if (i > 0) out += kJoiner;
        out += run[i];
      }
    }
    from = m.capturedEnd();
  }
  out += QStringView(text).mid(from);
  return out;
}

std::vector<QString> wrap(const QFont& font, const QString& text, int width) {
  std::vector<QString> out;
  const QString kept = keep_runs(font, text, width);
  QTextLayout layout(kept, font);
  QTextOption option;
  option.setWrapMode(kWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  for (;;) {
    QTextLine l = layout.createLine();
    if (!l.isValid()) break;
    // The width has to be set before the line is read: this call decides where the line ends.
    l.setLineWidth(width);
    // Positions count the joiners, so they index `kept` and not `text`.
    QString s = kept.mid(l.textStart(), l.textLength());
    s.remove(kJoiner);
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    out.push_back(s);
  }
  layout.endLayout();
  return out;
}

int grown(int natural, int least, int most) {
  // std::clamp needs its bounds in order, so `least` wins over a smaller `most`: grown(50, 80, 60)
  // gives 80.
  return std::clamp(natural, least, std::max(least, most));
}

bool cut(const Shown& s) {
  QString whole = s.whole;
  whole.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Line feeds are compared as spaces, as `line` draws them; otherwise "a\nb" shown as "a b" would
  // count as cut.
  return s.lines.size() == 1 && s.lines[0] != whole;
}

namespace {

// A child of the control that hears its size change and its tooltip asked for.
class Follower : public QObject {
 public:
  // As a QObject child the follower is deleted with the control, so the reference it holds does
  // not outlive its target.
  Follower(QWidget& w, std::function<std::vector<Shown>()> drawn)
      : QObject(&w), widget_(w), drawn_(std::move(drawn)) {
    setObjectName(QStringLiteral("fit-follower"));
    w.installEventFilter(this);
  }
  std::vector<Shown> drawn() const { return drawn_(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The new size is already in place when a resize event arrives. Syncing on ToolTip as well
    // catches text that changed without a resize, before the control shows its tip.
    if (watched == &widget_ && (e->type() == QEvent::Resize || e->type() == QEvent::ToolTip))
      sync();
    // False lets the control handle the event as usual.
    return false;
  }

 private:
  void sync() {
    const auto shown = drawn_();
    // The first cut text wins and ends the work; the loop after this one clears tips only when
    // nothing is cut.
    for (const Shown& s : shown) {
      if (cut(s)) return tip(widget_, s.whole, true);
    }
    for (const Shown& s : shown) tip(widget_, s.whole, false);
  }

  QWidget& widget_;
  std::function<std::vector<Shown>()> drawn_;
};

}  // namespace

namespace {

// The width a layout gives a part at the least, and the width it takes when it may.
int least_of(const QWidget* w) {
  const QSizePolicy::Policy policy = w->sizePolicy().horizontalPolicy();
  if (policy == QSizePolicy::Ignored) return w->minimumWidth();
  // A policy without the shrink flag holds a part at its size hint, so only shrinkable parts count
  // with their smaller minimum hint.
  const int hint =
      (policy & QSizePolicy::ShrinkFlag) ? w->minimumSizeHint().width() : w->sizeHint().width();
  return std::clamp(hint, w->minimumWidth(), w->maximumWidth());
}
int natural_of(const QWidget* w) {
  if (w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) return w->minimumWidth();
  return std::clamp(w->sizeHint().width(), w->minimumWidth(), w->maximumWidth());
}

class Sides : public QWidget {
 public:
  Sides(QWidget* first, QWidget* second, SidesStyle style, QWidget* parent)
      : QWidget(parent), first_(first), second_(second), style_(style) {
    setObjectName(QStringLiteral("fit-sides"));
    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(style.gap);
    // Stops the layout from setting size limits on the row; its least width comes from
    // minimumSizeHint() below.
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
    layout_->addWidget(first, 1);
    layout_->addWidget(second, 0, style.beside);
  }
  // The layout's direction is the only record of the current state.
  bool beside() const { return layout_->direction() == QBoxLayout::LeftToRight; }
  QSize minimumSizeHint() const override {
    return {std::max(least_of(first_), least_of(second_)), QWidget::minimumSizeHint().height()};
  }
  QSize sizeHint() const override {
    const int wide = natural_of(first_) + style_.gap + natural_of(second_);
    return {std::max(minimumSizeHint().width(), wide), QWidget::sizeHint().height()};
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    // With a least of 80, a gap of 24 and a second part of 60, the row lies side by side from 164
    // px. The limit does not depend on the current direction, so the row cannot flip back and
    // forth at one width.
    const bool fits = width() >= both();
    if (fits != beside()) {
      layout_->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
      layout_->setSpacing(fits ? style_.gap : style_.stacked_gap);
      layout_->setAlignment(second_, fits ? style_.beside : Qt::AlignLeft);
      // Turning the row changes the height it needs, so the parent layout has to ask again.
      updateGeometry();
    }
    QWidget::resizeEvent(e);
  }

 private:
  // The width both need side by side.
  int both() const { return least_of(first_) + style_.gap + natural_of(second_); }

  QWidget* first_;
  QWidget* second_;
  SidesStyle style_;
  QBoxLayout* layout_;
};

}  // namespace

// Equal stretches on both sides share the spare width. The box is returned without a parent and
// takes `text` as its child.
QWidget* centred(QWidget* text, int most) {
  auto* box = new QWidget();
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch(1);
  if (most > 0) text->setMaximumWidth(most);
  row->addWidget(text);
  row->addStretch(1);
  return box;
}

QWidget* sides(QWidget* first, QWidget* second, SidesStyle style, QWidget* parent) {
  return new Sides(first, second, style, parent);
}

bool side_by_side(const QWidget& row) {
  const auto* s = dynamic_cast<const Sides*>(&row);
  return s && s->beside();
}

void follow(QWidget& w, std::function<std::vector<Shown>()> drawn) {
  // The control owns the follower. Call this once per control, as `drawn_by` answers from the
  // first follower it finds.
  new Follower(w, std::move(drawn));
}

std::vector<Shown> drawn_by(const QWidget& w) {
  for (QObject* child : w.children())
    if (auto* f = dynamic_cast<Follower*>(child)) return f->drawn();
  return {};
}

}  // namespace tarnwick::ui::fit
