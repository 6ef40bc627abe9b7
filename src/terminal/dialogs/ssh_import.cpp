/*
 * Lets the user tick which of the found SSH hosts to import and choose the group they go to.
 * `Choice` holds the whole state without a widget: the ticks, the group, and whether the group
 * menu is open. `SshImport` draws that state, and a click on a row, on the select-all text or on a
 * menu entry changes `Choice` first and then redraws through `changed`. The result leaves as one
 * event with the ticked aliases and the group; nothing is imported here.
 */
#include "terminal/dialogs/ssh_import.hpp"

#include <algorithm>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/menu.hpp"

namespace tarnwick::dialogs::ssh_import {

using config::import::Candidate;
using config::import::JumpPlan;
using i18n::Key;

namespace {

constexpr float kWidth = 640;
// The time after an outside press closed the menu during which a click on the field does not open
// it again; `click_field` applies it.
constexpr auto kReopenAfter = std::chrono::milliseconds(300);
constexpr int kFieldW = 220, kFieldH = 32;

std::string text(Key k) { return std::string(i18n::t(k)); }

// The widget takes ownership of the effect. A widget has one graphics effect at a time, so a
// second call replaces the first.
void dim(QWidget* w, qreal opacity) {
  auto* effect = new QGraphicsOpacityEffect(w);
  effect->setOpacity(opacity);
  w->setGraphicsEffect(effect);
}

}  // namespace

// A colon in the host marks an IPv6 address, which gets brackets to keep its colons apart from the
// port's: root, ::1 and 22 give "root@[::1]:22", while a host name stays bare.
std::string address_of(const Candidate& c) {
  const std::string host = c.host.find(':') != std::string::npos ? "[" + c.host + "]" : c.host;
  return c.user + "@" + host + ":" + std::to_string(c.port);
}

// An empty clock falls back to the steady one, which a change of the system time does not move. A
// caller can pass its own to control the menu's timing. The suggested hosts start out ticked.
Choice::Choice(std::vector<Candidate> candidates, std::vector<std::string> groups,
               std::map<std::uint64_t, std::string> saved_names, Clock clock)
    : candidates_(std::move(candidates)),
      groups_(std::move(groups)),
      saved_names_(std::move(saved_names)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {
  for (const auto& c : candidates_) {
    if (c.suggested()) chosen_.insert(c.alias);
  }
}

// Unticking removes this one host and leaves its jump hosts ticked. Ticking also adds the hosts it
// is reached through: for the chain app, gate, edge all three get ticked, and if gate is
// unsupported it is skipped while edge is still added. The clicked host itself may be a saved one,
// as the saved test starts at the second entry.
void Choice::click(const std::string& alias) {
  if (chosen_.erase(alias)) return;
  const auto chain = config::import::with_jumps(candidates_, alias);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    auto it = std::find_if(candidates_.begin(), candidates_.end(),
                           [&](const Candidate& c) { return c.alias == chain[i]; });
    // An alias without a candidate ends the walk; what was ticked before it stays ticked.
    if (it == candidates_.end()) return;
    // A jump host already saved is used as it is; it and the hosts behind it stay unticked.
    if (i > 0 && it->saved) return;
    if (it->supported()) chosen_.insert(it->alias);
  }
}

// Unsupported hosts do not count, since they cannot be ticked. With no supported host at all the
// answer is true.
bool Choice::all_ticked() const {
  return std::all_of(candidates_.begin(), candidates_.end(),
                     [&](const Candidate& c) { return !c.supported() || chosen_.count(c.alias); });
}

// A partial selection is completed first, and only a full one is cleared: with 3 of 5 supported
// hosts ticked, the first click ticks all 5 and the second none. Unlike the initial ticks, this
// takes in hosts that are not suggested.
void Choice::toggle_all() {
  if (all_ticked()) {
    chosen_.clear();
    return;
  }
  for (const auto& c : candidates_) {
    if (c.supported()) chosen_.insert(c.alias);
  }
}

// A press on the field while the menu is open can first close it as an outside press and then
// arrive here as a click. Without the delay that click would open the menu again. A click 120 ms
// after such a close leaves it shut, one 300 ms after opens it.
void Choice::click_field() {
  const bool may_open = !menu_closed_at_ || clock_() - *menu_closed_at_ >= kReopenAfter;
  menu_open_ = !menu_open_ && may_open;
}

// The one place that records the closing time. After `choose`, or a close through the field, the
// delay is not started anew.
void Choice::closed_outside() {
  menu_open_ = false;
  menu_closed_at_ = clock_();
}

// Clears `menu_open_` itself, by which the popup's close handler tells a choice from a press
// outside.
void Choice::choose(std::string group) {
  group_ = std::move(group);
  menu_open_ = false;
}

// Pairs of the value for `choose` and the label to show. The default group is offered as a new one
// when no group has that name yet, so it is not listed twice; the empty value at the end stands
// for no group.
std::vector<std::pair<std::string, std::string>> Choice::menu() const {
  std::vector<std::pair<std::string, std::string>> out;
  if (std::find(groups_.begin(), groups_.end(), kDefaultGroup) == groups_.end()) {
    out.emplace_back(kDefaultGroup, i18n::tf(Key::import_new_group, {{"name", kDefaultGroup}}));
  }
  for (const auto& g : groups_) out.emplace_back(g, g);
  out.emplace_back("", text(Key::form_group_none));
  return out;
}

// A chosen group that does not exist yet is labelled as new, in the same words as its menu entry.
std::string Choice::field_label() const {
  if (group_.empty()) return text(Key::form_group_none);
  if (std::find(groups_.begin(), groups_.end(), group_) != groups_.end()) return group_;
  return i18n::tf(Key::import_new_group, {{"name", group_}});
}

// Without a tick there is no result, which is why `enter` then sends nothing.
std::optional<Import> Choice::submit() const {
  if (chosen_.empty()) return std::nullopt;
  return Import{std::vector<std::string>(chosen_.begin(), chosen_.end()), group_};
}

// Joins the jump host, if any, and the key file names with a middle dot. Files are shown without
// their folders: /home/u/.ssh/id_rsa and /home/u/.ssh/id_work become "id_rsa, id_work".
std::string Choice::details(const Candidate& c) const {
  std::vector<std::string> parts;
  if (c.jump) {
    if (const auto* a = std::get_if<JumpPlan::Alias>(&c.jump->value)) {
      parts.push_back(i18n::tf(Key::import_via, {{"name", a->alias}}));
    } else if (const auto* h = std::get_if<JumpPlan::Hops>(&c.jump->value)) {
      parts.push_back(i18n::tf(Key::import_via, {{"name", h->hops}}));
    }
  }
  std::string files;
  for (const auto& f : c.identity_files) {
    const std::string name = f.filename().string();
    // A path that ends in a slash has no file name and would leave a stray comma.
    if (name.empty()) continue;
    if (!files.empty()) files += ", ";
    // A file name can hold bytes that are not UTF-8. The way through QString turns them into
    // replacement characters, so the label gets valid text.
    files += QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toStdString();
  }
  if (!files.empty()) parts.push_back(files);
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " \u00b7 ") + p;
  return out;
}

