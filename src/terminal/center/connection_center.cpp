/*
 * Keeps the centre's widgets in step with the store and turns input into filter changes or
 * CenterEvents. A changed catalogue, typed text, a chosen filter and a new width all end in
 * refresh(), which builds a new frame, lays the controls out from it and then finds again what
 * lies under the pointer. That order matters, because hit tests and painting use the frame's rows
 * together with the rectangles stored by the layout. The rows are indexes into the store's
 * catalogue, so a frame is good only until the catalogue changes.
 */
#include "terminal/center/connection_center.hpp"

#include <algorithm>

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>

#include "i18n/i18n.hpp"
#include "terminal/center/geometry.hpp"
#include "terminal/center/widgets.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/menu.hpp"
#include "terminal/ui/popup.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::center {

using Key = i18n::Key;
using ui::controls::Button;

namespace {

const ui::UiPalette& ui_palette() { return *ui::look::current().palette; }
std::string text(Key k) { return std::string(i18n::t(k)); }

}  // namespace

// The toolbar's controls, each twice: in the title row ([0]) and in the empty state ([1]). Both
// copies of a menu button read and change the same menu state.
struct ConnectionCenter::Toolbar {
  Button* local[2] = {};
  Button* local_more[2] = {};
  Button* import[2] = {};
  Button* new_conn[2] = {};
  Button* new_cred[2] = {};

  // For work that does not care which button it is: refresh() gives them all the palette, and
  // relayout() hides them all before showing the ones the body needs.
  std::vector<Button*> all() const {
    std::vector<Button*> out;
    for (int i = 0; i < 2; ++i) {
      out.insert(out.end(), {local[i], local_more[i], import[i], new_conn[i], new_cred[i]});
    }
    return out;
  }
};

// local_ and import_ read options_.clock, so options_ has to be declared before them in the class:
// members are initialised in the order of declaration, whatever the order of this list.
ConnectionCenter::ConnectionCenter(store::Store& store, Options options, QWidget* parent)
    : QWidget(parent),
      store_(store),
      options_(std::move(options)),
      local_(options_.clock),
      import_(options_.clock),
      bar_(std::make_unique<Toolbar>()) {
  setObjectName(QStringLiteral("center"));
  // Without tracking, move events come only while a button is held, and nothing would light up
  // under a hovering pointer.
  setMouseTracking(true);
  const auto& p = ui_palette();

  search_box_ = new SearchBox(this);
  search_box_->input()->setPlaceholderText(QString::fromStdString(search_placeholder(All{})));
  connect(search_box_->input(), &QLineEdit::textChanged, this, [this] { refresh(); });

  QPointer<ConnectionCenter> self(this);
  // The cast is unchecked, so only widgets derived from Fade may be passed in.
  auto on_click = [this](QWidget* w, auto fn) {
    connect(static_cast<ui::motion::Fade*>(w), &ui::motion::Fade::clicked, this, fn);
  };
  for (int i = 0; i < 2; ++i) {
    // The tail keeps the object names of the two copies apart: the arrow is "local-more" in the
    // title row and "local-empty-more" in the empty state. show_local_menu() builds the menu's
    // name from it.
    const std::string tail = i == 0 ? "" : "-empty";
    auto* local =
        ui::controls::button("local" + tail, ui::Btn::Secondary, text(Key::center_local), p, this);
    on_click(local, [this] { send(event::OpenLocal{}); });
    auto* more = ui::controls::button("local" + tail + "-more", ui::Btn::Secondary, "", p, this);
    // The arrow has no text to size it, so its width is fixed at 28: the 14 px icon with 7 px on
    // either side. relayout() relies on this width instead of the size hint.
    more->setFixedWidth(7 + 14 + 7);
    auto* chevron = ui::controls::icon("chevron", p.text_secondary, 14, more);
    chevron->move(7, 8);
    // Lets a press on the chevron through to the button under it.
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui::motion::tip(more, text(Key::center_local_more));
    on_click(more, [this, more] { toggle_local(more); });
    auto* import = ui::controls::button("import" + tail, ui::Btn::Secondary,
                                        text(Key::import_button), p, this);
    on_click(import, [this, import] { toggle_import(import); });
    auto* conn = ui::controls::button("new-conn" + tail, ui::Btn::Primary,
                                      text(Key::center_new_connection), p, this);
    // The group as the frame had it when the button was last laid out.
    on_click(conn, [this] { send(event::NewConnection{frame_.new_group}); });
    auto* cred =
        ui::controls::button("new-cred" + tail, ui::Btn::Primary, text(Key::cred_new), p, this);
    on_click(cred, [this] { send(event::NewCredential{}); });
    bar_->local[i] = local;
    bar_->local_more[i] = more;
    bar_->import[i] = import;
    bar_->new_conn[i] = conn;
    bar_->new_cred[i] = cred;
  }

  connect_ = ui::controls::button("connect", ui::Btn::Primary, text(Key::center_connect), p, this);
  connect_->setFixedHeight(28);
  files_ = ui::controls::button("files", ui::Btn::Secondary, text(Key::center_files), p, this);
  files_->setFixedHeight(28);
  edit_ = new IconButton("edit", "file", this);
  on_click(connect_, [this] {
    // The row buttons belong to whichever row is hovered and ask for its id at the click. If
    // nothing is hovered by then, no event leaves.
    if (hovered_) send(event::Connect{*hovered_});
  });
  on_click(files_, [this] {
    if (hovered_) send(event::OpenFiles{*hovered_});
  });
  on_click(edit_, [this] {
    if (hovered_) send(event::EditConnection{*hovered_});
  });

  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName(QStringLiteral("conn-list-scroll"));
  connect(scroll_, &QScrollBar::valueChanged, this, [this] {
    // Scrolling moves the rows under a resting pointer, so the hovered row is looked up again. The
    // buttons are placed separately because set_hovered() returns early when the same row merely
    // moved by a few pixels.
    hover_at(pointer_);
    place_row_actions();
    update();
  });

  // The callback holds a guarded pointer, so a notice that comes after the centre is gone does
  // nothing.
  store_sub_ = store_.observe([self] {
    if (self) self->refresh();
  });
  // Comes last because it touches every control made above, the scroll bar included.
  refresh();
}

