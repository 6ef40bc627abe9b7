/*
 * Holds the form for one proxy as five input widgets created in the constructor, with a frame
 * built around them in render. Kind, remembered certificate, error text and the wish to forget the
 * password live in members, and changing one of them ends in refresh so that the frame shows it.
 * Saving reads the inputs, passes them through check, and either shows the message it returns or
 * sends a Saved event. Cancelling from a button, the frame or Escape ends in one Cancelled event.
 * The form writes nothing itself, so whoever listens to its events has to store the result.
 */
#include "terminal/dialogs/proxy_form/proxy_form.hpp"

#include <QLineEdit>
#include <QVBoxLayout>

#include "config/host_name.hpp"
#include "i18n/i18n.hpp"
#include "terminal/dialogs/connection_form/model.hpp"
#include "terminal/dialogs/connection_form/widgets.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/secret_field.hpp"
#include "terminal/ui/segmented.hpp"

namespace tarnwick::dialogs::proxy_form {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 480;
constexpr int kRowGap = 14, kAddressGap = 12, kPortWidth = 90;

}  // namespace

std::uint16_t default_port(ProxyKind kind) {
  switch (kind) {
    case ProxyKind::Http: return 8080;
    case ProxyKind::Https: return 443;
    case ProxyKind::Socks5: return 1080;
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return 8080;
}

// Compares the trimmed text but hands back the original when it stays. From HTTP to SOCKS5, "8080"
// or " 8080 " becomes "1080", while "3128" is kept as typed.
std::string port_for_kind(const std::string& port, ProxyKind from, ProxyKind to) {
  const std::string t = connection_form::trimmed(port);
  if (t.empty() || t == std::to_string(default_port(from))) return std::to_string(default_port(to));
  return port;
}

// Checks run in a fixed order and the first failure decides the message: missing name or host,
// then a malformed host, then the port. Name, host and user are stored trimmed, so a field of
// spaces counts as empty.
base::Result<Checked, i18n::Key> check(std::uint64_t id, ProxyKind kind, const Typed& typed,
                                       const std::optional<std::string>& trusted_cert,
                                       bool forget_password) {
  Checked out;
  Proxy& p = out.proxy;
  p.id = id;
  p.kind = kind;
  p.name = connection_form::trimmed(typed.name);
  p.host = connection_form::trimmed(typed.host);
  if (p.name.empty() || p.host.empty()) return base::err(Key::proxy_required);
  // Sent in the proxy request as it stands.
  if (!config::valid_host(p.host)) return base::err(Key::form_bad_host);
  auto port = connection_form::parse_port(typed.port);
  if (!port) return base::err(Key::form_bad_port);
  p.port = *port;
  p.user = connection_form::trimmed(typed.user);
  // A fingerprint only means something for a proxy reached over TLS.
  if (kind == ProxyKind::Https) p.trusted_cert = trusted_cert;
  // With a blank user a typed password is not sent and any saved one is dropped: user "  " with a
  // password typed gives send_password false and forget_password true.
  out.send_password = typed.password_typed && !p.user.empty();
  // A proxy without a login keeps no password.
  out.forget_password = forget_password || p.user.empty();
  return out;
}

// A fingerprint shorter than 16 characters is shown whole, because substr stops at the end of the
// string. The ellipsis is added in either case.
std::string cert_short(const std::string& fingerprint) {
  QString head = QString::fromStdString(fingerprint.substr(0, 16)).toUpper();
  return head.toStdString() + "\u2026";
}

// Signals are connected here and not in the constructor because the handlers need a weak handle,
// which exists only once a shared_ptr owns the form. Holding it weakly keeps a connection from
// prolonging the form's life.
std::shared_ptr<ProxyForm> ProxyForm::make(std::optional<Proxy> proxy, std::uint64_t new_id,
                                           bool has_saved_password) {
  std::shared_ptr<ProxyForm> form(new ProxyForm(std::move(proxy), new_id, has_saved_password));
  std::weak_ptr<ProxyForm> weak = form;
  auto submit = [weak] {
    if (auto self = weak.lock()) self->submit();
  };
  for (QLineEdit* in :
       {form->name_.data(), form->host_.data(), form->port_.data(), form->user_.data()}) {
    on_input(in, in, submit, [] {});
  }
  QObject::connect(form->password_.data(), &ui::SecretField::submitted, form->password_.data(),
                   submit);
  // The hint under the field follows what is typed.
  QObject::connect(form->password_.data(), &ui::SecretField::changed, form->password_.data(),
                   [weak] {
                     if (auto self = weak.lock()) self->update_hint();
                   });
  return form;
}

// An existing proxy replaces the default start values as a whole and keeps its own id; new_id is
// used only when there is none. The inputs are created without a parent and stay the form's to
// delete until a layout adopts them.
ProxyForm::ProxyForm(std::optional<Proxy> proxy, std::uint64_t new_id, bool has_saved_password)
    : id_(proxy ? proxy->id : new_id), editing_(proxy.has_value()), has_saved_(has_saved_password) {
  Proxy start;
  start.port = default_port(ProxyKind::Http);
  if (proxy) start = *proxy;
  kind_ = start.kind;
  cert_ = start.trusted_cert;
  name_ = input(start.name, "");
  host_ = input(start.host, "proxy.example.net");
  port_ = input(std::to_string(start.port), "");
  user_ = input(start.user, text(Key::proxy_user_none));
  password_ = new ui::SecretField();
  password_->setFocusPolicy(Qt::StrongFocus);
  name_->setObjectName(QStringLiteral("proxy-name"));
  host_->setObjectName(QStringLiteral("proxy-host"));
  port_->setObjectName(QStringLiteral("proxy-port"));
  user_->setObjectName(QStringLiteral("proxy-user"));
  password_->setObjectName(QStringLiteral("proxy-password"));
}

// An input with a parent is deleted by that parent, so only those without one are deleted here.
// The QPointers read null for widgets that are already destroyed.
ProxyForm::~ProxyForm() {
  for (QWidget* w : std::initializer_list<QWidget*>{name_.data(), host_.data(), port_.data(),
                                                    user_.data(), password_.data()}) {
    if (w && !w->parentWidget()) delete w;
  }
}

// A listener may drop the last outside reference to the form while handling the event; the local
// shared_ptr keeps the object alive until the emitter returns.
void ProxyForm::send(ProxyFormEvent e) {
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void ProxyForm::submit() {
  // Only the fact that a password was typed goes into the check. Its content is read further down,
  // once the check has said that it is to be sent.
  Typed typed{name_->text().toStdString(), host_->text().toStdString(), port_->text().toStdString(),
              user_->text().toStdString(), !password_->text().empty()};
  auto checked = check(id_, kind_, typed, cert_, forget_);
  if (!checked) {
    error_ = text(checked.error());
    refresh();
    return;
  }
  event::Saved saved{std::move(checked->proxy), std::nullopt, checked->forget_password};
  if (checked->send_password) saved.password = base::SecretBytes(password_->text());
  send(std::move(saved));
}

void ProxyForm::set_kind(ProxyKind kind) {
  // Must run before kind_ is overwritten, since the old kind decides whether the port was a
  // default: "8080" under HTTP turns into "443" for HTTPS. The certificate is left in place, so
  // switching away from HTTPS and back still shows it; check leaves it out when another kind is
  // saved.
  port_->setText(QString::fromStdString(port_for_kind(port_->text().toStdString(), kind_, kind)));
  kind_ = kind;
  refresh();
}

// Only flips a flag that travels with the Saved event, so the link can be undone until then and
// cancelling leaves the saved password alone.
void ProxyForm::flip_forget() {
  forget_ = !forget_;
  refresh();
}

// Affects the form's copy only; the proxy loses its certificate when the form is saved. Unlike the
// password link, this one has no undo.
void ProxyForm::forget_cert() {
  cert_.reset();
  refresh();
}

// The wish to forget comes first, even when something is typed. Otherwise a saved password is
// mentioned only while the field is empty, because typed text would replace it.
i18n::Key ProxyForm::password_hint() const {
  if (forget_) return Key::proxy_pw_forget;
  if (has_saved_ && password_->text().empty()) return Key::proxy_pw_saved;
  return Key::proxy_pw_note;
}

// Changes the label alone, so typing does not rebuild the dialog at each keystroke. hint_ is null
// until the first render.
void ProxyForm::update_hint() {
  if (hint_) hint_->set_text(text(password_hint()));
}

void ProxyForm::focus() {
  if (name_) dialogs::focus(name_.data());
}

void ProxyForm::escape() { send(event::Cancelled{}); }

// The inputs are used again by the next render, so they are parked before the base class rebuilds
// and keep their text. Which one had the focus is noted before parking and restored once the new
// frame stands.
void ProxyForm::refresh() {
  if (!built()) return;
  QWidget* had = nullptr;
  for (QWidget* w : std::initializer_list<QWidget*>{name_.data(), host_.data(), port_.data(),
                                                    user_.data(), password_.data()}) {
    if (w->hasFocus()) had = w;
    widgets::park(w);
  }
  Dialog::refresh();
  if (had) had->setFocus(Qt::OtherFocusReason);
}

QWidget* ProxyForm::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<ProxyForm> weak = weak_from_this();
  // Wraps an action for a signal: it does nothing once the form is gone, and holds the form alive
  // while the action runs.
  auto with = [weak](auto fn) {
    return [weak, fn] {
      if (auto self = weak.lock()) fn(*self);
    };
  };
  using ui::controls::field;
  using ui::controls::input_box;
  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kRowGap);
  column->addWidget(field(text(Key::form_name), input_box(name_.data(), false), p));

  auto* kinds = new ui::controls::SegmentedChoice();
  kinds->setObjectName(QStringLiteral("proxy-kind"));
  const std::vector<std::pair<ProxyKind, std::string>> items{
      {ProxyKind::Http, "HTTP"}, {ProxyKind::Https, "HTTPS"}, {ProxyKind::Socks5, "SOCKS5"}};
  ui::controls::segmented<ProxyKind>(*kinds, items, kind_, p, [weak](const ProxyKind& k) {
    if (auto self = weak.lock()) self->set_kind(k);
  });
  column->addWidget(field(text(Key::proxy_kind), kinds, p));

  auto* port_box = input_box(port_.data(), true);
  port_box->setFixedWidth(kPortWidth);
  auto* address = new QWidget();
  auto* h = new QHBoxLayout(address);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(kAddressGap);
  h->addWidget(field(text(Key::form_host), input_box(host_.data(), true), p), 1);
  h->addWidget(field(text(Key::form_port), port_box, p), 0);
  column->addWidget(address);
  column->addWidget(field(text(Key::proxy_user), input_box(user_.data(), true), p));

  password_->set_palette(p);
  auto* hint = ui::controls::small(text(password_hint()), p.text_muted);
  hint->setObjectName(QStringLiteral("proxy-pw-hint"));
  hint->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Remembered so that update_hint can reach the label of the current frame; each render replaces
  // it.
  hint_ = hint;
  QWidget* forget = nullptr;
  if (has_saved_) {
    forget = widgets::link("proxy-forget", text(forget_ ? Key::form_undo : Key::form_clear_saved),
                           p, with([](ProxyForm& f) { f.flip_forget(); }));
  }
  column->addWidget(widgets::vbox(6, {field(text(Key::proxy_password), password_.data(), p),
                                      widgets::hbox(8, {hint, forget})}));

  // Shown under the same condition that lets check store a certificate. Without a remembered one
  // the line names the system's trust and has no link.
  if (kind_ == ProxyKind::Https) {
    auto* lock = new ui::controls::SvgIcon(ui::controls::icon_path("lock"), p.text_muted, 12);
    auto* line = ui::controls::small(
        cert_ ? i18n::tf(Key::proxy_cert_remembered, {{"sha", cert_short(*cert_)}})
              : text(Key::proxy_cert_system),
        p.text_muted);
    line->setObjectName(QStringLiteral("proxy-cert-line"));
    line->set_wrap_width(static_cast<int>(kWidth) - 2 * dialog::kBodySide - 60);
    QWidget* link = nullptr;
    if (cert_) {
      link = widgets::link("proxy-forget-cert", text(Key::proxy_cert_forget), p,
                           with([](ProxyForm& f) { f.forget_cert(); }));
    }
    column->addWidget(widgets::hbox(8, {lock, line, link}, true));
  }

  dialog::DialogParts parts;
  parts.title = text(editing_ ? Key::proxy_edit_title : Key::proxy_new_title);
  parts.body = body;
  parts.width = kWidth;
  parts.error = error_;
  auto* cancel = ui::controls::button("proxy-cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(cancel, &ui::controls::Button::clicked, cancel,
                   with([](ProxyForm& f) { f.send(event::Cancelled{}); }));
  auto* save = ui::controls::button("proxy-save", ui::Btn::Primary, text(Key::form_save), p);
  QObject::connect(save, &ui::controls::Button::clicked, save,
                   with([](ProxyForm& f) { f.submit(); }));
  parts.right = {cancel, save};
  return dialog::dialog(std::move(parts), p,
                        with([](ProxyForm& f) { f.send(event::Cancelled{}); }));
}

// These getters give null once the widget has been destroyed, for instance together with the frame
// that held it.
QLineEdit* ProxyForm::name_input() const { return name_.data(); }
QLineEdit* ProxyForm::host_input() const { return host_.data(); }
QLineEdit* ProxyForm::port_input() const { return port_.data(); }
QLineEdit* ProxyForm::user_input() const { return user_.data(); }
ui::SecretField* ProxyForm::password() const { return password_.data(); }

}  // namespace tarnwick::dialogs::proxy_form
