// The licence browser of the About page: every component of the program's notices with its
// version and licence, a search over names and licences, the chosen component's licence texts,
// and the export of all notices as one text file.

#include "terminal/settings/third_party.hpp"

#include <QBoxLayout>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStandardPaths>

#include "terminal/dialogs/frame.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/nav.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/virtual_list.hpp"

namespace tarnwick::settings {

namespace third_party {

// Walks the components once in ascending order, so the result holds rising positions in
// notices.components rather than copies. Those positions stay meaningful after filtering: the
// browser uses them as the selection and for the row names. With matches at components 2, 5 and 9
// it returns {2, 5, 9}. No match gives an empty vector.
std::vector<std::size_t> matching(const licenses::Licenses& notices, std::string_view search) {
  const std::string query = nav::query_of(search);
  std::vector<std::size_t> out;
  // Lowers the field through QString so that letters beyond ASCII are folded too; a byte-wise
  // tolower would miss them. The query must already be lower-case, as only the field is folded
  // here.
  auto has = [&](const std::string& field) {
    return QString::fromStdString(field).toLower().toStdString().find(query) != std::string::npos;
  };
  for (std::size_t i = 0; i < notices.components.size(); ++i) {
    const auto& c = notices.components[i];
    if (query.empty() || has(c.n) || has(c.l)) out.push_back(i);
  }
  return out;
}

}  // namespace third_party

using namespace blocks;
using K = i18n::Key;

namespace {

// One component's row: highlighted under the pointer, in the selection colour when chosen.
class LicenseRow : public QWidget {
 public:
  LicenseRow(bool selected, std::function<void()> pick)
      : selected_(selected), pick_(std::move(pick)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  // The selection wins over hover, so the chosen row keeps its colour while the pointer rests on
  // it. A row in neither state paints nothing and lets the card behind it show.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (selected_)
      p.fillRect(rect(), ui::qcolor(pal().selection));
    else if (underMouse())
      p.fillRect(rect(), ui::qcolor(pal().hover));
  }
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  // Acts on release, and only when the pointer is still inside the row, so a press can be called
  // off by dragging away. Keep pick_() last: it ends in the dialog's changed(), after which the
  // row should not be relied on.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) pick_();
  }

 private:
  bool selected_;
  std::function<void()> pick_;
};

// The licence texts: the palette's text colour at 3 % behind them, a border around them.
class TextBox : public QWidget {
 public:
  explicit TextBox(QWidget* content) {
    auto* l = new QVBoxLayout(this);
    // One pixel on each side keeps the content off the border that paintEvent draws along the
    // edge.
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(content);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint_frame(p, rect(), {ui::Color::with_alpha(pal().text, 0.03f), pal().border, 6});
  }
};

// Takes the first of the download and home folders that Qt can name and that exists on disk. When
// neither does, the dialog starts in the process's working directory.
std::filesystem::path start_folder() {
  for (auto where : {QStandardPaths::DownloadLocation, QStandardPaths::HomeLocation}) {
    const QString dir = QStandardPaths::writableLocation(where);
    if (!dir.isEmpty() && QDir(dir).exists()) return dir.toStdString();
  }
  return std::filesystem::current_path();
}

}  // namespace

// Starts from a fresh LicenseBrowser each time, so no selection, status or search text is carried
// over. The field is a child of parking_ and is reused by each license_browser_view() call, which
// is why it is created here and not with the view.
void SettingsDialog::open_licenses() {
  if (licenses_ && licenses_->search) licenses_->search->deleteLater();
  LicenseBrowser browser;
  browser.search = dialogs::input("", str(K::licenses_search));
  browser.search->setObjectName(QStringLiteral("licenses-search"));
  browser.search->setParent(parking_.get());
  QPalette qp = browser.search->palette();
  qp.setColor(QPalette::Text, ui::qcolor(pal().text));
  qp.setColor(QPalette::PlaceholderText, ui::qcolor(pal().text_muted));
  browser.search->setPalette(qp);
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  // Each edit redraws the page, which filters the list again. Changes that arrive while
  // refreshing_ is set are ignored, so that a redraw cannot set off another one.
  QObject::connect(browser.search, &QLineEdit::textChanged, parking_.get(), [weak] {
    if (auto d = weak.lock(); d && !d->refreshing_) d->changed();
  });
  licenses_ = std::move(browser);
  // Focus has to wait until the field stands in the window. Both pointers are checked again then,
  // because the dialog or the browser may be gone by that time.
  after_placing([weak] {
    auto d = weak.lock();
    if (d && d->licenses_ && d->licenses_->search) dialogs::focus(d->licenses_->search);
  });
  changed();
}

