/*
 * Carries out the file operations of Sftp over a shared Client. The public methods at the end
 * start a coroutine on the client's strand; it builds a request packet around a fresh id, sends it
 * and awaits the reply carrying that id. Inside, failures travel as client errors (CResult) and
 * are turned into the caller's Outcome at the outer task. Whole folders are read through read_dir,
 * which pages through a server handle, and the operations that create or rename something first
 * check that the target is free.
 */
#include <algorithm>

#include "config/connection_text.hpp"
#include "ssh/sftp/file_state.hpp"
#include "ssh/sftp/read_dir.hpp"
#include "ssh/sftp/sftp.hpp"
#include "ssh/sftp/spawn.hpp"
#include "ssh/sftp/tenancy.hpp"

namespace tarnwick::ssh::sftp {

using namespace detail;
namespace ce = client_error;

using C = std::shared_ptr<Client>;

// A server that keeps sending new names and never says the end would otherwise grow the
// client without bound; a real folder of a million files stays well inside both limits.
constexpr std::size_t kMaxEntries = kListingEntries;
constexpr std::size_t kMaxNameBytes = kListingNameBytes;

namespace detail {

// Sends CLOSE and makes the client forget the slot, so the caller goes on without waiting and
// never learns how the close went. The handle must not be used afterwards.
void close_unawaited(Client& c, const std::string& handle) {
  auto id = c.next_id();
  c.forget(c.send(id, wire::Writer(wire::CLOSE).u32(id).str(handle).finish()));
}

// Opens the folder, asks for batches until the server answers with an Eof status, then closes the
// handle. The failure exits inside the loop send an unawaited close first, so the handle is not
// left open on the server. The names come back as the server sent them, "." and ".." included;
// callers filter them with no_entry.
Task<CResult<std::vector<wire::Name>>> read_dir(C c, std::string folder) {
  auto id = c->next_id();
  auto open = wire::Writer(wire::OPENDIR).u32(id).str(folder).finish();
  auto handle = co_await c->handle_call(id, std::move(open));
  if (!handle) co_return base::err(std::move(handle).error());
  std::vector<wire::Name> all;
  std::size_t name_bytes = 0;
  for (;;) {
    auto rid = c->next_id();
    auto packet = wire::Writer(wire::READDIR).u32(rid).str(*handle).finish();
    auto slot = c->send(rid, std::move(packet));
    auto reply = co_await c->wait(slot);
    if (reply && reply->type == wire::STATUS) {
      auto status = as_status(std::move(reply));
      // A success status has no error to look at, so s stays null. It is neither the end of the
      // folder nor a list of names, and leaves below as UnexpectedPacket.
      auto* s = status ? nullptr : std::get_if<ce::Status>(&status.error());
      if (s && s->code == static_cast<std::uint32_t>(Status::Eof)) break;
      close_unawaited(*c, *handle);
      if (status) co_return base::err(ClientError(ce::UnexpectedPacket{}));
      co_return base::err(std::move(status).error());
    }
    // A failed wait reaches this line too, as the branch above takes only status packets.
    auto names = as_names(std::move(reply));
    if (!names) {
      close_unawaited(*c, *handle);
      co_return base::err(std::move(names).error());
    }
    // A server that keeps answering with empty lists would never reach the end.
    if (names->empty()) {
      close_unawaited(*c, *handle);
      co_return base::err(ClientError(ce::Unusable{"empty folder reply"}));
    }
    for (auto& n : *names) {
      name_bytes += n.filename.size();
      n.longname = std::string();  // never shown; a million of them is memory for nothing
      all.push_back(std::move(n));
    }
    // Tested after each batch, so the list may pass a limit by up to one batch before it is given
    // up. Exactly kMaxEntries entries are still accepted.
    if (all.size() > kMaxEntries || name_bytes > kMaxNameBytes) {
      close_unawaited(*c, *handle);
      co_return base::err(
          ClientError(ce::TooMany{fmt::format("{}: more than {} entries or {} MiB of names", folder,
                                              kMaxEntries, kMaxNameBytes >> 20)}));
    }
  }
  auto cid = c->next_id();
  auto close = wire::Writer(wire::CLOSE).u32(cid).str(*handle).finish();
  // Unlike the closes on the failure exits, this one is awaited, and its failure fails the whole
  // read although the names are already in.
  auto closed = co_await c->status_call(cid, std::move(close));
  if (!closed) co_return base::err(std::move(closed).error());
  co_return all;
}

// "." and "..", and what no folder can hold: an empty name or one with a "/" would join to the
// folder itself or to a path elsewhere, and every action on the entry would act there.
bool no_entry(const std::string& name) {
  return name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos;
}

}  // namespace detail

namespace {

SftpError exists_error(const std::string& path) {
  return SftpError{SftpErrorKind::Exists, fmt::format("{} exists", path)};
}

// ---- single requests ----------------------------------------------------------------------

Task<CResult<Attrs>> stat_of(C c, std::uint8_t type, std::string path) {
  // The type decides what is described: STAT follows a link to its target, LSTAT answers for the
  // link itself.
  auto id = c->next_id();
  auto packet = wire::Writer(type).u32(id).str(path).finish();
  co_return co_await c->attrs_call(id, std::move(packet));
}

// For requests that consist of an id and one path and are answered by a plain status, such as
// REMOVE.
Task<CResult<void>> on_path(C c, std::uint8_t type, std::string path) {
  auto id = c->next_id();
  auto packet = wire::Writer(type).u32(id).str(path).finish();
  co_return co_await c->status_call(id, std::move(packet));
}

// The server answers REALPATH with a list of names, of which only the first is used. An empty list
// is an error, so callers never take a missing answer for a path.
Task<CResult<std::string>> realpath(C c, std::string path) {
  auto id = c->next_id();
  auto packet = wire::Writer(wire::REALPATH).u32(id).str(path).finish();
  auto names = co_await c->names_call(id, std::move(packet));
  if (!names) co_return base::err(std::move(names).error());
  if (names->empty()) co_return base::err(ClientError(ce::Unusable{"no file"}));
  co_return std::move(names->front().filename);
}

// Only NoSuchFile means "no". Any other failure, such as a denied permission, stays an error,
// because it does not show that the path is free. STAT follows links, so a link is judged by
// whether its target is there.
Task<CResult<bool>> exists_of(C c, std::string path) {
  auto r = co_await stat_of(c, wire::STAT, std::move(path));
  if (r) co_return true;
  auto* s = std::get_if<ce::Status>(&r.error());
  if (s && s->code == static_cast<std::uint32_t>(Status::NoSuchFile)) co_return false;
  co_return base::err(std::move(r).error());
}

// Outcome of an existence check that must find nothing: Ok, Exists, or the check's failure.
Task<Outcome<void>> must_be_free(C c, std::string path) {
  auto e = co_await exists_of(c, path);
  if (!e) co_return base::err(SftpError::from(std::move(e).error()));
  if (*e) co_return base::err(exists_error(path));
  co_return base::Ok{};
}

// ---- operations ---------------------------------------------------------------------------

Task<Outcome<std::string>> canonicalize_task(C c, std::string path) {
  auto r = co_await realpath(c, std::move(path));
  co_return to_outcome(std::move(r));
}

// Folder-like entries come first, then the lowered names decide: a folder "zeta" precedes a file
// "alpha". Both keys must already be lowered by the caller. Equal keys give false both ways, as
// std::stable_sort requires.
bool list_order(const RemoteEntry& a, const std::string& la, const RemoteEntry& b,
                const std::string& lb) {
  bool fa = a.folder_like(), fb = b.folder_like();
  if (fa != fb) return fa;
  return la < lb;
}

// Resolves the folder, reads it, asks about the targets of its links and sorts last. A failure in
// the first two steps fails the listing, while a failed link check only leaves that entry as it
// was.
Task<Outcome<Listing>> listing_task(C c, std::string asked) {
  // The folder's own name first: entries are joined to it, so "/tmp/../etc" lists /etc and
  // every path the caller keeps is absolute.
  auto real = co_await realpath(c, asked);
  if (!real) co_return base::err(SftpError::from(std::move(real).error()));
  std::string folder = std::move(*real);
  auto names = co_await read_dir(c, folder);
  if (!names) co_return base::err(SftpError::from(std::move(names).error()));
  struct Keyed {
    RemoteEntry entry;
    std::string lowered;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(names->size());
  for (auto& n : *names) {
    if (no_entry(n.filename)) continue;
    // Joined in a statement of its own: the next line moves the filename away, and the order in
    // which the arguments of one call are evaluated is not fixed.
    auto path = join(folder, n.filename);
    auto e = entry(std::move(n.filename), std::move(path), n.attrs);
    keyed.push_back(Keyed{std::move(e), std::string()});
  }
  // Whether each link leads to a folder: every STAT goes out before the first answer is
  // awaited, so a folder of many links costs one round trip, not one per link.
  std::vector<std::pair<std::size_t, SlotPtr>> asked_links;
  // asked_links remembers positions in keyed, so keyed must not be reordered or shortened until
  // all the answers have been stored.
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    if (!std::holds_alternative<kind::Link>(keyed[i].entry.kind)) continue;
    auto id = c->next_id();
    auto packet = wire::Writer(wire::STAT).u32(id).str(keyed[i].entry.path).finish();
    asked_links.emplace_back(i, c->send(id, std::move(packet)));
  }
  for (auto& [i, slot] : asked_links) {
    // The kind was tested for Link before the request went out and has not changed since, so the
    // std::get below cannot throw.
    auto target = as_attrs(co_await c->wait(slot));
    // A link that leads nowhere stays a plain link; the listing still succeeds.
    if (target) std::get<kind::Link>(keyed[i].entry.kind).to_folder = is_folder(*target);
  }
  // Lowered once for each entry here instead of twice in each comparison of the sort.
  for (auto& k : keyed) k.lowered = config::text::lower(k.entry.name);
  // The sort is stable, so names that differ only in case, such as "Readme" and "README", keep the
  // order in which the server sent them.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return list_order(a.entry, a.lowered, b.entry, b.lowered);
  });
  Listing out;
  out.folder = std::move(folder);
  out.entries.reserve(keyed.size());
  for (auto& k : keyed) out.entries.push_back(std::move(k.entry));
  co_return out;
}

