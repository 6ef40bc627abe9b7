/*
 * Puts a search field, a match count and step buttons over a terminal view, and turns edits, keys
 * and clicks into calls on the `FindTarget`. An edit hands the query to the engine and asks the
 * target to refresh; a step passes the engine's new state to the target, then scrolls to the
 * match. `tick_later` arms a one-shot timer whose timeout calls `refresh_find`, so a long search
 * advances as long as it is re-armed. The count and the scrolling both read `status`, which must
 * be current before either runs.
 */
#include "terminal/content/terminal/find_bar.hpp"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTransform>
#include <algorithm>

#include "i18n/i18n.hpp"
#include "terminal/content/terminal/qt_canvas.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::terminal_view {

namespace {
using i18n::Key;
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
// Alpha comes first in this form, which style sheets accept: half-transparent black gives
// `#80000000`.
QString css(theme::Color c) { return to_qcolor(c).name(QColor::HexArgb); }
}  // namespace

QString find_status_text(const vt::SearchState& st, bool query_empty) {
  if (query_empty) return {};
  if (st.total == 0)
    return qs(i18n::t(st.complete ? Key::term_find_none : Key::term_find_searching));
  // `selected` counts from zero, so index 2 of 7 matches shows 3 and 7; a dash stands in while no
  // match is selected.
  std::string n = st.selected ? std::to_string(*st.selected + 1) : "-";
  std::string total = std::to_string(st.total);
  return qs(i18n::tf(Key::term_find_count, {{"n", n}, {"total", total}}));
}

FindBar::FindBar(QWidget* parent, FindTarget& target, const QString& query)
    : QFrame(parent), target_(target) {
  setObjectName("find-bar");
  const auto& pal = *ui::look::current().palette;
  setCursor(Qt::ArrowCursor);
  setFixedHeight(34);
  setStyleSheet(
      QString("#find-bar { background: %1; border: 1px solid %2; border-radius: 6px; }"
              "QLineEdit { border: none; background: transparent; color: %3;"
              " font-size: 13px; padding: 0; }"
              "QLabel { color: %4; padding: 0 4px; }")
          .arg(css(pal.surface), css(pal.border_strong), css(pal.text), css(pal.text_muted)));
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(16);
  shadow->setOffset(0, 4);
  shadow->setColor(QColor(0, 0, 0, 90));
  setGraphicsEffect(shadow);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 0, 4, 0);
  row->setSpacing(6);
  row->addWidget(
      ui::controls::svg_icon(ui::controls::icon_path("search"), pal.text_muted, 14, this));
  input_ = new QLineEdit(query, this);
  input_->setPlaceholderText(qs(i18n::t(Key::term_find_placeholder)));
  input_->setFixedWidth(200);
  input_->installEventFilter(this);
  row->addWidget(input_);
  label_ = new QLabel(this);
  label_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  row->addWidget(label_);
  auto* older = button("find-older", "chevron-up", std::string(i18n::t(Key::term_find_older)));
  auto* newer = button("find-newer", "chevron", std::string(i18n::t(Key::term_find_newer)));
  auto* close = button("find-close", "x", std::string(i18n::t(Key::term_find_close)));
  row->addWidget(older);
  row->addWidget(newer);
  row->addWidget(close);
  connect(older, &ui::motion::Fade::clicked, this, [this] { step(true); });
  connect(newer, &ui::motion::Fade::clicked, this, [this] { step(false); });
  connect(close, &ui::motion::Fade::clicked, this, [this] { target_.close_find(); });
  // `textEdited` fires for the user's edits only, so the query passed to the constructor does not
  // reach the engine from here.
  connect(input_, &QLineEdit::textEdited, this, [this](const QString& text) {
    (void)target_.terminal().search_set(text.toStdString());
    jump_pending = true;
    target_.refresh_find();
    target_.request_redraw();  // the highlights follow the query even when it is now empty
  });

  tick_.setSingleShot(true);
  tick_.setInterval(16);
  connect(&tick_, &QTimer::timeout, this, [this] {
    // Cleared before the refresh, or a `tick_later` called from inside it would return early and
    // the search would stop advancing.
    ticking = false;
    target_.refresh_find();
  });
  show_status();
  place();
  show();
}

