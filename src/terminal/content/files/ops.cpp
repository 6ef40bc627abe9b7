// The files tab's operations: delete, rename, new, opening files, downloads, uploads, drops,
// conflict questions and the context menu.

#include <QClipboard>
#include <QGuiApplication>

#include <fmt/format.h>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "session/textfile/image.hpp"
#include "ssh/sftp/shared.hpp"
#include "terminal/content/call.hpp"
#include "terminal/content/files/files_tab.hpp"
#include "terminal/content/files/shared_notice.hpp"
#include "transfer/failure.hpp"

namespace tarnwick::content::files {

using i18n::Key;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }

using Done = ssh::sftp::Outcome<void>;

// What an operation in the folder listed came to: the server's answer, or, when the folder no
// longer led to itself, where it led instead; nothing was done then.
struct InFolder {
  Done done = base::Ok{};
  std::optional<std::string> moved;
  bool ok() const { return done && !moved; }
};
using Held = std::shared_ptr<base::Reply<InFolder>>;

std::string failure_text(const InFolder& r) {
  if (r.moved)
    return i18n::tf(Key::files_conflict_folder_moved, {{"target", list::shown(*r.moved)}});
  return transfer::error_text(r.done.error());
}

// Runs `act` only while `folder`, a resolved path as the tab listed it, still leads to itself:
// through a folder swapped for a link since, a name would be made, renamed or deleted in the
// other place.
void in_listed(const ssh::Sftp& sftp, const std::string& folder, Held reply,
               std::function<void(Held)> act) {
  then(sftp.canonicalize(folder),
       [folder, reply, act = std::move(act)](ssh::sftp::Outcome<std::string> now) {
         if (!now) return (void)reply->send(InFolder{base::err(now.error())});
         if (*now != folder) return (void)reply->send(InFolder{base::Ok{}, *now});
         act(reply);
       });
}

void send_done(const Held& reply, Done r) { reply->send(InFolder{std::move(r)}); }

// One request of the server's, made only while `folder` still leads to itself.
template <class Request>
void done_in_listed(const ssh::Sftp& sftp, const std::string& folder, base::Reply<InFolder> reply,
                    Request request) {
  in_listed(sftp, folder, std::make_shared<base::Reply<InFolder>>(std::move(reply)),
            [request = std::move(request)](Held r) {
              then(request(), [r](Done d) { send_done(r, std::move(d)); });
            });
}

// Acts from inside `folder` through the account's shell: a folder that is not the one listed
// any more gets nothing, and says so.
void inside_listed(const ssh::Sftp& sftp, const std::string& folder,
                   std::vector<ssh::sftp::Act> acts, base::Reply<InFolder> reply) {
  auto held = std::make_shared<base::Reply<InFolder>>(std::move(reply));
  then(ssh::sftp::act_inside(sftp, folder, std::move(acts)),
       [held, folder](ssh::sftp::Outcome<ssh::sftp::Inside> r) {
         if (!r) return send_done(held, base::err(r.error()));
         if (r->moved) {
           log::info("file panel: {}: leads to {} now; nothing done there", folder,
                     r->moved->empty() ? "nowhere" : *r->moved);
           return send_done(held, base::err(ssh::SftpError{ssh::SftpErrorKind::Changed, folder}));
         }
         if (r->error) return send_done(held, base::err(*r->error));
         send_done(held, base::Ok{});
       });
}

// Where acts in a folder go: the folder the user's alone, or another account's to change (the
// first such folder on the way) and whether a shell acts from inside it.
struct Road {
  bool alone = true;
  bool shell = false;
  std::string open_at;
};
using RoadTo = ssh::sftp::Outcome<Road>;