// Drops the resolved folder name, but the entries' paths were joined to it and not to the folder
// as asked.
Task<Outcome<std::vector<RemoteEntry>>> list_task(C c, std::string folder) {
  auto l = co_await listing_task(std::move(c), std::move(folder));
  if (!l) co_return base::err(std::move(l).error());
  co_return std::move(l->entries);
}

// Joins the names to the folder exactly as given, without resolving it first, and keeps the
// server's order. No link is looked into, so this costs only the requests of read_dir.
Task<CResult<std::vector<std::string>>> children_of(C c, std::string folder) {
  auto names = co_await read_dir(c, folder);
  if (!names) co_return base::err(std::move(names).error());
  std::vector<std::string> out;
  for (auto& n : *names)
    if (!no_entry(n.filename)) out.push_back(join(folder, n.filename));
  co_return out;
}

Task<Outcome<std::vector<std::string>>> list_raw_task(C c, std::string folder) {
  auto r = co_await children_of(c, std::move(folder));
  co_return to_outcome(std::move(r));
}

Task<Outcome<RemoteEntry>> stat_task(C c, std::string path) {
  auto a = co_await stat_of(c, wire::STAT, path);
  if (!a) co_return base::err(SftpError::from(std::move(a).error()));
  // The name comes from the path as asked, the attributes from STAT, so a link is described by
  // what it points to.
  co_return entry(base_name(path), path, *a);
}

