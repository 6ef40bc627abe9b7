/*
 * Edits one port-forwarding rule in a dialog whose state lives in the form object and not in its
 * widgets: kind, sharing, auto-start and error are members, and render() builds a whole new card
 * from them. The four text inputs are the exception: they are made once, and refresh() lifts them
 * out of the old card before the base class redraws, then render() places them in the next.
 * Submitting runs entries() and then read_rule(), which ends either in a Save event or in an error
 * kept for the next drawing.
 */
#include "terminal/dialogs/forward_form.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/segmented.hpp"

namespace tarnwick::dialogs::forward_form {

namespace {

using config::ForwardKind;
using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 500;
constexpr int kGap = 14, kRowGap = 12;
constexpr int kPortWidth = 140, kToPortWidth = 110, kCheckHeight = 32;
constexpr const char* kPortPlaceholder = "13306";

// An input that no longer exists reads as empty text, which read_port() then takes as port 0.
std::string trimmed(const QLineEdit* e) {
  return e ? e->text().trimmed().toStdString() : std::string();
}

// Port 0 is shown as an empty box, the inverse of read_port(), which reads an empty box as 0.
std::string port_text(std::uint16_t port) { return port ? std::to_string(port) : std::string(); }

std::string port_placeholder(ForwardKind k) {
  return k == ForwardKind::Remote ? text(Key::tunnel_port_auto) : kPortPlaceholder;
}

// Takes an input out of the card it sits in, so the card can go without it.
void detach(QLineEdit* e) {
  // A widget without a parent is a window of its own, so the input stays hidden until render() has
  // put it in a card and shows it.
  if (!e) return;
  e->hide();
  e->setParent(nullptr);
}

}  // namespace

// "+80" starts at the second character and gives 80, while "+" alone has no digits left and gives
// none. Surrounding blanks are refused here; entries() has already trimmed them.
std::optional<std::uint16_t> read_port(const std::string& text) {
  if (text.empty()) return 0;
  std::size_t at = text[0] == '+' ? 1 : 0;
  if (at == text.size()) return std::nullopt;
  std::uint32_t v = 0;
  for (; at < text.size(); ++at) {
    const char ch = text[at];
    if (ch < '0' || ch > '9') return std::nullopt;
    v = v * 10 + std::uint32_t(ch - '0');
    // Checked after each digit, so v is at most 65535 before the next multiplication and cannot
    // overflow, however long the text. "70000" passes 7000 and is refused at 70000.
    if (v > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(v);
}

base::Result<config::Forward, Key> read_rule(const Entries& e) {
  config::Forward r;
  r.id = e.id;
  r.kind = e.kind;
  // Only a changed tick box rewrites the address: ticked gives the all-interfaces address,
  // unticked gives loopback. A rule bound to a LAN address opens ticked, and clearing the tick
  // replaces that address by loopback.
  r.bind = e.shared_touched ? (e.shared ? "0.0.0.0" : config::network::loopback()) : e.bind;
  const auto port = read_port(e.port);
  r.port = port.value_or(0);
  // The target inputs keep their texts while the kind is Dynamic, so they are left out here and do
  // not end up in the rule.
  if (e.kind != ForwardKind::Dynamic) {
    r.to_host = e.to_host;
    // A target port that does not read becomes 0, the same as an empty one, and is left to check()
    // below.
    r.to_port = read_port(e.to_port).value_or(0);
  }
  r.note = e.note;
  r.auto_start = e.auto_start;
  // An unreadable port was stored as 0, which looks like an empty box, so it has to be reported
  // before check() sees the rule. An empty box is not a failure at this point.
  if (!port) {
    return base::err(e.kind == ForwardKind::Remote ? Key::tunnel_form_bad_server_port
                                                   : Key::tunnel_form_bad_port);
  }
  if (auto checked = r.check(); !checked) {
    return base::err(checked.error() == config::ForwardProblem::Port ? Key::tunnel_form_bad_port
                                                                     : Key::tunnel_form_bad_target);
  }
  return r;
}

// The inputs are connected here and not in the constructor because the handlers need a weak
// pointer, which exists only once a shared pointer owns the form.
std::shared_ptr<ForwardForm> ForwardForm::make(std::optional<config::Forward> rule,
                                               std::uint64_t new_id) {
  std::shared_ptr<ForwardForm> form(new ForwardForm(std::move(rule), new_id));
  std::weak_ptr<ForwardForm> weak = form;
  for (QLineEdit* e :
       {form->port_.data(), form->host_.data(), form->to_port_.data(), form->note_.data()}) {
    // Nothing drawn depends on the texts, so a change needs no redraw.
    on_input(
        e, e,
        [weak] {
          if (auto self = weak.lock()) self->submit();
        },
        [] {});
  }
  return form;
}

ForwardForm::ForwardForm(std::optional<config::Forward> rule, std::uint64_t new_id)
    : id_(rule ? rule->id : new_id),
      kind_(rule ? rule->kind : ForwardKind::Local),
      bind_(rule ? rule->bind : std::string(config::network::loopback())),
      auto_start_(rule ? rule->auto_start : true),
      editing_(rule.has_value()) {
  // Any address other than these three spellings of loopback counts as shared, another host name
  // or an empty string included.
  shared_ = bind_ != "::1" && bind_ != "127.0.0.1" && bind_ != "localhost";
  shared_at_start_ = shared_;
  // A new rule has the loopback host as real text in its target box, not just as the placeholder,
  // so it is submitted without typing.
  const config::Forward fresh{.to_host = config::network::loopback()};
  const config::Forward& r = rule ? *rule : fresh;
  port_ = input(port_text(r.port), port_placeholder(kind_));
  host_ = input(r.to_host, config::network::loopback());
  to_port_ = input(port_text(r.to_port), "3306");
  note_ = input(r.note, "");
  port_->setObjectName(QStringLiteral("forward-port"));
  host_->setObjectName(QStringLiteral("forward-host"));
  to_port_->setObjectName(QStringLiteral("forward-to-port"));
  note_->setObjectName(QStringLiteral("forward-note"));
}

ForwardForm::~ForwardForm() {
  // Inputs not in a card (never shown, or between two renders) are ours to delete.
  for (QLineEdit* e : {port_.data(), host_.data(), to_port_.data(), note_.data()}) {
    if (e && !e->parentWidget()) delete e;
  }
}

void ForwardForm::send(ForwardFormEvent e) {
  // A listener may drop the last reference to the form while it handles the event; this one keeps
  // the form and its emitter alive until the call returns.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

Entries ForwardForm::entries() const {
  Entries e;
  e.kind = kind_;
  e.port = trimmed(port_);
  e.to_host = trimmed(host_);
  e.to_port = trimmed(to_port_);
  e.note = trimmed(note_);
  e.shared = shared_;
  e.auto_start = auto_start_;
  e.id = id_;
  e.bind = bind_;
  // Compared with the opening state instead of remembering a click: ticking the box and clearing
  // it again counts as untouched, and the rule keeps its original address.
  e.shared_touched = shared_ != shared_at_start_;
  return e;
}

// On failure the message is stored and the card redrawn with it. On success the rule is only
// reported; the form does not close itself.
void ForwardForm::submit() {
  auto rule = read_rule(entries());
  if (!rule) {
    error_ = text(rule.error());
    refresh();
    return;
  }
  send(Save{std::move(rule.value())});
}

void ForwardForm::set_kind(ForwardKind kind) {
  // Only the placeholder differs between the port of the server and a local one: the input
  // keeps its text, and its focus.
  if (port_) port_->setPlaceholderText(QString::fromStdString(port_placeholder(kind)));
  kind_ = kind;
  // The old message may concern a field the new kind labels differently or does not show, such as
  // the target of a Dynamic rule.
  error_.reset();
  refresh();
}

// The redraw is needed because the warning below the port row is there only while sharing is on.
void ForwardForm::set_shared(bool on) {
  shared_ = on;
  refresh();
}

void ForwardForm::set_auto_start(bool on) {
  auto_start_ = on;
  refresh();
}

void ForwardForm::focus() {
  if (port_) dialogs::focus(port_);
}

void ForwardForm::escape() { send(Cancel{}); }

void ForwardForm::refresh() {
  // The focused input is noted before anything moves, since hiding an input in detach() takes its
  // focus away.
  QLineEdit* had = nullptr;
  for (QLineEdit* e : {port_.data(), host_.data(), to_port_.data(), note_.data()}) {
    if (e && e->hasFocus()) had = e;
  }
  // The inputs must leave the old card before the base class replaces it: a Qt widget deletes its
  // children, and their texts would go with them.
  if (built()) {
    for (QLineEdit* e : {port_.data(), host_.data(), to_port_.data(), note_.data()}) detach(e);
  }
  Dialog::refresh();
  if (had) dialogs::focus(had);
}

QWidget* ForwardForm::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  namespace c = ui::controls;
  // The handlers hold the form weakly, so a card neither keeps its form alive nor calls into one
  // that is gone.
  std::weak_ptr<ForwardForm> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(Cancel{});
  };
  const bool remote = kind_ == ForwardKind::Remote;
  const int inner = static_cast<int>(kWidth) - 2 * dialog::kBodySide;

  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kGap);

  auto* kinds = new c::SegmentedChoice();
  kinds->setObjectName(QStringLiteral("forward-kind"));
  c::segmented<ForwardKind>(*kinds,
                            {{ForwardKind::Local, text(Key::tunnel_local)},
                             {ForwardKind::Dynamic, text(Key::tunnel_dynamic)},
                             {ForwardKind::Remote, text(Key::tunnel_remote)}},
                            kind_, p, [weak](const ForwardKind& k) {
                              if (auto self = weak.lock()) self->set_kind(k);
                            });
  column->addWidget(c::field(text(Key::tunnel_kind), kinds, p));

  const Key hint = remote                          ? Key::tunnel_remote_hint
                   : kind_ == ForwardKind::Dynamic ? Key::tunnel_dynamic_hint
                                                   : Key::tunnel_local_hint;
  auto* kind_hint = c::small(text(hint), p.text_muted);
  kind_hint->setObjectName(QStringLiteral("forward-kind-hint"));
  kind_hint->set_wrap_width(inner);
  column->addWidget(kind_hint);

  auto* port_row = new QHBoxLayout();
  port_row->setSpacing(kRowGap);
  auto* port_field = c::field(text(remote ? Key::tunnel_server_port : Key::tunnel_local_port),
                              c::input_box(port_, true), p);
  port_field->setObjectName(QStringLiteral("forward-port-field"));
  port_field->setFixedWidth(kPortWidth);
  port_row->addWidget(port_field, 0, Qt::AlignBottom);
  // The tick box is centred in a strip of fixed height at the bottom of the row, so it lines up
  // with the lower part of the taller port field and not with its middle.
  auto* check_box = new QWidget();
  check_box->setFixedHeight(kCheckHeight);
  auto* check_row = new QHBoxLayout(check_box);
  check_row->setContentsMargins(0, 0, 0, 0);
  auto* share = c::checkbox("forward-shared", shared_,
                            text(remote ? Key::tunnel_server_shared : Key::tunnel_shared), p);
  QObject::connect(share, &c::Checkbox::clicked, share, [weak] {
    // The new value comes from the form's own member, not from the widget, which is replaced by
    // the redraw that follows.
    if (auto self = weak.lock()) self->set_shared(!self->shared_);
  });
  check_row->addWidget(share, 0, Qt::AlignVCenter);
  port_row->addWidget(check_box, 1, Qt::AlignBottom);
  column->addLayout(port_row);

  if (remote) {
    auto* any = c::small(text(Key::tunnel_server_port_any), p.text_muted);
    any->setObjectName(QStringLiteral("forward-port-any"));
    any->set_wrap_width(inner);
    column->addWidget(any);
  }
  if (shared_) {
    auto* warn =
        c::small(text(remote ? Key::tunnel_server_shared_warn : Key::tunnel_shared_warn), p.amber);
    warn->setObjectName(QStringLiteral("forward-shared-warn"));
    warn->set_wrap_width(inner);
    column->addWidget(warn);
  }
  if (kind_ != ForwardKind::Dynamic) {
    auto* target = new QHBoxLayout();
    target->setSpacing(kRowGap);
    auto* host_field = c::field(text(remote ? Key::tunnel_here_host : Key::tunnel_to_host),
                                c::input_box(host_, true), p);
    host_field->setObjectName(QStringLiteral("forward-host-field"));
    target->addWidget(host_field, 1);
    auto* to_field = c::field(text(Key::tunnel_to_port), c::input_box(to_port_, true), p);
    to_field->setFixedWidth(kToPortWidth);
    target->addWidget(to_field);
    column->addLayout(target);
    auto* where =
        c::small(text(remote ? Key::tunnel_here_hint : Key::tunnel_to_hint), p.text_muted);
    where->setObjectName(QStringLiteral("forward-target-hint"));
    where->set_wrap_width(inner);
    column->addWidget(where);
  }
  column->addWidget(c::field(text(Key::form_note), c::input_box(note_, false), p));
  auto* autos = c::checkbox("forward-auto", auto_start_, text(Key::tunnel_auto_start), p);
  QObject::connect(autos, &c::Checkbox::clicked, autos, [weak] {
    if (auto self = weak.lock()) self->set_auto_start(!self->auto_start_);
  });
  column->addWidget(autos);
  // Hidden inputs stay with the form: a Dynamic rule's target comes back on a switch to Local.
  if (kind_ == ForwardKind::Dynamic) {
    // No layout holds these two for a Dynamic rule, but the body still becomes their parent, so
    // they are owned like the others until the next refresh() takes them out.
    host_->setParent(body);
    to_port_->setParent(body);
    host_->hide();
    to_port_->hide();
  } else {
    // detach() hid the inputs explicitly, and Qt does not show such a child along with its parent,
    // so each one in use has to be shown again.
    host_->show();
    to_port_->show();
  }
  port_->show();
  note_->show();

  dialog::DialogParts parts;
  parts.title = text(editing_ ? Key::tunnel_edit_title : Key::tunnel_new_title);
  parts.body = body;
  parts.error = error_;
  parts.width = kWidth;
  auto* quiet = c::button("forward-cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &c::Button::clicked, quiet, cancel);
  auto* save = c::button("forward-save", ui::Btn::Primary, text(Key::form_save), p);
  QObject::connect(save, &c::Button::clicked, save, [weak] {
    if (auto self = weak.lock()) self->submit();
  });
  parts.right = {quiet, save};
  // The same handler serves the header's close button, so closing there reports Cancel just as the
  // footer's button does.
  return dialog::dialog(std::move(parts), p, cancel);
}

}  // namespace tarnwick::dialogs::forward_form
