// Script runs: whether an extension's script may run now, its context, limits and interface
// host, the pump that takes the run's events on the UI thread, and the end of the run.

#include "terminal/app/ext_scripts.hpp"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

#include <fmt/format.h>

#include "base/log.hpp"
#include "base/waker.hpp"
#include "i18n/i18n.hpp"
#include "script/prelude.hpp"
#include "terminal/app/program_version.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/content/content.hpp"
#include "terminal/content/kinds.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/extensions/scripts.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace ext = config::extensions;
namespace bridge = extensions::bridge;
using i18n::Key;
using nlohmann::json;

namespace ext_scripts {

// Falls back to "ssh" for whatever is neither telnet nor serial. The same word goes into a connect
// run's context and into the trigger filter, so changing it changes which connections match.
std::string protocol_word(const config::Connection& c) {
  if (c.telnet()) return "telnet";
  if (c.serial()) return "serial";
  return "ssh";
}

// Needs an open tab with a remote terminal that is connected, and then the same attempt number. If
// a run was made for attempt 7 and the tab reconnected as attempt 8, the tab is connected but the
// source is no longer live.
bool live(const Source& source) {
  auto tab = source.tab.lock();
  if (!tab) return false;
  auto* term = dynamic_cast<content::TerminalTabApi*>(tab.get());
  if (!term || term->local_session()) return false;
  auto state = tab->session_state();
  if (!state || !content::connected(*state)) return false;
  return term->session_attempt() == source.session;
}

// One running run, fed on the UI thread; its deferred answers end with it.
struct Pump : std::enable_shared_from_this<Pump> {
  std::string id;
  ext::Manifest manifest;
  // Set for connect runs; call() then checks before answering that this session is still live.
  std::optional<Source> source;
  std::unique_ptr<bridge::Bridge> bridge;
  // Empty while the extension's folder is still being checked. script_under_way() relies on that
  // to tell a placeholder from a running pump.
  std::optional<script::Events> events;
  // Weak because the shell owns the pumps through its map; a strong pointer would keep both alive.
  std::weak_ptr<Shell> shell;
  std::optional<std::uint64_t> workspace;
  bool automatic = false;
  std::string by;
  // Keeps deferred answers alive until they arrive or the run ends, by a key from next_later.
  std::map<std::uint64_t, std::shared_ptr<bridge::Later>> laters;
  std::uint64_t next_later = 0;
  bool ended = false;

  void drain();
  void call(Shell& s, script::Call c);
};

}  // namespace ext_scripts

