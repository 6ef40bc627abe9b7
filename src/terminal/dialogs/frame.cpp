#include "terminal/dialogs/frame.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::dialogs::dialog {
namespace {

using ui::Color;
using ui::qcolor;

// Marks the texts made by `error_line`, which the body brings into view when they appear.
constexpr const char* kErrorLine = "dialog-error-line";

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The card: surface, a strong border and round corners; its width is the dialog's unless the
// space given is narrower.
class Card : public QWidget {
 public:
  Card(float width, const ui::UiPalette& p) : width_(static_cast<int>(width)), p_(p) {
    setObjectName(QStringLiteral("dialog-card"));
    setMaximumWidth(width_);
    setMinimumSize(0, 0);
    setAttribute(Qt::WA_StyledBackground, false);
  }
  QSize sizeHint() const override { return {width_, QWidget::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint_card(p, QRectF(rect()), ui::Frame{p_.surface, p_.border_strong, kRadius});
  }

 private:
  int width_;
  ui::UiPalette p_;
};

// The title: 15 px, weight 500, 22 px lines, wrapping rather than cut at `wrap`, the width the
// card leaves it.
class Title : public QWidget {
 public:
  Title(std::string text, Color color, int wrap) : text_(qs(text)), color_(color), wrap_(wrap) {
    setObjectName(QStringLiteral("dialog-title"));
    QSizePolicy sp(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
  }
  QString text() const { return text_; }
  bool hasHeightForWidth() const override { return true; }
  // Asked at no width (the header's own hint, where the title's width is ignored), it answers
  // for the width the card leaves it.
  int heightForWidth(int w) const override { return lines(w > 0 ? w : wrap_).size() * kTitleLine; }
  QSize sizeHint() const override {
    const QFontMetrics fm(font_());
    return {fm.horizontalAdvance(text_), kTitleLine};
  }
  QSize minimumSizeHint() const override { return {0, kTitleLine}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(font_());
    p.setPen(qcolor(color_));
    int y = 0;
    for (const auto& line : lines(width())) {
      p.drawText(QRect(0, y, width(), kTitleLine), Qt::AlignLeft | Qt::AlignVCenter, line);
      y += kTitleLine;
    }
  }

 private:
  static QFont font_() { return ui::ui_font(kTitlePx, 500); }
  // Layouts ask for the height at a width many times, and each breaking shapes the text again:
  // the last breaking is kept with the width and font it was made for.
  QStringList lines(int w) const {
    const QFont f = font_();
    if (w != broken_at_ || f != broken_in_) {
      broken_ = break_lines(w, f);
      broken_at_ = w;
      broken_in_ = f;
    }
    return broken_;
  }
  QStringList break_lines(int w, const QFont& font) const {
    QStringList out;
    if (text_.isEmpty() || w <= 0) return {text_};
    QTextLayout layout(text_, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(w);
      out << text_.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (out.isEmpty()) out << text_;
    return out;
  }

  QString text_;
  Color color_;
  int wrap_;
  mutable int broken_at_ = -1;
  mutable QFont broken_in_;
  mutable QStringList broken_;
};

// The danger mark: an 8 px dot centred on the title's first line.
class Dot : public QWidget {
 public:
  explicit Dot(Color color) : color_(color) {
    setObjectName(QStringLiteral("dialog-danger"));
    setFixedSize(kDot, kTitleLine);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(color_));
    p.drawEllipse(QRectF(0, (kTitleLine - kDot) / 2.0, kDot, kDot));
  }

 private:
  Color color_;
};

// A plain filled strip: the footer's divider.
class Fill : public QWidget {
 public:
  explicit Fill(Color color) : color_(color) {}

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), qcolor(color_)); }

 private:
  Color color_;
};

