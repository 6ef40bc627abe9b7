#include "terminal/app/shell.hpp"

#include <time.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "script/engine.hpp"
#include "session/session_log.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/assets.hpp"
#include "terminal/app/compositor.hpp"
#include "terminal/app/flows/quick_connect.hpp"
#include "terminal/app/snippets_maker.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/content/snippets/library.hpp"
#include "terminal/content/web/web_tab.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/model/machine.hpp"
#include "terminal/rail/rail.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/workspace/workspace_view.hpp"
#include "terminal/workspace/workspace_widget.hpp"

namespace tarnwick::app {

namespace {

std::chrono::nanoseconds read_clock(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

std::shared_ptr<Shell>& global() {
  static std::shared_ptr<Shell> shell;
  return shell;
}

}  // namespace

WakeClocks WakeClocks::system() {
  return {[] { return read_clock(CLOCK_BOOTTIME); }, [] { return read_clock(CLOCK_MONOTONIC); }};
}

Backdrop backdrop_for(config::settings::Material material, bool blur_ok, bool transparency_ok) {
  using config::settings::Material;
  switch (material) {
    case Material::Opaque: return Backdrop::Opaque;
    // Where nothing blurs, acrylic steps down to plain see-through rather than to nothing.
    case Material::Acrylic:
      if (blur_ok) return Backdrop::Blurred;
      return transparency_ok ? Backdrop::Transparent : Backdrop::Opaque;
    case Material::Transparent:
      if (transparency_ok) return Backdrop::Transparent;
      return blur_ok ? Backdrop::Blurred : Backdrop::Opaque;
  }
  return Backdrop::Opaque;
}

// ---- what workspaces read of the application ----

class Shell::Env : public workspace::Environment {
 public:
  explicit Env(Shell& shell) : shell_(shell) {}
  workspace::LookState look() const override {
    const auto& rail = shell_.settings().rail;
    workspace::LookState s;
    std::vector<rail::Manifest> turned_on;
    for (const auto& [m, granted] : shell_.extensions().enabled(shell_.settings()))
      turned_on.push_back({m.id, m.name, m.icon, m.entry.has_value(), m.script.has_value()});
    s.rails = rail::rails(rail, turned_on);
    s.left_rail = s.rails.show_left;
    s.right_rail = s.rails.show_right;
    return s;
  }
  std::vector<workspace::WindowTitle> window_titles() const override {
    return shell_.window_titles();
  }
  bool takes_keys(std::uint64_t workspace) const override { return shell_.takes_keys(workspace); }
  std::vector<workspace::Profile> offered_profiles() const override {
    return shell_.services().offered_profiles(shell_);
  }
  std::optional<workspace::Profile> default_profile() const override {
    return find_profile(std::nullopt);
  }
  std::optional<workspace::Profile> find_profile(
      const std::optional<std::string>& id) const override {
    return shell_.services().find_profile(shell_, id);
  }

 private:
  Shell& shell_;
};

// Until the tab kinds behind them exist, the contents a workspace makes itself are blank tabs;
// snippets tabs are real.
class Shell::NoTabs : public workspace::TabFactory {
 public:
  explicit NoTabs(Shell& shell) : shell_(shell) {}
  std::shared_ptr<content::Content> web(std::optional<std::string> url) override {
    return content::web::WebTab::create(std::move(url));
  }
  std::shared_ptr<content::Content> snippets() override { return snippets_tab(shell_); }
  std::shared_ptr<content::Content> loopback(std::string, std::string) override { return blank(); }
  std::shared_ptr<content::Content> restored(workspace::RestoredPlan) override { return blank(); }

