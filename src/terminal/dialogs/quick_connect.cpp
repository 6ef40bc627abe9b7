/*
 * Draws the quick-connect card, a search line over a list of saved, recent and direct targets, and
 * turns keys, hovering and clicks into events. The state object decides which rows exist, which is
 * selected and what opening one means; the widgets only mirror it. Typing updates the state and
 * then refresh lays out new items, from which the list builds widgets just for the part in view.
 * Rows are known by their index in the state, so a change to the rows has to be followed by
 * refresh before an old index is used. Handlers hold the dialog weakly and do nothing once it is
 * gone.
 */
#include "terminal/dialogs/quick_connect.hpp"

#include <algorithm>
#include <map>

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "config/quick_connect_address.hpp"
#include "i18n/i18n.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::dialogs::quick {

using i18n::Key;

namespace {

constexpr int kWidth = 640, kRadius = 12;
constexpr int kInputHeight = 48, kInputSide = 16, kInputGap = 10;
constexpr int kListMax = 420, kListPad = 6;
constexpr int kHeaderHeight = 28, kHeaderSide = 10, kHeaderTop = 6;
constexpr int kRowHeight = 36, kRowPad = 10, kRowGap = 10, kRowRadius = 6;
constexpr int kNameMax = 220, kForget = 20;
constexpr int kFooterHeight = 36, kFooterSide = 16, kFooterGap = 14;
constexpr float kIcon = 16;

std::string text(Key k) { return std::string(i18n::t(k)); }
const ui::UiPalette& look_palette() { return *ui::look::current().palette; }

// Catches keys before the search line sees them.
class KeyFilter : public QObject {
 public:
  // The parent owns the filter, so it goes away together with the input it watches.
  KeyFilter(QObject* parent, std::function<bool(QKeyEvent&)> fn)
      : QObject(parent), fn_(std::move(fn)) {}
  // Qt asks with ShortcutOverride before it tries shortcuts. Accepting it makes the key arrive as
  // an ordinary KeyPress, and only that second event calls fn_, so one press acts once. Other keys
  // pass through to the input.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ours = k->key() == Qt::Key_Up || k->key() == Qt::Key_Down ||
                      k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (!ours) return false;
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();
      return true;
    }
    return fn_(*k);
  }

 private:
  std::function<bool(QKeyEvent&)> fn_;
};

class Card : public QWidget {
 public:
  Card() {
    setObjectName(QStringLiteral("quick-connect"));
    setMaximumWidth(kWidth);
  }
  // Prefers the full width and the height its layout asks for. The zero minimum lets a narrow
  // window squeeze the card.
  QSize sizeHint() const override { return {kWidth, QWidget::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& pal = look_palette();
    ui::paint_frame(p, QRectF(rect()), ui::Frame{pal.surface, pal.border_strong, kRadius});
  }
};

// A box with a 1 px rule on one side.
class Ruled : public QWidget {
 public:
  explicit Ruled(bool top) : top_(top) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int y = top_ ? 0 : height() - 1;
    p.fillRect(0, y, width(), 1, ui::qcolor(look_palette().border));
  }

 private:
  bool top_;
};

// One row: hovering selects it, a click (with the modifiers held) opens it.
class RowBox : public ui::motion::Fade {
 public:
  RowBox() : Fade(std::nullopt, look_palette().hover, kRowRadius) {}
  std::function<void()> on_hover;
  std::function<void(bool secondary)> on_click;
  QWidget* hint = nullptr;
  QWidget* forget = nullptr;

  // A selected row uses one colour for both resting and hovering, so the pointer does not change
  // its highlight. The hint and the forget button are optional and must be assigned before this is
  // called, or their visibility is not set.
  void set_selected(bool on) {
    const auto& p = look_palette();
    if (on)
      set_colors(p.active, p.active);
    else
      set_colors(std::nullopt, p.hover);
    if (hint) hint->setVisible(on);
    if (forget) forget->setVisible(on);
  }

 protected:
  void enterEvent(QEnterEvent* e) override {
    Fade::enterEvent(e);
    if (on_hover) on_hover();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Measured before the base class handles the release. A press that is dragged off the row and
    // let go outside opens nothing.
    const bool inside = rect().contains(e->position().toPoint());
    Fade::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && inside && on_click) {
      on_click(e->modifiers().testFlag(Qt::ControlModifier));
    }
  }
};

}  // namespace

