// The page bar above the panes: one button per layout page, the rename input, and the button
// that adds a page.

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "i18n/i18n.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"
#include "terminal/workspace/glyphs.hpp"
#include "terminal/workspace/widgets.hpp"

namespace tarnwick::workspace::widgets {

namespace {
// Lays out and paints a row of page buttons and turns clicks on them into calls on the
// WorkspaceView. PageBar::sync rebuilds the slots from the model, and painting, hit tests and
// tooltips read those stored rectangles, so it has to run after pages, names, the rename or the
// waiting marks change. The same pass creates, moves or removes the rename input. Left clicks act
// on release, and a double click that starts a rename sets a flag so that the release after it
// does nothing.
constexpr float PAD = 10, GAP = 14, CLOSE = 16, RENAME_W = 140, RENAME_H = 24, NEW_PAGE = 26;
constexpr float WAITS = 6;

// One of the page's tabs holds a question back until it is shown.
bool page_waits(const WorkspaceView& v, const layout::Page& page) {
  for (const auto* pane : page.panes())
    for (const auto tab : pane->tabs)
      if (v.waits(tab)) return true;
  return false;
}
}  // namespace

PageBar::PageBar(WorkspaceWidget& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
  // Without tracking, move events would arrive only while a button is held, and the hover marks
  // would not follow the pointer.
  setMouseTracking(true);
}

// Can be repeated during a rename: an input that already edits the same page is only moved, so the
// typed text and the cursor stay.
void PageBar::sync() {
  auto& v = ws_.view();
  const auto& m = v.model();
  pages_.clear();
  std::optional<std::size_t> renaming;
  if (const auto& r = v.renaming()) renaming = m.page_index(r->page);
  float x = PAD;
  // The same limit as in request_close_page: the last page has no close button.
  bool closable = m.pages.size() >= 2;
  for (std::size_t i = 0; i < m.pages.size(); ++i) {
    // The active page has a heavier font. paintEvent has to pick the same weights, or a name would
    // not fit the width measured here.
    QFontMetricsF fm(ui::ui_font(13, i == m.active ? 500 : 400));
    float label = renaming == i ? RENAME_W
                                : static_cast<float>(std::ceil(fm.horizontalAdvance(
                                      QString::fromStdString(m.pages[i].name))));
    const bool waits = page_waits(v, m.pages[i].page);
    const float mark = waits ? 5 + WAITS : 0;
    // With a label of 50, a waiting mark and a close button this is 4 + 50 + 11 + 20 + 4 = 89, and
    // the next button starts 89 + 14 = 103 further right.
    float w = 4 + label + mark + (closable ? 4 + CLOSE : 0) + 4;
    PageSlot s;
    s.button = QRectF(x, 0, w, body::PAGE_BAR_PX);
    s.label = QRectF(x + 4, 9, label, 20);
    // Both marks are centred on the label, which is 20 high and starts at 9: the dot begins at 9 +
    // 7 = 16, the close button at 9 + 2 = 11.
    if (waits) s.waits = QRectF(x + 4 + label + 5, 9 + (20 - WAITS) / 2, WAITS, WAITS);
    if (closable) s.close = QRectF(x + 4 + label + mark + 4, 9 + (20 - CLOSE) / 2, CLOSE, CLOSE);
    s.underline = QRectF(x, body::PAGE_BAR_PX - 2, w, 2);
    pages_.push_back(s);
    x += w + GAP;
  }
  new_page_ = QRectF(x, body::PAGE_BAR_PX - 5 - NEW_PAGE, NEW_PAGE, NEW_PAGE);

  if (renaming && *renaming < pages_.size()) {
    const auto& r = *v.renaming();
    QRectF at(pages_[*renaming].label.x(), 9 + (20 - RENAME_H) / 2, RENAME_W, RENAME_H);
    if (!rename_ || rename_page_ != r.page) {
      if (rename_) rename_->deleteLater();
      rename_ = new QLineEdit(QString::fromStdString(r.text), this);
      rename_page_ = r.page;
      // The page is captured by value because a replaced input still reports editingFinished when
      // it loses focus. Its page then differs from rename_page_, so it cannot end the rename of
      // the other page.
      std::uint64_t page = r.page;
      QObject::connect(rename_, &QLineEdit::editingFinished, this, [this, page] {
        if (rename_page_ == page) finish_rename();
      });
      rename_->show();
      rename_->setFocus();
      rename_->selectAll();
    }
    rename_->setGeometry(at.toRect());
  } else if (rename_) {
    // Both members are cleared before the input is hidden: hiding can take its focus and fire
    // editingFinished, which then matches no page.
    auto old = rename_;
    rename_ = nullptr;
    rename_page_.reset();
    old->hide();
    old->deleteLater();
  }
  update();
}

void PageBar::finish_rename() {
  if (!rename_) return;
  auto& v = ws_.view();
  auto text = rename_->text().toStdString();
  // Enter and the loss of focus can both report the end of editing; after this reset the second
  // report is ignored. The input itself stays until the next sync removes it.
  rename_page_.reset();
  if (v.renaming()) {
    v.set_rename_text(std::move(text));
    v.finish_rename();
  }
}

// The result is the page index at the last sync, or -1 in the gaps between buttons and beyond the
// last one.
int PageBar::page_at(QPointF p) const {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i].button.contains(p)) return static_cast<int>(i);
  }
  return -1;
}

