/*
 * Shows the first-run steps and turns clicks and typing into calls on the FirstRun model. The
 * constructor builds the lasting parts once, the title bar and the folder field, and hooks
 * render() to the model's change callback. From then on render() swaps the whole page for a new
 * one that page() builds from the model's current step. The folder field is the one widget that
 * moves between pages, so it must leave the old page before that page is deleted. open_window()
 * creates the view, sizes it and shows it.
 */
#include "terminal/first_run_view.hpp"

#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/i18n.hpp"
#include "terminal/app/app_icon.hpp"
#include "terminal/app/assets.hpp"
#include "terminal/app/chrome_widgets.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::first_run {
namespace {

using i18n::Key;
using theme::Color;

// Looked up at each call: Card paints with the palette of that moment, while labels and icons keep
// the colours they were built with until the next render().
const theme::UiPalette& ui_palette() { return *ui::look::current().palette; }

std::string text(Key key) { return std::string(i18n::t(key)); }
// For display only: bytes that are not valid UTF-8 become replacement characters, so the result
// must not be turned back into a path.
std::string shown(const fs::path& p) { return QString::fromStdString(p.string()).toStdString(); }

// A text that wraps within the column.
QLabel* wrapped(const std::string& s, ui::TextKind kind, Color color, int weight = 400) {
  auto* l = new QLabel(QString::fromStdString(s));
  // Qt would otherwise guess the format, and a path or error text that looks like markup would be
  // shown as rich text.
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  l->setFont(ui::text_font(kind, weight));
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, ui::qcolor(color));
  l->setPalette(p);
  l->setMinimumWidth(0);
  return l;
}

void set_opacity(QWidget* w, float opacity) {
  // Full opacity adds no effect, since a graphics effect makes Qt draw the widget off screen first
  // and then blend it.
  if (opacity >= 1.0f) return;
  auto* effect = new QGraphicsOpacityEffect(w);
  effect->setOpacity(opacity);
  w->setGraphicsEffect(effect);
}

// A choice card: icon, title and subtitle, framed; the whole card is the click target.
class Card : public QWidget {
 public:
  // Both flags are fixed for the card's life; a new choice shows because render() builds new
  // cards. `enabled` is the card's own flag, not QWidget's, so a disabled card still receives
  // mouse events and ignores the click itself.
  Card(bool selected, bool enabled, std::function<void()> click)
      : selected_(selected), enabled_(enabled), click_(std::move(click)) {
    setAttribute(Qt::WA_Hover);
    setCursor(enabled_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& p = ui_palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path. Half a pixel of inset makes it cover whole pixels: on a
    // card 100 wide the left edge runs along 0.5 and fills 0 to 1.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A selected card is filled even when disabled; the hover fill is for enabled cards only.
    if (selected_ || (enabled_ && underMouse())) {
      QPainterPath path;
      path.addRoundedRect(r, 10, 10);
      painter.fillPath(path, ui::qcolor(p.hover));
    }
    painter.setPen(QPen(ui::qcolor(selected_ ? p.text_secondary : p.border), 1));
    painter.drawRoundedRect(r, 10, 10);
  }
  // The fill depends on underMouse(), so entering and leaving both have to repaint.
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  // QWidget ignores presses by default, which would pass this one on to the parent widgets.
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The click counts on release and only inside the card, so dragging off before letting go
    // cancels it.
    if (e->button() == Qt::LeftButton && enabled_ && rect().contains(e->position().toPoint()) &&
        click_)
      click_();
  }

 private:
  bool selected_;
  bool enabled_;
  std::function<void()> click_;
};

// The icon of a card or the title bar, drawn from the program's icon assets.
class AssetIcon : public QWidget {
 public:
  AssetIcon(std::string_view name, Color color, float size)
      : path_(app::assets::icon_path(name)), color_(color), size_(size) {
    setFixedSize(int(size), int(size));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    app::chrome::paint_asset(p, QRectF(rect()), path_, color_, size_);
  }

 private:
  std::string path_;
  Color color_;
  float size_;
};