 private:
  static std::shared_ptr<content::Content> blank() { return std::make_shared<content::Content>(); }
  Shell& shell_;
};

// ---- construction ----

Shell::Shell(std::filesystem::path data_dir, config::SettingsFile settings, Options options)
    : data_dir_(std::move(data_dir)),
      settings_(std::move(settings)),
      options_(std::move(options)),
      flows_(std::make_unique<Flows>()),
      services_(std::make_unique<Services>()),
      env_(std::make_unique<Env>(*this)),
      factory_(std::make_unique<NoTabs>(*this)),
      anchor_(std::make_unique<QObject>()) {
  store_ = store::Store::load(data_dir_);
  library_ = content::snippets::Library::load(data_dir_);
  // Menus and lists of the UI kit draw the same icon assets as the window chrome.
  ui::controls::set_asset_source(&assets::Assets::load);
  // No Linux desktop lets an application blur what lies behind its window.
  blur_ok_ = false;
  transparency_ok_ = options_.compositor ? *options_.compositor : compositor_runs();
  if (!options_.compositor) {
    // A compositor started or stopped while the program runs: windows may now be see-through,
    // or no longer. The server tells inside its event's handling; windows are made anew after
    // it. The watch goes with the shell's timers.
    new CompositorWatch(anchor_.get(), [this](bool runs) {
      QTimer::singleShot(0, anchor_.get(), [this, runs] {
        if (runs == transparency_ok_) return;
        transparency_ok_ = runs;
        log::info("compositor: {}", runs ? "started" : "stopped");
        // The look and every window's background follow, as after a change of the settings.
        if (auto win = front_window()) flows().apply_settings(*this, *win);
      });
    });
  }
  last_boot_ = options_.clocks.boot();
  last_mono_ = options_.clocks.monotonic();
  if (!options_.quit) options_.quit = [] { QCoreApplication::quit(); };
  runs_ = std::make_unique<extensions::scripts::Runs>();
  extensions_ = std::make_unique<extensions::Registry>(*runs_);
}

std::shared_ptr<Shell> Shell::create(std::filesystem::path data_dir, config::SettingsFile settings,
                                     Options options) {
  std::shared_ptr<Shell> shell(
      new Shell(std::move(data_dir), std::move(settings), std::move(options)));
  shell->start();
  return shell;
}

void Shell::start() {
  // Once, synchronously, so the first windows know the turned-on extensions; later scans come
  // from the settings and the background.
  extensions_->rescan(data_dir_);
  extensions_->set_live(settings());
  // A failed write of the catalogue is shown where the user looks, not only in the centre.
  store_->set_on_save_failed([weak = weak()](const std::string& error) {
    auto self = weak.lock();
    if (!self) return;
    toast::show({"database", i18n::tf(i18n::Key::settings_save_failed, {{"error", error}}), "",
                 std::nullopt, self->front_window(), true});
  });
  // A record changed both in the file and in this run kept this run's version: the user hears
  // which, since the other version is gone from the file.
  store_->set_on_clash([weak = weak()](const std::vector<std::string>& names) {
    if (auto self = weak.lock()) self->tell_clash(config::Connections::kFileName, names);
  });
  library_->set_on_clash([weak = weak()](const std::vector<std::string>& names) {
    if (auto self = weak.lock()) self->tell_clash(config::Snippets::kFileName, names);
  });
  // However a saved connection to the place of a quick connection came about, the two share one
  // login from then on.
  subscriptions_.push_back(store_->observe([weak = weak()] {
    if (auto self = weak.lock()) quick::link_logins(*self);
  }));
  schedule_tick();
  schedule_save();
  // Kept for the life of the process, not of this shell: however the program quits, the
  // session logs are written to their end before it goes.
  static bool quit_hook = false;
  if (!quit_hook && QCoreApplication::instance()) {
    quit_hook = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
      session::session_log::finish_logs();
      // Script threads must not outlive the objects they reach as the process ends.
      if (auto shell = Shell::the()) shell->stop_scripts();
    });
  }
}

void Shell::tell_clash(std::string_view file, const std::vector<std::string>& names) {
  std::string listed;
  for (const auto& name : names) {
    if (!listed.empty()) listed += ", ";
    listed += "\u201c" + name + "\u201d";
  }
  toast::show({"database",
               i18n::tf(i18n::Key::outside_clash, {{"file", std::string(file)}, {"names", listed}}),
               "", std::nullopt, front_window(), true});
}

void Shell::stop_scripts() {
  runs_->stop_all();
  if (!script::wait_for_all(std::chrono::seconds(2)))
    log::warn("extensions: a script run did not end in time; quitting without it");
}

Shell::~Shell() {
  stop_scripts();
  // Workspace views read the shell's environment: they and their windows go now, while it is
  // still there, not at some later turn of the event loop.
  std::vector<QPointer<AppWindow>> handles;
  for (auto& w : windows_) {
    handles.push_back(w.handle);
    for (auto& open : w.workspaces) {
      open.subscriptions.clear();
      delete open.widget.data();
    }
  }
  auto records = std::move(windows_);
  windows_.clear();
  records.clear();
  modals_.clear();
  for (auto& h : handles) delete h.data();
  subscriptions_.clear();
}

static_assert(store::Store::kTempBase == model::TEMP_ID_BASE);

bool Shell::refuse_untrusted(WindowId win) {
  if (!store_->unreadable()) return false;
  error(win, std::string(i18n::t(i18n::Key::center_unreadable_title)),
        i18n::t(i18n::Key::center_unreadable_save));
  return true;
}