// The body: as tall as its content until the card is limited from outside, then the only part
// that shrinks, scrolling vertically. Its scroll bar lies over the body's right margin instead
// of taking its width from the content: a card's texts wrap at the card's width, and a bar
// that narrowed the content would push them past its right edge.
class Body : public QScrollArea {
 public:
  Body(QWidget* content, int width) : width_(width) {
    setObjectName(QStringLiteral("dialog-body"));
    setFrameShape(QFrame::NoFrame);
    // Scrolled with the wheel; never a stop of Tab.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bar_ = new QScrollBar(Qt::Vertical, this);
    bar_->setObjectName(QStringLiteral("dialog-body-bar"));
    bar_->hide();
    QScrollBar* own = verticalScrollBar();
    QObject::connect(own, &QScrollBar::rangeChanged, bar_, [this](int min, int max) {
      bar_->setRange(min, max);
      bar_->setPageStep(verticalScrollBar()->pageStep());
      bar_->setVisible(max > min);
      place_bar();
    });
    QObject::connect(own, &QScrollBar::valueChanged, bar_, &QScrollBar::setValue);
    QObject::connect(bar_, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("dialog-body-content"));
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(kBodySide, kBodyTop, kBodySide, kBodyBottom);
    column->setSpacing(kBodyGap);
    column->addWidget(content);
    setWidget(inner);
    // The card's surface shows through. A scroll area fills what it holds with the palette; a
    // style sheet of the body's own would stop that too, but restyles all the content as the
    // card is made, on every dialog.
    inner->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  QSize sizeHint() const override {
    const int w = width() > 0 && testAttribute(Qt::WA_Resized) ? width() : width_;
    const QWidget* inner = widget();
    const int h =
        inner->hasHeightForWidth() ? inner->heightForWidth(w) : inner->sizeHint().height();
    return {w, h};
  }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  // A change inside the content (an error line shown, a text that takes another line) stops
  // at the viewport, which has no layout to pass it on: the card is told here, so it grows to
  // show what appeared instead of scrolling it out of sight.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::LayoutRequest) updateGeometry();
    const bool done = QScrollArea::event(e);
    if (e->type() == QEvent::LayoutRequest) {
      hear_inner_areas();
      reveal_new_errors();
    }
    return done;
  }
  // A change inside a scroll area of the content (a form's page) stops at that area's viewport
  // and never reaches this body: it is heard there, and the body looks again once that area has
  // laid out what changed.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::LayoutRequest && watched != widget())
      QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    return QScrollArea::eventFilter(watched, e);
  }
  void showEvent(QShowEvent* e) override {
    QScrollArea::showEvent(e);
    reveal_new_errors();
  }
  void resizeEvent(QResizeEvent* e) override {
    QScrollArea::resizeEvent(e);
    place_bar();
    if (e->oldSize().width() != e->size().width()) updateGeometry();
  }

 private:
  void place_bar() {
    const int w = std::min(bar_->sizeHint().width(), kBodySide);
    bar_->setGeometry(width() - w, 0, w, height());
    bar_->raise();
  }

  void hear_inner_areas() {
    // Installing the same filter again only moves it to the front.
    for (auto* area : widget()->findChildren<QAbstractScrollArea*>())
      area->viewport()->installEventFilter(this);
  }

  // An error line that appears, or says something new, below what a window too low for the
  // card shows is scrolled into view: the user who pressed a button reads why nothing happened.
  // A line inside a scroll area of the content is brought into that area's view first, then
  // into the body's. Only then: a body scrolled by hand stays where it is while the line stays
  // as it was.
  void reveal_new_errors() {
    for (auto* line : widget()->findChildren<ui::controls::Text*>()) {
      if (!line->property(kErrorLine).toBool()) continue;
      const QString now = line->isVisible() ? QString::fromStdString(line->text()) : QString();
      QString& was = seen_[line];
      if (now == was) continue;
      was = now;
      if (now.isEmpty()) continue;
      for (QWidget* up = line->parentWidget(); up && up != this; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(line, 0, 0);
      ensureWidgetVisible(line, 0, 0);
    }
  }

  int width_;
  QScrollBar* bar_;
  QHash<const QWidget*, QString> seen_;
};

QWidget* close_button(const ui::UiPalette& p, std::function<void()> on_close) {
  auto* button = new ui::motion::Fade(std::nullopt, p.hover, 6);
  button->setObjectName(QStringLiteral("dialog-close"));
  button->setFixedSize(kCloseSize, kCloseSize);
  button->setCursor(Qt::PointingHandCursor);
  auto* layout = new QHBoxLayout(button);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ui::controls::icon("x", p.text_secondary, kCloseIcon), 0, Qt::AlignCenter);
  QObject::connect(button, &ui::motion::Fade::clicked, button, [fn = std::move(on_close)] {
    if (fn) fn();
  });
  return button;
}

// The card's width is fixed, so check boxes share what the footer's buttons leave and a long
// label takes more lines; returns how much taller than one line the footer must grow.
int fit_check_boxes(const DialogParts& parts) {
  std::vector<ui::controls::Checkbox*> boxes;
  int taken = 2 * kFooterSide;
  for (const auto* side : {&parts.left, &parts.right}) {
    for (QWidget* w : *side) {
      taken += kFooterGap;  // each item is one gap from its neighbour or the stretch
      if (auto* box = dynamic_cast<ui::controls::Checkbox*>(w))
        boxes.push_back(box);
      else
        taken += w->sizeHint().width();
    }
  }
  if (boxes.empty()) return 0;
  const int room = (static_cast<int>(parts.width) - taken) / static_cast<int>(boxes.size());
  int grow = 0;
  for (auto* box : boxes) {
    const int one_line = box->sizeHint().height();
    if (box->sizeHint().width() <= room) continue;
    box->set_width(room);
    grow = std::max(grow, box->sizeHint().height() - one_line);
  }
  return grow;
}

}  // namespace

