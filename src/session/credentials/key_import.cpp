// Private keys kept in the vault: "key:{id}" holds the key text, the catalogue its summary.

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "session/credentials/credentials.hpp"
#include "ssh/keys.hpp"

namespace tarnwick::session {

using namespace credentials;

namespace {

std::string_view trim(std::string_view s) {
  constexpr std::string_view ws = " \t\r\n\v\f";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

ImportError import_error(ImportError::Kind k) { return ImportError{k, std::nullopt, {}}; }
ImportError io_error(std::error_code ec) {
  return ImportError{ImportError::Kind::Io, std::nullopt, ec};
}

}  // namespace

base::Result<Imported, ImportError> Credentials::import_key(
    const std::filesystem::path& path, const std::vector<config::StoredKey>& stored) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return base::err(io_error(ec));
  // Checked before reading, so that an oversized file is not loaded; import_key_text checks again
  // because it can be called with text directly.
  if (size > kMaxKeyBytes) return base::err(import_error(ImportError::Kind::TooLarge));
  auto text = ssh::read_key_file(path);
  if (!text) {
    // An error without a code would read as success to the caller, so a general I/O error stands
    // in for it.
    auto code = text.error().code ? text.error().code : std::make_error_code(std::errc::io_error);
    return base::err(io_error(code));
  }
  if (!base::valid_utf8(text->view()))
    return base::err(io_error(std::make_error_code(std::errc::illegal_byte_sequence)));
  return import_key_text(text->view(), base::lossy_utf8(path.filename().native()), stored);
}

base::Result<Imported, ImportError> Credentials::import_key_text(
    std::string_view text, std::string_view name, const std::vector<config::StoredKey>& stored) {
  if (text.size() > kMaxKeyBytes) return base::err(import_error(ImportError::Kind::TooLarge));
  // The text is brought to one form, trimmed and ended by a single line feed, so that the same key
  // with other white space around it compares equal below. The size limit applies before trimming.
  base::SecretBytes normal(trim(text));
  normal.append("\n");
  auto summary = ssh::summarize_key(normal.view());
  if (!summary) return base::err(import_error(ImportError::Kind::NotAKey));
  // The text is parsed before the vault is asked for, so something that is not a key is reported
  // as such even while the vault is locked.
  auto* v = open_unlocked();
  if (!v) return base::err(import_error(ImportError::Kind::Locked));
  if (!summary->fingerprint.empty()) {
    for (const auto& k : stored) {
      if (k.fingerprint != summary->fingerprint) continue;
      // A known key is returned as catalogued, with nothing written, but only while the vault
      // still holds its text.
      if (v->contains("key:" + k.id)) return Imported{Imported::Kind::Existing, k};
      break;  // its entry is gone: imported anew under a new id
    }
  } else {
    // An encrypted PEM key shows no public half to compare by: the texts kept are compared.
    for (const auto& k : stored) {
      if (!k.fingerprint.empty()) continue;
      auto held = v->get("key:" + k.id);
      // A failed read or an absent entry counts as no match, and the key is then imported as new.
      if (held && *held && (*held)->view() == normal.view())
        return Imported{Imported::Kind::Existing, k};
    }
  }
  auto id = vault::random_id();
  // Only the vault entry is written here. The catalogue record is just returned, and the caller
  // has to store it.
  if (auto put = v->put("key:" + id, normal.view()); !put)
    return base::err(ImportError{ImportError::Kind::VaultError, std::move(put).error(), {}});
  touch();
  std::string label(trim(name));
  // The first label that is not blank wins: the given name, the comment inside the key, then the
  // id.
  if (label.empty()) label = std::string(trim(summary->comment));
  if (label.empty()) label = id;
  config::StoredKey key{id,
                        std::move(label),
                        summary->algorithm,
                        summary->fingerprint,
                        summary->public_text,
                        summary->encrypted,
                        hooks_.wall()};
  return Imported{Imported::Kind::New, std::move(key)};
}

}  // namespace tarnwick::session
