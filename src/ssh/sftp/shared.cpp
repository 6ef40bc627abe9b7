// Which folders another account can change, and who the user is on the server.

#include <openssl/rand.h>

#include "base/log.hpp"
#include "ssh/await.hpp"
#include "ssh/sftp/client.hpp"
#include "ssh/sftp/entry.hpp"
#include "ssh/sftp/packet.hpp"
#include "ssh/sftp/spawn.hpp"
#include "ssh/sftp/tenancy.hpp"

namespace tarnwick::ssh::sftp {

using namespace detail;

// Starts from distrust: missing permissions, a missing owner or anything but a folder counts as
// Shared. With a fitting owner, 0755 & 022 is 0 and gives Alone, 01777 has write bits and the
// sticky bit and gives Sticky, 0775 gives Shared.
Hold hold_of(const Attrs& folder, const std::optional<Identity>& me) {
  if (!folder.permissions || !is_folder(folder)) return Hold::Shared;
  if (!owned_by_user(folder, me)) return Hold::Shared;
  const auto bits = *folder.permissions;
  if ((bits & 022) == 0) return Hold::Alone;
  return (bits & 01000) ? Hold::Sticky : Hold::Shared;
}

// Root counts as the user, since it can change everything anyway. With `me` unknown only root's
// entries pass.
bool owned_by_user(const Attrs& entry, const std::optional<Identity>& me) {
  if (!entry.uid) return false;
  return *entry.uid == 0 || (me && *entry.uid == me->uid);
}

// In a sticky folder only the owner of an entry, the folder's owner or root can rename or delete
// it, so the entry's own owner decides there.
bool Standing::holds(const Attrs& entry) const {
  if (!path_held) return false;
  return hold == Hold::Alone || (hold == Hold::Sticky && owned_by_user(entry, me));
}

namespace detail {

namespace {

// "/", "/a", "/a/b" for "/a/b"; a path that is not absolute has none.
std::vector<std::string> folders_of(const std::string& path) {
  // A prefix is taken where a component ends, so doubled and trailing slashes add nothing:
  // "/a//b/" gives "/", "/a" and "/a//b".
  std::vector<std::string> out;
  if (path.empty() || path.front() != '/') return out;
  out.emplace_back("/");
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at == path.size() || path[at] == '/') {
      if (at > 1 && path[at - 1] != '/') out.push_back(path.substr(0, at));
    }
  }
  return out;
}

// Root's folders and those without an owner are judged the same whoever the user is; skipping the
// question for them can spare the server a probe file.
bool needs_identity(const std::vector<Attrs>& seen) {
  for (const auto& a : seen)
    if (a.uid && *a.uid != 0) return true;
  return false;
}

}  // namespace

// Judges a folder by every folder on its way: each must keep others from swapping the next one.
// The first that fails is named in open_at and ends the walk.
Task<Outcome<Standing>> standing_task(Sftp sftp, std::string folder) {
  auto c = sftp.session->client();
  const auto chain = folders_of(folder);
  Standing out;
  out.folder = folder;
  // A path that is not absolute is no error: the answer carries its name and otherwise the
  // defaults of Standing.
  if (chain.empty()) co_return out;
  // Every LSTAT goes out before the first answer is awaited: one round trip for the path.
  std::vector<SlotPtr> slots;
  for (const auto& f : chain) {
    auto id = c->next_id();
    slots.push_back(c->send(id, wire::Writer(wire::LSTAT).u32(id).str(f).finish()));
  }
  std::vector<Attrs> seen;
  std::optional<SftpError> failed;
  // Each slot is awaited even after a failure; only the first error is kept. The empty Attrs holds
  // the place, so seen[i] stays in step with chain[i].
  for (auto& slot : slots) {
    auto a = as_attrs(co_await c->wait(slot));
    if (!a && !failed) failed = SftpError::from(std::move(a).error());
    seen.push_back(a ? std::move(*a) : Attrs{});
  }
  if (failed) co_return base::err(std::move(*failed));
  if (needs_identity(seen)) {
    auto me = co_await identity_task(sftp);
    if (!me) co_return base::err(std::move(me).error());
    out.me = std::move(*me);
  }
  out.attrs = seen.back();
  out.hold = hold_of(out.attrs, out.me);
  out.path_held = true;
  // For "/tmp/x/y" with "/tmp" at 01777 and "x" owned by someone else, the step from "/" holds,
  // the step from "/tmp" does not, and open_at is "/tmp".
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    const auto h = hold_of(seen[i], out.me);
    const bool keeps =
        h == Hold::Alone || (h == Hold::Sticky && owned_by_user(seen[i + 1], out.me));
    if (!keeps) {
      out.path_held = false;
      out.hold = Hold::Shared;
      out.open_at = chain[i];
      co_return out;
    }
    // Reached only when the folder above keeps its entries, so a link found here was not put there
    // by another account; `changed` lets the caller resolve the path and ask again.
    if (!is_folder(seen[i + 1])) {
      out.path_held = false;
      out.hold = Hold::Shared;
      out.changed = true;
      co_return out;
    }
  }
  // The way is held but the folder itself is open to others, so it is the one to name.
  if (out.hold != Hold::Alone) out.open_at = folder;
  co_return out;
}

