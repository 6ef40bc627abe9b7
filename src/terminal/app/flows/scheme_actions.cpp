// The shell's side of the colour-scheme actions: the editor and the import dialog opened and
// answered, the delete question, the export and import file pickers, and afterwards the registry
// reloaded and the settings that name a renamed or deleted scheme rewritten and re-applied.

#include <system_error>

#include <QFutureWatcher>
#include <QtConcurrent>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "config/durable.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/flows/pickers.hpp"
#include "terminal/app/flows/schemes.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/scheme_dialogs/scheme_editor.hpp"
#include "terminal/scheme_dialogs/scheme_import.hpp"
#include "terminal/schemes/formats.hpp"
#include "terminal/schemes/names.hpp"
#include "terminal/schemes/scheme_action.hpp"
#include "terminal/schemes/scheme_files.hpp"
#include "terminal/schemes/scheme_list.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/settings/dialog.hpp"

namespace tarnwick::app {

namespace {

namespace store = ::tarnwick::schemes;
using i18n::Key;
using store::SchemeAction;
using store::UserScheme;

std::string text(Key key) { return std::string(i18n::t(key)); }

std::string save_failed(const std::string& error) {
  return i18n::tf(Key::scheme_save_failed, {{"error", error}});
}

// The registry entry of the user scheme named `name`, ASCII case aside.
std::optional<user_schemes::Entry> entry_named(std::string_view name) {
  // The match is returned by value, so callers hold their own copy and not a reference into the
  // registry.
  for (auto& e : user_schemes::entries())
    if (store::same_name(e.user.name, name)) return e;
  return std::nullopt;
}

// Null when the window is gone or its handle has been cleared; the pickers then get no parent.
QWidget* parent_of(Shell& shell, WindowId win) {
  auto* w = shell.find(win);
  return w ? w->handle.data() : nullptr;
}

}  // namespace

// Each action looks its scheme up again by name, and one whose scheme is no longer found ends
// without a message. Edit and Delete go through entry_named and so reach user schemes only, while
// Copy and Export take whatever the registry finds.
void Shell::scheme_action(const SchemeAction& action, WindowId win) {
  switch (action.kind) {
    case SchemeAction::Kind::Import:
      pick_scheme_files(pickers().open_files(parent_of(*this, win)), win);
      return;
    case SchemeAction::Kind::Edit:
      if (auto e = entry_named(action.name)) open_scheme_editor(e->user, action.name, win);
      return;
    case SchemeAction::Kind::Copy: {
      const auto* found = user_schemes::find(action.name);
      if (!found) return;
      UserScheme copy = user_schemes::to_user(*found);
      copy.name = schemes::copy_name(
          found->name, [](std::string_view n) { return user_schemes::name_taken(n); });
      // The copy remembers the scheme it came from, and the editor gets no previous name, so
      // saving it is not taken for a rename.
      copy.based_on = std::string(found->name);
      open_scheme_editor(copy, std::nullopt, win);
      return;
    }
    case SchemeAction::Kind::Export: {
      const auto* found = user_schemes::find(action.name);
      if (!found) return;
      UserScheme scheme = user_schemes::to_user(*found);
      auto picked = pickers().save_file(parent_of(*this, win), download_dir(),
                                        schemes::export_file_name(scheme.name));
      export_scheme(scheme, std::move(picked), win);
      return;
    }
    case SchemeAction::Kind::Delete:
      if (auto e = entry_named(action.name)) ask_delete_scheme(e->user, action.name, win);
      return;
  }
}

base::Result<std::filesystem::path, config::IoError> Shell::write_scheme(const UserScheme& scheme) {
  // The data directory stands in before the first load, so a test's shell never writes into the
  // user's real folder.
  const auto folder = user_schemes::dir().value_or(store::dir(data_dir_));
  auto saved = store::save(folder, scheme);
  if (saved) log::info("scheme saved: {}", saved->string());
  return saved;
}

// `previous` is the name the scheme had when editing began, or nothing for a new one. The editor
// only answers with events; writing the file, closing the view and updating the settings happen in
// the subscription below.
void Shell::open_scheme_editor(const UserScheme& scheme, std::optional<std::string> previous,
                               WindowId win) {
  // Copied before `previous` is moved into the editor. The name check passes it on to name_taken,
  // so a scheme can be told apart from others holding the same name.
  auto own = std::make_shared<const std::optional<std::string>>(previous);
  auto taken = [own](std::string_view name) {
    return user_schemes::name_taken(name,
                                    *own ? std::optional<std::string_view>(**own) : std::nullopt);
  };
  auto editor = std::make_shared<store::SchemeEditor>(scheme, std::move(previous), taken);
  // The subscription gets a weak pointer, so it does not itself keep the editor alive after the
  // view is closed.
  std::weak_ptr<store::SchemeEditor> weak = editor;
  push_view(win, dialogs::modal(editor));
  subscriptions_.push_back(sub_in(
      win, weak, editor->events(),
      [](Shell& s, store::SchemeEditor& view, const store::SchemeEditorEvent& e, WindowId w) {
        const auto* save = std::get_if<store::editor_answer::Save>(&e);
        if (!save) return s.close_view(view.id(), w);
        UserScheme copy = save->scheme;
        if (save->previous) {
          // The file is taken from the registry under the old name, so a renamed scheme is saved
          // with the file it already has.
          if (auto entry = entry_named(*save->previous)) copy.file = entry->user.file;
        }
        auto written = s.write_scheme(copy);
        // Returning before close_view leaves the editor open with the user's input when the write
        // fails.
        if (!written) {
          return s.error(w, text(Key::scheme_edit_title),
                         save_failed(model::io_error_text(written.error())));
        }
        // Copied out because `save` points into the event, and the name is still needed after the
        // view is closed.
        const auto previous = save->previous;
        s.close_view(view.id(), w);
        // The comparison is exact, so changing "dusk" to "Dusk" also counts as a rename. It runs
        // before schemes_changed, which applies the settings.
        if (previous && *previous != copy.name) s.scheme_renamed(*previous, copy.name, w);
        s.schemes_changed(w);
      }));
}

namespace {

// What one import read from all picked files: a file adds either its schemes to `found` or a
// single name and reason to `failed`.
struct ReadSchemes {
  std::vector<store::FoundScheme> found;
  store::SchemeImport::Failed failed;
};

// On the background pool: each picked file through the checked reader, so a pipe, a device or a
// huge file is a line of its own and nothing waits on it.
ReadSchemes read_scheme_files(const std::vector<std::filesystem::path>& files) {
  ReadSchemes out;
  for (const auto& path : files) {
    const std::string display =
        path.has_filename() ? base::lossy_utf8(path.filename().string()) : "";
    auto read = store::formats::read_file(path);
    if (!read) {
      // A file that cannot be read is noted and skipped, so the remaining files are still
      // imported.
      log::warn("scheme import: {}: {}", display, read.error().text());
      out.failed.emplace_back(display, schemes::scheme_error_text(read.error()));
      continue;
    }
    log::info("scheme import: {}: {} scheme(s)", display, read->schemes.size());
    const std::string label(store::formats::label(read->format));
    for (auto& scheme : read->schemes) {
      scheme.source = fmt::format("{} ({})", label, display);
      out.found.push_back(store::FoundScheme{std::move(scheme), display, label});
    }
  }
  return out;
}

void show_import(Shell& shell, std::vector<store::FoundScheme> found,
                 store::SchemeImport::Failed failed, WindowId win);

}  // namespace

// Reads the files on a pool thread and shows the dialog when the result is back. `files` is copied
// into the task, since the caller's vector may be gone before the reading ends.
void Shell::open_scheme_import(const std::vector<std::filesystem::path>& files, WindowId win) {
  auto done = back_in<ReadSchemes>(win, [win](Shell& s, ReadSchemes read, WindowId w) {
    // The window the user picked in went meanwhile: the dialog opens nowhere else.
    if (w != win) return;
    show_import(s, std::move(read.found), std::move(read.failed), w);
  });
  auto* watcher = new QFutureWatcher<ReadSchemes>(QCoreApplication::instance());
  // Connected before setFuture, so that a read finishing at once is not missed. The handler is
  // mutable because it owns `done`, and takeResult moves the schemes out instead of copying them.
  QObject::connect(watcher, &QFutureWatcher<ReadSchemes>::finished, watcher,
                   [watcher, done = std::move(done)]() mutable {
                     watcher->deleteLater();
                     done(watcher->future().takeResult());
                   });
  watcher->setFuture(QtConcurrent::run([files] { return read_scheme_files(files); }));
}

namespace {

// Opens the dialog with every found scheme ticked, then writes the ones the user kept. Files that
// failed to read are handed to the dialog along with the found schemes.
void show_import(Shell& shell, std::vector<store::FoundScheme> found,
                 store::SchemeImport::Failed failed, WindowId win) {
  std::set<std::size_t> ticked;
  for (std::size_t i = 0; i < found.size(); ++i) ticked.insert(i);
  auto clash = [](std::string_view name) {
    const auto* s = user_schemes::find(name);
    // A hit counts only when its name matches apart from ASCII case; any other result of find
    // leaves the name free.
    if (!s || !store::same_name(s->name, name)) return store::NameClash::Free;
    return store::is_mine(*s) ? store::NameClash::User : store::NameClash::BuiltIn;
  };
  auto dialog = std::make_shared<store::SchemeImport>(std::move(found), std::move(failed),
                                                      std::move(ticked), clash);
  std::weak_ptr<store::SchemeImport> weak = dialog;
  shell.push_view(win, dialogs::modal(dialog));
  shell.subscriptions().push_back(shell.sub_in(
      win, weak, dialog->events(),
      [](Shell& s, store::SchemeImport& view, const store::SchemeImportEvent& e, WindowId w) {
        const auto* save = std::get_if<store::import_answer::Save>(&e);
        if (!save) return s.close_view(view.id(), w);
        std::vector<std::string> failures;
        for (const auto& scheme : save->schemes) {
          UserScheme copy = scheme;
          const auto entry = entry_named(copy.name);
          // A name the user already has takes over that scheme's file, so the import replaces it.
          // Any other scheme starts without a file, whatever the imported data carried.
          copy.file = entry ? entry->user.file : std::nullopt;
          // One failed write does not stop the rest. The failures are gathered and shown together,
          // one per line, after the dialog has closed.
          if (auto written = s.write_scheme(copy); !written)
            failures.push_back(
                fmt::format("{}: {}", copy.name, model::io_error_text(written.error())));
        }
        s.close_view(view.id(), w);
        // Runs even after failures, because other schemes of the same import may have been
        // written.
        s.schemes_changed(w);
        if (!failures.empty()) {
          std::string joined;
          for (const auto& f : failures) joined += (joined.empty() ? "" : "\n") + f;
          s.error(w, text(Key::scheme_import_title), save_failed(joined));
        }
      }));
}

}  // namespace

// An empty `new_name` means the scheme was deleted. The work is done by ShellFlows; with any other
// flows object the call does nothing.
void Shell::scheme_renamed(std::string_view old_name, const std::optional<std::string>& new_name,
                           WindowId win) {
  // The settings dialog, once there is one, follows here too.
  if (auto* f = dynamic_cast<ShellFlows*>(flows_.get()))
    f->scheme_renamed(*this, old_name, new_name, win);
}

// Call after scheme files were written or removed. The registry is reloaded first, so both the
// open settings dialog and apply_settings work with the new schemes. Before the first load there
// is no folder, and the reload is skipped.
void Shell::schemes_changed(WindowId win) {
  if (auto folder = user_schemes::dir()) user_schemes::load(*folder);
  if (auto* f = dynamic_cast<ShellFlows*>(flows_.get()))
    if (auto dialog = f->settings_dialog(*this)) dialog->schemes_changed();
  flows_->apply_settings(*this, win);
}

// `picked` is answered later, so the scheme is captured by value. The write's result goes through
// `done`, which shows either the error or the notice naming the file.
void Shell::export_scheme(const UserScheme& scheme, base::Answer<std::filesystem::path> picked,
                          WindowId win) {
  using Exported = std::pair<std::filesystem::path, std::optional<config::IoError>>;
  auto done = back_in<Exported>(win, [](Shell& s, Exported r, WindowId w) {
    const auto& [to, error] = r;
    if (error) {
      log::warn("scheme export to {}: {}", to.string(), error->text());
      return s.error(w, text(Key::scheme_export), save_failed(model::io_error_text(*error)));
    }
    log::info("scheme exported: {}", to.string());
    dialogs::Confirm notice(text(Key::scheme_export));
    notice.subtitle(
        i18n::tf(Key::scheme_exported, {{"file", dialogs::dialog::tilde(to.string())}}));
    // A notice, not a question: one button.
    notice.accept("ok", text(Key::confirm_ok), ui::Btn::Primary);
    notice.no_cancel();
    s.confirm(w, std::move(notice), [](Shell&, const dialogs::ConfirmEvent&, WindowId) {});
  });
  picked.on_ready([scheme, done](std::optional<std::filesystem::path> to) mutable {
    // A cancelled picker gives no path; that and an empty path end the export silently.
    if (!to || to->empty()) return;
    // Replaced whole: an export that fails half-way never leaves a cut-off file behind.
    auto written = config::durable::replace(*to, store::formats::to_windows_terminal(scheme));
    // An empty error in the pair means the file was written.
    done({*to, written ? std::nullopt : std::optional<config::IoError>(written.error())});
  });
}

// Links the picker's later answer to open_scheme_import; a cancelled picker ends here without a
// message.
void Shell::pick_scheme_files(base::Answer<std::vector<std::filesystem::path>> picked,
                              WindowId win) {
  auto done = back_in<std::vector<std::filesystem::path>>(
      win, [](Shell& s, std::vector<std::filesystem::path> files, WindowId w) {
        s.open_scheme_import(files, w);
      });
  picked.on_ready([done](std::optional<std::vector<std::filesystem::path>> files) mutable {
    if (files) done(std::move(*files));
  });
}

// `name` is used only in the question's title. The log and the settings use the scheme's own name,
// which may differ from it in letter case. File and name are captured by value because the answer
// comes after this call has returned.
void Shell::ask_delete_scheme(const UserScheme& scheme, const std::string& name, WindowId win) {
  dialogs::Confirm q(i18n::tf(Key::scheme_delete_title, {{"name", name}}));
  q.subtitle(text(Key::scheme_delete_body));
  q.accept("delete", text(Key::scheme_delete), ui::Btn::Danger);
  confirm(win, std::move(q),
          [file = scheme.file, scheme_name = scheme.name](Shell& s, const dialogs::ConfirmEvent& e,
                                                          WindowId w) {
            if (!std::holds_alternative<dialogs::confirm::Accept>(e)) return;
            // A scheme without a file skips the disk work, but the settings naming it are still
            // updated.
            if (file) {
              std::error_code ec;
              // A file that is gone already is what was asked for.
              if (!std::filesystem::remove(*file, ec) && ec) {
                // When the file could not be removed the scheme still exists, so neither the
                // settings nor the registry are touched.
                return s.error(w, text(Key::scheme_delete),
                               save_failed(model::error_code_text(ec)));
              }
              config::durable::sync_dir(file->parent_path());
            }
            log::info("scheme deleted: {}", scheme_name);
            // The settings let go of the name first; schemes_changed then reloads the registry and
            // applies them.
            s.scheme_renamed(scheme_name, std::nullopt, w);
            s.schemes_changed(w);
          });
}

}  // namespace tarnwick::app
