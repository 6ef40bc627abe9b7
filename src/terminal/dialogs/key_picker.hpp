#pragma once

// The control that chooses the private key of a login: a key file on disk, by its path, or a key
// kept in the vault, by the id of its catalogue record. It also asks for the two ways of bringing
// a key into the vault (importing a file, pasting key text). It never reads a key file and never
// touches the vault: the form holding it passes requests on to the shell, and the shell answers
// with `use_pasted_key` or `set_error`.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "base/oneshot.hpp"
#include "base/secret_bytes.hpp"
#include "config/credential.hpp"
#include "terminal/model/emitter.hpp"

class QLineEdit;

namespace tarnwick::ui::controls {
class InputBox;
class Text;
}  // namespace tarnwick::ui::controls

namespace tarnwick::dialogs::key_picker {

namespace fs = std::filesystem;

namespace event {
// Import this file into the vault (the path as it should be read: ~ already expanded).
struct Import {
  fs::path path;
};
struct Paste {};
// The passphrase of a key just brought into the vault, already checked against it.
struct Passphrase {
  base::SecretBytes secret;
};
// Enter in the path field: the form submits as for Enter anywhere else.
struct Submit {};
}  // namespace event
using KeyPickerEvent = std::variant<event::Import, event::Paste, event::Passphrase, event::Submit>;

// At most one of the two is set.
struct Value {
  std::optional<std::string> key_id;
  std::optional<fs::path> key_path;
  bool operator==(const Value&) const = default;
};

// The system file picker for one existing file; the answer is the chosen paths, or none when
// the user cancelled. Tests put their own in place.
using PickFile = std::function<base::Answer<std::vector<fs::path>>(QWidget* parent)>;
void set_pick_file(PickFile pick);

using Clock = std::function<std::chrono::steady_clock::time_point()>;

// "ED25519 · SHA256:abcdefghijklmnop…": the algorithm without its "ssh-" prefixes in capitals,
// the first 19 characters of the fingerprint and an ellipsis; "Encrypted PEM key" when the
// algorithm is unknown (an encrypted PEM key tells it only once opened).
std::string key_label(const config::StoredKey& key);
// The two halves of that label, which the paste dialog shows the same way.
std::string algorithm_text(std::string_view algorithm);
std::string fingerprint_text(std::string_view fingerprint);

class KeyPicker final : public QWidget {
 public:
  // A `key_id` that is not among `keys` is dropped: the picker starts with the path.
  KeyPicker(std::optional<fs::path> path, std::optional<std::string> key_id,
            std::vector<config::StoredKey> keys, QWidget* parent = nullptr);
  ~KeyPicker() override;

  content::Emitter<KeyPickerEvent>& events() { return events_; }

  Value value() const;
  // A key just imported or pasted into the vault: listed (once) and chosen; a passphrase given
  // with it goes on as `Passphrase`.
  void use_pasted_key(const config::StoredKey& key, std::optional<base::SecretBytes> passphrase);
  void set_error(std::string message);
  // Opens the system file picker; the chosen file is imported, or becomes the path.
  void pick_file(bool import);

  const std::optional<std::string>& error() const { return error_; }
  const std::vector<config::StoredKey>& stored_keys() const { return keys_; }
  const std::optional<std::string>& chosen_id() const { return chosen_; }
  bool menu_open() const { return menu_open_; }
  QLineEdit* path_input() const { return path_input_; }
  // The key menu while it is shown (a raised child of the window, "key-menu").
  QWidget* menu() const { return menu_; }
  void set_clock(Clock clock) { clock_ = std::move(clock); }

  // The "Browse…" button's click: opens or closes the key menu.
  void toggle_menu();
  // Esc in the form: closes the key menu; false when it was not open.
  bool put_away_menu();

 private:
  bool vault_mode_shown() const;
  const config::StoredKey* chosen_key() const;
  void refresh();
  void open_menu();
  void close_menu();
  void rebuild_menu();
  void place_menu();
  void choose_key(std::size_t index);
  // Every menu choice closes the menu first, then acts, after the click that chose it is over.
  void run_choice(std::function<void(KeyPicker&)> fn);
  void send(KeyPickerEvent e);
  std::chrono::steady_clock::time_point now() const;

  bool event(QEvent* e) override;

  std::vector<config::StoredKey> keys_;
  std::optional<std::string> chosen_;
  std::optional<std::string> error_;
  bool menu_open_ = false;
  std::optional<std::chrono::steady_clock::time_point> menu_closed_at_;
  Clock clock_;

  QLineEdit* path_input_;
  ui::controls::InputBox* path_box_;
  QWidget* key_box_;
  ui::controls::Text* key_name_;
  ui::controls::Text* key_detail_;
  ui::controls::Text* error_line_;
  QPointer<QWidget> menu_;
  content::Emitter<KeyPickerEvent> events_;
};

}  // namespace tarnwick::dialogs::key_picker

namespace tarnwick::dialogs {
using key_picker::KeyPicker;
using key_picker::KeyPickerEvent;
}  // namespace tarnwick::dialogs