std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  // Never a name another account could guess: without the random source the caller does
  // without the name.
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (auto b : raw) {
    // High half first: 0xa7 becomes "a7", and 16 bytes make 32 characters.
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Exclusively, under a random name.
Task<std::optional<std::uint32_t>> probe_file(Sftp sftp, std::string folder) {
  // Finds the user's id by making a file and asking who owns it. None covers every failure, so the
  // caller can't tell a refused file from a server that names no owner.
  const auto token = random_hex(16);
  if (token.empty()) co_return std::nullopt;
  const auto path = join(folder, ".tarnwick-probe-" + token);
  Attrs attrs;
  attrs.permissions = 0600;
  namespace flag = wire::open_flag;
  // EXCL makes the server refuse a name that exists, so the owner read below is that of a file
  // made here.
  auto opening = sftp.session->open(path, flag::WRITE | flag::CREAT | flag::EXCL, attrs);
  auto file = co_await result_of(std::move(opening));
  if (!file) co_return std::nullopt;
  auto asking = file->attributes();
  auto a = co_await result_of(std::move(asking));
  auto closing = file->shutdown();
  (void)co_await result_of(std::move(closing));
  auto removing = sftp.remove_file(path);
  auto removed = co_await result_of(std::move(removing));
  if (!removed) log::info("sftp: {}: not removed: {}", path, removed.error().message);
  // Looked at only after closing and removing, so the probe file does not stay behind when its
  // attributes could not be read.
  if (!a || !a->uid) co_return std::nullopt;
  co_return *a->uid;
}

// The answer is kept in the session's Tenancy, "unknown" included, so the probe is not repeated. A
// failed home() returns before that and can be tried again.
Task<Outcome<std::optional<Identity>>> identity_task(Sftp sftp) {
  auto t = sftp.session->tenancy();
  if (t->identity_asked) co_return t->identity;
  auto homing = sftp.home();
  auto home = co_await result_of(std::move(homing));
  if (!home) co_return base::err(std::move(home).error());
  auto looking = sftp.session->lstat(*home);
  auto seen = co_await result_of(std::move(looking));
  std::optional<Identity> me;
  const std::string login = t->connection ? t->connection->target().user : std::string();
  if (seen && seen->uid && !login.empty()) {
    auto naming = sftp.user_name(*seen->uid);
    auto name = co_await result_of(std::move(naming));
    // The home folder may belong to somebody else, so its owner is taken for the user only when
    // the server's name for that id equals the login.
    if (name && *name && **name == login) me = Identity{*seen->uid, {}};
  }
  if (!me) {
    auto uid = co_await probe_file(sftp, *home);
    if (uid) me = Identity{*uid, {}};
  }
  // Another task may have settled it meanwhile (the shell's answer is the better one).
  if (!t->identity_asked) {
    t->identity_asked = true;
    t->identity = me;
  }
  co_return t->identity;
}

Task<Outcome<std::optional<std::string>>> staging_task(Sftp sftp) {
  auto c = sftp.session->client();
  auto homing = sftp.home();
  auto home = co_await result_of(std::move(homing));
  if (!home) co_return base::err(std::move(home).error());
  auto where = co_await standing_task(sftp, *home);
  if (!where) co_return base::err(std::move(where).error());
  // None, not an error, when others could change the home folder or the way to it, or when there
  // is no random name; a failed MKDIR below is an error.
  if (!where->alone()) co_return std::optional<std::string>();
  const auto token = random_hex(16);
  if (token.empty()) co_return std::optional<std::string>();
  const auto path = join(*home, ".tarnwick-staging-" + token);
  Attrs attrs;
  // Sent with the MKDIR itself, so the folder is not open to others until a later request narrows
  // it.
  attrs.permissions = 0700;
  auto id = c->next_id();
  auto made = co_await c->status_call(
      id, wire::Writer(wire::MKDIR).u32(id).str(path).attrs(attrs).finish());
  if (!made) co_return base::err(SftpError::from(std::move(made).error()));
  co_return std::optional<std::string>(path);
}

}  // namespace detail

// Like the two below, moves to the strand first, because the Tenancy may be used only there; the
// captured Sftp copy shares the session.
Pending<Standing> standing(const Sftp& sftp, std::string folder) {
  auto c = sftp.session->client();
  return run_on<Standing>(c->strand(), [sftp, folder] { return standing_task(sftp, folder); });
}

Pending<std::optional<Identity>> identity(const Sftp& sftp) {
  auto c = sftp.session->client();
  return run_on<std::optional<Identity>>(c->strand(), [sftp] { return identity_task(sftp); });
}

Pending<std::optional<std::string>> make_staging(const Sftp& sftp) {
  auto c = sftp.session->client();
  return run_on<std::optional<std::string>>(c->strand(), [sftp] { return staging_task(sftp); });
}

}  // namespace tarnwick::ssh::sftp
