// The form's card: the frame with its title, error line and buttons, the navigation column and
// the page area.

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/dialogs/network_field/network_field.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::dialogs::connection_form {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 820;
// The page area has a fixed height, so the card does not jump in size between a short page and a
// long one; longer pages scroll.
constexpr int kNavWidth = 150, kNavGap = 2, kPageHeight = 520, kPageGap = 16, kDot = 6;

// The small dot beside a navigation entry whose page holds a choice.
class Dot : public QWidget {
 public:
  explicit Dot(ui::Color color) : color_(color) {
    setObjectName(QStringLiteral("form-nav-dot"));
    setFixedSize(kDot, kDot);
    // Clicks pass through the dot to the navigation entry beneath it, which would otherwise have a
    // dead spot.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::qcolor(color_));
    p.drawEllipse(rect());
  }

 private:
  ui::Color color_;
};

// One navigation entry. `icon` also ends the entry's id, so "server" yields "form-nav-server", and
// changing an icon changes that id.
struct NavEntry {
  Page page;
  const char* icon;
  Key label;
};
// The entries appear in this order.
constexpr NavEntry kNav[] = {{Page::General, "server", Key::form_nav_basic},
                             {Page::Jump, "link", Key::form_nav_jump},
                             {Page::Proxy, "globe", Key::form_nav_proxy}};

}  // namespace

// Builds the navigation column anew for each card, so the selected entry and the dots follow the
// state without being updated in place.
QWidget* ConnectionForm::nav(const ui::UiPalette& p) {
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  auto* column = new QWidget();
  column->setObjectName(QStringLiteral("form-nav"));
  column->setFixedWidth(kNavWidth);
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(kNavGap);
  const NetChoice& n = network_->choice();
  for (const NavEntry& e : kNav) {
    // A serial line has no jump host and no proxy.
    if (state_.protocol == Proto::Serial && e.page != Page::General) continue;
    auto* item = ui::form::nav_item(std::string("form-nav-") + e.icon, std::string(e.icon),
                                    text(e.label), state_.page == e.page, false, p);
    const bool dot =
        (e.page == Page::Jump && n.jump_chosen()) || (e.page == Page::Proxy && n.proxy_chosen());
    // The dot tells that a page holds a choice while another page is shown. The stretch pushes it
    // to the right end of the entry, 10 px from the edge.
    if (dot) {
      auto* h = new QHBoxLayout(item);
      h->setContentsMargins(0, 0, 10, 0);
      h->addStretch(1);
      h->addWidget(new Dot(p.accent), 0, Qt::AlignVCenter);
    }
    const Page page = e.page;
    QObject::connect(item, &ui::motion::Fade::clicked, item, [weak, page] {
      if (auto self = weak.lock()) self->go(page);
    });
    v->addWidget(item);
  }
  v->addStretch(1);
  return column;
}

// Builds the whole card from the present state; `rebuild` reaches it through the base class. It
// only reads the choices, and each control reports back through a weak reference, so a card never
// keeps its form alive.
QWidget* ConnectionForm::render() {
  // Counted and recorded before any widget is made: lists queued during this build carry its
  // number, and `typed` compares later shapes with this one.
  ++builds_;
  shown_shape_ = shape();
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  auto with = [weak](auto fn) {
    return [weak, fn] {
      if (auto self = weak.lock()) fn(*self);
    };
  };

  auto* area = new QScrollArea();
  area->setObjectName(QStringLiteral("form-page"));
  area->setFixedHeight(kPageHeight);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidgetResizable(true);
  area->viewport()->setAutoFillBackground(false);
  QWidget* page = nullptr;
  if (state_.page == Page::General) {
    page = page_basic(p);
  } else {
    network_field::NetworkField::Hooks hooks;
    // The change is applied to the live choice in the network part, not to `state_.net`, which is
    // only brought up to date by the methods that need it.
    hooks.pick = [weak](std::function<void(NetChoice&)> change) {
      if (auto self = weak.lock()) {
        change(self->network_->choice());
        self->refresh();
      }
    };
    hooks.manage = with([](ConnectionForm& f) { f.send(event::ManageProxies{}); });
    // With the form gone there is no clock to ask, so a default time is returned.
    hooks.now = [weak] { return weak.lock() ? weak.lock()->now() : TimePoint{}; };
    hooks.focus_hops = [weak] {
      // After the card with the hops row exists.
      if (auto self = weak.lock()) {
        QLineEdit* hops = self->network_->hops();
        // Queued with the input itself as context, so the focus is set after the current handler
        // has finished and not at all if the input is destroyed first.
        QMetaObject::invokeMethod(
            hops, [hops] { dialogs::focus(hops); }, Qt::QueuedConnection);
      }
    };
    auto* holder = new QWidget();
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(kPageGap);
    v->addWidget(network_->card(p, hooks));
    // The stretch takes up the spare height, so a short network card stays at the top.
    v->addStretch(1);
    page = holder;
  }
  page->setAutoFillBackground(false);
  // The name must match the style rule below, which makes the page transparent.
  page->setObjectName(QStringLiteral("form-page-content"));
  // The card's surface shows through; the application's sheet would fill the scroll area.
  area->setStyleSheet(
      ui::look::style_sheet(p) +
      QStringLiteral(
          "#form-page, #form-page > QWidget, #form-page-content { background: transparent; }"));
  area->setWidget(page);

  auto* body = new QWidget();
  auto* h = new QHBoxLayout(body);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(kPageGap);
  h->addWidget(nav(p), 0, Qt::AlignTop);
  h->addWidget(area, 1);

  dialog::DialogParts parts;
  parts.title = text(title(state_));
  parts.body = body;
  parts.width = kWidth;
  parts.error = state_.error;
  // A connection that is being created has nothing to delete, so the button appears only when
  // editing. The id is copied into the handler.
  if (state_.editing) {
    auto* del = ui::controls::button("delete", ui::Btn::Ghost, text(Key::form_delete), p);
    const std::uint64_t id = state_.id;
    QObject::connect(del, &ui::controls::Button::clicked, del,
                     with([id](ConnectionForm& f) { f.send(event::Delete{id}); }));
    parts.left = {del};
  }
  auto* cancel = ui::controls::button("cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(cancel, &ui::controls::Button::clicked, cancel,
                   with([](ConnectionForm& f) { f.send(event::Cancel{}); }));
  auto* save = ui::controls::button("save", ui::Btn::Secondary, text(Key::form_save), p);
  QObject::connect(save, &ui::controls::Button::clicked, save,
                   with([](ConnectionForm& f) { f.submit(false); }));
  // Does the same as Enter in an input: both submit with `connect` set, while the plain save
  // button passes false.
  auto* both =
      ui::controls::button("save-connect", ui::Btn::Primary, text(Key::form_save_connect), p);
  QObject::connect(both, &ui::controls::Button::clicked, both,
                   with([](ConnectionForm& f) { f.submit(true); }));
  parts.right = {cancel, save, both};
  // Closing the dialog by its own control sends the same event as the cancel button; the listener
  // decides what happens to the form.
  QWidget* card =
      dialog::dialog(std::move(parts), p, with([](ConnectionForm& f) { f.send(event::Cancel{}); }));
  // Runs once the page exists, so the script rows match the name, group and protocol from the
  // first display on.
  update_scripts();
  return card;
}

}  // namespace tarnwick::dialogs::connection_form
