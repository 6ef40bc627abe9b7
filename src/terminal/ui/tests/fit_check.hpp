#pragma once

// Holds a laid-out view to the kit's rule on texts: nothing is drawn wider than its box, a cut
// text carries its whole as its tooltip, and no widget sticks out of the one around it (what
// lies outside is never drawn). It measures what is shown, so it holds for any text.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::ui::fit::check {

inline std::string name_of(const QWidget* w, const QWidget* root) {
  std::string out;
  for (const QWidget* at = w; at && at != root; at = at->parentWidget()) {
    if (at->objectName().isEmpty()) continue;
    out = at->objectName().toStdString() + (out.empty() ? "" : "/" + out);
    if (out.size() > 60) break;
  }
  const std::string cls = w->metaObject()->className();
  return out.empty() ? cls : out + " (" + cls + ")";
}

// Parts of Qt's own controls that lay themselves out (a line edit's buttons, scroll bars).
inline bool inside_qt_control(const QWidget* w, const QWidget* root) {
  for (const QWidget* up = w->parentWidget(); up && up != root; up = up->parentWidget()) {
    if (qobject_cast<const QLineEdit*>(up) || qobject_cast<const QAbstractSpinBox*>(up))
      return true;
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(up)) {
      // The viewport and what scrolls in it are the view's; the bars and corners are Qt's.
      const QWidget* child = w;
      while (child->parentWidget() != up) child = child->parentWidget();
      if (child != area->viewport()) return true;
    }
  }
  return qobject_cast<const QScrollBar*>(w) != nullptr;
}

// What a widget draws of its texts: a kit text as its public state says it draws itself, a
// control that paints its own as it told `fit::follow`.
inline std::vector<Shown> drawn(const QWidget& w) {
  const auto* t = dynamic_cast<const controls::Text*>(&w);
  if (!t) return drawn_by(w);
  const QFont f = text_font(t->kind());
  Shown s{QString::fromStdString(t->text()), {}, f, t->rect()};
  if (t->hasHeightForWidth() || t->height() > text_style(t->kind()).line_px) {
    s.lines = wrap(f, s.whole, t->width());
  } else if (t->elided()) {
    s.lines = {t->one_line()};
  } else {
    s.lines = {QString(s.whole).replace(QLatin1Char('\n'), QLatin1Char(' '))};
  }
  return {s};
}

inline std::string px(double v) { return std::to_string(static_cast<int>(std::ceil(v))); }

inline void check_texts(const QWidget* w, const std::string& name, std::vector<std::string>& out) {
  if (const auto texts = drawn(*w); !texts.empty()) {
    for (const Shown& s : texts) {
      const QFontMetricsF fm(s.font);
      for (const QString& line : s.lines) {
        // A space where a line breaks draws nothing.
        QString inked = line;
        while (!inked.isEmpty() && inked.back().isSpace()) inked.chop(1);
        const qreal wide = fm.horizontalAdvance(inked);
        if (wide > s.box.width() + 1)
          out.push_back(name + ": \"" + line.toStdString() + "\" is " + px(wide) +
                        " px wide in a box of " + std::to_string(s.box.width()));
      }
      if (cut(s) && w->toolTip() != s.whole)
        out.push_back(name + ": \"" + s.lines[0].toStdString() + "\" is cut and its tooltip is \"" +
                      w->toolTip().toStdString() + "\"");
      // A kit text that wraps draws its lines from the top: given fewer lines' height than it
      // breaks into, the last ones are cut off at its bottom edge.
      if (const auto* t = dynamic_cast<const controls::Text*>(w); t && s.lines.size() > 1) {
        const int needed = static_cast<int>(
            std::ceil(static_cast<double>(s.lines.size()) * text_style(t->kind()).line_px));
        if (needed > s.box.height() + 1)
          out.push_back(name + ": \"" + s.whole.toStdString() + "\" needs " +
                        std::to_string(needed) + " px of height for its " +
                        std::to_string(s.lines.size()) + " lines, has " +
                        std::to_string(s.box.height()));
      }
    }
    return;
  }
  if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) {
    const int room = l->contentsRect().width();
    if (!l->wordWrap() && l->textFormat() != Qt::RichText &&
        QFontMetricsF(l->font()).horizontalAdvance(l->text()) > room + 1)
      out.push_back(name + ": \"" + l->text().toStdString() + "\" is cut at " +
                    std::to_string(room) + " px");
    if (l->wordWrap() && l->heightForWidth(l->width()) > l->height() + 1)
      out.push_back(name + ": \"" + l->text().toStdString() + "\" needs " +
                    std::to_string(l->heightForWidth(l->width())) + " px of height, has " +
                    std::to_string(l->height()));
    return;
  }
  if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty()) {
    if (b->sizeHint().width() > b->width() + 1)
      out.push_back(name + ": \"" + b->text().toStdString() + "\" needs " +
                    std::to_string(b->sizeHint().width()) + " px, has " +
                    std::to_string(b->width()));
  }
}

