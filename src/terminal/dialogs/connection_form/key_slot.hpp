#pragma once

// The form's private-key row: the key chooser drawn in the row, the key it reports, and its
// requests (import a file, paste a key, a passphrase to put into the form, Enter) handed on to
// the form.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "config/credential.hpp"
#include "terminal/dialogs/connection_form/model.hpp"
#include "terminal/model/emitter.hpp"

class QWidget;

namespace tarnwick::dialogs::key_picker {
class KeyPicker;
}

namespace tarnwick::dialogs::connection_form {

class KeySlot {
 public:
  struct Requests {
    std::function<void(const std::filesystem::path&)> import;
    std::function<void()> paste;
    std::function<void(base::SecretBytes)> passphrase;
    std::function<void()> submit;
  };

  KeySlot(std::optional<std::filesystem::path> path, std::optional<std::string> key_id,
          std::vector<config::StoredKey> keys, Requests requests);
  ~KeySlot();
  KeySlot(const KeySlot&) = delete;
  KeySlot& operator=(const KeySlot&) = delete;

  // The control of the row; it lives as long as the slot.
  QWidget* widget() const;
  KeyValue value() const;
  // The chooser itself, for the shell's key import and paste.
  key_picker::KeyPicker* picker() const;

 private:
  QPointer<key_picker::KeyPicker> picker_;
  content::Subscription sub_;
};

}  // namespace tarnwick::dialogs::connection_form