void road_of(const ssh::Sftp& sftp, const std::string& folder, base::Reply<RoadTo> reply) {
  auto held = std::make_shared<base::Reply<RoadTo>>(std::move(reply));
  then(ssh::sftp::standing(sftp, folder), [sftp, held](ssh::sftp::Outcome<ssh::sftp::Standing> st) {
    if (!st) return (void)held->send(base::err(st.error()));
    // A folder on the way that is no folder now: the check of where the listed folder leads
    // says so as it always did.
    if (st->alone() || st->changed) return (void)held->send(Road{});
    Road road{false, false, st->open_at.value_or(st->folder)};
    then(ssh::sftp::has_shell(sftp), [held, road](ssh::sftp::Outcome<bool> shell) mutable {
      if (!shell) return (void)held->send(base::err(shell.error()));
      road.shell = *shell;
      held->send(road);
    });
  });
}

// Removes `paths` one after the other, each while its folder is still the one listed; the
// first failure ends it.
void remove_all(ssh::Sftp sftp, std::shared_ptr<std::vector<std::string>> paths, std::size_t at,
                Held reply) {
  if (at >= paths->size()) return send_done(reply, base::Ok{});
  const auto& path = (*paths)[at];
  in_listed(sftp, ssh::sftp::parent(path), reply, [sftp, paths, at, path](Held reply) {
    then(sftp.remove(path), [sftp, paths, at, reply](Done r) {
      if (!r) return send_done(reply, std::move(r));
      remove_all(sftp, paths, at + 1, reply);
    });
  });
}

}  // namespace

void FilesTab::show(Form form) {
  if (!form) return;
  report(ContentEvent::ShowModal{std::move(form.view)});
  // Only what keeps the answer coming stays, for the tab's life: the dialog itself lives on
  // the window's stack and goes when it is taken off.
  if (form.keep) subscriptions_.push_back(std::move(form.keep));
}

void FilesTab::close(std::uint64_t form) { report(ContentEvent::CloseModal{form}); }

void FilesTab::guarded(std::string folder, std::function<void(FilesTab&, bool inside)> go,
                       std::function<void(FilesTab&, std::string)> fail) {
  if (!ready_) return;
  auto sftp = ready_->sftp;
  call<FilesTab, RoadTo>(
      weak_from_this(),
      [sftp, folder](base::Reply<RoadTo> reply) { road_of(sftp, folder, std::move(reply)); },
      [go = std::move(go), fail = std::move(fail)](FilesTab& tab, RoadTo road) {
        if (!road) return fail(tab, transfer::error_text(road.error()));
        if (road->alone || road->shell) return go(tab, !road->alone);
        if (!tab.hooks_.ask) return;
        auto notice = shared_notice(road->open_at);
        Question q;
        q.title = std::move(notice.title);
        q.body = std::move(notice.body);
        q.width = 460;
        q.danger = true;
        q.accept = Question::Accept{"go_on", std::move(notice.go_on), ui::Btn::Danger};
        auto form_id = std::make_shared<std::uint64_t>(0);
        std::weak_ptr<FilesTab> weak = tab.weak_from_this();
        auto form = tab.hooks_.ask(std::move(q), [weak, form_id, go](std::string answer) {
          auto t = weak.lock();
          if (!t) return;
          t->close(*form_id);
          if (answer == "go_on") go(*t, false);
        });
        *form_id = form.id;
        tab.show(std::move(form));
      });
}

// ---- delete, rename, new, permissions -------------------------------------------------------