// Defined here, where Toolbar is a complete type; the unique_ptr to it could not be destroyed from
// the header.
ConnectionCenter::~ConnectionCenter() = default;

QLineEdit* ConnectionCenter::search() const { return search_box_->input(); }

void ConnectionCenter::send(CenterEvent e) { events_.send(std::move(e)); }

void ConnectionCenter::select(Filter f) {
  if (state_.select(std::move(f))) {
    search()->setPlaceholderText(QString::fromStdString(search_placeholder(state_.filter())));
  }
  // Every choice starts the list at its top, even when the same filter is chosen again.
  if (scroll_) scroll_->setValue(0);
  refresh();
}

// An explicit width takes the place of the widget's own for choosing the columns; an empty one
// goes back to the widget's.
void ConnectionCenter::set_view_width(std::optional<float> width) {
  width_ = width;
  refresh();
}

float ConnectionCenter::layout_width() const {
  // The centre fills its window's body, so its own width is the window's.
  if (width_) return *width_;
  return static_cast<float>(width());
}

void ConnectionCenter::refresh() {
  // Noted before state_.refresh(), which may itself change the filter; the comparison afterwards
  // would otherwise always find the two equal.
  const bool was_credentials = std::holds_alternative<Credentials>(state_.filter());
  frame_ = state_.refresh(store_.connections(), search()->text().toStdString(), layout_width());
  // A stale group fell back to All: the placeholder follows.
  if (was_credentials != std::holds_alternative<Credentials>(state_.filter())) {
    search()->setPlaceholderText(QString::fromStdString(search_placeholder(state_.filter())));
  }
  const auto& p = ui_palette();
  // The palette is handed over again on every refresh, so a new look reaches the controls with the
  // next one.
  for (auto* b : bar_->all()) b->set_palette(p);
  connect_->set_palette(p);
  files_->set_palette(p);
  edit_->restyle();
  // The hit test in hover_at() needs the rectangles and the scroll range of the new layout. The
  // buttons are then placed in any case, since the hovered id may be unchanged while its row has
  // moved.
  relayout();
  hover_at(pointer_);
  place_row_actions();
  update();
}

void ConnectionCenter::resizeEvent(QResizeEvent*) {
  // The column flags follow the width: a refresh, not only a new layout.
  refresh();
}

