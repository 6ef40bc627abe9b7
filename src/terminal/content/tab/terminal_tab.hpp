#pragma once

// TerminalTab: the content of every terminal tab. It binds one session to one terminal view: a
// local program on a pseudo-terminal, a remote session speaking the session protocol, or a
// local echo for demonstrations. It writes its own notices into the terminal, keeps the state
// the workspace reads, types the start-up command, writes the session log and turns the view's
// reports into content events. UI thread only.

#include <QPointer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/channel.hpp"
#include "session/local_profiles.hpp"
#include "session/local_terminal.hpp"
#include "session/output.hpp"
#include "session/session.hpp"
#include "session/startup.hpp"
#include "session/tab_log.hpp"
#include "ssh/pipe.hpp"
#include "ssh/types.hpp"
#include "terminal/content/content.hpp"
#include "terminal/content/kinds.hpp"

class QTimer;
class QWidget;

namespace tarnwick::theme {
struct TerminalScheme;
}

namespace tarnwick::session {
struct SshStart;
struct Launch;
namespace remote {
class Reconnector;
}
}  // namespace tarnwick::session

namespace tarnwick::terminal_view {
class TerminalView;
struct TerminalEvent;
}  // namespace tarnwick::terminal_view

namespace tarnwick::content::tab {

class TabElement;

// A remote session task that has been started: what the tab takes over. The session's events
// arrive on `events`; typed bytes and commands leave through `commands`, unless `launch` holds
// them (a session started from a start record, whose output channel already has its first line).
struct RemoteStart {
  std::string address;  // shown in the connecting line
  std::string host;     // for host-key questions and changed keys
  std::uint16_t port = 22;
  std::uint64_t attempt = 0;
  session::Commands commands;
  std::shared_ptr<base::Channel<ssh::Event>> events;
  std::string startup;         // the connection's start-up command
  bool reconnectable = false;  // the machine is a saved connection
  bool serial = false;
  bool telnet = false;
  std::shared_ptr<session::Launch> launch;

