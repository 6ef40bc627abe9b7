/*
 * Lays out the editor tab's widgets once, then pulls the tab's state into them each time refresh()
 * runs. Input goes the other way: clicks, keys and menu entries lock the weak tab pointer and call
 * the tab, which holds the text's state and decides what happens. The view keeps little of its
 * own, namely what the Save button was last built as and the encoding menu now open. Keys and
 * presses on the encoding label arrive through one event filter set on the text area, the label
 * and the view itself.
 */
#include "terminal/content/editor/view.hpp"

#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "base/peer_text.hpp"
#include "i18n/i18n.hpp"
#include "terminal/content/editor/editor_tab.hpp"
#include "terminal/content/editor/text_area.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/menu.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::content::editor {

namespace {

namespace c = ui::controls;
using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }
// Asked for anew by every paint and refresh, so a change of look shows at the next one without the
// bands keeping colours.
const ui::UiPalette& look_palette() { return ui::look::current().panel_palette(false); }

// A band of the tab: its background and a one-pixel border on one edge.
class Band : public QWidget {
 public:
  enum Edge { Top, Bottom };
  Band(Edge edge, bool raised, QWidget* parent = nullptr)
      : QWidget(parent), edge_(edge), raised_(raised) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& pal = look_palette();
    if (raised_) p.fillRect(rect(), ui::qcolor(pal.surface));
    // The last pixel row is height() - 1: the 36-pixel toolbar has its bottom border at y = 35,
    // and the status bar its top border at y = 0.
    const int y = edge_ == Top ? 0 : height() - 1;
    p.fillRect(0, y, width(), 1, ui::qcolor(pal.border));
  }

 private:
  Edge edge_;
  bool raised_;
};

// A square or a pill whose background fades in on hover and that holds its content centred.
ui::motion::Fade* hover_box(const char* id, QWidget* parent) {
  const auto& p = look_palette();
  auto* box = new ui::motion::Fade(std::nullopt, p.hover, 6, parent);
  box->setObjectName(QString::fromLatin1(id));
  box->setCursor(Qt::PointingHandCursor);
  return box;
}

}  // namespace

// build() has to come first, since refresh() uses the widgets without checking them. If the tab is
// already gone, refresh() returns early and the widgets stay as built.
EditorView::EditorView(std::weak_ptr<EditorTab> tab, QWidget* parent)
    : QWidget(parent), tab_(std::move(tab)) {
  setObjectName(QStringLiteral("editor"));
  setFocusPolicy(Qt::StrongFocus);
  build();
  refresh();
}

EditorView::~EditorView() {
  // The menu is made over the window, not over this view, so it is ended here by hand. The
  // QPointer is null if it went before.
  if (menu_) menu_->deleteLater();
}

