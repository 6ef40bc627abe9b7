// Construction, tab contents, selection and closing.

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {
namespace {
// Counted up before use, so ids start at 1, and atomic so that views made on different threads get
// different ones.
std::atomic<std::uint64_t> next_view_id{0};
}

// Ensures that there is at least one page and that the active index is within the pages, whatever
// model comes in. The page must be added first, since size() - 1 on an empty list would wrap to a
// huge number and limit nothing.
WorkspaceView::WorkspaceView(model::Workspace model, Environment& env, TabFactory& factory)
    : id_(++next_view_id),
      model_(std::move(model)),
      env_(env),
      factory_(factory),
      look_(env.look()) {
  if (model_.pages.empty())
    model_.add_page(std::string(i18n::t(i18n::Key::layout_default_page)), model::empty_page());
  model_.active = std::min(model_.active, model_.pages.size() - 1);
}

WorkspaceView::~WorkspaceView() {
  *alive_ = false;
  // Subscriptions first: a content that reports while being dropped finds no handler.
  for (auto& [id, c] : contents_) c.subscription.reset();
}

std::unique_ptr<WorkspaceView> WorkspaceView::empty(model::Workspace model, Environment& env,
                                                    TabFactory& factory) {
  return std::make_unique<WorkspaceView>(std::move(model), env, factory);
}

// The tab is named by its content; without a title there, a terminal is "Shell 1" and other kinds
// take their base title.
std::unique_ptr<WorkspaceView> WorkspaceView::with_tab(model::Machine machine, model::TabKind kind,
                                                       content::ContentView content,
                                                       Environment& env, TabFactory& factory) {
  auto title = content.title();
  std::string tab_title =
      title ? *title
            : (kind == model::TabKind::Terminal ? std::string("Shell 1") : model::base_title(kind));
  // The name is copied out first because the machine is moved in the same call, where the order in
  // which arguments are evaluated is not fixed.
  std::string name = machine.name;
  return with_titled(std::move(name), std::move(machine), kind, std::move(tab_title),
                     std::move(content), env, factory);
}

std::unique_ptr<WorkspaceView> WorkspaceView::with_titled(
    std::string title, std::optional<model::Machine> machine, model::TabKind kind,
    std::string tab_title, content::ContentView content, Environment& env, TabFactory& factory) {
  auto view = empty(model::Workspace::single(std::move(title), std::move(machine), TabId{1}, kind,
                                             std::move(tab_title)),
                    env, factory);
  // The id must be the one given to Workspace::single above, as contents are matched to tabs by id
  // alone.
  view->add_boxed(TabId{1}, std::move(content));
  return view;
}

// Replays sample lines through loopback terminals: the last line becomes the prompt and those
// before it the history. Tabs without sample lines get no content.
std::unique_ptr<WorkspaceView> WorkspaceView::demo(const layout::Rect& bounds, Environment& env,
                                                   TabFactory& factory) {
  auto view = empty(model::Workspace::demo(bounds), env, factory);
  for (const auto& [id, tab] : view->model_.tabs) {
    auto* sample = std::get_if<model::Demo::Terminal>(&tab.demo.v);
    if (!sample || sample->lines.empty()) continue;
    std::string history;
    // Writing i + 1 < size stops before the last line. The history lines end in "\r\n" because a
    // terminal's line feed alone does not return to the first column.
    for (std::size_t i = 0; i + 1 < sample->lines.size(); ++i) {
      history += vt_line(sample->lines[i]) + "\r\n";
    }
    std::string prompt = vt_line(sample->lines.back());
    view->add_boxed(id,
                    content::ContentView(factory.loopback(std::move(prompt), std::move(history))));
  }
  return view;
}

// The counter goes up before the signal, so a handler that reads it sees the new value.
void WorkspaceView::notify() {
  ++changes_;
  changed_.send(0);
}

// Only stores the size; unlike set_mini it does not notify.
void WorkspaceView::set_viewport(float width, float height) {
  // A size that is not a number is no size: layouts would poison every pane with it.
  view_w_ = std::isfinite(width) ? std::max(width, 0.0f) : 0.0f;
  // The finite test has to come before the clamp, as std::max(NaN, 0) hands the NaN back.
  view_h_ = std::isfinite(height) ? std::max(height, 0.0f) : 0.0f;
}

void WorkspaceView::set_mini(std::optional<std::pair<float, float>> reserves) {
  if (reserves == mini_) return;
  mini_ = reserves;
  notify();
}

// The area left for panes, with its origin at its own corner rather than the viewport's. The rail
// flags count as 0 or 1, so both rails take 2 * RAIL_PX; in mini mode no chrome height is taken
// off.
layout::Rect WorkspaceView::page_area() const {
  float rails =
      RAIL_PX * (static_cast<float>(look_.left_rail) + static_cast<float>(look_.right_rail));
  float w = std::max(view_w_ - rails, 0.0f);
  float h = std::max(view_h_ - (mini_ ? 0.0f : CHROME_PX), 0.0f);
  return layout::Rect{0, 0, w, h};
}

// An empty content is ignored and leaves what the tab already has.
void WorkspaceView::add_boxed(TabId tab, content::ContentView content) {
  if (!content) return;
  if (contents_.contains(tab)) {
    // Never dropped silently: the old content's session is ended properly.
    log::info("workspace: tab {}: content replaced", tab.value);
    remove_content(tab);
  }
  // The handler captures this, so the subscription must not outlive the view. It is stored beside
  // its content, and remove_content and the destructor both reset it.
  auto sub = content.subscribe_for(
      tab, [this](TabId t, const content::ContentEvent& e) { content_event(t, e); });
  contents_[tab] = TabContent{std::move(content), std::move(sub)};
}

std::optional<MovedTab> WorkspaceView::add_tab(std::optional<model::Machine> machine,
                                               model::TabKind kind, content::ContentView content,
                                               Place place) {
  return place_tab(std::move(machine), kind, std::move(content), std::nullopt, std::nullopt,
                   std::move(place));
}

std::optional<MovedTab> WorkspaceView::add_titled(std::optional<model::Machine> machine,
                                                  model::TabKind kind, std::string title,
                                                  content::ContentView content, Place place) {
  return place_tab(std::move(machine), kind, std::move(content), std::move(title), std::nullopt,
                   std::move(place));
}

// Null for a tab without content. The pointer leads into contents_, so don't keep it across
// remove_content or a replacement of the tab's content.
const content::ContentView* WorkspaceView::content(TabId tab) const {
  auto it = contents_.find(tab);
  return it == contents_.end() ? nullptr : &it->second.content;
}

// The entry is taken out of the map and the subscription dropped before disconnecting, so events
// sent during the disconnect reach no handler and a lookup no longer finds the content.
void WorkspaceView::remove_content(TabId tab) {
  auto it = contents_.find(tab);
  if (it == contents_.end()) return;
  TabContent c = std::move(it->second);
  contents_.erase(it);
  c.subscription.reset();
  c.content.disconnect();
}

std::optional<model::Machine> WorkspaceView::machine_copy(TabId tab) const {
  auto it = model_.tabs.find(tab);
  if (it == model_.tabs.end()) return std::nullopt;
  if (auto* m = model_.machine_of(it->second)) return *m;
  return std::nullopt;
}

// Nullopt stands both for an unknown tab and for one whose machine index is not valid.
std::optional<std::size_t> WorkspaceView::machine_index_of(TabId tab) const {
  auto it = model_.tabs.find(tab);
  return it == model_.tabs.end() ? std::nullopt : model_.valid_index(it->second);
}

// Searches all pages, not just the visible one, so tabs on hidden pages are found too.
std::optional<std::size_t> WorkspaceView::page_holding(TabId tab) const {
  for (std::size_t i = 0; i < model_.pages.size(); ++i) {
    if (model_.pages[i].page.pane_of(tab)) return i;
  }
  return std::nullopt;
}

// Gives a copy of the tab, which stays usable after the model changes. Nullopt when there is no
// focus, the focused pane is not on the visible page, its active index is out of range, or the
// model does not know the tab.
std::optional<std::pair<TabId, model::Tab>> WorkspaceView::active_tab() const {
  if (!model_.focus) return std::nullopt;
  const auto* pane = model_.visible().pane(*model_.focus);
  if (!pane || pane->tabs.empty() || pane->active >= pane->tabs.size()) return std::nullopt;
  TabId id = pane->tabs[pane->active];
  auto it = model_.tabs.find(id);
  if (it == model_.tabs.end()) return std::nullopt;
  return std::pair{id, it->second};
}

bool WorkspaceView::focus_active() {
  auto a = active_tab();
  return a && focus_tab(a->first);
}

// Every focus a workspace gives goes through here. Whether the workspace is shown is asked, not
// read from its widgets: a page switch or a tab selection focuses before the widgets are shown.
bool WorkspaceView::focus_tab(TabId tab) {
  // A tab without content, or a workspace that may not take keys now, gets no focus and the result
  // is false.
  auto* c = content(tab);
  if (!c || !env_.takes_keys(id_)) return false;
  c->focus();
  return true;
}

// An index the page refuses changes nothing. A snippets pane takes the focus only when no pane has
// it; otherwise its tab is selected and the pane focused before keeps the keys.
void WorkspaceView::select_tab(PaneId pane, std::uint64_t index) {
  if (!model_.visible().select_tab(pane, index).ok()) return;
  if (!(shows_snippets(pane) && model_.focus)) model_.focus = pane;
  focus_active();
  notify();
}

// Appends the machine's short name: "Shell 1" on web1 becomes "Shell 1 · web1". A tab without a
// machine or short name shows its bare title.
std::optional<std::string> WorkspaceView::active_title() const {
  auto a = active_tab();
  if (!a) return std::nullopt;
  const std::string& title = a->second.title;
  auto* m = model_.machine_of(a->second);
  if (!m || m->short_name.empty()) return title;
  // A tab that names its machine itself ("Files · web1") is not told it twice.
  const std::string named = " \u00b7 " + m->short_name;
  if (title == m->short_name || title.ends_with(named)) return title;
  return title + named;
}

// Colours of machines that at least one tab uses, each once, in the order of the machine list:
// used machines of red, blue and red give red, blue.
std::vector<model::MachineColor> WorkspaceView::colors() const {
  std::vector<model::MachineColor> out;
  for (std::size_t i = 0; i < model_.machines.size(); ++i) {
    bool used = std::any_of(model_.tabs.begin(), model_.tabs.end(),
                            [&](const auto& t) { return model_.valid_index(t.second) == i; });
    auto c = model_.machines[i].color;
    if (used && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

void WorkspaceView::close_tab(TabId tab) {
  // The tab may sit on a page that is not shown (a close asked from a menu or by the shell
  // after a question): it is closed there, not ignored.
  auto page = page_holding(tab);
  if (!page) return;
  // Closing in the page comes first because it can fail; in that case the content and the model's
  // tab entry are still untouched.
  auto r = model_.pages[*page].page.close_tab(tab);
  if (!r) {
    log::warn("close tab: {}", r.error().display());
    return;
  }
  remove_content(tab);
  model_.tabs.erase(tab);
  if (last_terminal_ == tab) last_terminal_.reset();
  // The focus moves only if its pane went with the tab; a close on a hidden page leaves it alone.
  if (model_.focus && !model_.visible().pane(*model_.focus)) model_.focus = first_pane();
  // Sent once the tab is gone from page, contents and model, so a handler that looks it up finds
  // the close finished.
  emit_event(WorkspaceEvent::TabClosed{tab});
  notify();
}

// Closes at once or emits a question, one at most. Unsaved work goes before a live session, so a
// tab with both asks about saving. A live session without a known machine closes without a
// question.
void WorkspaceView::request_close_tab(TabId tab) {
  auto it = model_.tabs.find(tab);
  auto* c = content(tab);
  if (c && it != model_.tabs.end() && c->unsaved()) {
    emit_event(WorkspaceEvent::SaveBeforeClose{tab, it->second.title});
    return;
  }
  if (c && it != model_.tabs.end() && c->is_live()) {
    if (auto* m = model_.machine_of(it->second)) {
      // Reads "user@host", or the host alone for a serial line or an empty user.
      std::string address =
          !m->user.empty() && m->proto != model::Proto::Serial ? m->user + "@" + m->host : m->host;
      emit_event(
          WorkspaceEvent::CloseTab{tab, it->second.title, m->short_name, address, it->second.kind});
      return;
    }
  }
  close_tab(tab);
}

void WorkspaceView::apply_look() {
  // The view's own copy is renewed before contents and listeners are told, so that what they read
  // back from it is the new look.
  look_ = env_.look();
  for (auto& [id, c] : contents_) c.content.look_changed();
  notify();
}

// Only replaces the machine of a tab that already has a valid one; other tabs are left as they
// are, without a notification.
void WorkspaceView::set_tab_machine(TabId tab, model::Machine machine) {
  auto it = model_.tabs.find(tab);
  if (it == model_.tabs.end() || !model_.valid_index(it->second)) return;
  // The tab stores an index into the model's machines, not the machine itself.
  it->second.machine = model_.machine_index(machine);
  notify();
}

}  // namespace tarnwick::workspace