void ConnectionCenter::relayout() {
  Layout l = layout_for(size());
  title_y_ = l.title_y;

  const bool creds = frame_.credentials_active;
  // The title row, from the right edge.
  int x = l.body.right() + 1;
  auto place_right = [&](QWidget* w, int y) {
    const QSize s = w->sizeHint();
    // A widget with equal least and greatest width has a fixed one, which wins over its size hint.
    // This is how the arrow button keeps its 28 px.
    const int width = w->minimumWidth() > 0 && w->maximumWidth() == w->minimumWidth()
                          ? w->minimumWidth()
                          : s.width();
    x -= width;
    w->setGeometry(x, y + (30 - s.height()) / 2, width, s.height());
    w->show();
  };
  auto gap = [&](int n) { x -= n; };
  // Buttons left from the previous body must go first; below, only those of the current one are
  // shown again.
  for (auto* w : bar_->all()) w->hide();
  if (creds) {
    place_right(bar_->new_cred[0], title_y_);
  } else {
    place_right(bar_->new_conn[0], title_y_);
    gap(10);
    place_right(bar_->import[0], title_y_);
    gap(10);
    place_right(bar_->local_more[0], title_y_);
    // No gap before this one: the button and its arrow touch and look like a single split button.
    place_right(bar_->local[0], title_y_);
  }
  if (frame_.search_shown) {
    // The heading keeps its whole width: the box narrows to its least width beside it (at 900 px
    // in Korean the heading read "···"), and where even that leaves too little (English and
    // Japanese beside the three buttons) the box takes a row of its own under the heading.
    const int room = x - 10 - 10 - l.body.left() - heading_width();
    if (room >= kSearchLeast) {
      gap(10);
      search_box_->setFixedWidth(std::min(room, kSearchWidth));
      search_box_->move(x - search_box_->width(), title_y_);
      x -= search_box_->width();
    } else {
      // The layout is made anew with a row for the box, so the rectangles may be stored in the
      // members only after this branch. x stays where it was: the heading has all the room up to
      // the buttons.
      l = layout_for(size(), true);
      search_box_->setFixedWidth(std::min(kSearchWidth, l.body.width()));
      search_box_->move(l.body.left(), title_y_ + 30 + 16);
    }
    search_box_->show();
  } else {
    search_box_->hide();
  }
  side_ = l.side;
  body_ = l.body;
  list_ = l.list;
  footer_ = l.footer;
  header_y_ = l.header_y;
  // What paint_title() may use for title and count. After the first branch above it is never less
  // than heading_width(), so the title is shown whole there.
  title_room_ = std::max(0, x - 10 - body_.left());

  // The empty states' own buttons, centred under their texts.
  const EmptyLayout e = empty_layout(frame_.body, body_, header_y_ - body_.top());
  empty_actions_y_ = e.actions_y;
  if (frame_.body == Body::Welcome) {
    QWidget* row[] = {bar_->local[1], bar_->local_more[1], bar_->import[1], bar_->new_conn[1]};
    int total = 0;
    for (auto* w : row)
      total += w == bar_->local_more[1] ? w->minimumWidth() : w->sizeHint().width();
    // Four buttons but two gaps, because the first two touch. Widths of 80, 28, 90 and 140 make
    // 338 + 16 = 354; around a centre at 500 the row starts at 323 and ends at 677.
    total += 8 * 2;
    int ax = body_.center().x() - total / 2;
    for (auto* w : row) {
      const int wd = w == bar_->local_more[1] ? w->minimumWidth() : w->sizeHint().width();
      w->setGeometry(ax, e.actions_y, wd, 30);
      w->show();
      ax += wd + (w == bar_->local[1] ? 0 : 8);
    }
  } else if (frame_.body == Body::CredentialsEmpty) {
    auto* b = bar_->new_cred[1];
    const int wd = b->sizeHint().width();
    b->setGeometry(body_.center().x() - wd / 2, e.actions_y, wd, 30);
    b->show();
  }
  // Must follow the assignments above. Narrowing the range can change the scroll value, and its
  // signal runs hover_at() at once, on the new rectangles.
  sync_scroll();
}

void ConnectionCenter::sync_scroll() {
  const bool table = frame_.body == Body::Connections || frame_.body == Body::CredentialsTable;
  // The last row needs no 2 px below it. Without rows this comes to -2, which the max() below
  // turns into an empty range.
  const int content = table ? static_cast<int>(frame_.rows.size()) * kRowPitch - 2 : 0;
  const int extra = std::max(0, content - list_.height());
  scroll_->setRange(0, extra);
  scroll_->setPageStep(std::max(1, list_.height()));
  scroll_->setSingleStep(kRowPitch);
  if (extra > 0) {
    scroll_->setGeometry(list_.right() + 2, list_.top(), 10, list_.height());
    scroll_->show();
  } else {
    scroll_->hide();
  }
}

