/*
 * Wraps one key chooser for the form: the constructor builds it and turns its events into the
 * caller's request callbacks, and value() reads the current choice back. The widget is held
 * through a QPointer, so the accessors give null or an empty value once Qt has destroyed it.
 */
#include "terminal/dialogs/connection_form/key_slot.hpp"

#include "terminal/dialogs/key_picker.hpp"

namespace tarnwick::dialogs::connection_form {

KeySlot::KeySlot(std::optional<std::filesystem::path> path, std::optional<std::string> key_id,
                 std::vector<config::StoredKey> keys, Requests requests)
    : picker_(new key_picker::KeyPicker(std::move(path), std::move(key_id), std::move(keys))) {
  picker_->setObjectName(QStringLiteral("form-key"));
  sub_ = picker_->events().subscribe([r = std::move(requests)](const KeyPickerEvent& e) {
    namespace ev = key_picker::event;
    if (const auto* i = std::get_if<ev::Import>(&e)) {
      if (r.import) r.import(i->path);
    } else if (std::holds_alternative<ev::Paste>(e)) {
      if (r.paste) r.paste();
    } else if (const auto* p = std::get_if<ev::Passphrase>(&e)) {
      if (r.passphrase) r.passphrase(p->secret);
    } else if (std::holds_alternative<ev::Submit>(e)) {
      if (r.submit) r.submit();
    }
  });
}

KeySlot::~KeySlot() {
  // The subscription is dropped before the picker it listens to.
  sub_.reset();
  // A picker placed in a row belongs to its Qt parent, so deleting it then would free it twice.
  if (picker_ && !picker_->parentWidget()) delete picker_.data();
}

QWidget* KeySlot::widget() const { return picker_.data(); }

KeyValue KeySlot::value() const {
  KeyValue v;
  if (!picker_) return v;
  const auto chosen = picker_->value();
  v.key_id = chosen.key_id;
  v.key_path = chosen.key_path;
  return v;
}

key_picker::KeyPicker* KeySlot::picker() const { return picker_.data(); }

}  // namespace tarnwick::dialogs::connection_form
