#include "terminal/dialogs/modal.hpp"

#include <atomic>

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarnwick::dialogs {
namespace {

// Reports focus gained and lost, which a line edit has no signal for.
class FocusWatch : public QObject {
 public:
  FocusWatch(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) fn_();
    return false;
  }

 private:
  std::function<void()> fn_;
};

// A widget that may be inside its own event handler when its dialog goes: leave it hidden and
// parentless and let the event loop delete it.
void release(QWidget* w) {
  if (!w) return;
  w->hide();
  w->setParent(nullptr);
  w->deleteLater();
}

}  // namespace

EntityId next_entity_id() {
  static std::atomic<EntityId> next{0};
  return ++next;
}

Dialog::Dialog() : id_(next_entity_id()) {}

// Moving happens only while the value is being built, before any card exists.
Dialog::Dialog(Dialog&& other) noexcept
    : id_(other.id_), host_(std::move(other.host_)), card_(std::move(other.card_)) {}

Dialog::~Dialog() {
  release(card_.data());
  release(host_.data());
}

QWidget* Dialog::element() {
  if (host_.isNull()) {
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    host_ = host;
    card_ = render();
    layout->addWidget(card_);
  }
  return host_;
}

void Dialog::refresh() {
  if (host_.isNull()) return;
  QWidget* old = card_;
  card_ = render();
  if (old) {
    // The layout hands back the old widget's item, which no longer belongs to it.
    delete host_->layout()->replaceWidget(old, card_);
    release(old);
  } else {
    host_->layout()->addWidget(card_);
  }
}

QLineEdit* input(const std::string& value, const std::string& placeholder) {
  auto* e = new QLineEdit;
  e->setText(QString::fromStdString(value));
  e->setPlaceholderText(QString::fromStdString(placeholder));
  e->setFrame(false);
  return e;
}

void on_input(QLineEdit* input, QObject* context, std::function<void()> on_enter,
              std::function<void()> on_change) {
  QObject::connect(input, &QLineEdit::returnPressed, context, std::move(on_enter));
  QObject::connect(input, &QLineEdit::textChanged, context, [on_change] { on_change(); });
  input->installEventFilter(new FocusWatch(input, std::move(on_change)));
}

void focus(QLineEdit* input) { input->setFocus(Qt::OtherFocusReason); }

}  // namespace tarnwick::dialogs
