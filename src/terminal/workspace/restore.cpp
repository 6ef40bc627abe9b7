// The workspace as a restore record, and back. Restoring never fails: what does not fit is
// dropped or repaired, and every tab comes back as a placeholder until it is started.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "i18n/i18n.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

using config::SavedContent;
using config::SavedMachine;
using config::SavedNode;
using config::SavedTab;
using model::TabKind;

namespace restore {

std::vector<TabId> all_tabs(const layout::Shape& shape) {
  std::vector<TabId> out;
  std::vector<const layout::Shape*> stack{&shape};
  while (!stack.empty()) {
    const auto* s = stack.back();
    stack.pop_back();
    if (auto* p = std::get_if<layout::ShapePane>(&s->v)) {
      out.insert(out.end(), p->tabs.begin(), p->tabs.end());
    } else {
      const auto& children = std::get<layout::ShapeSplit>(s->v).children;
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&it->second);
    }
  }
  return out;
}

namespace {

using i18n::Key;
using i18n::Locale;

// The record keeps names as they were shown, and older runs read it too, so a name the program
// made is known again by its text: the message of one of `keys` in any language of the
// catalogues. It then reads as that message does now.
std::optional<std::string> known(std::string_view text, std::initializer_list<Key> keys) {
  for (std::size_t l = 0; l < Locale::count; ++l) {
    const Locale in(static_cast<Locale::Id>(l));
    for (Key k : keys)
      if (i18n::t_in(in, k) == text) return std::string(i18n::t(k));
  }
  return std::nullopt;
}

// The digits that end `text`, as the program numbers what it names; empty when none do.
std::string_view trailing_number(std::string_view text) {
  std::size_t from = text.size();
  while (from > 0 && text[from - 1] >= '0' && text[from - 1] <= '9') --from;
  return text.substr(from);
}

// A numbered message ("Layout { $n }") in any language of the catalogues.
std::optional<std::string> known_numbered(std::string_view text, Key key) {
  const std::string_view n = trailing_number(text);
  if (n.empty()) return std::nullopt;
  for (std::size_t l = 0; l < Locale::count; ++l) {
    const Locale in(static_cast<Locale::Id>(l));
    if (i18n::tf_in(in, key, {{"n", n}}) == text) return i18n::tf(key, {{"n", n}});
  }
  return std::nullopt;
}

constexpr std::string_view kDot = " \u00b7 ";

// A tab named after its kind, or after its kind and a number when the name was taken.
std::optional<std::string> known_kind(std::string_view text) {
  static constexpr std::initializer_list<Key> kinds = {Key::files_tab,  Key::snippets_tab,
                                                       Key::tunnel_tab, Key::sysinfo_tab,
                                                       Key::web_tab,    Key::ext_tab};
  if (auto whole = known(text, kinds)) return whole;
  const std::string_view n = trailing_number(text);
  if (n.empty() || n.size() + 1 >= text.size() || text[text.size() - n.size() - 1] != ' ')
    return std::nullopt;
  if (auto base = known(text.substr(0, text.size() - n.size() - 1), kinds))
    return *base + " " + std::string(n);
  return std::nullopt;
}

// A tab named as known_kind says, or so and after its machine ("Files · box"): the machine's
// name stays as it was, unless it too is one the program gave.
std::optional<std::string> known_tab(std::string_view text) {
  const std::size_t at = text.find(kDot);
  if (at == std::string_view::npos) return known_kind(text);
  auto kind = known_kind(text.substr(0, at));
  if (!kind) return std::nullopt;
  const std::string_view machine = text.substr(at + kDot.size());
  return *kind + std::string(kDot) +
         known(machine, {Key::local_machine}).value_or(std::string(machine));
}

}  // namespace

// A page saved nameless is named as a new one is; a name the program gave follows this run's
// language.
std::string page_name(const std::string& saved) {
  if (saved.find_first_not_of(" \t\r\n\f\v") == std::string::npos) {
    return std::string(i18n::t(i18n::Key::layout_default_page));
  }
  if (auto now = known(saved, {Key::layout_default_page})) return *now;
  if (auto now = known_numbered(saved, Key::layout_page_n)) return *now;
  return saved;
}

// The names of a restored tab and workspace, as page_name is for a page: a name the program
// gave follows this run's language, whichever language the run that saved it spoke; a name the
// user gave stays.
std::string tab_title(const std::string& saved) { return known_tab(saved).value_or(saved); }

