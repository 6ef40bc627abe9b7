// The General page: protocol, name, group, address, the login section or the serial cards,
// short name, colour, note, remote copy, session log, connect scripts and the start-up command.

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/dialogs/connection_form/drop_list.hpp"
#include "terminal/dialogs/connection_form/widgets.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/segmented.hpp"

namespace tarnwick::dialogs::connection_form {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr int kPageGap = 12, kCardPad = 10, kControl = 320, kPortWidth = 80, kShortWidth = 120;
constexpr int kGroupListMin = 170, kChevron = 24;

// Without a hint the row gets no sub-text at all, which is not the same as passing an empty one.
QWidget* row(const ui::UiPalette& p, std::string label, std::optional<Key> hint, QWidget* control) {
  std::optional<std::string> sub;
  if (hint) sub = text(*hint);
  return ui::form::form_row(p, std::move(label), std::move(sub), std::nullopt, control);
}

// Hands the same widget back, so a width can be set in the middle of the nested row expressions
// below.
QWidget* fixed(QWidget* w, int width) {
  w->setFixedWidth(width);
  return w;
}

// One colour tag: a 22 px circle around a 14 px dot of the tag's colour, ringed when chosen.
class Swatch : public ui::motion::Fade {
 public:
  Swatch(ui::Color color, bool chosen, const ui::UiPalette& p)
      : Fade(std::nullopt, p.hover, 11), color_(color), ring_(p.text), chosen_(chosen) {
    setFixedSize(22, 22);
    setCursor(Qt::PointingHandCursor);
  }
  bool chosen() const { return chosen_; }

 protected:
  void paint_content(QPainter& p) override {
    p.setRenderHint(QPainter::Antialiasing);
    if (chosen_) {
      p.setPen(QPen(ui::qcolor(ring_), 2));
      p.setBrush(Qt::NoBrush);
      // The 2 px pen is centred on this outline, so the ring covers 0 to 2 px from the edge and
      // just fits the 22 px widget. A larger rectangle would be clipped. The dot starts at 4 px,
      // which leaves a 2 px gap inside the ring.
      p.drawEllipse(QRectF(1, 1, 20, 20));
    }
    // The ring's pen has to go first, or the dot would be outlined in the ring colour and grow
    // beyond 14 px.
    p.setPen(Qt::NoPen);
    p.setBrush(ui::qcolor(color_));
    p.drawEllipse(QRectF(4, 4, 14, 14));
  }

 private:
  ui::Color color_, ring_;
  bool chosen_;
};

}  // namespace

