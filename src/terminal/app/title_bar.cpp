#include "terminal/app/title_bar.hpp"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>
#include <optional>

#include "i18n/i18n.hpp"
#include "terminal/app/app_icon.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/assets.hpp"
#include "terminal/app/chrome_widgets.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tab_row.hpp"
#include "terminal/ui/tip.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

using chrome::Button;

using Key = i18n::Key;

std::string msg(Key k) { return std::string(i18n::t(k)); }

// Runs `fn` with the shell when it still exists.
template <class F>
std::function<void()> with_shell(std::weak_ptr<Shell> weak, F fn) {
  return [weak = std::move(weak), fn = std::move(fn)] {
    if (auto s = weak.lock()) fn(*s);
  };
}

// The background of the active tab: the raised panel over an opaque window, else the selected
// colour, so the tab stays visible over a see-through window.
theme::Color tab_active_bg(const theme::UiPalette& p) {
  return p.window.a() == 255 ? p.panel : p.active;
}

void clear_layout(QHBoxLayout* row) {
  while (auto* item = row->takeAt(0)) {
    if (auto* w = item->widget()) w->deleteLater();
    delete item;
  }
}

QLabel* label(const std::string& text, theme::Color color, int px, QWidget* parent) {
  auto* l = new QLabel(QString::fromStdString(text), parent);
  QFont f = l->font();
  f.setPixelSize(px);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, ui::qcolor(color));
  l->setPalette(pal);
  return l;
}

// A workspace's tab: machine dots, its name (or the name editor), and a close button that only
// the active tab shows.
class WorkspaceTab : public ui::motion::Fade {
 public:
  WorkspaceTab(std::weak_ptr<Shell> shell, WindowId win, std::size_t index, QWidget* parent)
      : Fade(std::nullopt, chrome::palette().hover, 8, parent),
        shell_(std::move(shell)),
        win_(win),
        index_(index) {
    setObjectName(QString("ws-%1").arg(index));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(34);
    // Activating the workspace gives the keys to its shown tab: typing goes on there at once.
    connect(this, &Fade::clicked, this, [this] {
      if (auto s = shell_.lock()) s->flows().activate_workspace(*s, win_, index_);
    });
  }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return Fade::mouseDoubleClickEvent(e);
    if (auto s = shell_.lock()) s->flows().rename_workspace(*s, win_, index_);
    e->accept();
  }

 public:
  // The name, cut to the width the bar leaves the tab; the tab, which takes the pointer for it,
  // carries its whole as the tooltip while it is cut.
  void set_title(ui::controls::Text* title) {
    title_ = title;
    sync_tip();
  }
  void set_close(QWidget* close) { close_ = close; }

  // An inactive tab keeps the room of its hidden close button while the bar has room for it, so
  // tabs do not shift when one is chosen; in a short bar it gives that room up, to its name,
  // before the bar squeezes every tab and the Connections tab below what they need.
  QSize sizeHint() const override {
    QSize s = Fade::sizeHint();
    if (hidden_close() && !close_->sizePolicy().retainSizeWhenHidden()) s.rwidth() += close_room();
    return s;
  }
  QSize minimumSizeHint() const override {
    QSize s = Fade::minimumSizeHint();
    if (hidden_close() && close_->sizePolicy().retainSizeWhenHidden())
      s.rwidth() = std::max(0, s.width() - close_room());
    return s;
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    Fade::resizeEvent(e);
    if (hidden_close()) {
      const bool room = width() >= sizeHint().width();
      QSizePolicy policy = close_->sizePolicy();
      if (policy.retainSizeWhenHidden() != room) {
        policy.setRetainSizeWhenHidden(room);
        close_->setSizePolicy(policy);
        // A hidden widget's new policy tells no layout: this one lays the name out again.
        layout()->invalidate();
        layout()->activate();
      }
    }
    sync_tip();
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) sync_tip();
    return Fade::event(e);
  }

 private:
  bool hidden_close() const { return close_ && close_->isHidden() && layout(); }
  int close_room() const { return close_->width() + layout()->spacing(); }
  void sync_tip() {
    if (title_) ui::fit::tip(*this, QString::fromStdString(title_->text()), title_->elided());
  }

  QPointer<ui::controls::Text> title_;
  QPointer<QWidget> close_;
  std::weak_ptr<Shell> shell_;
  WindowId win_;
  std::size_t index_;
};

