// The font chooser: the two select fields of the Font & cursor page, their floating menu with
// the search field and a virtual list of the installed families, and the one scan of the
// installed fonts per run, kept in `fonts::Catalog` for every later menu and dialog.

#include "terminal/settings/font_menu.hpp"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "terminal/dialogs/modal.hpp"
#include "terminal/fonts/term_font.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"
#include "terminal/ui/virtual_list.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;

namespace font {

namespace {

// Goes through QString because the text is UTF-8: lowering it byte by byte would miss letters
// outside ASCII.
std::string lowered(std::string s) { return QString::fromStdString(s).toLower().toStdString(); }

}  // namespace

// Builds the rows of one menu in the order of `installed`. The query is trimmed and both sides are
// lowered before a substring search, so "  MONO " becomes "mono" and finds "DejaVu Sans Mono". An
// empty or blank query keeps every candidate.
std::vector<Choice> choices(bool chinese, const std::string& query,
                            const std::vector<fonts::FontInfo>& installed) {
  const std::string q = lowered(QString::fromStdString(query).trimmed().toStdString());
  auto matches = [&q](const std::string& text) {
    return q.empty() || lowered(text).find(q) != std::string::npos;
  };
  std::vector<Choice> out;
  if (chinese) {
    const std::string system = str(K::settings_font_system);
    // The system row comes first and carries an empty value, which is how the settings store that
    // choice. It is filtered by its translated label like the others. The tag given here is only a
    // filler, as `tagged` is false.
    if (matches(system)) out.push_back({"", system, false, K::settings_font_bundled});
    for (const auto& f : installed)
      if (f.cjk && matches(f.name))
        out.push_back({f.name, f.name, false, K::settings_font_bundled});
    return out;
  }
  for (const auto& f : installed) {
    if (!matches(f.name)) continue;
    Choice c{f.name, f.name, false, K::settings_font_bundled};
    // The fallback family is tested first, so it keeps the bundled tag that `c` starts with
    // whatever its `mono` flag says. Other families are tagged only when they are not monospaced;
    // a plain monospaced one shows no tag.
    if (f.name == fonts::kFallbackFamily) {
      c.tagged = true;
    } else if (!f.mono) {
      c.tagged = true;
      c.tag = K::settings_font_not_mono;
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace font

namespace {

// The field of a select: the current label cut with an ellipsis, and a chevron.
class FontField : public QWidget {
 public:
  FontField(FontMenu kind, std::string label, bool open, std::function<void()> click)
      : label_(std::move(label)), open_(open), click_(std::move(click)) {
    setObjectName(QStringLiteral("font-select%1").arg(static_cast<int>(kind)));
    setFixedSize(300, 28);
    setCursor(Qt::PointingHandCursor);
  }
  const std::string& label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::qcolor(open_ ? pal().text_secondary : pal().border_strong), 1));
    p.setBrush(ui::qcolor(pal().panel));
    // The half-pixel inset puts the 1 px pen on whole pixels; on the bare rectangle the
    // antialiased line would be smeared and partly cut at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const QRectF chevron(width() - 10 - 14, 0, 14, height());
    ui::controls::paint_icon(p, chevron, ui::controls::icon_path("chevron"), pal().text_muted, 14);
    const QFont f = ui::text_font(ui::TextKind::Label);
    p.setFont(f);
    p.setPen(ui::qcolor(pal().text));
    // At the fixed width of 300 the chevron starts at 276, so the text gets 260 px, from 10 to
    // 270, and stays 6 px clear of the icon.
    const QRectF text(10, 0, chevron.left() - 16, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               QFontMetrics(f).elidedText(QString::fromStdString(label_), Qt::ElideRight,
                                          static_cast<int>(text.width())));
  }
  // Accepting the press keeps it from going on to the parent and makes this widget the one that
  // receives the release.
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The click counts on release and only inside the field, so dragging off before letting go
    // cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && click_)
      click_();
  }

 private:
  std::string label_;
  bool open_;
  std::function<void()> click_;
};

// One row of a menu: hover background, label, tag, and the check of the current value.
class FontRow : public QWidget {
 public:
  FontRow(std::size_t index, font::Choice choice, bool current, std::function<void()> pick,
          QWidget* parent)
      : QWidget(parent), choice_(std::move(choice)), current_(current), pick_(std::move(pick)) {
    setObjectName(QStringLiteral("font-item%1").arg(index));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
  }
  const font::Choice& choice() const { return choice_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
      p.setPen(Qt::NoPen);
      p.setBrush(ui::qcolor(pal().hover));
      p.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 4, 4);
    }
    // `right` is the edge the label and tag must stay within. In a row 298 px wide it starts at
    // 286; the check of the current value takes 272 to 286 and moves it to 264, which leaves 252
    // px for a label without a tag.
    qreal right = width() - 12;
    if (current_) {
      const QRectF check(right - 14, 0, 14, height());
      ui::controls::paint_icon(p, check, ui::controls::icon_path("check"), pal().text_secondary,
                               14);
      right = check.left() - 8;
    }
    const QFont f = ui::text_font(ui::TextKind::Label);
    const QFont small = ui::text_font(ui::TextKind::Small);
    const QString tag = choice_.tagged ? QString::fromStdString(str(choice_.tag)) : QString();
    const int tag_width = tag.isEmpty() ? 0 : QFontMetrics(small).horizontalAdvance(tag) + 8;
    // The floor of 20 px keeps the width positive when a long translated tag uses up the row.
    const qreal label_width = std::max<qreal>(right - 12 - tag_width, 20);
    const QString label = QFontMetrics(f).elidedText(QString::fromStdString(choice_.label),
                                                     Qt::ElideRight, static_cast<int>(label_width));
    p.setFont(f);
    p.setPen(ui::qcolor(pal().text));
    p.drawText(QRectF(12, 0, label_width, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
    if (!tag.isEmpty()) {
      p.setFont(small);
      p.setPen(ui::qcolor(pal().text_muted));
      // The tag follows the label's drawn text, measured after the cut, and not the end of the
      // label's column, so short names have their tag close by.
      p.drawText(QRectF(12 + QFontMetrics(f).horizontalAdvance(label) + 8, 0, tag_width, height()),
                 Qt::AlignVCenter | Qt::AlignLeft, tag);
    }
  }
  // The background depends on underMouse(), so entering and leaving must both repaint the row.
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && pick_) pick_();
  }

 private:
  font::Choice choice_;
  bool current_;
  std::function<void()> pick_;
};

}  // namespace

