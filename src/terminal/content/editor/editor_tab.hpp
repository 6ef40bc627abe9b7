#pragma once

// EditorTab: one remote text file of an SSH machine in a tab of the editor window. It stats and
// reads the file over the machine's SFTP session (regular files only, at most 50 MiB), decodes
// it on the pool, fills the text area in slices so that a large file never stalls the window,
// tells edits from its own filling, reopens the bytes with another encoding, and saves back by
// safe replacement with the questions that may take (a conflict, writing in place). A save
// whose connection is gone asks the shell for a new one first. UI thread only; every answer
// holds the tab weakly.

#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "session/textfile/codec.hpp"
#include "terminal/content/content.hpp"
#include "terminal/content/file_link.hpp"
#include "terminal/content/form.hpp"
#include "terminal/content/kinds.hpp"
#include "terminal/content/lease_follower.hpp"
#include "terminal/content/open_file.hpp"
#include "terminal/ui/styles.hpp"
#include "transfer/edit_save.hpp"

class QPlainTextEdit;
class QTimer;

namespace tarnwick::content::editor {

namespace textfile = session::textfile;

class EditorView;

// Files larger than this are refused before a byte is read.
inline constexpr std::uint64_t kLargest = 52'428'800;
// Text enters the text area by whole lines about this much at a time, and for about kFillTurn
// per turn of the event loop.
inline constexpr std::size_t kSlice = 16 * 1024;
inline constexpr std::chrono::milliseconds kFillTurn{8};
// How often the tab looks whether its connection still stands, as the files tab does.
inline constexpr std::chrono::milliseconds kWatchEvery = kLinkWatchEvery;
// A save reads the text back out of the text area this many characters at a time, for about
// kFillTurn and at most kReadPieces pieces per turn.
inline constexpr int kReadPiece = 256 * 1024;
inline constexpr int kReadPieces = 4;
// The text area lays a line out whole, at about half a microsecond a character, on every change
// of it: a longer line is not edited here (the file opens read-only) and is shown in pieces.
inline constexpr std::size_t kLongestLine = 64 * 1024;
inline constexpr std::size_t kPiece = 4096;

// A question put with the confirmation dialog; the answer is the accept button's id, the
// action's id, or empty for every way of declining.
struct Question {
  struct Button {
    std::string id, label;
  };
  std::string title, body;
  std::optional<Button> accept;
  std::optional<Button> action;
  // Accepting may cost the user data of theirs: the accept button says so.
  bool danger = false;
};

// What the tab needs of the layers above it; a missing hook asks nothing (a question is then
// taken as declined).
struct Hooks {
  std::function<Form(Question, std::function<void(std::string answer)>)> ask;
};

// The lines of the text as last read or saved, which the next save carries the file's own
// line breaks from (`textfile::carry_breaks`).
struct Lines {
  std::vector<std::uint64_t> hashes;
  std::vector<textfile::Break> breaks;
};

// The file as last read from or written to the server.
struct Loaded {
  std::uint64_t size = 0;
  std::optional<std::uint64_t> mtime;
  const textfile::Encoding* encoding = nullptr;
  std::shared_ptr<const std::string> bytes;
  bool bom = false, crlf = false;
  std::optional<textfile::ReadOnly> read_only;
  // The longest line, in characters.
  std::size_t longest = 0;
  // None while read-only.
  std::shared_ptr<const Lines> lines;
};

// What the pool makes of the bytes read: the decoded file and the text as the text area gets it.
struct Prepared {
  textfile::Decoded decoded;
  std::string shown;
  std::size_t line_count = 0;
  std::shared_ptr<const Lines> lines;
};
// `prefer`: the encodings the decoder tries before its guess (`textfile::preferred_for`).
Prepared prepare(const std::string& bytes, const textfile::Encoding* chosen,
                 std::span<const textfile::Encoding* const> prefer = {});

// What a save writes, made on the pool from the raw text of the text area (block breaks as
// U+2029; `before`, the lines last read or saved, gives them their breaks back): the bytes the
// tab keeps, a copy for the server and the lines written, or the first character `encoding` has
// no bytes for.
struct ToWrite {
  std::shared_ptr<const std::string> bytes;
  std::string sent;
  std::shared_ptr<const Lines> lines;
  std::optional<char32_t> unmappable;
};
ToWrite to_write(QString raw, const Lines* before, const textfile::Encoding& encoding, bool bom,
                 textfile::Break fresh);

enum class State { Loading, Ready, Failed };

class EditorTab final : public Content,
                        public FileTabApi,
                        public std::enable_shared_from_this<EditorTab> {
 public:
  static std::shared_ptr<EditorTab> make(OpenFile file, Hooks hooks);
  ~EditorTab() override;

  // Content.
  QWidget* element() override;
  void focus() override;
  std::vector<ui::MenuEntry> menu_items() override;
  std::optional<std::string> status_detail() const override { return file_.path; }
  // The connection the file is read and saved over: the window says whether it still stands.
  std::optional<SessionState> session_state() const override;
  bool unsaved() const override { return modified_; }
  void look_changed() override;
  void reconnect_failed(const std::string& why) override;

  // FileTabApi.
  std::optional<std::uint64_t> connection() const override { return file_.machine.id; }
  std::string remote_path() const override { return file_.path; }

  // Reads the file again; `chosen` is handed to the decoder.
  void load(const textfile::Encoding* chosen);
  // Decodes the bytes read last with `encoding` and shows them; nothing is read again.
  void reopen_with(const textfile::Encoding& encoding);
  // The encoding menu's reopen entry: asks first when there are unsaved changes.
  void ask_reopen(const textfile::Encoding& encoding);
  // The encoding menu's save entry: the next save writes in `encoding`.
  void save_with(const textfile::Encoding& encoding);
  void save_by(bool in_place, bool overwrite);
  void toggle_wrap();
  // The shell's "Save" in its question about closing unsaved files.
  void save_and_close();
  // A new lease for a save whose connection was gone (the shell's answer to the tab's
  // reconnect request); the save waiting for it goes on once the SFTP session stands.
  void relink(LeaseStart start);
  // A right press over the tab: the tab menu at the point (window pixels).
  void open_menu(float x, float y);

  // What the view and the tests read.
  const OpenFile& file() const { return file_; }
  State state() const { return state_; }
  const std::optional<std::string>& failure() const { return failure_; }
  const std::optional<Loaded>& loaded() const { return loaded_; }
  const std::optional<std::string>& notice() const { return notice_; }
  bool modified() const { return modified_; }
  bool saving() const { return saving_; }
  bool wrap() const { return wrap_; }
  bool filling() const { return filling_; }
  // A save is reading the text out of the text area (`saving` holds as well).
  bool reading() const { return reading_.has_value(); }
  bool close_after_save() const { return close_after_save_; }
  std::uint64_t version() const { return version_; }
  bool can_save() const;
  // The text as it would be saved (LF endings).
  std::string text() const;
  QPlainTextEdit* text_area() const;
  EditorView* view() const;

 private:
  EditorTab(OpenFile file, Hooks hooks);
  void start_read(const textfile::Encoding* chosen);
  void decode_and_show(std::shared_ptr<const std::string> bytes, const textfile::Encoding* chosen,
                       std::uint64_t size, std::optional<std::uint64_t> mtime);
  void show(Prepared prepared, std::uint64_t size, std::optional<std::uint64_t> mtime,
            std::shared_ptr<const std::string> bytes);
  // One turn of putting `fill_` into the text area.
  void fill_turn();
  void filled();
  void on_edit(int position);
  // The unsaved mark: the text is not the one read or saved last (undoing back to it clears
  // it), or another encoding was chosen for saving.
  void update_modified();
  // What the user agreed to for one save, carried through the questions it asks: to save in
  // `folder` though it cannot be guarded there, and over the file `overwritten` as the server
  // showed it.
  struct Leave {
    std::optional<std::string> folder;
    std::optional<transfer::edit::Expected> overwritten;
  };
  // A save on its way: what it writes and how it was asked for.
  struct Sent {
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const Lines> lines;
    std::uint64_t version = 0;
    bool in_place = false, overwrite = false;
    Leave leave;
  };
  // A save asked for by the answer to one of a save's questions, with what the user agreed to.
  void save_again(bool in_place, bool overwrite, Leave leave);
  // One turn of reading the text for a save; once it is whole, it is encoded.
  void read_turn();
  void encoded(ToWrite w, std::uint64_t version, bool in_place, bool overwrite);
  void send_save(ToWrite w, std::uint64_t version, bool in_place, bool overwrite);
  void saved(transfer::edit::SaveOutcome outcome, const Sent& sent);
  void ask_link(const transfer::Failure& f, bool in_place, bool overwrite, Leave leave);
  void ask_unguarded(const transfer::edit::Guard& guard, bool in_place, bool overwrite,
                     Leave leave);
  void save_failed(const transfer::Failure& failure);
  void ask(Question q, std::function<void(EditorTab&, const std::string&)> then);
  void changed();
  bool connection_lost() const;
  // What the status bar tells: the tab's session is lost and no relink would find a live one.
  bool shows_lost() const;
  // The connection is looked at every few seconds (file_link.hpp); a change of its state is told.
  void connection_turned();
  void link_ready(std::shared_ptr<session::pool::Shared> lease);
  void link_failed(std::string text);

  OpenFile file_;
  Hooks hooks_;
  State state_ = State::Loading;
  std::optional<std::string> failure_;
  std::optional<Loaded> loaded_;
  std::optional<std::string> notice_;
  std::uint64_t version_ = 0;
  bool modified_ = false;
  bool encoding_chosen_ = false;
  bool saving_ = false;
  bool showing_ = false;
  bool filling_ = false;
  bool wrap_ = true;
  bool close_after_save_ = false;
  bool session_dead_ = false;
  // The file's name as opened; a save writes through no other link.
  transfer::edit::Pin pin_;
  // The file's owner, group and bits as read or last saved: what a write in place must find.
  transfer::replace::Seen seen_;
  // The file's folder as the last save found it.
  std::optional<transfer::edit::Guard> guard_;
  // What the user agreed to for the save being read and sent; it goes with that save (`Sent`),
  // never to the next one.
  Leave leave_;
  // A save cut off between its renames, which the next save mends first.
  std::optional<transfer::edit::Cut> cut_;
  // Tells one read or fill from the next, so a late slice of a replaced text does nothing.
  std::uint64_t generation_ = 0;
  // The text going into the text area, how far it is in, and for which generation.
  struct Filling {
    std::shared_ptr<const std::string> text;
    std::size_t at = 0;
    std::uint64_t generation = 0;
  };
  Filling fill_;
  // A save's text being read out of the text area: how far, and whether an edit since fell in
  // what was read already (which reads it again).
  struct Reading {
    QString text;
    int at = 0;
    bool stale = false;
    int restarts = 0;
    bool in_place = false, overwrite = false;
  };
  std::optional<Reading> reading_;
  // Turns of filling and of reading for a save, one at a time.
  QPointer<QTimer> turns_;
  // A save waiting for a new connection: its flags.
  struct Waiting {
    bool in_place = false, overwrite = false;
  };
  std::optional<Waiting> waiting_link_;
  std::unique_ptr<LeaseFollower> link_;
  // A lease is on its way: its follower tells how it ends.
  bool relinking_ = false;
  std::vector<std::shared_ptr<void>> keep_;
  QPointer<EditorView> view_;
};

// The name of an encoding with " BOM" when the file carries its mark.
std::string encoding_label(const Loaded& loaded);

}  // namespace tarnwick::content::editor
