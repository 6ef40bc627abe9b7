#include "terminal/ui/fit.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <QEvent>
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
  static const QRegularExpression re(
      QStringLiteral(R"([~\w.\-+@%:#=]*[/\\][~\w.\-+@%:#=/\\]*)"));
  return re;
}

}  // namespace

Line line(const QFont& font, const QString& text, int width) {
  QString one = text;
  one.replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (std::ceil(advance(font, one)) <= width) return {one, false};
  return {QFontMetricsF(font).elidedText(one, Qt::ElideRight, std::max(0, width)), true};
}

void tip(QWidget& w, const QString& whole, bool cut) {
  if (cut) {
    if (w.toolTip() != whole) w.setToolTip(whole);
  } else if (w.toolTip() == whole) {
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
    if (advance(font, run) > width) {
      out += run;
    } else {
      for (qsizetype i = 0; i < run.size(); ++i) {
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
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  for (;;) {
    QTextLine l = layout.createLine();
    if (!l.isValid()) break;
    l.setLineWidth(width);
    QString s = kept.mid(l.textStart(), l.textLength());
    s.remove(kJoiner);
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    out.push_back(s);
  }
  layout.endLayout();
  return out;
}

int grown(int natural, int least, int most) {
  return std::clamp(natural, least, std::max(least, most));
}

bool cut(const Shown& s) {
  QString whole = s.whole;
  whole.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s.lines.size() == 1 && s.lines[0] != whole;
}

namespace {

// A child of the control that hears its size change and its tooltip asked for.
class Follower : public QObject {
 public:
  Follower(QWidget& w, std::function<std::vector<Shown>()> drawn)
      : QObject(&w), widget_(w), drawn_(std::move(drawn)) {
    setObjectName(QStringLiteral("fit-follower"));
    w.installEventFilter(this);
  }
  std::vector<Shown> drawn() const { return drawn_(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == &widget_ && (e->type() == QEvent::Resize || e->type() == QEvent::ToolTip))
      sync();
    return false;
  }

 private:
  void sync() {
    const auto shown = drawn_();
    for (const Shown& s : shown) {
      if (cut(s)) return tip(widget_, s.whole, true);
    }
    for (const Shown& s : shown) tip(widget_, s.whole, false);
  }

  QWidget& widget_;
  std::function<std::vector<Shown>()> drawn_;
};

}  // namespace

void follow(QWidget& w, std::function<std::vector<Shown>()> drawn) {
  new Follower(w, std::move(drawn));
}

std::vector<Shown> drawn_by(const QWidget& w) {
  for (QObject* child : w.children())
    if (auto* f = dynamic_cast<Follower*>(child)) return f->drawn();
  return {};
}

}  // namespace tarnwick::ui::fit