void PageBar::paintEvent(QPaintEvent*) {
  auto& v = ws_.view();
  const auto& m = v.model();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), qcolor(PANEL));
  const auto& target = v.drop_target();
  std::optional<std::size_t> drop_page;
  bool drop_new = false;
  if (target) {
    if (auto* pb = std::get_if<layout::drop::PageButton>(&*target)) drop_page = pb->index;
    drop_new = std::holds_alternative<layout::drop::NewPageButton>(*target);
  }
  // Both sizes are checked because the model may have gained or lost pages since the slots were
  // built.
  for (std::size_t i = 0; i < pages_.size() && i < m.pages.size(); ++i) {
    const auto& s = pages_[i];
    bool visible = i == m.active;
    if (drop_page == i) {
      QPainterPath path;
      // The shape reaches 6 below the button and is clipped to it, so only the top corners look
      // rounded.
      path.addRoundedRect(s.button.adjusted(0, 0, 0, 6), 6, 6);
      p.save();
      p.setClipRect(s.button);
      p.fillPath(path, qcolor(ACCENT_SOFT));
      p.restore();
    }
    if (!(v.renaming() && m.page_index(v.renaming()->page) == i)) {
      p.setFont(ui::ui_font(13, visible ? 500 : 400));
      p.setPen(qcolor(visible ? TEXT : TEXT_MUTED));
      p.drawText(s.label, Qt::AlignVCenter | Qt::AlignLeft,
                 QString::fromStdString(m.pages[i].name));
    }
    if (!s.waits.isEmpty()) {
      // The same mark as on the tab in its strip and on the workspace in the title bar.
      p.setPen(Qt::NoPen);
      p.setBrush(qcolor(ACCENT));
      p.drawEllipse(s.waits);
    }
    bool over = hover_ && s.button.contains(*hover_);
    // The cross shows only under the pointer, but its room is always part of the width, so buttons
    // do not change size on hover.
    if (!s.close.isEmpty() && over) {
      if (s.close.contains(*hover_)) {
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(HOVER_STRONG));
        p.drawRoundedRect(s.close, 4, 4);
      }
      glyphs::paint(p, s.close, "x", color(TEXT_DIM), 12);
    }
    if (visible) {
      p.setPen(Qt::NoPen);
      p.setBrush(qcolor(TEXT));
      p.drawRoundedRect(s.underline, 1, 1);
    }
  }
  if (drop_new || (hover_ && new_page_.contains(*hover_))) {
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(drop_new ? ACCENT_SOFT : HOVER));
    p.drawRoundedRect(new_page_, 6, 6);
  }
  glyphs::paint(p, new_page_, "plus", color(TEXT_DIM), 14);
}

void PageBar::mousePressEvent(QMouseEvent* e) {
  // A new press starts a new click; only the release right after a double click is its own.
  double_clicked_ = false;
  int i = page_at(e->position());
  if (e->button() == Qt::RightButton && i >= 0) {
    e->accept();
    ws_.view().open_menu(MenuTarget{MenuTarget::PageMenu{static_cast<std::uint64_t>(i)}},
                         point_of(mapTo(&ws_, e->position().toPoint())));
  }
}

void PageBar::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // The exchange clears the flag while testing it, so a double click swallows one release and no
  // more.
  if (std::exchange(double_clicked_, false)) return;
  QPointF at = e->position();
  auto& v = ws_.view();
  if (new_page_.contains(at)) {
    v.new_page();
    return;
  }
  int i = page_at(at);
  if (i < 0) return;
  const auto& s = pages_[static_cast<std::size_t>(i)];
  // Tested before the switch because the close rectangle lies inside the button.
  if (!s.close.isEmpty() && s.close.contains(at)) {
    v.request_close_page(static_cast<std::size_t>(i));
    return;
  }
  v.switch_page(static_cast<std::size_t>(i));
}

void PageBar::mouseDoubleClickEvent(QMouseEvent* e) {
  int i = page_at(e->position());
  if (e->button() != Qt::LeftButton || i < 0) return;
  const auto& s = pages_[static_cast<std::size_t>(i)];
  // The flag stays unset here, so the second release on a close button counts as a click of its
  // own.
  if (!s.close.isEmpty() && s.close.contains(e->position())) return;
  double_clicked_ = true;
  // The first click of the pair normally showed the page already; make sure of it.
  ws_.view().switch_page(static_cast<std::size_t>(i));
  // This comes after the switch, which calls focus_active when the page changes and could take the
  // focus from the rename input.
  ws_.view().start_rename(static_cast<std::size_t>(i));
}

void PageBar::mouseMoveEvent(QMouseEvent* e) {
  hover_ = e->position();
  update();
}

void PageBar::leaveEvent(QEvent*) {
  hover_.reset();
  update();
}

bool PageBar::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* h = static_cast<QHelpEvent*>(e);
    if (new_page_.contains(h->pos())) {
      ui::motion::tip_at(this, new_page_.toAlignedRect(),
                         std::string(i18n::t(i18n::Key::layout_new_page)));
      return true;
    }
    const int i = page_at(h->pos());
    const bool waits = i >= 0 && !pages_[static_cast<std::size_t>(i)].waits.isEmpty();
    // Where no page waits, an empty rectangle and text are passed on, and the event still counts
    // as handled.
    ui::motion::tip_at(
        this, waits ? pages_[static_cast<std::size_t>(i)].button.toAlignedRect() : QRect(),
        waits ? std::string(i18n::t(i18n::Key::pane_question_waits)) : std::string());
    return true;
  }
  return QWidget::event(e);
}

}  // namespace tarnwick::workspace::widgets