std::shared_ptr<Shell> Shell::the() { return global(); }
void Shell::set_the(std::shared_ptr<Shell> shell) { global() = std::move(shell); }

void Shell::set_flows(std::unique_ptr<Flows> flows) {
  flows_ = flows ? std::move(flows) : std::make_unique<Flows>();
}
void Shell::set_services(std::unique_ptr<Services> services) {
  services_ = services ? std::move(services) : std::make_unique<Services>();
}
workspace::Environment& Shell::environment() { return *env_; }
workspace::TabFactory& Shell::tab_factory() { return *factory_; }
void Shell::set_tab_factory(std::unique_ptr<workspace::TabFactory> factory) {
  factory_ = factory ? std::move(factory) : std::make_unique<NoTabs>(*this);
}

Backdrop Shell::backdrop(bool active) const {
  const auto& s = settings();
  if (s.opaque_when_inactive && !active) return Backdrop::Opaque;
  return backdrop_for(s.material, blur_ok_, transparency_ok_);
}

// ---- records ----

Win* Shell::find(WindowId id) {
  for (auto& w : windows_) {
    if (w.id == id) return &w;
  }
  return nullptr;
}
const Win* Shell::find(WindowId id) const { return const_cast<Shell*>(this)->find(id); }

std::optional<WindowId> Shell::front_window() const {
  for (auto id : front_) {
    if (find(id)) return id;
  }
  if (!windows_.empty()) return windows_.front().id;
  return std::nullopt;
}

std::vector<workspace::WorkspaceView*> Shell::all_workspaces() const {
  std::vector<workspace::WorkspaceView*> out;
  for (const auto& w : windows_) {
    for (const auto& o : w.workspaces) {
      if (o.view) out.push_back(o.view.get());
    }
  }
  return out;
}

std::vector<Shell::DropTarget> Shell::drop_windows(WindowId excluded) const {
  std::vector<DropTarget> out;
  for (const auto& w : windows_) {
    if (w.id == excluded) continue;
    out.push_back({w.id, w.handle, w.active_view()});
  }
  return out;
}

void Shell::publish_titles() {
  titles_.clear();
  for (const auto& w : windows_) {
    if (!w.title.empty()) titles_.push_back({w.id, w.title});
  }
}

// ---- observation and deferral ----

void Shell::notify() {
  changed_.send(0);
  // Whatever changed may be what held a question back: a dialog closed, a workspace shown.
  questions_may_go();
}

void Shell::defer(std::function<void(Shell&)> fn) {
  QTimer::singleShot(0, anchor_.get(), [self = weak(), fn = std::move(fn)] {
    if (auto s = self.lock()) fn(*s);
  });
}

void Shell::defer_in(WindowId win, std::function<void(Shell&, WindowId)> fn) {
  defer([win, fn = std::move(fn)](Shell& s) {
    if (s.window_alive(win)) fn(s, win);
  });
}

void Shell::with_front_window(std::function<void(Shell&, WindowId)> fn) {
  auto win = front_window();
  if (!win) return;
  defer_in(*win, std::move(fn));
}

// ---- periodic work ----

void Shell::schedule_tick() {
  QTimer::singleShot(options_.tick_period, anchor_.get(), [self = weak()] {
    auto s = self.lock();
    if (!s) return;
    s->tick();
    s->schedule_tick();  // from the end of this tick, so a slow tick never piles up
  });
}

void Shell::schedule_save() {
  QTimer::singleShot(options_.save_period, anchor_.get(), [self = weak()] {
    auto s = self.lock();
    if (!s) return;
    s->flows().save_layout(*s);
    s->schedule_save();
  });
}

void Shell::tick() {
  if (services_->credentials_tick(settings().lock_after)) {
    log::debug("vault: idle lock or stale attempt cleared");
    services_->refresh_vault_info(*this);
  }
  services_->release_orphaned(*this);
  check_wake();
  const auto now = std::chrono::system_clock::now();
  services_->stop_runs_without_session(*this);
  services_->run_due(*this, now);
}

bool Shell::check_wake() {
  const auto boot = options_.clocks.boot();
  const auto mono = options_.clocks.monotonic();
  // Time spent asleep is what the boot-time clock counted beyond the monotonic one.
  const auto asleep = (boot - last_boot_) - (mono - last_mono_);
  last_boot_ = boot;
  last_mono_ = mono;
  if (asleep <= options_.wake_after) return false;
  log::info("the computer woke up: reconnecting tabs try now");
  for (auto* ws : all_workspaces()) {
    for (const auto& [tab, _] : ws->model().tabs) {
      if (auto* c = ws->content(tab)) c->retry_now();
    }
  }
  return true;
}

}  // namespace tarnwick::app