void EditorView::build() {
  const auto& p = look_palette();
  auto t = tab_.lock();
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  toolbar_ = new Band(Band::Bottom, false);
  toolbar_->setFixedHeight(36);
  auto* bar = new QHBoxLayout(toolbar_);
  bar->setContentsMargins(10, 0, 10, 0);
  bar->setSpacing(8);
  file_icon_ = c::svg_icon(c::icon_path("file"), p.text_muted, 14);
  bar->addWidget(file_icon_);
  path_ = c::mono(t ? base::peer_name(t->file().path) : std::string(), p.text_secondary);
  path_->set_elide(true);
  path_->setMinimumWidth(0);
  // With the width hint ignored and no minimum, a long path is shortened to the room left over
  // instead of pushing the window wider.
  path_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar->addWidget(path_, 1);
  auto* wrap = hover_box("editor-wrap", toolbar_);
  wrap->setFixedSize(26, 26);
  auto* wrap_row = new QHBoxLayout(wrap);
  wrap_row->setContentsMargins(6, 6, 6, 6);
  wrap_icon_ = c::svg_icon(c::icon_path("wrap"), p.text, 14);
  wrap_row->addWidget(wrap_icon_);
  ui::motion::tip(wrap, text(Key::editor_wrap));
  QObject::connect(wrap, &ui::motion::Fade::clicked, wrap, [weak = tab_] {
    if (auto t = weak.lock()) t->toggle_wrap();
  });
  wrap_ = wrap;
  bar->addWidget(wrap_);
  // Holds the Save button's place in the row, because refresh() deletes the button and makes
  // another when its label or kind changes.
  save_slot_ = new QWidget(toolbar_);
  auto* slot = new QHBoxLayout(save_slot_);
  slot->setContentsMargins(0, 0, 0, 0);
  bar->addWidget(save_slot_);
  root->addWidget(toolbar_);

  banner_ = new Band(Band::Bottom, true);
  auto* banner_row = new QHBoxLayout(banner_);
  banner_row->setContentsMargins(12, 6, 12, 6);
  banner_text_ = c::small(std::string(), p.danger);
  banner_text_->set_wrap_to_width(true);
  banner_row->addWidget(banner_text_, 1);
  root->addWidget(banner_);

  // The order in which pages are added gives the indexes refresh() switches by, so a new page
  // belongs at the end.
  body_ = new QStackedWidget;
  auto* loading_page = new QWidget;
  auto* loading_row = new QVBoxLayout(loading_page);
  loading_ = c::small(text(Key::editor_loading), p.text_muted);
  loading_row->addWidget(loading_, 0, Qt::AlignCenter);
  body_->addWidget(loading_page);
  area_ = make_text_area(t ? t->file().name : std::string(), nullptr);
  area_->setObjectName(QStringLiteral("editor-text"));
  area_->setFrameShape(QFrame::NoFrame);
  // Agrees with the tab, which starts with wrapping on. refresh() recolours the toggle but does
  // not set this mode.
  area_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  area_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(area_, &QWidget::customContextMenuRequested, area_, [this](const QPoint&) {
    auto t = tab_.lock();
    if (!t || !window()) return;
    // The signal's point is relative to the text area while open_menu() takes window pixels, so
    // the cursor's position is mapped instead.
    const QPoint at = window()->mapFromGlobal(QCursor::pos());
    t->open_menu(float(at.x()), float(at.y()));
  });
  // The filter sees keys before the text area does, which lets Ctrl+S and Ctrl+Y be taken ahead of
  // its own handling.
  area_->installEventFilter(this);
  body_->addWidget(area_);
  body_->addWidget(new QWidget);
  root->addWidget(body_, 1);

  status_ = new Band(Band::Top, false);
  status_->setFixedHeight(24);
  auto* row = new QHBoxLayout(status_);
  row->setContentsMargins(8, 0, 8, 0);
  row->setSpacing(4);
  unsaved_ = c::small(text(Key::editor_unsaved), p.text_muted);
  row->addWidget(unsaved_);
  row->addStretch(1);
  ending_ = c::mono("LF", p.text_muted);
  ending_->setContentsMargins(6, 0, 6, 0);
  row->addWidget(ending_);
  auto* enc = hover_box("editor-encoding", status_);
  auto* enc_row = new QHBoxLayout(enc);
  enc_row->setContentsMargins(6, 2, 6, 2);
  encoding_text_ = c::mono(std::string(), p.text_secondary);
  enc_row->addWidget(encoding_text_);
  ui::motion::tip(enc, text(Key::editor_encoding));
  // The press is caught in eventFilter(), where its position is known and can place the menu.
  enc->installEventFilter(this);
  encoding_ = enc;
  row->addWidget(encoding_);
  root->addWidget(status_);
  // Filtering its own events as well makes Ctrl+S work while the view, not the text area, has the
  // focus.
  installEventFilter(this);
}

QWidget* EditorView::save_button() const { return save_; }

int EditorView::body_page() const { return body_->currentIndex(); }

void EditorView::restyle() {
  auto t = tab_.lock();
  if (!t) return;
  const auto& p = look_palette();
  const auto& look = ui::look::current();
  QFont font(QString::fromStdString(look.font.family));
  // Rounds to the nearest whole pixel and keeps at least 6: 13.5 gives 14, 13.4 gives 13, and 4
  // gives 6.
  font.setPixelSize(std::max(6, int(look.font.size + 0.5f)));
  font.setStyleHint(QFont::Monospace);
  area_->setFont(font);
  // Starts from the area's present palette so that the roles not set here keep their colours.
  QPalette qp = area_->palette();
  qp.setColor(QPalette::Base, ui::qcolor(p.panel));
  qp.setColor(QPalette::Text, ui::qcolor(p.text));
  qp.setColor(QPalette::Highlight, ui::qcolor(p.selection));
  qp.setColor(QPalette::HighlightedText, ui::qcolor(p.text));
  area_->setPalette(qp);
  file_icon_->set(c::icon_path("file"), p.text_muted);
  path_->set_color(p.text_secondary);
}