QRect ConnectionCenter::sidebar_rect(std::size_t index) const {
  return sidebar_entry(side_, frame_.groups.size(), index);
}

// The row's place in the widget at the current scroll position; it may lie partly or wholly
// outside the list. row_at() is the reverse and has to use the same arithmetic.
QRect ConnectionCenter::row_rect(std::size_t shown) const {
  return QRect(list_.left(), list_.top() + static_cast<int>(shown) * kRowPitch - scroll_->value(),
               list_.width(), kRowHeight);
}

QRect ConnectionCenter::credential_button(std::size_t shown, bool remove) const {
  const QRect r = row_rect(shown);
  const auto cells = cell_spans(r, {180, 200, 110, 64});
  const QRect actions = cells.back();
  // Counted from the right edge of the last cell. With that edge at 800, delete covers 772 to 799
  // and edit 740 to 767, with 4 px between them.
  const int x = actions.right() + 1 - (remove ? 28 : 28 + 4 + 28);
  return QRect(x, r.top() + (kRowHeight - 28) / 2, 28, 28);
}

int ConnectionCenter::row_at(QPoint at) const {
  if (!list_.contains(at)) return -1;
  if (frame_.body != Body::Connections && frame_.body != Body::CredentialsTable) return -1;
  const int y = at.y() - list_.top() + scroll_->value();
  const int i = y / kRowPitch;
  // The strip between two rows belongs to neither, so the pointer there hovers nothing and a press
  // does nothing.
  if (y % kRowPitch >= kRowHeight) return -1;
  if (i < 0 || i >= static_cast<int>(frame_.rows.size())) return -1;
  return i;
}

int ConnectionCenter::sidebar_at(QPoint at) const {
  // The two more are "new group" and the credentials, which follow the groups.
  const std::size_t n = frame_.groups.size() + 2;
  for (std::size_t i = 0; i < n; ++i) {
    if (sidebar_rect(i).contains(at)) return static_cast<int>(i);
  }
  return -1;
}

void ConnectionCenter::set_hovered(std::optional<std::uint64_t> id) {
  // Spares the repaint when the pointer moves within one row. A caller that has moved the rows
  // must therefore place the buttons itself.
  if (hovered_ == id) return;
  hovered_ = id;
  place_row_actions();
  update();
}

// Remembers the point so that refresh() and scrolling can repeat the test without a mouse event. A
// connection is kept by id, because its buttons act on that id; a credential is kept only as the
// row to be highlighted.
void ConnectionCenter::hover_at(QPoint at) {
  pointer_ = at;
  const int side = sidebar_at(at);
  const int row = row_at(at);
  std::optional<std::uint64_t> conn;
  int cred = -1;
  if (row >= 0 && frame_.body == Body::Connections) {
    conn = store_.connections().connections[frame_.rows[static_cast<std::size_t>(row)]].id;
  } else if (row >= 0) {
    cred = row;
  }
  if (side != hover_side_ || cred != hover_cred_) {
    hover_side_ = side;
    hover_cred_ = cred;
    update();
  }
  set_hovered(conn);
}

void ConnectionCenter::place_row_actions() {
  std::optional<std::size_t> shown;
  const config::Connection* c = nullptr;
  // The id is looked up in the current rows each time: a search or a catalogue change may have
  // moved the connection or dropped it from the list.
  if (hovered_ && frame_.body == Body::Connections) {
    const auto& all = store_.connections().connections;
    for (std::size_t i = 0; i < frame_.rows.size(); ++i) {
      if (all[frame_.rows[i]].id == *hovered_) {
        shown = i;
        c = &all[frame_.rows[i]];
        break;
      }
    }
  }
  const QRect r = shown ? row_rect(*shown) : QRect();
  // Also reached when the hovered row has been scrolled wholly out of the list; the buttons are
  // child widgets and would otherwise stay where they were.
  if (!c || !r.intersects(list_)) {
    connect_->hide();
    files_->hide();
    edit_->hide();
    return;
  }
  const auto cells = cell_spans(r, connection_widths(frame_.columns));
  int x = cells.back().right() + 1;
  const int y = r.top() + (kRowHeight - 28) / 2;
  auto put = [&](QWidget* w, int width) {
    x -= width;
    w->setGeometry(x, y, width, 28);
    w->show();
    w->raise();
    x -= 8;
  };
  // Placed from the right, so on screen the order is connect, files, edit. Files are offered for
  // SSH connections only; for others x has not moved, and connect closes up to edit.
  put(edit_, 28);
  if (std::holds_alternative<config::SshOptions>(c->protocol)) {
    put(files_, files_->sizeHint().width());
  } else {
    files_->hide();
  }
  put(connect_, connect_->sizeHint().width());
}

