// What only the shell can do for a script's call: open a terminal, type into terminals, list
// them, ask the user, show a notice, open an address.

#include <fmt/format.h>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/content/web/web_tab.hpp"
#include "terminal/store/store.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace bridge = extensions::bridge;
namespace effect = bridge::effect;
using nlohmann::json;

namespace {

constexpr const char* NO_TERMINAL =
    "no terminal to send to: open one first (tarnwick.terminal.open)";
constexpr const char* OWN_TERMINAL_ONLY =
    "a script run by itself (a trigger) types only into the terminal it runs for";
constexpr const char* ONLY_WEB = "only http and https addresses can be opened";

// The view is a plain pointer owned elsewhere, so a Located is meant for use at once, not for
// keeping across events.
struct Located {
  workspace::WorkspaceView* view = nullptr;
  workspace::ExtTerminal terminal;
};

std::optional<Located> find_terminal(const Shell& shell, const std::string& id) {
  for (auto* view : shell.all_workspaces()) {
    for (auto& t : view->extension_terminals()) {
      if (t.id == id) return Located{view, std::move(t)};
    }
  }
  return std::nullopt;
}

// Every protocol other than Telnet and Serial is reported as ssh, so a new one needs its own case
// to be told apart.
const char* proto_word(model::Proto p) {
  switch (p) {
    case model::Proto::Telnet: return "telnet";
    case model::Proto::Serial: return "serial";
    default: return "ssh";
  }
}

// The workspace an effect acts in: the run's own while it exists, else the active one of the
// most recently activated window.
workspace::WorkspaceView* effect_workspace(const Shell& shell,
                                           std::optional<std::uint64_t> workspace) {
  // An id whose workspace has closed is not an error: the search goes on with the windows.
  if (workspace) {
    if (auto* v = shell.workspace_by_id(*workspace)) return v;
  }
  std::optional<WindowId> win;
  if (!shell.front().empty()) {
    // Closed windows may still be listed here, so the first id that find still knows wins. If none
    // is left the result is null; the first window in the shell's list is used only when no
    // activation is recorded at all.
    for (auto id : shell.front()) {
      if (shell.find(id)) {
        win = id;
        break;
      }
    }
    if (!win) return nullptr;
  } else if (!shell.windows().empty()) {
    win = shell.windows().front().id;
  }
  if (!win) return nullptr;
  return shell.find(*win)->active_view();
}

// Compares by address. A null view gives no window, which lets a notice be shown without one.
std::optional<WindowId> window_holding(const Shell& shell, const workspace::WorkspaceView* view) {
  if (!view) return std::nullopt;
  for (const auto& w : shell.windows()) {
    for (const auto& open : w.workspaces) {
      if (open.view.get() == view) return w.id;
    }
  }
  return std::nullopt;
}

}  // namespace

json Shell::extension_terminals(const workspace::WorkspaceView* effect) const {
  json out = json::array();
  for (auto* view : all_workspaces()) {
    for (const auto& t : view->extension_terminals()) {
      json o = json::object();
      o["id"] = t.id;
      o["title"] = t.title;
      // Ids from TEMP_ID_BASE up belong to temporary connections, which scripts see as null, just
      // like a terminal with no connection. A saved connection 7 gives an object whose id is the
      // string "7".
      o["connection"] = t.connection && *t.connection < model::TEMP_ID_BASE
                            ? json{{"id", std::to_string(*t.connection)}, {"name", t.machine}}
                            : json(nullptr);
      o["protocol"] = proto_word(t.protocol);
      o["state"] = t.status;
      // A workspace may have a target terminal of its own, but only the one in the workspace the
      // effect acts in is marked, so scripts don't see several targets.
      o["target"] = view == effect && t.target;
      out.push_back(std::move(o));
    }
  }
  return out;
}

// Works in two passes: every id is found and checked first, and text is sent only when all have
// passed, so one bad id means no terminal receives anything. An empty result means success;
// otherwise it is the reason for the refusal.
std::optional<std::string> Shell::extension_send_to(const std::vector<std::string>& ids,
                                                    const std::string& text, bool run) {
  std::vector<Located> found;
  std::vector<std::string> seen;
  for (const auto& id : ids) {
    // A repeated id counts once: for t4, t4, t9 the text goes to t4 once and to t9 once.
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    auto at = find_terminal(*this, id);
    if (!at)
      return fmt::format(
          "no terminal {} (it closed, or it is on this computer, where extensions may not send): "
          "nothing was sent",
          id);
    if (at->terminal.status != "connected")
      return fmt::format("terminal {} is not connected: nothing was sent", id);
    found.push_back(std::move(*at));
  }
  for (auto& at : found) at.view->send_from_extension_to(at.terminal.tab, text, run);
  return std::nullopt;
}