void FilesTab::ask_delete() {
  auto picked = selected_entries();
  if (picked.empty() || !ready_ || !hooks_.ask) return;
  Question q;
  q.title = picked.size() == 1
                ? i18n::tf(Key::files_delete_one, {{"name", list::shown(picked.front().name)}})
                : i18n::tf(Key::files_delete_many, {{"n", std::to_string(picked.size())}});
  const bool folders = std::any_of(picked.begin(), picked.end(),
                                   [](const ssh::RemoteEntry& e) { return e.folder_like(); });
  q.body = text(folders ? Key::files_delete_body_dir : Key::files_delete_body);
  q.width = 440;
  q.danger = true;
  q.accept = Question::Accept{"delete", text(Key::files_delete), ui::Btn::Danger};
  auto paths = std::make_shared<std::vector<std::string>>();
  for (const auto& e : picked) paths->push_back(e.path);
  auto form_id = std::make_shared<std::uint64_t>(0);
  std::weak_ptr<FilesTab> weak = weak_from_this();
  auto form = hooks_.ask(std::move(q), [weak, form_id, paths](std::string answer) {
    auto t = weak.lock();
    if (!t) return;
    t->close(*form_id);
    if (answer != "delete" || !t->ready_) return;
    // Each path is removed as `Sftp::remove` finds its folder: from inside through the shell
    // where another account can change it.
    t->guarded(
        t->path_,
        [paths](FilesTab& tab, bool) {
          if (!tab.ready_) return;
          auto sftp = tab.ready_->sftp;
          call<FilesTab, InFolder>(
              tab.weak_from_this(),
              [sftp, paths](base::Reply<InFolder> reply) {
                remove_all(sftp, paths, 0,
                           std::make_shared<base::Reply<InFolder>>(std::move(reply)));
              },
              [](FilesTab& tab, InFolder r) {
                tab.selection_.clear();
                tab.refresh();
                if (!r.ok()) tab.fail_operation(failure_text(r));
                tab.changed();
              });
        },
        [](FilesTab& tab, std::string why) {
          tab.fail_operation(std::move(why));
          tab.changed();
        });
  });
  *form_id = form.id;
  show(std::move(form));
}

void FilesTab::name_dialog(
    std::string title, std::string action, std::string initial,
    std::function<void(FilesTab&, std::string, std::uint64_t, std::function<void(std::string)>)>
        submit) {
  if (!hooks_.name_prompt) return;
  struct Held {
    std::uint64_t id = 0;
    std::function<void(std::string)> set_error;
  };
  auto held = std::make_shared<Held>();
  std::weak_ptr<FilesTab> weak = weak_from_this();
  auto form =
      hooks_.name_prompt(std::move(title), std::move(action), std::move(initial),
                         [weak, held, submit = std::move(submit)](std::optional<std::string> name) {
                           auto t = weak.lock();
                           if (!t) return;
                           if (!name) return t->close(held->id);
                           submit(*t, std::move(*name), held->id, held->set_error);
                         });
  held->id = form.form.id;
  held->set_error = std::move(form.set_error);
  show(std::move(form.form));
}

namespace {

// The completion of a name prompt's work: success closes it and lists the folder again; a
// failure stays in the prompt.
std::function<void(FilesTab&, InFolder)> name_done(
    std::uint64_t form, std::function<void(std::string)> set_error,
    std::function<void(FilesTab&, std::uint64_t)> ok) {
  return [form, set_error = std::move(set_error), ok = std::move(ok)](FilesTab& t, InFolder r) {
    if (r.ok()) return ok(t, form);
    if (set_error) set_error(failure_text(r));
  };
}

}  // namespace

// Rename and New first find how the folder is acted in, then ask the name: where the account
// has no shell to act from inside a folder another account can change, the user is told so
// before the name box opens. Asked from the open box, the question waited behind it unseen
// (a tab's question never goes over another dialog) while the box seemed to take no answer.
void FilesTab::ask_rename() {
  auto one = single_selected();
  if (!one) return;
  const std::string old_name = one->name, from = one->path;
  const auto in = ssh::sftp::parent(from);
  guarded(
      in,
      [old_name, from, in](FilesTab& t, bool inside) {
        t.name_dialog(
            text(Key::files_rename), text(Key::files_rename), old_name,
            [old_name, from, in, inside](FilesTab& tab, std::string name, std::uint64_t form,
                                         std::function<void(std::string)> set_error) {
              if (name == old_name) return tab.close(form);
              if (!tab.ready_) return;
              auto sftp = tab.ready_->sftp;
              const auto to = ssh::sftp::join(in, name);
              call<FilesTab, InFolder>(
                  tab.weak_from_this(),
                  [sftp, from, to, in, old_name, name, inside](base::Reply<InFolder> reply) {
                    if (inside)
                      return inside_listed(
                          sftp, in, {ssh::sftp::Act{ssh::sftp::Act::Kind::Rename, name, old_name}},
                          std::move(reply));
                    done_in_listed(sftp, in, std::move(reply),
                                   [sftp, from, to] { return sftp.rename(from, to); });
                  },
                  name_done(form, set_error, [](FilesTab& tab, std::uint64_t id) {
                    tab.close(id);
                    tab.refresh();
                  }));
            });
      },
      [](FilesTab& tab, std::string why) { tab.fail_operation(std::move(why)); });
}