// The name editor of a workspace tab. Enter (with or without a modifier) and the loss of the
// focus keep what was typed, Escape drops it; it reports once, then the bar is rebuilt without it.
class RenameEdit : public QLineEdit {
 public:
  RenameEdit(std::weak_ptr<Shell> shell, WindowId win, const Renaming& r, QWidget* parent)
      : QLineEdit(QString::fromStdString(r.text), parent),
        shell_(std::move(shell)),
        win_(win),
        serial_(r.serial) {
    setObjectName("ws-rename");
    setFixedSize(150, 24);
    // What was typed survives a rebuild of the bar while the edit goes on.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
      auto s = shell_.lock();
      Win* w = s ? s->find(win_) : nullptr;
      if (w && w->renaming && w->renaming->serial == serial_)
        w->renaming->text = text.toStdString();
    });
  }
  // The bar is being rebuilt: this editor goes, and its loss of focus ends nothing.
  void retire() { done_ = true; }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return finish(true, e);
    if (e->key() == Qt::Key_Escape) return finish(false, e);
    QLineEdit::keyPressEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    // The editor's own context menu takes the focus for a moment; that ends nothing.
    if (e->reason() == Qt::PopupFocusReason) return;
    finish(true, nullptr);
  }

 private:
  void finish(bool commit, QKeyEvent* e) {
    if (e) e->accept();
    if (done_) return;
    done_ = true;
    const std::string text = this->text().toStdString();
    if (auto s = shell_.lock()) s->flows().end_rename(*s, win_, serial_, text, commit);
  }

  std::weak_ptr<Shell> shell_;
  WindowId win_;
  std::uint64_t serial_;
  bool done_ = false;
};

// The workspace tabs of the bar, laid as every tab row is (ui::tab_row): the active tab keeps
// its name, the others enough of theirs to be told apart; tabs past the row's end are cut off
// there. A tab only partly in the row is narrowed to the part that shows, so nothing sticks out
// of the bar; one of which too little would show is not shown.
class WorkspaceTabs : public QWidget {
 public:
  static constexpr int GAP = 2;
  static constexpr int LEAST_SHOWN = 24;
  static constexpr int UNCHOSEN_MAX = 220;
  explicit WorkspaceTabs(QWidget* parent) : QWidget(parent) {
    setObjectName("titlebar-tabs");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(title::BAR_H);
  }
  void add(WorkspaceTab* tab, ui::controls::Text* title, bool active) {
    if (active) chosen_ = tabs_.size();
    tabs_.push_back({tab, title});
  }
  // Once every tab is in: each name is cut keeping what tells it from the others.
  void tell_apart() {
    std::vector<QString> names;
    for (const Entry& e : tabs_)
      names.push_back(e.title ? QString::fromStdString(e.title->text()) : QString());
    const auto shared = ui::apart::shared(names);
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
      tabs_[i].shared = shared[i];
      if (tabs_[i].title) tabs_[i].title->set_apart(shared[i], i == chosen_);
    }
  }
  QSize sizeHint() const override {
    int w = 0;
    for (const auto& want : wants()) w += static_cast<int>(std::ceil(want.whole)) + GAP;
    return QSize(std::max(w - GAP, 0), title::BAR_H);
  }
  QSize minimumSizeHint() const override { return QSize(0, title::BAR_H); }

 protected:
  void resizeEvent(QResizeEvent*) override { place(); }
  void showEvent(QShowEvent*) override { place(); }

 private:
  struct Entry {
    QPointer<WorkspaceTab> tab;
    QPointer<ui::controls::Text> title;
    ui::apart::Shared shared;
  };
  std::vector<ui::tab_row::Want> wants() const {
    std::vector<ui::tab_row::Want> out;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
      const Entry& e = tabs_[i];
      if (!e.tab) {
        out.push_back({});
        continue;
      }
      const float hint = static_cast<float>(e.tab->sizeHint().width());
      // Another tab gives its name no more than a bar's share; the chosen one keeps it whole, as
      // every tab row does (a name past the row's cap is cut in its middle).
      const float cap = i == chosen_
                            ? hint - static_cast<float>(e.title ? e.title->sizeHint().width() : 0) +
                                  ui::tab_row::NAME_CAP
                            : float(UNCHOSEN_MAX);
      ui::tab_row::Want w{std::min(hint, cap), hint};
      if (e.title && i != chosen_) {
        // The active tab and the editor of a name being changed keep their width; another
        // tab's name gives up all but its first characters.
        const QFont f = ui::text_font(e.title->kind());
        const QString name = QString::fromStdString(e.title->text());
        w.least = hint - static_cast<float>(e.title->sizeHint().width()) +
                  ui::tab_row::least_name(f, name, e.shared);
      }
      out.push_back(w);
    }
    return out;
  }
  void place() {
    const float room = static_cast<float>(width());
    const auto laid = ui::tab_row::lay(wants(), chosen_, room, GAP);
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
      WorkspaceTab* tab = tabs_[i].tab;
      if (!tab) continue;
      const float left = std::max(laid.x[i], 0.0f);
      const float right = std::min(laid.x[i] + laid.width[i], room);
      const int shown = static_cast<int>(std::floor(right - left));
      const bool whole = right - left >= laid.width[i] - 0.5f;
      if (!whole && shown < LEAST_SHOWN) {
        tab->hide();
        continue;
      }
      const int top = title::BAR_H - tab->height();
      tab->setGeometry(static_cast<int>(std::floor(left)), top, shown, tab->height());
      tab->show();
    }
  }

  std::vector<Entry> tabs_;
  std::optional<std::size_t> chosen_;
};