  // Launches the session of a start record and says how the tab is to treat it.
  static RemoteStart of(session::SshStart start);
};

// Looks a profile up among the offered ones by id, so a restart takes the profile's current
// start-up command.
using ProfileLookup = std::function<std::optional<session::local::Profile>(const std::string& id)>;

class TerminalTab final : public Content,
                          public content::TerminalTabApi,
                          public std::enable_shared_from_this<TerminalTab> {
 public:
  using Clock = std::chrono::steady_clock;
  using Startup = session::Startup;
  // How long a new local tab waits for its view's real size before it starts anyway.
  static constexpr int kFirstStartMs = 300;

  static std::shared_ptr<TerminalTab> local(session::local::Profile profile,
                                            ProfileLookup lookup = {});
  static std::shared_ptr<TerminalTab> ssh(RemoteStart start);
  // A remote tab launched from a start record.
  static std::shared_ptr<TerminalTab> launch(session::SshStart start);
  static std::shared_ptr<TerminalTab> loopback(std::string prompt, std::string banner);
  ~TerminalTab() override;

  // Content.
  QWidget* element() override;
  void focus() override;
  std::optional<SessionState> session_state() const override;
  bool is_live() const override;
  void disconnect() override;
  void look_changed() override;
  std::vector<ui::MenuEntry> menu_items() override;
  std::optional<std::string> status_detail() const override;
  std::optional<std::string> title() const override;
  bool restart() override;
  std::optional<std::string> address() const override;
  std::optional<std::string> reopen() const override;
  void retry_now() override;
  void retry_failed(const ssh::CloseReason* why) override;
  bool cancel_retry() override;
  void behind_key_question(const std::string& line) override;

  // What the workspace asks of a terminal.
  bool local_session() const override { return local_.has_value(); }
  bool remote_session() const override { return ssh_.has_value(); }
  bool serial_session() const override { return serial_; }
  std::optional<std::string> profile_id() const override;
  config::TabStartup startup() const override { return startup_.choice; }
  void set_startup(config::TabStartup choice) override { startup_.choice = std::move(choice); }
  void set_skip_startup(bool skip) override { startup_.skip_once = skip; }
  void start_in(const std::string& folder) override;
  std::optional<std::string> cwd() const override;
  bool send_text(const std::string& text, bool run) override;
  bool command(content::Cmd cmd) override;
  void send_break() override;
  bool hex_view() const override { return hex_view_; }
  void set_hex_view(bool on) override { hex_view_ = on; }
  std::optional<std::filesystem::path> log_path() const override;
  void stop_log() override;
  std::optional<std::uint64_t> session_attempt() const override {
    if (!ssh_) return std::nullopt;
    return ssh_->attempt;
  }

  // Starts (or restarts) the local program at the view's current size.
  void start_local();
  // Takes over a newly launched remote session; events of the previous one are dropped.
  void adopt(RemoteStart start);
  // Puts a new session into the tab after its session ended; the view keeps its screen and
  // scrollback. False (the start dropped) while the current session is still alive.
  bool reconnect(session::SshStart start);
  bool waiting_to_reconnect() const;
  // Asked as the session ends on a changed host key (its server's, or a jump host's on the
  // way): the line that tells where that key is asked about, when another tab asks. The tab
  // then says that instead of "blocked" and "press Enter", for it comes back by itself.
  using KeyQuestions =
      std::function<std::optional<std::string>(std::uint64_t content, const ssh::CloseReason&)>;
  void set_key_questions(KeyQuestions find) { key_questions_ = std::move(find); }
  // Types the paths of files dropped on a running local program, quoted for its shell.
  void drop_paths(const std::vector<std::filesystem::path>& paths);

  // Session logs. A tab that logs already keeps its log; the replaced one is closed.
  void start_log(session::SessionLog log);
  // A session came up: `restarted` for a local program started again.
  void log_connected(bool restarted);
  bool logging() const { return log_.has_value(); }

  terminal_view::TerminalView* view() const;
  const Startup& startup_state() const { return startup_; }
  bool pending_start() const { return local_ && local_->pending_start(); }

 private:
  struct Remote {
    std::string address, host;
    std::uint16_t port = 22;
    std::optional<ssh::HopName> hop;
    SessionState state = state::Connecting{};
    ssh::Sender<ssh::Command> commands;
    session::OutputSender output;
    std::uint64_t generation = 0;
    std::uint64_t attempt = 0;
    ssh::Receiver<ssh::Event> events;
  };

  TerminalTab();
  void build_view(std::shared_ptr<session::Session> session, session::OutputReceiver output);
  void on_view_event(const terminal_view::TerminalEvent& e);
  void pump_local(std::uint64_t generation);
  void pump_remote(std::uint64_t generation);
  static void let_go(Remote& part);
  void handle_remote(ssh::Event event);
  void shell_started();
  void check_startup();
  bool offers_startup() const;
  void notice(const std::string& text, bool fresh_line = false);
  const session::OutputSender* output() const;
  void changed();
  void watch_log_end(session::session_log::Ended ended, std::filesystem::path path, bool stopping);
  void log_failed(const std::string& error);
  bool copy_selection();

  std::optional<session::TabLog> log_;
  std::unique_ptr<session::remote::Reconnector> retry_;
  Startup startup_;
  std::optional<Remote> ssh_;
  std::optional<session::LocalTerminal> local_;
  std::optional<pty::Events> local_events_;
  ProfileLookup lookup_;
  KeyQuestions key_questions_;
  // The line that last said where this session's changed key is asked about: told once.
  std::string behind_;
  std::uint64_t sessions_ = 0;
  bool reconnectable_ = false;
  bool serial_ = false;
  bool hex_view_ = false;
  // Demonstration tabs keep their echo here; the view holds the other reference.
  std::shared_ptr<session::Loopback> loopback_;

  QPointer<TabElement> element_;
  QPointer<terminal_view::TerminalView> view_;
  Subscription view_events_;
  std::unique_ptr<QTimer> startup_task_;
  const theme::TerminalScheme* scheme_ = nullptr;

  friend class TabElement;
};

}  // namespace tarnwick::content::tab
