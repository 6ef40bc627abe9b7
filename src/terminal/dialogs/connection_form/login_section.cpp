// The login section of an SSH or telnet connection: the authentication choice, the user name,
// then by kind the private key, the automatic keys, the saved credential, or the password or
// passphrase with its remember and forget choices.

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "session/remote/plan.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/dialogs/connection_form/drop_list.hpp"
#include "terminal/dialogs/connection_form/widgets.hpp"
#include "terminal/dialogs/credential_summary.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/secret_field.hpp"
#include "terminal/ui/segmented.hpp"
#include "terminal/ui/select_box.hpp"

namespace tarnwick::dialogs::connection_form {

namespace {

using config::AuthKind;
using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr int kCardPad = 10, kControl = 320, kSelect = 180, kCredMenuMin = 240;

// An absent hint stays nullopt, so form_row is told that there is no second line instead of being
// given an empty one.
QWidget* row(const ui::UiPalette& p, std::string label, std::optional<Key> hint, QWidget* control) {
  std::optional<std::string> sub;
  if (hint) sub = text(*hint);
  return ui::form::form_row(p, std::move(label), std::move(sub), std::nullopt, control);
}

// A box 32 px high in the input colours, for the read-only user of a credential and the
// credential chooser.
QWidget* boxed(const ui::UiPalette& p, ui::Color fill) {
  // The box keeps a reference to the palette, not a copy, so the palette passed in must outlive
  // the widget. The fill colour is copied.
  class Box : public QWidget {
   public:
    Box(const ui::UiPalette& p, ui::Color fill) : palette_(p), fill_(fill) {}

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing);
      // The half-pixel inset puts the centre of the border line on pixel centres, which keeps a
      // thin antialiased line sharp and inside the widget.
      ui::paint_frame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                      ui::Frame{fill_, palette_.border, 6});
    }

   private:
    const ui::UiPalette& palette_;
    ui::Color fill_;
  };
  // Has no parent yet; the layout it is added to gives it one. Callers fill it through layout(),
  // and may cast that to QHBoxLayout because of the line below.
  auto* b = new Box(p, fill);
  b->setFixedHeight(32);
  auto* h = new QHBoxLayout(b);
  h->setContentsMargins(10, 0, 10, 0);
  h->setSpacing(8);
  return b;
}

std::string detail_of(const config::Credential& c, const config::Connections& catalogue) {
  return c.user + " · " + credential_form::credential_summary(c, catalogue);
}

}  // namespace