Task<Outcome<bool>> exists_task(C c, std::string path) {
  auto r = co_await exists_of(c, std::move(path));
  co_return to_outcome(std::move(r));
}

Task<Outcome<bool>> is_link_task(C c, std::string path) {
  // This has to be LSTAT: STAT would describe the target, and a link would not show.
  auto a = co_await stat_of(c, wire::LSTAT, std::move(path));
  if (!a) co_return base::err(SftpError::from(std::move(a).error()));
  co_return is_link(*a);
}

Task<Outcome<std::optional<std::uint32_t>>> mode_task(C c, std::string path) {
  auto a = co_await stat_of(c, wire::STAT, std::move(path));
  if (!a) co_return base::err(SftpError::from(std::move(a).error()));
  // Stays empty when the server sent no permissions, which is a success without a value and not an
  // error.
  std::optional<std::uint32_t> bits;
  if (a->permissions) bits = *a->permissions & kPermissionMask;
  co_return bits;
}

using Owner = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

Task<Outcome<Owner>> owner_task(C c, std::string path) {
  auto a = co_await stat_of(c, wire::STAT, std::move(path));
  if (!a) co_return base::err(SftpError::from(std::move(a).error()));
  Owner o;
  // Both ids or none: one flag covers the pair in the attribute record, and a caller could not use
  // half of it to set an owner.
  if (a->uid && a->gid) o = std::pair{*a->uid, *a->gid};
  co_return o;
}