void FilesTab::ask_new(bool folder) {
  guarded(
      path_,
      [folder, in = path_](FilesTab& t, bool inside) {
        t.name_dialog(
            text(folder ? Key::files_new_folder : Key::files_new_file), text(Key::files_create), "",
            [folder, in, inside](FilesTab& tab, std::string name, std::uint64_t form,
                                 std::function<void(std::string)> set_error) {
              if (!tab.ready_) return;
              auto sftp = tab.ready_->sftp;
              const auto path = ssh::sftp::join(in, name);
              call<FilesTab, InFolder>(
                  tab.weak_from_this(),
                  [sftp, in, path, name, folder, inside](base::Reply<InFolder> reply) {
                    using K = ssh::sftp::Act::Kind;
                    if (inside)
                      return inside_listed(
                          sftp, in,
                          {ssh::sftp::Act{folder ? K::MakeFolder : K::MakeFile, name, {}}},
                          std::move(reply));
                    done_in_listed(sftp, in, std::move(reply), [sftp, path, folder] {
                      return folder ? sftp.mkdir(path) : sftp.create_empty(path);
                    });
                  },
                  name_done(form, set_error, [](FilesTab& tab, std::uint64_t id) {
                    tab.close(id);
                    tab.refresh();
                  }));
            });
      },
      [](FilesTab& tab, std::string why) { tab.fail_operation(std::move(why)); });
}

// ---- opening files --------------------------------------------------------------------------

void FilesTab::open_file(const ssh::RemoteEntry& entry, bool as_text) {
  if (!ready_) return;
  // The listing may be old: the file can be gone since, or be a link that leads nowhere. Asked
  // first, so that the tab says so instead of opening a window that can only fail, and so that
  // the size the editor is told is the one the file has now.
  auto sftp = ready_->sftp;
  const std::string path = entry.path;
  call<FilesTab, ssh::sftp::Outcome<ssh::RemoteEntry>>(
      weak_from_this(),
      [sftp, path](base::Reply<ssh::sftp::Outcome<ssh::RemoteEntry>> reply) {
        pass_on(sftp.stat(path), std::move(reply));
      },
      [entry, as_text](FilesTab& tab, ssh::sftp::Outcome<ssh::RemoteEntry> now) {
        auto cannot = [&](std::string why) {
          tab.refresh();  // the listing shows what is there now, and keeps this line
          tab.fail_operation(i18n::tf(Key::files_cannot_open,
                                      {{"path", list::shown(entry.path)}, {"error", why}}));
          tab.changed();
        };
        if (!now) return cannot(transfer::error_text(now.error()));
        if (std::holds_alternative<ssh::sftp::kind::Folder>(now->kind))
          return tab.navigate(entry.path);
        // A pipe or a device would hold the server's SFTP process in its open, or never end.
        if (!std::holds_alternative<ssh::sftp::kind::File>(now->kind))
          return cannot(text(Key::files_err_not_a_file));
        auto current = entry;
        current.size = now->size;
        tab.open_checked(current, as_text);
      });
}