// Builds the page from the current state_: which cards and rows exist depends on the protocol, and
// which choices look selected depends on the other fields. The text inputs are members that are
// placed here, not created here. The handlers change state_ through the form and then ask for a
// refresh, so the drawn widgets hold no choice of their own. Rows appear in the order they are
// pushed, and each vector becomes one card.
QWidget* ConnectionForm::page_basic(const ui::UiPalette& p) {
  // The handlers sit in widgets of the form itself, so they hold it weakly: a strong pointer would
  // let the form's own widgets keep it alive. A click that arrives after the form is gone does
  // nothing.
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  const Proto proto = state_.protocol;
  auto* page = new QWidget();
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 8, 0);
  v->setSpacing(kPageGap);

  // Protocol, name, group, address.
  std::vector<QWidget*> first;
  auto* protocols = new ui::controls::SegmentedChoice();
  protocols->setObjectName(QStringLiteral("form-protocol"));
  const std::vector<std::pair<Proto, std::string>> choices{
      {Proto::Ssh, "SSH"},
      {Proto::Telnet, "Telnet"},
      {Proto::Serial, text(Key::form_protocol_serial)}};
  ui::controls::segmented<Proto>(*protocols, choices, proto, p, [weak](const Proto& v) {
    // This goes through the form's method and not straight into state_, because a new protocol
    // affects more than the one field: a port text that held a default has to follow it.
    if (auto self = weak.lock()) self->pick_protocol(v);
  });
  const Key proto_hint = proto == Proto::Ssh      ? Key::form_protocol_hint_ssh
                         : proto == Proto::Telnet ? Key::form_protocol_hint_telnet
                                                  : Key::form_protocol_hint_serial;
  first.push_back(row(p, text(Key::form_protocol), proto_hint, protocols));
  first.push_back(row(p, text(Key::form_name), std::nullopt,
                      fixed(ui::controls::input_box(name_, false), kControl)));
  first.push_back(row(p, text(Key::form_group), std::nullopt, group_field(p)));
  if (proto != Proto::Serial) {
    auto* address = widgets::hbox(8, {ui::controls::input_box(host_, true),
                                      fixed(ui::controls::input_box(port_, true), kPortWidth)});
    // The host takes the width the fixed port leaves: 320 less 80 and the gap of 8 is 232 px. The
    // cast relies on the box having been built with a horizontal layout.
    static_cast<QHBoxLayout*>(address->layout())->setStretch(0, 1);
    first.push_back(
        row(p, text(Key::form_address),
            proto == Proto::Ssh ? Key::form_address_hint : Key::form_address_hint_telnet,
            fixed(address, kControl)));
  }
  v->addWidget(ui::form::card_with(p, std::move(first), kCardPad));

  if (proto == Proto::Serial) {
    for (QWidget* card : serial_cards(p)) v->addWidget(card);
  } else {
    v->addWidget(login_card(p));
  }

  // Short name, colour, note.
  std::vector<QWidget*> third;
  third.push_back(row(p, text(Key::form_short), Key::form_short_hint,
                      fixed(ui::controls::input_box(short_, false), kShortWidth)));
  third.push_back(row(p, text(Key::form_color), Key::form_color_hint, swatches(p)));
  third.push_back(row(p, text(Key::form_note), std::nullopt,
                      fixed(ui::controls::input_box(note_, false), kControl)));
  v->addWidget(ui::form::card_with(p, std::move(third), kCardPad));

  // Remote copy, log, scripts, start-up command.
  std::vector<QWidget*> last;
  auto* copy = new ui::controls::SegmentedChoice();
  copy->setObjectName(QStringLiteral("form-remote-copy"));
  const std::vector<std::pair<config::CopyGrant, std::string>> grants{
      {config::CopyGrant::Ask, text(Key::copy_grant_ask)},
      {config::CopyGrant::Allow, text(Key::copy_grant_allow)},
      {config::CopyGrant::Deny, text(Key::copy_grant_deny)}};
  ui::controls::segmented<config::CopyGrant>(*copy, grants, state_.remote_copy, p,
                                             [weak](const config::CopyGrant& g) {
                                               if (auto self = weak.lock()) {
                                                 self->state_.remote_copy = g;
                                                 self->refresh();
                                               }
                                             });
  last.push_back(row(p, text(Key::form_remote_copy), Key::form_remote_copy_hint, copy));
  auto* log = ui::controls::toggle("form-log", state_.log, p);
  QObject::connect(log, &ui::controls::Toggle::clicked, log, [weak] {
    if (auto self = weak.lock()) {
      // The new value is derived from the state and not from the toggle, so the state stays the
      // one source for both the drawing and the save.
      self->state_.log = !self->state_.log;
      self->refresh();
    }
  });
  last.push_back(row(p, text(Key::form_log),
                     proto == Proto::Serial ? Key::form_log_hint_serial : Key::form_log_hint, log));
  // Null means there are no scripts, and then the card gets no row for them. When scripts exist
  // but none matches, the row is still added and update_scripts hides it.
  if (QWidget* scripts = script_rows(p)) last.push_back(scripts);
  if (proto == Proto::Ssh) {
    auto* no_secrets = ui::controls::small(text(Key::startup_no_secrets), p.text_muted);
    no_secrets->setObjectName(QStringLiteral("form-startup-note"));
    no_secrets->set_wrap_to_width(true);
    auto* column = widgets::vbox(4, {startup_.data(), no_secrets});
    last.push_back(
        ui::form::form_row_top(p, text(Key::startup_conn), std::nullopt, fixed(column, kControl)));
  }
  v->addWidget(ui::form::card_with(p, std::move(last), kCardPad));
  // Takes up spare height, so the cards keep their size and stay at the top of a tall page.
  v->addStretch(1);
  return page;
}