// Builds the card afresh from state_: the rows are collected in order and handed to card_with() at
// the end. The handlers hold a weak pointer and do nothing once the form is gone; they change the
// form through it instead of touching the card. The form must be owned by a shared_ptr, since
// weak_from_this() is empty otherwise and the handlers would be dead.
QWidget* ConnectionForm::login_card(const ui::UiPalette& p) {
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  const bool telnet = state_.protocol == Proto::Telnet;
  const AuthKind kind = state_.auth;
  std::vector<QWidget*> rows;

  // The authentication row.
  auto* select = new ui::form::SelectBox("auth-select", kSelect, p);
  select->set_on_toggle([weak] {
    if (auto self = weak.lock()) self->toggle_auth();
  });
  // The closing time is noted as well as the closed state, because toggled() in the model takes
  // such a time and refuses to reopen a menu within kReopenGuard of it.
  select->set_on_close([weak] {
    if (auto self = weak.lock()) {
      self->state_.auth_open = false;
      self->state_.auth_closed_at = self->now();
      self->refresh();
    }
  });
  const Proto proto = state_.protocol;
  // Captures by value, because the queued call below runs it after this function has returned.
  auto entries = [weak, proto, kind] {
    std::vector<ui::MenuEntry> out;
    for (AuthKind k : auth_kinds(proto)) {
      out.push_back(ui::form::select_item(auth_label(proto, k), k == kind, ui::action([weak, k] {
                                            if (auto self = weak.lock()) self->pick_auth(k);
                                          })));
    }
    return out;
  };
  const std::string current = auth_label(proto, kind);
  // Drawn closed at first, with no entries, even if the list is to be open.
  select->show_state(current, false, true, {});
  // Passing the box as context drops the queued call if the box is destroyed before the event loop
  // reaches it, for instance by another rebuild. Without that the lambda would use a dangling
  // pointer.
  if (state_.auth_open) {
    // The list is a child of the box's window, which the box has once the card is in place.
    QMetaObject::invokeMethod(
        select, [select, current, entries] { select->show_state(current, true, true, entries); },
        Qt::QueuedConnection);
  }
  // Offered for the two kinds that save_as_credential() in the model can turn into a credential: a
  // password or a key.
  QWidget* as_cred = nullptr;
  if (kind == AuthKind::Password || kind == AuthKind::Key) {
    auto* b = ui::controls::button("save-as-cred", ui::Btn::Ghost, text(Key::form_save_as_cred), p);
    QObject::connect(b, &ui::controls::Button::clicked, b, [weak] {
      if (auto self = weak.lock()) self->save_as_credential();
    });
    as_cred = b;
  }
  auto* auth = widgets::hbox(8, {select, as_cred}, true);
  auth->setFixedWidth(kControl);
  rows.push_back(
      row(p, text(telnet ? Key::form_telnet_login : Key::form_auth), auth_hint(proto, kind), auth));

  // The user row.
  if (!(telnet && kind == AuthKind::Auto)) {
    // With a chosen credential submit() takes the user name from it and ignores the typed one, so
    // the name is shown read-only. If Credential is selected but none is chosen yet, the ordinary
    // input stays.
    const config::Credential* chosen = kind == AuthKind::Credential ? chosen_credential() : nullptr;
    QWidget* control = nullptr;
    if (chosen) {
      auto* box = boxed(p, p.base);
      box->setObjectName(QStringLiteral("form-user-from-credential"));
      box->layout()->addWidget(ui::controls::mono(chosen->user, p.text_secondary));
      control =
          widgets::hbox(8, {box, ui::controls::small(text(Key::form_user_follows), p.text_muted)});
      // The name box takes the width that the note beside it leaves.
      static_cast<QHBoxLayout*>(control->layout())->setStretch(0, 1);
    } else {
      control = ui::controls::input_box(user_, true);
    }
    control->setFixedWidth(kControl);
    rows.push_back(row(p, text(Key::form_user),
                       telnet && kind == AuthKind::Password
                           ? std::optional<Key>(Key::form_telnet_user_hint)
                           : std::nullopt,
                       control));
  }

  if (kind == AuthKind::Key && !telnet) {
    // As wide as every other field, so it lines up with them and a long key name is cut
    // inside it instead of pushing "Browse…" past the frame.
    QWidget* picker = key_->widget();
    picker->setFixedWidth(kControl);
    rows.push_back(row(p, text(Key::form_key_path), std::nullopt, picker));
  }
  // At most one of these three blocks is added, as a single kind is current. For a manual telnet
  // login none is, and the card consists of the authentication row alone.
  if (kind == AuthKind::Auto && !telnet) rows.push_back(auto_block(p));
  if (kind == AuthKind::Credential) rows.push_back(credential_block(p));
  if (kind == AuthKind::Password || kind == AuthKind::Key) rows.push_back(secret_block(p));
  return ui::form::card_with(p, std::move(rows), kCardPad);
}

// Tells which key files the automatic login would use and what happens with a saved password. The
// keys come from session::plan::auto_keys(), asked about a probe connection that carries just the
// identity files of the edited one, since the form has no field for those. For a new connection,
// or one that was not SSH, the probe stays at its defaults.
QWidget* ConnectionForm::auto_block(const ui::UiPalette& p) {
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  config::Connection probe;
  if (state_.editing && state_.editing->ssh()) {
    config::SshOptions o;
    o.identity_files = state_.editing->ssh()->identity_files;
    probe.protocol = o;
  }
  auto* keys = ui::controls::small(
      auto_keys_line(session::plan::auto_keys(probe),
                     [](const std::string& path) { return dialog::tilde(path); }),
      p.text_muted);
  keys->setObjectName(QStringLiteral("form-auto-keys"));
  keys->set_wrap_width(560);
  auto* saved = ui::controls::small(text(auto_saved_line(state_)), p.text_muted);
  saved->setObjectName(QStringLiteral("form-auto-saved"));
  QWidget* link = nullptr;
  // Without a saved password there is nothing to forget, so no link is made.
  if (state_.has_password) {
    link = widgets::link("form-auto-forget",
                         text(state_.forget_secret ? Key::form_undo : Key::form_clear_saved), p,
                         [weak] {
                           if (auto self = weak.lock()) {
                             // Unlike flip_forget() in the model, this leaves remember_secret
                             // alone; the block has no remember box.
                             self->state_.forget_secret = !self->state_.forget_secret;
                             self->refresh();
                           }
                         });
  }
  return widgets::vbox(6, {keys, widgets::hbox(6, {saved, link}, true)});
}

