// The transfers card: a raised child of the files view over its lower right corner, with the
// head that sums up the running jobs and, while open, one row per job, newest first.

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/i18n.hpp"
#include "terminal/content/files/files_tab.hpp"
#include "terminal/content/files/view.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::content::files {

using i18n::Key;
using ui::qcolor;
namespace c = ui::controls;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }

// Asked for at each paint rather than kept, so a repaint after a change of look uses the new
// colours.
const ui::UiPalette& look_palette() { return ui::look::current().panel_palette(false); }

class Card : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& pal = look_palette();
    ui::paint_frame(p, QRectF(rect()), ui::Frame{pal.surface, pal.border_strong, 8});
  }
};

// The 3 px bar of a running job.
class Bar : public QWidget {
 public:
  // The fraction is fixed for the widget's life. Progress shows because build_card() makes a new
  // bar each time it rebuilds the rows.
  explicit Bar(float fraction) : fraction_(fraction) { setFixedHeight(3); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& pal = look_palette();
    ui::paint_rounded(p, QRectF(rect()), 2, pal.border);
    // The fill is a share of the current width: a fraction of 0.25 in a 200 px bar paints 50 px.
    // At zero only the track is painted.
    if (fraction_ > 0)
      ui::paint_rounded(p, QRectF(0, 0, width() * fraction_, height()), 2, pal.text_secondary);
  }

 private:
  float fraction_;
};

// A line at the top of the list.
class TopLine : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(0, 0, width(), 1, qcolor(look_palette().border));
  }
};

}  // namespace