std::string workspace_name(const std::string& saved) {
  // A workspace made of a moved tab was named "{tab} · {machine}": each part on its own.
  static constexpr std::string_view dot = kDot;
  std::string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = saved.find(dot, from);
    const std::string_view part = std::string_view(saved).substr(
        from, at == std::string::npos ? std::string::npos : at - from);
    auto now = known(part, {Key::local_machine, Key::editor_window});
    if (!now) now = known_tab(part);
    out += now ? *now : std::string(part);
    if (at == std::string::npos) return out;
    out += dot;
    from = at + dot.size();
  }
}

}  // namespace restore

namespace {

bool is_local(const std::optional<SavedMachine>& m) {
  return m && std::holds_alternative<SavedMachine::Local>(m->kind);
}

bool same_record(const SavedMachine& a, const SavedMachine& b) {
  if (a.kind.index() != b.kind.index()) return false;
  if (auto* s = std::get_if<SavedMachine::Saved>(&a.kind)) {
    auto* t = std::get_if<SavedMachine::Saved>(&b.kind);
    return s->id == t->id && s->name == t->name;
  }
  if (auto* d = std::get_if<SavedMachine::Direct>(&a.kind)) {
    return d->text == std::get<SavedMachine::Direct>(b.kind).text;
  }
  return true;
}

}  // namespace

config::SavedWorkspace WorkspaceView::snapshot(const MachineMapper& mapper) const {
  config::SavedWorkspace out;
  out.name = model_.title;

  auto record = [&](TabId id) -> std::optional<SavedTab> {
    auto it = model_.tabs.find(id);
    auto* c = content(id);
    if (it == model_.tabs.end() || !c) return std::nullopt;
    const model::Tab& tab = it->second;
    std::optional<SavedMachine> saved;
    if (auto p = content_of<RestoredTabApi>(id)) {
      // A placeholder keeps the record it came from, also for a saved connection deleted since
      // or a typed address the run no longer knows: the tab would be lost otherwise.
      saved = p->saved_machine();
    } else if (tab.machine) {
      auto* m = model_.machine_of(tab);
      if (!m) return std::nullopt;
      saved = mapper(*m);
      if (!saved) return std::nullopt;
    }
    auto detail = c->reopen();
    SavedContent content;
    switch (tab.kind) {
      case TabKind::Terminal: {
        bool local = is_local(saved);
        auto [startup, dir] = saved_startup(id, local);
        content.kind = SavedContent::Terminal{local ? detail : std::nullopt, startup, dir};
        break;
      }
      case TabKind::Files: content.kind = SavedContent::Files{detail}; break;
      case TabKind::Tunnels: content.kind = SavedContent::Tunnels{}; break;
      case TabKind::Info: content.kind = SavedContent::Sysinfo{}; break;
      case TabKind::Snippets: content.kind = SavedContent::Snippets{}; break;
      case TabKind::Web: content.kind = SavedContent::Web{detail}; break;
      case TabKind::Extension:
        if (!detail) return std::nullopt;
        content.kind = SavedContent::Extension{*detail};
        break;
      case TabKind::Editor:
      case TabKind::Image: return std::nullopt;
    }
    SavedTab t;
    t.title = tab.title;
    t.content = std::move(content);
    if (saved) {
      auto found = std::find_if(out.machines.begin(), out.machines.end(),
                                [&](const SavedMachine& m) { return same_record(m, *saved); });
      t.machine = static_cast<std::uint64_t>(found - out.machines.begin());
      if (found == out.machines.end()) out.machines.push_back(*saved);
    }
    return t;
  };

  // Shapes of valid pages are shallow (the layout engine bounds their depth).
  std::function<SavedNode(const layout::Shape&)> node = [&](const layout::Shape& s) -> SavedNode {
    if (auto* p = std::get_if<layout::ShapePane>(&s.v)) {
      SavedNode::Pane pane;
      for (std::size_t i = 0; i < p->tabs.size(); ++i) {
        auto t = record(p->tabs[i]);
        if (!t) continue;
        if (i == p->active) pane.active = pane.tabs.size();
        pane.tabs.push_back(std::move(*t));
      }
      return SavedNode{std::move(pane)};
    }
    const auto& split = std::get<layout::ShapeSplit>(s.v);
    SavedNode::Split out_split;
    out_split.axis =
        split.axis == layout::Axis::Row ? config::SavedAxis::Row : config::SavedAxis::Column;
    for (const auto& [w, child] : split.children) {
      out_split.weights.push_back(w);
      out_split.children.push_back(node(child));
    }
    return SavedNode{std::move(out_split)};
  };

  for (const auto& page : model_.pages) {
    out.pages.push_back(config::SavedPage{page.name, node(page.page.shape())});
  }
  out.active_page = model_.active;
  auto panes = model_.visible().panes();
  for (std::size_t i = 0; i < panes.size(); ++i) {
    if (model_.focus == panes[i]->id) out.active_pane = i;
  }
  return out;
}

