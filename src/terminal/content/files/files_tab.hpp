#pragma once

// FilesTab: the remote file browser of one SSH machine. It leases the machine's pooled
// connection (through the shared lease follower), opens one SFTP session on it, starts the
// session's transfer queue and lists one remote folder at a time. Every remote step goes
// through `content::call`; dialogs, pickers and the file manager are the shell's, reached by
// hooks. UI thread only.

#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ssh/sftp/sftp.hpp"
#include "terminal/content/content.hpp"
#include "terminal/content/files/list.hpp"
#include "terminal/content/files/transfers.hpp"
#include "terminal/content/form.hpp"
#include "terminal/content/kinds.hpp"
#include "terminal/content/lease_follower.hpp"
#include "terminal/ui/styles.hpp"
#include "transfer/queue.hpp"

namespace tarnwick::content::files {

class FilesView;

// A question put with the one confirmation dialog. The answer is the accept button's id, an
// action's id, or empty for every way of declining.
struct Question {
  struct Accept {
    std::string id, label;
    ui::Btn kind = ui::Btn::Primary;
  };
  struct Action {
    std::string id, label;
  };
  std::string title, body;
  float width = 440;
  bool danger = false;
  std::optional<Accept> accept;
  std::vector<Action> actions;
};

// The name prompt, with the way to show an owner's failure inside it.
struct NameForm {
  Form form;
  std::function<void(std::string)> set_error;
};

struct ConflictQuestion {
  std::string name;
  bool is_dir = false;
  bool can_replace = false;
  bool on_server = false;            // the clash is in the server folder (an upload)
  std::optional<std::string> moved;  // asked again: where the name leads now
  bool folder_moved = false;         // `moved` is where the folder chosen leads now
  bool unguarded = false;            // `moved` is a folder another account can change
};

struct PickOptions {
  bool files = true;
  bool folders = false;
  bool several = false;
};
// The picked paths; none when the picker was cancelled or failed.
using Picked = std::optional<std::vector<std::filesystem::path>>;

// What the tab needs of the layers above it. A hook that is missing makes its operation do
// nothing.
struct Hooks {
  std::function<Form(Question, std::function<void(std::string answer)>)> ask;
  // `answer` runs with the submitted name (trimmed and checked), or none on a cancel.
  std::function<NameForm(std::string title, std::string action, std::string initial,
                         std::function<void(std::optional<std::string>)> answer)>
      name_prompt;
  // `note`: a line under the title (on a link, that what it leads to changes).
  std::function<Form(std::string name, std::uint32_t mode, std::optional<std::string> note,
                     std::function<void(std::optional<std::uint32_t>)> answer)>
      mode_prompt;
  // `answer` holds the job's reply: dropping it unanswered (the prompt gone) skips the item.
  std::function<Form(ConflictQuestion, std::function<void(transfer::Answer)> answer)>
      conflict_prompt;
  // Answers later, on the UI thread.
  std::function<void(PickOptions, std::function<void(Picked)>)> pick;
  std::function<void(const std::filesystem::path&)> reveal;
};

// What the shell hands to a new tab and to a tab that reconnects.
struct FilesStart : LeaseStart {
  std::optional<std::string> at;  // the folder to open first; none: the home folder
  std::filesystem::path download_dir;
  Hooks hooks;
};

// The live session: released together.
struct Ready {
  std::shared_ptr<session::pool::Shared> lease;
  ssh::Sftp sftp{nullptr};
  transfer::Transfers transfers;
};

// The clipboard line of the follow hint: makes a remote bash report its folder (OSC 7) after
// every prompt. The escapes are the four characters \033 and \007, for printf to turn.
inline constexpr std::string_view kFollowLine =
    R"(PROMPT_COMMAND='printf "\033]7;file://%s%s\007" "$HOSTNAME" "$PWD"'${PROMPT_COMMAND:+";$PROMPT_COMMAND"})";

// Size limits of opening a file in the editor window.
inline constexpr std::uint64_t kOpenAtOnce = 5ull << 20;
inline constexpr std::uint64_t kOpenAtAll = 50ull << 20;

