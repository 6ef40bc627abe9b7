/*
 * Builds the files tab's widgets and hands the user's actions back to the tab. refresh() reads the
 * tab's state and passes it to the build functions; toolbar, header and placeholder each keep a
 * string key of what they show and leave their widgets alone while it is unchanged. The place
 * functions set the geometry that no layout manages, and run again on resizes. The tab is held
 * weakly, so callbacks that reach it lock it first and do nothing once it is gone.
 */
#include "terminal/content/files/view.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/content/files/files_tab.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::content::files {

using i18n::Key;
using ui::qcolor;
namespace c = ui::controls;

namespace {

// The least room beside the hint of an empty folder.
constexpr int kEmptySide = 12;

std::string text(Key k) { return std::string(i18n::t(k)); }

const ui::UiPalette& look_palette() { return ui::look::current().panel_palette(false); }

// A strip with a divider on its bottom edge, and an optional fill.
class Band : public QWidget {
 public:
  explicit Band(std::optional<ui::Color> fill = std::nullopt, QWidget* parent = nullptr,
                bool line_on_top = false)
      : QWidget(parent), fill_(fill), line_on_top_(line_on_top) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& pal = look_palette();
    if (fill_) p.fillRect(rect(), qcolor(*fill_));
    // One pixel along the chosen edge, painted after the fill so that the fill cannot cover it.
    p.fillRect(0, line_on_top_ ? 0 : height() - 1, width(), 1, qcolor(pal.border));
  }

 private:
  std::optional<ui::Color> fill_;
  bool line_on_top_;
};

// A box painted with one fill and rounded corners.
class Box : public QWidget {
 public:
  Box(ui::Color fill, float radius, QWidget* parent = nullptr)
      : QWidget(parent), fill_(fill), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint_rounded(p, QRectF(rect()), radius_, fill_);
  }

 private:
  ui::Color fill_;
  float radius_;
};

// A tool of the toolbar: 26 px square, its icon centred at 14 px.
class Tool : public Clickable {
 public:
  Tool(const char* id, const char* icon, bool active, std::function<void()> click)
      : Clickable(std::move(click)), icon_(icon), active_(active) {
    setObjectName(QString::fromLatin1(id));
    setFixedSize(26, 26);
    setCursor(Qt::PointingHandCursor);
    set_hover_fill(true);
    set_radius(6);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    const auto& p = look_palette();
    // An active tool paints its own fill in place of Clickable's, so hovering does not change it.
    if (active_) {
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing);
      ui::paint_rounded(painter, QRectF(rect()), 6, p.active);
    } else {
      Clickable::paintEvent(e);
    }
    // Opened only now because a widget takes one active painter at a time: the one above has ended
    // with its block, and Clickable::paintEvent() opens its own.
    QPainter painter(this);
    c::paint_icon(painter, QRectF(rect()), c::icon_path(icon_), active_ ? p.text : p.text_secondary,
                  14);
  }

 private:
  // Kept as a pointer, not copied, so the string must outlive the tool; the toolbar passes
  // literals.
  const char* icon_;
  bool active_;
};

// Empties the layout for reuse. takeAt() gives up ownership of the item, while a widget is not
// owned by its item and needs its own removal. Nested layouts are emptied first, or their widgets
// would stay on screen under the parent.
void clear(QLayout* layout) {
  while (auto* item = layout->takeAt(0)) {
    // A control of the row may be in its own click handler: out of sight and out of the tree
    // now, deleted by the event loop.
    if (auto* w = item->widget()) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    if (auto* inner = item->layout()) clear(inner);
    delete item;
  }
}

template <class F>
void on_click(c::Button* b, F f) {
  // The button is also the connection's context, so the handler goes with it.
  QObject::connect(b, &c::Button::clicked, b, std::move(f));
}

}  // namespace

// ---- Clickable ------------------------------------------------------------------------------