// Dropping licenses_ discards the search, the selection and the export status together. The field
// goes through deleteLater(), so it lives until control is back in the event loop, after the click
// that led here.
void SettingsDialog::close_licenses() {
  if (!licenses_) return;
  if (licenses_->search) licenses_->search->deleteLater();
  licenses_.reset();
  changed();
}

// Builds the whole view anew from licenses_, which must be set: it is dereferenced without a
// check. What should outlast a redraw belongs in licenses_, not in the widgets made here.
QWidget* SettingsDialog::license_browser_view() {
  const auto& notices = licenses::get();
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto* back = button("licenses-back", ui::Btn::Ghost, str(K::licenses_back), [weak] {
    if (auto d = weak.lock()) d->close_licenses();
  });
  auto* back_row = line({back});
  static_cast<QBoxLayout*>(back_row->layout())->addStretch(1);
  auto* head =
      heading(str(K::about_licenses),
              i18n::tf(K::licenses_count, {{"n", std::to_string(notices.components.size())},
                                           {"texts", std::to_string(notices.texts.size())}}));
  // The subtitle is the heading's one text of the kit (which has no meta-object of its own).
  for (auto* w : head->findChildren<QWidget*>())
    if (auto* sub = dynamic_cast<ui::controls::Text*>(w))
      sub->setObjectName(QStringLiteral("licenses-count"));

  // This is the field from open_licenses(), not a new one, so typed text and cursor survive the
  // redraw that each keystroke causes.
  QLineEdit* search = licenses_->search;
  keep(search);
  auto* box = ui::controls::input_box(search, false);
  box->setFixedHeight(30);
  auto* export_button =
      button("licenses-export", ui::Btn::Secondary, str(K::licenses_export), [weak] {
        if (auto d = weak.lock()) d->export_licenses();
      });
  auto* tools = line({box, export_button});
  static_cast<QBoxLayout*>(tools->layout())->setStretch(0, 1);

  // Stays null until an export has ended. The flag in the pair marks a failure and selects the
  // danger colour.
  QWidget* status = nullptr;
  if (licenses_->status) {
    auto* s = ui::controls::small(licenses_->status->first,
                                  licenses_->status->second ? pal().danger : pal().text_secondary);
    s->setObjectName(QStringLiteral("licenses-status"));
    s->set_wrap_to_width(true);
    status = s;
  }

  const auto matches = third_party::matching(notices, search->text().toStdString());
  QWidget* list_content = nullptr;
  if (matches.empty()) {
    auto* none = ui::controls::small(str(K::licenses_none), pal().text_muted);
    none->setObjectName(QStringLiteral("licenses-none"));
    list_content = none;
  } else {
    auto* list = new ui::VirtualList(third_party::kRowHeight);
    list->setObjectName(QStringLiteral("license-list"));
    list->set_max_height(third_party::kListMaxHeight);
    const auto selected = licenses_->selected;
    // The row builder can run after this method has returned, so it holds copies of matches and
    // selected. List rows are not component positions: with matches {2, 5, 9}, row 1 shows
    // component 5. An empty selection compares unequal to every position, so no row is
    // highlighted.
    list->set_rows(matches.size(), [weak, matches, selected](std::size_t i, QWidget*) -> QWidget* {
      auto d = weak.lock();
      if (!d) return nullptr;
      return d->license_row(matches[i], selected == matches[i]);
    });
    // Turns the selected component back into a list row: component 5 in {2, 5, 9} is row 1. If the
    // search filters it out, nothing scrolls. The QPointer covers a list that a further redraw
    // deleted before placing was done.
    if (selected) {
      auto at = std::find(matches.begin(), matches.end(), *selected);
      if (at != matches.end()) {
        const auto row = static_cast<std::size_t>(at - matches.begin());
        after_placing([list = QPointer<ui::VirtualList>(list), row] {
          if (list) list->scroll_to(row);
        });
      }
    }
    list_content = list;
  }
  auto* card = ui::form::card_with(pal(), {list_content}, 6);

  QWidget* detail = nullptr;
  // The detail depends on the selection alone, so the chosen licence stays on view even when the
  // search no longer lists it. The range check guards the unchecked indexing in license_detail().
  if (licenses_->selected && *licenses_->selected < notices.components.size()) {
    detail = license_detail(*licenses_->selected);
  } else {
    auto* pick = ui::controls::small(str(K::licenses_pick), pal().text_muted);
    pick->setObjectName(QStringLiteral("licenses-pick"));
    detail = pick;
  }
  return column({back_row, head, tools, status, card, detail});
}