namespace {

using ext_scripts::Pump;

// Gives nothing both for a run without a workspace and for one whose workspace has since been
// closed, so callers need not tell the two apart.
std::optional<WindowId> window_of(const Shell& shell, std::optional<std::uint64_t> workspace) {
  if (!workspace) return std::nullopt;
  for (const auto& w : shell.windows()) {
    for (const auto& open : w.workspaces) {
      if (open.view && open.view->id() == *workspace) return w.id;
    }
  }
  return std::nullopt;
}

void notice(const ext::Manifest& m, std::string body, bool error, std::optional<WindowId> win) {
  toast::Notice n;
  n.icon = m.icon;
  n.title = m.name;
  n.body = std::move(body);
  n.warning = error;
  n.window = win;
  toast::show(std::move(n));
}

// Without a line break the whole text is returned, since substr then runs to the end. A Windows
// line end is trimmed too: "bad\r\nmore" gives "bad".
std::string first_line(const std::string& text) {
  auto line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The unit is chosen before rounding: 1500 ms gives "1.5s" and 12.34 ms gives "12.3ms", while
// 999.96 ms gives "1000.0ms".
std::string compact(std::chrono::steady_clock::duration d) {
  const double ms = std::chrono::duration<double, std::milli>(d).count();
  if (ms >= 1000) return fmt::format("{:.1f}s", ms / 1000);
  return fmt::format("{:.1f}ms", ms);
}

// Words for the log, not translated. The return after the switch serves a value outside the
// enumeration.
const char* reason(script::Failure::Kind k) {
  switch (k) {
    case script::Failure::Kind::Timeout: return "time limit";
    case script::Failure::Kind::Memory: return "memory limit";
    case script::Failure::Kind::Stopped: return "stopped";
    case script::Failure::Kind::Error: return "error";
  }
  return "error";
}

// Ends a run's bookkeeping: failure mark, run record, log line, then the next queued run, and the
// toast last. drain() has already taken the pump out of the map, so the next run is not refused as
// busy.
void script_done(Shell& shell, Pump& pump, const script::Outcome& outcome) {
  const auto& id = pump.id;
  const auto win = window_of(shell, pump.workspace);
  const auto* failure = outcome ? nullptr : &outcome.error();
  bool quiet = false;
  // Called for successes too, since they clear the mark. Of two failures in a row the first shows
  // a toast and the second is quiet; after a success the next failure shows again. A stopped run
  // counts as not failed.
  if (pump.by == "interval") {
    quiet = shell.ext().triggers.failing(
        id, failure && failure->kind != script::Failure::Kind::Stopped);
  }
  const auto* record = shell.script_runs().end(id, outcome);
  // Without a recorded duration the log shows "0.0ms".
  const auto took = record && record->took ? *record->took : std::chrono::steady_clock::duration{};
  if (!failure) {
    log::info("extension {}: script done in {}", id, compact(took));
  } else {
    log::info("extension {}: script ended after {} ({})", id, compact(took), reason(failure->kind));
  }
  std::optional<std::pair<std::string, bool>> shown;
  // A success is shown if the script returned a text. A stopped run sets nothing, so it ends
  // without a toast.
  if (!failure) {
    if (*outcome) shown = {**outcome, false};
  } else if (failure->kind == script::Failure::Kind::Timeout ||
             failure->kind == script::Failure::Kind::Memory) {
    shown = {first_line(extensions::scripts::failure_text(*failure, pump.manifest)), true};
  } else if (failure->kind == script::Failure::Kind::Error) {
    shown = {i18n::tf(Key::ext_run_failed, {{"error", first_line(failure->text)}}), true};
  }
  // The old entry must go before the queue moves on: run_queued() may enter a new source under the
  // same id, and erasing afterwards would remove that one.
  shell.ext().triggers.ended(id);
  shell.run_queued(id);
  if (shown && !quiet) notice(pump.manifest, shown->first, shown->second, win);
}

// The window a call acts in: the run's own while its workspace exists, else the most recently
// activated one.
std::optional<WindowId> call_window(const Shell& shell, std::optional<std::uint64_t> workspace) {
  if (auto w = window_of(shell, workspace)) return w;
  return shell.front_window();
}

}  // namespace

void ext_scripts::Pump::drain() {
  if (!events) return;
  // Keeps the pump alive through the loop, because the Done branch erases the map's reference to
  // it.
  auto self = shared_from_this();
  for (auto& e : events->drain()) {
    if (ended) break;
    auto s = shell.lock();
    if (auto* log_line = std::get_if<script::Log>(&e)) {
      if (s) s->script_runs().log(id, log_line->level, log_line->text.into_string());
    } else if (auto* c = std::get_if<script::Call>(&e)) {
      if (!s) {
        // The script is waiting for this reply, so it gets an error even though the shell is gone.
        c->reply.send(base::err(std::string("Tarnwick Terminal is closing")));
        continue;
      }
      call(*s, std::move(*c));
    } else if (auto* done = std::get_if<script::Done>(&e)) {
      // Set before the end step, so that events still in this batch or a later drain are not
      // handled for a finished run.
      ended = true;
      // What waits for the script's answers goes with it.
      laters.clear();
      if (s) {
        // Out before the end step: the next queued run of the extension may start in it.
        if (auto it = s->ext().pumps.find(id); it != s->ext().pumps.end() && it->second == self)
          s->ext().pumps.erase(it);
        script_done(*s, *this, done->outcome);
      }
      break;
    }
  }
}

// Answers one request from the script. The checks run from cheapest refusal to real work, and the
// bridge is not asked until they have passed; each path past the first check sends a reply or
// hands it to a deferred answer.
void ext_scripts::Pump::call(Shell& s, script::Call c) {
  // Nobody waits for the answer any more, so the call's effect must not happen either.
  if (!c.reply.receiver_alive()) return;
  // Checked per call and not just at the start, since the session can end mid-run. The error goes
  // out before the stop.
  if (source && !ext_scripts::live(*source)) {
    c.reply.send(base::err(std::string(
        "the session this run started for has ended or was replaced: the run is stopped")));
    s.script_runs().stop(id);
    return;
  }
  auto win = call_window(s, workspace);
  if (!win) {
    c.reply.send(base::err(std::string("Tarnwick Terminal is closing")));
    return;
  }
  // The grant is compared again at each call, so turning the extension off takes hold at its next
  // request, not at its next run.
  if (!s.extensions().still_allowed(bridge->manifest(), bridge->granted())) {
    c.reply.send(base::err(std::string(bridge::TURNED_OFF)));
    return;
  }
  auto called = bridge->call(c.method, c.params);
  // The bridge describes an effect and the shell carries it out; if that yields an answer of its
  // own, it replaces the bridge's.
  if (called.effect) {
    if (auto replaced = s.script_effect(manifest, std::move(*called.effect), workspace, *win,
                                        automatic, source))
      called.answer = std::move(*replaced);
  }
  if (auto* v = called.answer.json_value()) {
    c.reply.send(*v);
  } else if (auto* err = called.answer.error_text()) {
    c.reply.send(base::err(*err));
  } else {
    auto later = std::get<bridge::Answer::Deferred>(called.answer.v).later;
    const auto key = ++next_later;
    // Stored before start(), so that an answer arriving during start() finds its entry to erase.
    laters.emplace(key, later);
    // Moved into shared storage so the callback can hold the reply by copy.
    auto reply = std::make_shared<base::Reply<script::CallResult>>(std::move(c.reply));
    // The pump owns the deferred answer, so a strong pointer in its callback would be a cycle. The
    // reply is sent even if the pump is gone.
    std::weak_ptr<Pump> weak = weak_from_this();
    later->start([weak, key, reply](script::CallResult result) {
      reply->send(std::move(result));
      if (auto self = weak.lock()) self->laters.erase(key);
    });
  }
}

namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files. It is empty until set_program_version() is called.
std::string& version_text() {
  static std::string v;
  return v;
}
}  // namespace

