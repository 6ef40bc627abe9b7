/*
 * Stands in for the contents, the tab factory and the environment around a workspace view, so that
 * tests run without real sessions. The fakes answer the view's queries from plain public members
 * and write what it asks of them into counters and lists: a test sets the answers first, lets the
 * view act, then reads the records. Bench joins the parts: it builds a view on its own FakeEnv and
 * FakeFactory, listens to its events and puts contents into it with add. The view goes on reading
 * the environment after it is built, so a test may change env later.
 */
#pragma once

// Contents that record what the workspace asks of them, and the outside a workspace needs.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "i18n/i18n.hpp"
#include "terminal/content/content.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace::testing {

using content::ContentEvent;
using content::SessionState;
using model::Machine;
using model::TabKind;

// Base of the other fake contents, which add the interface of their tab kind as a second base
// class. The counters start at zero and nothing here resets them, so tests compare totals since
// construction.
class FakeContent : public content::Content {
 public:
  // An unset own_title makes title() return nothing, and the view then names the tab itself, such
  // as "Shell 1". The detail is what reopen() hands back.
  std::optional<std::string> own_title, detail, addr;
  std::optional<SessionState> state;
  bool live = false, dirty = false;
  int focused = 0, disconnected = 0, menus_closed = 0, looks = 0;

  void focus() override { ++focused; }
  std::optional<SessionState> session_state() const override { return state; }
  bool is_live() const override { return live; }
  void disconnect() override { ++disconnected; }
  void look_changed() override { ++looks; }
  void menu_closed() override { ++menus_closed; }
  bool unsaved() const override { return dirty; }
  std::optional<std::string> title() const override { return own_title; }
  std::optional<std::string> address() const override { return addr; }
  std::optional<std::string> reopen() const override { return detail; }

  // Lets a test raise an event as if the content had done so; it goes to whichever workspace holds
  // the content at that moment.
  void fire(ContentEvent e) { report(std::move(e)); }
};

class FakeTerminal : public FakeContent, public TerminalTabApi {
 public:
  // These flags are not derived from the machine given to Bench::add: a tab on this computer still
  // says it is remote until the test sets them.
  bool local = false, remote = true, serial = false, hex = false;
  std::optional<std::string> profile, dir;
  config::TabStartup choice;
  bool skip = false;
  // Unset until start_in is called, which tells "never started" from "started in an empty folder
  // name".
  std::optional<std::string> started_in;
  std::vector<std::pair<std::string, bool>> sent;
  std::vector<Cmd> commands;
  bool command_answer = true;

  bool local_session() const override { return local; }
  bool remote_session() const override { return remote; }
  bool serial_session() const override { return serial; }
  std::optional<std::string> profile_id() const override { return profile; }
  config::TabStartup startup() const override { return choice; }
  void set_startup(config::TabStartup c) override { choice = std::move(c); }
  void set_skip_startup(bool s) override { skip = s; }
  void start_in(const std::string& folder) override { started_in = folder; }
  std::optional<std::string> cwd() const override { return dir; }
  // Keeps the text and the run flag in call order and reports success, whatever was sent.
  bool send_text(const std::string& text, bool run) override {
    sent.emplace_back(text, run);
    return true;
  }
  // The command is recorded even if command_answer is false, so a refused command still shows up
  // in the list.
  bool command(Cmd c) override {
    commands.push_back(c);
    return command_answer;
  }
  void send_break() override {}
  bool hex_view() const override { return hex; }
  void set_hex_view(bool on) override { hex = on; }
  std::optional<std::filesystem::path> log_path() const override { return std::nullopt; }
  void stop_log() override {}
};

// Answers from the plan it was built with. Nothing is copied out of the plan, so a test that edits
// it changes the answers at once.
class FakeRestored : public FakeContent, public RestoredTabApi {
 public:
  RestoredPlan plan;
  bool skip = false;
  explicit FakeRestored(RestoredPlan s) : plan(std::move(s)) {}
  TabKind kind() const override { return plan.kind; }
  std::optional<std::string> detail() const override { return plan.detail; }
  std::optional<config::SavedMachine> saved_machine() const override { return plan.machine; }
  config::TabStartup startup() const override { return plan.startup; }
  std::optional<std::string> dir() const override { return plan.dir; }
  bool skip_startup() const override { return skip; }
  // Both parts are replaced together: passing no summary clears the one the plan had.
  void set_startup(config::TabStartup c, std::optional<std::string> summary) override {
    plan.startup = std::move(c);
    plan.summary = std::move(summary);
  }
  // Overrides the base again because the detail lives in the plan here; the inherited detail
  // member stays unset.
  std::optional<std::string> reopen() const override { return plan.detail; }
};

class FakeFiles : public FakeContent, public FilesTabApi {
 public:
  // Explicit navigation and following a terminal's folder are kept apart, so a test can tell which
  // of the two the view asked for.
  std::vector<std::string> navigated, followed;
  int follow_refreshes = 0;
  std::vector<std::string> remote;
  void navigate(const std::string& f) override { navigated.push_back(f); }
  void terminal_dir_changed(const std::string& f) override { followed.push_back(f); }
  void refresh_follow() override { ++follow_refreshes; }
  // Keeps the folder alone; the machine is not recorded.
  void remote_changed(const model::Machine&, const std::string& f) override { remote.push_back(f); }
};

class FakeSnippets : public FakeContent, public SnippetsTabApi {
 public:
  // One entry per call, in order, so the last one is the target now in force.
  std::vector<std::pair<std::optional<std::string>, bool>> targets;
  void set_target(std::optional<std::string> label, bool live) override {
    targets.emplace_back(std::move(label), live);
  }
};

