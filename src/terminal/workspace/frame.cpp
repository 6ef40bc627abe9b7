// What each frame does besides drawing: queued opens, the snippet target, focus requests.

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

using model::TabKind;

// Carries out one queued request. It runs a frame later than the event that asked, so whatever the
// request refers to is looked up again here.
void WorkspaceView::run_pending(PendingOpen open) {
  if (auto* web = std::get_if<PendingOpen::Web>(&open.v)) {
    open_web(web->url, web->place);
  } else if (auto* connect = std::get_if<PendingOpen::Connect>(&open.v)) {
    // Without a place for a terminal the request is dropped.
    if (auto place = tool_place("terminal"))
      emit_event(WorkspaceEvent::Connect{*place, connect->id});
  } else if (auto* reopen = std::get_if<PendingOpen::Reopen>(&open.v)) {
    auto placeholder = content_of<RestoredTabApi>(reopen->tab);
    auto it = model_.tabs.find(reopen->tab);
    // The placeholder may have been closed or replaced since it asked.
    if (!placeholder || it == model_.tabs.end()) return;
    Place place = Place::in_place_of(reopen->tab);
    auto detail = placeholder->detail();
    auto saved = placeholder->saved_machine();
    auto* machine = model_.machine_of(it->second);
    std::optional<std::uint64_t> id;
    if (machine) id = machine->id;
    switch (placeholder->kind()) {
      case TabKind::Snippets: {
        auto tab = factory_.snippets();
        // Forgetting the last description makes the comparison in `frame()` fail, so the new
        // snippets tab gets its label in this same frame.
        snippet_label_.reset();
        if (auto refused = place_tab(std::nullopt, TabKind::Snippets, content::ContentView(tab),
                                     std::nullopt, std::nullopt, place)) {
          // A non-empty result means the tab was not placed, so the content just made is
          // disconnected.
          refused->content.disconnect();
        }
        break;
      }
      case TabKind::Web: {
        auto web = factory_.web(detail);
        if (auto refused = place_tab(std::nullopt, TabKind::Web, content::ContentView(web),
                                     std::nullopt, std::nullopt, place)) {
          refused->content.disconnect();
        }
        break;
      }
      case TabKind::Extension:
        if (detail) emit_event(WorkspaceEvent::OpenExtension{place, *detail});
        break;
      default: {
        // The order matters: a machine saved as direct text is connected from that text, then a
        // local terminal is opened, and only then is the machine's id used. With none of these the
        // placeholder simply stays.
        if (saved && std::holds_alternative<config::SavedMachine::Direct>(saved->kind)) {
          emit_event(
              WorkspaceEvent::QuickConnect{std::get<config::SavedMachine::Direct>(saved->kind).text,
                                           detail, place, placeholder->kind()});
        } else if (placeholder->kind() == TabKind::Terminal && machine && machine->local) {
          emit_event(WorkspaceEvent::OpenLocal{detail, place});
        } else if (id) {
          switch (placeholder->kind()) {
            case TabKind::Terminal: emit_event(WorkspaceEvent::Connect{place, *id}); break;
            case TabKind::Files: emit_event(WorkspaceEvent::OpenFiles{detail, place, *id}); break;
            case TabKind::Tunnels: emit_event(WorkspaceEvent::OpenTunnels{place, *id}); break;
            case TabKind::Info: emit_event(WorkspaceEvent::OpenInfo{place, *id}); break;
            default: break;
          }
        }
      }
    }
  }
}

void WorkspaceView::frame() {
  // The queue is emptied before it is run, so a request added meanwhile waits for the next frame
  // instead of disturbing the loop.
  auto queued = std::move(pending_);
  pending_.clear();
  for (auto& p : queued) run_pending(std::move(p));

  if (auto a = active_tab(); a && a->second.kind == TabKind::Terminal) last_terminal_ = a->first;

  std::optional<std::string> label;
  bool live = false;
  if (auto target = snippet_target()) {
    const auto& tab = model_.tabs.at(*target);
    label = tab.title;
    // A tab titled "logs" on a machine named "db" gives "logs · db".
    if (auto* m = model_.machine_of(tab)) *label += " \u00b7 " + m->name;
    auto* c = content(*target);
    auto state = c ? c->session_state() : std::nullopt;
    // A placeholder is not live, nor is a session that has ended. Content that reports no session
    // state counts as live.
    live = c && !content_of<RestoredTabApi>(*target) && !(state && content::ended(*state));
  }
  auto description = std::pair{label, live};
  // The snippets are synced only when label or liveness changed, not on each frame.
  if (snippet_label_ != description) {
    snippet_label_ = description;
    sync_snippets(label, live);
  }

  // Done last, so tabs opened above already exist. The request is cleared before the call, so one
  // made during it is kept for the next frame.
  if (auto f = std::exchange(focus_request_, std::nullopt)) focus_tab(*f);
}

}  // namespace tarnwick::workspace
