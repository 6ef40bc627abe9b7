/*
 * Builds the card that asks for consent to an extension and reports an Accept or a Cancel through
 * events_. make() creates the text field and wires it, render() places that field on the card with
 * the manifest's permissions and triggers, and refresh() brings the two changing buttons in line
 * with the state. The typed text lives in the field alone: accept() and accept_opacity() both read
 * it there and compare it through typed_ok(). Handlers hold the dialog weakly, so a click that
 * comes after the dialog is gone does nothing.
 */
#include "terminal/dialogs/extension_consent.hpp"

#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/extensions/triggers.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::dialogs::extension_consent {

namespace {

using i18n::Key;
namespace ext = config::extensions;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr double kDimmed = 0.45;

// The switch has no default, so a compiler can warn when a permission is added without a text. A
// value outside the listed ones falls through to the exec text.
Key permission_key(ext::Permission p) {
  switch (p) {
    case ext::Permission::Connections: return Key::ext_perm_connections;
    case ext::Permission::Exec: return Key::ext_perm_exec;
    case ext::Permission::Terminal: return Key::ext_perm_terminal;
    case ext::Permission::Terminals: return Key::ext_perm_terminals;
  }
  return Key::ext_perm_exec;
}

// Escapes plain text for a rich-text label; without it a "<" or "&" in a translation would be read
// as markup.
QString html(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); }

// The warning, its risk part in the danger colour; a translation without the risk text
// verbatim is shown plain.
QLabel* warning(const ui::UiPalette& p) {
  const std::string risk = text(Key::ext_consent_risk);
  const std::string sentence = i18n::tf(Key::ext_consent_warning, {{"risk", risk}});
  QString rich;
  // The pieces before, inside and after the risk text are escaped one by one, so that the span is
  // the only markup in the label. The test for an empty risk is needed because find() reports an
  // empty string at position 0, which would add an empty span.
  if (auto at = sentence.find(risk); at != std::string::npos && !risk.empty()) {
    rich = html(sentence.substr(0, at)) +
           QString("<span style=\"color:%1;font-weight:600\">%2</span>")
               .arg(ui::qcolor(p.danger).name(), html(risk)) +
           html(sentence.substr(at + risk.size()));
  } else {
    rich = html(sentence);
  }
  auto* l = new QLabel(rich);
  l->setObjectName("consent-warning");
  l->setTextFormat(Qt::RichText);
  l->setWordWrap(true);
  auto f = l->font();
  f.setPixelSize(13);
  l->setFont(f);
  l->setStyleSheet(QString("color:%1").arg(ui::qcolor(p.text).name()));
  return l;
}

// The gap is the space between lines of one section; the space between sections comes from
// render()'s column, so the section has no margins of its own.
QWidget* section(QWidget* parent, int gap) {
  auto* w = new QWidget(parent);
  auto* c = new QVBoxLayout(w);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(gap);
  return w;
}

// The cast holds only for a widget made by section(), whose layout is a QVBoxLayout.
void add(QWidget* section, QWidget* child) {
  static_cast<QVBoxLayout*>(section->layout())->addWidget(child);
}

// Hands back the same label, so the call can be nested inside add(). The 440 px stay within the
// card's width of 480.
ui::controls::Text* wrapped(ui::controls::Text* t) {
  t->set_wrap_width(440);
  return t;
}

}  // namespace

// Only blanks at the ends are forgiven: case, punctuation and inner spaces must match the sentence
// exactly. The sentence is looked up at each call, so it follows the language in use at that
// moment.
bool typed_ok(const std::string& typed) {
  return QString::fromStdString(typed).trimmed().toStdString() == text(Key::ext_consent_phrase);
}

// A separator follows each part that is given, and the folder closes the line. Version "1.2" with
// an empty author gives "1.2 · " and then the folder text, with no doubled separator.
std::string subtitle(const ext::Manifest& m) {
  std::string out;
  for (const auto* part : {&m.version, &m.author}) {
    if (part->empty()) continue;
    out += *part;
    out += " · ";
  }
  return out + i18n::tf(Key::ext_folder, {{"id", m.id}});
}

ExtensionConsent::ExtensionConsent(ext::Manifest manifest, bool changed)
    : manifest_(std::move(manifest)), changed_(changed) {}