class Dots : public QWidget {
 public:
  Dots(std::vector<theme::Color> colors, QWidget* parent) : QWidget(parent), colors_(colors) {
    const int n = static_cast<int>(colors_.size());
    setFixedSize(n == 0 ? 0 : n * 6 + (n - 1) * 3, 6);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < colors_.size(); ++i) {
      p.setBrush(ui::qcolor(colors_[i]));
      p.drawEllipse(QRectF(double(i) * 9, 0, 6, 6));
    }
  }

 private:
  std::vector<theme::Color> colors_;
};

std::string bool_key(bool b) { return b ? "1" : "0"; }

}  // namespace

// Without flows that keep names, an ended edit only closes the editor.
void Flows::end_rename(Shell& shell, WindowId win, std::uint64_t, const std::string&, bool) {
  if (auto* w = shell.find(win)) w->renaming.reset();
  shell.notify();
}

namespace title {
ItemColors item_colors() {
  const auto& look = ui::look::current();
  const auto& p = *look.palette;
  using config::settings::IconColor;
  const auto& ic = look.icon_colors;
  const bool custom = ic.mode == IconColor::Custom && ic.custom.has_value();
  ItemColors c;
  c.ordinary = ic.mode == IconColor::Gray ? p.text_secondary : custom ? *ic.custom : p.text;
  c.lit = custom ? *ic.custom : p.text;
  c.off = p.text_muted;
  return c;
}
}  // namespace title

// ---- title items ----