void set_program_version(std::string version) { version_text() = std::move(version); }
const std::string& program_version() { return version_text(); }

// The catalogue reads the store when called, so it sees later changes to the connections. It holds
// a raw pointer, so an Env must not be used after the shell's store is gone.
bridge::Env Shell::bridge_env() {
  bridge::Env env;
  env.data_dir = data_dir_;
  env.pool = connect_tables_.pool;
  auto* store = store_.get();
  env.catalogue = [store]() -> const config::Connections& { return store->connections(); };
  env.program_version = program_version();
  return env;
}

namespace {

// What the background read of an extension's folder brings back: the manifest with the
// fingerprint of the files as they are now, and the script's text read with it.
struct FolderRead {
  // Optional so that FolderRead can be default-built for the future. begin_checked() dereferences
  // it unchecked, so the background task has to fill it.
  std::optional<base::Result<ext::Manifest, ext::Problem>> manifest;
  std::string source;
};

// A run of `id` whose files were read and hashed: it begins if they are still the files the
// user confirmed and the extension is still on. A run that does not begin ends like one that
// ran, so a connect run waiting behind it goes next.
void begin_checked(Shell& s, const std::string& id, ext_scripts::Run run,
                   std::optional<std::uint64_t> workspace, FolderRead read) {
  const bool automatic = run.by == "connect" || run.by == "interval";
  const auto win = window_of(s, workspace);
  auto not_begun = [&s, &id] {
    s.ext().triggers.ended(id);
    s.run_queued(id);
  };
  std::optional<std::pair<ext::Manifest, std::vector<ext::Permission>>> found;
  // Asked again because the settings may have changed while the folder was being read.
  for (auto& pair : s.extensions().enabled(s.settings())) {
    if (pair.first.id == id) {
      found = std::move(pair);
      break;
    }
  }
  if (!found) {
    log::warn("extension {}: turned off before its run began", id);
    return not_begun();
  }
  // The bytes that run are the bytes confirmed.
  const auto& now = *read.manifest;
  // A folder that can no longer be read counts as changed. The script text came from the same read
  // as this fingerprint, so comparing it covers the text that will run.
  if (!now || now->fingerprint != found->first.fingerprint) {
    log::warn("extension {}: files changed since confirmed; not run", id);
    notice(found->first, std::string(i18n::t(Key::ext_run_changed)), true, win);
    s.extensions().rescan(s.data_dir());
    s.refresh_rail();
    return not_begun();
  }
  const ext::Manifest& manifest = *now;
  if (!manifest.script) return not_begun();

  nlohmann::ordered_json context = nlohmann::ordered_json::object();
  context["trigger"] = run.by;
  context["extension"] = {
      {"id", manifest.id}, {"name", manifest.name}, {"version", manifest.version}};
  // Copied last, so an argument named like one of the keys above would replace it. Connect runs
  // add "connection" and "terminal" here.
  for (auto& [k, v] : run.args.items()) context[k] = v;

  script::Options options;
  options.name = *manifest.script;
  options.source = std::move(read.source);
  options.prelude = std::string(script::prelude());
  // The context is built with ordered keys, and going through text turns it into the plain json
  // type.
  options.context = json::parse(context.dump());
  options.time_limit = std::chrono::seconds(manifest.seconds);
  // Megabytes to bytes: 64 becomes 67108864.
  options.memory_limit = manifest.memory_mb * 1048576;
  auto started = script::start(std::move(options));
  if (!started) {
    log::warn("extension {}: script {} not started: {}", id, *manifest.script,
              started.error().message());
    notice(manifest,
           i18n::tf(Key::ext_not_started, {{"error", model::error_code_text(started.error())}}),
           true, win);
    return not_begun();
  }
  log::info("extension {}: script {} started ({})", id, *manifest.script, run.by);
  // Recorded before events are taken, because drain() logs to this record and ends it, and a stop
  // by id goes through the same store.
  s.script_runs().begin_by(id, started->stopper, run.by);

  auto pump = std::make_shared<ext_scripts::Pump>();
  pump->id = id;
  pump->manifest = manifest;
  pump->bridge = std::make_unique<bridge::Bridge>(manifest, found->second, s.bridge_env());
  pump->bridge->set_automatic(automatic);
  // Ties the bridge to the connection the run was made for. It must come before the next line,
  // which moves run.source away.
  if (run.source) pump->bridge->pin(run.source->connection, run.source->way);
  pump->source = std::move(run.source);
  pump->shell = s.weak();
  pump->workspace = workspace;
  pump->automatic = automatic;
  pump->by = run.by;
  pump->events.emplace(std::move(started->events));
  s.ext().pumps[id] = pump;
  std::weak_ptr<ext_scripts::Pump> weak_pump = pump;
  // The waker just queues a drain onto the application's thread, whichever thread it is called on.
  // It holds the pump weakly because the pump owns the events that own the waker.
  pump->events->set_waker(std::make_shared<base::FunctionWaker>([weak_pump] {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [weak_pump] {
          if (auto p = weak_pump.lock()) p->drain();
        },
        Qt::QueuedConnection);
  }));
  // Events sent before the waker was in place are taken at the end of this event.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [weak_pump] {
        if (auto p = weak_pump.lock()) p->drain();
      },
      Qt::QueuedConnection);
}

}  // namespace