// Rebuilds the card's content from the tab's state instead of patching single rows. The card
// widget, its shadow and its layout are made once and reused; without any job the card is only
// hidden.
void FilesView::build_card(FilesTab& t) {
  if (t.rows().empty()) {
    if (card_) card_->hide();
    return;
  }
  const auto& p = look_palette();
  int scroll = 0;
  // Read before the old list is thrown away, so the offset can be handed to the new one. With no
  // earlier list it stays 0.
  if (card_list_) scroll = card_list_->verticalScrollBar()->value();
  if (!card_) {
    card_ = new Card(this);
    card_->setObjectName(QStringLiteral("transfers"));
    auto* shadow = new QGraphicsDropShadowEffect(card_);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, 110));
    card_->setGraphicsEffect(shadow);
    auto* v = new QVBoxLayout(card_);
    // Keeps the children one pixel inside the edge, where Card paints its border.
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(0);
  }
  // Rebuilt out of sight: parts added to a card on screen are shown only later, by the event
  // loop, so the size taken now would leave them out and the card would shrink to its border.
  card_->hide();
  auto* v = static_cast<QVBoxLayout*>(card_->layout());
  // takeAt() gives up the layout item but leaves its widget alive, so both are dealt with here.
  // The widget is deleted later, not at once, because the rebuild may come from a click on one of
  // these very widgets, whose handler is then still running.
  while (auto* item = v->takeAt(0)) {
    if (auto* w = item->widget()) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    delete item;
  }
  std::weak_ptr<FilesTab> weak = tab_;
  // Turns an action on the tab into a click handler that holds the tab weakly. A click after the
  // tab is gone does nothing, and the locked pointer keeps the tab alive until the action returns.
  auto with = [weak](std::function<void(FilesTab&)> f) {
    return [weak, f = std::move(f)] {
      if (auto t = weak.lock()) f(*t);
    };
  };

  auto* head = new Clickable(with([](FilesTab& t) { t.toggle_transfers(); }));
  head->setObjectName(QStringLiteral("transfers-head"));
  head->setFixedHeight(32);
  head->setCursor(Qt::PointingHandCursor);
  auto* hl = new QHBoxLayout(head);
  hl->setContentsMargins(12, 0, 12, 0);
  hl->setSpacing(8);
  hl->addWidget(c::icon("activity", p.text_secondary, 14));
  hl->addWidget(c::label(text(Key::files_transfers), p.text));
  hl->addStretch(1);
  auto* sum = c::small(t.summary(), p.text_secondary);
  sum->setObjectName(QStringLiteral("transfers-summary"));
  hl->addWidget(sum);
  hl->addWidget(c::icon(t.transfers_open() ? "chevron" : "chevron-up", p.text_muted, 12));
  v->addWidget(head);

  if (t.transfers_open()) {
    auto* list = new QScrollArea();
    list->setObjectName(QStringLiteral("transfers-list"));
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setWidgetResizable(true);
    auto* inner = new TopLine();
    auto* rows = new QVBoxLayout(inner);
    // The top pixel stays free for the line that TopLine paints there; a row placed at 0 would lie
    // over it.
    rows->setContentsMargins(0, 1, 0, 0);
    rows->setSpacing(0);
    const auto& all = t.rows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      const auto& r = *it;
      auto* row = new QWidget();
      row->setObjectName(QStringLiteral("t-row-%1").arg(r.id));
      auto* col = new QVBoxLayout(row);
      col->setContentsMargins(12, 6, 12, 6);
      col->setSpacing(4);
      auto* line = new QHBoxLayout();
      line->setSpacing(6);
      line->addWidget(c::small(r.upload ? "\u2191" : "\u2193", p.text_muted));
      auto* name = c::label(list::shown(r.name), p.text);
      name->set_elide(true);
      name->setMinimumWidth(0);
      // With its size hint ignored, a long name cannot widen the row: the label takes the width
      // that the arrow and the button leave, and is cut to fit.
      name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      line->addWidget(name, 1);
      // Copied, because the click handlers run later, when the row that `r` refers to may be gone
      // from the tab's list.
      const auto id = r.id;
      auto add = [&](const char* what, Key label, std::function<void(FilesTab&)> f) {
        auto* b =
            c::button(std::string(what) + "-" + std::to_string(id), ui::Btn::Ghost, text(label), p);
        QObject::connect(b, &c::Button::clicked, b, with(std::move(f)));
        line->addWidget(b);
      };
      using namespace transfer::outcome;
      // A row gets at most one button: cancel while the job is active, retry after a failure or a
      // cancel, reveal after a finished download. A finished upload gets none. Reading *r.outcome
      // in the later branches relies on it being set whenever active() is false.
      if (r.active()) {
        add("t-cancel", Key::files_cancel, [id](FilesTab& t) { t.cancel_transfer(id); });
      } else if (std::holds_alternative<Failed>(*r.outcome) ||
                 std::holds_alternative<Cancelled>(*r.outcome)) {
        add("t-retry", Key::files_retry, [id](FilesTab& t) { t.retry_transfer(id); });
      } else if (std::holds_alternative<Done>(*r.outcome) && !r.upload) {
        add("t-reveal", Key::files_reveal, [id](FilesTab& t) { t.reveal_transfer(id); });
      }
      col->addLayout(line);
      // An active job that has not started yet shows its state text without a bar.
      if (r.active() && r.started) col->addWidget(new Bar(transfers::fraction(r)));
      const bool failed = r.outcome && std::holds_alternative<Failed>(*r.outcome);
      auto* state = c::small(transfers::state_text(r), failed ? p.danger : p.text_muted);
      state->setObjectName(QStringLiteral("t-state-%1").arg(r.id));
      state->set_elide(true);
      state->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      col->addWidget(state);
      rows->addWidget(row);
    }
    rows->addStretch(1);
    list->setWidget(inner);
    inner->adjustSize();
    // The list is as high as its rows, up to 260 px, and scrolls beyond that: rows of 180 px in
    // total give 180, rows of 500 px give 260.
    list->setFixedHeight(std::min(260, inner->sizeHint().height()));
    v->addWidget(list);
    card_list_ = list;
    list->verticalScrollBar()->setValue(scroll);

    auto* foot = new QWidget();
    auto* fl = new QHBoxLayout(foot);
    fl->setContentsMargins(8, 4, 8, 4);
    fl->addStretch(1);
    auto* clear = c::button("transfers-clear", ui::Btn::Ghost, text(Key::files_clear_done), p);
    QObject::connect(clear, &c::Button::clicked, clear,
                     with([](FilesTab& t) { t.clear_finished(); }));
    fl->addWidget(clear);
    v->addWidget(foot);
  } else {
    // The old list is deleted only by the event loop. Dropping the pointer now keeps the next
    // rebuild from taking a scroll offset from a list that is no longer in the card.
    card_list_.clear();
  }
  // Shown before it is placed, because place_card() returns early for a hidden card.
  card_->show();
  place_card();
}

void FilesView::place_card() {
  if (!card_ || card_->isHidden()) return;
  // A pane narrower than the card gets a narrower card, still inside the tab.
  card_->setFixedWidth(std::max(0, std::min(kCardWidth, width() - 2 * kCardMargin)));
  // The size must be settled before the move, which works the top left corner back from the lower
  // right one. With a view 800 px wide, a card of 300 and a margin of 12, for example, the left
  // edge lands at 488.
  card_->adjustSize();
  card_->move(width() - card_->width() - kCardMargin,
              height() - foot_room() - card_->height() - kCardMargin);
  card_->raise();
}

}  // namespace tarnwick::content::files