void FilesTab::open_checked(const ssh::RemoteEntry& entry, bool as_text) {
  if (!ready_) return;
  OpenFile record;
  record.machine = machine();
  record.path = entry.path;
  record.name = entry.name;
  record.sftp = ready_->sftp;
  record.lease = ready_->lease;
  record.size = entry.size;
  record.image = !as_text && session::textfile::is_image(entry.name);
  if (entry.size <= kOpenAtOnce) return report(ContentEvent::OpenFile{std::move(record)});
  if (!hooks_.ask) return;
  const auto mb = fmt::format("{:.1f}", double(entry.size) / 1048576.0);
  const auto name = list::shown(entry.name);
  Question q;
  q.width = 460;
  q.actions.push_back({"download", text(Key::files_download)});
  if (entry.size > kOpenAtAll) {
    q.title = i18n::tf(Key::files_huge_title, {{"name", name}, {"mb", mb}});
    q.body = text(Key::files_huge_body);
  } else {
    q.title = i18n::tf(Key::files_big_title, {{"name", name}, {"mb", mb}});
    q.body = text(Key::files_big_body);
    q.accept = Question::Accept{"open", text(Key::files_open_anyway), ui::Btn::Primary};
  }
  auto form_id = std::make_shared<std::uint64_t>(0);
  auto kept = std::make_shared<OpenFile>(std::move(record));
  std::weak_ptr<FilesTab> weak = weak_from_this();
  auto form = hooks_.ask(std::move(q), [weak, form_id, kept](std::string answer) {
    auto t = weak.lock();
    if (!t) return;
    t->close(*form_id);
    if (answer == "open") {
      t->report(ContentEvent::OpenFile{*kept});
    } else if (answer == "download") {
      t->selection_ = {kept->path};
      t->download();
    }
  });
  *form_id = form.id;
  show(std::move(form));
}

// ---- transfers ------------------------------------------------------------------------------

void FilesTab::submit(transfer::Job job) {
  if (ready_) ready_->transfers.submit(std::move(job));
}

void FilesTab::download(std::optional<std::filesystem::path> folder) {
  const auto to = folder.value_or(download_dir_);
  for (const auto& e : selected_entries()) {
    if (e.folder_like()) {
      submit(transfer::job::DownloadDir{e.path, to});
    } else {
      submit(transfer::job::Download{e.path, to});
    }
  }
  transfers_open_ = true;
  changed();
}

void FilesTab::download_to() {
  if (!hooks_.pick) return;
  std::weak_ptr<FilesTab> weak = weak_from_this();
  hooks_.pick(PickOptions{.files = false, .folders = true, .several = false}, [weak](Picked got) {
    auto t = weak.lock();
    if (!t || !got || got->empty()) return;
    t->download(got->back());
  });
}

std::optional<std::string> FilesTab::seen_place(const std::string& folder) const {
  // The folder listed is named by the server's resolved path, and so is a plain folder in it;
  // a link to a folder had no resolved path shown, and is taken where it leads at the start.
  if (folder == path_) return path_;
  for (const auto& e : entries_)
    if (e.path == folder && std::holds_alternative<ssh::sftp::kind::Folder>(e.kind)) return e.path;
  return std::nullopt;
}

void FilesTab::pick_upload(bool folders) {
  if (path_.empty() || !hooks_.pick) return;
  const std::string into = path_;
  std::weak_ptr<FilesTab> weak = weak_from_this();
  hooks_.pick(PickOptions{.files = !folders, .folders = folders, .several = true},
              [weak, into](Picked got) {
                auto t = weak.lock();
                if (!t || !got) return;
                for (const auto& p : *got)
                  t->submit(transfer::job::Upload{p, into, t->seen_place(into)});
                t->transfers_open_ = true;
                t->changed();
              });
}

void FilesTab::on_drop(const std::vector<std::filesystem::path>& paths,
                       std::optional<std::string> target) {
  drop_target_.reset();
  const std::string into = target.value_or(path_);
  if (into.empty()) return changed();
  for (const auto& p : paths) submit(transfer::job::Upload{p, into, seen_place(into)});
  transfers_open_ = true;
  changed();
}

void FilesTab::set_drop_target(std::optional<std::string> folder) {
  if (folder == drop_target_) return;
  drop_target_ = std::move(folder);
  changed();
}

void FilesTab::ask_conflict(transfer::event::Ask ask) {
  if (!hooks_.conflict_prompt) return;  // the reply goes with `ask`: the item is skipped
  const auto* row = transfers::find(rows_, ask.id);
  ConflictQuestion q{ask.name,  ask.is_dir,       ask.can_replace, row && row->upload,
                     ask.moved, ask.folder_moved, ask.unguarded};
  auto form_id = std::make_shared<std::uint64_t>(0);
  auto reply = std::make_shared<std::optional<base::Reply<transfer::Answer>>>(std::move(ask.reply));
  std::weak_ptr<FilesTab> weak = weak_from_this();
  auto form = hooks_.conflict_prompt(std::move(q), [weak, form_id, reply](transfer::Answer answer) {
    // One answer per question: a later event of the same prompt only closes it.
    if (*reply) {
      auto slot = std::move(**reply);
      reply->reset();
      slot.send(answer);
    }
    if (auto t = weak.lock()) t->close(*form_id);
  });
  *form_id = form.id;
  show(std::move(form));
}

