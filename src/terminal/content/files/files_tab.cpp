/*
 * Takes a file panel from a lease to an SFTP session and on to folder listings. make() constructs
 * the tab and calls open(); the follower answers through on_ready(), which opens SFTP and leads to
 * session_ready(), which fills ready_ and navigates to the first folder. Remote answers arrive
 * later, so opening_ and load_no_ number the attempts and an answer with an old number is dropped.
 * The view reads the tab's fields when changed() tells it to refresh. Transfer events take their
 * own path, from a stream's waker over the UI thread to on_transfer().
 */
#include "terminal/content/files/files_tab.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "session/utf8.hpp"
#include "terminal/content/call.hpp"
#include "terminal/content/close_reason.hpp"
#include "terminal/content/files/view.hpp"
#include "terminal/ui/ui_receiver.hpp"
#include "transfer/failure.hpp"

namespace tarnwick::content::files {

using i18n::Key;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }

using Opened = base::Result<std::pair<ssh::Sftp, std::string>, ssh::SftpError>;

}  // namespace

Timing& FilesTab::timing() {
  static Timing t;
  return t;
}

std::shared_ptr<FilesTab> FilesTab::make(FilesStart start) {
  // The constructor takes `start` by reference and moves only the hooks and the download folder
  // out of it; the rest is left for open(). That runs second because the later steps need
  // weak_from_this(), which works only once a shared pointer owns the tab.
  std::shared_ptr<FilesTab> tab(new FilesTab(start));
  tab->open(std::move(start));
  return tab;
}

// The handlers capture a bare `this`, which rests on the follower being a member that dies with
// the tab.
FilesTab::FilesTab(FilesStart& start)
    : follower_("file panel", timing(),
                LeaseFollower::Handlers{
                    .report = [this](ContentEvent e) { report(std::move(e)); },
                    .ready = [this](auto shared) { on_ready(std::move(shared)); },
                    .failed = [this](std::string text,
                                     const ssh::CloseReason& reason) { fail(text, reason); },
                    .changed = [this] { changed(); },
                }),
      hooks_(std::move(start.hooks)),
      download_dir_(std::move(start.download_dir)) {}

FilesTab::~FilesTab() {
  transfer_events_.clear();
  ready_.reset();
  delete view_.data();
}

// The view is made on first request, since it needs a weak pointer to the finished tab. If Qt has
// deleted it, view_ is null and the next call makes a new one from the tab's state.
QWidget* FilesTab::element() {
  if (!view_) view_ = new FilesView(weak_from_this());
  return view_.data();
}

FilesView* FilesTab::view() const { return view_.data(); }

void FilesTab::focus() {
  if (auto* v = element()) v->setFocus(Qt::OtherFocusReason);
}

void FilesTab::changed() {
  if (view_) view_->refresh();
}

void FilesTab::look_changed() { changed(); }

// ---- the connection -------------------------------------------------------------------------

void FilesTab::open(FilesStart start) {
  // Copied now, because `start` is moved away on the next line.
  auto at = start.at;
  const bool leasing = follower_.open(std::move(start));
  if (!leasing) {
    fail(text(Key::files_err_not_saved), ssh::close::Error{""});
    return;
  }
  // The folder to come back to rides with the lease until its session is ready.
  pending_at_ = std::move(at);
  ++opening_;
}