Clickable::Clickable(std::function<void()> on_click, QWidget* parent)
    : QWidget(parent), on_click_(std::move(on_click)) {
  setAttribute(Qt::WA_Hover);
}

void Clickable::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  // Handled here rather than passed to QWidget, which would let the press go on to the parent: a
  // crumb lies on the path bar, and that is a Clickable too.
  pressed_ = true;
  e->accept();
}

void Clickable::mouseReleaseEvent(QMouseEvent* e) {
  // A release counts only after a left press on this same box.
  if (e->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(e);
  pressed_ = false;
  e->accept();
  // Letting go outside the box cancels the click.
  if (rect().contains(e->position().toPoint()) && on_click_) {
    // The action may rebuild the row this box is in.
    auto fn = on_click_;
    // Runs from the copy and comes last, so no member is read after the action may have replaced
    // this box.
    fn();
  }
}

void Clickable::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void Clickable::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void Clickable::paintEvent(QPaintEvent*) {
  const auto& pal = look_palette();
  std::optional<ui::Color> fill;
  if (filled_) fill = pal.hover;
  // Hover overrides the standing fill. The crumbs ask for the stronger colour because the path bar
  // beneath them already wears the plain hover one.
  if (hover_fill_ && hovered_) fill = strong_hover_ ? pal.active : pal.hover;
  if (!fill) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  ui::paint_rounded(p, QRectF(rect()), radius_, *fill);
}

// ---- the view -------------------------------------------------------------------------------

FilesView::FilesView(std::weak_ptr<FilesTab> tab, QWidget* parent)
    : QWidget(parent), tab_(std::move(tab)) {
  setObjectName(QStringLiteral("files"));
  // Takes the focus by click as well as by Tab, without which keyPressEvent() gets no keys.
  setFocusPolicy(Qt::StrongFocus);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  auto* bar = new Band();
  bar->setObjectName(QStringLiteral("files-toolbar"));
  bar->setFixedHeight(36);
  toolbar_ = new QHBoxLayout(bar);
  toolbar_->setContentsMargins(8, 0, 8, 1);
  toolbar_->setSpacing(4);
  root->addWidget(bar);

  // What an operation refused lies over the foot of the list, which keeps room for it: shown
  // in the flow, it pushed every row down under a pointer about to click one.
  error_line_ = new Band(look_palette().panel, this, true);
  error_line_->setObjectName(QStringLiteral("files-error-line"));
  auto* el = new QHBoxLayout(error_line_);
  el->setContentsMargins(12, 7, 12, 6);
  auto* error_text = c::small("", look_palette().danger);
  error_text->setObjectName(QStringLiteral("files-error"));
  // What failed and why, read whole: a long path takes the lines it needs in a narrow pane.
  error_text->set_wrap_to_width(true);
  el->addWidget(error_text);

  // Left empty here; build_hint() fills it the first time the tab waits for a folder.
  hint_ = new Band(look_palette().hover);
  hint_->setObjectName(QStringLiteral("follow-hint"));
  root->addWidget(hint_);

  listing_ = new QWidget();
  listing_->setObjectName(QStringLiteral("file-list"));
  auto* lv = new QVBoxLayout(listing_);
  lv->setContentsMargins(0, 0, 0, 0);
  lv->setSpacing(0);
  // The cells are placed by hand, by the rows' own geometry: a layout would squeeze them into
  // each other once the pane is narrower than all columns.
  header_ = new Band();
  header_->setObjectName(QStringLiteral("file-header"));
  header_->setFixedHeight(kRowHeight);
  header_->setMinimumWidth(0);
  header_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  lv->addWidget(header_);
  rows_ = new RowsArea(tab_);
  rows_->setMinimumWidth(0);
  // A scroll bar that comes or goes changes the rows' width, not the header's.
  rows_->viewport()->installEventFilter(this);
  lv->addWidget(rows_, 1);
  // A child of the viewport outside any layout, so place_empty() positions it in the viewport's
  // own coordinates.
  empty_ = c::small(text(Key::files_empty), look_palette().text_muted, rows_->viewport());
  empty_->setObjectName(QStringLiteral("files-empty"));
  root->addWidget(listing_, 1);

  placeholder_ = new QWidget();
  placeholder_->setObjectName(QStringLiteral("files-placeholder"));
  auto* pv = new QVBoxLayout(placeholder_);
  // Equal stretches above and below keep the items in the middle of the pane.
  pv->addStretch(1);
  placeholder_items_ = new QVBoxLayout();
  placeholder_items_->setSpacing(12);
  pv->addLayout(placeholder_items_);
  pv->addStretch(1);
  root->addWidget(placeholder_, 1);

  // Must come last, since it touches the widgets made above.
  refresh();
}

void FilesView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), qcolor(look_palette().panel));
}