TitleItems::TitleItems(std::weak_ptr<Shell> shell, bool mini, QWidget* parent)
    : QWidget(parent), shell_(std::move(shell)), mini_(mini), row_(new QHBoxLayout(this)) {
  setObjectName(mini ? "mini-title-items" : "title-items");
  row_->setContentsMargins(mini ? 0 : 6, 0, mini ? 0 : 6, 0);
  row_->setSpacing(mini ? 0 : 2);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TitleItems::sync(Shell& shell, const Win& win) {
  win_ = win.id;
  const auto keys = shell.title_items(mini_);
  const auto& rail = shell.settings().rail;
  const bool unlocked =
      shell.services().vault_unlocked() && shell.services().vault_presence() == VaultPresence::Held;
  const auto colors = title::item_colors();
  std::string shown;
  for (const auto& k : keys) shown += k + ",";
  shown += bool_key(rail.show_left) + bool_key(rail.show_right) +
           std::to_string(colors.ordinary.value) + std::to_string(colors.lit.value);
  // Another icon pack or style draws every item again.
  shown += "|" + assets::icon_path("");
  const char* lock_icon = unlocked ? "unlock" : "lock";
  const auto lock_color = unlocked ? colors.lit : colors.off;
  const Key lock_tip = unlocked ? Key::vault_tip_unlocked : Key::vault_tip_locked;
  if (shown == shown_) {
    // The vault locks and unlocks often (each unlock of a prompt, each timeout): only the lock
    // changes then, in place, rather than every item of the bar made again and laid out.
    if (unlocked != unlocked_) {
      unlocked_ = unlocked;
      if (lock_) {
        lock_->set_icon(assets::icon_path(lock_icon), lock_color, 16);
        ui::motion::tip(lock_, msg(lock_tip));
      }
    }
    return;
  }
  shown_ = shown;
  unlocked_ = unlocked;
  keys_ = keys;
  clear_layout(row_);
  lock_ = nullptr;

  const QSize size = mini_ ? QSize(44, 36) : QSize(30, 30);
  const float radius = mini_ ? 0 : 6;
  const auto& p = chrome::palette();
  auto weak = shell_;
  const WindowId id = win.id;
  auto add = [&](const char* element, const char* icon, theme::Color color, Key tip,
                 std::function<void()> click) {
    auto* b = new Button(element, size, radius, p.hover, this);
    b->set_icon(assets::icon_path(icon), color, 16);
    ui::motion::tip(b, msg(tip));
    b->on_click(std::move(click));
    row_->addWidget(b, 0, Qt::AlignVCenter);
    return b;
  };
  for (const auto& key : keys) {
    if (key == "mode") {
      if (mini_) {
        add("mini-workbench", "workbench", colors.ordinary, Key::mini_workbench_tip,
            with_shell(weak, [](Shell& s) { s.set_mode(config::settings::UiMode::Workbench); }));
      } else {
        add("to-mini", "mini", colors.ordinary, Key::titlebar_mini_tip,
            with_shell(weak, [](Shell& s) { s.set_mode(config::settings::UiMode::Mini); }));
      }
    } else if (key == "settings") {
      add("settings", "nut", colors.ordinary, Key::titlebar_settings,
          with_shell(weak, [id](Shell& s) { s.flows().open_settings(s, id, 0); }));
    } else if (key == "search") {
      add("title-search", "search", colors.ordinary, Key::titlebar_quick_connect,
          with_shell(weak, [id](Shell& s) { s.services().open_quick_connect(s, id); }));
    } else if (key == "rail-left") {
      add("rail-left", "panel-left", rail.show_left ? colors.lit : colors.off,
          Key::cmd_app_toggle_left_rail,
          with_shell(weak, [id](Shell& s) { s.flows().toggle_rail(s, id, true); }));
    } else if (key == "rail-right") {
      add("rail-right", "panel-right", rail.show_right ? colors.lit : colors.off,
          Key::cmd_app_toggle_right_rail,
          with_shell(weak, [id](Shell& s) { s.flows().toggle_rail(s, id, false); }));
    } else if (key == "lock") {
      lock_ = add("vault-lock", lock_icon, lock_color, lock_tip,
                  with_shell(weak, [id](Shell& s) { s.services().toggle_lock(s, id); }));
    } else if (key == "portable") {
      const std::string dir = shell.data_dir().string();
      const std::string tip = i18n::tf(Key::portable_tip, {{"dir", dir}});
      if (mini_) {
        auto* b = new Button("portable-tag", QSize(44, 36), 0, theme::Color{}, this);
        b->set_clickable(false);
        b->setCursor(Qt::ArrowCursor);
        b->set_icon(assets::icon_path("box"), p.text_secondary, 16);
        ui::motion::tip(b, tip);
        row_->addWidget(b, 0, Qt::AlignVCenter);
      } else {
        auto* slot = new QWidget(this);
        slot->setFixedHeight(40);
        auto* lay = new QHBoxLayout(slot);
        lay->setContentsMargins(4, 0, 4, 0);
        auto* pill = label(msg(Key::portable_tag), p.text_secondary, 11, slot);
        pill->setObjectName("portable-tag");
        pill->setFixedHeight(20);
        pill->setContentsMargins(6, 0, 6, 0);
        pill->setAutoFillBackground(true);
        QPalette pp = pill->palette();
        pp.setColor(QPalette::Window, ui::qcolor(p.hover));
        pill->setPalette(pp);
        lay->addWidget(pill, 0, Qt::AlignVCenter);
        ui::motion::tip(slot, tip);
        row_->addWidget(slot, 0, Qt::AlignVCenter);
      }
    }
  }
  adjustSize();
}

void TitleItems::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::RightButton) return QWidget::mousePressEvent(e);
  e->accept();
  if (auto s = shell_.lock()) {
    const QPoint at = mapTo(window(), e->position().toPoint());
    s->open_bars_menu(win_, {float(at.x()), float(at.y())});
  }
}