void FilesTab::on_ready(std::shared_ptr<session::pool::Shared> shared) {
  std::weak_ptr<FilesTab> weak = weak_from_this();
  const ssh::Connection conn = shared->conn;
  // Taken by value here: the answers below come later, when the members may already belong to a
  // newer attempt.
  auto at = pending_at_;
  const auto opening = opening_;
  // Connected before the SFTP session: the shell's login bookkeeping is about the connection.
  follower_.logged_in();
  // The lease `shared` rides in the answer's callback, so it stays held while the SFTP session is
  // being opened.
  call<FilesTab, Opened>(
      weak,
      [conn, at](base::Reply<Opened> reply) {
        // The nested callbacks share one reply. Each path through them sends exactly once: an
        // error from either step, the named folder, or the home folder.
        auto slot = std::make_shared<base::Reply<Opened>>(std::move(reply));
        then(ssh::sftp::open(conn), [slot, at](ssh::sftp::Outcome<ssh::Sftp> opened) {
          if (!opened) return (void)slot->send(base::err(opened.error()));
          auto sftp = std::move(*opened);
          if (at) return (void)slot->send(std::pair{std::move(sftp), *at});
          then(sftp.home(), [slot, sftp](ssh::sftp::Outcome<std::string> home) {
            if (!home) return (void)slot->send(base::err(home.error()));
            slot->send(std::pair{sftp, std::move(*home)});
          });
        });
      },
      [shared, opening](FilesTab& t, Opened opened) {
        // A disconnect, a failure or a newer attempt came first: this session is nobody's.
        if (opening != t.opening_ || !content::is_live(t.follower_.phase())) return;
        t.session_ready(shared, std::move(opened));
      });
}

void FilesTab::session_ready(std::shared_ptr<session::pool::Shared> shared, Opened opened) {
  if (!opened) {
    const auto& e = opened.error();
    fail(transfer::error_text(e), ssh::close::Error{e.message});
    return;
  }
  auto [sftp, folder] = std::move(*opened);
  follower_.connected(shared->conn);
  auto [queue, events] = transfer::Transfers::start(sftp, shared->conn);
  watch_transfers(std::move(events));
  // Must be set before navigate() below, since load() does nothing while ready_ is empty.
  ready_.emplace(Ready{std::move(shared), std::move(sftp), std::move(queue)});
  // The workspace shows the state in its status bar: it hears of the change.
  report(ContentEvent::Changed{});
  navigate(folder);
}

// Lets go of the session only. The path, entries and selection stay, which is how reconnect() can
// return to the folder shown before.
void FilesTab::release() {
  ready_.reset();
  loading_ = false;
}

void FilesTab::fail(std::string text, const ssh::CloseReason& reason) {
  // The session is released and the error stored before the follower is told, so whatever it
  // reports from there already finds both in place.
  release();
  error_ = std::move(text);
  follower_.fail(reason);
}

void FilesTab::disconnect() {
  // Raised first, so an SFTP session still being opened is turned away when it arrives.
  ++opening_;
  follower_.disconnect();
  release();
  changed();
}

void FilesTab::reconnect(FilesStart start) {
  // Only an ended tab reconnects; in any other state the call is ignored.
  if (!std::holds_alternative<state::Ended>(follower_.phase())) return;
  // Back to the folder it showed, unless the start names another.
  if (!start.at && !path_.empty()) start.at = path_;
  auto at = start.at;
  error_.reset();
  if (!follower_.reconnect(std::move(start))) return;
  pending_at_ = std::move(at);
  ++opening_;
  changed();
}

// The connection behind the reconnect this tab waited on failed anew: its reason is this tab's
// now, or the panel would still say "closed" beside a shell that says "refused".
void FilesTab::retry_failed(const ssh::CloseReason* why) {
  // Without a reason the earlier error text stays.
  if (why && std::holds_alternative<state::Ended>(follower_.phase()))
    error_ = closed::close_reason_text(*why);
  follower_.retry_failed(why);
}

bool FilesTab::cancel_waiting() { return follower_.cancel_waiting(); }

// ---- listing --------------------------------------------------------------------------------

void FilesTab::load(const std::string& folder) {
  if (!ready_) return;
  loading_ = true;
  // Two quick loads may take the numbers 5 and 6. When the answer to 5 comes in, listed() finds 6
  // in load_no_ and drops it, whichever answer is faster.
  const auto no = ++load_no_;
  changed();
  auto sftp = ready_->sftp;
  using R = ssh::sftp::Outcome<ssh::sftp::Listing>;
  call<FilesTab, R>(
      weak_from_this(),
      [sftp, folder](base::Reply<R> reply) { pass_on(sftp.listing(folder), std::move(reply)); },
      [no, folder](FilesTab& t, R result) { t.listed(no, folder, std::move(result)); });
}