void ConnectionCenter::mouseMoveEvent(QMouseEvent* e) { hover_at(e->position().toPoint()); }

void ConnectionCenter::leaveEvent(QEvent*) {
  // The pointer went onto a child (the row's buttons) or out of the centre.
  const QPoint at = mapFromGlobal(QCursor::pos());
  // Keeps the hover while the pointer is on a child. Clearing it would hide the row's buttons just
  // as the pointer reached them.
  if (rect().contains(at) && childAt(at)) return;
  // A point outside every rectangle, so that a refresh while the pointer is away does not bring
  // the old hover back.
  pointer_ = QPoint(-1, -1);
  hover_side_ = -1;
  hover_cred_ = -1;
  set_hovered(std::nullopt);
  update();
}

void ConnectionCenter::wheelEvent(QWheelEvent* e) {
  if (!scroll_->isVisible()) return;
  // A wheel notch reports 120, so each notch moves three rows. Turning away from the user gives a
  // positive delta and has to lower the value; the scroll bar keeps it within its range.
  scroll_->setValue(scroll_->value() - e->angleDelta().y() / 120 * kRowPitch * 3);
  e->accept();
}

void ConnectionCenter::click_sidebar(int index) {
  const auto n = static_cast<int>(frame_.groups.size());
  if (index < n) {
    // select() takes the filter by value, which matters here: its refresh() replaces the frame
    // this one comes from.
    select(frame_.groups[static_cast<std::size_t>(index)].filter);
  } else if (index == n) {
    send(event::NewGroup{});
  } else {
    select(Credentials{});
  }
}

void ConnectionCenter::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  if (const int side = sidebar_at(at); side >= 0) return click_sidebar(side);
  const int row = row_at(at);
  // A single press on a connection's row does nothing; its actions are the row buttons and the
  // double click. In the credentials table only the two painted buttons react.
  if (row < 0 || frame_.body != Body::CredentialsTable) return;
  const auto id = store_.connections().credentials[frame_.rows[static_cast<std::size_t>(row)]].id;
  const auto shown = static_cast<std::size_t>(row);
  // The id was copied out beforehand, so it does not depend on what an event's receiver does to
  // the catalogue. The two rectangles do not overlap, so one press sends at most one event.
  if (credential_button(shown, false).contains(at)) send(event::EditCredential{id});
  if (credential_button(shown, true).contains(at)) send(event::DeleteCredential{id});
}

void ConnectionCenter::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  // The second press of a double click on a sidebar entry or a row's button is a click of its
  // own there; only on a row itself is it the row's action.
  if (sidebar_at(at) >= 0 || row_at(at) < 0) return mousePressEvent(e);
  const auto shown = static_cast<std::size_t>(row_at(at));
  const auto& catalogue = store_.connections();
  if (frame_.body == Body::Connections) {
    send(event::Connect{catalogue.connections[frame_.rows[shown]].id});
    return;
  }
  // Two quick presses on the delete button must not open the editor: the second is passed on as an
  // ordinary press.
  if (credential_button(shown, false).contains(at) || credential_button(shown, true).contains(at)) {
    return mousePressEvent(e);
  }
  send(event::EditCredential{catalogue.credentials[frame_.rows[shown]].id});
}

bool ConnectionCenter::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int row = row_at(help->pos());
    // Only a connection with a note has a tip, and only over its name cell, where the note is
    // painted and may be cut. Everywhere else the tip still showing is taken away below.
    if (row >= 0 && frame_.body == Body::Connections) {
      const auto& c = store_.connections().connections[frame_.rows[static_cast<std::size_t>(row)]];
      const QRect name =
          cell_spans(row_rect(static_cast<std::size_t>(row)), connection_widths(frame_.columns))
              .front();
      if (!c.note.empty() && name.contains(help->pos())) {
        // Plain text: a note is the user's words, never markup.
        QToolTip::showText(help->globalPos(), ui::fit::plain_tip(QString::fromStdString(c.note)),
                           this);
        return true;
      }
    }
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  return QWidget::event(e);
}