// Writer::attrs sends only the fields that are set, so whatever is left empty in attrs is not part
// of the request.
Task<CResult<void>> setstat(C c, std::string path, Attrs attrs) {
  auto id = c->next_id();
  auto packet = wire::Writer(wire::SETSTAT).u32(id).str(path).attrs(attrs).finish();
  co_return co_await c->status_call(id, std::move(packet));
}

// Tries owner and permissions together, then permissions alone. Any failure of the first request
// leads to the second, and then only the second one's result is reported.
Task<Outcome<void>> copy_attributes_task(C c, std::string from, std::string to) {
  auto src = co_await stat_of(c, wire::STAT, std::move(from));
  if (!src) co_return base::err(SftpError::from(std::move(src).error()));
  // Starts empty instead of as a copy of the source's attributes: a size sent with SETSTAT would
  // cut or extend the target, and the times are not meant to be carried over here.
  Attrs bits;
  if (src->permissions) bits.permissions = *src->permissions & kPermissionMask;
  if (src->uid && src->gid) {
    // A copy, so that bits stays free of the ids for the second attempt.
    Attrs full = bits;
    full.uid = src->uid;
    full.gid = src->gid;
    // Ordinary users may not give files away; then only the permission bits are copied.
    auto r = co_await setstat(c, to, full);
    if (r) co_return base::Ok{};
  }
  // Also reached directly when the source has no owner pair. If it has no permissions either, the
  // record is empty and the server's answer to it is still the result.
  auto r = co_await setstat(c, to, bits);
  co_return to_outcome(std::move(r));
}

Task<Outcome<void>> mkdir_task(C c, std::string path) {
  auto free = co_await must_be_free(c, path);
  if (!free) co_return free;
  auto id = c->next_id();
  // The empty attribute record leaves the mode of the new folder to the server.
  auto packet = wire::Writer(wire::MKDIR).u32(id).str(path).attrs(Attrs{}).finish();
  auto r = co_await c->status_call(id, std::move(packet));
  co_return to_outcome(std::move(r));
}

Task<Outcome<void>> create_empty_task(C c, std::string path) {
  auto free = co_await must_be_free(c, path);
  if (!free) co_return free;
  auto id = c->next_id();
  auto packet = wire::Writer(wire::OPEN)
                    .u32(id)
                    .str(path)
                    .u32(wire::open_flag::WRITE | wire::open_flag::CREAT | wire::open_flag::EXCL)
                    .attrs(Attrs{})
                    .finish();
  // Exclusive: a file that appeared since the check is left as it is, never emptied.
  auto handle = co_await c->handle_call(id, std::move(packet));
  if (!handle) {
    // Servers often refuse an exclusive open with just a general failure, so the path is looked at
    // once more to tell Exists from other causes. If this second check fails or finds nothing, the
    // error of the open itself is reported.
    auto again = co_await exists_of(c, path);
    if (again && *again) co_return base::err(exists_error(path));
    co_return base::err(SftpError::from(std::move(handle).error()));
  }
  // The file has been created by now, so the result does not wait for the close.
  close_unawaited(*c, *handle);
  co_return base::Ok{};
}