// The click does not open the panel itself: it changes font_menu_ through toggle_font_menu. A
// field built while font_menu_ names its kind then schedules the panel, so the menu comes back
// with a rebuilt page and hangs from the new field.
QWidget* SettingsDialog::font_select(FontMenu kind, const std::string& label) {
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto* field = new FontField(kind, label, font_menu_ == kind, [weak, kind] {
    if (auto d = weak.lock()) d->toggle_font_menu(kind);
  });
  if (font_menu_ == kind) {
    // The panel's position is taken from the field's place in the window, so opening waits until
    // the page is placed. The field may be deleted before that, which the QPointer detects.
    QPointer<QWidget> held = field;
    after_placing([weak, held, kind] {
      auto d = weak.lock();
      if (d && held) d->open_font_panel(held, kind);
    });
  }
  return field;
}

// Opens the menu of `kind`, moves from the other menu to it, or closes it when it is already open.
// A press on the field of an open menu is also a press outside the panel: that press closes the
// menu first, and the release then arrives here with font_menu_ at None. may_reopen() stops this
// second half of the click from opening it again.
void SettingsDialog::toggle_font_menu(FontMenu kind) {
  const bool recent = !may_reopen();
  bool open = false;
  if (font_menu_ == FontMenu::None) {
    open = !recent;
  } else if (font_menu_ != kind) {
    open = !recent;
  }
  if (!open) {
    font_menu_ = FontMenu::None;
    changed();
    return;
  }
  font_menu_ = kind;
  if (font_filter_) {
    // The search starts empty for each opening. Signals are blocked so that clearing the box
    // triggers no handler of its own before the changed() below.
    const bool was = font_filter_->blockSignals(true);
    font_filter_->clear();
    font_filter_->blockSignals(was);
  }
  // Scans only when this dialog has no list and no scan is running, so opening the other menu
  // meanwhile waits for the same result. A list already in the catalog, left by an earlier dialog
  // for instance, is taken over without a scan.
  if (!installed_fonts_ && !font_task_) {
    if (auto known = catalog().fonts()) {
      installed_fonts_ = std::move(known);
    } else {
      load_fonts();
    }
  }
  changed();
}

