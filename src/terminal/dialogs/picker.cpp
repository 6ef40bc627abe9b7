/*
 * Lets the user choose a saved connection by typing part of it, and reports its id or a cancel as
 * an event. Each change of the search field runs `refresh`, which filters the connections again
 * and rebuilds the rows. Enter takes the first match and a click takes its own row; both end in
 * `send`. The list exists only once `render` has made it, while the search field is there from the
 * constructor on.
 */
#include "terminal/dialogs/picker.hpp"

#include <QHBoxLayout>
#include <QLineEdit>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/pick_list.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::dialogs::picker {

using namespace pick_list;

std::vector<config::Connection> filter(const std::vector<config::Connection>& list,
                                       const QString& typed) {
  const QString query = query_of(typed);
  std::vector<config::Connection> out;
  for (const auto& c : list) {
    // An empty query matches every connection, so the whole list shows before anything is typed.
    bool hit = query.isEmpty();
    // The fields are searched one by one: "web prod" has to stand within a single field, and a
    // name "web" in a group "prod" does not match it. The order of the list is kept, which decides
    // what Enter picks.
    for (const std::string* f : {&c.name, &c.host, &c.user, &c.short_name, &c.group, &c.note}) {
      if (hit) break;
      hit = QString::fromStdString(*f).toLower().contains(query);
    }
    if (hit) out.push_back(c);
  }
  return out;
}

std::shared_ptr<ConnectionPicker> ConnectionPicker::make(
    std::vector<config::Connection> connections) {
  std::shared_ptr<ConnectionPicker> picker(new ConnectionPicker(std::move(connections)));
  std::weak_ptr<ConnectionPicker> weak = picker;
  on_input(
      picker->input_, picker->input_,
      [weak] {
        if (auto self = weak.lock()) self->pick_first();
      },
      [weak] {
        if (auto self = weak.lock()) self->refresh();
      });
  return picker;
}

ConnectionPicker::ConnectionPicker(std::vector<config::Connection> connections)
    : connections_(std::move(connections)),
      input_(input("", std::string(i18n::t(i18n::Key::center_search)))) {}

// Once the field sits in a card, the card deletes it.
ConnectionPicker::~ConnectionPicker() {
  if (input_ && !input_->parentWidget()) delete input_.data();
}

std::vector<config::Connection> ConnectionPicker::matches() const {
  // With the field gone the query is empty and all connections match.
  return filter(connections_, input_ ? input_->text() : QString());
}

void ConnectionPicker::send(PickerEvent e) {
  // Keeps the picker, and `events_` with it, alive if a handler lets go of it during the call.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void ConnectionPicker::pick_first() {
  // Filtered afresh from the field's text, not read from the rows; `refresh` uses the same filter,
  // so this is the row at the top. With no match Enter does nothing.
  auto found = matches();
  if (!found.empty()) send(Pick{found.front().id});
}

void ConnectionPicker::focus() {
  if (input_) dialogs::focus(input_);
}

void ConnectionPicker::escape() { send(Cancel{}); }

void ConnectionPicker::refresh() {
  // The cast rests on `render`, which stores a `pick_list::List` here. Before that the pointer is
  // null and there are no rows to build.
  auto* area = static_cast<List*>(list_.data());
  if (!area) return;
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<ConnectionPicker> weak = weak_from_this();
  const auto found = matches();
  // The row maker may capture by reference because `fill` calls it only before returning, while
  // `found` and `p` still exist.
  area->fill(
      found.size(),
      [&](std::size_t i) -> QWidget* {
        const config::Connection& c = found[i];
        auto* row = new ui::motion::Fade(std::nullopt, p.hover, 6);
        row->setObjectName(QStringLiteral("pick-%1").arg(c.id));
        row->setFixedHeight(kRowHeight);
        row->setCursor(Qt::PointingHandCursor);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(kRowPad, 0, kRowPad, 0);
        l->setSpacing(kRowGap);
        l->addWidget(ui::controls::icon("server", p.text_secondary, kIcon));
        auto* name = ui::controls::label(c.name, p.text);
        name->setObjectName(QStringLiteral("pick-name"));
        name->set_elide(true);
        // The name asks for no width of its own and takes what the icon, chip and address leave,
        // so a long one is elided.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        name->setMinimumWidth(0);
        l->addWidget(name, 1);
        // A connection without a short name shows its name in the chip too: cut there, so a
        // long one does not push the row past the card.
        constexpr int kChipText = 120;
        const std::string chip = c.short_name.empty() ? c.name : c.short_name;
        l->addWidget(
            ui::controls::machine_chip(p, static_cast<theme::MachineColor>(c.color),
                                       ui::fit::line(ui::text_font(ui::TextKind::Small),
                                                     QString::fromStdString(chip), kChipText)
                                           .shown.toStdString(),
                                       true));
        l->addWidget(ui::controls::mono(c.address(), p.text_muted));
        if (!c.note.empty()) ui::motion::tip(row, c.note);
        // The click comes long after `found` is gone, so the handler has its own copy of the id.
        QObject::connect(row, &ui::motion::Fade::clicked, row, [weak, id = c.id] {
          if (auto self = weak.lock()) self->send(Pick{id});
        });
        return row;
      },
      QStringLiteral("pick-empty"));
}

QWidget* ConnectionPicker::render() {
  std::weak_ptr<ConnectionPicker> weak = weak_from_this();
  auto* list = new pick_list::List(QStringLiteral("pick-list"));
  // Stored before `card` is called, which fills the list while building: with `list_` still null
  // `refresh` would return early and the picker would open without rows.
  list_ = list;
  // The fill function runs only during this call, so plain `this` is enough; the cancel function
  // stays with the widgets and holds the picker weakly.
  return pick_list::card(
      std::string(i18n::t(i18n::Key::menu_other_connection)), input_, list, [this] { refresh(); },
      [weak] {
        if (auto self = weak.lock()) self->send(Cancel{});
      });
}

}  // namespace tarnwick::dialogs::picker