void FilesView::refresh() {
  auto t = tab_.lock();
  if (!t) return;
  build_toolbar(*t);
  const bool ready = t->ready();
  if (auto* e = error_line_->findChild<c::Text*>(QStringLiteral("files-error")))
    e->set_text(t->error().value_or(""));
  // Only a ready tab shows its error here; otherwise the placeholder can carry it as the status.
  // Visibility is set before place_error(), which reads it.
  error_line_->setVisible(ready && t->error().has_value());
  build_hint(*t);
  listing_->setVisible(ready);
  placeholder_->setVisible(!ready);
  if (ready) {
    build_header(*t);
    place_error();
    rows_->sync();
    // An empty list that is still loading is not yet known to be empty, so the hint waits.
    const bool nothing = t->visible().empty() && !t->loading();
    empty_->setVisible(nothing);
    if (nothing) place_empty();
  } else {
    build_placeholder(*t);
  }
  build_card(*t);
}

void FilesView::build_toolbar(FilesTab& t) {
  const bool ready = t.ready();
  // Must name everything the toolbar draws, or a change would leave old widgets standing. A ready
  // tab in /srv that only follows gives "/srv", a line break and "rf--".
  std::string key = t.path() + '\n' + (ready ? "r" : "-") + (t.follow() ? "f" : "-") +
                    (t.show_hidden() ? "h" : "-") + (t.path_editing() ? "e" : "-");
  if (key == toolbar_key_) return;
  toolbar_key_ = std::move(key);
  // The editor stays while it is open: rebuilding would take its focus and its text.
  QPointer<QLineEdit> keep = t.path_editing() ? path_edit_ : QPointer<QLineEdit>();
  // The editor's parent is the box around it. Taking that box out of the toolbar first saves it
  // from clear(), which would delete both; setParent() also hides it, hence the show() when it is
  // put back.
  if (keep) keep->parentWidget()->setParent(nullptr);
  clear(toolbar_);
  std::weak_ptr<FilesTab> weak = tab_;
  // Wraps an action so that the tab is locked for the length of the call, and a click after the
  // tab has gone does nothing.
  auto with = [weak](std::function<void(FilesTab&)> f) {
    return [weak, f = std::move(f)] {
      if (auto t = weak.lock()) f(*t);
    };
  };
  auto* up = new Tool("up", "arrow-up", false, with([](FilesTab& t) { t.go_up(); }));
  ui::motion::tip(up, text(Key::files_up));
  toolbar_->addWidget(up);

  if (t.path_editing()) {
    if (!keep) {
      auto* edit = new QLineEdit();
      edit->setObjectName(QStringLiteral("path-edit"));
      edit->setText(QString::fromStdString(t.path()));
      edit->installEventFilter(this);
      QObject::connect(edit, &QLineEdit::returnPressed, edit, [weak, edit] {
        if (auto t = weak.lock()) t->submit_path(edit->text().toStdString());
      });
      path_edit_ = edit;
      auto* box = c::input_box(edit, true);
      box->setFixedHeight(26);
      toolbar_->addWidget(box, 1);
    } else {
      toolbar_->addWidget(keep->parentWidget(), 1);
      keep->parentWidget()->show();
    }
  } else {
    // The old editor lives until the event loop deletes it; forgetting it now keeps
    // focus_path_editor() from reaching it.
    if (path_edit_) path_edit_.clear();
    auto* bar = new Clickable(with([](FilesTab& t) { t.edit_path(); }));
    bar->setObjectName(QStringLiteral("path"));
    bar->setFixedHeight(26);
    bar->setMinimumWidth(0);
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    bar->setCursor(Qt::IBeamCursor);
    bar->set_radius(6);
    bar->set_filled(true);
    // The crumbs keep their own widths on a strip of their own, which the bar clips at its
    // right edge: laid out in the bar itself, a long path squeezed them into each other.
    auto* strip = new QWidget(bar);
    strip->setObjectName(QStringLiteral("crumbs"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Holds the strip at the size its crumbs ask for, whatever the bar's width.
    row->setSizeConstraint(QLayout::SetFixedSize);
    const auto crumbs = list::crumbs(t.path());
    for (std::size_t i = 0; i < crumbs.size(); ++i) {
      // Separators start before the third crumb, so four crumbs get two.
      if (i >= 2) row->addWidget(c::small("/", look_palette().text_muted));
      // A copy for the handler, which outlives the local list of crumbs.
      const std::string to = crumbs[i].path;
      auto* crumb = new Clickable(with([to](FilesTab& t) { t.navigate(to); }));
      crumb->setObjectName(QStringLiteral("crumb-%1").arg(i));
      crumb->setCursor(Qt::PointingHandCursor);
      crumb->set_hover_fill(true);
      crumb->set_strong_hover(true);
      crumb->set_radius(3);
      auto* cl = new QHBoxLayout(crumb);
      cl->setContentsMargins(3, 2, 3, 2);
      cl->addWidget(c::small(list::shown(crumbs[i].label), look_palette().text));
      row->addWidget(crumb);
    }
    // The strip needs its real size before place_crumbs() compares it with the bar.
    strip->adjustSize();
    path_bar_ = bar;
    bar->installEventFilter(this);
    place_crumbs();
    toolbar_->addWidget(bar, 1);
  }
  // A tab that is not ready gets only the up tool and the path.
  if (!ready) return;
  auto add = [&](const char* id, const char* icon, Key tip, bool active,
                 std::function<void(FilesTab&)> f) {
    auto* tool = new Tool(id, icon, active, with(std::move(f)));
    ui::motion::tip(tool, text(tip));
    toolbar_->addWidget(tool);
  };
  add("follow", "terminal", Key::files_follow_tip, t.follow(),
      [](FilesTab& t) { t.set_follow(!t.follow()); });
  add("hidden", "eye", Key::files_hidden_tip, t.show_hidden(),
      [](FilesTab& t) { t.toggle_hidden(); });
  add("refresh", "refresh", Key::files_refresh, false, [](FilesTab& t) { t.refresh(); });
  add("upload", "upload", Key::files_upload_tip, false, [](FilesTab& t) { t.pick_upload(false); });
}

void FilesView::focus_path_editor() {
  // Null while the path is shown as crumbs, or once the editor has been deleted.
  if (!path_edit_) return;
  path_edit_->setFocus(Qt::OtherFocusReason);
  path_edit_->selectAll();
}

void FilesView::place_crumbs() {
  if (!path_bar_) return;
  auto* strip = path_bar_->findChild<QWidget*>(QStringLiteral("crumbs"));
  if (!strip) return;
  constexpr int kInset = 6;
  const int room = path_bar_->width() - 2 * kInset;
  const bool cut = strip->width() > room;
  // A strip that is too long is aligned to the right, so the end of the path stays in sight. In a
  // bar 200 wide the room is 188; a strip of 300 moves to 6 + 188 - 300 = -106 and ends at 194,
  // just before the inset.
  strip->move(cut ? kInset + room - strip->width() : kInset, (26 - strip->height()) / 2);
  const auto t = tab_.lock();
  ui::fit::tip(*path_bar_, t ? QString::fromStdString(list::shown(t->path())) : QString(), cut);
}

// Watches the rows' viewport, the path bar and the path editor. It only reacts, and passes the
// event on to QWidget in each case.
bool FilesView::eventFilter(QObject* watched, QEvent* e) {
  if (rows_ && watched == rows_->viewport() && e->type() == QEvent::Resize) place_header();
  if (watched == path_bar_.data() && e->type() == QEvent::Resize) place_crumbs();
  if (watched == path_edit_.data() && e->type() == QEvent::FocusOut) {
    if (auto t = tab_.lock()) {
      // After the focus change is done: closing deletes the editor.
      QMetaObject::invokeMethod(
          this,
          [weak = tab_] {
            // Locked again because the tab can go before the event loop gets here. A view
            // destroyed by then drops the call, being its context.
            if (auto t = weak.lock()) t->close_path_editor();
          },
          Qt::QueuedConnection);
    }
  }
  return QWidget::eventFilter(watched, e);
}

void FilesView::build_hint(FilesTab& t) {
  hint_->setVisible(t.awaiting_folder());
  // The content does not depend on the tab, so it is built once and only shown or hidden
  // afterwards; the key serves as the mark that it exists. A second pass would try to give the
  // widget another layout.
  if (!t.awaiting_folder() || !hint_key_.empty()) return;
  hint_key_ = "built";
  const auto& p = look_palette();
  auto* column = new QVBoxLayout(hint_);
  column->setContentsMargins(12, 8, 12, 9);
  column->setSpacing(6);
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  auto* says = c::small(text(Key::files_follow_hint), p.text_secondary);
  says->set_elide(true);
  row->addWidget(says, 1);
  auto* copy = c::button("follow-hint-copy", ui::Btn::Ghost, text(Key::files_copy_line), p);
  on_click(copy, [] {
    // The length is passed along, so the line need not end in a null character.
    if (auto* cb = QGuiApplication::clipboard())
      cb->setText(QString::fromUtf8(kFollowLine.data(), qsizetype(kFollowLine.size())));
  });
  row->addWidget(copy);
  column->addLayout(row);
  auto* code = new Box(p.panel, 6);
  auto* cl = new QHBoxLayout(code);
  cl->setContentsMargins(8, 4, 8, 4);
  auto* line = c::mono(std::string(kFollowLine), p.text);
  line->setObjectName(QStringLiteral("follow-hint-line"));
  line->set_elide(true);
  cl->addWidget(line);
  column->addWidget(code);
}

Columns columns(int width) {
  Columns c;
  const int room = width - 2 * kRowPad;
  // As many of the fixed columns as leave the name its minimum, in their order.
  const int widths[] = {kSizeWidth, kDateWidth, kModeWidth};
  int shown = 0, fixed = 0;
  // Stops at the first column that does not fit, so mode never shows without date, nor date
  // without size. If the name's minimum were 100, the gap 10 and the widths 60, 90 and 70, a room
  // of 280 would take size (170) and date (270) but not mode (350).
  while (shown < 3 && kNameMin + fixed + widths[shown] + kCellGap <= room)
    fixed += widths[shown++] + kCellGap;
  c.name_x = kRowPad;
  // The name gets what the shown columns leave, 110 in that example. In a pane too narrow even for
  // its minimum it keeps the minimum and runs past the edge.
  c.name_width = std::max(kNameMin, room - fixed);
  c.size_width = shown > 0 ? kSizeWidth : 0;
  c.date_width = shown > 1 ? kDateWidth : 0;
  c.mode_width = shown > 2 ? kModeWidth : 0;
  // Hidden columns get a position too, but with width 0, by which place_header() hides their
  // cells.
  c.size_x = c.name_x + c.name_width + kCellGap;
  c.date_x = c.size_x + c.size_width + kCellGap;
  c.mode_x = c.date_x + c.date_width + kCellGap;
  return c;
}

void FilesView::build_header(FilesTab& t) {
  // Column and direction are all that the header's labels depend on.
  std::string key = std::to_string(int(t.sort_column())) + (t.sort_ascending() ? "a" : "d");
  if (key == header_key_) return;
  header_key_ = std::move(key);
  // Direct children only: the label inside a cell goes with its cell.
  for (auto* old : header_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // A cell may be in its own click handler: out of sight now, deleted by the event loop.
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
  }
  struct Cell {
    const char* id;
    Key label;
    list::Column column;
  };
  static constexpr Cell cells[] = {
      {"h-name", Key::files_col_name, list::Column::Name},
      {"h-size", Key::files_col_size, list::Column::Size},
      {"h-date", Key::files_col_modified, list::Column::Modified},
      {"h-mode", Key::files_col_mode, list::Column::Mode},
  };
  std::weak_ptr<FilesTab> weak = tab_;
  for (const auto& cell : cells) {
    std::string label = text(cell.label);
    if (cell.column == t.sort_column()) label += t.sort_ascending() ? " \u2191" : " \u2193";
    auto* box = new Clickable(
        [weak, col = cell.column] {
          if (auto t = weak.lock()) t->sort_by(col);
        },
        header_);
    box->setObjectName(QString::fromLatin1(cell.id));
    box->setCursor(Qt::PointingHandCursor);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    auto* words = c::small(label, look_palette().text_muted);
    words->setObjectName(QString::fromLatin1(cell.id) + QStringLiteral("-label"));
    // The stretch goes before the size label and after the others, so sizes sit at the right of
    // their column and the rest at the left.
    if (cell.column == list::Column::Size) l->addStretch(1);
    l->addWidget(words);
    if (cell.column != list::Column::Size) l->addStretch(1);
    // A child added to a parent already on screen starts hidden. place_header() then hides the
    // cells that have no room.
    box->show();
  }
  place_header();
}

void FilesView::place_header() {
  // A resize can ask for this before both parts exist.
  if (!header_ || !rows_) return;
  // The rows' width: with a scroll bar the rows are narrower than the header above them.
  const auto c = columns(rows_->viewport()->width());
  const int h = kRowHeight - 1;  // above the divider
  auto put = [&](const char* id, int x, int w) {
    if (auto* cell =
            header_->findChild<QWidget*>(QString::fromLatin1(id), Qt::FindDirectChildrenOnly)) {
      cell->setGeometry(x, 0, w, h);
      // Decided anew at each placing, so a column comes back when the pane grows.
      cell->setVisible(w > 0);
    }
  };
  put("h-name", c.name_x, c.name_width);
  put("h-size", c.size_x, c.size_width);
  put("h-date", c.date_x, c.date_width);
  put("h-mode", c.mode_x, c.mode_width);
}

void FilesView::build_placeholder(FilesTab& t) {
  const auto& p = look_palette();
  const auto& st = t.state();
  std::string status;
  ui::Color color = p.text_secondary;
  if (std::holds_alternative<state::Connecting>(st)) {
    status = text(Key::status_connecting);
  } else if (std::holds_alternative<state::Authenticating>(st)) {
    status = text(Key::status_authenticating);
  } else if (std::holds_alternative<state::Connected>(st)) {
    status = text(Key::files_opening);
  } else {
    // Reached when the tab is in none of the three states above: its own error comes first, the
    // plain disconnected text otherwise.
    status = t.error().value_or(text(Key::status_disconnected));
    color = p.danger;
  }
  const bool closed = std::holds_alternative<state::Ended>(st);
  const auto note = closed ? t.retry_note() : std::nullopt;
  // Reconnecting is offered only for an ended session whose machine has an id.
  const bool buttons = closed && t.machine().id.has_value();
  // The note is part of the key, so each new text of the countdown rebuilds the items, buttons
  // included.
  std::string key = status + '\n' + note.value_or("") + '\n' + (buttons ? "b" : "-") +
                    (t.retry_pending() ? "p" : "-");
  if (key == placeholder_key_) return;
  placeholder_key_ = std::move(key);
  clear(placeholder_items_);
  // A failure and the countdown can be longer than a narrow pane is wide: they wrap there, read
  // whole, and stay centred while they fit on a line.
  auto* s = c::label(status, color);
  s->setObjectName(QStringLiteral("files-status"));
  s->set_wrap_to_width(true);
  placeholder_items_->addWidget(ui::fit::centred(s));
  if (note) {
    auto* n = c::small(*note, p.text_secondary);
    n->setObjectName(QStringLiteral("files-retry-note"));
    n->set_wrap_to_width(true);
    placeholder_items_->addWidget(ui::fit::centred(n));
  }
  if (!buttons) return;
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  row->addStretch(1);
  std::weak_ptr<FilesTab> weak = tab_;
  auto* again = c::button("files-reconnect", ui::Btn::Secondary, text(Key::files_reconnect), p);
  on_click(again, [weak] {
    if (auto t = weak.lock()) t->ask_reconnect();
  });
  row->addWidget(again);
  if (t.retry_pending()) {
    auto* cancel = c::button("files-retry-cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
    on_click(cancel, [weak] {
      if (auto t = weak.lock()) t->cancel_waiting();
    });
    row->addWidget(cancel);
  }
  row->addStretch(1);
  placeholder_items_->addLayout(row);
}

void FilesView::place_error() {
  // isVisibleTo() gives the right answer even before the window is first shown, when isVisible()
  // would still be false.
  const bool shown = error_line_->isVisibleTo(this);
  // The text wraps, so its height follows from the width: a narrower pane can need more lines.
  const int h = shown ? error_line_->heightForWidth(width()) : 0;
  // Set before the early return, so that the room goes back to 0 once the error is gone.
  rows_->set_bottom_room(h);
  if (!shown) return;
  // Over the bottom of the rows, which scroll far enough to bring the last one above it.
  layout()->activate();
  const QRect rows(rows_->mapTo(this, QPoint(0, 0)), rows_->size());
  error_line_->setGeometry(0, rows.bottom() + 1 - h, width(), h);
  // The hint and the list became children later, so they would otherwise lie over the error line.
  error_line_->raise();
}

void FilesView::place_empty() {
  // Centred in the list, and wrapped to it: a narrow pane reads the whole hint.
  const auto vp = rows_->viewport()->size();
  // A viewport narrower than the two margins would give a negative width; one of 300 leaves 276.
  empty_->set_wrap_width(std::max(0, vp.width() - 2 * kEmptySide));
  // The size has to follow the new wrap width before the move below centres by it.
  empty_->adjustSize();
  empty_->move((vp.width() - empty_->width()) / 2, (vp.height() - empty_->height()) / 2);
}

// The height the error line takes at the foot of the view, or 0 while it is hidden.
int FilesView::foot_room() const {
  return error_line_->isVisibleTo(this) ? error_line_->height() : 0;
}

void FilesView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  place_header();
  // A new width can change how the error wraps, and so the room the rows must keep. A hidden list
  // has no place for it.
  if (listing_->isVisibleTo(this)) place_error();
  place_card();
  if (empty_ && empty_->isVisible()) place_empty();
}

void FilesView::keyPressEvent(QKeyEvent* e) {
  auto t = tab_.lock();
  if (!t) return QWidget::keyPressEvent(e);
  FilesTab::Modifiers mods;
  mods.shift = e->modifiers() & Qt::ShiftModifier;
  // Qt swaps the two on macOS, where Command arrives as Control and the Control key as Meta;
  // either one counts.
  mods.control = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  // Keys the tab does not use go to QWidget, which leaves them for the parent.
  if (t->on_key(e->key(), mods)) {
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace tarnwick::content::files