namespace {

struct RestoreContext {
  const std::vector<MachineNow>& now;
  Environment& env;
  TabFactory& factory;
  model::Workspace& model;
  std::map<TabId, std::shared_ptr<content::Content>> placeholders;
  std::uint64_t restored = 0;
  std::uint64_t focus_page = 0, focus_pane = 0, page = 0;
  std::vector<TabId> focus_tabs;
};

std::optional<TabKind> kind_of(const SavedContent& c) {
  switch (c.kind.index()) {
    case 0: return TabKind::Terminal;
    case 1: return TabKind::Files;
    case 2: return TabKind::Tunnels;
    case 3: return TabKind::Info;
    case 4: return TabKind::Snippets;
    case 5: return TabKind::Web;
    case 6: return TabKind::Extension;
  }
  return std::nullopt;
}

bool needs_machine(TabKind k) {
  return k == TabKind::Terminal || k == TabKind::Files || k == TabKind::Tunnels ||
         k == TabKind::Info;
}

std::string machine_label(const model::Machine& m) {
  if (m.local || m.host.empty()) return m.name;
  if (m.proto == model::Proto::Serial) return m.host;
  return m.address();
}

std::optional<TabId> restore_tab(const SavedTab& saved, const std::vector<SavedMachine>& records,
                                 RestoreContext& ctx) {
  auto kind = kind_of(saved.content);
  if (!kind) return std::nullopt;
  std::optional<std::size_t> index;
  if (saved.machine && *saved.machine < ctx.now.size())
    index = static_cast<std::size_t>(*saved.machine);
  if (needs_machine(*kind) != index.has_value()) return std::nullopt;

  TabId id{++ctx.restored};
  const std::string title = restore::tab_title(saved.title);
  ctx.model.tabs[id] = model::Tab{index, title, model::Demo{}, *kind};

  RestoredPlan plan;
  plan.kind = *kind;
  if (index && *index < records.size()) plan.machine = records[*index];
  const MachineNow* now = index ? &ctx.now[*index] : nullptr;
  plan.label = now ? machine_label(now->machine) : title;
  if (now) {
    plan.missing = now->missing;
    if (!now->machine.local && now->machine.host.empty()) plan.address = now->machine.name;
  }
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, SavedContent::Terminal>) {
          bool local = now && now->machine.local;
          std::optional<Profile> profile;
          if (local) {
            plan.detail = c.profile;
            profile = ctx.env.find_profile(c.profile);
            if (c.profile) {
              plan.label = profile ? profile->name : plan.label + " \u00b7 " + *c.profile;
            }
            if (profile) plan.address = profile->command;
          }
          plan.dir = c.dir;
          plan.startup = c.startup;
          std::string fallback =
              local ? (profile ? profile->startup : std::string()) : (now ? now->startup : "");
          plan.summary = summary_of(c.startup, fallback);
        } else if constexpr (std::is_same_v<T, SavedContent::Files>) {
          plan.detail = c.path;
        } else if constexpr (std::is_same_v<T, SavedContent::Web>) {
          plan.detail = c.url;
        } else if constexpr (std::is_same_v<T, SavedContent::Extension>) {
          plan.detail = c.id;
        }
      },
      saved.content.kind);
  ctx.placeholders[id] = ctx.factory.restored(std::move(plan));
  return id;
}

// Gathers every tab below a node without recursion, for records nested deeper than any page
// can be: such a subtree comes back as one pane.
std::vector<const SavedTab*> flatten(const SavedNode& node) {
  std::vector<const SavedTab*> out;
  std::vector<const SavedNode*> stack{&node};
  while (!stack.empty()) {
    const auto* n = stack.back();
    stack.pop_back();
    if (auto* p = std::get_if<SavedNode::Pane>(&n->kind)) {
      for (const auto& t : p->tabs) out.push_back(&t);
    } else {
      const auto& children = std::get<SavedNode::Split>(n->kind).children;
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&*it);
    }
  }
  return out;
}

