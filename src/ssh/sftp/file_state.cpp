/*
 * Streams one remote file over its handle, with several requests in flight in each direction.
 * read_next keeps a queue of reads in offset order and hands out the oldest reply; write_bytes
 * queues the slots of its writes, whose replies are collected when the queue is full or by flush.
 * Both work on the shared FileState, where `closed` bars further work on the handle and
 * `write_error` keeps the first failed write. A file ends through shutdown, which waits for the
 * answers, or release, which does not.
 */
#include "ssh/sftp/file_state.hpp"

namespace tarnwick::ssh::sftp::detail {

namespace ce = client_error;

namespace {

// `front` puts the request before those already queued, which keeps the queue in offset order when
// the rest of a short read is asked for.
void request_read(FileState& f, std::uint64_t offset, std::uint32_t length, bool front) {
  auto& c = *f.client;
  auto id = c.next_id();
  auto packet = wire::Writer(wire::READ).u32(id).str(f.handle).u64(offset).u32(length).finish();
  FileState::Ahead a{c.send(id, std::move(packet)), offset, length};
  if (front)
    f.ahead.push_front(std::move(a));
  else
    f.ahead.push_back(std::move(a));
}

void drop_ahead(FileState& f) {
  for (auto& a : f.ahead) f.client->forget(a.slot);
  f.ahead.clear();
}

}  // namespace

Task<CResult<std::string>> read_next(std::shared_ptr<FileState> f) {
  if (f->closed) co_return base::err(ClientError(ce::Io{"the file is closed"}));
  for (;;) {
    if (f->eof) co_return std::string();
    while (f->ahead.size() < f->window && f->read_offset < f->read_limit) {
      // The minimum is taken in 64 bits because the distance to the limit may not fit in 32. With
      // a chunk of 32768 and a limit of 40000, the requests are 32768 and then 7232 bytes.
      auto length = static_cast<std::uint32_t>(
          std::min<std::uint64_t>(f->client->read_chunk(), f->read_limit - f->read_offset));
      request_read(*f, f->read_offset, length, false);
      f->read_offset += length;
    }
    // Nothing is queued and nothing more may be asked for: the read limit is reached, which the
    // caller sees as an empty result like the end of the file.
    if (f->ahead.empty()) co_return std::string();
    auto front = std::move(f->ahead.front());
    f->ahead.pop_front();
    auto reply = co_await f->client->wait(front.slot);
    auto data = as_data(std::move(reply));
    if (!data) {
      drop_ahead(*f);
      co_return base::err(std::move(data).error());
    }
    // End of file, or an empty answer that would otherwise be asked again forever.
    if (!*data || (*data)->empty()) {
      // Remembered so that later calls return empty at once instead of asking the server again.
      f->eof = true;
      drop_ahead(*f);
      co_return std::string();
    }
    std::string bytes = std::move(**data);
    if (bytes.size() > front.length) {
      drop_ahead(*f);
      co_return base::err(ClientError(ce::Unusable{"the server sent more data than asked for"}));
    }
    if (bytes.size() < front.length) {
      // A short read is not the end: ask for the rest before anything queued behind it.
      auto got = static_cast<std::uint32_t>(bytes.size());
      // If 1000 of 32768 bytes came from offset 0, this asks for 31768 from offset 1000. Without
      // it the next queued reply would follow a gap.
      request_read(*f, front.offset + got, front.length - got, true);
    } else {
      // Only a full reply widens the window: 1, 2, 4 and so on up to 64.
      f->window = std::min(f->window * 2, kDepth);
    }
    co_return bytes;
  }
}

namespace {
Task<CResult<void>> await_oldest_write(FileState& f) {
  auto slot = std::move(f.writes.front());
  f.writes.pop_front();
  auto reply = co_await f.client->wait(slot);
  auto r = as_status(std::move(reply));
  // The first failure is kept and later ones do not replace it, so every following write or flush
  // reports the same error.
  if (!r && !f.write_error) f.write_error = r.error();
  co_return r;
}
}  // namespace

Task<CResult<void>> write_bytes(std::shared_ptr<FileState> f, std::string bytes) {
  if (f->closed) co_return base::err(ClientError(ce::Io{"the file is closed"}));
  if (f->write_error) co_return base::err(*f->write_error);
  // The channel writes the data from this string, which stays alive until it has.
  auto owner = std::make_shared<const std::string>(std::move(bytes));
  std::string_view rest(*owner);
  while (!rest.empty()) {
    // With 64 writes unanswered the oldest must be confirmed first; this is what bounds the data
    // in flight.
    while (f->writes.size() >= kDepth) {
      auto r = co_await await_oldest_write(*f);
      if (!r) co_return r;
    }
    auto n = std::min<std::size_t>(f->client->write_chunk(), rest.size());
    auto& c = *f->client;
    auto id = c.next_id();
    // The packet head carries the data length, and the data itself follows as a view into `owner`.
    // With a chunk of 32768, 70000 bytes go out as 32768, 32768 and 4464.
    auto head = wire::Writer(wire::WRITE)
                    .u32(id)
                    .str(f->handle)
                    .u64(f->write_offset)
                    .u32(static_cast<std::uint32_t>(n))
                    .finish_before(n);
    f->writes.push_back(c.send(id, std::move(head), rest.substr(0, n), owner));
    f->write_offset += n;
    rest.remove_prefix(n);
  }
  co_return base::Ok{};
}

Task<CResult<void>> flush(std::shared_ptr<FileState> f) {
  // The loop goes on after a failure so that every outstanding reply is collected; the error
  // itself is reported from `write_error` below.
  while (!f->writes.empty()) {
    auto r = co_await await_oldest_write(*f);
    (void)r;
  }
  if (f->write_error) co_return base::err(*f->write_error);
  co_return base::Ok{};
}

Task<CResult<void>> shutdown(std::shared_ptr<FileState> f) {
  if (f->closed) co_return base::Ok{};
  drop_ahead(*f);
  // Set before the first wait, so that a second shutdown or a release meanwhile returns early and
  // CLOSE is sent only once.
  f->closed = true;
  auto& c = *f->client;
  auto id = c.next_id();
  // CLOSE travels right behind the last WRITE instead of after its reply: the server handles
  // one handle's requests in order, and a small file costs one round trip less.
  auto packet = wire::Writer(wire::CLOSE).u32(id).str(f->handle).finish();
  auto slot = c.send(id, std::move(packet));
  auto flushed = co_await flush(f);
  auto closed = as_status(co_await c.wait(slot));
  // A failed write outranks the result of CLOSE, since it means data was lost even if the handle
  // closed well.
  if (!flushed) co_return flushed;
  co_return closed;
}

Task<CResult<Attrs>> fstat(std::shared_ptr<FileState> f) {
  if (f->closed) co_return base::err(ClientError(ce::Io{"the file is closed"}));
  auto& c = *f->client;
  auto id = c.next_id();
  auto packet = wire::Writer(wire::FSTAT).u32(id).str(f->handle).finish();
  co_return co_await c.attrs_call(id, std::move(packet));
}

Task<CResult<void>> fsetstat(std::shared_ptr<FileState> f, Attrs attrs) {
  if (f->closed) co_return base::err(ClientError(ce::Io{"the file is closed"}));
  auto& c = *f->client;
  auto id = c.next_id();
  auto packet = wire::Writer(wire::FSETSTAT).u32(id).str(f->handle).attrs(attrs).finish();
  co_return co_await c.status_call(id, std::move(packet));
}

// Errors of writes still unanswered are lost here; a caller who needs them must shut the file down
// first.
void release(FileState& f) {
  if (f.closed) return;
  f.closed = true;
  drop_ahead(f);
  for (auto& w : f.writes) f.client->forget(w);
  f.writes.clear();
  auto& c = *f.client;
  auto id = c.next_id();
  c.forget(c.send(id, wire::Writer(wire::CLOSE).u32(id).str(f.handle).finish()));
}

Task<CResult<std::shared_ptr<FileState>>> open_file(std::shared_ptr<Client> c, std::string path,
                                                    std::uint32_t flags, Attrs attrs) {
  auto id = c->next_id();
  auto packet = wire::Writer(wire::OPEN).u32(id).str(path).u32(flags).attrs(attrs).finish();
  auto handle = co_await c->handle_call(id, std::move(packet));
  if (!handle) co_return base::err(std::move(handle).error());
  co_return std::make_shared<FileState>(c, std::move(*handle));
}

}  // namespace tarnwick::ssh::sftp::detail
