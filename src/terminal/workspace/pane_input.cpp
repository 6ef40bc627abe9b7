// Pointer and key input that belongs to a pane as a whole.

#include "i18n/i18n.hpp"
#include "terminal/content/session_state.hpp"
#include "terminal/workspace/body_geometry.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

void WorkspaceView::press_pane(PaneId pane) {
  if (model_.focus == pane || !model_.visible().pane(pane)) return;
  // Pressing into the snippets panel must not steal the terminal its snippets go to.
  if (model_.focus && shows_snippets(pane)) return;
  model_.focus = pane;
  focus_active();
  notify();
}

bool WorkspaceView::ended_key(PaneId pane, PaneKey key, bool shift) {
  const auto* p = model_.visible().pane(pane);
  if (!p || p->active >= p->tabs.size()) return false;
  TabId tab = p->tabs[p->active];
  auto it = model_.tabs.find(tab);
  auto* c = content(tab);
  if (!c || it == model_.tabs.end()) return false;
  auto state = c->session_state();
  if (!state || !content::ended(*state)) return false;
  // A file's tab lives on: its Enter belongs to the text, its connection comes back with a save.
  if (content_of<FileTabApi>(tab)) return false;
  auto* machine = model_.machine_of(it->second);
  // A quick connection's temporary id (2^48 and up) stays known to the store for the whole run,
  // so it reconnects as a saved one does.
  std::optional<std::uint64_t> saved;
  if (machine && machine->id) saved = machine->id;
  if (!machine || (!saved && !machine->local)) return false;
  if (key == PaneKey::Escape) return !shift && c->cancel_retry();
  skip_startup(tab, shift);
  if (saved) {
    emit_event(WorkspaceEvent::Reconnect{tab, *saved, false});
  } else {
    c->restart();
  }
  return true;
}

}  // namespace tarnwick::workspace

namespace tarnwick::workspace {

std::uint8_t WorkspaceView::machine_kind(const model::Machine* m) {
  if (!m) return 1;
  if (m->local) return 0;
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(m->proto) + 1);
}

std::string WorkspaceView::tab_state(TabId tab, std::uint8_t kind) const {
  if (content_of<RestoredTabApi>(tab)) {
    return std::string(
        i18n::t(kind == 0 ? i18n::Key::restored_not_started : i18n::Key::restored_not_connected));
  }
  auto* c = content(tab);
  return chrome::state_text(c ? c->session_state() : std::nullopt, kind);
}

std::optional<StatusSummary> WorkspaceView::status_summary() const {
  auto a = active_tab();
  if (!a) return std::nullopt;
  auto* m = model_.machine_of(a->second);
  if (!m) return std::nullopt;
  StatusSummary s;
  s.label = m->short_name;
  auto* c = content(a->first);
  auto own = c ? c->address() : std::nullopt;
  s.address = own ? *own : m->address();
  s.via = m->via;
  s.state = tab_state(a->first, machine_kind(m));
  s.color = m->color;
  return s;
}

}  // namespace tarnwick::workspace

namespace tarnwick::workspace {

std::optional<std::string> WorkspaceView::size_hint(std::chrono::steady_clock::time_point now,
                                                    bool& redraw_in_1s) {
  using namespace std::chrono_literals;
  redraw_in_1s = false;
  auto a = active_tab();
  if (!mini_ || !a || a->second.kind != model::TabKind::Terminal) return std::nullopt;
  auto* c = content(a->first);
  auto text = c ? c->status_detail() : std::nullopt;
  if (!text) return std::nullopt;
  bool same_tab = size_hint_ && size_hint_->tab == a->first;
  auto since = same_tab ? size_hint_->since : now;
  if (now - since > 600ms && same_tab && size_hint_->text != *text) {
    hint_until_ = now + 1s;
    redraw_in_1s = true;
  }
  size_hint_ = SizeHint{*text, a->first, since};
  if (!hint_until_ || now >= *hint_until_) {
    hint_until_.reset();
    return std::nullopt;
  }
  return *text;
}

}  // namespace tarnwick::workspace
