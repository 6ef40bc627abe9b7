// Removing an entry, a whole tree for a folder. In the user's own folders each entry is looked
// at (LSTAT) and removed by its path, links as links. Where another account can change a
// folder, a path checked in one request may lead elsewhere at the next: there the tree goes
// from inside the folder through the account's shell (`rm -r` of a single name), or, on an
// account without one, each folder is checked (its canonical path, owner and mode as listed)
// before it is entered and again before its entries go, and the first difference stops it.

#include "base/log.hpp"
#include "ssh/sftp/entry.hpp"
#include "ssh/sftp/read_dir.hpp"
#include "ssh/sftp/spawn.hpp"
#include "ssh/sftp/tenancy.hpp"

namespace tarnwick::ssh::sftp::detail {

namespace {

using C = std::shared_ptr<Client>;

Task<Outcome<Attrs>> lstat_of(C c, std::string path) {
  auto id = c->next_id();
  auto r = co_await c->attrs_call(id, wire::Writer(wire::LSTAT).u32(id).str(path).finish());
  co_return to_outcome(std::move(r));
}

Task<Outcome<void>> on_path(C c, std::uint8_t type, std::string path) {
  auto id = c->next_id();
  auto r = co_await c->status_call(id, wire::Writer(type).u32(id).str(path).finish());
  co_return to_outcome(std::move(r));
}

Task<Outcome<std::string>> realpath_of(C c, std::string path) {
  auto id = c->next_id();
  auto names = co_await c->names_call(id, wire::Writer(wire::REALPATH).u32(id).str(path).finish());
  if (!names) co_return base::err(SftpError::from(std::move(names).error()));
  if (names->empty())
    co_return base::err(SftpError{SftpErrorKind::Other, "no file", SftpCause::Protocol});
  co_return std::move(names->front().filename);
}

struct Walk {
  Sftp sftp;
  C c;
  std::optional<Identity> me;
};

Task<Outcome<void>> shared_tree(Walk& w, std::string folder, std::string name, Attrs listed);

// Still the folder it was: named by `path` as the server resolves it, with the owner and mode
// it had when listed. A difference is Stopped; a failure to look is that failure.
Task<Outcome<void>> still_listed(const Walk& w, const std::string& path, const Attrs& listed) {
  auto real = co_await realpath_of(w.c, path);
  if (!real) co_return base::err(std::move(real).error());
  auto now = co_await lstat_of(w.c, path);
  if (!now) co_return base::err(std::move(now).error());
  const bool same = *real == path && is_folder(*now) && is_folder(listed) &&
                    now->uid == listed.uid && now->permissions == listed.permissions;
  if (!same) {
    log::warn("sftp: {}: changed while it was removed; the rest is left", path);
    co_return base::err(SftpError{SftpErrorKind::Stopped, path});
  }
  co_return base::Ok{};
}

// SFTP alone, in a folder another account can change: every folder checked before it is
// entered and before its entries go. What is still removed by name after the second check can
// be redirected by a swap in between: the user was told that this cannot be guarded.
Task<Outcome<void>> checked_tree(Walk& w, std::string path, Attrs listed) {
  if (!is_folder(listed)) co_return co_await on_path(w.c, wire::REMOVE, path);
  auto first = co_await still_listed(w, path, listed);
  if (!first) co_return first;
  auto names = co_await read_dir(w.c, path);
  if (!names) co_return base::err(SftpError::from(std::move(names).error()));
  auto second = co_await still_listed(w, path, listed);
  if (!second) co_return second;
  for (auto& n : *names) {
    if (no_entry(n.filename)) continue;
    auto r = co_await checked_tree(w, join(path, n.filename), n.attrs);
    if (!r) co_return r;
  }
  co_return co_await on_path(w.c, wire::RMDIR, path);
}

// Below a folder nobody else can change: as the walk always went, each entry looked at and
// removed by its path. A folder met on the way that others can change goes from inside its
// parent instead.
Task<Outcome<void>> own_tree(Walk& w, std::string path, Attrs seen) {
  if (!is_folder(seen)) co_return co_await on_path(w.c, wire::REMOVE, path);
  if (!w.me && seen.uid && *seen.uid != 0) {
    auto me = co_await identity_task(w.sftp);
    if (!me) co_return base::err(std::move(me).error());
    w.me = std::move(*me);
  }
  if (hold_of(seen, w.me) != Hold::Alone)
    co_return co_await shared_tree(w, parent(path), base_name(path), std::move(seen));
  auto names = co_await read_dir(w.c, path);
  if (!names) co_return base::err(SftpError::from(std::move(names).error()));
  for (auto& n : *names) {
    if (no_entry(n.filename)) continue;
    auto child = join(path, n.filename);
    auto a = co_await lstat_of(w.c, child);
    if (!a) co_return base::err(std::move(a).error());
    auto r = co_await own_tree(w, std::move(child), std::move(*a));
    if (!r) co_return r;
  }
  co_return co_await on_path(w.c, wire::RMDIR, path);
}

// `name` in `folder` (canonical), which another account may change the entry of.
Task<Outcome<void>> shared_tree(Walk& w, std::string folder, std::string name, Attrs listed) {
  auto shell = co_await shell_task(w.sftp);
  if (!shell) co_return base::err(std::move(shell).error());
  if (*shell) {
    std::vector<Act> acts{Act{Act::Kind::RemoveTree, name, {}}};
    auto in = co_await inside_task(w.sftp, folder, std::move(acts));
    if (!in) co_return base::err(std::move(in).error());
    if (in->moved) {
      log::warn("sftp: {}: leads to {} now; nothing removed there", folder, *in->moved);
      co_return base::err(SftpError{SftpErrorKind::Changed, folder});
    }
    if (in->error) co_return base::err(std::move(*in->error));
    co_return base::Ok{};
  }
  if (!is_folder(listed)) {
    // A file: its folder must still be the one the standing looked at.
    auto real = co_await realpath_of(w.c, folder);
    if (!real) co_return base::err(std::move(real).error());
    if (*real != folder) co_return base::err(SftpError{SftpErrorKind::Changed, folder});
  }
  co_return co_await checked_tree(w, join(folder, name), std::move(listed));
}

}  // namespace

Task<Outcome<void>> remove_task(Sftp sftp, std::string path) {
  auto c = sftp.session->client();
  const auto name = base_name(path);
  if (!single_name(name))
    co_return base::err(SftpError{SftpErrorKind::Other, fmt::format("{}: not an entry", path),
                                  SftpCause::Unusable});
  // The folder as the caller named it, a listing's canonical one: resolved afresh, a folder on
  // the way that another account can change would lead wherever that account points it.
  std::string folder = parent(path);
  auto where = co_await standing_task(sftp, folder);
  if (!where) co_return base::err(std::move(where).error());
  if (where->changed) {
    // A link on the way, in folders nobody else can change (one of the user's own, say):
    // where it leads stays put.
    auto real = co_await realpath_of(c, folder);
    if (!real) co_return base::err(std::move(real).error());
    folder = std::move(*real);
    where = co_await standing_task(sftp, folder);
    if (!where) co_return base::err(std::move(where).error());
    if (where->changed) co_return base::err(SftpError{SftpErrorKind::Changed, folder});
  }
  const auto at = join(folder, name);
  auto seen = co_await lstat_of(c, at);
  if (!seen) co_return base::err(std::move(seen).error());
  Walk w{sftp, c, where->me};
  if (where->holds(*seen)) co_return co_await own_tree(w, at, std::move(*seen));
  co_return co_await shared_tree(w, folder, name, std::move(*seen));
}

}  // namespace tarnwick::ssh::sftp::detail