// Being unsupported comes before being saved, so a host that is both shows why it cannot be
// ticked. A saved host whose id has no known name gets the text with an empty name.
std::optional<std::string> Choice::status(const Candidate& c) const {
  if (!c.supported()) return text(Key::import_proxy_command);
  if (c.saved) {
    auto it = saved_names_.find(*c.saved);
    return i18n::tf(Key::import_exists, {{"name", it == saved_names_.end() ? "" : it->second}});
  }
  return std::nullopt;
}

// The dialog has to be owned by a shared pointer: the handlers take `weak_from_this`, which is
// empty otherwise, and clicks would then do nothing.
std::shared_ptr<SshImport> SshImport::make(Choice choice) {
  return std::shared_ptr<SshImport>(new SshImport(std::move(choice)));
}

// The popup is created on the window, not in the card, so it does not go with the dialog's
// widgets. Its deletion is deferred because the dialog may end inside one of the popup's own
// handlers.
SshImport::~SshImport() {
  if (popup_) popup_->deleteLater();
}

// Keeps the dialog alive until the send returns, as a listener may release it while handling the
// event.
void SshImport::send(ImportEvent e) {
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void SshImport::escape() { send(Cancel{}); }

void SshImport::enter() {
  if (auto e = choice_.submit()) send(std::move(*e));
}

// Redraws the whole dialog, since one tick can change several rows, the counts and the select-all
// text.
void SshImport::changed() { refresh(); }

QWidget* SshImport::row(std::size_t i) {
  const auto& p = *ui::look::current().palette;
  const Candidate& c = choice_.candidates()[i];
  std::weak_ptr<SshImport> weak = weak_from_this();
  QWidget* box = nullptr;
  // A supported row is clickable as a whole; an unsupported one is a plain, dimmed widget without
  // a handler.
  if (c.supported()) {
    auto* fade = new ui::motion::Fade(std::nullopt, p.hover, 6);
    fade->setCursor(Qt::PointingHandCursor);
    // Captures a copy of the alias, because `c` is a reference into the candidate list that ends
    // with this call's scope.
    QObject::connect(fade, &ui::motion::Fade::clicked, fade, [weak, alias = c.alias] {
      if (auto self = weak.lock()) {
        self->choice_.click(alias);
        self->changed();
      }
    });
    box = fade;
  } else {
    box = new QWidget;
    dim(box, 0.55);
  }
  box->setObjectName(QStringLiteral("import-row-%1").arg(i));
  box->setMinimumHeight(44);
  auto* l = new QHBoxLayout(box);
  l->setContentsMargins(10, 4, 10, 4);
  l->setSpacing(10);
  // Only a picture of the state: it is drawn from `chosen_` and never toggled itself.
  auto* check = ui::controls::checkbox("import-check-" + std::to_string(i),
                                       choice_.chosen().count(c.alias) > 0, "", p);
  // Clicks go through it to the row.
  check->setAttribute(Qt::WA_TransparentForMouseEvents);
  l->addWidget(check);
  auto* middle = new QWidget;
  auto* ml = new QVBoxLayout(middle);
  ml->setContentsMargins(0, 0, 0, 0);
  ml->setSpacing(2);
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  auto* name = ui::controls::label(c.alias, p.text);
  name->setObjectName(QStringLiteral("import-alias"));
  top->addWidget(name);
  auto* address = ui::controls::mono(address_of(c), p.text_secondary);
  address->setObjectName(QStringLiteral("import-address"));
  address->set_elide(true);
  // The ignored width hint and the minimum of 0 let a long address be elided instead of widening
  // the row.
  address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  address->setMinimumWidth(0);
  top->addWidget(address, 1);
  ml->addLayout(top);
  if (auto d = choice_.details(c); !d.empty()) {
    auto* details = ui::controls::small(d, p.text_muted);
    details->setObjectName(QStringLiteral("import-details"));
    details->set_elide(true);
    details->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    details->setMinimumWidth(0);
    ml->addWidget(details);
  }
  l->addWidget(middle, 1);
  if (auto s = choice_.status(c)) {
    // Red marks a host that cannot be imported, the muted colour one that is merely saved already.
    auto* status = ui::controls::small(*s, c.supported() ? p.text_muted : p.danger);
    status->setObjectName(QStringLiteral("import-status"));
    l->addWidget(status);
  }
  return box;
}

void SshImport::show_menu(QWidget* field) {
  QWidget* window = field->window();
  const auto& p = *ui::look::current().palette;
  std::weak_ptr<SshImport> weak = weak_from_this();
  std::vector<ui::MenuEntry> entries;
  for (const auto& [value, label] : choice_.menu()) {
    std::optional<std::string> icon;
    // Ticks the entry of the current group, including a new one that was chosen before.
    if (value == choice_.group()) icon = "check";
    entries.push_back(ui::MenuEntry::item(label, icon, ui::action([weak, value = value] {
                                            if (auto self = weak.lock()) {
                                              self->choice_.choose(value);
                                              self->changed();
                                            }
                                          })));
  }
  // Window coordinates, 4 above the field's top left corner: a field at (40, 300) gives (40, 296).
  const QPoint at = field->mapTo(window, QPoint(0, -4));
  auto* popup = new ui::menu::MenuPopup(std::move(entries), p, window, at);
  popup->setObjectName(QStringLiteral("import-group-menu"));
  popup->set_on_closed([weak] {
    auto self = weak.lock();
    // Still open here: not an entry's choice but a press outside (or Escape) closed it.
    if (self && self->choice_.menu_open()) {
      self->choice_.closed_outside();
      self->changed();
    }
  });
  popup_ = popup;
}

QWidget* SshImport::group_field() {
  const auto& p = *ui::look::current().palette;
  std::weak_ptr<SshImport> weak = weak_from_this();
  auto* box = new QWidget;
  auto* l = new QHBoxLayout(box);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(8);
  l->addWidget(ui::controls::small(text(Key::import_group), p.text_secondary));
  auto* field = new ui::motion::Fade(p.panel, p.panel, 6);
  field->setObjectName(QStringLiteral("import-group"));
  field->setFixedSize(kFieldW, kFieldH);
  field->setCursor(Qt::PointingHandCursor);
  auto* fl = new QHBoxLayout(field);
  fl->setContentsMargins(10, 0, 10, 0);
  fl->setSpacing(8);
  auto* label = ui::controls::label(choice_.field_label(), p.text);
  label->setObjectName(QStringLiteral("import-group-label"));
  label->set_elide(true);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  label->setMinimumWidth(0);
  fl->addWidget(label, 1);
  fl->addWidget(ui::controls::icon("chevron", p.text_muted, 14));
  QObject::connect(field, &ui::motion::Fade::clicked, field, [weak, field] {
    auto self = weak.lock();
    if (!self) return;
    // The state is decided first and the popup follows it. When the field closes the menu,
    // `menu_open_` is already false as the close handler runs, so this does not count as an
    // outside press and the next click can open it at once.
    self->choice_.click_field();
    if (self->choice_.menu_open()) {
      self->show_menu(field);
    } else if (self->popup_) {
      self->popup_->close_menu();
    }
  });
  l->addWidget(field);
  return box;
}

QWidget* SshImport::render() {
  const auto& p = *ui::look::current().palette;
  std::weak_ptr<SshImport> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(Cancel{});
  };
  dialog::DialogParts parts;
  parts.title = text(Key::import_title);
  parts.width = kWidth;
  const auto& list = choice_.candidates();
  // With nothing found there is just a subtitle and one button, which sends Cancel like any other
  // way of leaving.
  if (list.empty()) {
    parts.subtitle = text(Key::import_none);
    auto* close = ui::controls::button("import-close", ui::Btn::Primary, text(Key::crash_close), p);
    QObject::connect(close, &ui::controls::Button::clicked, close, cancel);
    parts.right.push_back(close);
    return dialog::dialog(std::move(parts), p, cancel);
  }
  // The first number counts all hosts found, unsupported ones included; the second counts the
  // ticks.
  parts.subtitle = i18n::tf(
      Key::import_found,
      {{"n", std::to_string(list.size())}, {"chosen", std::to_string(choice_.chosen().size())}});
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* header = new QHBoxLayout;
  header->addStretch(1);
  auto* all = new ui::motion::Fade(std::nullopt, ui::Color{}, 0);
  all->setObjectName(QStringLiteral("import-all"));
  all->setCursor(Qt::PointingHandCursor);
  auto* al = new QHBoxLayout(all);
  al->setContentsMargins(0, 0, 0, 0);
  // Follows the same test as `toggle_all`, so the text names what a click will do.
  al->addWidget(ui::controls::small(
      text(choice_.all_ticked() ? Key::import_none_selected : Key::import_all), p.text_secondary));
  QObject::connect(all, &ui::motion::Fade::clicked, all, [weak] {
    if (auto self = weak.lock()) {
      self->choice_.toggle_all();
      self->changed();
    }
  });
  header->addWidget(all);
  column->addLayout(header);
  auto* rows = new QVBoxLayout;
  rows->setSpacing(2);
  for (std::size_t i = 0; i < list.size(); ++i) rows->addWidget(row(i));
  column->addLayout(rows);
  auto* note = ui::controls::small(text(Key::import_note), p.text_muted);
  note->set_wrap_width(static_cast<int>(kWidth) - 2 * dialog::kBodySide);
  column->addWidget(note);
  parts.body = body;
  parts.left.push_back(group_field());
  auto* cancel_button =
      ui::controls::button("import-cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(cancel_button, &ui::controls::Button::clicked, cancel_button, cancel);
  auto* go = ui::controls::button(
      "import-go", ui::Btn::Primary,
      i18n::tf(Key::import_go, {{"n", std::to_string(choice_.chosen().size())}}), p);
  // Only looks disabled: the button still takes clicks, and `enter` ignores them while nothing is
  // ticked.
  if (choice_.chosen().empty()) dim(go, 0.5);
  QObject::connect(go, &ui::controls::Button::clicked, go, [weak] {
    if (auto self = weak.lock()) self->enter();
  });
  parts.right.push_back(cancel_button);
  parts.right.push_back(go);
  return dialog::dialog(std::move(parts), p, cancel);
}

}  // namespace tarnwick::dialogs::ssh_import