void SettingsDialog::load_fonts() {
  static std::uint64_t tasks = 0;
  // Numbers start at 1, which leaves 0 in font_task_ to mean that no scan is running. The counter
  // is a plain static shared by all dialogs, so this must stay on one thread.
  const std::uint64_t task = ++tasks;
  // Stored before the scan starts, because a scan_fonts that calls `done` at once must already
  // find its own number here.
  font_task_ = task;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto done = [weak, task](std::vector<fonts::FontInfo> list) {
    // A dialog closed meanwhile takes the scan with it: the next menu scans again.
    auto d = weak.lock();
    // A result is also dropped when font_task_ has moved on to another number, so a late scan
    // cannot replace the state of a newer one.
    if (!d || d->font_task_ != task) return;
    d->catalog().set(std::move(list));
    // The list is in place before changed() runs, so a menu rebuilt by it shows the families and
    // not the loading line.
    d->installed_fonts_ = d->catalog().fonts();
    d->font_task_ = 0;
    d->changed();
  };
  // A scan supplied by the environment replaces the background one. It has to deliver its list
  // through `done`, which changes the dialog and so belongs on the GUI thread.
  if (env_.scan_fonts) return env_.scan_fonts(std::move(done));
  auto* watcher = new QFutureWatcher<std::vector<fonts::FontInfo>>();
  // The application object is the context, so the result is handled on the GUI thread although the
  // scan ran in the pool. The watcher has no parent and outlives a closed dialog; it deletes
  // itself once the result is delivered. Connecting before setFuture makes sure that a scan which
  // ends quickly is not missed.
  QObject::connect(watcher, &QFutureWatcherBase::finished, QCoreApplication::instance(),
                   [watcher, done = std::move(done)] {
                     done(watcher->result());
                     watcher->deleteLater();
                   });
  watcher->setFuture(QtConcurrent::run([] { return fonts::scan(fonts::TextSystem::shared()); }));
}

fonts::Catalog& SettingsDialog::catalog() const {
  return env_.font_catalog ? *env_.font_catalog : fonts::Catalog::global();
}

void SettingsDialog::drop_font_panel() {
  if (!font_panel_) return;
  font_panel_->hide();
  font_panel_->deleteLater();
  font_panel_ = nullptr;
  // The search box is one widget reused by every panel. It must move to parking_ before the
  // deferred deletion happens, or it would be deleted along with the panel as its child.
  if (font_filter_) font_filter_->setParent(parking_.get());
}