// The content area: one column, 560 wide or the area's width less its padding when narrower,
// centred both ways. The column is placed by hand so that its wrapped texts are measured at the
// width it really gets: a layout that centres it measures them at its width hint instead, and
// a card or tip then gets fewer lines than its text needs and is cut.
class PageArea : public QWidget {
 public:
  // The area becomes the column's Qt parent and deletes it. It has no layout, so place() alone
  // sets the column's geometry.
  explicit PageArea(QWidget* column) : column_(column) { column_->setParent(this); }
  QSize sizeHint() const override {
    return {kWidth + 2 * kPadding, column_->heightForWidth(kWidth) + 2 * kPadding};
  }
  // Lets the outer layout make the area smaller than its hint; place() then narrows the column.
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void resizeEvent(QResizeEvent*) override { place(); }
  bool event(QEvent* e) override {
    // Qt posts this when the column's size needs change. With no layout here to answer it, the
    // column would keep its old height.
    if (e->type() == QEvent::LayoutRequest) place();
    return QWidget::event(e);
  }

 private:
  static constexpr int kWidth = 560, kPadding = 24;
  void place() {
    // An area 760 wide gives the full 560 at x = 100; one 560 wide gives 512 at x = 24. Below 48
    // the width stops at 0 instead of going negative.
    const int w = std::max(0, std::min(kWidth, width() - 2 * kPadding));
    const int h =
        column_->hasHeightForWidth() ? column_->heightForWidth(w) : column_->sizeHint().height();
    // The top never rises above the padding, so a tall column keeps its title in view. In an area
    // 560 high, a column of 300 starts at 130, while one of 540 would start at 10 and is put at
    // 24.
    column_->setGeometry((width() - w) / 2, std::max(kPadding, (height() - h) / 2), w, h);
  }
  QWidget* column_;
};

}  // namespace

FirstRunView::FirstRunView(std::unique_ptr<FirstRun> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
  setObjectName("first-run");
  // Makes Qt paint the window colour that render() puts into the palette.
  setAutoFillBackground(true);
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(0, 0, 0, 0);
  root_->setSpacing(0);
  root_->addWidget(title_bar());

  input_ = new QLineEdit;
  input_->setObjectName("first-path");
  input_->setPlaceholderText(QString::fromStdString(text(Key::first_path_hint)));
  // Starts as a child of the view, which owns it whenever no page holds it.
  field_ = new QWidget(this);
  auto* row = new QHBoxLayout(field_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(ui::controls::input_box(input_, true), 1);
  auto* browse_button = ui::controls::button("first-browse", ui::Btn::Secondary,
                                             text(Key::first_browse), ui_palette());
  QObject::connect(browse_button, &ui::motion::Fade::clicked, this, [this] { browse(); });
  row->addWidget(browse_button);
  field_->hide();
  // Enter in the field does nothing: every keystroke is checked already.
  QObject::connect(input_, &QLineEdit::textEdited, this,
                   [this](const QString& t) { model_->set_text(t.toStdString()); });

  // The view owns the model, so the callback cannot outlive `this`. The first render() has to come
  // after the input and the field exist, because it reads one and moves the other.
  model_->on_change = [this] { render(); };
  render();
}

// Called once, by the constructor; render() replaces only the page below the bar.
QWidget* FirstRunView::title_bar() {
  const auto& p = ui_palette();
  auto* bar = new QWidget;
  bar->setFixedHeight(40);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 0, 0, 0);
  row->setSpacing(0);
  auto* drag = new app::chrome::DragArea("first-drag");
  auto* inside = new QHBoxLayout(drag);
  inside->setContentsMargins(0, 0, 0, 0);
  inside->setSpacing(8);
  inside->addWidget(new AssetIcon("terminal", p.text_muted, 14));
  inside->addWidget(ui::controls::small(text(Key::app_name), p.text_secondary));
  inside->addStretch(1);
  row->addWidget(drag, 1);
  auto* close = new app::chrome::Button("first-close", QSize(44, 40), 0, p.hover);
  close->set_icon(app::assets::icon_path("x"), p.text_muted, 16);
  // Closes the top-level window, which need not be this view if it was given a parent.
  close->on_click([this] { window()->close(); });
  row->addWidget(close);
  return bar;
}

