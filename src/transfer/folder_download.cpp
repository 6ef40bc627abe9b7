// A remote folder in one stream: the server packs it with its own tar, a thread of ours
// unpacks it under the download target.

#include <fmt/format.h>

#include <charconv>
#include <thread>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "transfer/local.hpp"
#include "transfer/names.hpp"
#include "transfer/routines.hpp"
#include "transfer/unpack.hpp"

namespace tarnwick::transfer {

namespace {

using Unpacked = base::Result<Skipped, UnpackError>;

constexpr std::size_t kSizeOutput = 4096;

std::vector<std::uint8_t> script(const std::string& line) { return {line.begin(), line.end()}; }

// Commands go to a POSIX shell on its standard input: only that shell parses the quoted
// names, whatever the login shell is.
ssh::Receiver<ssh::ExecEvent> shell(const ssh::Connection& c, const std::string& line) {
  return c.exec_with_input("sh -s", script(line + "\n"));
}

std::optional<std::uint64_t> first_number(const std::string& out) {
  auto text = base::lossy_utf8(out);
  auto start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return std::nullopt;
  auto end = text.find_first_of(" \t\r\n", start);
  std::string_view word(text.data() + start,
                        (end == std::string::npos ? text.size() : end) - start);
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  std::uint64_t n = 0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (word.empty() || ec != std::errc() || p != word.data() + word.size()) return std::nullopt;
  return n;
}

ssh::Task<std::optional<std::uint64_t>> apparent_size(const Run& r, const std::string& path) {
  auto ex = co_await asio::this_coro::executor;
  ssh::Inbox<ssh::ExecEvent> inbox(
      shell(r.ctx.connection, fmt::format("du -sb -- {} 2>/dev/null", sh_quote(path))), ex);
  std::string out;
  while (auto ev = co_await inbox.next()) {
    auto* o = std::get_if<ssh::exec_event::Stdout>(&*ev);
    if (!o) continue;
    out.append(o->bytes.begin(), o->bytes.end());
    // A size is one short line; a server that says more is not listened to.
    if (out.size() > kSizeOutput) break;
  }
  co_return first_number(out);
}

std::string trimmed(const std::string& s) {
  auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  auto b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string last_line(const std::string& s) {
  auto nl = s.rfind('\n');
  return nl == std::string::npos ? s : s.substr(nl + 1);
}

}  // namespace

ssh::Task<Finish> download_dir(const Run& r, std::string remote_path, fs::path local_dir) {
  const std::string remote_name = ssh::sftp::base_name(remote_path);
  if (!names::usable(remote_name))
    co_return base::err(Stop::of(Failure::make(FailureKind::BadName, remote_name)));
  const std::string name = names::local(remote_name);
  // A link to a folder is packed as the folder it leads to; the content still lands under
  // the link's name.
  std::string packed = remote_path;
  {
    auto asking = r.ctx.sftp.is_link(remote_path);
    auto link = co_await ssh::result_of(std::move(asking));
    if (link && *link) {
      auto resolving = r.ctx.sftp.canonicalize(remote_path);
      auto resolved = co_await ssh::result_of(std::move(resolving));
      if (resolved && !ssh::sftp::base_name(*resolved).empty()) packed = *resolved;
    }
  }
  const std::string parent = ssh::sftp::parent(packed);
  const std::string packed_name = ssh::sftp::base_name(packed);

  auto total = co_await apparent_size(r, packed);
  Meter meter(r.ctx, r.id);
  meter.start(total);

  std::error_code ec;
  local::Kind kind = local::Kind::Missing;
  fs::path target = local_dir / name;
  auto look = [&] {
    fs::create_directories(local_dir, ec);
    if (!ec) kind = local::kind_of(target);
  };
  co_await ssh::off_runtime(look);
  if (ec) co_return base::err(Stop::from(ec));
  bool fresh = true;
  if (kind != local::Kind::Missing) {
    bool folder = kind == local::Kind::Folder;
    auto choice = co_await r.ctx.ask(r.id, name, folder, folder);
    if (choice == Choice::Skip) co_return std::optional<std::string>();
    if (choice == Choice::Overwrite && folder) {
      fresh = false;
    } else {
      auto pick = [&] { return free_local_name(local_dir, name); };
      target = co_await ssh::off_runtime(pick);
    }
  }
  if (r.cancelled()) co_return base::err(Stop::cancelled());
  // A dangling link at the name reads as free, but it is the user's: a failure removes only
  // what this job made.
  bool taken = local::is_link(target);

  auto ex = co_await asio::this_coro::executor;
  auto pipe = std::make_shared<ChunkPipe>(ex);
  auto [reply, answer] = base::oneshot<Unpacked>();
  std::thread unpacker;
  try {
    auto slot = std::make_shared<base::Reply<Unpacked>>(std::move(reply));
    // The flag is read between blocks: a Cancel stops the writing even when every byte has
    // arrived and the job only waits for the unpacker.
    unpacker = std::thread([pipe, slot, target, flag = r.flag] {
      Unpacked result = base::err(
          UnpackError{UnpackError::Kind::Archive, {}, 0, 0, "unpacking stopped unexpectedly"});
      try {
        ChunkReader reader(pipe);
        result = unpack(reader, target, [&flag] { return flag->load(); });
      } catch (const std::exception&) {
      }
      pipe->hang_up();
      slot->send(std::move(result));
    });
  } catch (const std::system_error& e) {
    co_return base::err(Stop::of(Failure::from(e.code())));
  }

  auto command = fmt::format("tar -cf - -C {} -- {}", sh_quote(parent), sh_quote(packed_name));
  ssh::Inbox<ssh::ExecEvent> inbox(shell(r.ctx.connection, command), ex);
  std::string errors;
  std::optional<std::optional<std::uint32_t>> status;
  bool cancelled = false;
  bool unpacker_quit = false;
  while (auto ev = co_await inbox.next()) {
    if (r.cancelled()) {
      cancelled = true;
      break;
    }
    if (auto* o = std::get_if<ssh::exec_event::Stdout>(&*ev)) {
      meter.report(o->bytes.size());
      bool taken = co_await pipe->send(std::move(o->bytes));
      if (!taken) {
        unpacker_quit = true;
        break;
      }
    } else if (auto* e = std::get_if<ssh::exec_event::Stderr>(&*ev)) {
      errors.append(e->bytes.begin(), e->bytes.end());
    } else {
      status = std::get<ssh::exec_event::Done>(*ev).status;
    }
  }
  inbox.drop();
  pipe->close();
  auto got = co_await ssh::answer_of(std::move(answer));
  auto join = [&] { unpacker.join(); };
  co_await ssh::off_runtime(join);
  Unpacked unpacked =
      got ? std::move(*got)
          : Unpacked(base::err(UnpackError{
                UnpackError::Kind::Archive, {}, 0, 0, "unpacking stopped unexpectedly"}));

  // A Cancel that came while the job waited for the unpacker shows only there.
  if (!unpacked && unpacked.error().kind == UnpackError::Kind::Cancelled) cancelled = true;
  std::optional<Stop> stop;
  if (cancelled) {
    stop = Stop::cancelled();
  } else if (unpacker_quit && !unpacked) {
    // The unpacker refused the archive and we hung up on tar, which then reports no status:
    // the refusal is the reason, not the server.
    stop = Stop::of(failure_of(unpacked.error()));
  } else if (!status || !*status || **status != 0) {
    auto said = trimmed(errors);
    log::info("folder download {}: tar exited with {}: {}", name,
              status && *status ? fmt::format("Some({})", **status) : std::string("None"), said);
    stop = Stop::of(Failure::make(FailureKind::ServerTar, last_line(said)));
  } else if (!unpacked) {
    stop = Stop::of(failure_of(unpacked.error()));
  }
  if (!stop) {
    auto& s = *unpacked;
    if (s.outside_links || s.failed_links)
      log::info(
          "folder download {}: links not made: Skipped {{ outside_links: {}, failed_links: {} }}",
          name, s.outside_links, s.failed_links);
    co_return std::optional<std::string>(target.string());
  }
  if (fresh && !taken) {
    auto drop = [&] {
      std::error_code rm;
      fs::remove_all(target, rm);
      if (rm)
        log::info("folder download {}: {} not removed: {}", name, target.string(), rm.message());
    };
    co_await ssh::off_runtime(drop);
  }
  co_return base::err(std::move(*stop));
}

}  // namespace tarnwick::transfer