// Tries the kinds of effect one after another. No value means the effect was carried out with
// nothing to report; otherwise the answer is an error, a value, or one that arrives later. The
// target workspace is settled once at the top and may be null, so each branch that uses it has to
// allow for that.
std::optional<bridge::Answer> Shell::script_effect(
    const config::extensions::Manifest& manifest, bridge::Effect effect,
    std::optional<std::uint64_t> workspace, WindowId win, bool automatic,
    const std::optional<ext_scripts::Source>& source) {
  auto* target = effect_workspace(*this, workspace);
  // Captures by reference, so it may only be called during this function and not be stored in a
  // callback.
  auto notice = [&](std::string body, std::optional<toast::Action> action) {
    toast::Notice n;
    n.icon = manifest.icon;
    n.title = manifest.name;
    n.body = std::move(body);
    n.action = std::move(action);
    n.window = window_holding(*this, target);
    toast::show(std::move(n));
  };

  if (auto* c = std::get_if<effect::Connect>(&effect)) {
    // With a workspace the open is queued there; without one the saved connection is looked up and
    // started from the window the call came with.
    if (target) {
      target->queue_open({workspace::WorkspaceView::PendingOpen::Connect{c->id}});
    } else if (const auto* saved = store().get(c->id)) {
      begin_connect(*saved, connect::Dest{}, win);
    }
    return std::nullopt;
  }
  if (auto* send = std::get_if<effect::Send>(&effect)) {
    if (automatic) {
      // Typing by itself goes only to the terminal its connect run was made for, never to the
      // one the user happens to work in.
      if (!source) return bridge::Answer::error(OWN_TERMINAL_ONLY);
      auto tab = source->tab.lock();
      // The id is built in the form "t" plus the tab's number, so tab 12 is "t12". If the tab is
      // gone the string stays empty.
      const std::string own = tab ? "t" + std::to_string(tab->id()) : std::string();
      if (send->to) {
        // One foreign id refuses the whole call: for tab 12, a list of t12 and t13 types nothing,
        // not even into t12.
        for (const auto& id : *send->to) {
          if (id != own) return bridge::Answer::error(OWN_TERMINAL_ONLY);
        }
      }
      // Needed even after the list check, since a call without a list skips it and an empty id
      // would match an empty own. The source must also still be live, not merely have a tab.
      if (!tab || !ext_scripts::live(*source)) return bridge::Answer::error(OWN_TERMINAL_ONLY);
      if (auto why = extension_send_to({own}, send->text, send->run))
        return bridge::Answer::error(*why);
      return std::nullopt;
    }
    // Named terminals may sit in any workspace, so this comes before the test for a target; only a
    // send without ids depends on the target workspace.
    if (send->to) {
      if (auto why = extension_send_to(*send->to, send->text, send->run))
        return bridge::Answer::error(*why);
      return std::nullopt;
    }
    if (!target) return bridge::Answer::error(NO_TERMINAL);
    if (auto sent = target->send_from_extension(send->text, send->run); !sent)
      return bridge::Answer::error(sent.error());
    return std::nullopt;
  }
  if (std::holds_alternative<effect::Terminals>(effect))
    return bridge::Answer::value(extension_terminals(target));
  if (auto* a = std::get_if<effect::Ask>(&effect)) {
    // The promise is split in two: the sender goes to the dialog, which settles it, and the script
    // gets the later half at once, so the shell doesn't wait for the user.
    auto p = bridge::promise("the question was closed");
    extension_ask_as(manifest, std::move(a->question), std::move(p.sender), automatic, win);
    return bridge::Answer::later(std::move(p.later));
  }
  if (auto* n = std::get_if<effect::Notify>(&effect)) {
    notice(n->text, std::nullopt);
    return std::nullopt;
  }
  // The last kind is taken without a test, so a new kind of effect must get its branch above this
  // line or std::get throws.
  auto& open = std::get<effect::OpenUrl>(effect);
  // Checked before the automatic case splits off, so a notice can't offer an address that a run
  // started by hand would be refused.
  if (!content::web::openable_from_extension(open.url)) return bridge::Answer::error(ONLY_WEB);
  const std::string url = content::web::normalize_url(open.url);
  if (automatic) {
    // A run nobody started by hand opens nothing by itself: the user sees where it leads
    // and chooses.
    auto weak = this->weak();
    toast::Action action;
    action.label = std::string(i18n::t(i18n::Key::restored_open));
    action.run = std::make_shared<std::function<void(std::uint64_t)>>(
        [url](std::uint64_t) { content::web::open_external(url); });
    // The notice shows the same normalized address that its button opens, so what the user reads
    // is where it leads.
    notice(url, std::move(action));
    return std::nullopt;
  }
  if (!target) return bridge::Answer::error("no workspace is open");
  // In a run started by hand the address is queued for the target workspace, whereas the notice's
  // button hands it to open_external.
  target->queue_open({workspace::WorkspaceView::PendingOpen::Web{std::nullopt, url}});
  return std::nullopt;
}

}  // namespace tarnwick::app
