// The terminal that snippets and extensions send to, and the terminals extensions may see.

#include <algorithm>

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

using model::TabKind;

namespace {
// Chooses the terminal that text is sent to and delivers it for snippets and for extensions. The
// active tab wins if it is a terminal; otherwise the remembered last terminal is used while it
// still exists. Extension sends pass an extra check that refuses local machines and local
// sessions, and the list given to extensions leaves those out by the same tests. The remaining
// methods place the snippets tab and pass the target to its panels.
constexpr const char* NO_TERMINAL =
    "no terminal to send to: open one first (tarnwick.terminal.open)";
constexpr const char* LOCAL_TERMINAL =
    "the terminal in use is on this computer: extensions may only send to a server's terminals";
}  // namespace

std::optional<TabId> WorkspaceView::snippet_target() const {
  if (auto a = active_tab(); a && a->second.kind == TabKind::Terminal) return a->first;
  if (last_terminal_) {
    // The remembered id can outlive its tab, so it is looked up again before use.
    auto it = model_.tabs.find(*last_terminal_);
    if (it != model_.tabs.end() && it->second.kind == TabKind::Terminal) return last_terminal_;
  }
  return std::nullopt;
}

bool WorkspaceView::send_to_terminal(const std::string& text, bool run) {
  auto target = snippet_target();
  if (!target) return false;
  auto term = content_of<TerminalTabApi>(*target);
  if (!term) return false;
  // A session that has ended takes nothing; saying it was sent would be a lie.
  if (auto state = content(*target)->session_state(); state && content::ended(*state)) return false;
  if (!term->send_text(text, run)) return false;
  // Focus moves to the terminal after a successful send, so a refused one leaves it where it was.
  focus_request_ = target;
  notify();
  return true;
}

namespace {

// The checks every send from an extension passes: a server's terminal, not a local program.
const char* extension_refusal(const model::Workspace& w, TabId tab,
                              const std::shared_ptr<TerminalTabApi>& term) {
  auto it = w.tabs.find(tab);
  const model::Machine* m = it == w.tabs.end() ? nullptr : w.machine_of(it->second);
  // A tab that is gone from the model has no machine and is refused in the same way as a local
  // one.
  if (!m || m->local) return LOCAL_TERMINAL;
  // A terminal can run a local session although its tab belongs to a server, so the machine test
  // alone is not enough.
  if (term && term->local_session()) return LOCAL_TERMINAL;
  return nullptr;
}

}  // namespace

content::SendOutcome WorkspaceView::send_from_extension(const std::string& text, bool run) {
  auto target = snippet_target();
  if (!target) return base::err(std::string(NO_TERMINAL));
  if (auto* why = extension_refusal(model_, *target, content_of<TerminalTabApi>(*target))) {
    return base::err(std::string(why));
  }
  // Chooses the target again by the same rule. A false result, an ended session included, comes
  // back as NO_TERMINAL.
  if (!send_to_terminal(text, run)) return base::err(std::string(NO_TERMINAL));
  return base::Ok{};
}

// Sends to a named tab without moving focus or notifying, unlike the send to the current target.
bool WorkspaceView::send_from_extension_to(TabId tab, const std::string& text, bool run) {
  auto term = content_of<TerminalTabApi>(tab);
  if (!term) return false;
  // The shell found the tab in an earlier list; the tab may have changed since.
  if (extension_refusal(model_, tab, term)) return false;
  if (auto state = content(tab)->session_state(); state && content::ended(*state)) return false;
  return term->send_text(text, run);
}

std::vector<ExtTerminal> WorkspaceView::extension_terminals() const {
  auto s = snippet_target();
  std::vector<ExtTerminal> out;
  for (const auto& [id, tab] : model_.tabs) {
    if (tab.kind != TabKind::Terminal) continue;
    auto* m = model_.machine_of(tab);
    if (!m || m->local) continue;
    auto term = content_of<TerminalTabApi>(id);
    if (!term || term->local_session()) continue;
    // Stays "closed" for a terminal without a remote session or with one that is neither connected
    // nor live.
    std::string status = "closed";
    if (term->remote_session()) {
      auto state = content(id)->session_state();
      if (state && content::connected(*state)) {
        status = "connected";
      } else if (state && content::is_live(*state)) {
        status = "connecting";
      }
    }
    // s == id marks the current snippet target; with no target it is false for every entry.
    out.push_back(ExtTerminal{m->id, "t" + std::to_string(content(id)->id()), tab.title, m->name,
                              status, id, s == id, m->proto});
  }
  // Orders the list by the tab field, so it does not depend on how the model's container iterates.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.tab < b.tab; });
  return out;
}

void WorkspaceView::new_snippets(Place place) {
  auto tab = factory_.snippets();
  snippet_label_.reset();
  if (auto refused = place_tab(std::nullopt, TabKind::Snippets, content::ContentView(tab),
                               std::nullopt, std::nullopt, std::move(place))) {
    // When the tab could not be placed its content comes back, and is disconnected here because no
    // tab will hold it.
    refused->content.disconnect();
  }
}

bool WorkspaceView::shows_snippets(PaneId pane) const {
  const auto* p = model_.visible().pane(pane);
  // The active index is checked against the list before it is used, so an empty pane answers
  // false.
  if (!p || p->tabs.empty() || p->active >= p->tabs.size()) return false;
  auto it = model_.tabs.find(p->tabs[p->active]);
  return it != model_.tabs.end() && it->second.kind == TabKind::Snippets;
}

void WorkspaceView::sync_snippets(std::optional<std::string> label, bool live) {
  for (auto& s : snippet_panels()) s->set_target(label, live);
}

}  // namespace tarnwick::workspace
