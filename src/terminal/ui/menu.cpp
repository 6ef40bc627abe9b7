/*
 * Builds popup menus from a list of entries and runs the chosen action. MenuPopup wraps the
 * actions so that choosing one also closes the menu, then hands the entries to a MenuPanel, which
 * makes one row widget for each. A click goes from the row's Fade signal to ItemRow::run; keys
 * arrive at the popup, which moves the panel's highlight or runs the highlighted row through that
 * same run. Entries and rows share their index, which is what lets the panel get from an entry to
 * its row.
 */
#include "terminal/ui/menu.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"

namespace tarnwick::ui {

// Hint and mark start empty. An empty icon name differs from no icon: it reserves the icon's space
// and draws nothing. An entry with a null action is shown disabled.
MenuEntry MenuEntry::item(std::string label, std::optional<std::string> icon, Action action) {
  return MenuEntry{
      MenuItem{std::move(label), std::nullopt, std::move(icon), std::nullopt, std::move(action)}};
}

// Only items carry a hint; a title, info line or separator comes back unchanged.
MenuEntry MenuEntry::hint(MenuEntry entry, std::string text) {
  if (auto* item = std::get_if<MenuItem>(&entry.kind)) item->hint = std::move(text);
  return entry;
}

namespace menu {
namespace {

class Dot : public QWidget {
 public:
  Dot(Color c, QWidget* parent) : QWidget(parent), color_(c) { setFixedSize(7, 7); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paint_rounded(p, rect(), kFullyRounded, color_);
  }

 private:
  Color color_;
};

// Marks above 5 are drawn as 5, which keeps the cast within the colours the palette is asked for.
Color mark_color(const UiPalette& p, uint8_t mark) {
  return p.machine(static_cast<theme::MachineColor>(std::min<uint8_t>(mark, 5)));
}

// With `top` at 0 the dot is centred in the height of its row. Otherwise the stretch below pushes
// it up against the top margin, so it stays beside the first line of a taller row.
QWidget* dot_box(const UiPalette& p, uint8_t mark, int top, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* l = new QVBoxLayout(box);
  // 4.5 px either side: 4 + 5 keeps the 16 px column of icons.
  l->setContentsMargins(4, top, 5, 0);
  l->addWidget(new Dot(mark_color(p, mark), box));
  if (top == 0)
    l->setAlignment(Qt::AlignVCenter);
  else
    l->addStretch();
  box->setFixedWidth(16);
  return box;
}

// An item row: a Fade so that it lights up under the pointer and runs its action on a click.
class ItemRow : public motion::Fade {
 public:
  // The base class needs its hover colour before the body runs, so it is given the one for an
  // enabled row; the disabled branch below takes it back.
  ItemRow(const MenuItem& item, apart::Shared shared, const UiPalette& p, QWidget* parent)
      : Fade(std::nullopt, menu_item_style(true, p).hover.value_or(p.hover), 6, parent),
        action_(item.action) {
    const MenuRowStyle s = menu_item_style(static_cast<bool>(item.action), p);
    setFixedHeight(static_cast<int>(s.height));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(static_cast<int>(s.pad_x), 0, static_cast<int>(s.pad_x), 0);
    row->setSpacing(static_cast<int>(s.gap));
    if (item.icon) {
      // An empty name keeps a 16 px blank, so this label lines up with those of rows that have an
      // icon.
      if (item.icon->empty()) {
        auto* blank = new QWidget(this);
        blank->setFixedSize(16, 16);
        row->addWidget(blank);
      } else {
        row->addWidget(controls::icon(*item.icon, s.icon, s.icon_size, this));
      }
    }
    if (item.mark) row->addWidget(dot_box(p, *item.mark, 0, this));
    // Past the panel's widest a label is cut, keeping what tells it from the others; the row
    // tells it whole in its tooltip.
    label_ = controls::label(item.label, s.label, this);
    label_->set_apart(shared);
    row->addWidget(label_, 1);
    if (item.hint) row->addWidget(controls::small(*item.hint, s.hint, this));
    if (action_) {
      set_clickable(true);
      connect(this, &Fade::clicked, this, [this] { run(); });
    } else {
      // Disabled: dimmed, no hover, no click.
      set_clickable(false);
      set_colors(std::nullopt, Color::with_alpha(p.hover, 0.0f));
      setAttribute(Qt::WA_Hover, false);
      auto* dim = new QGraphicsOpacityEffect(this);
      dim->setOpacity(s.opacity);
      setGraphicsEffect(dim);
    }
  }
  int natural_width() const { return layout()->sizeHint().width(); }
  // Uses the same hovered state as the pointer, so a row chosen by keyboard looks like one pointed
  // at.
  void set_keyboard_highlight(bool on) { set_hovered(on); }
  void run() {
    // The action may close and delete the menu: keep it alive for the call.
    if (Action a = action_) (*a)();
  }