namespace {

// A hover-fading icon button; the arrow keeps the pointer of the bar.
class IconButton final : public ui::motion::Fade {
 public:
  IconButton(QPixmap icon, const theme::UiPalette& pal, QWidget* parent)
      : Fade(std::nullopt, pal.hover, 4, parent), icon_(std::move(icon)) {
    setFixedSize(24, 24);
    setCursor(Qt::ArrowCursor);
  }

 protected:
  void paint_content(QPainter& p) override {
    const QSizeF s = icon_.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), icon_);
  }

 private:
  QPixmap icon_;
};

}  // namespace

ui::motion::Fade* FindBar::button(const char* id, const char* icon, std::string tip) {
  const auto& pal = *ui::look::current().palette;
  QPixmap pm = ui::controls::tinted(ui::controls::icon_path(icon), pal.text_secondary, 14,
                                    devicePixelRatioF());
  auto* b = new IconButton(pm, pal, this);
  b->setObjectName(id);
  ui::motion::tip(b, std::move(tip));
  return b;
}

void FindBar::place() {
  // The width must be settled before it is used: a 300 pixel bar in an 800 pixel parent goes to x
  // = 486.
  adjustSize();
  move(parentWidget()->width() - width() - 14, 6);
  raise();
}

void FindBar::step(bool older) {
  auto st = target_.terminal().search_step(older);
  // The user has now picked a match, so the jump owed to an edited query is dropped.
  jump_pending = false;
  target_.set_find_status(st);
  reveal_current_match();
}

void FindBar::tick_later() {
  // Starting a running `QTimer` restarts it, so without this check frequent calls would keep
  // pushing the slice back.
  if (ticking) return;
  ticking = true;
  tick_.start();
}

void FindBar::stop_ticking() {
  tick_.stop();
  ticking = false;
}

QString FindBar::status_text() const { return find_status_text(status, input_->text().isEmpty()); }

void FindBar::show_status() {
  QString s = status_text();
  label_->setText(s);
  label_->setVisible(!s.isEmpty());
  // New text changes the label's width, and the bar must stay against the right edge.
  place();
}

bool FindBar::eventFilter(QObject* o, QEvent* e) {
  if (o == input_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape) {
      // Accepting the `ShortcutOverride` makes Qt deliver Escape as a key press instead of
      // triggering a shortcut; only that press closes the bar.
      if (e->type() == QEvent::KeyPress) target_.close_find();
      e->accept();
      return true;
    }
    if (e->type() == QEvent::KeyPress &&
        (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      step(!(k->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  return QFrame::eventFilter(o, e);
}

// An ignored press would travel on to the parent widget beneath the bar.
void FindBar::mousePressEvent(QMouseEvent* e) { e->accept(); }

void FindBar::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    target_.close_find();
    return;
  }
  QFrame::keyPressEvent(e);
}

// The engine selects a match without moving the viewport. A match out of sight is brought into
// view by paging up from the bottom, half a screen at a time, until its first row shows.
void FindBar::reveal_current_match() {
  auto& term = target_.terminal();
  auto shown = [&term] {
    const auto spans = term.search_spans();
    return std::any_of(spans.begin(), spans.end(),
                       [](const vt::MatchSpan& s) { return s.selected; });
  };
  if (!status.selected || shown()) return;
  // At least one row, or a one-row view would divide by zero below; 24 rows give a page of 12.
  const auto page = static_cast<ptrdiff_t>(std::max<uint16_t>(1, target_.shown_rows() / 2));
  // With 1000 rows of scrollback and a page of 12 this is 83 + 2 = 85 steps, or 1020 rows, enough
  // to reach the top despite the rounded division.
  const size_t pages = target_.scrollback_rows() / static_cast<size_t>(page) + 2;
  term.scroll_to_bottom();
  bool found = shown();
  for (size_t i = 0; i < pages && !found; ++i) {
    term.scroll(-page);
    found = shown();
  }
  // A match that never showed leaves the view at the bottom, not stranded at the top of the
  // scrollback.
  if (!found) term.scroll_to_bottom();
  target_.request_redraw();
}

}  // namespace tarnwick::terminal_view