std::shared_ptr<ExtensionConsent> ExtensionConsent::make(ext::Manifest manifest, bool changed) {
  // The constructor is private, so std::make_shared cannot reach it. The field is wired here and
  // not in the constructor, because a weak pointer to the dialog exists only once a shared_ptr
  // owns it.
  std::shared_ptr<ExtensionConsent> d(new ExtensionConsent(std::move(manifest), changed));
  d->input_ = dialogs::input("", "");
  d->input_->setObjectName("consent-input");
  std::weak_ptr<ExtensionConsent> weak = d;
  on_input(
      d->input_.data(), d->input_.data(),
      [weak] {
        if (auto self = weak.lock()) self->accept();
      },
      [weak] {
        if (auto self = weak.lock()) self->refresh();
      });
  return d;
}

ExtensionConsent::~ExtensionConsent() {
  // A field placed in a widget tree is deleted by its parent, so only one that was never placed is
  // freed here. If the tree went first, the QPointer is already null.
  if (input_ && !input_->parentWidget()) delete input_.data();
}

void ExtensionConsent::send(ConsentEvent e) {
  // A listener may drop the last outside reference to the dialog while it handles the event. This
  // local one keeps events_ alive until send() has returned.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void ExtensionConsent::accept() {
  // The sentence is checked here because the dimmed button still takes clicks: the opacity effect
  // changes its look and does not disable it. Without a match nothing is sent and the dialog stays
  // as it is.
  if (input_ && typed_ok(input_->text().toStdString())) send(Accept{});
}

void ExtensionConsent::copy() {
  if (auto* cb = QGuiApplication::clipboard())
    cb->setText(QString::fromStdString(text(Key::ext_consent_phrase)));
  // Nothing sets this back, so the button keeps its "copied" label, also when render() builds the
  // card again.
  copied_ = true;
  refresh();
}

double ExtensionConsent::accept_opacity() const {
  return input_ && typed_ok(input_->text().toStdString()) ? 1.0 : kDimmed;
}

void ExtensionConsent::focus() {
  if (input_) dialogs::focus(input_.data());
}

// Runs when the field calls back, after a copy and at the end of render(). Before the first
// render() both button pointers are null and nothing happens.
void ExtensionConsent::refresh() {
  if (accept_button_) {
    const double o = accept_opacity();
    if (o >= 1) {
      // A null effect removes the dimming; Qt deletes the effect that was set before.
      accept_button_->setGraphicsEffect(nullptr);
    } else {
      // The widget takes ownership of the new effect and deletes the one it replaces, so repeated
      // calls do not pile up effects.
      auto* dim = new QGraphicsOpacityEffect(accept_button_);
      dim->setOpacity(o);
      accept_button_->setGraphicsEffect(dim);
    }
  }
  if (copy_button_ && copied_) {
    // Relabelled by making it anew: the kit's buttons keep their label.
    const auto& p = *ui::look::current().palette;
    auto* fresh = ui::controls::button("consent-copy", ui::Btn::Ghost, text(Key::vault_copied), p);
    if (auto* row = copy_button_->parentWidget(); row && row->layout()) {
      delete row->layout()->replaceWidget(copy_button_, fresh);  // the old button's item, now ours
      // copy() runs inside this button's own clicked signal, so deleting it at once would destroy
      // the sender while it is still emitting. deleteLater() waits for the event loop.
      copy_button_->deleteLater();
      copy_button_ = fresh;
      // The old button's connection goes away with it, so the new one needs its own.
      std::weak_ptr<ExtensionConsent> weak = weak_from_this();
      QObject::connect(fresh, &ui::controls::Button::clicked, fresh, [weak] {
        if (auto self = weak.lock()) self->copy();
      });
    } else {
      // With no row to go into, the new button has no parent that would free it.
      delete fresh;
    }
  }
}

