/*
 * Collects a question through chained setters, draws it as a card and reports the answer as a
 * ConfirmEvent. The setters just record values; render() turns them into widgets, and refresh()
 * later updates the check boxes and the accept button in place. One flag, ticked_, stands behind
 * all the check boxes, and accept_allowed() gates both Enter and the accept button. The widgets'
 * callbacks hold weak pointers, so the dialog must be owned by a shared_ptr before it is rendered,
 * or its clicks do nothing.
 */
#include "terminal/dialogs/confirm.hpp"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs::confirm {
namespace {

// What the accept button looks like while it waits for its check box.
constexpr double kWaitingOpacity = 0.4;

}  // namespace

// The emitter lives on the heap, so a reference taken from events() stays valid when the dialog is
// moved into its shared_ptr.
Confirm::Confirm(std::string title, float width)
    : title_(std::move(title)),
      width_(width),
      events_(std::make_unique<content::Emitter<ConfirmEvent>>()) {}

// The shared-ownership base starts fresh, as the new object gets an owner of its own. The rendered
// widgets are not carried over, so move a dialog before it is shown. The source is left without an
// emitter, and its events() must not be called again.
Confirm::Confirm(Confirm&& o) noexcept
    : Dialog(std::move(o)),
      std::enable_shared_from_this<Confirm>(),
      title_(std::move(o.title_)),
      subtitle_(std::move(o.subtitle_)),
      body_(std::move(o.body_)),
      extras_(std::move(o.extras_)),
      accept_(std::move(o.accept_)),
      decline_(std::move(o.decline_)),
      width_(o.width_),
      danger_(o.danger_),
      ticked_(o.ticked_),
      show_cancel_(o.show_cancel_),
      no_enter_(o.no_enter_),
      require_check_(o.require_check_),
      events_(std::move(o.events_)) {}

Confirm::~Confirm() = default;

Confirm& Confirm::subtitle(std::string text) & {
  subtitle_ = std::move(text);
  return *this;
}
// The builder is stored, not run; render() calls it with the palette of that moment.
Confirm& Confirm::body(Body builder) & {
  body_ = std::make_shared<const Body>(std::move(builder));
  return *this;
}
// The id is kept as a bare pointer, so it must outlive the dialog, as a string literal does.
Confirm& Confirm::accept(const char* id, std::string label, ui::Btn kind) & {
  accept_ = AcceptButton{id, std::move(label), kind};
  return *this;
}
Confirm& Confirm::decline(const char* id, std::string label) & {
  decline_ = DeclineButton{id, std::move(label)};
  return *this;
}
// The id also travels inside the Action event, so it must stay valid for subscribers as well.
Confirm& Confirm::action(const char* id, std::string label) & {
  extras_.push_back({Extra::Action, id, std::move(label)});
  return *this;
}
// Its button sends Accept{true} directly, without reading ticked_.
Confirm& Confirm::accept_and_remember(std::string label) & {
  extras_.push_back({Extra::Remember, nullptr, std::move(label)});
  return *this;
}
Confirm& Confirm::checkbox(std::string label) & {
  extras_.push_back({Extra::Check, nullptr, std::move(label)});
  return *this;
}
Confirm& Confirm::danger() & {
  danger_ = true;
  return *this;
}
// Removes just the button; Escape still sends Cancel.
Confirm& Confirm::no_cancel() & {
  show_cancel_ = false;
  return *this;
}
Confirm& Confirm::no_enter() & {
  no_enter_ = true;
  return *this;
}
// Goes together with checkbox(): without one, no control on the card can set ticked_.
Confirm& Confirm::require_check() & {
  require_check_ = true;
  return *this;
}

void Confirm::emit_event(ConfirmEvent e) {
  // Kept alive through delivery: a subscriber may drop its last handle.
  auto keep = weak_from_this().lock();
  events_->send(std::move(e));
}

void Confirm::toggle() {
  // There is one flag for the whole dialog, so with two check boxes a click on either changes
  // both.
  ticked_ = !ticked_;
  refresh();
}

void Confirm::escape() { emit_event(Cancel{}); }

void Confirm::enter() {
  // With require_check() and an unticked box Enter does nothing; once ticked it sends
  // Accept{true}. A notice without an accept button is dismissed by Enter as a Cancel.
  if (no_enter_ || !accept_allowed()) return;
  if (!accept_)
    emit_event(Cancel{});
  else
    emit_event(Accept{ticked_});
}

