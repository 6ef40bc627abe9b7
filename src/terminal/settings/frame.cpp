// The dialog's card: the title bar, the navigation with its search, the page area and the
// footer. The card is made once; a refresh replaces the navigation list, the page and the footer
// and keeps the search box, the scroll position and the keyboard focus. A refresh after the look
// changed restyles the parts it keeps.

#include <algorithm>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "terminal/dialogs/frame.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/select_box.hpp"

namespace tarnwick::settings {

namespace {

using ui::controls::Text;

const ui::UiPalette& pal() { return *ui::look::current().palette; }
std::string str(i18n::Key k) { return std::string(i18n::t(k)); }

// The card sizes itself after its window; the modal layer shrinks it further in a small one
// and the page area scrolls.
class Card : public QWidget {
 public:
  Card() { setAttribute(Qt::WA_StyledBackground, false); }
  QSize sizeHint() const override {
    QSize window =
        this->window() && this->window() != this ? this->window()->size() : QSize(1000, 700);
    return {std::clamp(window.width() - 64, 640, 1040),
            std::clamp(window.height() - 120, 420, 720)};
  }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel colour, as opaque as every dialog is: over a see-through window the window's
    // alpha would let the terminal's text through the labels.
    const ui::Color panel =
        ui::Color::with_alpha(ui::Color{pal().panel.value | 0xFFu}, pal().surface.a() / 255.0f);
    ui::paint_card(p, rect(), {panel, pal().border, dialogs::dialog::kRadius});
  }
};

// A 1 px line in the border colour, drawn in the look of the moment.
class Hairline : public QWidget {
 public:
  explicit Hairline(bool vertical) {
    if (vertical) {
      setFixedWidth(1);
    } else {
      setFixedHeight(1);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ui::qcolor(pal().border));
  }
};

QWidget* hairline(bool vertical) { return new Hairline(vertical); }

QScrollArea* scroll_area(const char* id) {
  auto* a = new QScrollArea;
  a->setObjectName(QString::fromLatin1(id));
  a->setFrameShape(QFrame::NoFrame);
  a->setWidgetResizable(true);
  a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The card paints the background: nothing of the scroll area fills in the application's.
  a->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}"));
  a->setAutoFillBackground(false);
  a->viewport()->setAutoFillBackground(false);
  return a;
}

void dim(QWidget* w, qreal opacity) {
  auto* e = new QGraphicsOpacityEffect(w);
  e->setOpacity(opacity);
  w->setGraphicsEffect(e);
}

// A scroll area's widget fills itself in the application's colour unless told not to.
QWidget* set_content(QScrollArea* area, QWidget* w) {
  area->setWidget(w);
  w->setAutoFillBackground(false);
  w->show();
  return w;
}

// Hidden and parentless, deleted once the event that may still be in it is over.
void release(QWidget* w) {
  if (!w) return;
  w->hide();
  w->setParent(nullptr);
  w->deleteLater();
}

}  // namespace

QWidget* SettingsDialog::render() {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("settings"));
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(1, 1, 1, 1);
  col->setSpacing(0);

  // Title bar.
  bar_ = new QWidget;
  bar_->setFixedHeight(52);
  auto* bar_row = new QHBoxLayout(bar_);
  bar_row->setContentsMargins(20, 0, 14, 0);
  build_bar();
  col->addWidget(bar_);
  col->addWidget(hairline(false));

  // Body: navigation and page.
  auto* body = new QWidget;
  auto* body_row = new QHBoxLayout(body);
  body_row->setContentsMargins(0, 0, 0, 0);
  body_row->setSpacing(0);
  auto* nav_col = new QWidget;
  nav_col->setFixedWidth(220);
  auto* nav_layout = new QVBoxLayout(nav_col);
  nav_layout->setContentsMargins(12, 12, 12, 12);
  nav_layout->setSpacing(8);
  search_box_ = ui::controls::input_box(search_, false);
  search_box_->setFixedHeight(30);
  nav_layout->addWidget(search_box_);
  nav_area_ = scroll_area("settings-nav");
  nav_layout->addWidget(nav_area_, 1);
  body_row->addWidget(nav_col);
  body_row->addWidget(hairline(true));
  page_area_ = scroll_area("settings-page");
  // A window too narrow for the page (a small mini window) reaches the rest sideways.
  page_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  body_row->addWidget(page_area_, 1);
  col->addWidget(body, 1);

  col->addWidget(hairline(false));
  footer_ = new QWidget;
  footer_->setFixedHeight(58);
  new QHBoxLayout(footer_);
  col->addWidget(footer_);

  set_content(nav_area_, build_nav());
  set_content(page_area_, build_page());
  auto* footer_row = static_cast<QHBoxLayout*>(footer_->layout());
  footer_row->setContentsMargins(20, 0, 20, 0);
  footer_row->addWidget(build_footer());
  // The card is not in a window yet: the lists open at the first refresh that places it.
  placed_.clear();
  framed_ = ui::look::current().palette;
  return card;
}