// `kind` is a ui::Btn value passed as an int, so the header needs no controls include. `opacity`
// changes only the look: a faded button still runs `click`, which must not be empty because it is
// called untested.
QWidget* FirstRunView::button(const char* id, int kind, std::string label,
                              std::function<void()> click, float opacity) {
  auto* b = ui::controls::button(id, static_cast<ui::Btn>(kind), std::move(label), ui_palette());
  QObject::connect(b, &ui::motion::Fade::clicked, this, [click = std::move(click)] { click(); });
  set_opacity(b, opacity);
  return b;
}

QWidget* FirstRunView::choice(const char* id, std::string_view icon, std::string title,
                              std::string subtitle, bool selected, bool enabled,
                              std::function<void()> click) {
  const auto& p = ui_palette();
  auto* card = new Card(selected, enabled, std::move(click));
  card->setObjectName(id);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(14, 14, 14, 14);
  row->setSpacing(12);
  // Keeps the icon beside the title when the subtitle wraps to more lines.
  row->addWidget(new AssetIcon(icon, p.text_secondary, 18), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(wrapped(title, ui::TextKind::Label, p.text));
  texts->addWidget(wrapped(subtitle, ui::TextKind::Small, p.text_muted));
  row->addLayout(texts, 1);
  set_opacity(card, enabled ? 1.0f : 0.5f);
  return card;
}

// Builds a new widget tree for the current step: each branch fills in the title, subtitle, content
// and footer, and the shared tail puts them into one column. render() must have taken the field
// out of the old page first, and it adds the result to the root layout, which gives it its parent.
QWidget* FirstRunView::page() {
  const auto& p = ui_palette();
  // The click handlers keep this reference after page() returns. It stays valid because model_
  // holds the same object for the view's whole life.
  FirstRun& m = *model_;
  constexpr int primary = int(ui::Btn::Primary), quiet = int(ui::Btn::Ghost),
                bordered = int(ui::Btn::Secondary);

  std::string title, subtitle;
  auto* content = new QWidget;
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(0, 0, 0, 0);
  // Left to right; a step's primary button is pushed last and so ends up at the right edge.
  std::vector<QWidget*> footer;
  bool with_field = false;

  if (std::holds_alternative<Welcome>(m.step())) {
    title = text(Key::first_welcome);
    subtitle = text(Key::first_welcome_sub);
    stack->setSpacing(10);
    stack->addWidget(choice("first-new", "sparkle", text(Key::first_new), text(Key::first_new_sub),
                            false, true, [&m] { m.go(New{}); }));
    stack->addWidget(choice("first-existing", "folder", text(Key::first_existing),
                            text(Key::first_existing_sub), false, true,
                            [&m] { m.go(Existing{}); }));
  } else if (std::holds_alternative<Existing>(m.step())) {
    title = text(Key::first_existing);
    subtitle = text(Key::first_existing_pick);
    stack->setSpacing(8);
    with_field = true;
    // Adding the field to the layout makes it a child of this page, so deleting the page would
    // delete the field too if render() did not take it back.
    stack->addWidget(field_);
    if (auto& s = m.summary()) {
      const std::string vault = text(s->vault ? Key::first_vault_yes : Key::first_vault_no);
      stack->addWidget(
          wrapped(i18n::tf(Key::first_found, {{"n", std::to_string(s->connections)},
                                              {"vault", vault},
                                              {"schemes", std::to_string(s->schemes)}}),
                  ui::TextKind::Small, p.text_secondary));
    }
    footer.push_back(button("first-back", quiet, text(Key::first_back), [&m] { m.go(Welcome{}); }));
    // Without a summary the button is only faded: a click still reaches use_existing().
    footer.push_back(button(
        "first-use", primary, text(Key::first_use), [&m] { m.use_existing(); },
        m.summary() ? 1.0f : 0.45f));
  } else if (std::holds_alternative<New>(m.step())) {
    title = text(Key::first_new);
    subtitle = text(Key::first_place_sub);
    stack->setSpacing(8);
    // Each card compares itself with this value, so at most one is drawn as selected.
    const auto place = m.place();
    stack->addWidget(choice("first-default", "home", text(Key::first_place_default),
                            shown(m.places().default_dir), place == DataPlace::Default, true,
                            [&m] { m.choose_place(DataPlace::Default); }));
    if (m.places().portable) {
      // When the portable folder is not free the card stays in the list, but faded, deaf to clicks
      // and with a subtitle that says so.
      const bool free = m.portable_free();
      const std::string dir = shown(*m.places().portable);
      stack->addWidget(choice(
          "first-portable", "box", text(Key::first_place_portable),
          i18n::tf(free ? Key::first_place_portable_sub : Key::first_place_portable_taken,
                   {{"dir", dir}}),
          place == DataPlace::Portable, free, [&m] { m.choose_place(DataPlace::Portable); }));
    }
    stack->addWidget(choice("first-other", "folder", text(Key::first_place_other),
                            text(Key::first_place_other_sub), place == DataPlace::Other, true,
                            [&m] { m.choose_place(DataPlace::Other); }));
    if (place == DataPlace::Other) {
      with_field = true;
      stack->addWidget(field_);
      // The target folder is shown only when the model can name one; otherwise the line is left
      // out.
      if (auto d = m.new_dir()) {
        auto* goes = wrapped(i18n::tf(Key::first_goes_to, {{"dir", shown(*d)}}),
                             ui::TextKind::Small, p.text_muted);
        goes->setObjectName("first-goes-to");
        stack->addWidget(goes);
      }
    }
    footer.push_back(button("first-back", quiet, text(Key::first_back), [&m] { m.go(Welcome{}); }));
    footer.push_back(button("first-next", primary, text(Key::first_next), [&m] { m.make_new(); }));
  } else if (auto* ready = std::get_if<Ready>(&m.step())) {
    // `ready` points into the model's step, which a click may replace, so it is read only while
    // building and the handler captures just the model.
    title = text(Key::first_ready);
    subtitle = i18n::tf(Key::first_ready_sub, {{"dir", shown(ready->dir)}});
    stack->setSpacing(10);
    for (Key tip : {Key::first_tip_connect, Key::first_tip_rail, Key::first_tip_settings}) {
      auto* row = new QHBoxLayout;
      row->setSpacing(8);
      row->addWidget(ui::controls::small("•", p.text_muted), 0, Qt::AlignTop);
      row->addWidget(wrapped(text(tip), ui::TextKind::Label, p.text_secondary), 1);
      stack->addLayout(row);
    }
    footer.push_back(button("first-start", primary, text(Key::first_start), [&m] { m.start(); }));
  } else if (auto* missing = std::get_if<Missing>(&m.step())) {
    title = text(Key::first_missing);
    subtitle = shown(missing->dir);
    stack->addWidget(wrapped(text(Key::first_missing_why), ui::TextKind::Label, p.text_secondary));
    footer.push_back(
        button("first-new-instead", quiet, text(Key::first_start_new), [&m] { m.go(New{}); }));
    footer.push_back(button("first-other-dir", bordered, text(Key::first_pick_other),
                            [&m] { m.go(Existing{}); }));
    footer.push_back(button("first-retry", primary, text(Key::first_retry), [&m] { m.retry(); }));
  }
  // A step without the field leaves it hidden under the view, where it keeps its text and outlives
  // the page.
  if (!with_field) {
    field_->setParent(this);
    field_->hide();
  } else {
    // render() hid the field explicitly, and showing the page alone would not undo that.
    field_->show();
  }

  // The column: header, content, error line, footer.
  auto* column = new QWidget;
  column->setObjectName("first-column");
  auto* parts = new QVBoxLayout(column);
  parts->setContentsMargins(0, 0, 0, 0);
  parts->setSpacing(16);
  auto* header = new QVBoxLayout;
  header->setSpacing(6);
  auto* title_label = wrapped(title, ui::TextKind::Label, p.text, 500);
  // Only the size changes; the family and weight 500 stay those of the label font.
  QFont big = title_label->font();
  big.setPixelSize(20);
  title_label->setFont(big);
  title_label->setObjectName("first-title");
  header->addWidget(title_label);
  auto* sub = wrapped(subtitle, ui::TextKind::Label, p.text_secondary);
  sub->setObjectName("first-subtitle");
  header->addWidget(sub);
  parts->addLayout(header);
  parts->addWidget(content);
  if (auto& e = m.error()) {
    auto* line = wrapped(*e, ui::TextKind::Small, p.danger);
    line->setObjectName("first-error");
    parts->addWidget(line);
  }
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 4, 0, 0);
  buttons->setSpacing(8);
  // The stretch takes the spare width and pushes the buttons to the right.
  buttons->addStretch(1);
  for (auto* b : footer) buttons->addWidget(b);
  parts->addLayout(buttons);
  auto* area = new PageArea(column);
  area->setObjectName("first-page");
  return area;
}