// Draws the chooser button and, while credential_open is set, the menu under it. The pointers in
// offered lead into the store's catalogue and are good for this call only, so the handlers capture
// ids.
QWidget* ConnectionForm::credential_block(const ui::UiPalette& p) {
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  const auto& catalogue = store_.connections();
  const auto offered = offered_credentials(catalogue, state_.protocol);
  const config::Credential* chosen = nullptr;
  for (const auto* c : offered) {
    // Searched among the offered credentials and not in the whole catalogue: a key credential on a
    // telnet connection is not offered, so it shows as not chosen.
    if (state_.credential && c->id == *state_.credential) chosen = c;
  }

  auto* pick = widgets::row_button("cred-pick", 32, p, [weak] {
    if (auto self = weak.lock()) self->toggle_credential();
  });
  auto* box = boxed(p, p.surface);
  // Lets clicks and hovering pass through the box and its labels to the button around them.
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* inner = static_cast<QHBoxLayout*>(box->layout());
  if (chosen) {
    inner->addWidget(new ui::controls::SvgIcon(ui::controls::icon_path("key"), p.text_muted, 14));
    inner->addWidget(ui::controls::label(chosen->name, p.text));
    auto* detail = ui::controls::small(detail_of(*chosen, catalogue), p.text_muted);
    // A long summary is cut with an ellipsis, so the name and the chevron keep their room.
    detail->set_elide(true);
    inner->addWidget(detail, 1);
  } else {
    inner->addWidget(ui::controls::label(text(Key::form_cred_pick), p.text_muted), 1);
  }
  inner->addWidget(new ui::controls::SvgIcon(ui::controls::icon_path("chevron"), p.text_muted, 14));
  // Without the button's own margins the box fills it to the edge.
  pick->layout()->setContentsMargins(0, 0, 0, 0);
  pick->layout()->addWidget(box);
  QWidget* edit = nullptr;
  if (chosen) {
    auto* b = ui::controls::button("cred-edit", ui::Btn::Secondary, text(Key::form_cred_edit), p);
    // Copied, because the credential may have moved or gone by the time of the click.
    const std::uint64_t id = chosen->id;
    QObject::connect(b, &ui::controls::Button::clicked, b, [weak, id] {
      if (auto self = weak.lock()) self->send(event::EditCredential{id});
    });
    edit = b;
  }
  auto* line = widgets::hbox(8, {pick, edit});
  static_cast<QHBoxLayout*>(line->layout())->setStretch(0, 1);

  if (state_.credential_open) {
    auto* list = new QWidget();
    auto* v = new QVBoxLayout(list);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // Wraps a menu action so that the menu is marked closed, and the time noted, before the action
    // runs. The order matters: both actions call refresh(), which would find credential_open still
    // set and draw the menu again. The action gets the locked form as its argument, so it needs no
    // pointer of its own.
    auto close_then = [weak](std::function<void(ConnectionForm&)> fn) {
      return [weak, fn] {
        if (auto self = weak.lock()) {
          self->state_.credential_open = false;
          self->state_.credential_closed_at = self->now();
          fn(*self);
        }
      };
    };
    for (std::size_t i = 0; i < offered.size(); ++i) {
      const std::uint64_t id = offered[i]->id;
      // Numbered by position in the offered list, not by id: three credentials give cred-item0 to
      // cred-item2.
      auto* item = widgets::row_button("cred-item" + std::to_string(i), 30, p,
                                       close_then([id](ConnectionForm& f) {
                                         f.state_.credential = id;
                                         // The message on show may be the one submit() gives for a
                                         // missing credential, which this choice has just
                                         // answered.
                                         f.state_.error.reset();
                                         f.refresh();
                                       }));
      item->layout()->addWidget(
          new ui::controls::SvgIcon(ui::controls::icon_path("key"), p.text_muted, 14));
      item->layout()->addWidget(ui::controls::label(offered[i]->name, p.text));
      auto* detail = ui::controls::small(detail_of(*offered[i], catalogue), p.text_muted);
      detail->set_elide(true);
      item->layout()->addWidget(detail);
      v->addWidget(item);
    }
    // With no credential to offer, the entry for a new one stands alone and needs no line above
    // it.
    if (!offered.empty()) v->addWidget(widgets::separator(p));
    auto* add = widgets::row_button("cred-new", 30, p, close_then([](ConnectionForm& f) {
                                      // Redrawn with the menu closed before the event goes out, so
                                      // its receiver does not meet a form with an open menu.
                                      f.refresh();
                                      f.send(event::NewCredential{});
                                    }));
    add->layout()->addWidget(
        new ui::controls::SvgIcon(ui::controls::icon_path("plus"), p.text_muted, 14));
    add->layout()->addWidget(ui::controls::label(text(Key::form_cred_new), p.text));
    static_cast<QHBoxLayout*>(add->layout())->addStretch(1);
    v->addWidget(add);
    // The callback takes the same closing steps as close_then but leaves the chosen credential as
    // it was.
    drop_later(pick, "cred-menu", list, kCredMenuMin, p, [weak] {
      if (auto self = weak.lock()) {
        self->state_.credential_open = false;
        self->state_.credential_closed_at = self->now();
        self->refresh();
      }
    });
  }

  std::vector<QWidget*> parts{line};
  if (chosen) {
    auto* note = ui::controls::small(text(Key::form_cred_note), p.text_muted);
    note->set_wrap_width(kControl);
    parts.push_back(note);
  }
  // Shown if this connection has a secret of its own saved beside the credential it now uses.
  if (state_.has_password || state_.has_passphrase) {
    auto* own = ui::controls::small(text(Key::form_cred_drop_own), p.text_muted);
    own->setObjectName(QStringLiteral("form-cred-drop-own"));
    own->set_wrap_width(kControl);
    parts.push_back(own);
  }
  auto* column = new QWidget();
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(6);
  for (QWidget* w : parts) v->addWidget(w);
  column->setFixedWidth(kControl);
  return ui::form::form_row_top(p, text(Key::form_auth_credential), std::nullopt, column);
}