// The rows, laid out as one tall canvas of which only the part in view holds widgets.
class List : public QScrollArea {
 public:
  // Position and height are in canvas pixels. Items must be sorted by y without overlapping, since
  // lay_out finds the first visible one by binary search.
  struct Item {
    enum class Kind : std::uint8_t { Header, Row, Empty } kind = Kind::Row;
    std::size_t row = 0;  // Row: its index; Header: the first row of its group
    int y = 0, h = 0;
  };

  List() {
    setObjectName(QStringLiteral("quick-list"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The canvas keeps the size given to it by set_items and resizeEvent. It has to be as tall as
    // the whole list for the scroll bar to cover the rows that have no widgets.
    setWidgetResizable(false);
    setMaximumHeight(kListMax);
    setStyleSheet(
        QStringLiteral("#quick-list, #quick-list > QWidget { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("quick-canvas"));
    setWidget(canvas_);
    // The scroll area fills what it is given; the card's surface shows through instead.
    canvas_->setAutoFillBackground(false);
    // Scrolling brings other items into view, so their widgets are made at this point.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { lay_out(); });
  }

  // Replaces the whole list. The old widgets are dropped first because shown_ is keyed by
  // positions in the old items. They are deleted later rather than at once, as the change may come
  // from a handler of one of them. Each call of `make` must return a new widget, which the canvas
  // then owns.
  void set_items(std::vector<Item> items, std::function<QWidget*(const Item&)> make) {
    for (auto& [_, w] : shown_) {
      w->hide();
      w->deleteLater();
    }
    shown_.clear();
    items_ = std::move(items);
    make_ = std::move(make);
    // The last item's bottom edge plus the padding: a header of 28 and two rows of 36 end at 100,
    // which gives 106. An empty list has no last item to ask.
    total_ = items_.empty() ? 0 : items_.back().y + items_.back().h + kListPad;
    updateGeometry();
    canvas_->resize(viewport()->width(), total_);
    lay_out();
  }

  // Null also for a row that exists but is out of view, as it has no widget then.
  QWidget* row(std::size_t i) const {
    for (const auto& [at, w] : shown_) {
      if (items_[at].kind == Item::Kind::Row && items_[at].row == i) return w;
    }
    return nullptr;
  }
  // Visits only rows that have widgets. The others pick up the current selection when make_row
  // builds them.
  template <class F>
  void each_row(F fn) const {
    for (const auto& [at, w] : shown_) {
      if (items_[at].kind == Item::Kind::Row) fn(items_[at].row, w);
    }
  }
  void show_row(std::size_t i) {
    for (const auto& item : items_) {
      if (item.kind != Item::Kind::Row || item.row != i) continue;
      // Aims at the row's middle with a margin of half its height plus one, so the whole row comes
      // into view: y 28 and height 36 give the point 46 and a margin of 19, covering 27 to 65.
      ensureVisible(0, item.y + item.h / 2, 0, item.h / 2 + 1);
      // The scroll position may not have changed, and then no signal has run this. Callers count
      // on the row having its widget afterwards.
      lay_out();
      return;
    }
  }

  QSize sizeHint() const override { return {kWidth, std::min(total_, kListMax)}; }
  // Equal to the preferred size, so a layout does not squeeze the list below the height its rows
  // need, up to the limit of 420.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QScrollArea::resizeEvent(e);
    canvas_->resize(viewport()->width(), total_);
    // lay_out places only the widgets it creates, so those already shown must be given the new
    // width here.
    for (auto& [at, w] : shown_) place(items_[at], w);
    lay_out();
  }

 private:
  void place(const Item& item, QWidget* w) const {
    w->setGeometry(kListPad, item.y, std::max(0, canvas_->width() - 2 * kListPad), item.h);
  }
  // Brings the widgets in line with the visible range. Those still in view are moved from shown_
  // to `keep`, missing ones are made, and whatever is left in shown_ has scrolled out and is
  // dropped. Reusing widgets keeps their hover state and avoids rebuilding rows at each scroll
  // step.
  void lay_out() {
    const int top = verticalScrollBar()->value();
    // Counts on at least the list's maximum height, so a viewport that has not yet been given its
    // final size still gets enough rows. Scrolled to 100, items are built down to 520. With a
    // header of 28 and rows of 36, row 1 ends exactly at 100 and is skipped, and rows 2 to 13 are
    // shown.
    const int bottom = top + std::max(viewport()->height(), kListMax);
    // The first item that reaches into view; items are in order of `y`.
    auto first = std::partition_point(items_.begin(), items_.end(),
                                      [&](const Item& it) { return it.y + it.h <= top; });
    std::map<std::size_t, QWidget*> keep;
    for (auto it = first; it != items_.end() && it->y < bottom; ++it) {
      const auto at = static_cast<std::size_t>(it - items_.begin());
      if (auto found = shown_.find(at); found != shown_.end()) {
        keep.emplace(at, found->second);
        shown_.erase(found);
        continue;
      }
      QWidget* w = make_(*it);
      w->setParent(canvas_);
      place(*it, w);
      w->show();
      keep.emplace(at, w);
    }
    for (auto& [_, w] : shown_) {
      w->hide();
      w->deleteLater();
    }
    shown_ = std::move(keep);
  }

  QWidget* canvas_ = nullptr;
  std::vector<Item> items_;
  // Empty until set_items runs; items_ is empty until then as well, so lay_out does not call it.
  std::function<QWidget*(const Item&)> make_;
  // Keyed by the position in items_, headers included, and not by the row index.
  std::map<std::size_t, QWidget*> shown_;
  int total_ = 0;
};

std::shared_ptr<QuickConnect> QuickConnect::make(std::vector<config::Connection> connections,
                                                 config::Recent recent, bool save_direct,
                                                 bool has_workspace) {
  // Reads the user's SSH configuration from its default place. The other overload takes a finished
  // state and leaves that to the caller.
  return make(State(std::move(connections), std::move(recent), config::SshConfig::load_default(),
                    save_direct, has_workspace));
}

// The handlers need a weak handle, so they are connected once the shared_ptr exists and not in the
// constructor.
std::shared_ptr<QuickConnect> QuickConnect::make(State state) {
  std::shared_ptr<QuickConnect> q(new QuickConnect(std::move(state)));
  std::weak_ptr<QuickConnect> weak = q;
  QObject::connect(q->input_, &QLineEdit::textChanged, q->input_, [weak] {
    if (auto self = weak.lock()) self->typed();
  });
  // Translates the key into the small codes that key() takes: Ctrl+Enter becomes -2, Enter 0, Up
  // -1 and Down 1. If the dialog is gone the result is false and the input handles the key itself.
  q->input_->installEventFilter(new KeyFilter(q->input_, [weak](QKeyEvent& k) {
    auto self = weak.lock();
    return self && self->key(k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter
                                 ? (k.modifiers().testFlag(Qt::ControlModifier) ? -2 : 0)
                                 : (k.key() == Qt::Key_Up ? -1 : 1));
  }));
  return q;
}

QuickConnect::QuickConnect(State state)
    : state_(std::move(state)), input_(dialogs::input("", text(Key::quick_placeholder))) {
  input_->setFrame(false);
  input_->setFont(ui::ui_font(13));
  input_->setTextMargins(0, 0, 0, 0);
  // Drawn plain, on the card: no frame, no fill of its own, the look's text colour.
  input_->setStyleSheet(
      QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }")
          .arg(ui::qcolor(look_palette().text).name()));
}

// Until the first render the input has no parent and belongs to the dialog. Afterwards the card's
// layout has adopted it, and the widget tree deletes it.
QuickConnect::~QuickConnect() {
  if (input_ && !input_->parentWidget()) delete input_.data();
}

void QuickConnect::send(QuickEvent e) {
  // Holds the dialog while listeners run, since one of them may close it and drop the last outside
  // reference.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

// The state filters first and the list is rebuilt from it afterwards; the other way round would
// show the rows of the previous text.
void QuickConnect::typed() {
  state_.typed(input_ ? input_->text().toStdString() : std::string());
  refresh();
}

// -2: Ctrl+Enter, 0: Enter, -1: Up, 1: Down. The card takes every one of them.
bool QuickConnect::key(int k) {
  if (k == 0 || k == -2) {
    // There may be nothing to open; the key is consumed even so and no event is sent.
    if (auto e = state_.open(k == -2)) send(std::move(*e));
    return true;
  }
  // Without rows there is nothing to step to, and select below needs a valid index.
  if (state_.rows().empty()) return true;
  state_.step(k);
  select(state_.selected());
  return true;
}

QWidget* QuickConnect::row_widget(std::size_t i) const { return list_ ? list_->row(i) : nullptr; }

// Scrolls before colouring, because a row that was out of view has no widget until show_row has
// run. All visible rows are then updated, which also clears the previous highlight.
void QuickConnect::select(std::size_t i) {
  state_.select(i);
  if (!list_) return;
  list_->show_row(i);
  list_->each_row([i](std::size_t at, QWidget* w) {
    if (auto* box = dynamic_cast<RowBox*>(w)) box->set_selected(at == i);
  });
}

void QuickConnect::click(std::size_t i, bool secondary) {
  // The index was fixed when the row's widget was built, and the rows may have become fewer since.
  if (i >= state_.rows().size()) return;
  state_.select(i);
  if (auto e = state_.open(secondary)) send(std::move(*e));
}

// Also the way back after ClearRecent or ForgetRecent: those events only report the wish, and the
// rows change when a new list arrives here.
void QuickConnect::set_recent(config::Recent recent) {
  state_.set_recent(std::move(recent));
  refresh();
}

void QuickConnect::focus() {
  if (input_) dialogs::focus(input_);
}

void QuickConnect::escape() { send(Close{}); }

// The title follows from the kind of the group's first row, which is why a header item carries a
// row index.
QWidget* QuickConnect::make_header(std::size_t first_row) {
  const auto& p = look_palette();
  const Row& r = state_.rows()[first_row];
  const Key title = r.kind == Row::Kind::Saved    ? Key::quick_group_saved
                    : r.kind == Row::Kind::Recent ? Key::quick_group_recent
                                                  : Key::quick_group_direct;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("quick-header"));
  auto* l = new QHBoxLayout(box);
  l->setContentsMargins(kHeaderSide, kHeaderTop, kHeaderSide, 0);
  l->setSpacing(0);
  auto* t = ui::controls::small(text(title), p.text_muted);
  t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  l->addWidget(t, 1);
  // Only the recent group can be emptied from its header.
  if (r.kind == Row::Kind::Recent) {
    auto* clear = new ui::motion::Fade(std::nullopt, p.hover, 4);
    clear->setObjectName(QStringLiteral("quick-clear"));
    clear->setFixedHeight(20);
    clear->setCursor(Qt::PointingHandCursor);
    auto* cl = new QHBoxLayout(clear);
    cl->setContentsMargins(6, 0, 6, 0);
    cl->addWidget(ui::controls::small(text(Key::quick_clear_recent), p.text_muted));
    std::weak_ptr<QuickConnect> weak = weak_from_this();
    QObject::connect(clear, &ui::motion::Fade::clicked, clear, [weak] {
      if (auto self = weak.lock()) self->send(ClearRecent{});
    });
    l->addWidget(clear);
  }
  return box;
}

// Builds a row from the state as it is now, with icon, texts, Enter hint and, for a recent target,
// a forget button. The list calls this again whenever a row scrolls back into view, so nothing
// that must last may be kept in the widget.
QWidget* QuickConnect::make_row(std::size_t i) {
  const auto& p = look_palette();
  const Row& r = state_.rows()[i];
  std::weak_ptr<QuickConnect> weak = weak_from_this();
  const config::Connection* saved = r.kind == Row::Kind::Saved ? state_.connection(r.id) : nullptr;
  if (r.kind == Row::Kind::Saved && !saved) return new QWidget;  // gone: nothing to draw

  auto* row = new RowBox;
  row->setObjectName(QStringLiteral("quick-row-%1").arg(i));
  row->setCursor(Qt::PointingHandCursor);
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(kRowPad, 0, kRowPad, 0);
  l->setSpacing(kRowGap);
  // Keeps a widget at its natural size, so that the stretching parts of the row take up the slack.
  auto fixed = [](QWidget* w) {
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return w;
  };
  // Gives null when the target has nothing to add. A target that needs a jump host gets a fixed
  // warning in the danger colour. Other notes may shrink to nothing and are elided, so a long one
  // does not push the label or the buttons out of the row.
  auto note_of = [&](const std::string& t) -> QWidget* {
    auto note = target_note(t, target_of(state_.ssh(), t));
    if (!note) return nullptr;
    if (note->kind == Note::Kind::NeedsJump) {
      return fixed(ui::controls::small(text(Key::quick_needs_jump), p.danger));
    }
    auto* m = ui::controls::mono(note->text, p.text_muted);
    m->set_elide(true);
    m->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m->setMinimumWidth(0);
    return m;
  };

  if (saved) {
    l->addWidget(ui::controls::icon("server", p.text_secondary, kIcon));
    auto* name = ui::controls::label(saved->name, p.text);
    name->set_elide(true);
    // A long name is cut at this width to leave room for the address, which takes the remaining
    // space.
    name->setMaximumWidth(kNameMax);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    l->addWidget(name);
    auto* address = ui::controls::mono(saved->address(), p.text_muted);
    address->set_elide(true);
    address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    address->setMinimumWidth(0);
    l->addWidget(address, 1);
    l->addWidget(ui::controls::machine_chip(
        p, static_cast<theme::MachineColor>(saved->color),
        saved->short_name.empty() ? saved->name : saved->short_name, true));
  } else {
    // What is left is a recent or a direct target. A recent one shows its stored text, a direct
    // one a label derived from the typed text.
    const bool recent = r.kind == Row::Kind::Recent;
    l->addWidget(ui::controls::icon(recent ? "clock" : "terminal", p.text_secondary, kIcon));
    auto* label = ui::controls::mono(recent ? r.text : direct_label(r.text), p.text);
    label->setObjectName(QStringLiteral("quick-label"));
    l->addWidget(fixed(label));
    if (r.alias) l->addWidget(fixed(ui::controls::small(text(Key::quick_alias), p.text_muted)));
    if (auto* note = note_of(r.text)) {
      note->setObjectName(QStringLiteral("quick-note"));
      l->addWidget(note, 1);
    }
  }
  l->addStretch(1);
  auto* hint = ui::controls::small(
      text(state_.has_workspace() ? Key::quick_enter_tab : Key::quick_enter_workspace),
      p.text_secondary);
  hint->setObjectName(QStringLiteral("quick-enter"));
  // The row needs this pointer so that set_selected can show the hint on the highlighted row only.
  row->hint = fixed(hint);
  l->addWidget(hint);
  if (r.kind == Row::Kind::Recent) {
    auto* forget = new ui::motion::Fade(std::nullopt, p.hover, kRowRadius);
    forget->setObjectName(QStringLiteral("quick-forget-%1").arg(i));
    forget->setFixedSize(kForget, kForget);
    auto* fl = new QHBoxLayout(forget);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(ui::controls::icon("x", p.text_muted, 12), 0, Qt::AlignCenter);
    ui::motion::tip(forget, text(Key::quick_forget));
    // Hidden on every row but the highlighted one, yet keeping its place.
    QSizePolicy keep = forget->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    forget->setSizePolicy(keep);
    // The text is copied into the handler, because `r` refers into the state's rows and these may
    // be replaced before the click.
    QObject::connect(forget, &ui::motion::Fade::clicked, forget, [weak, t = r.text] {
      if (auto self = weak.lock()) self->send(ForgetRecent{t});
    });
    row->forget = forget;
    l->addWidget(forget);
  }
  row->on_hover = [weak, i] {
    auto self = weak.lock();
    // Entering the row that is already selected does nothing. For another one select also scrolls,
    // so hovering a half-visible row brings it fully into view.
    if (self && self->state_.selected() != i) self->select(i);
  };
  row->on_click = [weak, i](bool secondary) {
    if (auto self = weak.lock()) self->click(i, secondary);
  };
  // Comes after the hint and the forget button are assigned, since it sets their visibility. This
  // is also how a row built while scrolling learns that it is the selected one.
  row->set_selected(i == state_.selected());
  return row;
}

// Rebuilds only the list and leaves the search line alone, so typing keeps its focus and cursor.
// Before the first render there is no list and the call does nothing; render makes it again at its
// end.
void QuickConnect::refresh() {
  if (!list_) return;
  const auto& rows = state_.rows();
  std::vector<List::Item> items;
  int y = 0;
  // Stacks items from top to bottom and thereby keeps them sorted by y. Two saved rows and a
  // recent one give a header at 0, rows at 28 and 64, a header at 100 and a row at 128, ending at
  // 164.
  auto add = [&](List::Item::Kind kind, std::size_t row, int h) {
    items.push_back({kind, row, y, h});
    y += h;
  };
  if (rows.empty()) {
    // Matches the box built below: 14 of margin above and below, and 16 for the line of text.
    add(List::Item::Kind::Empty, 0, 14 + 16 + 14);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A header starts wherever the kind differs from the row before, so rows of one kind must
    // stand together to share a single header.
    if (i == 0 || rows[i].kind != rows[i - 1].kind) {
      add(List::Item::Kind::Header, i, kHeaderHeight);
    }
    add(List::Item::Kind::Row, i, kRowHeight);
  }
  std::weak_ptr<QuickConnect> weak = weak_from_this();
  // The list keeps this function and calls it again while scrolling, long after refresh has
  // returned. It therefore reads the rows at the time of the call and captures none of the locals
  // here.
  list_->set_items(std::move(items), [weak](const List::Item& item) -> QWidget* {
    auto self = weak.lock();
    if (!self) return new QWidget;
    switch (item.kind) {
      case List::Item::Kind::Header: return self->make_header(item.row);
      case List::Item::Kind::Row: return self->make_row(item.row);
      case List::Item::Kind::Empty: break;
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("quick-empty"));
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(10, 14, 10, 14);
    // A port out of range matches nothing; saying so beats "no matching connections".
    if (config::Address::port_out_of_range(self->state_.text())) {
      auto* bad = ui::controls::small(text(Key::form_bad_port), look_palette().danger);
      bad->setObjectName(QStringLiteral("quick-bad-port"));
      l->addWidget(bad);
    } else {
      l->addWidget(ui::controls::small(text(Key::quick_empty), look_palette().text_muted));
    }
    return box;
  });
  // The list's height depends on its items, so the card must be measured again too, or it would
  // keep the height of the previous result.
  list_->updateGeometry();
  if (auto* card = list_->parentWidget()) card->updateGeometry();
}

QWidget* QuickConnect::render() {
  const auto& p = look_palette();
  std::weak_ptr<QuickConnect> weak = weak_from_this();
  auto* card = new Card;
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* top = new Ruled(false);
  top->setFixedHeight(kInputHeight);
  auto* tl = new QHBoxLayout(top);
  tl->setContentsMargins(kInputSide, 0, kInputSide, 0);
  tl->setSpacing(kInputGap);
  tl->addWidget(ui::controls::icon("search", p.text_muted, kIcon));
  // Adding the input to this layout gives it a parent, which takes its deletion over from the
  // dialog.
  tl->addWidget(input_, 1);
  tl->addWidget(ui::controls::kbd("Esc", p));
  column->addWidget(top);

  auto* list = new List;
  // Has to be set before refresh at the end, which returns at once without a list.
  list_ = list;
  column->addWidget(list);

  auto* foot = new Ruled(true);
  foot->setFixedHeight(kFooterHeight);
  auto* fl = new QHBoxLayout(foot);
  fl->setContentsMargins(kFooterSide, 0, kFooterSide, 0);
  fl->setSpacing(kFooterGap);
  std::vector<std::pair<std::string, Key>> hints;
  // Ctrl+Enter is mentioned only with a workspace open, where it differs from plain Enter by
  // opening a column.
  if (state_.has_workspace()) {
    hints = {{"\u2191\u2193", Key::quick_hint_select},
             {"Enter", Key::quick_hint_tab},
             {"Ctrl+Enter", Key::quick_hint_column}};
  } else {
    hints = {{"\u2191\u2193", Key::quick_hint_select}, {"Enter", Key::quick_hint_workspace}};
  }
  for (const auto& [cap, what] : hints) {
    auto* pair = new QWidget;
    pair->setObjectName(QStringLiteral("quick-hint"));
    auto* pl = new QHBoxLayout(pair);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(6);
    pl->addWidget(ui::controls::kbd(cap, p));
    pl->addWidget(ui::controls::small(text(what), p.text_muted));
    fl->addWidget(pair);
  }
  fl->addStretch(1);
  auto* save =
      ui::controls::checkbox("quick-save", state_.save_direct(), text(Key::quick_save_direct), p);
  ui::motion::tip_view(save, {ui::NoteLine{text(Key::quick_save_direct_tip), false}}, false);
  QObject::connect(save, &ui::controls::Checkbox::clicked, save, [weak] {
    auto self = weak.lock();
    if (!self) return;
    // The state holds the setting and returns its new value. The box is brought in line with it in
    // place, without rebuilding the card, and the event passes the value on.
    const bool on = self->state_.flip_save();
    if (auto* box = dynamic_cast<ui::controls::Checkbox*>(self->save_box_.data())) {
      box->set_checked(on);
    }
    self->send(SaveDirect{on});
  });
  save_box_ = save;
  fl->addWidget(save);
  column->addWidget(foot);
  // Fills the new list, which is still empty at this point, from the current state.
  refresh();
  return card;
}

}  // namespace tarnwick::dialogs::quick
