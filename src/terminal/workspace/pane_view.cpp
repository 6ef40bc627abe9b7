// One pane: its tab strip, the line under it, and the content area showing the active tab or
// the empty pane's offers.

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/workspace/widgets.hpp"

namespace tarnwick::workspace::widgets {

namespace {

// Stacks a tab strip, a one-pixel line and a content host, and fills the host with an offers
// widget while the active tab has nothing to show. PaneView::sync reads the model and settles
// three things: which tab's element the pane wants, whether the panel colour goes under it, and
// whether EmptyPane exists. It then hands over to place_host for the geometry, which a resize runs
// again by itself. The offers' buttons report back to the workspace view with a place that names
// both page and pane.
QString text(i18n::Key key) {
  auto t = i18n::t(key);
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// Where the click was, in body coordinates, for menus opened from a button.
Point click_point(WorkspaceWidget& ws, QWidget* w) {
  // The cursor is read when the handler runs, in screen coordinates, so it passes through the
  // button's own; mapTo needs ws to be an ancestor of w.
  return point_of(w->mapTo(&ws, w->mapFromGlobal(QCursor::pos())));
}

}  // namespace

EmptyPane::EmptyPane(WorkspaceWidget& ws, PaneId pane, QWidget* parent) : QWidget(parent) {
  const auto& pal = *ui::look::current().palette;
  auto* col = new QVBoxLayout(this);
  col->setSpacing(12);
  col->addStretch(1);
  auto* title = new QLabel(text(i18n::Key::pane_empty_title), this);
  title->setFont(ui::ui_font(15));
  QPalette tp = title->palette();
  tp.setColor(QPalette::WindowText, qcolor(TEXT));
  title->setPalette(tp);
  col->addWidget(title, 0, Qt::AlignHCenter);
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  row->addStretch(1);
  auto make = [&](i18n::Key key, ui::Btn kind) {
    auto* b = new ui::controls::Button(std::string(i18n::t(key)), kind, pal, this);
    row->addWidget(b);
    return b;
  };
  auto* term = make(i18n::Key::pane_empty_new_terminal, ui::Btn::Secondary);
  auto* files = make(i18n::Key::pane_empty_new_files, ui::Btn::Ghost);
  auto* snippets = make(i18n::Key::snippets_tab, ui::Btn::Ghost);
  row->addStretch(1);
  col->addLayout(row);
  col->addStretch(1);
  terminal_ = term;
  files_ = files;
  snippets_ = snippets;
  WorkspaceWidget* w = &ws;
  // Read once, at construction: the offers keep naming this page even if another one is active by
  // the time of a click.
  auto page = ws.view().model().pages[ws.view().model().active].id;
  QObject::connect(term, &ui::motion::Fade::clicked, this, [w, term, pane, page] {
    w->view().open_menu(
        MenuTarget{MenuTarget::NewTabMenu{NewTabKind::Terminal, Place::pane(page, pane)}},
        click_point(*w, term));
  });
  QObject::connect(files, &ui::motion::Fade::clicked, this, [w, files, pane, page] {
    w->view().open_menu(
        MenuTarget{MenuTarget::NewTabMenu{NewTabKind::Files, Place::pane(page, pane)}},
        click_point(*w, files));
  });
  QObject::connect(snippets, &ui::motion::Fade::clicked, this,
                   [w, pane, page] { w->view().new_snippets(Place::pane(page, pane)); });
}

void EmptyPane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), qcolor(PANEL));
}

PaneView::PaneView(WorkspaceWidget& ws, PaneId pane, QWidget* parent)
    : QWidget(parent), ws_(ws), pane_(pane) {
  strip_ = new TabStrip(ws, pane, this);
  host_ = new QWidget(this);
}

void PaneView::sync(const layout::Rect& rect, float page_width, bool framed) {
  auto& v = ws_.view();
  const auto& m = v.model();
  // Stored before setGeometry, because a size change can run resizeEvent, and place_host there
  // reads framed_.
  framed_ = framed;
  setGeometry(qrect(rect).toRect());
  strip_->set_insets(body::strip_insets(rect, page_width, v.mini()));
  strip_->sync();

  wants_.reset();
  background_ = true;
  // A pane that is not on the visible page, or whose active index is past its tabs, stays empty.
  const auto* p = m.visible().pane(pane_);
  bool empty = true;
  if (p && p->active < p->tabs.size()) {
    TabId tab = p->tabs[p->active];
    auto it = m.tabs.find(tab);
    if (it != m.tabs.end()) {
      const auto* c = v.content(tab);
      bool demo_files = std::holds_alternative<model::Demo::Files>(it->second.demo.v);
      if (c && !demo_files) {
        // Editors and images get the panel colour painted under them; other live content does not.
        background_ =
            it->second.kind == model::TabKind::Editor || it->second.kind == model::TabKind::Image;
        // Content without an element still counts as filled, so no offers appear, but wants_ stays
        // unset.
        if (c->element()) wants_ = tab;
        empty = false;
      } else if (demo_files) {
        // The demonstration listing draws on the panel; it has no live content.
        empty = false;
      }
    }
  }
  // Acts on the change alone, so repeated syncs of an empty pane keep the same widget.
  if (empty && !empty_) {
    empty_ = new EmptyPane(ws_, pane_, host_);
    empty_->show();
  } else if (!empty && empty_) {
    // Hidden at once, since deleteLater waits for the event loop.
    empty_->hide();
    empty_->deleteLater();
    empty_ = nullptr;
  }
  // A new EmptyPane has no geometry yet, and an unchanged pane size would raise no resize event to
  // give it one.
  place_host();
  update();
}

void PaneView::place_host() {
  bool mini = ws_.view().mini().has_value();
  int b = framed_ && !mini ? 1 : 0;
  strip_->setGeometry(b, b, width() - 2 * b, static_cast<int>(body::STRIP_PX));
  int top = b + static_cast<int>(body::STRIP_PX) + 1;
  // Mini mode drops the frame's inset for the strip but not here: a framed mini pane has its strip
  // at 0 and its content 1 pixel in.
  int side = framed_ ? 1 : 0;
  host_->setGeometry(side, top, std::max(width() - 2 * side, 0),
                     std::max(height() - top - side, 0));
  for (auto* c : host_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    c->setGeometry(host_->rect());
}

void PaneView::resizeEvent(QResizeEvent*) { place_host(); }

void PaneView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  bool mini = ws_.view().mini().has_value();
  int b = framed_ && !mini ? 1 : 0;
  // Has to match place_host: framed and not mini, the line is at STRIP_PX + 1 and the host starts
  // at STRIP_PX + 2.
  int line = b + static_cast<int>(body::STRIP_PX);
  p.fillRect(QRect(b, line, width() - 2 * b, 1), qcolor(LINE));
  if (background_) p.fillRect(host_->geometry(), qcolor(PANEL));
}

}  // namespace tarnwick::workspace::widgets