// One field serves two purposes: with Key it takes the passphrase and has_passphrase tells whether
// one is saved, otherwise it takes the password and has_password tells. login_card() calls this
// for those two kinds alone.
QWidget* ConnectionForm::secret_block(const ui::UiPalette& p) {
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  const bool key = state_.auth == AuthKind::Key;
  const bool saved = key ? state_.has_passphrase : state_.has_password;
  // The field is a member used again by each build, so it has to be given the current palette; the
  // other widgets get theirs when they are made.
  password_->set_palette(p);
  auto* remember =
      ui::controls::checkbox("form-remember", state_.remember_secret, text(Key::auth_remember), p);
  QObject::connect(remember, &ui::controls::Checkbox::clicked, remember, [weak] {
    if (auto self = weak.lock()) self->flip_remember();
  });
  auto* line = new QWidget();
  auto* h = new QHBoxLayout(line);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(12);
  h->addWidget(remember);
  h->addStretch(1);
  // The lock, the state text and the forget link need a saved secret of the current kind: a saved
  // password does not bring them up while Key is selected.
  if (saved) {
    auto* state = widgets::hbox(
        6,
        {new ui::controls::SvgIcon(ui::controls::icon_path("lock"), p.text_muted, 12),
         ui::controls::small(text(state_.forget_secret ? Key::form_saved_forget : Key::form_saved),
                             p.text_muted),
         widgets::link("form-forget",
                       text(state_.forget_secret ? Key::form_undo : Key::form_clear_saved), p,
                       [weak] {
                         if (auto self = weak.lock()) self->flip_forget();
                       })});
    h->addWidget(state);
  }
  // Depends on whether the field already holds text. With text typed and remember on it is
  // form_note_remember, but a pending forget gives form_note_forget whatever is typed.
  auto* hint =
      ui::controls::small(text(secret_hint(state_, !password_->text().empty())), p.text_muted);
  hint->setObjectName(QStringLiteral("form-secret-hint"));
  hint->set_wrap_width(kControl);
  // Replaces the label of the previous build.
  secret_hint_ = hint;
  auto* column = widgets::vbox(8, {password_.data(), line, hint});
  column->setFixedWidth(kControl);
  return ui::form::form_row_top(p, text(key ? Key::form_passphrase : Key::form_password),
                                std::nullopt, column);
}

