// The settings dialog as the shell runs it: opening it (once in the whole program), writing what
// it hands over, applying it, and telling the user about settings.toml values the program does
// not follow.

#include <set>

#include <QPointer>
#include <QUrl>

#include "base/log.hpp"
#include "config/location.hpp"
#include "icons/files.hpp"
#include "icons/pack.hpp"
#include "terminal/app/app_icon.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/command_line_language.hpp"
#include "terminal/app/flows/pickers.hpp"
#include "terminal/app/flows/reveal.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/modals/sub_in.hpp"
#include "terminal/app/program_version.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/commands/commands.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/desktop_open.hpp"

namespace tarnwick::app {

using settings::FileView;
using settings::SettingsDialog;

namespace {

QUrl url_of(const std::filesystem::path& p) {
  return QUrl::fromLocalFile(QString::fromStdString(p.string()));
}

std::string joined(const std::vector<std::string>& keys) {
  std::string out;
  for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
  return out;
}

}  // namespace

std::shared_ptr<SettingsDialog> ShellFlows::settings_dialog(Shell& shell) {
  for (const auto& w : shell.windows()) {
    if (auto* stack = shell.find_stack(w.id)) {
      auto open = stack->of<SettingsDialog>();
      if (!open.empty()) return open.front();
    }
  }
  return nullptr;
}

void ShellFlows::open_settings(Shell& shell, WindowId win, int page) {
  // One settings dialog in the whole program: a second request neither moves nor focuses it.
  if (settings_dialog(shell)) return;
  const Win* w = shell.find(win);
  if (!w || !w->handle) return;
  // Scheme files added, changed or removed by hand since the last load show on the page.
  if (auto folder = user_schemes::dir()) user_schemes::load(*folder);

  settings::Env env;
  for (const auto& c : commands::table()) env.words.command_titles.emplace_back(i18n::t(c.title));
  // The navigation's search finds the Interface icons page by any pack's name.
  for (const auto& p : icons::PACKS) env.words.icon_packs.emplace_back(p.name);
  for (const auto& p : icons::FILE_PACKS) env.words.icon_packs.emplace_back(p.name);
  auto open_folder = options_.open_folder;
  env.open_path = [open_folder](const std::filesystem::path& p) {
    if (open_folder) return open_folder(p);
    ui::desktop_open(url_of(p));
  };
  env.reveal = [open_folder](const std::filesystem::path& p) { reveal(p, open_folder); };
  QPointer<QWidget> parent = w->handle.data();
  env.pick_folder = [parent](std::function<void(std::optional<std::filesystem::path>)> done) {
    // Answered on the UI thread, where the dialog checks it is still there.
    pickers().pick_folder(parent).on_ready(std::move(done));
  };
  env.pick_file = [parent](std::function<void(std::optional<std::filesystem::path>)> done) {
    pickers().open_file(parent).on_ready(std::move(done));
  };
  env.save_to = [parent](const std::filesystem::path& folder, const std::string& suggested,
                         std::function<void(std::optional<std::filesystem::path>)> done) {
    pickers().save_file(parent, folder, suggested).on_ready(std::move(done));
  };

  env.icon_tiles = [] {
    auto made = app_icon::tiles();
    return settings::IconTiles{made.mark, made.classic, std::nullopt};
  };
  env.read_custom_icon = [dir = shell.data_dir()](std::function<void(std::optional<QImage>)> done) {
    app_icon::read_custom(dir, [done = std::move(done)](app_icon::Custom got) {
      if (!got) return done(std::nullopt);
      done(std::move(*got));
    });
  };

  // The run's record when the program settled its data directory at start; a shell made
  // without one (tests) names its own folder.
  env.data_location = [dir = shell.data_dir()]() -> config::location::Located {
    if (const auto* l = config::current_location(); l && config::location::same_path(l->dir, dir))
      return *l;
    return {dir, config::location::Source::Default};
  };

  // Only the program's own services detect shells; a shell started with others shows none.
  auto local_services = [weak = shell.weak()]() -> LocalServices* {
    auto s = weak.lock();
    return s ? dynamic_cast<LocalServices*>(&s->services()) : nullptr;
  };
  env.shells = [local_services] {
    auto* l = local_services();
    return l ? l->shells() : session::local::Shells{};
  };
  env.look_again = [local_services] {
    if (auto* l = local_services()) l->set_shells(session::local::detect_shells());
  };

  env.known_hosts = shell.known_hosts();
  // The page promises that the next connection confirms the key as the first time: a login
  // still open to that server would otherwise be lent to it and nothing asked.
  env.host_record_deleted = [pool = shell.connect_tables().pool](const ssh::HostRecord& record) {
    pool.forget([&](const ssh::Target& t) {
      return ssh::known_hosts::host_matches(record.hosts,
                                            ssh::known_hosts::lookup_name(t.host, t.port));
    });
  };
  env.extensions = &shell.extensions();
  env.runs = &shell.script_runs();
  env.version = program_version();
  env.see_through = shell.transparency_ok();
  env.language_in_force = command_line_language();
  // A scan that found an extension gone or changed takes it off the toolbars.
  env.extensions_scanned = [weak = shell.weak()] {
    if (auto s = weak.lock()) s->refresh_rail();
  };

  auto dialog =
      SettingsDialog::make(shell.settings(), FileView::of(shell.settings_file()),
                           static_cast<settings::Page>(page), shell.store(), std::move(env));
  auto weak = shell.weak();
  shell.subscriptions().push_back(modals::sub_in<SettingsDialog>(
      w->handle.data(), dialog,
      [weak, win](const std::shared_ptr<SettingsDialog>& d, const settings::SettingsEvent& e) {
        auto s = weak.lock();
        if (!s || !s->find(win)) return;
        if (auto* f = dynamic_cast<ShellFlows*>(&s->flows())) f->on_settings_event(*s, d, e, win);
      }));
  // Every summary the shell makes reaches the dialog while it is open, whoever changed the vault.
  std::weak_ptr<SettingsDialog> held = dialog;
  dialog->follow_vault(shell.vault_info_events().subscribe([held](const model::VaultInfo& info) {
    if (auto d = held.lock()) d->set_vault_info(info);
  }));
  shell.push_view(win, dialogs::modal(dialog));
  shell.services().refresh_vault_info(shell);
}

void ShellFlows::on_settings_event(Shell& shell, const std::shared_ptr<SettingsDialog>& dialog,
                                   const settings::SettingsEvent& e, WindowId win) {
  if (std::holds_alternative<settings::event::Close>(e)) {
    if (auto* stack = shell.find_stack(win); stack && stack->remove(dialog->id())) {
      shell.focus_top(win);
      shell.notify();
    }
    return;
  }
  if (const auto* p = std::get_if<settings::event::ProxyRequest>(&e)) {
    using K = Shell::ProxyRequest::Kind;
    static constexpr K kinds[] = {K::New, K::Edit, K::Delete};
    shell.proxy_action({kinds[static_cast<std::size_t>(p->action.kind)], p->action.id}, win);
    return;
  }
  if (const auto* r = std::get_if<settings::event::SchemeRequest>(&e)) {
    shell.scheme_action(r->action, win);
    return;
  }
  if (const auto* v = std::get_if<settings::event::VaultRequest>(&e)) {
    shell.vault_action(v->action, win);
    return;
  }
  if (const auto* c = std::get_if<settings::event::CropIcon>(&e)) {
    shell.crop_app_icon(c->path, dialog, win);
    return;
  }
  if (const auto* c = std::get_if<settings::event::ConsentRequest>(&e)) {
    shell.extension_consent(c->manifest, c->again, win);
    return;
  }
  if (const auto* r = std::get_if<settings::event::RunScript>(&e)) {
    (void)shell.run_script(r->id, ext_scripts::Run::by_("settings"), std::nullopt);
    return;
  }
  if (const auto* d = std::get_if<settings::event::DataDirRequest>(&e)) {
    using Kind = Shell::DataDirRequest::Kind;
    const bool move = d->action.kind == settings::DataDirAction::Kind::Move;
    shell.data_dir_action({move ? Kind::Move : Kind::Use, d->action.dir}, win);
    return;
  }
  const bool close = std::holds_alternative<settings::event::Save>(e);
  const config::Settings& wanted = close ? std::get<settings::event::Save>(e).settings
                                         : std::get<settings::event::Apply>(e).settings;
  auto& file = shell.settings_file();
  const config::Settings before = file.settings;
  // Against the dialog's baseline, not the live settings: a key edited by hand while the dialog
  // was open is written only when the dialog changed it too.
  auto saved = file.save(dialog->baseline(), wanted);
  if (!saved) {
    const auto& err = saved.error();
    // A file that cannot be read at all is told as such, with its reason, not as a syntax error.
    const bool unreadable = file.error && file.error->read;
    log::error("settings.toml: {}", unreadable ? file.error->message : err.text());
    dialog->failed(
        FileView::of(file),
        unreadable ? settings::config_file::syntax_text(*file.error)
        : err.kind == config::settings::Error::Kind::Syntax
            ? std::string(i18n::t(i18n::Key::settings_save_blocked))
            : i18n::tf(i18n::Key::settings_save_failed, {{"error", model::io_error_text(err.io)}}),
        std::nullopt);
    return;
  }
  // The cropped picture takes the old one's place once the settings that may choose it are
  // written; a failure keeps it waiting for the next Apply.
  std::optional<std::string> icon_failed;
  if (const auto& icon = dialog->pending_icon()) {
    if (auto stored = app_icon::store_custom(shell.data_dir(), *icon); !stored) {
      log::error("app icon: {}", stored.error().line());
      icon_failed = app_icon::save_error_text(stored.error());
    } else {
      dialog->icon_written();
    }
  }
  log::info("{}", config::settings::change_log_line(
                      "settings saved", config::settings::changes(before, file.settings)));
  apply_settings(shell, win);
  if (icon_failed || !saved->empty()) {
    // Written in part: the dialog stays, naming what did not land.
    dialog->failed(
        FileView::of(file),
        icon_failed ? *icon_failed
                    : i18n::tf(i18n::Key::settings_save_blocked_keys, {{"keys", joined(*saved)}}),
        file.settings);
    return;
  }
  if (close) {
    if (auto* stack = shell.find_stack(win); stack && stack->remove(dialog->id())) {
      shell.focus_top(win);
      shell.notify();
    }
    return;
  }
  dialog->applied(FileView::of(file), file.settings);
}

void ShellFlows::report_file_problems(Shell& shell) {
  const auto& file = shell.settings_file();
  const FileView view = FileView::of(file);
  std::set<std::string> now;
  // The log keeps the English; the set compares what the user was told.
  if (view.syntax_error) {
    log::warn("settings.toml: line {}: {}", view.syntax_error->line, view.syntax_error->message);
    now.insert(settings::config_file::syntax_text(*view.syntax_error));
  }
  for (const auto& d : view.diagnostics) {
    log::warn("settings.toml: line {}: {} refused ({})", d.line, d.key,
              config::settings::message_id(d.problem.kind));
    now.insert(settings::config_file::diag_text(d));
  }
  bool fresh = false;
  for (const auto& text : now) fresh = fresh || !told_problems_.count(text);
  told_problems_ = now;
  if ((now.empty() || fresh) && problems_toast_ && toast::exists()) {
    // Mended by hand, or replaced by other problems: the notice about it goes too.
    toast::init().dismiss(*problems_toast_);
    problems_toast_.reset();
  }
  if (!fresh) return;
  toast::Notice n;
  n.icon = "database";
  n.title = view.syntax_error && view.syntax_error->read
                ? settings::config_file::syntax_text(*view.syntax_error)
                : std::string(i18n::t(view.syntax_error ? i18n::Key::settings_problems_syntax
                                                        : i18n::Key::settings_problems_toast));
  n.warning = true;
  n.window = shell.front_window();
  auto weak = shell.weak();
  n.action = toast::Action{
      std::string(i18n::t(i18n::Key::settings_problems_show)),
      std::make_shared<std::function<void(std::uint64_t)>>([weak](std::uint64_t window) {
        auto s = weak.lock();
        if (!s) return;
        auto* f = dynamic_cast<ShellFlows*>(&s->flows());
        if (!f) return;
        if (auto open = f->settings_dialog(*s)) {
          open->go(settings::Page::ConfigData);
          return;
        }
        f->open_settings(*s, window, static_cast<int>(settings::Page::ConfigData));
      })};
  problems_toast_ = toast::show(std::move(n));
}

}  // namespace tarnwick::app