// The part of `w` that its ancestors up to `root` leave in view, in `w`'s coordinates: what a
// scroll area's viewport or a parent too small hides of it is not shown.
inline QRect in_view(const QWidget& w, const QWidget* root) {
  QRect r = w.rect();
  QPoint offset(0, 0);
  for (const QWidget* at = &w; at && at != root && at->parentWidget(); at = at->parentWidget()) {
    offset += at->pos();
    const QWidget* up = at->parentWidget();
    r &= QRect(-offset, up->size());
  }
  return r;
}

// What of a message that must be read whole (an error or notice line, once shown) is out of
// view; empty when all of it is shown.
inline std::string hidden_part(const QWidget& w, const QWidget* root) {
  const QRect shown = in_view(w, root);
  if (shown == w.rect()) return {};
  return "shows " + std::to_string(shown.isEmpty() ? 0 : shown.height()) + " of its " +
         std::to_string(w.height()) + " px height and " +
         std::to_string(shown.isEmpty() ? 0 : shown.width()) + " of its " +
         std::to_string(w.width()) + " px width";
}

// The least width a layout gives a widget.
inline int least_width(const QWidget* c) {
  const bool shrinks = c->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag;
  const int hint = shrinks ? c->minimumSizeHint().width() : c->sizeHint().width();
  return std::max(c->minimumWidth(), c->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored
                                         ? c->minimumWidth()
                                         : hint);
}

// The deepest widget under `w` whose least width runs past `right` (in `w`'s coordinates): what
// makes it wider than its room.
inline std::string widened_by(const QWidget* w, int right, const QWidget* root) {
  const QWidget* at = w;
  for (;;) {
    const QWidget* next = nullptr;
    int reach = right;
    for (const QObject* o : at->children()) {
      const auto* c = qobject_cast<const QWidget*>(o);
      if (!c || !c->isVisible() || c->isWindow()) continue;
      const int end = c->mapTo(w, QPoint(0, 0)).x() + least_width(c);
      if (end > reach) {
        reach = end;
        next = c;
      }
    }
    if (!next) break;
    at = next;
  }
  return name_of(at, root) + " (least " + std::to_string(least_width(at)) + " px)";
}

// Every fault of the widgets shown under `root`, one line each; with `geometry`, also every
// widget that sticks out of its parent or makes a scroll area scroll sideways.
inline std::vector<std::string> faults(const QWidget& root, bool geometry = true) {
  std::vector<std::string> out;
  std::set<const QWidget*> seen;
  for (const QWidget* w : root.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->isWindow() || inside_qt_control(w, &root)) continue;
    if (!seen.insert(w).second) continue;
    const std::string name = name_of(w, &root);
    check_texts(w, name, out);
    // A control that lays its own parts out in lines to its width (a segmented choice) and is
    // given fewer lines' height than it breaks into draws the last ones past its bottom edge.
    if (!w->layout() && w->hasHeightForWidth() && !dynamic_cast<const controls::Text*>(w) &&
        !qobject_cast<const QLabel*>(w)) {
      const int needed = w->heightForWidth(w->width());
      if (needed > w->height() + 1)
        out.push_back(name + ": needs " + std::to_string(needed) + " px of height at " +
                      std::to_string(w->width()) + " px, has " + std::to_string(w->height()));
    }
    const QWidget* parent = w->parentWidget();
    if (!parent || !geometry) continue;
    const QRect r = w->geometry();
    // What scrolls in a viewport may run past it downwards, never sideways.
    const auto* area = parent->parentWidget()
                           ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())
                           : nullptr;
    const bool scrolled = area && area->viewport() == parent;
    if (scrolled && area->horizontalScrollBar()->isVisible())
      out.push_back(name_of(area, &root) + ": scrolls sideways, its content is " +
                    std::to_string(r.width()) + " px in " + std::to_string(parent->width()) +
                    ", widened by " + widened_by(w, parent->width(), &root));
    if (r.left() < 0 || r.right() >= parent->width())
      if (!scrolled || r.width() > parent->width())
        out.push_back(name + ": spans x " + std::to_string(r.left()) + ".." +
                      std::to_string(r.right() + 1) + " of its parent's " +
                      std::to_string(parent->width()));
    if (!scrolled && (r.top() < 0 || r.bottom() >= parent->height()))
      out.push_back(name + ": spans y " + std::to_string(r.top()) + ".." +
                    std::to_string(r.bottom() + 1) + " of its parent's " +
                    std::to_string(parent->height()));
  }
  return out;
}

}  // namespace tarnwick::ui::fit::check