layout::Shape restore_pane(const std::vector<const SavedTab*>& tabs, std::uint64_t active,
                           const std::vector<SavedMachine>& records, RestoreContext& ctx,
                           std::uint64_t& counter) {
  std::uint64_t mine = counter++;
  bool focused = ctx.page == ctx.focus_page && mine == ctx.focus_pane;
  layout::ShapePane pane;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    auto id = restore_tab(*tabs[i], records, ctx);
    if (!id) continue;
    if (i == active) pane.active = pane.tabs.size();
    pane.tabs.push_back(*id);
    if (focused) ctx.focus_tabs.push_back(*id);
  }
  return layout::Shape(std::move(pane));
}

layout::Shape shape_of(const SavedNode& node, std::uint64_t& counter,
                       const std::vector<SavedMachine>& records, RestoreContext& ctx,
                       unsigned depth) {
  if (auto* p = std::get_if<SavedNode::Pane>(&node.kind)) {
    std::vector<const SavedTab*> tabs;
    for (const auto& t : p->tabs) tabs.push_back(&t);
    return restore_pane(tabs, p->active, records, ctx, counter);
  }
  if (depth >= layout::MAX_DEPTH) return restore_pane(flatten(node), 0, records, ctx, counter);
  const auto& split = std::get<SavedNode::Split>(node.kind);
  layout::ShapeSplit out;
  out.axis = split.axis == config::SavedAxis::Row ? layout::Axis::Row : layout::Axis::Column;
  for (std::size_t i = 0; i < split.children.size(); ++i) {
    float w = i < split.weights.size() ? split.weights[i] : std::numeric_limits<float>::quiet_NaN();
    // A weight that is no finite number makes the whole split equal shares again.
    if (!std::isfinite(w)) w = std::numeric_limits<float>::quiet_NaN();
    out.children.emplace_back(w, shape_of(split.children[i], counter, records, ctx, depth + 1));
  }
  return layout::Shape(std::move(out));
}

}  // namespace

std::unique_ptr<WorkspaceView> WorkspaceView::restored(const config::SavedWorkspace& saved,
                                                       const std::vector<MachineNow>& now,
                                                       Environment& env, TabFactory& factory) {
  model::Workspace w;
  for (const auto& m : now) w.machines.push_back(m.machine);
  w.title = restore::workspace_name(saved.name);
  RestoreContext ctx{now, env, factory, w, {}, 0, saved.active_page, saved.active_pane, 0, {}};

  for (std::size_t pi = 0; pi < saved.pages.size(); ++pi) {
    ctx.page = pi;
    std::uint64_t counter = 0;
    auto shape = shape_of(saved.pages[pi].root, counter, saved.machines, ctx, 0);
    auto page = layout::Page::from_shape(shape);
    if (!page) {
      auto tabs = restore::all_tabs(shape);
      page = layout::Page::from_shape(layout::Shape(layout::ShapePane{tabs, 0}));
      if (!page) {
        // Nothing usable: the page comes back empty, and its tabs go with the failed tree.
        for (TabId t : tabs) {
          w.tabs.erase(t);
          ctx.placeholders.erase(t);
        }
        page = model::empty_page();
      }
    }
    w.add_page(restore::page_name(saved.pages[pi].name), std::move(*page));
  }
  if (w.pages.empty())
    w.add_page(std::string(i18n::t(i18n::Key::layout_default_page)), model::empty_page());
  w.active = std::min<std::size_t>(saved.active_page, w.pages.size() - 1);
  w.issued = ctx.restored;
  for (TabId t : ctx.focus_tabs) {
    if (auto pane = w.visible().pane_of(t)) {
      w.focus = pane;
      break;
    }
  }
  if (!w.focus) {
    auto panes = w.visible().panes();
    if (!panes.empty()) w.focus = panes.front()->id;
  }

  auto view = empty(std::move(w), env, factory);
  for (auto& [id, placeholder] : ctx.placeholders) {
    view->add_boxed(id, content::ContentView(placeholder));
    auto kind = view->model_.tabs.at(id).kind;
    if (kind == TabKind::Snippets || kind == TabKind::Extension) {
      view->pending_.push_back(PendingOpen{PendingOpen::Reopen{id}});
    }
  }
  if (view->model_.focus && view->shows_snippets(*view->model_.focus)) {
    if (auto p = view->first_pane()) view->model_.focus = p;
  }
  return view;
}

}  // namespace tarnwick::workspace
