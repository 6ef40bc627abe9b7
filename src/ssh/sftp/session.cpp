/*
 * Turns calls made on any thread into SFTP requests that run on the client's strand. Session's
 * methods hand run_on a starter with its own copies of the arguments; the task takes a request id,
 * builds the packet, awaits the reply and maps it to an Outcome. File's operations go through
 * file_op, which adds the check for an open file and I/O error mapping. A File holds its Session,
 * so the client is not closed while a file is still open.
 */
#include "ssh/sftp/session.hpp"

#include <algorithm>

#include "ssh/sftp/file_state.hpp"
#include "ssh/sftp/spawn.hpp"
#include "ssh/sftp/tenancy.hpp"

namespace tarnwick::ssh::sftp {

using namespace detail;

namespace {

// STAT and LSTAT share one packet layout, so `type` alone decides whether a link is followed.
Task<Outcome<Attrs>> stat_task(std::shared_ptr<Client> c, std::uint8_t type, std::string path) {
  auto id = c->next_id();
  auto packet = wire::Writer(type).u32(id).str(path).finish();
  auto r = co_await c->attrs_call(id, std::move(packet));
  co_return to_outcome(std::move(r));
}

Task<Outcome<void>> setstat_task(std::shared_ptr<Client> c, std::string path, Attrs attrs) {
  auto id = c->next_id();
  auto packet = wire::Writer(wire::SETSTAT).u32(id).str(path).attrs(attrs).finish();
  auto r = co_await c->status_call(id, std::move(packet));
  co_return to_outcome(std::move(r));
}

Task<Outcome<bool>> lsetstat_task(std::shared_ptr<Client> c, std::string path, Attrs attrs) {
  constexpr std::string_view kName = "lsetstat@openssh.com";
  const auto& offered = c->extensions();
  // Looked up before an id is taken, so an unsupported server costs no round trip. False therefore
  // means only "not offered"; a refusal by the server comes back as an error below.
  if (std::none_of(offered.begin(), offered.end(), [&](const auto& e) { return e.first == kName; }))
    co_return false;
  auto id = c->next_id();
  auto packet = wire::Writer(wire::EXTENDED).u32(id).str(kName).str(path).attrs(attrs).finish();
  auto r = co_await c->status_call(id, std::move(packet));
  if (!r) co_return base::err(SftpError::from(std::move(r).error()));
  co_return true;
}

Task<Outcome<void>> mkdir_task(std::shared_ptr<Client> c, std::string path) {
  auto id = c->next_id();
  auto packet = wire::Writer(wire::MKDIR).u32(id).str(path).attrs(Attrs{}).finish();
  auto r = co_await c->status_call(id, std::move(packet));
  co_return to_outcome(std::move(r));
}

Task<Outcome<File>> open_task(std::shared_ptr<Client> c, std::shared_ptr<Session> keep,
                              std::string path, std::uint32_t flags, Attrs attrs) {
  // A failed open returns before a File exists, so there is no handle to close and `keep` simply
  // goes.
  auto r = co_await open_file(c, std::move(path), flags, std::move(attrs));
  if (!r) co_return base::err(SftpError::from(std::move(r).error()));
  co_return File(std::move(*r), std::move(keep));
}

}  // namespace

Session::Session(std::shared_ptr<Client> client)
    : client_(std::move(client)), tenancy_(std::make_shared<Tenancy>()) {}

Session::~Session() {
  // The posted close runs after this object is gone, so it captures its own share of the client
  // and never `this`.
  auto c = client_;
  asio::post(c->strand(), [c] { c->close(); });
}

Pending<Attrs> Session::stat(std::string path) {
  auto c = client_;
  // shared_from_this needs the Session to be owned by a shared_ptr already; on a plain object it
  // throws.
  return run_on<Attrs>(
      c->strand(), [c, keep = shared_from_this(), path] { return stat_task(c, wire::STAT, path); });
}

Pending<Attrs> Session::lstat(std::string path) {
  auto c = client_;
  return run_on<Attrs>(c->strand(), [c, keep = shared_from_this(), path] {
    return stat_task(c, wire::LSTAT, path);
  });
}

Pending<void> Session::setstat(std::string path, Attrs attrs) {
  auto c = client_;
  return run_on<void>(c->strand(), [c, keep = shared_from_this(), path, attrs] {
    return setstat_task(c, path, attrs);
  });
}

Pending<bool> Session::lsetstat(std::string path, Attrs attrs) {
  auto c = client_;
  return run_on<bool>(c->strand(), [c, keep = shared_from_this(), path, attrs] {
    return lsetstat_task(c, path, attrs);
  });
}

Pending<void> Session::mkdir(std::string path) {
  auto c = client_;
  return run_on<void>(c->strand(),
                      [c, keep = shared_from_this(), path] { return mkdir_task(c, path); });
}

Pending<File> Session::open(std::string path, std::uint32_t flags, Attrs attrs) {
  auto c = client_;
  auto keep = shared_from_this();
  return run_on<File>(c->strand(), [c, keep, path, flags, attrs] {
    return open_task(c, keep, path, flags, attrs);
  });
}

// ---- File ---------------------------------------------------------------------------------

File::File(std::shared_ptr<FileState> state, std::shared_ptr<Session> session)
    : state_(std::move(state)), session_(std::move(session)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would release the file and leave it empty.
  if (this != &other) {
    // The file held so far must be given up first: overwriting state_ alone would drop it without
    // posting its release.
    release();
    state_ = std::move(other.state_);
    session_ = std::move(other.session_);
  }
  return *this;
}

File::~File() { release(); }

void File::release() {
  // Empty after a move or an earlier release, so calling this again does nothing.
  if (!state_) return;
  auto s = std::move(state_);
  // The session goes after the CLOSE, which runs first on the same strand.
  auto keep = std::move(session_);
  // Posted, not awaited: the destructor returns at once and a failing CLOSE is reported to nobody.
  asio::post(s->client->strand(), [s, keep] { detail::release(*s); });
}

namespace {
template <class T, class F>
Pending<T> file_op(const std::shared_ptr<FileState>& s, F fn) {
  // A moved-from File has no strand to run on, so the error is put in the slot right here and the
  // caller's wait ends at once.
  if (!s) {
    auto [reply, answer] = base::oneshot<Outcome<T>>();
    reply.send(base::err(SftpError{SftpErrorKind::Other, "I/O: no open file", SftpCause::Io}));
    return std::move(answer);
  }
  return run_on<T>(s->client->strand(), [s, fn] {
    // The inner lambda captures nothing and takes the state and the function as parameters: a
    // coroutine copies its parameters into its own frame, while captures would die with the lambda
    // object during the first wait.
    return [](std::shared_ptr<FileState> st, F f) -> Task<Outcome<T>> {
      auto r = co_await f(st);
      co_return to_io_outcome(std::move(r));
    }(s, fn);
  });
}
}  // namespace

Pending<std::string> File::read() {
  return file_op<std::string>(state_, [](std::shared_ptr<FileState> s) { return read_next(s); });
}

Pending<void> File::write(std::string bytes) {
  // The function is copied on its way to the strand; the shared string makes those copies cheap.
  // It is moved out when the write starts, so the function must run only once.
  auto shared = std::make_shared<std::string>(std::move(bytes));
  return file_op<void>(state_, [shared](std::shared_ptr<FileState> s) {
    return write_bytes(s, std::move(*shared));
  });
}

Pending<void> File::flush() {
  return file_op<void>(state_, [](std::shared_ptr<FileState> s) { return detail::flush(s); });
}

// state_ stays set afterwards, so the destructor still posts its release after a shutdown.
Pending<void> File::shutdown() {
  return file_op<void>(state_, [](std::shared_ptr<FileState> s) { return detail::shutdown(s); });
}

Pending<Attrs> File::attributes() {
  return file_op<Attrs>(state_, [](std::shared_ptr<FileState> s) { return detail::fstat(s); });
}

Pending<void> File::set_attributes(Attrs attrs) {
  return file_op<void>(
      state_, [attrs](std::shared_ptr<FileState> s) { return detail::fsetstat(s, attrs); });
}

}  // namespace tarnwick::ssh::sftp