void FirstRunView::render() {
  const auto& p = ui_palette();
  QPalette pal = this->palette();
  pal.setColor(QPalette::Window, ui::qcolor(p.window));
  pal.setColor(QPalette::WindowText, ui::qcolor(p.text));
  setPalette(pal);

  // Read before the field is hidden, because hiding a focused widget takes its focus away.
  const bool had_focus = input_->hasFocus();
  // Written only when different: setText() moves the cursor to the end and clears the undo
  // history, which would disturb typing in the middle of a path. The blocker keeps this write from
  // being announced as a change.
  if (input_->text().toStdString() != model_->text()) {
    QSignalBlocker quiet(input_);
    input_->setText(QString::fromStdString(model_->text()));
  }
  // The field may sit in the old page: take it out before that page goes.
  field_->setParent(this);
  field_->hide();
  QWidget* next = page();
  if (page_) {
    root_->removeWidget(page_);
    // render() often runs inside a click handler of a widget on this very page, so the page must
    // live until control returns to the event loop. Hidden and out of the layout, it does not show
    // beside the new page meanwhile.
    page_->deleteLater();
    page_->hide();
  }
  page_ = next;
  root_->addWidget(page_, 1);
  page_->show();  // at once, not at the layout's next turn: the page is what the window shows
  // isVisible() holds only if the new page contains the field and the window is on screen, so
  // typing goes on across rebuilds and other steps do not get the focus.
  if (had_focus && field_->isVisible()) input_->setFocus();
}