void FilesTab::listed(std::uint64_t load_no, const std::string& asked,
                      ssh::sftp::Outcome<ssh::sftp::Listing> result) {
  // A later load asked for another folder (or the same again): its answer decides.
  if (load_no != load_no_) return;
  loading_ = false;
  // After a failure the old folder and its rows stay on show; only the error is new.
  if (!result) {
    error_ = i18n::tf(Key::files_cannot_open, {{"path", list::shown(asked)},
                                               {"error", transfer::error_text(result.error())}});
    changed();
    return;
  }
  auto& l = *result;
  // Compared with the folder the listing names, not with the text that was asked for. Reading the
  // same folder again keeps the selection and the anchor.
  const bool moved = l.folder != path_;
  if (moved) {
    selection_.clear();
    anchor_.reset();
  }
  path_ = std::move(l.folder);
  entries_ = std::move(l.entries);
  // The entries were just replaced, so an order worked out for the old ones would point at the
  // wrong rows.
  order_.reset(&entries_);
  // If an operation fails after starting load 7, keeps_error_ is 7: listing 7 leaves the error
  // standing, and listing 8 clears it.
  if (load_no != keeps_error_) error_.reset();
  changed();
  // The status bar shows the folder: the workspace redraws it only when it hears of a change,
  // or it would show the old folder until something else happened.
  if (moved) report(ContentEvent::Changed{});
}

// Also closes the path editor, which load() leaves alone. Refreshes that come from outside, in
// remote_changed() and on_transfer(), therefore call load(), and text being typed there survives
// them.
void FilesTab::navigate(const std::string& folder) {
  close_path_editor();
  load(folder);
}

void FilesTab::refresh() {
  // Passed as a copy, so the reference that navigate() takes does not point into path_, which a
  // listing replaces.
  if (!path_.empty()) navigate(std::string(path_));
}

void FilesTab::fail_operation(std::string text) {
  error_ = std::move(text);
  // Relies on the refresh having been started already, as load_no_ is then its number. Called
  // before it, this would mark the previous load, and the refresh would wipe the error.
  keeps_error_ = load_no_;
}

void FilesTab::go_up() {
  if (path_.empty() || path_ == "/") return;
  navigate(ssh::sftp::parent(path_));
}

void FilesTab::terminal_dir_changed(const std::string& folder) {
  if (!follow_) return;
  awaiting_folder_ = false;
  if (folder != path_) navigate(folder);
  // Needed when the terminal is already in the folder shown: nothing is navigated then, yet the
  // view must see that the wait is over.
  changed();
}

void FilesTab::refresh_follow() {
  awaiting_folder_ = follow_;
  changed();
}

void FilesTab::set_follow(bool on) {
  follow_ = on;
  if (!on) awaiting_folder_ = false;
  report(ContentEvent::FollowTerminal{on});
  changed();
}

void FilesTab::remote_changed(const model::Machine& m, const std::string& folder) {
  if (!ready_) return;
  if (!model::Machine::same_place(m, machine())) return;
  // Only the very folder on show is read again: a change in /srv/a/b leaves a tab on /srv/a as it
  // is.
  if (!path_.empty() && folder == path_) load(std::string(path_));
}

// A new order or filter of the rows keeps the file the user looks at, or points at, in place:
// moved under the pointer, a double-click aimed at it opened another.
void FilesTab::reorder(const std::function<void()>& change) {
  if (view_ && view_->rows()) {
    view_->rows()->keep_in_place(change);
  } else {
    change();
  }
  changed();
}

void FilesTab::toggle_hidden() {
  reorder([this] { show_hidden_ = !show_hidden_; });
}

void FilesTab::sort_by(list::Column column) {
  reorder([this, column] {
    // The same column again turns the direction; another column starts ascending. From the initial
    // Name ascending, choosing Name gives descending.
    if (column == sort_column_) {
      sort_ascending_ = !sort_ascending_;
    } else {
      sort_column_ = column;
      sort_ascending_ = true;
    }
  });
}

void FilesTab::edit_path() {
  path_editing_ = true;
  // The view is refreshed before the focus call, so it knows of the editor by the time the editor
  // is to take the focus.
  changed();
  if (view_) view_->focus_path_editor();
}

void FilesTab::close_path_editor() {
  if (!path_editing_) return;
  path_editing_ = false;
  changed();
}