class FilesTab final : public Content,
                       public FilesTabApi,
                       public std::enable_shared_from_this<FilesTab> {
 public:
  static std::shared_ptr<FilesTab> make(FilesStart start);
  ~FilesTab() override;

  static Timing& timing();

  // Content.
  QWidget* element() override;
  void focus() override;
  std::optional<SessionState> session_state() const override { return follower_.phase(); }
  bool is_live() const override { return content::is_live(follower_.phase()); }
  void disconnect() override;
  void look_changed() override;
  std::vector<ui::MenuEntry> menu_items() override;
  std::optional<std::string> status_detail() const override;
  void retry_now() override { follower_.retry_now(); }
  void retry_failed(const ssh::CloseReason* why) override;
  bool cancel_retry() override { return cancel_waiting(); }
  std::optional<std::string> title() const override;
  std::optional<std::string> address() const override;
  std::optional<std::string> reopen() const override;

  // FilesTabApi.
  void navigate(const std::string& folder) override;
  void terminal_dir_changed(const std::string& folder) override;
  void refresh_follow() override;
  void remote_changed(const model::Machine& machine, const std::string& folder) override;

  // Connection.
  void reconnect(FilesStart start);
  bool cancel_waiting();
  void ask_reconnect() { follower_.ask_reconnect(); }
  void fail(std::string text, const ssh::CloseReason& reason);

  // Listing.
  void load(const std::string& folder);
  void refresh();
  void go_up();
  void set_follow(bool on);
  void toggle_hidden();
  void sort_by(list::Column column);
  void edit_path();
  void close_path_editor();
  // Enter in the path editor: a non-blank text is navigated to.
  void submit_path(const std::string& typed);

  // Display order and selection.
  const std::vector<std::size_t>& visible();
  const ssh::RemoteEntry* visible_at(std::size_t position);
  // Per entry, what the listing's other names share of its name (list::Order::shared).
  const std::vector<ui::apart::Shared>& shared_names() { return order_.shared(); }
  std::vector<ssh::RemoteEntry> selected_entries() const;
  std::optional<ssh::RemoteEntry> single_selected() const;
  enum class Click { Mouse, Keyboard };
  struct Modifiers {
    bool shift = false;
    bool control = false;
  };
  void click_row(std::size_t position, int count, Modifiers mods, Click kind = Click::Mouse);
  void right_press_row(std::size_t position, float x, float y);
  void right_press_empty(float x, float y);
  // A key of the list: true when it was the tab's (and goes no further).
  bool on_key(int key, Modifiers mods);
  void select_all();

  // Operations.
  void ask_delete();
  void ask_rename();
  void ask_new(bool folder);
  void ask_mode();
  void open_file(const ssh::RemoteEntry& entry, bool as_text);
  void download(std::optional<std::filesystem::path> folder = std::nullopt);
  void download_to();
  void pick_upload(bool folders);
  void on_drop(const std::vector<std::filesystem::path>& paths, std::optional<std::string> target);
  void set_drop_target(std::optional<std::string> folder);
  void copy_paths();

  // The transfers panel.
  void on_transfer(transfer::TransferEvent event);
  void toggle_transfers();
  void cancel_transfer(transfer::JobId id);
  void retry_transfer(transfer::JobId id);
  void reveal_transfer(transfer::JobId id);
  void clear_finished();
  std::string summary() const { return transfers::summary(rows_); }

  // What the view and the tests read.
  const model::Machine& machine() const { return follower_.machine(); }
  const SessionState& state() const { return follower_.phase(); }
  bool ready() const { return ready_.has_value(); }
  const Ready* session() const { return ready_ ? &*ready_ : nullptr; }
  const std::string& path() const { return path_; }
  const std::vector<ssh::RemoteEntry>& entries() const { return entries_; }
  const std::set<std::string>& selection() const { return selection_; }
  const std::optional<std::string>& anchor() const { return anchor_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::string>& retry_note() const { return follower_.note(); }
  bool retry_pending() const { return follower_.retry_pending(); }
  std::uint64_t tries() const { return follower_.tries(); }
  std::uint64_t generation() const { return follower_.generation(); }
  bool loading() const { return loading_; }
  list::Column sort_column() const { return sort_column_; }
  bool sort_ascending() const { return sort_ascending_; }
  bool show_hidden() const { return show_hidden_; }
  bool follow() const { return follow_; }
  bool awaiting_folder() const { return awaiting_folder_; }
  bool path_editing() const { return path_editing_; }
  bool menu_on_entry() const { return menu_on_entry_; }
  const std::optional<std::string>& drop_target() const { return drop_target_; }
  const std::vector<transfers::TransferRow>& rows() const { return rows_; }
  bool transfers_open() const { return transfers_open_; }
  const std::filesystem::path& download_dir() const { return download_dir_; }
  FilesView* view() const;

 private:
  // Where `folder` led as the tab showed it, for an upload into it.
  std::optional<std::string> seen_place(const std::string& folder) const;
  // Opens a file the server has just confirmed: at once, or after the size question.
  void open_checked(const ssh::RemoteEntry& entry, bool as_text);
  // `seen`: the file the prompt shows, as listed (for a link: the file it led to); the answer is
  // applied to it only. `target`: for a link, the resolved path the prompt names.
  // The prompt for `path` (a link's permissions are its `target`'s), after the question where
  // another account can change the file's folder and nothing can guard the change there.
  void ask_mode_of(std::string name, std::string path, ssh::RemoteEntry seen,
                   std::optional<std::string> note, std::optional<std::string> target = {});
  // `inside`: the account's shell makes the change from inside the file's folder.
  void show_mode(std::string name, std::string path, ssh::RemoteEntry seen,
                 std::optional<std::string> note, std::optional<std::string> target, bool inside);
  explicit FilesTab(FilesStart& start);
  void open(FilesStart start);
  void on_ready(std::shared_ptr<session::pool::Shared> shared);
  void session_ready(std::shared_ptr<session::pool::Shared> shared,
                     base::Result<std::pair<ssh::Sftp, std::string>, ssh::SftpError> opened);
  void listed(std::uint64_t load_no, const std::string& asked,
              ssh::sftp::Outcome<ssh::sftp::Listing> result);
  void watch_transfers(ssh::Receiver<transfer::TransferEvent> events);
  void drain_transfers();
  void release();
  void reorder(const std::function<void()>& change);
  // Shows what a remote operation refused, kept through the refresh it started just before.
  void fail_operation(std::string text);
  void submit(transfer::Job job);
  void show(Form form);
  void close(std::uint64_t form);
  // Runs `go` for an act in `folder` (as listed). Where another account can change the folder,
  // `inside` is true when the account's shell does the act from inside it; without a shell the
  // user is first told that the act cannot be guarded there and `go` runs only if they go on.
  // `fail` gets what kept the question from being asked.
  void guarded(std::string folder, std::function<void(FilesTab&, bool inside)> go,
               std::function<void(FilesTab&, std::string)> fail);
  void name_dialog(std::string title, std::string action, std::string initial,
                   std::function<void(FilesTab&, std::string name, std::uint64_t form,
                                      std::function<void(std::string)> set_error)>
                       submit);
  void ask_conflict(transfer::event::Ask ask);
  void set_selection(std::set<std::string> selection);
  std::vector<std::string> visible_paths();
  void changed();

  LeaseFollower follower_;
  Hooks hooks_;
  std::optional<Ready> ready_;
  std::string path_;
  std::vector<ssh::RemoteEntry> entries_;
  list::Order order_;
  std::filesystem::path download_dir_;
  std::vector<std::shared_ptr<void>> subscriptions_;
  std::optional<std::string> anchor_;
  std::optional<std::string> drop_target_;
  std::optional<std::string> error_;
  std::set<std::string> selection_;
  bool path_editing_ = false;
  list::Column sort_column_ = list::Column::Name;
  bool sort_ascending_ = true;
  bool loading_ = true;
  bool show_hidden_ = false;
  bool transfers_open_ = false;
  bool follow_ = false;
  bool awaiting_folder_ = false;
  bool menu_on_entry_ = false;
  std::vector<transfers::TransferRow> rows_;
  // The queues' event streams: a queue's last events still reach the rows after its session
  // was released.
  std::vector<std::shared_ptr<ssh::Receiver<transfer::TransferEvent>>> transfer_events_;
  std::optional<std::string> pending_at_;
  // Raised by every attempt and by a disconnect: an SFTP session opened for an older one is
  // dropped.
  std::uint64_t opening_ = 0;
  // Raised by every load: a listing that a later load superseded is dropped.
  std::uint64_t load_no_ = 0;
  // The load that a failed operation started to show what it left: its listing keeps the
  // operation's error, which would otherwise vanish within milliseconds of being shown.
  std::uint64_t keeps_error_ = 0;
  QPointer<FilesView> view_;
};

namespace seam {
// Runs on the runtime's strand after the last check of a change of permissions and before the
// request that makes it: tests stand a co-tenant's swap in this gap. Empty in the program.
inline std::function<void(const std::string& path)> before_mode_change;
}  // namespace seam

}  // namespace tarnwick::content::files