// ---- the bar ----

TitleBar::TitleBar(std::weak_ptr<Shell> shell, QWidget* parent)
    : QWidget(parent), shell_(std::move(shell)) {
  setObjectName("titlebar");
  setFixedHeight(title::BAR_H);
}

void TitleBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ui::qcolor(chrome::palette().window));
}

void TitleBar::sync(Shell& shell, const Win& win) {
  win_ = win.id;
  // Rebuilt only when what it shows changed, so hover fades and an open name editor survive
  // frames that change nothing here.
  const auto& p = chrome::palette();
  std::string shown =
      std::to_string(win.id) + "|" + bool_key(win.icon_menu) + "|" +
      (win.active ? std::to_string(*win.active) : "-") + "|" +
      (win.renaming
           ? std::to_string(win.renaming->index) + "." + std::to_string(win.renaming->serial)
           : "-") +
      "|" + bool_key(window()->isMaximized()) + "|" + std::to_string(p.window.value) + "|" +
      std::to_string(app_icon::current_serial()) + "|" + assets::icon_path("");
  for (const auto& o : win.workspaces) {
    if (!o.view) continue;
    shown += "|" + o.view->model().title + bool_key(o.view->any_waits());
    for (auto c : o.view->colors()) shown += "," + std::to_string(int(c));
  }
  if (shown != shown_) {
    shown_ = shown;
    rebuild(shell, win);
  }
  if (items_) items_->sync(shell, win);
}