// Only the target is checked beforehand. A missing source shows up as the server's refusal of the
// RENAME.
Task<Outcome<void>> rename_task(C c, std::string from, std::string to) {
  auto free = co_await must_be_free(c, to);
  if (!free) co_return free;
  auto id = c->next_id();
  auto packet = wire::Writer(wire::RENAME).u32(id).str(from).str(to).finish();
  auto r = co_await c->status_call(id, std::move(packet));
  co_return to_outcome(std::move(r));
}

Task<Outcome<void>> remove_file_task(C c, std::string path) {
  auto r = co_await on_path(c, wire::REMOVE, std::move(path));
  co_return to_outcome(std::move(r));
}

// Creates a missing file and empties an existing one. Without EXCL an existing path is no error
// here, in contrast to create_empty_task.
constexpr std::uint32_t kWriteFlags =
    wire::open_flag::WRITE | wire::open_flag::CREAT | wire::open_flag::TRUNC;

// The limit is set before the File exists, so no read by the caller can start without it. The File
// also receives the session, which the caller may otherwise let go while the file is open.
Task<Outcome<File>> open_task(C c, std::shared_ptr<Session> keep, std::string path,
                              std::uint32_t flags, std::optional<std::uint64_t> stop_at = {}) {
  auto r = co_await open_file(c, std::move(path), flags, Attrs{});
  if (!r) co_return base::err(SftpError::from(std::move(r).error()));
  // A stop_at of 0 is passed on as a limit of 0; only an absent one leaves read_limit as open_file
  // set it.
  if (stop_at) (*r)->read_limit = *stop_at;
  co_return File(std::move(*r), std::move(keep));
}

// Compares the name alone; the data sent along with an extension, usually its version, is not
// looked at.
bool offers(const Client& c, std::string_view extension) {
  for (const auto& [name, data] : c.extensions())
    if (name == extension) return true;
  return false;
}

// The reply of an extended request, or none when the server refused it.
Task<CResult<std::optional<std::string>>> extended(C c, std::string packet, std::uint32_t id) {
  // The id must be the one already written into the packet, because the reply is matched by it.
  auto reply = co_await c->wait(c->send(id, std::move(packet)));
  if (!reply) co_return base::err(std::move(reply).error());
  if (reply->type == wire::EXTENDED_REPLY) co_return std::optional<std::string>(reply->body);
  // Any status counts as a refusal, whatever its code, so callers see "no answer" and cannot tell
  // an unsupported request from a failed one.
  if (reply->type == wire::STATUS) co_return std::optional<std::string>();
  co_return base::err(ClientError(ce::UnexpectedPacket{}));
}

using Room = Sftp::Room;

Task<Outcome<std::optional<Room>>> room_task(C c, std::string path) {
  // Without the extension the room is unknown, which callers get as an empty value, not as an
  // error. A refusal and a short reply end the same way below.
  if (!offers(*c, "statvfs@openssh.com")) co_return std::optional<Room>();
  auto id = c->next_id();
  auto packet = wire::Writer(wire::EXTENDED).u32(id).str("statvfs@openssh.com").str(path).finish();
  auto body = co_await extended(c, std::move(packet), id);
  if (!body) co_return base::err(SftpError::from(std::move(body).error()));
  if (!*body) co_return std::optional<Room>();
  // bsize, frsize, blocks, bfree, bavail, files, ffree, favail, fsid, flag, namemax
  wire::Reader r(**body);
  // The first eight of the eleven fields are enough. Once the reader fails, every later read fails
  // too, so a short reply leaves at least one of them empty.
  std::optional<std::uint64_t> f[8];
  for (auto& v : f) v = r.u64();
  for (auto& v : f)
    if (!v) co_return std::optional<Room>();
  Room room;
  // Counts the blocks open to ordinary users (bavail), not all free ones (bfree), in units of
  // frsize, or of bsize when frsize is 0. With bavail 1000, frsize 4096 this gives 4096000 bytes.
  room.bytes = *f[4] * (*f[1] ? *f[1] : *f[0]);
  // With files 1000 and favail 0 this is false: no new file fits, however many bytes are free.
  room.names = *f[7] > 0 || *f[5] == 0;  // a file system without an inode count has no limit
  co_return std::optional<Room>(room);
}

