/*
 * Keeps the settings in memory and settings.toml in step. Loading makes sure a file exists and
 * then goes through reload, which replaces the settings only after a complete, valid reading and
 * otherwise records the error. Saving first picks up outside changes, edits the kept text key by
 * key, replaces the file and reloads it, so that text, settings and modification time match what
 * was written. The remaining functions describe the difference between two settings values for
 * saving and for the log.
 */
#include "config/settings_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "base/log.hpp"
#include "config/durable.hpp"
#include "config/fields.hpp"
#include "config/location.hpp"
#include "config/read_file.hpp"
#include "config/toml_edit.hpp"
#include "config/toml_text.hpp"
#include "config/utf8.hpp"

namespace tarnwick::config::settings {
namespace fs = std::filesystem;

namespace {

std::optional<FileTime> mtime_of(const fs::path& p) {
  struct stat st {};
  // Any failure of stat gives no time, not just a missing file.
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return FileTime{static_cast<int64_t>(st.st_mtim.tv_sec),
                  static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

std::string trim(std::string s) {
  // The parameter is unsigned because std::isspace is undefined for negative values, which the
  // bytes of UTF-8 text can be where char is signed.
  auto not_space = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), not_space));
  // base() turns the reverse iterator into the position just after the last non-space character,
  // so the erase removes exactly the tail.
  s.erase(std::find_if(s.rbegin(), s.rend(), not_space).base(), s.end());
  return s;
}

toml_edit::Path path_of(const Field& f) {
  toml_edit::Path p;
  for (auto seg : f.path()) p.emplace_back(seg);
  return p;
}

void put_or_warn(toml_edit::Document& doc, const toml_edit::Path& path, const std::string& value,
                 const std::string& key, std::vector<std::string>& blocked) {
  if (doc.put(path, value) == toml_edit::Document::Put::Blocked) {
    // The file holds something else where this key would go (say "appearance = 1"); leave the
    // user's text alone rather than destroy it, and tell the caller the value did not land.
    log::warn("config: settings.toml has no room for {}, not saved", key);
    blocked.push_back(key);
  }
}

}  // namespace

SettingsFile SettingsFile::load(const fs::path& data_dir) {
  fs::path path = data_dir / "settings.toml";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (location::make_private_dirs(data_dir)) {
      // A failed write is only logged: when the file is still missing, reload falls back to the
      // same built-in text.
      if (auto r = durable::replace(path, default_file()); !r) {
        log::warn("config: cannot write the default settings file: {}", r.error().text());
      }
    }
  }
  SettingsFile f;
  f.path = path;
  (void)f.reload();
  return f;
}

bool SettingsFile::reload() {
  // Taken before the contents are read. If the file is written in between, the older time is kept
  // and changed_on_disk reports the change; taken afterwards, the time would hide it.
  modified = mtime_of(path);
  // What was said of the text read before no longer holds, whether or not this one can be read:
  // a problem mended by hand goes even when a new syntax error came with the mend.
  diagnostics.clear();
  std::string read;
  if (auto r = read_whole_file(path, kSettingsLimit)) {
    read = std::move(*r);
  } else if (r.error() == ENOENT) {
    // A missing file counts as the default one, which also gives save a text to edit.
    read = default_file();
  } else {
    error = SyntaxError{read_error_text(r.error()), 0, std::nullopt,
                        ReadFault{ReadFault::Kind::Unreadable, {}, r.error(), 0}};
    return false;
  }
  // Checked before the member text is replaced, so unreadable bytes leave both the previous text
  // and the previous settings in place.
  if (!valid_utf8(read)) {
    error = SyntaxError{"the file is not valid UTF-8 text", 0, std::nullopt,
                        ReadFault{ReadFault::Kind::NotUtf8, {}, 0, 0}};
    return false;
  }
  // From here the text is the new one even if parsing fails, while the settings stay those of the
  // last good reading. The recorded error keeps save from editing such a text.
  text = std::move(read);
  auto parsed = parse(text);
  if (!parsed) {
    error = parsed.error();
    return false;
  }
  error.reset();
  diagnostics = std::move(parsed->diagnostics);
  // Has to be computed before the next line moves the new settings over the old ones.
  bool differs = !(parsed->settings == settings);
  settings = std::move(parsed->settings);
  return differs;
}