 protected:
  // Without an action the event never reaches Fade, so a disabled row does not light up.
  void enterEvent(QEnterEvent* e) override {
    if (action_) Fade::enterEvent(e);
  }

 private:
  Action action_;
  controls::Text* label_;
};

QWidget* title_row(const MenuTitle& t, const UiPalette& p, QWidget* parent) {
  const MenuLineStyle s = menu_line_style(p);
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(8, static_cast<int>(s.title_top), 8, static_cast<int>(s.title_bottom));
  l->addWidget(controls::small(t.caption, s.title, w));
  return w;
}

QWidget* info_row(const MenuInfo& info, const UiPalette& p, QWidget* parent) {
  const MenuLineStyle s = menu_line_style(p);
  auto* w = new QWidget(parent);
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(8, static_cast<int>(s.info_pad_y), 8, static_cast<int>(s.info_pad_y));
  row->setSpacing(8);
  row->setAlignment(Qt::AlignTop);
  if (info.mark) {
    row->addWidget(dot_box(p, *info.mark, static_cast<int>(s.info_dot_top), w), 0, Qt::AlignTop);
  } else {
    // Stands in for the dot at the same width, so captions start at the same x with or without a
    // mark: 8 + 16 + 8 = 32 px from the left edge.
    auto* blank = new QWidget(w);
    blank->setFixedSize(16, 1);
    row->addWidget(blank, 0, Qt::AlignTop);
  }
  auto* col = new QVBoxLayout();
  col->setSpacing(0);
  col->addWidget(controls::label(info.caption, s.caption, w));
  if (info.detail) {
    auto* detail = controls::small(*info.detail, s.detail, w);
    detail->set_elide(true);
    col->addWidget(detail);
  }
  row->addLayout(col, 1);
  return w;
}

QWidget* separator_row(const UiPalette& p, QWidget* parent) {
  const MenuLineStyle s = menu_line_style(p);
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  const int m = static_cast<int>(s.separator_margin);
  l->setContentsMargins(m, m, m, m);
  auto* rule = new QWidget(w);
  rule->setFixedHeight(1);
  // The line is just the widget's background: auto-fill paints it with the Window colour set
  // below, so no paint event is needed.
  rule->setAutoFillBackground(true);
  QPalette pal = rule->palette();
  pal.setColor(QPalette::Window, qcolor(s.separator));
  rule->setPalette(pal);
  l->addWidget(rule);
  return w;
}

}  // namespace

MenuPanel::MenuPanel(std::vector<MenuEntry> entries, const UiPalette& p, QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)), palette_(p) {
  const MenuPanelStyle s = menu_panel_style(p);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(1, static_cast<int>(s.pad_y) + 1, 1, static_cast<int>(s.pad_y) + 1);
  col->setSpacing(0);
  std::vector<QString> labels;
  // Every entry adds a label, an empty one where it is no item, so that shared[i] below belongs to
  // entries_[i].
  for (const MenuEntry& e : entries_) {
    const auto* item = std::get_if<MenuItem>(&e.kind);
    labels.push_back(item ? QString::fromStdString(item->label) : QString());
  }
  const auto shared = apart::shared(labels);
  for (size_t i = 0; i < entries_.size(); ++i) {
    QWidget* row = std::visit(
        [&](const auto& e) -> QWidget* {
          using T = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<T, MenuItem>) {
            auto* r = new ItemRow(e, shared[i], p, this);
            r->setObjectName(QStringLiteral("menu-item-%1").arg(i));
            return r;
          } else if constexpr (std::is_same_v<T, MenuTitle>) {
            return title_row(e, p, this);
          } else if constexpr (std::is_same_v<T, MenuInfo>) {
            return info_row(e, p, this);
          } else {
            return separator_row(p, this);
          }
        },
        entries_[i].kind);
    // One row for each entry, in the same order. The highlight code casts rows_[i] to ItemRow on
    // the strength of entries_[i], so a row skipped or added here would break that cast.
    rows_.push_back(row);
    col->addWidget(row);
  }
  setMinimumWidth(static_cast<int>(s.min_width));
  setMaximumWidth(static_cast<int>(s.max_width));
  // A long label widens the panel up to its maximum; past that it is cut.
  resize(std::clamp(sizeHint().width(), minimumWidth(), maximumWidth()), sizeHint().height());
  popup::cast_shadow(this, p.light);
}