QWidget* ExtensionConsent::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<ExtensionConsent> weak = weak_from_this();
  // Shared by the Cancel button and the frame, so both end in the same event as Escape.
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(Cancel{});
  };
  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  if (changed_) {
    auto* note = wrapped(ui::controls::small(text(Key::ext_consent_changed), p.danger, body));
    note->setObjectName("consent-changed");
    column->addWidget(note);
  }
  auto* perms = section(body, 4);
  add(perms, ui::controls::small(text(Key::ext_confirm), p.text_secondary));
  // An extension that asks for nothing gets a line saying so, and the loop below adds none. The
  // trigger section further down is instead left out altogether when it is empty.
  if (manifest_.permissions.empty()) {
    add(perms, ui::controls::small(text(Key::ext_consent_no_perms), p.text_secondary));
  }
  for (auto perm : manifest_.permissions) {
    auto* line = wrapped(ui::controls::small("• " + text(permission_key(perm)), p.text));
    line->setObjectName("consent-permission");
    add(perms, line);
  }
  column->addWidget(perms);
  if (!manifest_.triggers.empty()) {
    auto* runs = section(body, 4);
    add(runs, ui::controls::small(text(Key::ext_runs_by_itself), p.text_secondary));
    for (const auto& t : manifest_.triggers) {
      auto* line = wrapped(ui::controls::small("• " + extensions::triggers::describe(t), p.text));
      line->setObjectName("consent-trigger");
      add(runs, line);
    }
    column->addWidget(runs);
  }
  auto* warn = section(body, 4);
  add(warn, warning(p));
  add(warn, wrapped(ui::controls::small(text(Key::ext_consent_limits), p.text_muted)));
  add(warn, wrapped(ui::controls::small(text(Key::ext_consent_trust), p.text_secondary)));
  column->addWidget(warn);

  auto* typing = section(body, 6);
  add(typing, ui::controls::small(text(Key::ext_consent_type), p.text_secondary));
  auto* phrase_row = new QWidget();
  phrase_row->setObjectName("consent-phrase");
  phrase_row->setAttribute(Qt::WA_StyledBackground);
  phrase_row->setStyleSheet(QString("#consent-phrase{background:%1;border:1px solid %2;"
                                    "border-radius:6px}")
                                .arg(ui::qcolor(p.panel).name(), ui::qcolor(p.border).name()));
  auto* row = new QHBoxLayout(phrase_row);
  row->setContentsMargins(10, 6, 10, 6);
  row->setSpacing(8);
  // The sentence takes what the button leaves and wraps there: "Copied" is wider than "Copy"
  // in some languages, and a sentence on one line would push the card's content past its edge.
  auto* phrase = ui::controls::label(text(Key::ext_consent_phrase), p.text);
  phrase->setObjectName("consent-phrase-text");
  phrase->set_wrap_to_width(true);
  row->addWidget(phrase, 1);
  // The label depends on copied_, so a card built again after a copy starts with the "copied"
  // text. The pointer is kept because refresh() swaps this button.
  copy_button_ = ui::controls::button("consent-copy", ui::Btn::Ghost,
                                      text(copied_ ? Key::vault_copied : Key::ext_consent_copy), p);
  QObject::connect(copy_button_.data(), &ui::controls::Button::clicked, copy_button_.data(),
                   [weak] {
                     if (auto self = weak.lock()) self->copy();
                   });
  row->addWidget(copy_button_.data());
  add(typing, phrase_row);
  // The field is the one from make(), so its text and its handlers do not depend on this card
  // being built.
  add(typing, ui::controls::input_box(input_.data(), false));
  column->addWidget(typing);

  dialog::DialogParts parts;
  parts.title = i18n::tf(Key::ext_consent_title, {{"name", manifest_.name}});
  parts.subtitle = subtitle(manifest_);
  parts.body = body;
  parts.width = 480;
  parts.danger = true;
  auto* quiet = ui::controls::button("consent-cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  accept_button_ =
      ui::controls::button("consent-accept", ui::Btn::Danger, text(Key::ext_consent_accept), p);
  QObject::connect(accept_button_.data(), &ui::controls::Button::clicked, accept_button_.data(),
                   [weak] {
                     if (auto self = weak.lock()) self->accept();
                   });
  parts.right = {quiet, accept_button_.data()};
  auto* card = dialog::dialog(std::move(parts), p, cancel);
  // Must come after both buttons are made and the copy button sits in its row. It sets the first
  // opacity of the accept button: 0.45 with an empty field.
  refresh();
  return card;
}

}  // namespace tarnwick::dialogs::extension_consent