// ---- the serial cards ----

std::vector<QWidget*> ConnectionForm::serial_cards(const ui::UiPalette& p) {
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  // Read only while the cards are built. The handlers reach the serial state through the locked
  // form instead, as this reference could dangle by then.
  SerialChoice& s = state_.serial;
  // Builds one segmented choice. T follows from current, so callers pass enums as int to match V,
  // and their store function converts back. The click handler copies store, because the parameters
  // of seg are gone when it runs.
  auto seg = [&](const char* id, auto current, auto items, auto store) {
    using T = decltype(current);
    auto* w = new ui::controls::SegmentedChoice();
    w->setObjectName(QString::fromLatin1(id));
    ui::controls::segmented<T>(*w, items, current, p, [weak, store](const T& v) {
      if (auto self = weak.lock()) {
        store(self->state_.serial, v);
        self->refresh();
      }
    });
    return w;
  };
  using V = std::vector<std::pair<int, std::string>>;
  std::vector<QWidget*> one;
  one.push_back(row(p, text(Key::form_serial_device), Key::form_serial_device_hint,
                    combo(SerialList::Ports, p)));
  one.push_back(row(p, text(Key::form_serial_baud), std::nullopt, combo(SerialList::Bauds, p)));
  // The offered values are 5 to 8, so narrowing the int to 8 bits loses nothing.
  one.push_back(
      row(p, text(Key::form_serial_data_bits), std::nullopt,
          seg("serial-data-bits", int(s.data_bits), V{{5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}},
              [](SerialChoice& c, int v) { c.data_bits = std::uint8_t(v); })));
  // Any value but 1 and 2 of a choice stores 0.
  auto small_enum = [](int v) { return v == 1 || v == 2 ? v : 0; };
  // The numbers in the pairs are cast to and from config::SerialParity, so they must equal the
  // values of its enumerators. Flow control and the Enter key below depend on their enums in the
  // same way.
  one.push_back(row(p, text(Key::form_serial_parity), std::nullopt,
                    seg("serial-parity", int(s.parity),
                        V{{0, text(Key::form_serial_parity_none)},
                          {1, text(Key::form_serial_parity_odd)},
                          {2, text(Key::form_serial_parity_even)}},
                        [small_enum](SerialChoice& c, int v) {
                          c.parity = config::SerialParity(small_enum(v));
                        })));
  one.push_back(row(p, text(Key::form_serial_stop_bits), std::nullopt,
                    seg("serial-stop-bits", int(s.stop_bits), V{{1, "1"}, {2, "2"}},
                        [](SerialChoice& c, int v) { c.stop_bits = std::uint8_t(v); })));
  one.push_back(row(
      p, text(Key::form_serial_flow), std::nullopt,
      seg("serial-flow", int(s.flow),
          V{{0, text(Key::form_serial_flow_none)}, {1, "XON/XOFF"}, {2, "RTS/CTS"}},
          [small_enum](SerialChoice& c, int v) { c.flow = config::SerialFlow(small_enum(v)); })));
  std::vector<QWidget*> two;
  auto* echo = ui::controls::toggle("serial-echo", s.local_echo, p);
  QObject::connect(echo, &ui::controls::Toggle::clicked, echo, [weak] {
    if (auto self = weak.lock()) {
      // The state is flipped, not read from the switch; the next build draws the switch from it.
      self->state_.serial.local_echo = !self->state_.serial.local_echo;
      self->refresh();
    }
  });
  two.push_back(row(p, text(Key::form_serial_echo), Key::form_serial_echo_hint, echo));
  // Here the fallback of small_enum means CR: 1 stores CR LF, 2 stores LF, and a stray 5 would
  // store 0.
  two.push_back(row(
      p, text(Key::form_serial_enter), Key::form_serial_enter_hint,
      seg("serial-enter", int(s.enter), V{{0, "CR"}, {1, "CR LF"}, {2, "LF"}},
          [small_enum](SerialChoice& c, int v) { c.enter = config::EnterKey(small_enum(v)); })));
  return {ui::form::card_with(p, std::move(one), kCardPad),
          ui::form::card_with(p, std::move(two), kCardPad)};
}

