#pragma once

// The form's private-key row. The key chooser itself belongs to the vault's dialogs; this is the
// one place the form meets it: the widget drawn in the row, the key it reports, and its
// requests (import a file, paste a key, a passphrase to put into the form, Enter).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/secret_bytes.hpp"
#include "config/credential.hpp"
#include "terminal/dialogs/connection_form/model.hpp"

class QWidget;

namespace tarnwick::dialogs::connection_form {

class KeySlot {
 public:
  struct Requests {
    std::function<void(const std::filesystem::path&)> import;
    std::function<void()> paste;
    std::function<void(base::SecretBytes)> passphrase;
    std::function<void()> submit;
  };

  virtual ~KeySlot() = default;
  // The control of the row; it lives as long as the slot.
  virtual QWidget* widget() = 0;
  virtual KeyValue value() const = 0;
  // The chooser behind the slot, for the shell's key flows (null when there is none).
  virtual void* chooser() = 0;
};

std::unique_ptr<KeySlot> make_key_slot(std::optional<std::filesystem::path> path,
                                       std::optional<std::string> key_id,
                                       std::vector<config::StoredKey> keys,
                                       KeySlot::Requests requests);

}  // namespace tarnwick::dialogs::connection_form