Task<Outcome<std::optional<std::string>>> user_name_task(C c, std::uint32_t uid) {
  if (!offers(*c, "users-groups-by-id@openssh.com")) co_return std::optional<std::string>();
  auto id = c->next_id();
  std::string uids(4, '\0');  // one big-endian number
  // The shifts run 24, 16, 8, 0, so uid 1000 (0x3E8) becomes the bytes 00 00 03 E8.
  for (int i = 0; i < 4; ++i) uids[i] = static_cast<char>(uid >> (24 - 8 * i));
  auto packet = wire::Writer(wire::EXTENDED)
                    .u32(id)
                    .str("users-groups-by-id@openssh.com")
                    .str(uids)
                    .str("")
                    .finish();
  auto body = co_await extended(c, std::move(packet), id);
  if (!body) co_return base::err(SftpError::from(std::move(body).error()));
  if (!*body) co_return std::optional<std::string>();
  // The reply is nested: its first string is the list of user names, itself a run of
  // length-prefixed strings. One uid was asked for, so only the first name is read.
  wire::Reader r(**body);
  auto users = r.str();
  if (!users) co_return std::optional<std::string>();
  wire::Reader names(*users);
  auto name = names.str();
  // An unknown id comes back as an empty name.
  if (!name || name->empty()) co_return std::optional<std::string>();
  // Both readers hand out views into body, which ends with this coroutine, so the name is copied
  // into a string of its own.
  co_return std::optional<std::string>(std::string(*name));
}

// Keeps what SftpError::from made of the error but sets the kind to Other. It serves failures
// after a successful open; failures of the open itself keep their own kind.
SftpError io_error(const ClientError& e) {
  auto out = SftpError::from(e);
  out.kind = SftpErrorKind::Other;
  return out;
}

// The file is released on both ways out of the loop, and before the size check, so a file that is
// too large is let go as well.
Task<Outcome<std::string>> read_all_task(C c, std::string path, std::uint64_t cap) {
  auto opened = co_await open_file(c, path, wire::open_flag::READ, Attrs{});
  if (!opened) co_return base::err(SftpError::from(std::move(opened).error()));
  auto f = std::move(*opened);
  // One byte past the cap tells "exactly cap" from "larger".
  if (cap < std::numeric_limits<std::uint64_t>::max()) f->read_limit = cap + 1;
  std::string all;
  for (;;) {
    auto chunk = co_await read_next(f);
    if (!chunk) {
      release(*f);
      co_return base::err(io_error(chunk.error()));
    }
    if (chunk->empty()) break;
    all += *chunk;
  }
  release(*f);
  // With a cap of 100 the read limit is 101: a file of 100 bytes yields 100 and passes, a longer
  // one yields 101 and is refused without reading the remainder.
  if (all.size() > cap)
    co_return base::err(
        SftpError{SftpErrorKind::TooLarge, fmt::format("{} is larger than {} bytes", path, cap)});
  co_return all;
}

// Opens with kWriteFlags, writes, flushes and shuts down, in that order, and succeeds only if
// every step does. The open has already emptied the file, so after a later failure the path may
// hold just part of the bytes.
Task<Outcome<void>> write_all_task(C c, std::string path, std::shared_ptr<std::string> bytes) {
  auto opened = co_await open_file(c, path, kWriteFlags, Attrs{});
  if (!opened) co_return base::err(SftpError::from(std::move(opened).error()));
  auto f = std::move(*opened);
  // Moves the text out of the shared string, so the task can be run only once for each string.
  auto w = co_await write_bytes(f, std::move(*bytes));
  if (!w) {
    release(*f);
    co_return base::err(io_error(w.error()));
  }
  auto fl = co_await flush(f);
  if (!fl) {
    release(*f);
    co_return base::err(io_error(fl.error()));
  }
  auto sd = co_await shutdown(f);
  // Reported like a failed write, since a server may refuse data as late as the close.
  if (!sd) co_return base::err(io_error(sd.error()));
  co_return base::Ok{};
}

}  // namespace