bool SettingsFile::changed_on_disk() const {
  auto now = mtime_of(path);
  // Any difference counts, including an older time or a file that has appeared since. If it is
  // gone now, that is a change only when there was one before.
  if (now) return !(modified && *modified == *now);
  return modified.has_value();
}

base::Result<std::vector<std::string>, Error> SettingsFile::save(const Settings& started_from,
                                                                 const Settings& wanted) {
  // Brings in edits made by hand, so the changes below land in the current text. The result of
  // reload says whether settings differ, not whether it succeeded, hence the separate test of
  // error.
  if (changed_on_disk()) (void)reload();
  if (error) return base::err(Error{Error::Kind::Syntax, {}});
  auto doc = toml_edit::Document::parse(text);
  if (!doc) {
    log::warn("config: settings.toml cannot be edited in place");
    return base::err(Error{Error::Kind::Syntax, {}});
  }

  std::vector<std::string> blocked;
  for (const Field& f : fields()) {
    std::string now = f.write(wanted);
    // Compares the caller's two copies, not the file. If the caller changed only scrollback and
    // the user changed the font size by hand, just scrollback is written.
    if (now != f.write(started_from)) put_or_warn(*doc, path_of(f), now, f.key(), blocked);
  }
  // Both sides are written even if one changed, because the legacy order key is removed with them
  // and a file that had only that key would otherwise lose a side.
  if (wanted.rail.left != started_from.rail.left || wanted.rail.right != started_from.rail.right) {
    put_or_warn(*doc, {"appearance", "rail", "left"}, toml_text::string_array(wanted.rail.left),
                "appearance.rail.left", blocked);
    put_or_warn(*doc, {"appearance", "rail", "right"}, toml_text::string_array(wanted.rail.right),
                "appearance.rail.right", blocked);
    (void)doc->remove({"appearance", "rail", "order"});
  }
  for (const auto& [id, combo] : key_changes(started_from, wanted)) {
    if (combo) {
      put_or_warn(*doc, {"keys", id}, toml_text::quote(combo->text()), "keys." + id, blocked);
    } else {
      (void)doc->remove({"keys", id});
    }
  }

  if (auto r = location::make_private_dirs(path.parent_path()); !r) {
    return base::err(Error{Error::Kind::Io, r.error()});
  }
  if (auto r = durable::replace(path, doc->text()); !r) {
    return base::err(Error{Error::Kind::Io, r.error()});
  }
  (void)reload();
  // The reload just before has recorded the time of this write, so changed_on_disk does not take
  // it for an outside change.
  return blocked;
}

std::vector<std::pair<std::string, std::optional<KeyCombo>>> key_changes(const Settings& old,
                                                                         const Settings& now) {
  std::vector<std::pair<std::string, std::optional<KeyCombo>>> out;
  // With old bindings a and b, and now a changed b and a new c, this loop yields b and c, and the
  // next one yields a without a combination.
  for (const auto& [id, combo] : now.keys) {
    auto it = old.keys.find(id);
    if (it == old.keys.end() || !(it->second == combo)) out.emplace_back(id, combo);
  }
  for (const auto& [id, combo] : old.keys) {
    if (!now.keys.count(id)) out.emplace_back(id, std::nullopt);
  }
  return out;
}

std::vector<std::string> changes(const Settings& old, const Settings& now) {
  std::vector<std::string> out;
  for (const Field& f : fields()) {
    std::string w = f.write(now);
    if (w == f.write(old)) continue;
    // Fields not marked show_value are logged by key alone, which keeps their contents out of the
    // log.
    out.push_back(f.show_value ? f.key() + " = " + trim(w) : f.key() + " changed");
  }
  for (const auto& [id, combo] : key_changes(old, now)) {
    out.push_back(combo ? "keys." + id + " = \"" + combo->text() + "\""
                        : "keys." + id + " removed");
  }
  return out;
}

std::string change_log_line(std::string_view label, const std::vector<std::string>& changes) {
  std::string out(label);
  out += ": ";
  if (changes.empty()) return out + "no changes";
  for (size_t i = 0; i < changes.size(); ++i) {
    if (i) out += ", ";
    out += changes[i];
  }
  return out;
}

}  // namespace tarnwick::config::settings