QWidget* SettingsDialog::search_box() const { return search_box_; }

void SettingsDialog::build_bar() {
  auto* bar_row = bar_->layout();
  while (auto* item = bar_row->takeAt(0)) {
    release(item->widget());
    delete item;
  }
  auto* title = new QLabel(QString::fromStdString(str(i18n::Key::settings_title)));
  title->setObjectName(QStringLiteral("settings-title"));
  title->setFont(ui::ui_font(15, 500));
  title->setStyleSheet(
      QStringLiteral("color:%1;background:transparent;").arg(ui::qcolor(pal().text).name()));
  static_cast<QHBoxLayout*>(bar_row)->addWidget(title, 1);
  auto* close = ui::controls::button("settings-close", ui::Btn::Ghost, "\u2715", pal());
  close->setFixedSize(24, 24);
  QObject::connect(close, &ui::motion::Fade::clicked, bar_, [this] { report(event::Close{}); });
  bar_row->addWidget(close);
  title->show();
  close->show();
}

void SettingsDialog::restyle_frame() {
  framed_ = ui::look::current().palette;
  build_bar();
  if (search_box_) search_box_->set_palette(pal());
  style_inputs();
  if (bar_ && bar_->parentWidget()) bar_->parentWidget()->update();
}

void SettingsDialog::refresh() {
  if (!built() || refreshing_ || !page_area_) return;
  refreshing_ = true;
  // A control that had the keyboard keeps it when it is one the dialog keeps.
  QPointer<QWidget> had_focus = QApplication::focusWidget();
  // A click on a page's button gives the keyboard to the list or area around it, which the
  // rebuild replaces; Qt would then hand it to the next stop in the chain, the navigation's
  // search, and what is typed next would filter the navigation.
  const bool focus_in_page =
      had_focus && (had_focus == page_area_ || page_area_->isAncestorOf(had_focus));
  const int scroll = reset_scroll_ ? 0 : page_area_->verticalScrollBar()->value();
  const int nav_scroll = nav_area_->verticalScrollBar()->value();
  reset_scroll_ = false;
  // An applied theme reaches the parts a refresh keeps, too: the title bar, the search box and the
  // text boxes the pages share kept the colours of the look the dialog opened in.
  if (framed_ != ui::look::current().palette) restyle_frame();

  // The page builds its scheme list or card menu anew once it stands in the window.
  close_scheme_popup();
  park();
  release(nav_area_->takeWidget());
  if (auto* old = page_area_->takeWidget()) {
    // A list stands in the window, not in the page: it goes with its box now.
    // (The box has no meta-object of its own, so it is told apart by its C++ type.)
    for (auto* w : old->findChildren<QWidget*>())
      if (auto* box = dynamic_cast<ui::form::SelectBox*>(w)) box->show_state("", false, false, {});
    release(old);
  }
  set_content(nav_area_, build_nav());
  auto* page = set_content(page_area_, build_page());
  page->adjustSize();
  page_area_->verticalScrollBar()->setValue(scroll);
  nav_area_->verticalScrollBar()->setValue(nav_scroll);
  refresh_footer();
  const bool kept = had_focus && had_focus->isVisible();
  if (kept && QApplication::focusWidget() != had_focus)
    had_focus->setFocus(Qt::OtherFocusReason);
  else if (!kept && focus_in_page)
    focus_page_start(page);
  // After the focus is back: a step placed here may move it on (a form's first box).
  auto placed = std::move(placed_);
  placed_.clear();
  for (auto& fn : placed) fn();
  refreshing_ = false;
}