// The index is a position in the full component list, not in the filtered one, and must be in
// range. The fixed height has to equal the row height given to the VirtualList.
QWidget* SettingsDialog::license_row(std::size_t index, bool selected) {
  const auto& c = licenses::get().components[index];
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto* row = new LicenseRow(selected, [weak, index] {
    auto d = weak.lock();
    // The browser may have been closed while the dialog lives on; there is then no selection to
    // set.
    if (!d || !d->licenses_) return;
    d->licenses_->selected = index;
    d->changed();
  });
  row->setObjectName(QString::fromStdString("license-" + std::to_string(index)));
  row->setFixedHeight(third_party::kRowHeight);
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(12, 0, 12, 0);
  l->setSpacing(8);
  // The name takes all spare width and the licence is capped at 240 pixels; both elide, so a long
  // expression cannot push the name out of the row.
  auto* name = ui::controls::label(c.n, pal().text);
  name->set_elide(true);
  l->addWidget(name, 1);
  l->addWidget(ui::controls::small(c.v, pal().text_muted));
  auto* licence = ui::controls::mono(c.l, pal().text_secondary);
  licence->set_elide(true);
  licence->setMaximumWidth(240);
  l->addWidget(licence);
  // The row takes the click; its texts only show.
  for (auto* child : row->findChildren<QWidget*>())
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
  return row;
}

QWidget* SettingsDialog::license_detail(std::size_t index) {
  const auto& notices = licenses::get();
  const auto& c = notices.components[index];
  auto* name = ui::controls::label(c.n, pal().text);
  name->setObjectName(QStringLiteral("license-name"));
  auto* title = line({name, ui::controls::small(c.v, pal().text_muted)});
  static_cast<QBoxLayout*>(title->layout())->addStretch(1);
  auto* licence = ui::controls::mono(c.l, pal().text_secondary);
  licence->setObjectName(QStringLiteral("license-expression"));
  QWidget* address = nullptr;
  if (!c.u.empty()) {
    auto* u = ui::controls::small(c.u, pal().text_muted);
    u->setObjectName(QStringLiteral("license-address"));
    address = u;
  }
  // The entries of c.t are positions in notices.texts, so components can share a text. The
  // separator goes between texts only: {3, 0} gives text 3, a newline, then text 0.
  QString body;
  for (std::size_t k = 0; k < c.t.size(); ++k) {
    if (k) body += QStringLiteral("\n");
    body += QString::fromStdString(notices.texts[c.t[k]]);
  }
  auto* text = new QPlainTextEdit(body);
  text->setObjectName(QStringLiteral("license-text"));
  text->setReadOnly(true);
  text->setFrameShape(QFrame::NoFrame);
  text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text->setFont(ui::ui_font(12, 400, true));
  // Both the style sheet and the viewport must leave the background unpainted, or the tint drawn
  // by TextBox would be covered.
  text->setStyleSheet(QStringLiteral("QPlainTextEdit{background:transparent;color:%1;}")
                          .arg(ui::qcolor(pal().text_secondary).name()));
  text->viewport()->setAutoFillBackground(false);
  // As high as the texts, up to the cap; longer ones scroll inside.
  const int lines = text->document()->lineCount();
  const int line_px = QFontMetrics(text->font()).lineSpacing();
  // With a line spacing of 17 pixels, 10 lines give 10 * 17 + 16 = 186 pixels; 18 lines would give
  // 322 and are held at 320.
  text->setFixedHeight(std::min(third_party::kTextMaxHeight, lines * line_px + 16));
  auto* boxed = new TextBox(text);
  return column({title, licence, address, boxed}, 6);
}

// Does nothing when the environment offers no save function. The outcome comes back through a
// callback, which holds its own copy of the version because the dialog may be gone by then.
void SettingsDialog::export_licenses() {
  if (!env_.save_to) return;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  env_.save_to(
      start_folder(), third_party::kSuggestedName,
      [weak, version = env_.version](std::optional<std::filesystem::path> path) {
        // No path means the user cancelled: nothing is written and an earlier status stays.
        if (!path) return;
        // Written whatever became of the browser meanwhile: the user chose the file.
        auto written = licenses::write(*path, version);
        auto d = weak.lock();
        if (!d) return;
        // The result is reported only if a browser is open now; error() is read only on the
        // failing branch.
        if (d->licenses_) {
          d->licenses_->status =
              written ? std::make_pair(i18n::tf(K::licenses_exported,
                                                {{"file", dialogs::dialog::tilde(path->string())}}),
                                       false)
                      : std::make_pair(i18n::tf(K::licenses_export_failed,
                                                {{"error", model::io_error_text(written.error())}}),
                                       true);
        }
        d->changed();
      });
}

}  // namespace tarnwick::settings
