/*
 * Puts a question to the user on behalf of an extension and sends back an answer as JSON, or a
 * cancel. The question is a prompt, a confirmation or a selection, and its kind decides what make
 * prepares, what render shows and which value accept builds. Only a prompt has an input, which is
 * created before any card and outlives it. For a selection, choose records the index that accept
 * later reads.
 */
#include "terminal/dialogs/ext_ask.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/content/extension/extension_tab.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::dialogs::ext_ask {

namespace {

using i18n::Key;
namespace ask = extensions::ask;

std::string text(Key k) { return std::string(i18n::t(k)); }

// One item of a select question; the chosen one shows the selected background.
class Item final : public QWidget {
 public:
  // The palette is kept by reference and must outlive the item. The chosen state is fixed here, so
  // a new choice shows only on items built after it.
  Item(std::size_t index, const ask::Choice& c, bool chosen, const ui::UiPalette& p,
       std::function<void(std::size_t, bool)> pick)
      : index_(index), chosen_(chosen), palette_(p), pick_(std::move(pick)) {
    setObjectName(QString("ext-ask-item%1").arg(index));
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves, without which the hover background would
    // not follow the mouse.
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    row->addWidget(ui::controls::label(c.label, p.text, this), 1);
    if (!c.detail.empty()) row->addWidget(ui::controls::small(c.detail, p.text_muted, this));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!chosen_ && !underMouse()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The chosen colour wins over the hover colour, so pointing at the selected item does not
    // change it.
    p.setBrush(ui::qcolor(chosen_ ? palette_.active : palette_.hover));
    p.drawRoundedRect(rect(), 6, 6);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // The flag tells a single press, which only selects, from a double click, which also answers.
    if (e->button() == Qt::LeftButton) pick_(index_, false);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) pick_(index_, true);
  }

 private:
  std::size_t index_;
  bool chosen_;
  const ui::UiPalette& palette_;
  std::function<void(std::size_t, bool)> pick_;
};

}  // namespace

// Splits at line feeds, keeping empty lines between others but adding none for a final line feed:
// "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < s.size()) {
    auto end = s.find('\n', start);
    std::string line = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A carriage return is dropped only as part of a line ending; one at the very end of the text,
    // with no line feed after it, stays.
    if (end != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Empty text gives one empty line, so callers can count on at least one element.
  if (out.empty()) out.emplace_back();
  return out;
}

ExtAsk::ExtAsk(ask::Question question, std::string name, std::string icon)
    : question_(std::move(question)), name_(std::move(name)), icon_(std::move(icon)) {}

std::shared_ptr<ExtAsk> ExtAsk::make(ask::Question question, std::string name, std::string icon) {
  std::shared_ptr<ExtAsk> d(new ExtAsk(std::move(question), std::move(name), std::move(icon)));
  // Confirmations and selections leave input_ null, and the other methods test for that. The
  // callback holds the dialog weakly, since the dialog itself looks after the input.
  if (const auto* prompt = std::get_if<ask::Prompt>(&d->question_.kind)) {
    d->input_ = dialogs::input(prompt->value, prompt->placeholder);
    d->input_->setObjectName("ext-ask-input");
    std::weak_ptr<ExtAsk> weak = d;
    on_input(
        d->input_.data(), d->input_.data(),
        [weak] {
          if (auto self = weak.lock()) self->accept();
        },
        [] {});
  }
  return d;
}

ExtAsk::~ExtAsk() {
  // An input inside a card is deleted by its Qt parent; one that has none must be freed here.
  if (input_ && !input_->parentWidget()) delete input_.data();
}

void ExtAsk::send(ExtAskEvent e) {
  // Keeps the dialog alive until the send returns, even if a listener drops the last other
  // reference.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void ExtAsk::accept() {
  nlohmann::json value;
  if (std::holds_alternative<ask::Prompt>(question_.kind)) {
    value = input_ ? input_->text().toStdString() : std::string();
  } else if (std::holds_alternative<ask::Confirm>(question_.kind)) {
    value = true;
  } else {
    const auto& items = std::get<ask::Select>(question_.kind).items;
    // An index outside the list answers null. With no items, even index 0 fails the test, so
    // accepting an empty selection is still well defined.
    value = selected_ < items.size() ? items[selected_].value : nlohmann::json(nullptr);
  }
  send(Answer{std::move(value)});
}

void ExtAsk::choose(std::size_t index, bool twice) {
  // Stored first, because both the redraw and the answer of a double click read it.
  selected_ = index;
  refresh();
  if (twice) accept();
}

void ExtAsk::focus() {
  if (!input_) return;
  dialogs::focus(input_.data());
  // The preset text is selected only the first time, so that typing replaces it. Later calls leave
  // the selection alone, or the next key would wipe what was typed.
  if (!focused_once_) {
    focused_once_ = true;
    input_->selectAll();
  }
}

QWidget* ExtAsk::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<ExtAsk> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(Cancel{});
  };
  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto* top = new QWidget(body);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  row->addWidget(ui::controls::svg_icon(ui::controls::icon_path(content::extension::icon_of(icon_)),
                                        p.text_secondary, 18, top),
                 0, Qt::AlignTop);
  auto* text_column = new QVBoxLayout();
  text_column->setSpacing(4);
  // Each line gets its own label, so the line breaks of the question survive while long lines
  // still wrap.
  for (const auto& line : lines_of(question_.text)) {
    auto* l = ui::controls::label(line, p.text, top);
    l->setObjectName("ext-ask-line");
    l->set_wrap_width(392);
    text_column->addWidget(l);
  }
  row->addLayout(text_column, 1);
  column->addWidget(top);

  if (input_) column->addWidget(ui::controls::input_box(input_.data(), false));
  bool danger = false;
  // The general wording stands unless a confirmation brings its own label; prompts and selections
  // keep it.
  std::string ok = text(Key::confirm_ok);
  if (const auto* c = std::get_if<ask::Confirm>(&question_.kind)) {
    danger = c->danger;
    if (c->ok) ok = *c->ok;
  }
  if (const auto* s = std::get_if<ask::Select>(&question_.kind)) {
    auto* list = new QWidget();
    auto* items = new QVBoxLayout(list);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);
    for (std::size_t i = 0; i < s->items.size(); ++i) {
      items->addWidget(
          new Item(i, s->items[i], i == selected_, p, [weak](std::size_t at, bool twice) {
            if (auto self = weak.lock()) self->choose(at, twice);
          }));
    }
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName("ext-ask-items");
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(300);
    // Must follow the loop, as the size hint depends on the items. A list 120 px high gets a
    // minimum of 120 and shows whole; one of 600 px is held at 300 and scrolls.
    scroll->setMinimumHeight(std::min(300, list->sizeHint().height()));
    column->addWidget(scroll);
  }

  dialog::DialogParts parts;
  // A question without a title goes under the name, which the subtitle shows in either case.
  parts.title = question_.title.value_or(name_);
  parts.subtitle = i18n::tf(Key::ext_ask_from, {{"name", name_}});
  parts.body = body;
  parts.width = 460;
  parts.danger = danger;
  auto* quiet = ui::controls::button("cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  auto* yes = ui::controls::button("ok", danger ? ui::Btn::Danger : ui::Btn::Primary, ok, p);
  QObject::connect(yes, &ui::controls::Button::clicked, yes, [weak] {
    if (auto self = weak.lock()) self->accept();
  });
  parts.right = {quiet, yes};
  return dialog::dialog(std::move(parts), p, cancel);
}

}  // namespace tarnwick::dialogs::ext_ask