void SettingsDialog::focus_page_start(QWidget* page) {
  // The page's first text box, else the page area itself: the keyboard stays in the page.
  for (auto* input : page->findChildren<QLineEdit*>()) {
    if (input->isVisible() && input->isEnabled() && (input->focusPolicy() & Qt::TabFocus)) {
      input->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  page_area_->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::refresh_footer() {
  if (!footer_) return;
  auto* footer_row = footer_->layout();
  while (auto* item = footer_row->takeAt(0)) {
    release(item->widget());
    delete item;
  }
  auto* footer = build_footer();
  footer_row->addWidget(footer);
  footer->show();
}

QWidget* SettingsDialog::build_nav() {
  auto* list = new QWidget;
  auto* col = new QVBoxLayout(list);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  const std::string query = nav::query_of(search_ ? search_->text().toStdString() : "");
  const auto rows = nav::listed(query, env_.words);
  const auto& groups = nav::groups();
  const std::size_t current_group = nav::group_of(page_);
  for (const auto& row : rows) {
    const auto& g = groups[row.group];
    const bool single = g.pages.size() == 1;
    const bool holds = row.group == current_group;
    const bool open = !single && (holds || !query.empty());
    std::string label = str(g.title);
    if (!single) label += open ? "  \u25BE" : "  \u25B8";
    auto* header = ui::form::nav_item("nav-group-" + std::to_string(row.group), std::string(g.icon),
                                      label, single && holds, false, pal());
    const Page first = row.pages.front();
    QObject::connect(header, &ui::motion::Fade::clicked, list, [this, first] { go(first); });
    col->addWidget(header);
    if (!open) continue;
    for (Page p : row.pages) {
      auto* item = ui::form::nav_item("nav-page-" + std::to_string(static_cast<int>(p)),
                                      std::nullopt, str(nav::label(p)), p == page_, true, pal());
      // The Config & data row carries the count of values settings.toml holds but the program
      // does not follow, so a problem is seen without opening the page.
      if (p == Page::ConfigData && file_view_.problems() > 0) {
        auto* row_box = new QWidget;
        auto* r = new QHBoxLayout(row_box);
        r->setContentsMargins(0, 0, 8, 0);
        r->setSpacing(4);
        r->addWidget(item, 1);
        auto* count = ui::controls::small(std::to_string(file_view_.problems()), pal().danger);
        count->setObjectName(QStringLiteral("nav-problems"));
        r->addWidget(count);
        QObject::connect(item, &ui::motion::Fade::clicked, list, [this, p] { go(p); });
        col->addWidget(row_box);
        continue;
      }
      QObject::connect(item, &ui::motion::Fade::clicked, list, [this, p] { go(p); });
      col->addWidget(item);
    }
  }
  if (rows.empty()) {
    auto* none = ui::controls::small(str(i18n::Key::settings_no_match), pal().text_muted);
    none->setObjectName(QStringLiteral("settings-no-match"));
    col->addWidget(none);
  }
  col->addStretch(1);
  return list;
}

QWidget* SettingsDialog::build_footer() {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  if (status_) {
    auto* s = ui::controls::small(*status_, pal().danger);
    s->setObjectName(QStringLiteral("settings-status"));
    // Why the settings could not be saved, read whole beside the buttons.
    s->set_wrap_to_width(true);
    row->addWidget(s, 1);
  } else if (problems_shown_at_open_ && file_view_.problems() > 0) {
    auto* s = ui::controls::small(
        i18n::tf(i18n::Key::settings_problems, {{"n", std::to_string(file_view_.problems())}}),
        pal().danger);
    s->setObjectName(QStringLiteral("settings-problems"));
    s->set_elide(true);
    row->addWidget(s, 1);
    auto* show = ui::controls::button("settings-problems-show", ui::Btn::Ghost,
                                      str(i18n::Key::settings_problems_show), pal());
    QObject::connect(show, &ui::motion::Fade::clicked, box, [this] { go(Page::ConfigData); });
    row->addWidget(show);
  } else {
    row->addStretch(1);
  }
  auto* cancel = ui::controls::button("settings-cancel", ui::Btn::Ghost,
                                      str(i18n::Key::settings_cancel), pal());
  auto* apply = ui::controls::button("settings-apply", ui::Btn::Secondary,
                                     str(i18n::Key::settings_apply), pal());
  auto* save =
      ui::controls::button("settings-save", ui::Btn::Primary, str(i18n::Key::settings_save), pal());
  QObject::connect(cancel, &ui::motion::Fade::clicked, box, [this] { report(event::Close{}); });
  QObject::connect(apply, &ui::motion::Fade::clicked, box, [this] {
    if (dirty()) this->save(false);
  });
  QObject::connect(save, &ui::motion::Fade::clicked, box, [this] { this->save(true); });
  if (!dirty()) dim(apply, 0.45);
  row->addWidget(cancel);
  row->addWidget(apply);
  row->addWidget(save);
  return box;
}

QWidget* SettingsDialog::build_page() {
  // The font menu stands in the window, not in the page: it goes with every rebuild.
  drop_font_panel();
  QWidget* content = nullptr;
  switch (page_) {
    case Page::BackgroundTransparency: content = page_background(); break;
    case Page::FontCursor: content = page_font(); break;
    case Page::AppIcon: content = page_app_icon(); break;
    case Page::General: content = page_general(); break;
    case Page::WorkspaceBasics: content = page_workspace(); break;
    case Page::MiniMode: content = page_mini(); break;
    case Page::TerminalBasics: content = page_terminal(); break;
    case Page::MouseClipboard: content = page_mouse(); break;
    case Page::ProgramPermissions: content = page_programs(); break;
    case Page::Ssh: content = page_ssh(); break;
    case Page::Proxies: content = page_proxies(); break;
    case Page::Diagnostics: content = page_diagnostics(); break;
    case Page::ConfigData: content = page_config(); break;
    case Page::Shortcuts: content = page_keys(); break;
    case Page::LocalTerminals: content = page_local(); break;
    case Page::ToolbarsTitleBar: content = page_rail(); break;
    case Page::VaultPage: content = page_security(); break;
    case Page::ColorSchemes: content = page_schemes(); break;
    case Page::InterfaceIcons: content = page_icon_pack(); break;
    case Page::KnownHostsPage: content = page_known_hosts(); break;
    case Page::Extensions: content = page_extensions(); break;
    case Page::About: content = page_about(); break;
    default: content = page_heading_only(); break;
  }
  auto* pad = new QWidget;
  pad->setObjectName(QStringLiteral("settings-page-%1").arg(static_cast<int>(page_)));
  auto* l = new QVBoxLayout(pad);
  l->setContentsMargins(32, 24, 32, 24);
  l->addWidget(content);
  l->addStretch(1);
  return pad;
}

// ---- blocks ----

QWidget* SettingsDialog::heading(std::string title, std::string subtitle) {
  auto* box = new QWidget;
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 8);
  col->setSpacing(4);
  // Larger than any text style of the kit: a label of its own.
  auto* head = new QLabel(QString::fromStdString(title));
  head->setObjectName(QStringLiteral("page-title"));
  head->setFont(ui::ui_font(20, 500));
  head->setMinimumHeight(28);
  head->setStyleSheet(
      QStringLiteral("color:%1;background:transparent;").arg(ui::qcolor(pal().text).name()));
  col->addWidget(head);
  auto* sub = ui::controls::label(std::move(subtitle), pal().text_secondary);
  // At the column's width: a fixed 560 px outgrew the page of the smallest window.
  sub->set_wrap_to_width(true);
  col->addWidget(sub);
  return box;
}

QWidget* SettingsDialog::page_heading_only() {
  auto* page = new QWidget;
  auto* col = new QVBoxLayout(page);
  col->setContentsMargins(0, 0, 0, 0);
  col->addWidget(heading(str(nav::heading(page_)), ""));
  return page;
}

QWidget* SettingsDialog::slider_row(Knob k, std::string title, std::optional<std::string> hint,
                                    std::string unit, bool disabled) {
  const auto i = static_cast<std::size_t>(k);
  auto* control = new QWidget;
  auto* row = new QHBoxLayout(control);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  QSlider* s = sliders_[i];
  keep(s);
  s->setEnabled(!disabled);
  row->addWidget(s);
  auto* value =
      ui::controls::mono(knob::show(k, unit, knob::value(k, working_)), pal().text_secondary);
  value->setObjectName(QStringLiteral("slider-value-%1").arg(static_cast<int>(k)));
  value->setFixedWidth(52);
  row->addWidget(value);
  slider_values_[i] = value;
  slider_units_[i] = std::move(unit);
  if (disabled) dim(control, 0.4);
  s->show();
  return ui::form::form_row(pal(), std::move(title), std::move(hint), std::nullopt, control);
}

}  // namespace tarnwick::settings