// The running task holds the session too: an operation the caller started finishes even when
// the caller lets go of its last copy meanwhile.
#define TW_RUN(T, ...)                \
  auto c = session->client();         \
  auto held = session;                \
  return run_on<T>(c->strand(), [=] { \
    (void)held;                       \
    return __VA_ARGS__;               \
  })

// The server resolves "." against the folder the session started in, normally the user's home.
Pending<std::string> Sftp::home() const { TW_RUN(std::string, canonicalize_task(c, ".")); }
// The closure copies path, and the task's by-value parameter copies it again into the coroutine
// frame, so neither the caller's string nor the closure is needed while the task waits.
Pending<std::string> Sftp::canonicalize(std::string path) const {
  TW_RUN(std::string, canonicalize_task(c, path));
}
Pending<std::vector<RemoteEntry>> Sftp::list(std::string folder) const {
  TW_RUN(std::vector<RemoteEntry>, list_task(c, folder));
}
Pending<Listing> Sftp::listing(std::string folder) const {
  TW_RUN(Listing, listing_task(c, folder));
}
Pending<std::vector<std::string>> Sftp::list_raw(std::string folder) const {
  TW_RUN(std::vector<std::string>, list_raw_task(c, folder));
}
Pending<RemoteEntry> Sftp::stat(std::string path) const { TW_RUN(RemoteEntry, stat_task(c, path)); }
Pending<bool> Sftp::exists(std::string path) const { TW_RUN(bool, exists_task(c, path)); }
Pending<bool> Sftp::is_link(std::string path) const { TW_RUN(bool, is_link_task(c, path)); }
Pending<std::optional<std::uint32_t>> Sftp::mode(std::string path) const {
  TW_RUN(std::optional<std::uint32_t>, mode_task(c, path));
}
Pending<Owner> Sftp::owner(std::string path) const { TW_RUN(Owner, owner_task(c, path)); }
Pending<void> Sftp::copy_attributes(std::string from, std::string to) const {
  TW_RUN(void, copy_attributes_task(c, from, to));
}
Pending<void> Sftp::mkdir(std::string path) const { TW_RUN(void, mkdir_task(c, path)); }
Pending<void> Sftp::create_empty(std::string path) const {
  TW_RUN(void, create_empty_task(c, path));
}
Pending<void> Sftp::rename(std::string from, std::string to) const {
  TW_RUN(void, rename_task(c, from, to));
}
Pending<void> Sftp::remove_file(std::string path) const { TW_RUN(void, remove_file_task(c, path)); }
// remove_task works on an Sftp rather than a client, so one is made around the held session.
Pending<void> Sftp::remove(std::string path) const { TW_RUN(void, remove_task(Sftp(held), path)); }
Pending<File> Sftp::open_read(std::string path, std::optional<std::uint64_t> stop_at) const {
  // This copy travels through the task into the File, whereas the macro's own copy is kept only by
  // the closure.
  auto keep = session;
  TW_RUN(File, open_task(c, keep, path, wire::open_flag::READ, stop_at));
}
Pending<std::optional<Sftp::Room>> Sftp::room(std::string path) const {
  TW_RUN(std::optional<Room>, room_task(c, path));
}
Pending<std::optional<std::string>> Sftp::user_name(std::uint32_t uid) const {
  TW_RUN(std::optional<std::string>, user_name_task(c, uid));
}
Pending<File> Sftp::open_write(std::string path) const {
  auto keep = session;
  TW_RUN(File, open_task(c, keep, path, kWriteFlags));
}
Pending<std::string> Sftp::read_all(std::string path, std::uint64_t cap) const {
  TW_RUN(std::string, read_all_task(c, path, cap));
}
Pending<void> Sftp::write_all(std::string path, std::string bytes) const {
  // The closure's captures are const copies: a plain string would be duplicated and could not be
  // moved from. Sharing a pointer avoids both.
  auto shared = std::make_shared<std::string>(std::move(bytes));
  TW_RUN(void, write_all_task(c, path, shared));
}

#undef TW_RUN

}  // namespace tarnwick::ssh::sftp