class FakeEditor : public FakeContent, public FileTabApi {
 public:
  std::optional<std::uint64_t> conn;
  std::string path;
  std::optional<std::uint64_t> connection() const override { return conn; }
  std::string remote_path() const override { return path; }
};

class FakeFactory : public TabFactory {
 public:
  // Shared with the view, so a test can inspect a content the view made through the factory. The
  // newest is at the back.
  std::vector<std::shared_ptr<FakeContent>> webs;
  std::vector<std::shared_ptr<FakeSnippets>> snippet_tabs;
  std::vector<std::shared_ptr<FakeTerminal>> loopbacks;
  std::vector<std::shared_ptr<FakeRestored>> placeholders;

  std::shared_ptr<content::Content> web(std::optional<std::string> url) override {
    auto w = std::make_shared<FakeContent>();
    // Stored as the detail, so reopen() gives back the address the tab was made with.
    w->detail = url;
    webs.push_back(w);
    return w;
  }
  std::shared_ptr<content::Content> snippets() override {
    auto s = std::make_shared<FakeSnippets>();
    snippet_tabs.push_back(s);
    return s;
  }
  std::shared_ptr<content::Content> loopback(std::string prompt, std::string history) override {
    auto t = std::make_shared<FakeTerminal>();
    // Puts both arguments where a test can read them, history first: prompt "p" and history "h"
    // give the title "h|p".
    t->own_title = history + "|" + prompt;
    loopbacks.push_back(t);
    return t;
  }
  std::shared_ptr<content::Content> restored(RestoredPlan plan) override {
    auto r = std::make_shared<FakeRestored>(std::move(plan));
    placeholders.push_back(r);
    return r;
  }
};

class FakeEnv : public Environment {
 public:
  // Changes to this reach a view that already exists through its apply_look().
  LookState state{rail::rails(config::settings::Rail{}, {}), true, true};
  std::vector<Profile> profiles;
  std::optional<std::string> default_id;
  std::vector<WindowTitle> windows;

  LookState look() const override { return state; }
  std::vector<Profile> offered_profiles() const override { return profiles; }
  std::optional<Profile> default_profile() const override { return find_profile(default_id); }
  // With an id, finds that profile; without one, the default. An unknown id gives nothing rather
  // than falling back to the default. With default_id "zsh", no id and "zsh" find the same
  // profile.
  std::optional<Profile> find_profile(const std::optional<std::string>& id) const override {
    for (const auto& p : profiles) {
      // The check of default_id keeps an empty optional from being dereferenced when neither id is
      // set.
      if (id ? p.id == *id : (default_id && p.id == *default_id)) return p;
    }
    return std::nullopt;
  }
  std::vector<WindowTitle> window_titles() const override { return windows; }
};

// A machine of a saved connection.
inline Machine saved(std::uint64_t id, std::string host, model::Proto proto = model::Proto::Ssh,
                     std::string user = "root", std::string way = "") {
  Machine m;
  m.id = id;
  // The name follows from the id alone, so saved(3, ...) is "srv-3", which menu and title tests
  // rely on. Two records with the same id share it unless the test renames one.
  m.name = "srv-" + std::to_string(id);
  m.short_name = m.name;
  m.user = std::move(user);
  m.host = std::move(host);
  m.port = proto == model::Proto::Serial ? 0 : 22;
  m.proto = proto;
  m.way = std::move(way);
  m.color = model::MachineColor::Blue;
  return m;
}

// Holds a workspace with its outside and records every event it sends.
struct Bench {
  // Declared before the view, and so destroyed after it, because the view keeps using both.
  FakeEnv env;
  FakeFactory factory;
  std::unique_ptr<WorkspaceView> view;
  std::vector<WorkspaceEvent> events;
  // Declared last so that it goes first: the callback writes to events and must be gone before
  // they are.
  content::Subscription sub;

  Bench() {
    // Set before the view exists, since tests compare labels and titles with English text.
    i18n::set_locale(i18n::Locale::english());
    reset(WorkspaceView::empty(model::Workspace{}, env, factory));
  }
  void reset(std::unique_ptr<WorkspaceView> v) {
    // The old subscription ends before its view is replaced. Events already recorded stay in the
    // list.
    sub.reset();
    view = std::move(v);
    // Sized before subscribing, so an event sent because of the size would not be recorded.
    view->set_viewport(1600 + 90, 900 + 106);
    sub = view->subscribe([this](const WorkspaceEvent& e) { events.push_back(e); });
  }
  // Copies the events of one type in the order sent and removes none, so each call counts from the
  // start of the bench.
  template <class T>
  std::vector<T> of() const {
    std::vector<T> out;
    for (const auto& e : events) {
      if (auto* x = e.get<T>()) out.push_back(*x);
    }
    return out;
  }
  // A new tab at the end of the focused pane (or the first pane).
  TabId add(std::shared_ptr<FakeContent> c, std::optional<Machine> m = std::nullopt,
            TabKind kind = TabKind::Terminal, std::optional<Place> place = std::nullopt) {
    // The returned id is read from the issue counter, so this suits places where a new tab is
    // made. Tests that replace a tab, which keeps its id, call add_tab directly.
    auto before = view->model().issued;
    if (!place) {
      auto pane = view->model().focus ? view->model().focus : view->first_pane();
      place = Place::pane(view->model().pages[view->model().active].id, *pane);
    }
    auto refused = view->add_tab(std::move(m), kind, content::ContentView(std::move(c)), *place);
    EXPECT_FALSE(refused.has_value());
    EXPECT_GT(view->model().issued, before);
    return TabId{view->model().issued};
  }
};

}  // namespace tarnwick::workspace::testing