// Covers both phases of a run: the folder check, and the script itself once it is recorded as
// running.
bool Shell::script_under_way(const std::string& id) {
  if (script_runs().running(id)) return true;
  // A run whose files are still being checked has a pump without events yet.
  const auto pending = ext().pumps.find(id);
  return pending != ext().pumps.end() && !pending->second->events;
}

// Started means that the folder check is under way; begin_checked() may still turn the run down. A
// run that fails there ends through the same steps as a finished one, so callers need not watch
// for it.
ext_scripts::Start Shell::run_script(const std::string& id, ext_scripts::Run run,
                                     std::optional<std::uint64_t> workspace) {
  using ext_scripts::Start;
  const bool automatic = run.by == "connect" || run.by == "interval";
  const auto win = window_of(*this, workspace);

  const ext::Manifest* found = nullptr;
  // Kept in a local because found points into it.
  auto enabled = extensions().enabled(settings());
  for (const auto& pair : enabled) {
    if (pair.first.id == id) {
      found = &pair.first;
      break;
    }
  }
  if (!found) {
    log::warn("extension {}: not on", id);
    return Start::NotStarted;
  }
  if (script_under_way(id)) {
    // Automatic runs get no toast; their callers act on Busy themselves, by queueing again or by
    // logging.
    if (!automatic) notice(*found, std::string(i18n::t(Key::ext_run_busy)), false, win);
    return Start::Busy;
  }
  // Reading and hashing the folder (up to thousands of files) is work for the pool; the run
  // begins when it answers.
  auto check = std::make_shared<Pump>();
  // A placeholder without events, entered before returning, so that a second request for this id
  // is Busy while the files are read.
  check->id = id;
  ext().pumps[id] = check;
  std::weak_ptr<Shell> weak = this->weak();
  auto* watcher = new QFutureWatcher<FolderRead>(QCoreApplication::instance());
  // Connected before setFuture(), so a quick result is not missed. The handler runs on the
  // watcher's thread, not in the pool.
  QObject::connect(watcher, &QFutureWatcher<FolderRead>::finished, watcher,
                   [watcher, weak, check, run = std::move(run), workspace]() mutable {
                     watcher->deleteLater();
                     auto s = weak.lock();
                     if (!s) return;
                     auto& pumps = s->ext().pumps;
                     // The placeholder must be gone before begin_checked(): if the run is turned
                     // down, the queued one started there would find it, count as busy and wait
                     // with nothing left to wake it. The comparison spares another pump under the
                     // same id.
                     if (auto it = pumps.find(check->id); it != pumps.end() && it->second == check)
                       pumps.erase(it);
                     begin_checked(*s, check->id, std::move(run), workspace,
                                   watcher->future().takeResult());
                   });
  // The folder path is copied, since the list of manifests is gone by the time the pool reads it.
  watcher->setFuture(QtConcurrent::run([dir = found->dir] {
    FolderRead read;
    read.manifest.emplace(ext::read(dir, &read.source));
    return read;
  }));
  return Start::Started;
}

}  // namespace tarnwick::app
