#pragma once

// How a text meets the box it is given, everywhere in the program: a description wraps at the
// width of its container; a label that cannot wrap (a name, a path in a row, a tab title) is cut
// with "…" and carries its whole text as its tooltip; a box that grows with its text (a toast)
// grows up to its maximum width and wraps from there. Controls that paint their own text fit it
// here and say what they drew, so a test can hold every view to the rule.

#include <functional>
#include <vector>

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextOption>

class QWidget;

namespace tarnwick::ui::fit {

// One line of text cut to a width.
struct Line {
  QString shown;  // the text, or its start and "…"
  bool cut = false;
};
// `text` on one line in `font` within `width` px: whole when it fits, else cut with "…". A
// line feed is shown as a space.
Line line(const QFont& font, const QString& text, int width);

// The tooltip of a widget that shows `whole` cut or not: the whole text while cut, else none
// (a tooltip of its own the widget had stays when nothing is cut). Shown word for word.
void tip(QWidget& w, const QString& whole, bool cut);

// A text as a tooltip shows it word for word. Qt reads a tooltip that starts like markup as rich
// text: a server's folder named "<h1>…" would restyle it and an "<img src=…>" have Qt load a
// picture from this machine. Such a text is handed over escaped; any other text as it is.
QString plain_tip(const QString& text);
// Sets `text` as the widget's tooltip, shown word for word. Every tooltip goes through here or
// `tip`: which of them holds a name, a path or a title from outside is not for the caller to
// remember.
void set_tip(QWidget& w, const QString& text);

// How the kit's wrapped texts break: between words, and inside a word only where the word alone
// is wider than the line (a long word in a narrow column would otherwise be cut at its edge).
inline constexpr QTextOption::WrapMode kWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
// The lines `text` takes in `font` broken at `width` px, as the kit's wrapped text draws them: at
// spaces and between the characters of scripts written without them, never inside a path or URL
// that fits on a line (a wider one breaks at its slashes), inside a word only where it alone is
// wider than the line.
std::vector<QString> wrap(const QFont& font, const QString& text, int width);
// The same text prepared for a text layout that breaks at `width`: the breaks `wrap` refuses are
// closed with a zero-width word joiner, which draws nothing.
QString keep_runs(const QFont& font, const QString& text, int width);

// The width of a box that grows with its text: the text's own width and the box's padding,
// no less than `least`, no more than `most` (past which the text wraps).
int grown(int natural, int least, int most);

// A text that wraps to its room (a kit text set to wrap to its width), centred in a row of its
// own while it is narrower than the row, and never wider than `most` px when that is set: a
// status or a notice in a pane of any width.
QWidget* centred(QWidget* text, int most = 0);

// Two parts of a row side by side where its width holds the first at its least and the second
// at its own width, else the second under the first: a row whose parts cannot fit side by side
// stacks rather than widen what holds it. Its least width is the stacked one, so a scroll area
// never holds it wider than its frame. The first takes the room left beside the second; the
// second is aligned by `beside` (and to the left while under the first).
struct SidesStyle {
  int gap = 24;         // between the two side by side
  int stacked_gap = 6;  // between the two one under the other
  Qt::Alignment beside = Qt::AlignVCenter;
};
QWidget* sides(QWidget* first, QWidget* second, SidesStyle style, QWidget* parent = nullptr);
// Whether a row made by `sides` lies side by side now (false for any other widget).
bool side_by_side(const QWidget& row);

// What a widget drew of a text and in which box (widget coordinates), for the checks that
// nothing is drawn wider than its box and that a cut text tells its whole.
struct Shown {
  QString whole;
  std::vector<QString> lines;  // as drawn, one per line
  QFont font;
  QRect box;
};

// For a control that draws its own text: `drawn` gives what it draws at its size now. The
// control's tooltip follows its size: the whole of the first text drawn cut, none while nothing
// is cut. The checks of the views read the same answer.
void follow(QWidget& w, std::function<std::vector<Shown>()> drawn);
// What the widget said it draws, through `follow`; nothing when it said nothing.
std::vector<Shown> drawn_by(const QWidget& w);
// Whether a text is drawn cut: on one line, and not the whole of it.
bool cut(const Shown& s);

}  // namespace tarnwick::ui::fit