QWidget* ConnectionForm::group_field(const ui::UiPalette& p) {
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  auto* box = ui::controls::input_box(group_, false);
  auto* chevron = widgets::row_button("group-toggle", kChevron, p, [weak] {
    if (auto self = weak.lock()) self->toggle_group();
  });
  chevron->setFixedSize(kChevron, kChevron);
  chevron->layout()->setContentsMargins(5, 5, 5, 5);
  chevron->layout()->addWidget(
      new ui::controls::SvgIcon(ui::controls::icon_path("chevron"), p.text_muted, 14));
  auto* field = widgets::hbox(4, {box, chevron});
  static_cast<QHBoxLayout*>(field->layout())->setStretch(0, 1);
  field->setFixedWidth(kControl);
  if (state_.group_open) {
    auto* list = new QWidget();
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The first entry shows the "none" text but carries an empty value, so picking it clears the
    // group input. It also shifts the object names by one: the first real group is group-item1.
    std::vector<std::pair<std::string, std::string>> entries{{"", text(Key::form_group_none)}};
    for (const auto& g : state_.groups) entries.emplace_back(g, g);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Copied, because the entries are local and gone by the time the item is clicked.
      const std::string value = entries[i].first;
      auto* item = widgets::row_button("group-item" + std::to_string(i), 28, p, [weak, value] {
        if (auto self = weak.lock()) {
          self->group_->setText(QString::fromStdString(value));
          // A pick closes the list without recording a close time, unlike the close below, so it
          // starts no reopen guard.
          self->state_.group_open = false;
          self->refresh();
        }
      });
      item->layout()->addWidget(ui::controls::label(entries[i].second, p.text));
      rows->addWidget(item);
    }
    drop_later(field, "group-list", list, kGroupListMin, p, [weak] {
      if (auto s = weak.lock()) {
        s->state_.group_open = false;
        // The time matters when the press that closes the list lands on the chevron. If its click
        // follows 100 ms later, that is within the 300 ms of kReopenGuard and the list stays
        // closed instead of opening again.
        s->state_.group_closed_at = s->now();
        s->refresh();
      }
    });
  }
  return field;
}

QWidget* ConnectionForm::swatches(const ui::UiPalette& p) {
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  auto* row = new QWidget();
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 5, 0, 5);
  h->setSpacing(10);
  for (int i = 0; i < 6; ++i) {
    // The same index is read as config::Color and as theme::MachineColor, so the first six values
    // of both must stay in the same order. Otherwise a swatch would show one colour and save
    // another.
    const auto tag = static_cast<config::Color>(i);
    auto* s = new Swatch(p.machine(static_cast<theme::MachineColor>(i)), state_.color == tag, p);
    s->setObjectName(QString::fromStdString("color" + std::to_string(i)));
    QObject::connect(s, &ui::motion::Fade::clicked, s, [weak, tag] {
      // A click on the colour already chosen is dropped here, which spares a refresh.
      if (auto self = weak.lock(); self && self->state_.color != tag) {
        self->state_.color = tag;
        self->refresh();
      }
    });
    h->addWidget(s);
  }
  h->addStretch(1);
  // 5 px above, the 22 px swatch and 5 px below.
  row->setFixedHeight(32);
  return row;
}