void EditorView::refresh() {
  auto t = tab_.lock();
  if (!t) return;
  restyle();
  const auto& p = look_palette();

  // Toolbar.
  auto* wrap = static_cast<ui::motion::Fade*>(wrap_);
  wrap->set_colors(t->wrap() ? std::optional<ui::Color>(p.active) : std::nullopt, p.hover);
  wrap_icon_->set(c::icon_path("wrap"), t->wrap() ? p.text : p.text_secondary);
  const std::string label = text(t->saving() ? Key::editor_saving : Key::editor_save);
  const bool primary = t->can_save();
  // Label and kind are fixed when a button is made, so a change in either needs a new one.
  // Otherwise the same widget stays through repeated refreshes.
  if (!save_ || label != save_label_ || primary != save_primary_) {
    delete save_;
    save_ = c::button("editor-save", primary ? ui::Btn::Primary : ui::Btn::Secondary, label, p,
                      save_slot_);
    save_->setFixedHeight(26);
    save_slot_->layout()->addWidget(save_);
    if (!primary) {
      // The dimming is a matter of looks: the button is not disabled, and a click still reaches
      // save_by().
      auto* dim = new QGraphicsOpacityEffect(save_);
      dim->setOpacity(0.5);
      save_->setGraphicsEffect(dim);
    }
    QObject::connect(save_, &ui::motion::Fade::clicked, save_, [weak = tab_] {
      if (auto t = weak.lock()) t->save_by(false, false);
    });
    save_label_ = label;
    save_primary_ = primary;
  }

  // Banner: the first that applies.
  const auto& loaded = t->loaded();
  // A failure hides a notice, and a notice hides the read-only reason. With none of them the line
  // stays empty and the banner is hidden.
  std::optional<std::pair<std::string, ui::Color>> line;
  if (t->state() == State::Failed && t->failure()) {
    line = {{*t->failure(), p.danger}};
  } else if (t->notice()) {
    line = {{*t->notice(), p.danger}};
  } else if (loaded && loaded->read_only == textfile::ReadOnly::Binary) {
    line = {{text(Key::editor_ro_binary), p.text_secondary}};
  } else if (loaded && loaded->read_only == textfile::ReadOnly::Undecodable) {
    line = {{i18n::tf(Key::editor_ro_undecodable, {{"enc", std::string(loaded->encoding->name)}}),
             p.text_secondary}};
  } else if (loaded && loaded->read_only == textfile::ReadOnly::LongLine) {
    // Tells both the length found and the limit: a line of 70000 characters is reported against
    // 65536.
    line = {{i18n::tf(Key::editor_ro_long_line, {{"n", std::to_string(loaded->longest)},
                                                 {"most", std::to_string(kLongestLine)}}),
             p.text_secondary}};
  }
  banner_->setVisible(line.has_value());
  if (line) {
    banner_text_->set_text(line->first);
    banner_text_->set_color(line->second);
  }

  // Body.
  switch (t->state()) {
    case State::Loading: body_->setCurrentIndex(0); break;
    case State::Ready: body_->setCurrentIndex(1); break;
    case State::Failed: body_->setCurrentIndex(2); break;
  }
  loading_->set_color(p.text_muted);

  // Status bar.
  status_->setVisible(loaded.has_value());
  unsaved_->setVisible(t->modified());
  unsaved_->set_color(p.text_muted);
  if (loaded) {
    ending_->set_text(loaded->crlf ? "CRLF" : "LF");
    encoding_text_->set_text(editor::encoding_label(*loaded));
  }
  ending_->set_color(p.text_muted);
  encoding_text_->set_color(p.text_secondary);
  update();
}