void FilesTab::submit_path(const std::string& typed) {
  auto trimmed = std::string(session::utf8::trim(typed));
  if (trimmed.empty()) return;
  navigate(trimmed);
}

// ---- the content interface ------------------------------------------------------------------

std::optional<std::string> FilesTab::status_detail() const {
  if (path_.empty()) return std::nullopt;
  return path_;
}

std::optional<std::string> FilesTab::title() const {
  const auto& m = machine();
  const std::string& name = m.short_name.empty() ? m.name : m.short_name;
  if (name.empty()) return text(Key::files_tab);
  return text(Key::files_tab) + " \u00b7 " + name;
}

std::optional<std::string> FilesTab::address() const {
  if (machine().host.empty()) return std::nullopt;
  return machine().address();
}

std::optional<std::string> FilesTab::reopen() const {
  if (path_.empty()) return std::nullopt;
  return path_;
}

// ---- transfers ------------------------------------------------------------------------------

void FilesTab::watch_transfers(ssh::Receiver<transfer::TransferEvent> events) {
  auto shared = std::make_shared<ssh::Receiver<transfer::TransferEvent>>(std::move(events));
  std::weak_ptr<FilesTab> weak = weak_from_this();
  // The waker touches nothing of the tab itself. It posts to the UI thread, and the tab is locked
  // and drained there, if it still exists.
  auto wake = [weak] {
    ui::post_to_ui([weak] {
      if (auto t = weak.lock()) t->drain_transfers();
    });
  };
  shared->set_waker(std::make_shared<base::FunctionWaker>(wake));
  transfer_events_.push_back(std::move(shared));
  // Called once by hand, after the stream is stored: events that came before the waker was set
  // would otherwise lie there until the next one.
  wake();
}

void FilesTab::drain_transfers() {
  // A copy: a handler may end a stream (a reconnect adds one).
  auto streams = transfer_events_;
  std::vector<std::shared_ptr<ssh::Receiver<transfer::TransferEvent>>> ended;
  for (auto& s : streams) {
    // Looked at before the drain: a stream closed by then has given everything to it.
    if (s->closed()) ended.push_back(s);
    for (auto& e : s->drain()) on_transfer(std::move(e));
  }
  // Removed by identity from the member, not by replacing it with the copy, so a stream added
  // during the loop stays.
  std::erase_if(transfer_events_, [&](const auto& s) {
    return std::find(ended.begin(), ended.end(), s) != ended.end();
  });
}

void FilesTab::on_transfer(transfer::TransferEvent event) {
  // A question changes no row: it is moved on whole, to be answered through ask_conflict().
  if (auto* ask = std::get_if<transfer::event::Ask>(&event)) {
    ask_conflict(std::move(*ask));
    changed();
    return;
  }
  const auto applied = transfers::apply(rows_, event, transfers::Clock::now());
  // A finished upload may have put something new into the folder on show, so it is listed again.
  if (applied.upload_done && !path_.empty()) load(std::string(path_));
  changed();
}

void FilesTab::toggle_transfers() {
  transfers_open_ = !transfers_open_;
  changed();
}

void FilesTab::cancel_transfer(transfer::JobId id) {
  if (ready_) ready_->transfers.cancel(id);
}

void FilesTab::retry_transfer(transfer::JobId id) {
  if (!ready_) return;
  // The job goes along with its id because after a reconnect the queue is a new one that was not
  // given this job before.
  if (auto* r = transfers::find(rows_, id)) ready_->transfers.retry(id, r->job);
}

void FilesTab::reveal_transfer(transfer::JobId id) {
  auto* r = transfers::find(rows_, id);
  // Nothing happens for a row already cleared, a job without an outcome or a missing hook; a
  // failed or cancelled job drops out at the get_if below.
  if (!r || !r->outcome || !hooks_.reveal) return;
  if (const auto* done = std::get_if<transfer::outcome::Done>(&*r->outcome))
    hooks_.reveal(std::filesystem::path(done->path));
}

void FilesTab::clear_finished() {
  transfers::clear_finished(rows_);
  changed();
}

}  // namespace tarnwick::content::files