// The rows are kept in script_widgets_ and built again when their number no longer fits scripts_;
// a call in between puts the kept ones into a new host. Entry i of script_widgets_ belongs to
// entry i of scripts_, which update_scripts relies on. Visibility, label and switch position are
// left to that method.
QWidget* ConnectionForm::script_rows(const ui::UiPalette& p) {
  std::weak_ptr<ConnectionForm> weak = weak_from_this();
  if (script_widgets_.size() != scripts_.size()) {
    script_widgets_.clear();
    const ui::FormRowStyle style = ui::form_row_style(p);
    for (const ConnectScript& script : scripts_) {
      ScriptRow r;
      const std::string id = script.extension_id;
      // Being on is just a starting value; update_scripts sets the switch from no_scripts.
      auto* sw = ui::controls::toggle("form-script-" + id, true, p);
      QObject::connect(sw, &ui::controls::Toggle::clicked, sw, [weak, id] {
        // The setting is looked up at the moment of the click, since the row can outlive the value
        // it was built with.
        if (auto self = weak.lock()) self->flip_script(id, script_on(self->state_.no_scripts, id));
      });
      auto* control =
          widgets::hbox(10, {sw, ui::controls::label(script.extension_name, p.text)}, true);
      control->setFixedWidth(kControl);
      // The label and hint of a row are set in place: only the first row shown carries them.
      auto* label = ui::controls::label("", style.label);
      auto* hint = ui::controls::small(text(Key::form_scripts_hint), style.sub);
      hint->set_elide(true);
      auto* left = widgets::vbox(static_cast<int>(style.column_gap), {label, hint});
      left->setMinimumWidth(static_cast<int>(style.label_min_width));
      // Ignoring the preferred width lets a long hint shorten with an ellipsis instead of widening
      // the row; the minimum width above is the floor.
      left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      auto* row = new QWidget();
      row->setObjectName(QString::fromStdString("form-script-row-" + id));
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(0, 0, 0, 0);
      h->setSpacing(static_cast<int>(style.gap));
      h->addWidget(left, 1);
      h->addWidget(control, 0, Qt::AlignVCenter);
      row->setMinimumHeight(static_cast<int>(style.min_height));
      script_widgets_.push_back({row, label, hint, sw});
    }
  }
  // Tested after the block above, so a list that has become empty also drops its old row entries.
  if (scripts_.empty()) return nullptr;
  auto* host = new QWidget();
  host->setObjectName(QStringLiteral("form-scripts"));
  auto* v = new QVBoxLayout(host);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(10);
  for (const auto& r : script_widgets_) v->addWidget(r.row);
  // Remembered so that update_scripts can reach the card's row around it.
  scripts_host_ = host;
  return host;
}

// Brings the script rows in line with the name, group and protocol as they are now, without
// rebuilding the page. It needs the rows from script_rows and returns early while their number
// does not fit.
void ConnectionForm::update_scripts() {
  if (script_widgets_.size() != scripts_.size() || scripts_.empty()) return;
  const Inputs in = inputs();
  const auto matches =
      matching_scripts(scripts_, trimmed(in.name), trimmed(in.group), state_.protocol);
  std::vector<bool> shown(scripts_.size(), false);
  // The matches point into scripts_, so the distance from its start is the index. With scripts A,
  // B and C of which B and C match, shown becomes false, true, true; B then carries the label and
  // hint, and C has neither.
  for (const ConnectScript* m : matches)
    shown[static_cast<std::size_t>(m - scripts_.data())] = true;
  bool first = true;
  for (std::size_t i = 0; i < scripts_.size(); ++i) {
    ScriptRow& r = script_widgets_[i];
    // A row that lacks one of its widgets is passed over before it can use up the label, which
    // then goes to the next row shown.
    if (!r.row || !r.label || !r.hint || !r.toggle) continue;
    // Only what differs is touched: most keystrokes change nothing here.
    const bool on = script_on(state_.no_scripts, scripts_[i].extension_id);
    if (r.toggle->on() != on) r.toggle->set_on(on);
    const bool labelled = shown[i] && first;
    const std::string label = labelled ? text(Key::form_scripts) : std::string();
    if (r.label->text() != label) r.label->set_text(label);
    // Equal values mean the hint is hidden but wanted, or shown but not wanted. isHidden is asked
    // because isVisible is also false while a parent is not yet on screen, which would make the
    // comparison wrong.
    if (r.hint->isHidden() == labelled) r.hint->setVisible(labelled);
    if (r.row->isHidden() == shown[i]) r.row->setVisible(shown[i]);
    if (shown[i]) first = false;
  }
  // The card's row around them goes with the last of them.
  if (scripts_host_ && scripts_host_->parentWidget()) {
    // The surrounding row is hidden and not just the host, since otherwise an empty row would
    // remain in the card.
    QWidget* around = scripts_host_->parentWidget();
    if (around->isHidden() == !matches.empty()) around->setVisible(!matches.empty());
  }
}

}  // namespace tarnwick::dialogs::connection_form