void EditorView::open_encoding_menu(QPoint at) {
  auto t = tab_.lock();
  if (!t || !window()) return;
  // The old menu is closed before menu_ is pointed at the new one, after which the view could no
  // longer reach it.
  if (menu_) menu_->close_menu();
  ++menus_opened_;
  const auto& loaded = t->loaded();
  std::vector<ui::MenuEntry> entries;
  entries.push_back(ui::MenuEntry{ui::MenuTitle{text(Key::editor_reopen_with)}});
  std::weak_ptr<EditorTab> weak = t;
  QPointer<EditorView> self = this;
  // Looks menu_ up when an entry is chosen, because the menu does not exist yet while its entries
  // are being made.
  auto closing = [self] {
    if (self && self->menu_) self->menu_->close_menu();
  };
  for (auto label : textfile::menu_labels()) {
    const auto* e = textfile::encoding(label);
    if (!e) continue;
    std::optional<std::string> icon = std::string();
    // Encodings are compared by address, so the mark relies on the lookup giving the same object
    // that the loaded file points to.
    if (loaded && loaded->encoding == e) icon = "check";
    ui::Action act;
    // During a save the reopen entries get an empty action, so this menu cannot replace the text
    // being saved. The check is made once, as the menu opens.
    if (!t->saving()) {
      act = ui::action([weak, e, closing] {
        // The menu goes first, as ask_reopen() may put a question of its own when there are
        // unsaved changes.
        closing();
        if (auto t = weak.lock()) t->ask_reopen(*e);
      });
    }
    entries.push_back(ui::MenuEntry::item(std::string(label), icon, act));
  }
  entries.push_back(ui::MenuEntry{ui::MenuSeparator{}});
  entries.push_back(ui::MenuEntry{ui::MenuTitle{text(Key::editor_save_with)}});
  // A read-only file gets no save actions. Before anything is loaded the entries keep theirs.
  const bool may_save_with = !loaded || !loaded->read_only;
  for (auto label : textfile::menu_labels()) {
    const auto* e = textfile::encoding(label);
    if (!e) continue;
    ui::Action act;
    if (may_save_with) {
      act = ui::action([weak, e, closing] {
        closing();
        if (auto t = weak.lock()) t->save_with(*e);
      });
    }
    entries.push_back(ui::MenuEntry::item(std::string(label), std::nullopt, act));
  }
  menu_ = new ui::menu::MenuPopup(std::move(entries), look_palette(), window(), at);
  // The running number gives each opening its own name, starting at encoding-menu-1, so a menu
  // still closing is not mistaken for the new one.
  menu_->setObjectName(QString::fromStdString("encoding-menu-" + std::to_string(menus_opened_)));
  if (auto* panel = menu_->panel()) panel->setMaximumHeight(480);
  menu_->show();
  menu_->raise();
}

void EditorView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ui::qcolor(look_palette().panel));
}

void EditorView::mousePressEvent(QMouseEvent* e) {
  // Every button is accepted so that a press does not travel on to the parent, though just the
  // right one opens a menu.
  e->accept();
  if (e->button() != Qt::RightButton) return;
  if (auto t = tab_.lock()) {
    const QPoint at = mapTo(window(), e->position().toPoint());
    t->open_menu(float(at.x()), float(at.y()));
  }
}

// Returning true ends the event here. What is not handled below goes on to the watched widget as
// usual.
bool EditorView::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(event);
    const auto mods = k->modifiers();
    // Ctrl+S alone: with Shift or Alt it is the text area's (or a binding's), and Meta is not
    // looked at.
    if ((mods & Qt::ControlModifier) && !(mods & (Qt::ShiftModifier | Qt::AltModifier)) &&
        k->key() == Qt::Key_S) {
      // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead of
      // firing a shortcut. The save waits for that second event, so one press does not save twice.
      k->accept();
      if (type == QEvent::KeyPress) {
        if (auto t = tab_.lock()) t->save_by(false, false);
      }
      return true;
    }
    // Redo is Ctrl+Shift+Z here as the platform has it, and Ctrl+Y as well, as most editors
    // on every platform take it.
    if (watched == area_ &&
        (mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) ==
            Qt::ControlModifier &&
        k->key() == Qt::Key_Y) {
      // In a read-only text the key is still swallowed, but nothing is redone.
      k->accept();
      if (type == QEvent::KeyPress && !area_->isReadOnly()) area_->redo();
      return true;
    }
  }
  if (watched == encoding_ && type == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(event);
    if (m->button() == Qt::LeftButton) {
      // The point is relative to the label and the menu wants window coordinates, hence the
      // mapping.
      open_encoding_menu(encoding_->mapTo(window(), m->position().toPoint()));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tarnwick::content::editor
