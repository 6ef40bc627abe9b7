/*
 * Keeps the fields, the choices and the visible card of the connection form in step. An action
 * such as `pick_auth` or `go` changes `state_` through the model's free functions and then calls
 * `refresh`, which builds a new card around the same inputs. Typing arrives in `typed`, which
 * rebuilds only if `shape` differs from what the last render recorded. The network part holds the
 * live network choice: methods that need it copy it into `state_.net` first, and `go`, `fail` and
 * `escape` write it back. Results leave as events through `send`.
 */
#include "terminal/dialogs/connection_form/connection_form.hpp"

#include <sstream>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "i18n/i18n.hpp"
#include "pty/serial_text.hpp"
#include "terminal/dialogs/connection_form/drop_list.hpp"
#include "terminal/dialogs/connection_form/text_area.hpp"
#include "terminal/dialogs/connection_form/widgets.hpp"
#include "terminal/dialogs/key_picker.hpp"
#include "terminal/dialogs/network_field/network_field.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::dialogs::connection_form {

namespace {

using config::AuthKind;
using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

std::string text_of(const QLineEdit* e) { return e ? e->text().toStdString() : std::string(); }

// Equal text is left alone because `setText` moves the caret to the end and drops the selection
// and undo history.
void set_text(QLineEdit* e, const std::string& s) {
  if (e && e->text().toStdString() != s) e->setText(QString::fromStdString(s));
}

}  // namespace

// Two steps are needed: `weak_from_this` stays empty until a shared pointer owns the form, so
// callbacks wired in the constructor would never reach it.
std::shared_ptr<ConnectionForm> ConnectionForm::make(Opener opener, store::Store& store) {
  std::shared_ptr<ConnectionForm> form(new ConnectionForm(std::move(opener), store));
  form->wire();
  return form;
}

// Creates the inputs and the network part without callbacks. The key slot needs callbacks, so its
// opening values wait in `opening_key_` until `wire` builds it.
ConnectionForm::ConnectionForm(Opener opener, store::Store& store)
    : store_(store),
      clock_([] { return std::chrono::steady_clock::now(); }),
      ports_([] { return pty::serial::ports(); }) {
  Opening o =
      open(opener.editing, opener.prefill, opener.new_id, opener.group, std::move(opener.groups),
           store.connections(), opener.has_password, opener.has_passphrase);
  state_ = std::move(o.state);
  opening_key_ = o.key;
  const Inputs& in = o.inputs;
  auto make_input = [](const std::string& value, const std::string& placeholder, const char* id) {
    QLineEdit* e = dialogs::input(value, placeholder);
    e->setObjectName(QString::fromLatin1(id));
    return e;
  };
  name_ = make_input(in.name, "", "form-name");
  group_ = make_input(in.group, text(Key::form_group_none), "form-group");
  host_ = make_input(in.host, "192.0.2.10", "form-host");
  port_ = make_input(in.port, "22", "form-port");
  user_ = make_input(in.user, "", "form-user");
  short_ = make_input(in.short_name, "", "form-short");
  note_ = make_input(in.note, "", "form-note");
  serial_port_ = make_input(in.serial_port, "/dev/ttyUSB0", "serial-port");
  serial_baud_ = make_input(in.serial_baud, "9600", "serial-baud");
  startup_ = text_area(in.startup, text(Key::startup_conn_hint), 2, 6);
  startup_->setObjectName(QStringLiteral("form-startup"));
  password_ = new ui::SecretField();
  password_->setObjectName(QStringLiteral("form-secret"));
  password_->setFocusPolicy(Qt::StrongFocus);
  // An edited connection's jump takes precedence over a prefilled one; with neither, there is no
  // jump.
  network_ = std::make_unique<network_field::NetworkField>(store, state_.id,
                                                           opener.editing   ? opener.editing->jump
                                                           : opener.prefill ? opener.prefill->jump
                                                                            : std::nullopt,
                                                           state_.net.proxy);
  network_->choice() = state_.net;
}