void TitleBar::rebuild(Shell&, const Win& win) {
  for (auto* edit : findChildren<RenameEdit*>()) edit->retire();
  for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child != items_) child->deleteLater();
  }
  delete layout();
  const auto& p = chrome::palette();
  const auto colors = title::item_colors();
  (void)colors;
  auto weak = shell_;
  const WindowId id = win.id;

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 0, 0, 0);
  row->setSpacing(2);

  // Left part: icon, Connections, workspace tabs, +, drag area.
  auto* left = new QWidget(this);
  left->setObjectName("titlebar-left");
  left->setMinimumWidth(0);
  left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* lrow = new QHBoxLayout(left);
  lrow->setContentsMargins(0, 0, 0, 0);
  lrow->setSpacing(2);

  auto* slot = new QWidget(left);
  slot->setFixedSize(36, 40);
  auto* icon = new Button("app-icon", QSize(30, 30), 6, p.hover, slot);
  icon->move(3, 5);
  icon->set_active(win.icon_menu ? std::optional(p.active) : std::nullopt);
  if (auto img = app_icon::title_bar(); !img.isNull()) icon->set_picture(img, 20);
  if (!win.icon_menu) ui::motion::tip(icon, msg(Key::appmenu_tip));
  icon->on_click(with_shell(weak, [id](Shell& s) { s.toggle_icon_menu(id); }));
  lrow->addWidget(slot, 0, Qt::AlignBottom);

  const theme::Color active_bg = tab_active_bg(p);
  auto* center = new ui::motion::Fade(std::nullopt, p.hover, 8, left);
  center->setObjectName("center-tab");
  center->setCursor(Qt::PointingHandCursor);
  center->setFixedHeight(34);
  const bool center_active = !win.active.has_value();
  if (center_active) center->set_colors(active_bg, active_bg);
  {
    auto* crow = new QHBoxLayout(center);
    crow->setContentsMargins(10, 0, 12, 0);
    crow->setSpacing(7);
    auto* ic = new Button("center-tab-icon", QSize(16, 16), 0, theme::Color{}, center);
    ic->set_clickable(false);
    ic->setAttribute(Qt::WA_TransparentForMouseEvents);
    ic->set_icon(assets::icon_path("server"), center_active ? p.text : p.text_muted, 16);
    crow->addWidget(ic);
    auto* l = label(msg(Key::titlebar_connection_center), center_active ? p.text : p.text_secondary,
                    13, center);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    crow->addWidget(l);
  }
  QObject::connect(center, &ui::motion::Fade::clicked, center, with_shell(weak, [id](Shell& s) {
                     s.flows().activate_workspace(s, id, std::nullopt);
                   }));
  lrow->addWidget(center, 0, Qt::AlignBottom);

  auto* tabs = new WorkspaceTabs(left);
  for (std::size_t i = 0; i < win.workspaces.size(); ++i) {
    const auto* view = win.workspaces[i].view.get();
    if (!view) continue;
    const bool active = win.active == i;
    auto* tab = new WorkspaceTab(shell_, id, i, tabs);
    ui::controls::Text* title = nullptr;
    if (active) tab->set_colors(active_bg, active_bg);
    auto* trow = new QHBoxLayout(tab);
    trow->setContentsMargins(12, 0, 8, 0);
    trow->setSpacing(8);
    std::vector<theme::Color> dots;
    for (auto c : view->colors()) {
      if (dots.size() == 3) break;
      dots.push_back(p.slot(20 + static_cast<std::size_t>(c)));
    }
    if (!dots.empty()) trow->addWidget(new Dots(dots, tab));
    if (win.renaming && win.renaming->index == i) {
      auto* edit = new RenameEdit(shell_, id, *win.renaming, tab);
      trow->addWidget(edit);
      edit->selectAll();
      edit->setFocus(Qt::OtherFocusReason);
    } else {
      auto* l = ui::controls::label(view->model().title, active ? p.text : p.text_secondary, tab);
      l->setObjectName(QStringLiteral("ws-title"));
      l->set_elide(true);
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
      trow->addWidget(l, 1);
      tab->set_title(l);
      title = l;
    }
    if (view->any_waits()) {
      // One of its tabs holds a question back until it is shown: the way to it starts here.
      auto* waits = new Dots({p.accent}, tab);
      waits->setObjectName(QStringLiteral("ws-waits"));
      ui::motion::tip(waits, msg(Key::pane_question_waits));
      trow->addWidget(waits, 0, Qt::AlignVCenter);
    }
    auto* close = new Button("ws-close-" + std::to_string(i), QSize(18, 18), 4, p.active, tab);
    close->set_icon(assets::icon_path("x"), p.text_muted, 14);
    close->on_click(
        with_shell(weak, [id, i](Shell& s) { s.flows().request_close_workspace(s, id, i); }));
    // Inactive tabs keep the button's room so tabs do not shift when selected.
    QSizePolicy keep = close->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    close->setSizePolicy(keep);
    close->setVisible(active);
    trow->addWidget(close);
    tab->set_close(close);
    tabs->add(tab, title, active);
  }
  tabs->tell_apart();
  lrow->addWidget(tabs, 0, Qt::AlignBottom);

  auto* plus = new Button("new-workspace", QSize(32, 34), 8, p.hover, left);
  plus->set_icon(assets::icon_path("plus"), p.text_muted, 16);
  plus->on_click(
      with_shell(weak, [id](Shell& s) { s.flows().activate_workspace(s, id, std::nullopt); }));
  lrow->addWidget(plus, 0, Qt::AlignBottom);
  lrow->addWidget(new chrome::DragArea("titlebar-drag", left), 1);
  row->addWidget(left, 1);

  if (!items_) items_ = new TitleItems(shell_, false, this);
  row->addWidget(items_, 0, Qt::AlignVCenter);

  auto add_window_button = [&](const char* element, const char* icon, theme::Color hover,
                               std::function<void()> click) {
    auto* b = new Button(element, QSize(44, 40), 0, hover, this);
    // The window buttons keep the built-in drawings whatever pack is chosen.
    b->set_icon(ui::controls::own_icon_path(icon), p.text_muted, 16);
    b->on_click(std::move(click));
    row->addWidget(b, 0, Qt::AlignBottom);
  };
  QPointer<QWidget> top = window();
  add_window_button("min", "min", p.hover, [top] {
    if (top) top->showMinimized();
  });
  add_window_button("max", window()->isMaximized() ? "restore" : "max", p.hover, [top] {
    if (top) chrome::zoom(top);
  });
  add_window_button("close", "x", p.danger, with_shell(weak, [id](Shell& s) {
                      if (s.flows().request_close_window(s, id)) s.remove_window(id);
                    }));
}

}  // namespace tarnwick::app