// Pairs a text input with a button that opens a list of suggestions. Picking one only fills the
// input, so a device or rate that is not listed can still be typed. Port and baud share this code,
// and which decides the input, the list and the object names.
QWidget* ConnectionForm::combo(SerialList which, const ui::UiPalette& p) {
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  const bool ports = which == SerialList::Ports;
  QLineEdit* input = ports ? serial_port_ : serial_baud_;
  auto* toggle = widgets::row_button(ports ? "serial-ports-toggle" : "serial-bauds-toggle", 24, p,
                                     [weak, which] {
                                       if (auto self = weak.lock()) self->toggle_serial(which);
                                     });
  toggle->setFixedSize(24, 24);
  toggle->layout()->setContentsMargins(5, 5, 5, 5);
  toggle->layout()->addWidget(
      new ui::controls::SvgIcon(ui::controls::icon_path("chevron"), p.text_muted, 14));
  auto* field = widgets::hbox(4, {ui::controls::input_box(input, true), toggle});
  static_cast<QHBoxLayout*>(field->layout())->setStretch(0, 1);
  field->setFixedWidth(kControl);
  // Both fields compare against one open_list, so at most one of the two lists is open at a time.
  if (state_.serial.open_list != which) return field;

  std::vector<std::string> entries;
  if (ports) {
    // The ports found earlier; building the list does not search for them. The refresh row at its
    // end calls look_again().
    entries = detected_ports_;
  } else {
    for (std::uint32_t b : kBauds) entries.push_back(std::to_string(b));
  }
  auto* list = new QWidget();
  auto* v = new QVBoxLayout(list);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Copied for the handler, since entries ends with this call.
    const std::string value = entries[i];
    auto* item =
        widgets::row_button("serial-item" + std::to_string(i), 28, p, [weak, input, value] {
          if (auto self = weak.lock()) {
            // The raw input pointer is used only after the form has been locked.
            input->setText(QString::fromStdString(value));
            self->state_.serial.open_list = SerialList::None;
            self->refresh();
          }
        });
    item->layout()->addWidget(ui::controls::mono(value, p.text));
    v->addWidget(item);
  }
  // The set of ports may be empty or out of date, so this list gets a note and a refresh row; the
  // baud rates are fixed.
  if (ports) {
    if (entries.empty()) {
      auto* none = ui::controls::small(text(Key::form_serial_no_ports), p.text_muted);
      none->setObjectName(QStringLiteral("serial-no-ports"));
      none->setContentsMargins(8, 6, 8, 6);
      v->addWidget(none);
    }
    v->addWidget(widgets::separator(p));
    auto* again = widgets::row_button("serial-refresh", 28, p, [weak] {
      if (auto self = weak.lock()) self->look_again();
    });
    again->layout()->addWidget(
        new ui::controls::SvgIcon(ui::controls::icon_path("refresh"), p.text_muted, 14));
    again->layout()->addWidget(ui::controls::label(text(Key::form_serial_refresh), p.text));
    static_cast<QHBoxLayout*>(again->layout())->addStretch(1);
    v->addWidget(again);
  }
  // SerialChoice::toggle() checks closed_at. Without it, the press on the chevron that dismisses
  // the list could open it again at once.
  drop_later(field, ports ? "serial-ports" : "serial-bauds", list, 170, p, [weak] {
    if (auto self = weak.lock()) {
      self->state_.serial.open_list = SerialList::None;
      self->state_.serial.closed_at = self->now();
      self->refresh();
    }
  });
  return field;
}

}  // namespace tarnwick::dialogs::connection_form