QWidget* dialog(DialogParts parts, const ui::UiPalette& p, std::function<void()> on_close) {
  auto* card = new Card(parts.width, p);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("dialog-header"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(kHeaderLeft, kHeaderTop, kHeaderRight, kHeaderBottom);
  row->setSpacing(kHeaderGap);
  if (parts.danger) row->addWidget(new Dot(p.danger), 0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(kTitleGap);
  titles->setContentsMargins(0, 0, 0, 0);
  // The card's width is fixed, so a long question must take more lines, not be cut.
  const int beside =
      kHeaderLeft + kHeaderRight + kHeaderGap + kCloseSize + (parts.danger ? kDot + kHeaderGap : 0);
  titles->addWidget(new Title(parts.title, p.text, static_cast<int>(parts.width) - beside));
  if (parts.subtitle) {
    // A line break in the subtitle starts a line of its own (the kit's text breaks only at
    // words).
    const QStringList lines = QString::fromStdString(*parts.subtitle).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      auto* sub = ui::controls::label(lines[i].toStdString(), p.text_secondary);
      sub->setObjectName(i == 0 ? QStringLiteral("dialog-subtitle")
                                : QStringLiteral("dialog-subtitle-%1").arg(i));
      sub->set_wrap_width(static_cast<int>(parts.width) - beside);
      titles->addWidget(sub);
    }
  }
  titles->addStretch(0);
  row->addLayout(titles, 1);
  row->addWidget(close_button(p, std::move(on_close)), 0, Qt::AlignTop);
  header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  column->addWidget(header);

  if (parts.body) {
    column->addWidget(new Body(parts.body, static_cast<int>(parts.width)), 1);
  } else {
    column->addSpacing(kNoBodyGap);
  }

  if (parts.error) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(kBodySide, 0, kBodySide, 12);
    auto* text = error_line(*parts.error, p);
    text->setObjectName(QStringLiteral("dialog-error"));
    l->addWidget(text);
    // As tall as its lines at the card's width: held to its one-line hint, a long reason in a
    // card the window limits lost its second line.
    QSizePolicy keep(QSizePolicy::Preferred, QSizePolicy::Preferred);
    keep.setHeightForWidth(true);
    box->setSizePolicy(keep);
    column->addWidget(box);
  }

  if (!parts.left.empty() || !parts.right.empty()) {
    auto* divider = new Fill(p.border);
    divider->setObjectName(QStringLiteral("dialog-divider"));
    divider->setFixedHeight(1);
    column->addWidget(divider);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("dialog-footer"));
    bar->setFixedHeight(kFooterHeight + fit_check_boxes(parts));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(kFooterSide, 0, kFooterSide, 0);
    l->setSpacing(kFooterGap);
    for (QWidget* w : parts.left) l->addWidget(w, 0, Qt::AlignVCenter);
    l->addStretch(1);
    for (QWidget* w : parts.right) l->addWidget(w, 0, Qt::AlignVCenter);
    column->addWidget(bar);
  }
  return card;
}

ui::controls::Text* error_line(std::string text, const ui::UiPalette& p) {
  auto* line = ui::controls::small(std::move(text), p.danger);
  line->set_wrap_to_width(true);
  line->setProperty(kErrorLine, true);
  return line;
}

QWidget* fingerprint_box(const std::string& label, const std::optional<std::string>& note,
                         const std::string& key_type, const std::string& fingerprint, bool danger,
                         const ui::UiPalette& p) {
  class Box : public QWidget {
   public:
    Box(ui::Frame f) : f_(f) {}

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing);
      ui::paint_frame(painter, QRectF(rect()), f_);
    }

   private:
    ui::Frame f_;
  };
  auto* box = new Box(ui::Frame{p.panel, danger ? p.danger : p.border, 8});
  box->setObjectName(QStringLiteral("fingerprint-box"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(4);
  column->addWidget(ui::controls::small(label, p.text_secondary));
  column->addWidget(ui::controls::mono(key_type_label(key_type) + "  " + fingerprint, p.text));
  if (note) column->addWidget(ui::controls::small(*note, p.text_muted));
  return box;
}

std::string key_type_label(const std::string& name) {
  if (name == "ssh-rsa" || name == "rsa-sha2-256" || name == "rsa-sha2-512") return "RSA";
  if (name == "ssh-ed25519") return "ED25519";
  static constexpr std::string_view kEcdsa = "ecdsa-sha2-nistp";
  if (name.starts_with(kEcdsa)) return "ECDSA P-" + name.substr(kEcdsa.size());
  std::string out = name;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string tilde(const std::string& path) {
  const char* env = std::getenv("HOME");
  // Shown as text: invalid bytes become replacement characters.
  const std::string shown =
      QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())).toStdString();
  if (!env) return shown;
  std::string home = env;
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  if (home.empty()) return shown;
  if (path == home || path == home + "/") return "~/";
  if (home == "/") return "~/" + shown.substr(1);
  if (path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/') {
    std::string rest = path.substr(home.size() + 1);
    return "~/" + QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size())).toStdString();
  }
  return shown;
}

}  // namespace tarnwick::dialogs::dialog