// Only the check boxes and the accept button follow the state; the rest of the card stays, so
// hover fades are not cut short.
void Confirm::refresh() {
  // Before the card exists the flag alone changes, and render() reads it when it builds the
  // controls.
  if (!built()) return;
  for (auto& box : boxes_)
    if (box) box->set_checked(ticked_);
  if (accept_widget_) {
    const bool allowed = accept_allowed();
    accept_widget_->setCursor(allowed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (allowed) {
      // Passing null makes Qt delete the installed effect, which brings back full opacity.
      accept_widget_->setGraphicsEffect(nullptr);
    } else {
      auto* dim = new QGraphicsOpacityEffect(accept_widget_);
      dim->setOpacity(kWaitingOpacity);
      accept_widget_->setGraphicsEffect(dim);
    }
  }
}

// Every control of the card is a tab stop: a question is answered from the keyboard as well,
// the check box of a risky one included.
QWidget* Confirm::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<Confirm> weak = weak_from_this();
  // Fixes the event while rendering, which suits answers that do not depend on the check box.
  // Accept and Decline read ticked_ at the click instead, or they would report the state from when
  // the card was drawn.
  auto send = [weak](ConfirmEvent e) {
    return [weak, e] {
      if (auto self = weak.lock()) self->emit_event(e);
    };
  };
  // Drops the controls of an earlier card, so that refresh() works on the ones made below.
  boxes_.clear();
  accept_widget_.clear();

  dialog::DialogParts parts;
  parts.title = title_;
  parts.subtitle = subtitle_;
  if (body_) parts.body = (*body_)(p);
  parts.width = width_;
  parts.danger = danger_;

  // A check box says what the person confirms: a sentence, laid on its own rows under the body
  // and wrapped to its width. Squeezed into the footer beside buttons it was cut a word a line.
  QVBoxLayout* checks = nullptr;
  for (std::size_t i = 0; i < extras_.size(); ++i) {
    const Extra& x = extras_[i];
    // Numbered by position among all extras, buttons and check boxes alike: an action, a check box
    // and another action become confirm-extra-0, -1 and -2.
    const std::string id = "confirm-extra-" + std::to_string(i);
    if (x.kind == Extra::Check) {
      auto* box = ui::controls::checkbox(id, ticked_, x.label, p);
      box->set_tab_stop();
      box->set_width(static_cast<int>(width_) - 2 * dialog::kBodySide);
      QObject::connect(box, &ui::controls::Checkbox::clicked, box, [weak] {
        if (auto self = weak.lock()) self->toggle();
      });
      boxes_.emplace_back(box);
      // The first check box creates the column and moves the body, if there is one, to its top;
      // later boxes join the same column.
      if (!checks) {
        auto* column = new QWidget;
        checks = new QVBoxLayout(column);
        checks->setContentsMargins(0, 0, 0, 0);
        checks->setSpacing(dialog::kBodyGap);
        if (parts.body) checks->addWidget(parts.body);
        parts.body = column;
      }
      checks->addWidget(box);
    } else {
      auto* b = ui::controls::button(id, ui::Btn::Ghost, x.label, p);
      b->set_tab_stop();
      const ConfirmEvent e =
          x.kind == Extra::Action ? ConfirmEvent(Action{x.action_id}) : ConfirmEvent(Accept{true});
      QObject::connect(b, &ui::controls::Button::clicked, b, send(e));
      parts.left.push_back(b);
    }
  }

  // A decline button takes the place of Cancel, whatever show_cancel_ says.
  if (decline_) {
    auto* b = ui::controls::button(decline_->id, ui::Btn::Secondary, decline_->label, p);
    b->set_tab_stop();
    QObject::connect(b, &ui::controls::Button::clicked, b, [weak] {
      if (auto self = weak.lock()) self->emit_event(Decline{self->ticked_});
    });
    parts.right.push_back(b);
  } else if (show_cancel_) {
    auto* b = ui::controls::button("cancel", ui::Btn::Ghost,
                                   std::string(i18n::t(i18n::Key::confirm_cancel)), p);
    b->set_tab_stop();
    QObject::connect(b, &ui::controls::Button::clicked, b, send(Cancel{}));
    parts.right.push_back(b);
  }
  if (accept_) {
    auto* b = ui::controls::button(accept_->id, accept_->kind, accept_->label, p);
    b->set_tab_stop();
    QObject::connect(b, &ui::controls::Button::clicked, b, [weak] {
      auto self = weak.lock();
      // A waiting button is dimmed but not disabled, so its clicks still arrive and have to be
      // checked here.
      if (self && self->accept_allowed()) self->emit_event(Accept{self->ticked_});
    });
    accept_widget_ = b;
    parts.right.push_back(b);
  }

  QWidget* card = dialog::dialog(std::move(parts), p, send(Cancel{}));
  // The state-dependent look of the controls just made.
  const bool allowed = accept_allowed();
  // The card may be drawn with the box already ticked, so the look comes from the current state:
  // full strength if accepting is allowed, dimmed with a plain arrow if not.
  if (accept_widget_ && !allowed) {
    auto* dim = new QGraphicsOpacityEffect(accept_widget_);
    dim->setOpacity(kWaitingOpacity);
    accept_widget_->setGraphicsEffect(dim);
    accept_widget_->setCursor(Qt::ArrowCursor);
  } else if (accept_widget_) {
    accept_widget_->setCursor(Qt::PointingHandCursor);
  }
  return card;
}

}  // namespace tarnwick::dialogs::confirm