// ---- menus ----

void ConnectionCenter::toggle_local(QWidget* anchor) {
  // The state is switched first and the popup follows it. When this closes the menu, the popup's
  // callback finds open() already false and leaves the state alone.
  local_.click();
  if (local_.open()) {
    show_local_menu(anchor);
  } else if (local_popup_) {
    local_popup_->close_menu();
  }
  update();
}

void ConnectionCenter::toggle_import(QWidget* anchor) {
  import_.click();
  if (import_.open()) {
    show_import_menu(anchor);
  } else if (import_popup_) {
    import_popup_->close_menu();
  }
  update();
}

namespace {

// Below the control, its right edges aligned with the control's (the split button's arrow is
// its right end), 34 px under the control's top.
QPoint menu_at(QWidget* anchor, QWidget* popup_window, int popup_width) {
  // For an arrow 28 px wide at (500, 60) in the window, the mapped point is (528, 94); a popup of
  // 200 px then starts at x = 328.
  const QPoint right = anchor->mapTo(popup_window, QPoint(anchor->width(), 34));
  return {right.x() - popup_width, right.y()};
}

}  // namespace

void ConnectionCenter::show_local_menu(QWidget* anchor) {
  QPointer<ConnectionCenter> self(this);
  std::vector<ui::MenuEntry> entries;
  // Both callbacks are optional. Without profiles the menu has no entries; without a default none
  // is marked.
  const auto profiles = options_.profiles ? options_.profiles() : std::vector<workspace::Profile>{};
  const auto default_id =
      options_.default_profile ? options_.default_profile() : std::optional<std::string>{};
  for (const auto& profile : profiles) {
    // The id is copied into the action because the list of profiles ends with this function, while
    // the menu lives on.
    auto item = ui::MenuEntry::item(profile.name, profile.icon, ui::action([self, id = profile.id] {
                                      if (!self) return;
                                      self->local_.chosen();
                                      self->send(event::OpenLocal{id});
                                      self->update();
                                    }));
    if (default_id && *default_id == profile.id) {
      item = ui::MenuEntry::hint(std::move(item), text(Key::local_default));
    }
    entries.push_back(std::move(item));
  }
  QWidget* win = window();
  // The popup is a child of the window, not of the centre, so it is not cut at the centre's edges;
  // its place is therefore worked out in window coordinates. It is made at (0, 0) first because
  // its width is needed to align it.
  auto* popup = new ui::menu::MenuPopup(std::move(entries), ui_palette(), win, QPoint(0, 0));
  popup->setObjectName(QString::fromStdString(anchor->objectName().toStdString()) + "-menu");
  ui::popup::place(popup, menu_at(anchor, win, popup->width()));
  popup->set_on_closed([self] {
    // Any close counts as a press outside here; choosing an entry then takes the instant back.
    if (self && self->local_.open()) {
      self->local_.closed_outside();
      self->update();
    }
  });
  // Kept so that the next click on the arrow can close this popup.
  local_popup_ = popup;
}

// Follows the same course as the local menu, with its own state and popup. One fixed object name
// serves both copies of the import button.
void ConnectionCenter::show_import_menu(QWidget* anchor) {
  QPointer<ConnectionCenter> self(this);
  std::vector<ui::MenuEntry> entries;
  entries.push_back(ui::MenuEntry::item(text(Key::import_ssh_config), "file", ui::action([self] {
                                          if (!self) return;
                                          self->import_.chosen();
                                          self->send(event::ImportSshConfig{});
                                          self->update();
                                        })));
  QWidget* win = window();
  auto* popup = new ui::menu::MenuPopup(std::move(entries), ui_palette(), win, QPoint(0, 0));
  popup->setObjectName(QStringLiteral("import-menu"));
  ui::popup::place(popup, menu_at(anchor, win, popup->width()));
  popup->set_on_closed([self] {
    if (self && self->import_.open()) {
      self->import_.closed_outside();
      self->update();
    }
  });
  import_popup_ = popup;
}

}  // namespace tarnwick::center
