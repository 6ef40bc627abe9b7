/*
 * Builds and updates the panel of one extension tab: a header with icon, name, notice line and
 * reload button, above a body that shows an error text. create() makes the object first and builds
 * the widgets second, and the reload button then leads back into reload(). That method reads the
 * folder again, compares its fingerprint with the manifest the tab was created with, and writes
 * the outcome to notice_ and the header line. The widgets form one Qt tree under element_, which
 * the tab watches through QPointers that turn null when Qt deletes a widget.
 */
#include "terminal/content/extension/extension_tab.hpp"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <string_view>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::content::extension {

namespace {

using i18n::Key;

constexpr int kDetailMost = 420;

// The size must match the list. More names than 35 fail to compile; fewer would leave empty
// entries at the end, and an empty icon name would then count as known.
constexpr std::array<std::string_view, 35> ICONS = {
    "globe",    "home",     "server", "monitor", "cpu",      "gauge",    "chart",
    "activity", "database", "box",    "cloud",   "terminal", "code",     "branch",
    "bug",      "book",     "file",   "folder",  "list",     "calendar", "clock",
    "mail",     "chat",     "bell",   "users",   "link",     "pin",      "shield",
    "key",      "lock",     "star",   "bolt",    "sparkle",  "search",   "image"};

class ExtElement final : public QWidget {
 public:
  ExtElement() {
    setObjectName("ext-tab");
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ui::qcolor(ui::look::current().palette->panel));
  }
  void mousePressEvent(QMouseEvent* e) override {
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
  }
};

class Reload final : public QWidget {
 public:
  Reload(const ui::UiPalette& p, std::function<void()> click) : click_(std::move(click)) {
    setObjectName("ext-reload");
    setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
    ui::fit::set_tip(*this, QString::fromStdString(std::string(i18n::t(Key::ext_reload))));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        ui::controls::svg_icon(ui::controls::icon_path("refresh"), p.text_secondary, 13, this), 0,
        Qt::AlignCenter);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Acts on release, and only if the left button comes up inside the 24 by 24 square, so
    // dragging off before letting go cancels the click. Calling an empty std::function would
    // throw, hence the last test.
    if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && click_) click_();
  }

 private:
  std::function<void()> click_;
};

}  // namespace

std::string icon_of(const std::string& wanted) {
  // The manifest's icon name reaches icon_path() only through this lookup: "server" passes, while
  // "Server", "rocket" or an empty name turns into "globe".
  const bool known = std::find(ICONS.begin(), ICONS.end(), wanted) != ICONS.end();
  return known ? wanted : "globe";
}

ExtensionTab::ExtensionTab(config::extensions::Manifest manifest, std::shared_ptr<void> keep)
    : manifest_(std::move(manifest)),
      keep_(std::move(keep)),
      error_(std::string(i18n::t(Key::ext_unsupported))) {}

std::shared_ptr<ExtensionTab> ExtensionTab::create(config::extensions::Manifest manifest,
                                                   std::shared_ptr<void> keep) {
  // The shared pointer must exist before build() runs: until then weak_from_this() is empty, and
  // the reload button would hold a pointer that never locks.
  std::shared_ptr<ExtensionTab> tab(new ExtensionTab(std::move(manifest), std::move(keep)));
  tab->build();
  return tab;
}

// Deletes the root widget and with it the header and body below it. If Qt has already deleted the
// widget, data() is null and nothing happens.
ExtensionTab::~ExtensionTab() { delete element_.data(); }

