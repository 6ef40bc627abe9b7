/*
 * Narrows a list of local shell profiles by the search text and reports the user's pick. Each
 * change of the text calls refresh(), which fills the list with a new row for each profile from
 * matches(). A clicked row, or the first match on Enter in the field, goes out as Pick; escape()
 * and the card's cancel callback send Cancel.
 */
#include "terminal/dialogs/local_picker.hpp"

#include <algorithm>

#include <QHBoxLayout>
#include <QLineEdit>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/pick_list.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs::local_picker {
namespace {

using pick_list::kIcon;
using pick_list::kRowGap;
using pick_list::kRowHeight;
using pick_list::kRowPad;

QString lowered(const std::string& s) { return QString::fromStdString(s).toLower(); }

}  // namespace

std::shared_ptr<LocalPicker> LocalPicker::make(std::vector<Profile> profiles,
                                               std::optional<std::string> default_id) {
  // The callbacks need a weak handle, which exists only once a shared_ptr owns the picker, so they
  // are connected here and not in the constructor.
  std::shared_ptr<LocalPicker> picker(new LocalPicker(std::move(profiles), std::move(default_id)));
  std::weak_ptr<LocalPicker> weak = picker;
  // The input belongs to the card once it is built; until then it has no parent.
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

LocalPicker::LocalPicker(std::vector<Profile> profiles, std::optional<std::string> default_id)
    : profiles_(std::move(profiles)),
      default_id_(std::move(default_id)),
      input_(input("", std::string(i18n::t(i18n::Key::local_search)))) {}

LocalPicker::~LocalPicker() {
  // Never shown: the search field was never given to a card.
  if (input_ && !input_->parentWidget()) delete input_.data();
}

std::vector<LocalPicker::Profile> LocalPicker::matches() const {
  // The field may be gone with its card; then all profiles match, as for an empty search.
  const QString query = input_ ? pick_list::query_of(input_->text()) : QString();
  std::vector<Profile> out;
  for (const auto& p : profiles_) {
    // The query is in lower case, so both texts are lowered too: "zs" finds a profile named "Work"
    // that runs "/bin/zsh".
    if (query.isEmpty() || lowered(p.name).contains(query) || lowered(p.command).contains(query))
      out.push_back(p);
  }
  return out;
}

void LocalPicker::send(LocalPickEvent e) {
  // A listener may drop the last handle to the picker; this one keeps events_ alive until send
  // returns.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void LocalPicker::pick_first() {
  auto found = matches();
  if (!found.empty()) send(Pick{found.front().id});
}

void LocalPicker::focus() {
  if (input_) dialogs::focus(input_);
}

void LocalPicker::escape() { send(Cancel{}); }

void LocalPicker::refresh() {
  // Only render() sets list_, and to a pick_list::List, so the cast holds. Without a card there is
  // nothing to fill.
  auto* area = static_cast<pick_list::List*>(list_.data());
  if (!area) return;
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<LocalPicker> weak = weak_from_this();
  const auto found = matches();
  area->fill(
      found.size(),
      [&](std::size_t i) -> QWidget* {
        const Profile& prof = found[i];
        auto* row = new ui::motion::Fade(std::nullopt, p.hover, 6);
        row->setObjectName(QStringLiteral("local-pick-%1").arg(i));
        row->setFixedHeight(kRowHeight);
        row->setCursor(Qt::PointingHandCursor);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(kRowPad, 0, kRowPad, 0);
        l->setSpacing(kRowGap);
        l->addWidget(ui::controls::icon(prof.icon, p.text_secondary, kIcon));
        auto* name = ui::controls::label(prof.name, p.text);
        name->setObjectName(QStringLiteral("local-pick-name"));
        name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        l->addWidget(name);
        if (default_id_ && *default_id_ == prof.id) {
          auto* mark =
              ui::controls::small(std::string(i18n::t(i18n::Key::local_default)), p.text_muted);
          mark->setObjectName(QStringLiteral("local-pick-default"));
          mark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
          l->addWidget(mark);
        }
        auto* command = ui::controls::mono(prof.command, p.text_muted);
        command->setObjectName(QStringLiteral("local-pick-command"));
        command->set_elide(true);
        // The command takes the width that the name and the mark leave, down to none, so a long
        // one is cut instead of widening the row.
        command->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        command->setMinimumWidth(0);
        l->addWidget(command, 1);
        // The id is copied because prof belongs to found, which ends with this call.
        QObject::connect(row, &ui::motion::Fade::clicked, row, [weak, id = prof.id] {
          if (auto self = weak.lock()) self->send(Pick{id});
        });
        return row;
      },
      QStringLiteral("local-pick-empty"));
}

QWidget* LocalPicker::render() {
  std::weak_ptr<LocalPicker> weak = weak_from_this();
  auto* list = new pick_list::List(QStringLiteral("local-pick-list"));
  // Set before the card gets its callback, since refresh() does nothing while list_ is null.
  list_ = list;
  return pick_list::card(
      std::string(i18n::t(i18n::Key::local_pick)), input_, list, [this] { refresh(); },
      [weak] {
        if (auto self = weak.lock()) self->send(Cancel{});
      });
}

}  // namespace tarnwick::dialogs::local_picker
