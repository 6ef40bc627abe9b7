#include "terminal/dialogs/local_picker.hpp"

#include <algorithm>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs::local_picker {
namespace {

constexpr float kWidth = 520;
constexpr int kListMax = 320;
constexpr int kRowHeight = 36, kRowPad = 10, kRowGap = 10;
constexpr float kIcon = 16;

QString lowered(const std::string& s) { return QString::fromStdString(s).toLower(); }

// The list: as tall as its rows up to 320 px, then scrolling.
class List : public QScrollArea {
 public:
  List() {
    setObjectName(QStringLiteral("local-pick-list"));
    setFrameShape(QFrame::NoFrame);
    // Scrolled with the wheel; never a stop of Tab.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setMaximumHeight(kListMax);
    setStyleSheet(
        QStringLiteral("#local-pick-list, #local-pick-list > QWidget, #local-pick-rows "
                       "{ background: transparent; }"));
    viewport()->setAutoFillBackground(false);
  }
  QSize sizeHint() const override {
    const int h = widget() ? widget()->sizeHint().height() : 0;
    return {QScrollArea::sizeHint().width(), std::min(h, kListMax)};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

std::shared_ptr<LocalPicker> LocalPicker::make(std::vector<Profile> profiles,
                                               std::optional<std::string> default_id) {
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
  const QString query = input_ ? input_->text().trimmed().toLower() : QString();
  std::vector<Profile> out;
  for (const auto& p : profiles_) {
    if (query.isEmpty() || lowered(p.name).contains(query) || lowered(p.command).contains(query))
      out.push_back(p);
  }
  return out;
}

void LocalPicker::send(LocalPickEvent e) {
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
  auto* area = static_cast<QScrollArea*>(list_.data());
  if (!area) return;
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<LocalPicker> weak = weak_from_this();
  auto* rows = new QWidget;
  rows->setObjectName(QStringLiteral("local-pick-rows"));
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const auto found = matches();
  if (found.empty()) {
    auto* none =
        ui::controls::small(std::string(i18n::t(i18n::Key::center_no_match)), p.text_muted);
    none->setObjectName(QStringLiteral("local-pick-empty"));
    column->addWidget(none);
  }
  for (std::size_t i = 0; i < found.size(); ++i) {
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
    command->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    command->setMinimumWidth(0);
    l->addWidget(command, 1);
    QObject::connect(row, &ui::motion::Fade::clicked, row, [weak, id = prof.id] {
      if (auto self = weak.lock()) self->send(Pick{id});
    });
    column->addWidget(row);
  }
  column->addStretch(1);
  if (QWidget* old = area->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  area->setWidget(rows);
  area->updateGeometry();
}

QWidget* LocalPicker::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<LocalPicker> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(Cancel{});
  };

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(ui::controls::input_box(input_, false));
  auto* list = new List;
  list_ = list;
  column->addWidget(list);
  refresh();

  auto* button = ui::controls::button("cancel", ui::Btn::Ghost,
                                      std::string(i18n::t(i18n::Key::form_cancel)), p);
  QObject::connect(button, &ui::controls::Button::clicked, button, cancel);

  dialog::DialogParts parts;
  parts.title = std::string(i18n::t(i18n::Key::local_pick));
  parts.body = body;
  parts.right.push_back(button);
  parts.width = kWidth;
  return dialog::dialog(std::move(parts), p, cancel);
}

}  // namespace tarnwick::dialogs::local_picker
