// Trigger runs: interval triggers on the periodic tick, connect triggers queued per extension
// when a terminal of a saved connection connects, and the runs that stop with their session.

#include <fmt/format.h>

#include <algorithm>

#include "base/log.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/content/content.hpp"
#include "terminal/content/kinds.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/extensions/scripts.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace ext = config::extensions;
using ext_scripts::Start;

namespace ext_triggers {

// Over the limit the lowest number is dropped, as the map is sorted by session. With numbers 1 to
// 257, session 1 goes; its later connect would then find no launch and start no triggers.
void Triggers::launched(std::uint64_t session, config::Connection connection, std::string way) {
  sessions_.insert_or_assign(session, Launched{std::move(connection), std::move(way)});
  while (sessions_.size() > MAX_SESSIONS) sessions_.erase(sessions_.begin());
}

// The pointer leads into the map and holds until that entry is dropped, so use it at once and do
// not store it.
const Launched* Triggers::session(std::uint64_t number) const {
  auto it = sessions_.find(number);
  return it == sessions_.end() ? nullptr : &it->second;
}

// insert() reports whether the id was new: the first failure returns false, the next one true,
// until a call with now_failed unset clears the mark.
bool Triggers::failing(const std::string& id, bool now_failed) {
  if (!now_failed) {
    failed.erase(id);
    return false;
  }
  return !failed.insert(id).second;
}

}  // namespace ext_triggers

// Gathers the triggers left on for the enabled extensions; an extension with none left is omitted.
std::vector<ext_triggers::ExtensionTriggers> Shell::triggers_on() const {
  std::vector<ext_triggers::ExtensionTriggers> out;
  for (auto& [manifest, granted] : extensions_->enabled(settings())) {
    const auto grant =
        std::find_if(settings().extensions_enabled.begin(), settings().extensions_enabled.end(),
                     [&](const auto& g) { return g.id == manifest.id; });
    ext_triggers::ExtensionTriggers e{manifest, {}};
    for (std::size_t i = 0; i < manifest.triggers.size(); ++i) {
      // The grant lists switched-off triggers by position in the manifest. With three triggers and
      // off holding 1, those at 0 and 2 stay and keep these indices, which the interval schedule
      // uses with the id.
      const bool off = grant != settings().extensions_enabled.end() &&
                       std::find(grant->off.begin(), grant->off.end(), i) != grant->off.end();
      if (!off) e.triggers.push_back({i, manifest.triggers[i]});
    }
    if (!e.triggers.empty()) out.push_back(std::move(e));
  }
  return out;
}

// An opt-out wins over a matching trigger. One matching connect filter among the triggers left on
// is enough.
bool Shell::runs_on_connect(const std::string& id, const config::Connection& connection) const {
  const auto word = ext_scripts::protocol_word(connection);
  auto opted_out = [&](const config::Connection& c) {
    return std::find(c.no_scripts.begin(), c.no_scripts.end(), id) != c.no_scripts.end();
  };
  // Both the stored connection and the copy given here can opt out, so an opt-out saved after the
  // launch still counts.
  if (const auto* stored = store_->get(connection.id); stored && opted_out(*stored)) return false;
  if (opted_out(connection)) return false;
  for (const auto& e : triggers_on()) {
    if (e.manifest.id != id) continue;
    for (const auto& on : e.triggers) {
      const auto* c = std::get_if<ext::Connect>(&on.trigger);
      if (c && c->filter.matches(connection.name, connection.group, word)) return true;
    }
  }
  return false;
}

