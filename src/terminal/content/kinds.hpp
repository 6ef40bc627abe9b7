#pragma once

// What the workspace asks of particular kinds of tab, beyond the content interface. Tab kinds
// implement these next to `Content`; the workspace finds them on a content with a cast, so a
// kind that is not there yet costs nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/restore.hpp"
#include "terminal/content/content.hpp"
#include "terminal/model/workspace.hpp"

namespace tarnwick::content {

// The bound commands the workspace handles; the values are those of the shell's command table.
enum class Cmd : std::uint8_t {
  NewTerminal = 0,
  CloseTab = 3,
  NextTab = 4,
  PrevTab = 5,
  MoveToWindow = 6,
  SplitRight = 7,
  SplitDown = 8,
  FocusLeft = 9,
  FocusRight = 10,
  FocusUp = 11,
  FocusDown = 12,
  NewPage = 13,
  NextPage = 14,
  PrevPage = 15,
  RenamePage = 16,
  ClosePage = 17,
  Find = 22,
  Copy = 23,
  Paste = 24,
  ZoomIn = 25,
  ZoomOut = 26,
  ZoomReset = 27,
  Files = 28,
  Snippets = 29,
  Tunnels = 30,
  QuickConnect = 31,
  None = 255,
};

class TerminalTabApi {
 public:
  virtual ~TerminalTabApi() = default;
  // A local program on a pseudo-terminal, rather than a remote session.
  virtual bool local_session() const = 0;
  virtual bool remote_session() const = 0;
  virtual bool serial_session() const = 0;
  virtual std::optional<std::string> profile_id() const = 0;
  virtual config::TabStartup startup() const = 0;
  virtual void set_startup(config::TabStartup choice) = 0;
  virtual void set_skip_startup(bool skip) = 0;
  virtual void start_in(const std::string& folder) = 0;
  virtual std::optional<std::string> cwd() const = 0;
  // Pasted into the session, followed by Enter when `run`; false when nothing could be sent.
  virtual bool send_text(const std::string& text, bool run) = 0;
  virtual bool command(Cmd cmd) = 0;
  virtual void send_break() = 0;
  virtual bool hex_view() const = 0;
  virtual void set_hex_view(bool on) = 0;
  virtual std::optional<std::filesystem::path> log_path() const = 0;
  virtual void stop_log() = 0;
  // The connect attempt that launched the remote session the tab holds now; a reconnect gets
  // a new one. None for a local program.
  virtual std::optional<std::uint64_t> session_attempt() const { return std::nullopt; }
};

class RestoredTabApi {
 public:
  virtual ~RestoredTabApi() = default;
  virtual model::TabKind kind() const = 0;
  virtual std::optional<std::string> detail() const = 0;
  virtual std::optional<config::SavedMachine> saved_machine() const = 0;
  virtual config::TabStartup startup() const = 0;
  virtual std::optional<std::string> dir() const = 0;
  virtual bool skip_startup() const = 0;
  virtual void set_startup(config::TabStartup choice, std::optional<std::string> summary) = 0;
};

class FilesTabApi {
 public:
  virtual ~FilesTabApi() = default;
  virtual void navigate(const std::string& folder) = 0;
  virtual void terminal_dir_changed(const std::string& folder) = 0;
  virtual void refresh_follow() = 0;
  virtual void remote_changed(const model::Machine& machine, const std::string& folder) = 0;
};

class SnippetsTabApi {
 public:
  virtual ~SnippetsTabApi() = default;
  virtual void set_target(std::optional<std::string> label, bool live) = 0;
};

// Editor and image tabs: the file they show.
class FileTabApi {
 public:
  virtual ~FileTabApi() = default;
  virtual std::optional<std::uint64_t> connection() const = 0;
  virtual std::string remote_path() const = 0;
};

// What a restored placeholder is made from.
struct RestoredPlan {
  model::TabKind kind = model::TabKind::Terminal;
  std::optional<std::string> detail;
  std::optional<config::SavedMachine> machine;
  std::string label;
  std::optional<std::string> address;
  std::optional<std::string> missing;
  std::optional<std::string> dir;
  config::TabStartup startup;
  std::optional<std::string> summary;
};

// Contents the workspace creates itself.
class TabFactory {
 public:
  virtual ~TabFactory() = default;
  virtual std::shared_ptr<content::Content> web(std::optional<std::string> url) = 0;
  virtual std::shared_ptr<content::Content> snippets() = 0;
  virtual std::shared_ptr<content::Content> loopback(std::string prompt, std::string history) = 0;
  virtual std::shared_ptr<content::Content> restored(RestoredPlan plan) = 0;
};

}  // namespace tarnwick::content