// Inputs that sit in a card belong to their Qt parent and are left to it; deleting them here as
// well would be wrong only if the parent check were dropped.
ConnectionForm::~ConnectionForm() {
  close_popups();
  // Inputs not in a card (a protocol's rows not shown) are the form's to delete.
  for (QWidget* w : persistent()) {
    if (w && !w->parentWidget()) delete w;
  }
}

// These are the widgets that outlive a card: `rebuild` moves them and the destructor deletes those
// without a parent. A new long-lived input must be added here, or it is destroyed with the first
// card that held it. Entries can be null, since a `QPointer` clears itself when its widget dies.
std::vector<QWidget*> ConnectionForm::persistent() const {
  std::vector<QWidget*> out{name_, group_,       host_,        port_,    user_,    short_,
                            note_, serial_port_, serial_baud_, startup_, password_};
  if (key_) out.push_back(key_->widget());
  if (network_) out.push_back(network_->hops());
  for (const auto& r : script_widgets_) out.push_back(r.row);
  return out;
}

void ConnectionForm::wire() {
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  // Callbacks hold the form weakly, so widgets the form owns do not keep it alive in a cycle. A
  // call after the form is gone does nothing, and the locked pointer keeps it alive while a call
  // runs.
  auto with = [weak](auto fn) {
    return [weak, fn](auto&&... args) {
      if (auto self = weak.lock()) fn(*self, std::forward<decltype(args)>(args)...);
    };
  };
  KeySlot::Requests requests;
  requests.import = with(
      [](ConnectionForm& f, const std::filesystem::path& path) { f.send(event::ImportKey{path}); });
  requests.paste = with([](ConnectionForm& f) { f.send(event::PasteKey{}); });
  // A passphrase from the key slot goes into the form's single secret field, then takes the same
  // path as typing so that the error and the hint follow it.
  requests.passphrase = with([](ConnectionForm& f, base::SecretBytes secret) {
    f.password_->set(ui::WipingString(secret.view()));
    f.typed();
  });
  requests.submit = with([](ConnectionForm& f) { f.submit(true); });
  key_ = std::make_unique<KeySlot>(opening_key_.key_path, opening_key_.key_id,
                                   store_.connections().keys, std::move(requests));

  auto enter = with([](ConnectionForm& f) { f.submit(true); });
  auto change = with([](ConnectionForm& f) { f.typed(); });
  for (QLineEdit* e : {name_.data(), group_.data(), host_.data(), port_.data(), user_.data(),
                       short_.data(), note_.data(), serial_port_.data(), serial_baud_.data()}) {
    on_input(e, e, enter, change);
  }
  on_input(network_->hops(), network_->hops(), enter, change);
  QObject::connect(password_.data(), &ui::SecretField::submitted, password_.data(), enter);
  QObject::connect(password_.data(), &ui::SecretField::changed, password_.data(), change);
  // The chooser's names and the credential menu follow the catalogue while the form is open.
  store_sub_ = store_.observe(with([](ConnectionForm& f) {
    f.shown_shape_.clear();
    f.refresh();
  }));
}

// Clearing the row records also takes the rows out of `persistent`, so the rebuild no longer
// carries them over to the new card.
ConnectionForm& ConnectionForm::with_scripts(std::vector<ConnectScript> scripts) {
  scripts_ = std::move(scripts);
  // Rows of an earlier list go with the card they are in.
  script_widgets_.clear();
  refresh();
  return *this;
}

TimePoint ConnectionForm::now() const { return clock_(); }

