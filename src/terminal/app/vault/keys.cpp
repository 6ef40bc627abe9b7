// Private keys into the vault: a key file or pasted key text asked for by a key picker is stored
// once the vault exists and is unlocked, recorded in the catalogue and chosen in the picker;
// keys no connection uses are removed again.

#include <algorithm>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "i18n/i18n.hpp"
#include "ssh/keys.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/vault/error_text.hpp"
#include "terminal/app/vault/pool.hpp"
#include "terminal/app/vault/shown.hpp"
#include "terminal/dialogs/key_picker.hpp"
#include "terminal/dialogs/paste_key.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;
using session::credentials::Imported;
using session::credentials::ImportError;
namespace then = vaults::then;
using Picker = QPointer<dialogs::key_picker::KeyPicker>;

std::string text(Key k) { return std::string(i18n::t(k)); }

std::string error_text(const ImportError& e) {
  switch (e.kind) {
    case ImportError::Kind::Io:
      return i18n::tf(Key::vault_key_read_failed, {{"error", model::error_code_text(e.io)}});
    case ImportError::Kind::Locked: return text(Key::vault_locked);
    case ImportError::Kind::VaultError:
      return e.vault ? vaults::error_text(*e.vault) : text(Key::vault_key_invalid);
    case ImportError::Kind::TooLarge:
    case ImportError::Kind::NotAKey: break;
  }
  return text(Key::vault_key_invalid);
}

// A key file's text, or why it cannot be imported. Runs on the vault thread: the path may name
// a FIFO, a device or a slow disk.
using FileRead = base::Result<base::SecretBytes, ImportError>;
FileRead read_key(const std::filesystem::path& path) {
  auto read = ssh::read_key_file(path);
  if (!read) {
    const std::error_code code = read.error().code;
    if (code == std::errc::file_too_large)
      return base::err(ImportError{ImportError::Kind::TooLarge, {}, {}});
    return base::err(ImportError{
        ImportError::Kind::Io, {}, code ? code : std::make_error_code(std::errc::io_error)});
  }
  if (!base::valid_utf8(read->view()))
    return base::err(ImportError{
        ImportError::Kind::Io, {}, std::make_error_code(std::errc::illegal_byte_sequence)});
  return std::move(*read);
}

// Where an import waits: for the set-up, for the unlock, or not at all.
void route_import(Shell& s, vaults::Then then, WindowId win) {
  auto* broker = s.services().credentials();
  if (!broker) return;
  if (broker->lent()) {
    // Another vault job runs: the request goes, its secrets with it.
    log::info("vault: key import dropped, the vault is busy");
    return;
  }
  if (!broker->has_vault()) {
    s.open_setup(std::move(then), win);
  } else if (!broker->unlocked()) {
    s.open_master(vaults::master_for::Unlock{std::move(then)}, win);
  } else {
    s.run_then(std::move(then), win);
  }
}

}  // namespace

void Shell::import_key(std::filesystem::path path, Picker picker, WindowId win) {
  if (refuse_untrusted(win)) return;
  vaults::on_pool<FileRead>(
      [path] { return read_key(path); },
      back_in<FileRead>(win, [path, picker](Shell& s, FileRead read, WindowId w) {
        if (!read) {
          s.imported(base::err(std::move(read).error()), picker, std::nullopt, w);
          return;
        }
        route_import(s, then::ImportKeyFile{path, std::move(*read), picker}, w);
      }));
}

void Shell::paste_key(Picker picker, WindowId win) {
  if (refuse_untrusted(win)) return;
  // The passphrase check may derive a key at whatever cost the key text asks: not here.
  auto dialog =
      dialogs::PasteKey::make([](std::function<bool()> work, std::function<void(bool)> done) {
        vaults::on_pool<bool>(std::move(work), std::move(done));
      });
  subscriptions().push_back(sub_in(
      win, std::weak_ptr<dialogs::PasteKey>(dialog), dialog->events(),
      [picker](Shell& s, dialogs::PasteKey& d, const dialogs::PasteKeyEvent& e, WindowId w) {
        if (!vaults::shown(s, d, w)) return;
        s.close_view(d.id(), w);
        const auto* paste = std::get_if<dialogs::paste_key::Paste>(&e);
        if (!paste) return;
        route_import(
            s,
            then::ImportKeyText{then::Pasted{paste->name, paste->text, paste->passphrase, picker}},
            w);
      }));
  push_view(win, dialogs::modal(dialog));
}

void Shell::import_now(then::ImportKeyFile request, WindowId win) {
  auto* broker = services().credentials();
  if (!broker) return;
  const std::string name = base::lossy_utf8(request.path.filename().native());
  auto result = broker->import_key_text(request.text.view(), name, store().connections().keys);
  imported(std::move(result), request.picker, std::nullopt, win);
}

void Shell::import_now(then::ImportKeyText request, WindowId win) {
  auto* broker = services().credentials();
  if (!broker) return;
  then::Pasted& p = request.pasted;
  auto result = broker->import_key_text(p.text.view(), p.name, store().connections().keys);
  imported(std::move(result), p.picker, std::move(p.passphrase), win);
}

void Shell::imported(base::Result<Imported, ImportError> result, Picker picker,
                     std::optional<base::SecretBytes> passphrase, WindowId) {
  if (!result) {
    if (picker) picker->set_error(error_text(result.error()));
    return;
  }
  Imported& done = *result;
  if (done.kind == Imported::Kind::New) {
    auto saved =
        store().change([&](config::Connections& catalogue) { catalogue.keys.push_back(done.key); });
    if (!saved) {
      // A key in the vault that no record names would be invisible and never removed: both go.
      std::erase_if(store().connections().keys,
                    [&](const config::StoredKey& k) { return k.id == done.key.id; });
      store().notify();
      if (auto* broker = services().credentials()) broker->remove_key(done.key.id);
      services().refresh_vault_info(*this);
      if (picker) picker->set_error(saved.error());
      return;
    }
  }
  if (picker) picker->use_pasted_key(done.key, std::move(passphrase));
  services().refresh_vault_info(*this);
}

void Shell::remove_key(const std::string& id, WindowId win) {
  auto* broker = services().credentials();
  if (!broker || broker->lent()) return;
  if (store().connections().key_users(id) > 0) return;
  if (refuse_untrusted(win)) return;
  auto& keys = store().connections().keys;
  const std::vector<config::StoredKey> before = keys;
  auto saved = store().change([&](config::Connections& catalogue) {
    std::erase_if(catalogue.keys, [&](const config::StoredKey& k) { return k.id == id; });
  });
  if (!saved) {
    // The file still lists the key: it keeps its vault entry, and the records stay as on disk.
    keys = before;
    store().notify();
    return;
  }
  broker->remove_key(id);
  services().refresh_vault_info(*this);
}

}  // namespace tarnwick::app