void ExtensionTab::build() {
  const auto& p = *ui::look::current().palette;
  const auto icon = ui::controls::icon_path(icon_of(manifest_.icon));
  auto* el = new ExtElement();
  element_ = el;
  auto* column = new QVBoxLayout(el);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QWidget(el);
  header->setFixedHeight(32);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(10, 0, 10, 0);
  row->setSpacing(8);
  row->addWidget(ui::controls::svg_icon(icon, p.text_secondary, 14, header));
  // In a narrow pane the name is cut (whole in its tooltip), never the reload button.
  auto* name = ui::controls::small(manifest_.name, p.text_secondary, header);
  name->set_elide(true);
  row->addWidget(name);
  auto* notice = ui::controls::small("", p.text, header);
  notice->setObjectName("ext-notice");
  notice->set_elide(true);
  notice->setVisible(false);
  notice_line_ = notice;
  row->addWidget(notice, 1);
  // While the notice is hidden this spacer takes the free width and keeps the button at the right
  // edge; a visible notice wins the width with its stretch of 1 against 0.
  row->addStretch();
  // Weak, because the tab owns the widget tree that holds the button: a strong pointer would close
  // a cycle and the tab would never be destroyed.
  std::weak_ptr<ExtensionTab> weak = weak_from_this();
  row->addWidget(new Reload(p, [weak] {
    if (auto self = weak.lock()) self->reload();
  }));
  column->addWidget(header);
  auto* line = new QWidget(el);
  line->setFixedHeight(1);
  // The colour goes into the style sheet as text, so the line keeps the colour it was built with.
  line->setStyleSheet(QString("background:%1").arg(ui::qcolor(p.border).name()));
  column->addWidget(line);

  auto* body = new QWidget(el);
  auto* middle = new QVBoxLayout(body);
  middle->setSpacing(10);
  // Centred by the stretches around it, not by aligning the layout: an aligned layout is given
  // the height of its one-line hint, which cuts a reason that wraps through its second line.
  middle->addStretch(1);
  middle->addWidget(ui::controls::svg_icon(icon, p.text_muted, 28, body), 0, Qt::AlignHCenter);
  auto* title = ui::controls::label(manifest_.name, p.text);
  title->set_wrap_to_width(true);
  middle->addWidget(ui::fit::centred(title));
  auto* detail =
      ui::controls::small(i18n::tf(Key::ext_error, {{"error", error_}}), p.text_muted, body);
  detail->setObjectName("ext-detail");
  // Wrapped at the panel's width, however narrow the column it sits in, and at most 420 px
  // wide. The row's stretches centre it; a row measures its height at the width it really
  // gives the text, where a column would measure it at its own full width.
  detail->set_wrap_to_width(true);
  detail->setMaximumWidth(kDetailMost);
  // Made without a parent because addLayout() below takes ownership of it.
  auto* detail_row = new QHBoxLayout;
  detail_row->setContentsMargins(0, 0, 0, 0);
  detail_row->addStretch(1);
  detail_row->addWidget(detail);
  detail_row->addStretch(1);
  middle->addLayout(detail_row);
  middle->addStretch(1);
  column->addWidget(body, 1);
}

QWidget* ExtensionTab::element() { return element_.data(); }

void ExtensionTab::focus() {
  if (element_) element_->setFocus(Qt::OtherFocusReason);
}

void ExtensionTab::reload() {
  // Cleared first, so a notice from an earlier click disappears once the folder matches again.
  // manifest_ is never replaced here, so a folder that stays changed gives the notice at every
  // reload.
  notice_.reset();
  auto now = config::extensions::read(manifest_.dir);
  // A folder that cannot be read counts as changed; testing that first also keeps the fingerprint
  // from being read out of an empty result.
  if (!now || now->fingerprint != manifest_.fingerprint) {
    log::warn("extension {}: files changed since confirmed; not reloaded", manifest_.id);
    notice_ = std::string(i18n::t(Key::ext_reload_changed));
  }
  // The unchecked cast rests on build() having stored the label from small() here; a null pointer
  // skips the update.
  if (auto* line = static_cast<ui::controls::Text*>(notice_line_.data())) {
    line->set_text(notice_.value_or(""));
    line->setVisible(notice_.has_value());
  }
}

}  // namespace tarnwick::content::extension
