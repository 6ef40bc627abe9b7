// The files tab's "Permissions…": the prompt, and the change applied to the file it named and
// to nothing else.

#include <fmt/format.h>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "ssh/sftp/program.hpp"
#include "terminal/content/call.hpp"
#include "terminal/content/files/files_tab.hpp"
#include "transfer/failure.hpp"

namespace tarnwick::content::files {

using i18n::Key;

void FilesTab::ask_mode() {
  auto one = single_selected();
  if (!one || !hooks_.mode_prompt || !ready_) return;
  if (!std::holds_alternative<ssh::sftp::kind::Link>(one->kind))
    return ask_mode_of(one->name, one->path, *one, std::nullopt);
  // A change of a link's permissions is made to what it leads to, and a link's own bits (0777)
  // say nothing of that: the prompt starts from the target's bits and says whose they are.
  using Target = ssh::sftp::Outcome<ssh::RemoteEntry>;
  auto sftp = ready_->sftp;
  const std::string name = one->name, path = one->path;
  call<FilesTab, Target>(
      weak_from_this(),
      [sftp, path](base::Reply<Target> reply) {
        auto shared = std::make_shared<base::Reply<Target>>(std::move(reply));
        then(sftp.canonicalize(path), [sftp, shared](ssh::sftp::Outcome<std::string> resolved) {
          if (!resolved) return (void)shared->send(base::err(resolved.error()));
          then(sftp.session->lstat(*resolved),
               [shared, target = *resolved](ssh::sftp::Outcome<ssh::sftp::Attrs> a) {
                 if (!a) return (void)shared->send(base::err(a.error()));
                 shared->send(ssh::sftp::entry(ssh::sftp::base_name(target), target, *a));
               });
        });
      },
      [name, path](FilesTab& tab, Target target) {
        if (!target) return tab.fail_operation(transfer::error_text(target.error()));
        auto note = i18n::tf(Key::files_mode_link, {{"target", list::shown(target->path)}});
        const auto resolved = target->path;
        tab.ask_mode_of(name, path, std::move(*target), std::move(note), resolved);
      });
}

namespace {

// A change of permissions, applied to the file the prompt named and only while the path still
// leads to it: a link pointed elsewhere, a name swapped for a link, or a folder on the way
// swapped for one, while the user chose would otherwise hand the answer to a file the user
// never saw (a key made readable by all).
struct ModeApplied {
  std::optional<ssh::SftpError> error;
  // Where the link (or the folder listed, `folder`) leads now ("" when the folder could not be
  // entered); nothing was changed.
  std::optional<std::string> moved;
  bool folder = false;
  // The entry was not the file the prompt showed: before the change (nothing was changed), or
  // after it (the change may have reached another file).
  enum class Changed { No, Before, After } changed = Changed::No;
  // The folder can be changed by another account and the server has no perl to change the
  // file from inside it: nothing was changed.
  bool no_tool = false;
};

using Looked = ssh::sftp::Outcome<ssh::sftp::Attrs>;
using Shared = std::shared_ptr<base::Reply<ModeApplied>>;
using Done = ssh::sftp::Outcome<void>;

// Still the plain file the prompt was opened for, links not followed; `mode_too` compares the
// permission bits as well (before the change, when they must still be the ones shown).
bool still_seen(const ssh::RemoteEntry& seen, const Looked& now, bool mode_too) {
  if (!now) return false;
  const auto e = ssh::sftp::entry(seen.name, seen.path, *now);
  return std::holds_alternative<ssh::sftp::kind::File>(e.kind) && e.size == seen.size &&
         e.modified == seen.modified && e.uid == seen.uid && e.gid == seen.gid &&
         (!mode_too || e.permissions == seen.permissions);
}

void send_error(const Shared& reply, Done r) {
  reply->send(ModeApplied{r ? std::nullopt : std::optional(r.error()), {}});
}

// The entry once changed, compared with what the prompt showed: a request by name resolves the
// folders on the way afresh, and one swapped for a link in that moment had the change made in
// the place it leads to. At least the user hears of it.
void looked_after(const ssh::Sftp& sftp, const std::string& at, const ssh::RemoteEntry& seen,
                  Done set, Shared reply) {
  then(sftp.session->lstat(at), [seen, reply, set](Looked after) {
    if (!still_seen(seen, after, false))
      return (void)reply->send(ModeApplied{{}, {}, false, ModeApplied::Changed::After});
    send_error(reply, set);
  });
}

// Without lsetstat the SETSTAT follows a link: the entry is compared with what the prompt
// showed just before it and again after it, so that a swap in that gap is at least told.
void compared_setstat(const ssh::Sftp& sftp, const std::string& at, const ssh::RemoteEntry& seen,
                      ssh::sftp::Attrs attrs, Shared reply) {
  then(sftp.session->lstat(at), [sftp, at, seen, attrs, reply](Looked before) {
    if (!before) return send_error(reply, base::err(before.error()));
    if (!still_seen(seen, before, true))
      return (void)reply->send(ModeApplied{{}, {}, false, ModeApplied::Changed::Before});
    then(sftp.session->setstat(at, attrs), [sftp, at, seen, reply](Done set) {
      looked_after(sftp, at, seen, std::move(set), reply);
    });
  });
}

// Through lsetstat where the server has it, which never follows the last name; where it is
// offered but fails (a server whose system cannot change a mode without following, say), the
// compared SETSTAT is tried, which tells a swap for a link by its look before the change.
void change_mode(const ssh::Sftp& sftp, const std::string& at, const ssh::RemoteEntry& seen,
                 ssh::sftp::Attrs attrs, Shared reply) {
  if (seam::before_mode_change) seam::before_mode_change(at);
  then(sftp.session->lsetstat(at, attrs),
       [sftp, at, seen, attrs, reply](ssh::sftp::Outcome<bool> done) {
         if (done && *done) return looked_after(sftp, at, seen, base::Ok{}, reply);
         if (!done)
           log::info("file panel: {}: lsetstat failed ({}); trying it compared", at,
                     done.error().message);
         compared_setstat(sftp, at, seen, attrs, reply);
       });
}

// Only while the folder listed still leads to itself: through a folder swapped for a link the
// name would be looked up in the place it leads to.
void in_folder_listed(const ssh::Sftp& sftp, const std::string& folder, Shared reply,
                      std::function<void()> act) {
  then(sftp.canonicalize(folder),
       [folder, reply, act = std::move(act)](ssh::sftp::Outcome<std::string> now) {
         if (!now) return (void)reply->send(ModeApplied{now.error(), {}});
         if (*now != folder) return (void)reply->send(ModeApplied{{}, *now, true});
         act();
       });
}

// From inside the folder, entered by the shell and found the folder named: perl opens the file
// by its single name without following a link, and changes the bits of what it opened only
// when that is the plain file the prompt showed. A folder swapped for a link, or a name, can
// then only make it refuse.
constexpr std::string_view kChangeMode = R"(use strict; use Fcntl;
sub tell_ { print "\n", join(' ', @_), "\n"; exit 0 }
my ($name, $mode, $uid, $gid, $bits, $size, $mtime) = @ARGV;
my $fh;
sysopen($fh, $name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK)
  or sysopen($fh, $name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK)
  or tell_($!{ELOOP} ? 'changed' : ('error', $! + 0, "$!"));
my @a = stat($fh) or tell_('error', $! + 0, "$!");
tell_('changed') unless -f _ && $a[4] == $uid && $a[5] == $gid && ($a[2] & 07777) == $bits
  && $a[7] == $size && $a[9] == $mtime;
chmod($mode, $fh) or tell_('error', $! + 0, "$!");
tell_('done');
)";

std::string number_or_none(const auto& v) { return v ? std::to_string(*v) : std::string("-1"); }

ModeApplied from_program(const ssh::sftp::Outcome<ssh::sftp::ProgramRan>& ran) {
  if (!ran) return ModeApplied{ran.error(), {}};
  if (ran->moved) return ModeApplied{{}, *ran->moved, true};
  if (ran->no_perl) {
    ModeApplied r;
    r.no_tool = true;
    return r;
  }
  auto out = ran->out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  const auto line = out.substr(out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
  if (line == "done") return {};
  if (line == "changed") return ModeApplied{{}, {}, false, ModeApplied::Changed::Before};
  // The server's system says why in its own words, which are quoted; a line the program never
  // prints (perl dying, say) is quoted too, but after a sentence of ours.
  ssh::SftpError failed{ssh::SftpErrorKind::Other, line, ssh::sftp::SftpCause::Shell};
  if (line.rfind("error ", 0) == 0) {
    const auto code = std::atoi(line.c_str() + 6);
    failed.kind = code == EACCES || code == EPERM ? ssh::SftpErrorKind::Denied
                  : code == ENOENT                ? ssh::SftpErrorKind::NotFound
                                                  : ssh::SftpErrorKind::Other;
    failed.message =
        line.find(' ', 6) == std::string::npos ? line : line.substr(line.find(' ', 6) + 1);
  }
  failed.said = failed.message;
  return ModeApplied{std::move(failed), {}};
}

void change_mode_inside(const ssh::Sftp& sftp, const std::string& at, const ssh::RemoteEntry& seen,
                        std::uint32_t mode, Shared reply) {
  ssh::sftp::Program p;
  p.perl = std::string(kChangeMode);
  p.args = {ssh::sftp::base_name(at),         std::to_string(mode),
            number_or_none(seen.uid),         number_or_none(seen.gid),
            number_or_none(seen.permissions), std::to_string(seen.size),
            number_or_none(seen.modified)};
  if (seam::before_mode_change) seam::before_mode_change(at);
  then(ssh::sftp::run_inside(sftp, ssh::sftp::parent(at), std::move(p)),
       [reply](ssh::sftp::Outcome<ssh::sftp::ProgramRan> ran) { reply->send(from_program(ran)); });
}

void set_mode_of_target(const ssh::Sftp& sftp, const std::string& link, const std::string& target,
                        const ssh::RemoteEntry& seen, ssh::sftp::Attrs attrs, bool inside,
                        Shared reply) {
  then(sftp.canonicalize(link),
       [sftp, target, seen, attrs, inside, reply](ssh::sftp::Outcome<std::string> now) {
         if (!now) return (void)reply->send(ModeApplied{now.error(), {}});
         if (*now != target) return (void)reply->send(ModeApplied{{}, *now});
         if (inside) return change_mode_inside(sftp, target, seen, *attrs.permissions, reply);
         change_mode(sftp, target, seen, attrs, reply);
       });
}

}  // namespace

void FilesTab::ask_mode_of(std::string name, std::string path, ssh::RemoteEntry seen,
                           std::optional<std::string> note, std::optional<std::string> target) {
  const auto folder = ssh::sftp::parent(target.value_or(path));
  guarded(
      folder,
      [name, path, seen, note, target](FilesTab& tab, bool inside) {
        tab.show_mode(name, path, seen, note, target, inside);
      },
      [](FilesTab& tab, std::string why) { tab.fail_operation(std::move(why)); });
}

void FilesTab::show_mode(std::string name, std::string path, ssh::RemoteEntry seen,
                         std::optional<std::string> note, std::optional<std::string> target,
                         bool inside) {
  if (!hooks_.mode_prompt) return;
  auto form_id = std::make_shared<std::uint64_t>(0);
  std::weak_ptr<FilesTab> weak = weak_from_this();
  const auto mode = seen.permissions.value_or(0644);
  auto form = hooks_.mode_prompt(
      name, mode, std::move(note),
      [weak, form_id, name, path, target, seen, inside](std::optional<std::uint32_t> mode) {
        auto t = weak.lock();
        if (!t) return;
        t->close(*form_id);
        if (!mode || !t->ready_) return;
        auto sftp = t->ready_->sftp;
        ssh::sftp::Attrs attrs;
        attrs.permissions = *mode & 07777;
        call<FilesTab, ModeApplied>(
            weak,
            [sftp, path, target, seen, attrs, inside](base::Reply<ModeApplied> reply) {
              auto shared = std::make_shared<base::Reply<ModeApplied>>(std::move(reply));
              // A link's target is checked through the link's own resolved path, which takes
              // in every folder on the way.
              if (target)
                return set_mode_of_target(sftp, path, *target, seen, attrs, inside, shared);
              if (inside) return change_mode_inside(sftp, path, seen, *attrs.permissions, shared);
              in_folder_listed(sftp, ssh::sftp::parent(path), shared,
                               [sftp, path, seen, attrs, shared] {
                                 change_mode(sftp, path, seen, attrs, shared);
                               });
            },
            [name, path, target](FilesTab& tab, ModeApplied r) {
              tab.refresh();
              const auto shown_name = list::shown(target.value_or(path));
              const auto folder = ssh::sftp::parent(target.value_or(path));
              if (r.moved && r.folder) {
                log::info("file panel: {}: leads to {} now; permissions not changed", folder,
                          r.moved->empty() ? "nowhere" : *r.moved);
                if (r.moved->empty())
                  tab.fail_operation(
                      i18n::tf(Key::files_mode_folder_changed, {{"folder", list::shown(folder)}}));
                else
                  tab.fail_operation(i18n::tf(
                      Key::files_mode_folder_moved,
                      {{"folder", list::shown(folder)}, {"target", list::shown(*r.moved)}}));
              } else if (r.no_tool) {
                log::info("file panel: {}: no perl on the server; permissions not changed", folder);
                tab.fail_operation(
                    i18n::tf(Key::files_mode_no_perl, {{"folder", list::shown(folder)}}));
              } else if (r.moved) {
                log::info("file panel: {}: leads to {} now, not to {}; permissions not changed",
                          path, *r.moved, target.value_or(""));
                tab.fail_operation(
                    i18n::tf(Key::files_mode_moved, {{"link", list::shown(path)},
                                                     {"target", list::shown(*r.moved)},
                                                     {"was", list::shown(target.value_or(""))}}));
              } else if (r.changed == ModeApplied::Changed::Before) {
                log::info("file panel: {}: not the file listed; permissions not changed",
                          target.value_or(path));
                tab.fail_operation(i18n::tf(Key::files_mode_changed, {{"name", shown_name}}));
              } else if (r.changed == ModeApplied::Changed::After) {
                log::warn("file panel: {}: changed while its permissions were set",
                          target.value_or(path));
                tab.fail_operation(i18n::tf(Key::files_mode_changed_after, {{"name", shown_name}}));
              } else if (r.error) {
                tab.fail_operation(transfer::error_text(*r.error));
              }
              tab.changed();
            });
      });
  *form_id = form.id;
  show(std::move(form));
}

}  // namespace tarnwick::content::files