// Widens or narrows the panel to fit its content again, leaving the height alone. `px` must not
// exceed the maximum width, because std::clamp needs its lower bound to be no greater than its
// upper one.
void MenuPanel::set_min_width(int px) {
  setMinimumWidth(px);
  resize(std::clamp(sizeHint().width(), minimumWidth(), maximumWidth()), height());
}

void MenuPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint_frame(p, rect(), menu_panel_style(palette_).frame);
}

// True only for an item with an action. `index` must be a valid row; callers rule out -1, the
// value for no highlight, before asking.
bool MenuPanel::enabled_item(int index) const {
  const auto* item = std::get_if<MenuItem>(&entries_[static_cast<size_t>(index)].kind);
  return item && item->action;
}

// Steps to the next enabled row, wrapping at both ends; `step` is 1 or -1. With nothing
// highlighted, down starts at the first row and up at the last. With four rows and a separator at
// 2, down from 1 passes over 2 and lands on 3; up from 0 gives (0 - 1 + 4) % 4 = 3. After n tries
// without an enabled row the highlight stays as it was.
void MenuPanel::move_highlight(int step) {
  const int n = static_cast<int>(entries_.size());
  if (n == 0) return;
  int at = highlighted_;
  for (int tries = 0; tries < n; ++tries) {
    at = at < 0 ? (step > 0 ? 0 : n - 1) : (at + step + n) % n;
    if (enabled_item(at)) {
      if (highlighted_ >= 0)
        static_cast<ItemRow*>(rows_[static_cast<size_t>(highlighted_)])
            ->set_keyboard_highlight(false);
      highlighted_ = at;
      static_cast<ItemRow*>(rows_[static_cast<size_t>(at)])->set_keyboard_highlight(true);
      return;
    }
  }
}

// Returns false when there is nothing to run. No member is touched after run(), since the action
// may have closed the menu by then.
bool MenuPanel::activate_highlighted() {
  if (highlighted_ < 0 || !enabled_item(highlighted_)) return false;
  static_cast<ItemRow*>(rows_[static_cast<size_t>(highlighted_)])->run();
  return true;
}

MenuPanel* menu_panel(std::vector<MenuEntry> entries, const UiPalette& p, QWidget* parent) {
  return new MenuPanel(std::move(entries), p, parent);
}

MenuPopup::MenuPopup(std::vector<MenuEntry> entries, const UiPalette& p, QWidget* window, QPoint at)
    : QWidget(window) {
  // Every action closes the menu after it ran.
  for (MenuEntry& e : entries) {
    // Items without an action are left alone: wrapping them would give them one, and their rows
    // would no longer appear disabled.
    if (auto* item = std::get_if<MenuItem>(&e.kind); item && item->action) {
      Action inner = item->action;
      // Guards against the action being run after the popup is gone: closing is then skipped and
      // the inner action still runs.
      QPointer<MenuPopup> self(this);
      item->action = action([inner, self] {
        // The menu is already hidden and its closed callback has run when the inner action starts.
        // Deletion waits for the event loop, so the row that began this call still exists.
        if (self) self->close_menu();
        (*inner)();
      });
    }
  }
  panel_ = new MenuPanel(std::move(entries), p, this);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(panel_);
  resize(panel_->size());
  // Keys reach keyPressEvent only while the popup has the focus, which it takes at the end of the
  // constructor.
  setFocusPolicy(Qt::StrongFocus);
  popup::place(this, at);
  outside_ = new popup::OutsidePress(this, [this](QMouseEvent*, QWidget*) {
    close_menu();
    return false;  // the press still reaches what it was aimed at
  });
  show();
  raise();
  setFocus(Qt::PopupFocusReason);
}

MenuPopup::~MenuPopup() = default;

// Escape, a press outside and a chosen item all end here, and one may follow another. The flag is
// set before the callback, so on_closed_ runs at most once even if it calls close_menu again.
void MenuPopup::close_menu() {
  if (closing_) return;
  closing_ = true;
  hide();
  if (on_closed_) on_closed_();
  // Not a direct delete, because a row or the key handler of this very popup may still be on the
  // call stack.
  deleteLater();
}

void MenuPopup::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape: close_menu(); break;
    case Qt::Key_Down: panel_->move_highlight(1); break;
    case Qt::Key_Up: panel_->move_highlight(-1); break;
    case Qt::Key_Return:
    // Return and Enter are accepted even with nothing highlighted, so they do not pass through to
    // the window behind.
    case Qt::Key_Enter: panel_->activate_highlighted(); break;
    default: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}

}  // namespace menu
}  // namespace tarnwick::ui