void ConnectionForm::send(FormEvent e) {
  // A listener may release the last owner of the form while handling the event. `events_` is a
  // member, so the form must live until its `send` returns.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

// Takes a plain snapshot of the typed text for the model functions. The secret is not in it;
// callers pass only whether one was typed.
Inputs ConnectionForm::inputs() const {
  Inputs in;
  in.name = text_of(name_);
  in.group = text_of(group_);
  in.host = text_of(host_);
  in.port = text_of(port_);
  in.user = text_of(user_);
  in.short_name = text_of(short_);
  in.note = text_of(note_);
  in.startup = text_of(startup_);
  in.serial_port = text_of(serial_port_);
  in.serial_baud = text_of(serial_baud_);
  in.hops = text_of(network_ ? network_->hops() : nullptr);
  return in;
}

// An unknown name gives null. The startup text and the secret are not line edits and have their
// own accessors.
QLineEdit* ConnectionForm::input(const char* which) const {
  const std::string w = which;
  if (w == "name") return name_;
  if (w == "group") return group_;
  if (w == "host") return host_;
  if (w == "port") return port_;
  if (w == "user") return user_;
  if (w == "short") return short_;
  if (w == "note") return note_;
  if (w == "serial-port") return serial_port_;
  if (w == "serial-baud") return serial_baud_;
  if (w == "hops") return network_ ? network_->hops() : nullptr;
  return nullptr;
}

ui::SecretField* ConnectionForm::secret() const { return password_.data(); }

const config::Credential* ConnectionForm::chosen_credential() const {
  // The namespace is needed: the unqualified name would find this method and not the model's
  // function.
  return connection_form::chosen_credential(state_, store_.connections());
}

// The secret is cleared before the refresh, so the new card is built with the field already empty.
void ConnectionForm::apply(const Change& change) {
  if (change.clear_secret && password_) password_->clear();
  refresh();
}

void ConnectionForm::pick_protocol(Proto protocol) {
  state_.net = network_->choice();
  // The model works on this copy of the typed text. Only the port is written back, so a change it
  // made to another field here would be lost.
  Inputs in = inputs();
  Change c = connection_form::pick_protocol(state_, in, protocol, store_.connections());
  if (!c.changed) return;
  set_text(port_, in.port);
  apply(c);
}

void ConnectionForm::pick_auth(AuthKind kind) {
  state_.auth_open = false;
  apply(connection_form::pick_auth(state_, kind));
}

void ConnectionForm::use_credential(std::uint64_t id) {
  apply(connection_form::use_credential(state_, id));
}

// The page change works on `state_.net`, so the live choice is copied in first and the result
// copied out before the rebuild reads it. Without the first copy, an older choice would overwrite
// the user's.
void ConnectionForm::go(Page page) {
  state_.net = network_->choice();
  connection_form::go(state_, page);
  network_->choice() = state_.net;
  refresh();
}

void ConnectionForm::fail(std::string message) {
  // A message from outside can't be confirmed by the form's own check, so typing must not clear
  // it. `submit` sets the flag again after calling this for its own errors.
  checked_error_ = false;
  state_.net = network_->choice();
  connection_form::fail(state_, std::move(message));
  network_->choice() = state_.net;
  refresh();
}

// Checks the fields and either shows the error or emits `Saved`. The form stays open in both
// cases, and the event goes last because its listener may let go of the form.
void ConnectionForm::submit(bool connect) {
  state_.net = network_->choice();
  const bool typed_secret = password_ && !password_->text().empty();
  auto saved =
      connection_form::submit(state_, inputs(), store_.connections(), key_->value(), typed_secret);
  if (!saved) {
    fail(saved.error());
    checked_error_ = true;
    return;
  }
  event::Saved e;
  // The secret is attached only when the model asks for it; otherwise the field of the event stays
  // empty.
  if (saved->take_secret) {
    e.secret = session::credentials::FormSecret{base::SecretBytes(password_->text()),
                                                state_.remember_secret};
  }
  e.connection = std::move(saved->connection);
  e.connect = connect;
  e.forget = state_.forget_secret;
  send(std::move(e));
}

void ConnectionForm::save_as_credential() {
  auto made = connection_form::save_as_credential(state_, inputs(), key_->value());
  if (!made) {
    // A refusal here is stored directly, without `fail`, because only the error line changes and
    // the network choice is not involved.
    state_.error = made.error();
    refresh();
    return;
  }
  state_.error.reset();
  refresh();
  event::SaveAsCredential e;
  e.label = std::move(made->label);
  // An empty field is sent as no secret at all, which is different from an empty one.
  if (password_ && !password_->text().empty()) e.secret = base::SecretBytes(password_->text());
  e.credential = std::move(made->credential);
  send(std::move(e));
}

void ConnectionForm::flip_remember() {
  connection_form::flip_remember(state_);
  refresh();
}

void ConnectionForm::flip_forget() {
  connection_form::flip_forget(state_);
  refresh();
}

void ConnectionForm::toggle_group() {
  // A press on the field while its list is open counts as a press outside the list and closes it,
  // and the click follows. The recorded closing time lets `toggled` keep that click from opening
  // the list again.
  state_.group_open = toggled(state_.group_open, state_.group_closed_at, now());
  refresh();
}

void ConnectionForm::toggle_auth() {
  state_.auth_open = toggled(state_.auth_open, state_.auth_closed_at, now());
  refresh();
}

void ConnectionForm::toggle_credential() {
  state_.credential_open = toggled(state_.credential_open, state_.credential_closed_at, now());
  refresh();
}

void ConnectionForm::toggle_serial(SerialList which) {
  // Ports are listed only when `toggle` returns true, not at each rebuild; the result stays in
  // `detected_ports_` for the renders that follow.
  if (state_.serial.toggle(which, now())) detected_ports_ = ports_();
  refresh();
}

void ConnectionForm::look_again() {
  // The detected ports are not part of `shape`, so a changed listing would not cause a rebuild by
  // itself.
  detected_ports_ = ports_();
  shown_shape_.clear();
  refresh();
}

// The switched-off scripts are not part of `shape` either: the rows are updated in place and the
// card stays.
void ConnectionForm::flip_script(const std::string& id, bool was_on) {
  connection_form::flip_script(state_.no_scripts, id, was_on);
  update_scripts();
}

void ConnectionForm::focus() {
  if (name_) dialogs::focus(name_.data());
}

// Puts away one layer for each press: the key picker's menu first, then the form's open lists
// together, and only with none open does it cancel.
void ConnectionForm::escape() {
  // Esc pressed to put away a list dropped from a field must not throw away the whole form and
  // everything typed into it.
  if (auto* picker = key_->picker(); picker && picker->put_away_menu()) return;
  // The network menu's open state lives in the network part, so it is copied in before the test
  // and written back once closed.
  state_.net = network_->choice();
  const bool list_open = state_.auth_open || state_.group_open || state_.credential_open ||
                         state_.serial.open_list != SerialList::None ||
                         state_.net.open != NetMenu::None;
  if (!list_open) return send(event::Cancel{});
  state_.close_menus();
  state_.net.open = NetMenu::None;
  network_->choice() = state_.net;
  refresh();
}

// Runs after each edit. It updates the script rows, drops an outdated error, then either queues a
// rebuild or changes just the secret's hint.
void ConnectionForm::typed() {
  // Moving the inputs into a new card makes them report focus changes: not typing.
  if (!built() || rebuilding_) return;
  update_scripts();
  // The error is part of `shape`, so clearing it below also leads to the rebuild that removes its
  // line.
  if (state_.error && checked_error_) {
    state_.net = network_->choice();
    const bool typed_secret = password_ && !password_->text().empty();
    auto again = connection_form::submit(state_, inputs(), store_.connections(), key_->value(),
                                         typed_secret);
    // Corrected, or now refused for another reason, which the next Save tells.
    if (again || again.error() != *state_.error) {
      state_.error.reset();
      checked_error_ = false;
    }
  }
  // For example, typing a host name leaves the shape equal and the card in place.
  if (shape() != shown_shape_) {
    // Not inside the input's own key handling: once it has returned.
    if (rebuild_queued_) return;
    // Several edits before the event loop runs share this one queued rebuild.
    rebuild_queued_ = true;
    std::weak_ptr<ConnectionForm> weak = weak_from_this();
    QMetaObject::invokeMethod(
        element(),
        [weak] {
          auto self = weak.lock();
          if (!self) return;
          self->rebuild_queued_ = false;
          // Compared again because another action may have rebuilt the card meanwhile, or the
          // shape may have returned to what is shown.
          if (self->shape() != self->shown_shape_) self->rebuild();
        },
        Qt::QueuedConnection);
    return;
  }
  // The hint is null when the present card has none.
  if (secret_hint_) {
    secret_hint_->set_text(text(secret_hint(state_, password_ && !password_->text().empty())));
  }
}

// Everything the card shows apart from typed text; a change of it rebuilds the card.
std::string ConnectionForm::shape() const {
  // The scoped enums are cast to `int` because they have no stream output. Flags print as digits:
  // a remembered secret with a stored password, nothing else set and the three lists closed gives
  // "1010000". Any new state the card draws belongs here, or typing that changes it will not
  // redraw the card.
  const FormState& s = state_;
  const NetChoice& n = network_->choice();
  std::ostringstream o;
  o << int(s.protocol) << ',' << int(s.auth) << ',' << int(s.page) << ','
    << (chosen_credential() ? std::to_string(*s.credential) : "-") << ',' << s.remember_secret
    << s.forget_secret << s.has_password << s.has_passphrase << s.auth_open << s.group_open
    << s.credential_open << ',' << int(s.color) << int(s.remote_copy) << s.log << ','
    << int(s.serial.data_bits) << int(s.serial.parity) << int(s.serial.stop_bits)
    << int(s.serial.flow) << s.serial.local_echo << int(s.serial.enter) << int(s.serial.open_list)
    << ',' << int(n.jump) << ':' << n.jump_id << ':' << (n.proxy ? std::to_string(*n.proxy) : "-")
    << n.show_proxy << int(n.open) << ',' << s.error.value_or("") << '|';
  return o.str();
}

// Before the first build there is nothing to replace; the first render reads the state as it then
// is.
void ConnectionForm::refresh() {
  if (!built()) return;
  rebuild();
}

// Hidden at once but deleted later, because the call can come from an event handler of the popup
// itself.
void ConnectionForm::close_popups() {
  for (auto& p : popups_) {
    if (p) {
      p->hide();
      p->deleteLater();
    }
  }
  popups_.clear();
}

void ConnectionForm::drop_later(QWidget* anchor, const char* id, QWidget* list, int min_width,
                                const ui::UiPalette& p, std::function<void()> on_outside) {
  // Placed once the new card is laid out, below where the field then is.
  list->setParent(anchor);
  list->hide();
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  QMetaObject::invokeMethod(
      anchor,
      [weak, anchor, id, list, min_width, &p, on_outside, build = builds_] {
        auto self = weak.lock();
        // A card built since has its own list.
        if (!self || self->builds_ != build) return;
        self->popups_.push_back(widgets::drop_below(anchor, id, list, min_width, p, on_outside));
      },
      Qt::QueuedConnection);
}

// Replaces the card while keeping the inputs. The order matters: note the focus, take the inputs
// out, close the popups, build, show, then restore the focus. `rebuilding_` covers all of it, so
// the focus changes it causes are not taken for typing.
void ConnectionForm::rebuild() {
  rebuilding_ = true;
  QWidget* had = nullptr;
  const auto kept = persistent();
  for (QWidget* w : kept) {
    if (w && (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()))) had = w;
  }
  // The inputs leave the old card before it goes, so they go on living in the new one.
  for (QWidget* w : kept) widgets::park(w);
  // Popups are children of the window, not of the card, so they would otherwise stay on screen
  // after it.
  close_popups();
  Dialog::refresh();
  // The new card is shown now rather than on the layout's next pass, so the focus can go back.
  for (QWidget* card : element()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    card->show();
  }
  for (QWidget* w : kept) {
    // An input that is not on the new card has no parent, and showing it would open it as a window
    // of its own.
    if (w && w->parentWidget()) w->show();
  }
  // The loop above has also shown every script row that has a parent, so those that don't match
  // are hidden again here.
  update_scripts();
  if (had && had->parentWidget()) had->setFocus(Qt::OtherFocusReason);
  rebuilding_ = false;
}

QPlainTextEdit* ConnectionForm::startup() const { return startup_.data(); }

}  // namespace tarnwick::dialogs::connection_form
