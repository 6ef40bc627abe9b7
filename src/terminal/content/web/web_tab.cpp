/*
 * Builds a tab with an address bar above a fixed notice and sends addresses out of the program. A
 * starting address, Enter and the external button all pass through normalize_url() and end in
 * open_external(), which uses the opener if one is set and the desktop otherwise. Qt may destroy
 * the widgets before the tab, so the methods check the address bar before they use it.
 */
#include "terminal/content/web/web_tab.hpp"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::content::web {

namespace {

using i18n::Key;

// One opener for all tabs, made at the first call and empty until set_opener() fills it.
Opener& opener() {
  static Opener o;
  return o;
}

std::string trimmed(const QString& s) { return s.trimmed().toStdString(); }

// One toolbar button: a 26 px box with an icon; disabled ones draw muted and do nothing.
class Tool final : public QWidget {
 public:
  Tool(const char* id, const char* icon, Key tip, bool enabled, const ui::UiPalette& p,
       std::function<void()> click)
      : enabled_(enabled), click_(std::move(click)) {
    setObjectName(id);
    setFixedSize(26, 26);
    ui::fit::set_tip(*this, QString::fromUtf8(std::string(i18n::t(tip)).c_str()));
    if (enabled) setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ui::controls::svg_icon(ui::controls::icon_path(icon),
                                          enabled ? p.text_secondary : p.text_muted, 14, this),
                   0, Qt::AlignCenter);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Acts on release, and only inside the box, so dragging off the button cancels the click. The
    // test of click_ matters because calling an empty std::function throws.
    if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && enabled_ && click_) click_();
  }

 private:
  bool enabled_;
  std::function<void()> click_;
};

class WebElement final : public QWidget {
 public:
  WebElement() { setObjectName("web-tab"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ui::qcolor(ui::look::current().palette->panel));
  }
};

}  // namespace

// An empty opener brings back the default, since open_external() tests it before the call.
void set_opener(Opener o) { opener() = std::move(o); }

void open_external(const std::string& url) {
  // Comes before the offscreen test, so a set opener gets the address there too.
  if (const auto& o = opener()) return o(url);
  // Offscreen there is no desktop to ask.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

std::shared_ptr<WebTab> WebTab::create(std::optional<std::string> url) {
  // The constructor is private, so std::make_shared cannot be used. The shared pointer must exist
  // before build() runs: inside the constructor weak_from_this() would be empty, and the handlers
  // could never lock it.
  std::shared_ptr<WebTab> tab(new WebTab());
  tab->build();
  if (url) tab->open(normalize_url(*url));
  return tab;
}

// If a Qt parent has already deleted the element, the QPointer is null and the delete does
// nothing.
WebTab::~WebTab() { delete element_.data(); }

void WebTab::build() {
  const auto& p = *ui::look::current().palette;
  auto* el = new WebElement();
  element_ = el;
  auto* column = new QVBoxLayout(el);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* bar = new QWidget(el);
  bar->setFixedHeight(44);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 0, 8, 0);
  row->setSpacing(4);
  // The three page buttons are built disabled with an empty handler, so they draw muted and ignore
  // clicks.
  row->addWidget(new Tool("web-back", "arrow-left", Key::web_back, false, p, {}));
  row->addWidget(new Tool("web-forward", "arrow-right", Key::web_forward, false, p, {}));
  row->addWidget(new Tool("web-reload", "refresh", Key::web_reload, false, p, {}));
  address_ = new QLineEdit();
  address_->setPlaceholderText(QString::fromStdString(std::string(i18n::t(Key::web_address))));
  address_->setObjectName("web-address");
  row->addWidget(ui::controls::input_box(address_.data(), false), 1);
  // A shared pointer in the handlers would be a cycle: the tab's destructor deletes the widgets,
  // but the widgets would keep the tab alive.
  std::weak_ptr<WebTab> weak = weak_from_this();
  row->addWidget(new Tool("web-external", "external", Key::web_external, true, p, [weak] {
    if (auto self = weak.lock()) self->open_outside();
  }));
  QObject::connect(address_.data(), &QLineEdit::returnPressed, el, [weak] {
    if (auto self = weak.lock()) self->submit();
  });
  column->addWidget(bar);
  auto* line = new QWidget(el);
  line->setFixedHeight(1);
  line->setStyleSheet(QString("background:%1").arg(ui::qcolor(p.border).name()));
  column->addWidget(line);

  auto* body = new QWidget(el);
  auto* middle = new QVBoxLayout(body);
  middle->setContentsMargins(24, 0, 24, 0);
  middle->setSpacing(10);
  middle->addStretch(1);
  middle->addWidget(
      ui::controls::svg_icon(ui::controls::icon_path("globe"), p.text_muted, 28, body), 0,
      Qt::AlignHCenter);
  // Both wrap to the pane, however narrow; the sentence reads best no wider than 420 px.
  auto* title = ui::controls::label(std::string(i18n::t(Key::web_start_title)), p.text);
  title->setObjectName("web-title");
  title->set_wrap_to_width(true);
  middle->addWidget(ui::fit::centred(title));
  auto* detail = ui::controls::small(std::string(i18n::t(Key::web_unsupported)), p.text_muted);
  detail->setObjectName("web-detail");
  detail->set_wrap_to_width(true);
  middle->addWidget(ui::fit::centred(detail, 420));
  middle->addStretch(1);
  column->addWidget(body, 1);
}

QWidget* WebTab::element() { return element_.data(); }

void WebTab::focus() {
  if (address_) address_->setFocus(Qt::OtherFocusReason);
}

// Gives the trimmed text as it stands in the bar, with no scheme added; a blank bar gives nothing.
std::optional<std::string> WebTab::reopen() const {
  if (!address_) return std::nullopt;
  auto text = trimmed(address_->text());
  if (text.empty()) return std::nullopt;
  return text;
}

// Takes the address as it is, so callers complete it first. Setting the text does not emit
// returnPressed, so this does not lead back into submit().
void WebTab::open(const std::string& url) {
  if (address_) address_->setText(QString::fromStdString(url));
  open_external(url);
}

void WebTab::submit() {
  if (!address_) return;
  auto text = trimmed(address_->text());
  if (text.empty()) return;
  open(normalize_url(text));
}

// Opens the same address as submit() would, but leaves the text in the bar as typed.
void WebTab::open_outside() {
  if (!address_) return;
  auto text = trimmed(address_->text());
  if (text.empty()) return;
  open_external(normalize_url(text));
}

}  // namespace tarnwick::content::web