void FilesTab::copy_paths() {
  std::string out;
  for (const auto& e : selected_entries()) {
    if (!out.empty()) out += '\n';
    out += e.path;
  }
  if (auto* cb = QGuiApplication::clipboard())
    cb->setText(QString::fromUtf8(out.data(), qsizetype(out.size())));
}

// ---- the context menu -----------------------------------------------------------------------

std::vector<ui::MenuEntry> FilesTab::menu_items() {
  if (!ready_) return {};
  std::weak_ptr<FilesTab> weak = weak_from_this();
  // Actions hold the tab weakly: one chosen after the tab closed does nothing.
  auto act = [weak](std::function<void(FilesTab&)> body) {
    return ui::action([weak, body = std::move(body)] {
      if (auto t = weak.lock()) {
        body(*t);
        t->changed();
      }
    });
  };
  using ui::MenuEntry;
  std::vector<MenuEntry> out;
  const auto picked = selected_entries();
  const auto n = picked.size();
  if (menu_on_entry_) {
    if (n == 1 && !picked.front().folder_like()) {
      const auto entry = picked.front();
      const bool image = session::textfile::is_image(entry.name);
      out.push_back(MenuEntry::item(text(Key::files_open), image ? "image" : "file",
                                    act([entry](FilesTab& t) { t.open_file(entry, false); })));
      if (image)
        out.push_back(MenuEntry::item(text(Key::files_open_as_text), "file",
                                      act([entry](FilesTab& t) { t.open_file(entry, true); })));
      out.push_back(MenuEntry{ui::MenuSeparator{}});
    }
    out.push_back(MenuEntry::item(text(Key::files_download), "download",
                                  act([](FilesTab& t) { t.download(); })));
    out.push_back(MenuEntry::item(text(Key::files_download_to), "download",
                                  act([](FilesTab& t) { t.download_to(); })));
    out.push_back(MenuEntry{ui::MenuSeparator{}});
    ui::Action rename, mode;
    if (n == 1) {
      rename = act([](FilesTab& t) { t.ask_rename(); });
      mode = act([](FilesTab& t) { t.ask_mode(); });
    }
    out.push_back(MenuEntry::item(text(Key::files_rename), "pencil", std::move(rename)));
    out.push_back(MenuEntry::item(text(Key::files_mode), "lock", std::move(mode)));
    out.push_back(MenuEntry::item(text(Key::files_copy_path), "copy",
                                  act([](FilesTab& t) { t.copy_paths(); })));
    out.push_back(MenuEntry{ui::MenuSeparator{}});
    out.push_back(
        MenuEntry::item(text(Key::files_delete), "x", act([](FilesTab& t) { t.ask_delete(); })));
    out.push_back(MenuEntry{ui::MenuSeparator{}});
  }
  out.push_back(MenuEntry::item(text(Key::files_upload), "upload",
                                act([](FilesTab& t) { t.pick_upload(false); })));
  out.push_back(MenuEntry::item(text(Key::files_upload_folder), "upload",
                                act([](FilesTab& t) { t.pick_upload(true); })));
  out.push_back(MenuEntry::item(text(Key::files_new_folder), "folder",
                                act([](FilesTab& t) { t.ask_new(true); })));
  out.push_back(MenuEntry::item(text(Key::files_new_file), "file",
                                act([](FilesTab& t) { t.ask_new(false); })));
  out.push_back(
      MenuEntry::item(text(Key::files_refresh), "refresh", act([](FilesTab& t) { t.refresh(); })));
  return out;
}

}  // namespace tarnwick::content::files