// Called when a terminal has connected: stops runs of the tab's earlier sessions, then queues a
// run per extension that wants this connection.
void Shell::connect_triggers(std::uint64_t workspace, layout::TabId tab) {
  auto* view = workspace_by_id(workspace);
  if (!view) return;
  const auto* content = view->content(tab);
  if (!content) return;
  auto handle = content->as_any();
  auto* term = dynamic_cast<content::TerminalTabApi*>(handle.get());
  auto state = handle->session_state();
  if (!term || term->local_session() || !state || !content::connected(*state)) return;
  const auto attempt = term->session_attempt();
  if (!attempt) return;
  // Done before the checks below, so runs of the old session stop even when the new connection
  // starts no triggers.
  stop_runs_without_session(handle.get(), *attempt);

  const auto it = view->model().tabs.find(tab);
  const auto* machine =
      it == view->model().tabs.end() ? nullptr : view->model().machine_of(it->second);
  // Machines without an id, or with one from the temporary range, are not saved connections and
  // start no triggers.
  if (!machine || !machine->id || *machine->id >= model::TEMP_ID_BASE) return;
  // Triggers go by the connection as it was launched, not by the stored entry, which may have been
  // edited since.
  const auto* launched = ext_->triggers.session(*attempt);
  if (!launched || launched->connection.id != *machine->id) {
    log::info("connection {}: no launch known for attempt {}; no triggers", *machine->id, *attempt);
    return;
  }
  const auto& c = launched->connection;
  for (const auto& e : triggers_on()) {
    const auto& id = e.manifest.id;
    if (!runs_on_connect(id, c)) continue;
    ext_scripts::Run run = ext_scripts::Run::by_("connect");
    run.args["connection"] = {{"id", std::to_string(c.id)},
                              {"name", c.name},
                              {"group", c.group},
                              {"protocol", ext_scripts::protocol_word(c)}};
    run.args["terminal"] = "t" + std::to_string(handle->id());
    run.source = ext_scripts::Source{c, launched->way, handle, *attempt};
    auto& queue = ext_->triggers.queue[id];
    // The limit is per extension: with 20 waiting, the next is dropped while other extensions
    // still get theirs.
    if (queue.size() >= ext_triggers::MAX_WAITING) {
      log::warn("extension {}: {} runs wait already; this one is dropped", id,
                ext_triggers::MAX_WAITING);
      continue;
    }
    // The revocation count is noted now; if it differs when the run's turn comes, the run is
    // dropped, even if the extension is on again by then.
    queue.push_back({std::move(run), workspace, extensions_->revocations(id)});
    // If a run is going on, its end takes the next one from the queue.
    if (!runs_->running(id)) run_queued(id);
  }
}

// Takes waiting runs in order until one starts, one meets a busy extension or the queue is empty.
void Shell::run_queued(const std::string& id) {
  for (;;) {
    auto q = ext_->triggers.queue.find(id);
    if (q == ext_->triggers.queue.end() || q->second.empty()) return;
    auto waiting = std::move(q->second.front());
    q->second.pop_front();
    // Time may have passed in the queue, so the revocation count, the session and the connect
    // filters are checked again.
    const bool wanted = extensions_->revocations(id) == waiting.revocations && waiting.run.source &&
                        ext_scripts::live(*waiting.run.source) &&
                        runs_on_connect(id, waiting.run.source->connection);
    if (!workspace_by_id(waiting.workspace) || !wanted) {
      log::info("extension {}: a queued run is no longer wanted; dropped", id);
      continue;
    }
    // Copies are needed because run_script() consumes its run, while Busy puts the original back
    // and Started records the source.
    auto source = *waiting.run.source;
    auto copy = waiting.run;
    switch (run_script(id, std::move(copy), waiting.workspace)) {
      case Start::NotStarted: continue;
      // Back to the front keeps the order; the run now in the way calls this method again when it
      // ends.
      case Start::Busy: ext_->triggers.queue[id].push_front(std::move(waiting)); return;
      case Start::Started: ext_->triggers.running.insert_or_assign(id, std::move(source)); return;
    }
  }
}

// Without a tab it stops the runs whose session is no longer live; with one, just those on that
// tab made for another attempt.
void Shell::stop_runs_without_session(const content::Content* tab, std::uint64_t session) {
  // Collected first, since erasing from the map inside the loop would invalidate its iterator.
  std::vector<std::string> stop;
  for (const auto& [id, source] : ext_->triggers.running) {
    if (!tab) {
      if (!ext_scripts::live(source)) stop.push_back(id);
    } else if (source.tab.lock().get() == tab && source.session != session) {
      stop.push_back(id);
    }
  }
  for (const auto& id : stop) {
    log::info("extension {}: the session it runs for ended; its run is stopped", id);
    ext_->triggers.running.erase(id);
    runs_->stop(id);
  }
}

// Hands the interval triggers now on to the schedule and starts what it finds due. These runs have
// no workspace, so their toasts name no window and their calls act in the front one.
void Shell::run_due(std::chrono::system_clock::time_point now) {
  std::vector<extensions::triggers::On> on;
  for (const auto& e : triggers_on()) {
    for (const auto& t : e.triggers) {
      if (const auto* i = std::get_if<ext::Interval>(&t.trigger))
        on.push_back({e.manifest.id, t.index, i->minutes});
    }
  }
  for (const auto& due : ext_->triggers.schedule.due(on, now)) {
    // A busy interval run is skipped, not queued, unlike a connect run.
    if (run_script(due.id, ext_scripts::Run::by_("interval"), std::nullopt) == Start::Busy)
      log::info("extension {}: interval run skipped, the last one goes on", due.id);
  }
}

}  // namespace tarnwick::app
