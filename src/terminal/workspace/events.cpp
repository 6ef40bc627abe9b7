// What the workspace does with each event a tab reports.

#include <type_traits>

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

using content::ContentEvent;

// Events that concern the whole application are passed on through `emit_event` with the tab
// attached where the receiver needs it. The others change this workspace directly, or are put into
// `pending_` or `focus_request_` for `frame()` to carry out.
void WorkspaceView::content_event(TabId tab, const ContentEvent& event) {
  // Both are looked up before the dispatch, as a branch such as Close may change the tabs they are
  // found through.
  auto machine = machine_copy(tab);
  auto index = machine_index_of(tab);
  std::visit(
      [&](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, ContentEvent::OpenMenu>) {
          open_menu(MenuTarget{MenuTarget::TabMenu{true, tab}}, Point{e.x, e.y});
        } else if constexpr (std::is_same_v<T, ContentEvent::ConfirmHostKey>) {
          // The label is the hop's name if the question comes from a hop, else the tab's machine,
          // else empty.
          std::string label = e.hop ? *e.hop : (machine ? machine->named() : std::string());
          emit_event(WorkspaceEvent::TrustHost{label, e.host, e.port, e.key, e.reply, tab, id()});
        } else if constexpr (std::is_same_v<T, ContentEvent::NeedSecret>) {
          // Without a machine nobody can answer: the event's copy of the slot goes away here,
          // and with the last copy the login sees the question cancelled.
          if (machine) {
            emit_event(WorkspaceEvent::AskSecret{*machine, e.target, e.prompt, e.key, e.hop,
                                                 e.attempt, e.reply, e.retry, e.way, tab, id(),
                                                 e.question});
          }
        } else if constexpr (std::is_same_v<T, ContentEvent::ConfirmProxyCert>) {
          emit_event(WorkspaceEvent::TrustProxyCert{e.proxy, e.cert, e.reply, e.tag, tab, id()});
        } else if constexpr (std::is_same_v<T, ContentEvent::NeedAnswers>) {
          if (machine) emit_event(WorkspaceEvent::AskAnswers{*machine, e.request, tab, id()});
        } else if constexpr (std::is_same_v<T, ContentEvent::HostKeyChanged>) {
          // The id is left empty when the tab has no machine or its machine has no id; the event
          // is sent all the same. This local hides the `id()` method within the branch.
          std::optional<std::uint64_t> id = machine ? machine->id : std::nullopt;
          emit_event(
              WorkspaceEvent::HostKeyChanged{id, tab, e.host, e.port, e.received, e.file, e.line});
        } else if constexpr (std::is_same_v<T, ContentEvent::Connected>) {
          // A machine without an id, such as one not saved, has nothing to report under, so no
          // event is sent.
          if (machine && machine->id)
            emit_event(WorkspaceEvent::Connected{*machine->id, e.attempt, tab});
        } else if constexpr (std::is_same_v<T, ContentEvent::SessionEnded>) {
          emit_event(WorkspaceEvent::SessionEnded{tab, e.rejected, e.attempt});
        } else if constexpr (std::is_same_v<T, ContentEvent::ShowModal>) {
          emit_event(WorkspaceEvent::ShowModal{e.view, tab});
        } else if constexpr (std::is_same_v<T, ContentEvent::CloseModal>) {
          emit_event(WorkspaceEvent::CloseModal{e.id});
        } else if constexpr (std::is_same_v<T, ContentEvent::Reconnect>) {
          if (machine && machine->id)
            emit_event(WorkspaceEvent::Reconnect{tab, *machine->id, e.automatic});
        } else if constexpr (std::is_same_v<T, ContentEvent::WorkingDir>) {
          // The directory is kept per machine, not per tab, so with several terminals on one
          // machine the last report wins. Every file panel of that machine is told at once.
          if (index && e.dir) {
            cwds_[*index] = *e.dir;
            for (auto& f : file_panels(*index)) f->terminal_dir_changed(*e.dir);
          }
        } else if constexpr (std::is_same_v<T, ContentEvent::RemoteChanged>) {
          emit_event(WorkspaceEvent::RemoteChanged{e.machine, e.folder});
        } else if constexpr (std::is_same_v<T, ContentEvent::ClipboardWrite>) {
          emit_event(WorkspaceEvent::RemoteCopy{machine, e.text, e.primary, tab});
        } else if constexpr (std::is_same_v<T, ContentEvent::FollowTerminal>) {
          auto files = content_of<FilesTabApi>(tab);
          if (e.on && index && files) {
            // A panel that starts to follow gets the last directory reported for its machine. If
            // none has been reported yet, the panel refreshes its follow state itself. Switching
            // it off needs nothing here.
            if (auto it = cwds_.find(*index); it != cwds_.end()) {
              files->terminal_dir_changed(it->second);
            } else {
              files->refresh_follow();
            }
          }
        } else if constexpr (std::is_same_v<T, ContentEvent::SendToTerminal>) {
          send_to_terminal(e.text, e.enter);
        } else if constexpr (std::is_same_v<T, ContentEvent::SendFromExtension>) {
          auto outcome = send_from_extension(e.text, e.enter);
          // The event is const, so the reply slot is copied before it is answered with the outcome
          // of the send.
          auto slot = e.reply;
          slot.answer(std::move(outcome));
        } else if constexpr (std::is_same_v<T, ContentEvent::ExtensionRequest>) {
          emit_event(WorkspaceEvent::ExtensionRequest{e.request});
        } else if constexpr (std::is_same_v<T, ContentEvent::SnippetTarget>) {
          // The focus moves in the next `frame()`. Without a target this also clears a request
          // still waiting.
          focus_request_ = snippet_target();
        } else if constexpr (std::is_same_v<T, ContentEvent::TitleChanged>) {
          auto* c = content(tab);
          auto it = model_.tabs.find(tab);
          if (c && it != model_.tabs.end()) {
            // The event carries no title, so it is read from the content; if that gives none, the
            // old title stays.
            if (auto t = c->title()) it->second.title = *t;
          }
        } else if constexpr (std::is_same_v<T, ContentEvent::Close>) {
          close_tab(tab);
        } else if constexpr (std::is_same_v<T, ContentEvent::OpenFile>) {
          emit_event(WorkspaceEvent::OpenEditorWindow{e.file});
        } else if constexpr (std::is_same_v<T, ContentEvent::OpenWeb>) {
          std::optional<Place> place;
          // Only a tab on the visible page gives a place beside it; otherwise the place is left
          // empty.
          if (auto pane = model_.visible().pane_of(tab)) place = here(*pane);
          // Queued, so no tab is opened while this tab's event is still being handled.
          pending_.push_back(PendingOpen{PendingOpen::Web{place, e.url}});
        } else if constexpr (std::is_same_v<T, ContentEvent::OpenTerminal>) {
          pending_.push_back(PendingOpen{PendingOpen::Connect{e.id}});
        } else if constexpr (std::is_same_v<T, ContentEvent::Changed>) {
        } else if constexpr (std::is_same_v<T, ContentEvent::SaveSettings>) {
          emit_event(WorkspaceEvent::SaveSettings{e.change});
        } else {
          // A new event type without a branch of its own fails to compile here.
          static_assert(std::is_same_v<T, ContentEvent::Restore>);
          // Reopening puts another tab in this one's place, so it waits until the placeholder's
          // own event is done.
          pending_.push_back(PendingOpen{PendingOpen::Reopen{tab}});
        }
      },
      event.v);
  // Runs for every event, and is all that Changed does.
  notify();
}

}  // namespace tarnwick::workspace