// Returns at once: the dialog runs on the event loop and deletes itself when closed. Cancelling
// selects nothing and leaves the text as it was.
void FirstRunView::browse() {
  auto* picker = new QFileDialog(this);
  picker->setFileMode(QFileDialog::Directory);
  picker->setOption(QFileDialog::ShowDirsOnly);
  picker->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<FirstRunView> self(this);
  QObject::connect(picker, &QFileDialog::fileSelected, this, [self](const QString& dir) {
    if (!self || dir.isEmpty()) return;
    // Goes to the model rather than the input, so a picked folder takes the same path as a typed
    // one and render() copies it into the field.
    self->model_->set_text(dir.toStdString());
  });
  picker->open();
}

// The view deletes itself when closed, so the caller must not delete it afterwards or keep a plain
// pointer past that moment.
FirstRunView* open_window(const config::location::Found& found, config::Places places) {
  auto* view = new FirstRunView(std::make_unique<FirstRun>(found, std::move(places)));
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setWindowFlag(Qt::FramelessWindowHint);
  view->setWindowTitle(QString::fromStdString(text(Key::app_name)));
  if (auto icon = app::app_icon::render_svg(app::app_icon::mark_svg(), 256))
    view->setWindowIcon(QIcon(QPixmap::fromImage(*icon)));
  view->setMinimumSize(560, 480);
  // Used only when there is no screen; being the window's own size, it puts the window at 0, 0.
  QRect area(0, 0, 760, 600);
  if (auto* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  // On a free area of 1920 x 1040 at the origin this gives x = 580 and y = 220.
  view->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(760, 600), area));
  view->show();
  return view;
}

}  // namespace tarnwick::first_run