void SettingsDialog::open_font_panel(QWidget* field, FontMenu kind) {
  // The old panel goes first, which also frees the search box to be put into the new one.
  drop_font_panel();
  QWidget* window = field->window();
  // As a child of the window and not of the page, the panel is not clipped at the page's edges.
  auto* panel = new QWidget(window);
  panel->setObjectName(QStringLiteral("font-menu"));
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setStyleSheet(QStringLiteral("#font-menu{background:%1;border:1px solid %2;"
                                      "border-radius:8px;}")
                           .arg(ui::qcolor(pal().surface).name(), ui::qcolor(pal().border).name()));
  panel->setFixedWidth(300);
  auto* col = new QVBoxLayout(panel);
  // The 1 px margins keep the contents off the panel's border.
  col->setContentsMargins(1, 1, 1, 6);
  col->setSpacing(4);

  auto* search = new QWidget;
  search->setObjectName(QStringLiteral("font-search-line"));
  search->setFixedHeight(28);
  auto* sl = new QHBoxLayout(search);
  sl->setContentsMargins(10, 0, 10, 0);
  sl->setSpacing(6);
  sl->addWidget(ui::controls::svg_icon(ui::controls::icon_path("search"), pal().text_muted, 14));
  font_filter_->setParent(search);
  font_filter_->setFrame(false);
  // The text colour goes in the style sheet: a palette set on the box is not kept across the
  // style sheet's repolish, so a theme applied meanwhile would not reach it.
  font_filter_->setStyleSheet(QStringLiteral("background:transparent;border:none;color:%1;")
                                  .arg(ui::qcolor(pal().text).name()));
  sl->addWidget(font_filter_, 1);
  // setParent hides a widget, so the box has to be shown again after each move.
  font_filter_->show();
  col->addWidget(search);
  auto* rule = new QWidget;
  rule->setFixedHeight(1);
  rule->setAttribute(Qt::WA_StyledBackground);
  rule->setStyleSheet(QStringLiteral("background:%1;").arg(ui::qcolor(pal().border).name()));
  col->addWidget(rule);

  const bool chinese = kind == FontMenu::Chinese;
  if (!installed_fonts_) {
    auto* t = ui::controls::small(str(K::settings_font_loading), pal().text_muted);
    t->setObjectName(QStringLiteral("font-loading"));
    t->setContentsMargins(12, 6, 12, 6);
    col->addWidget(t);
  } else {
    // Shared with the row factory below, which can run after this function has returned. The rows
    // are a snapshot: the filter text is read here, and a new query needs a new panel.
    auto rows = std::make_shared<std::vector<font::Choice>>(
        font::choices(chinese, font_filter_->text().toStdString(), *installed_fonts_));
    if (rows->empty()) {
      auto* t = ui::controls::small(str(K::settings_font_none_found), pal().text_muted);
      t->setObjectName(QStringLiteral("font-none"));
      t->setContentsMargins(12, 6, 12, 6);
      col->addWidget(t);
    } else {
      auto* list = new ui::VirtualList(font::kRowHeight);
      list->setObjectName(QStringLiteral("font-list"));
      list->set_max_height(font::kListMaxHeight);
      // Rows are compared by value, not by label: an empty cjk name checks the system row. When
      // the stored font is not installed, no row is checked.
      const std::string current =
          chinese ? working_.terminal.font.cjk : working_.terminal.font.family;
      std::weak_ptr<SettingsDialog> weak = weak_from_this();
      list->set_rows(rows->size(), [rows, current, chinese, weak](std::size_t i, QWidget* parent) {
        const font::Choice& c = (*rows)[i];
        // The value is captured as a copy, so the pick does not depend on the row list. It writes
        // the font, closes the menu, notes the time as an outside press does, and calls changed()
        // last, when all of that state is settled.
        return new FontRow(
            i, c, c.value == current,
            [weak, chinese, value = c.value] {
              auto d = weak.lock();
              if (!d) return;
              (chinese ? d->working_.terminal.font.cjk : d->working_.terminal.font.family) = value;
              d->font_menu_ = FontMenu::None;
              d->popup_closed_at_ = d->now();
              d->changed();
            },
            parent);
      });
      col->addWidget(list);
    }
  }
  // The panel takes its final size from its contents before it is placed.
  panel->adjustSize();
  ui::popup::cast_shadow(panel, pal().light);
  // The offset is the field's height of 28 plus a gap of 4.
  ui::popup::place(panel, field->mapTo(window, QPoint(0, 32)));
  panel->show();
  panel->raise();
  font_panel_ = panel;
  dialogs::focus(font_filter_);
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  // The panel stands in the window, outside the modal layer that hands Escape to the dialog.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
  // The shortcut must work while the focus is in the search box, a child of the panel. Being owned
  // by the panel, it disappears with it.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(escape, &QShortcut::activated, panel, [weak] {
    if (auto d = weak.lock()) d->escape();
  });
  // A press anywhere outside closes the menu; the click that follows within 300 ms opens none.
  new ui::popup::OutsidePress(panel, [weak](QMouseEvent*, QWidget*) {
    auto d = weak.lock();
    // Once the menu is closed, further presses must not renew the closing time or queue another
    // rebuild.
    if (!d || d->font_menu_ == FontMenu::None) return false;
    d->font_menu_ = FontMenu::None;
    d->popup_closed_at_ = d->now();
    // The rebuild waits for the event loop, since changed() may replace the very widgets this
    // press is still on its way to. With parking_ as the context, the call is dropped if that
    // object is destroyed first.
    QTimer::singleShot(0, d->parking_.get(), [weak] {
      if (auto d = weak.lock()) d->changed();
    });
    return false;
  });
}

}  // namespace tarnwick::settings
