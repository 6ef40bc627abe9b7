#pragma once

// What the quick-connect palette offers for the text typed so far, as plain values: the rows,
// the row the highlight is on, what a typed or recent address would reach, and the request that
// opening the highlighted row makes. The palette's widget draws and drives this state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/connection.hpp"
#include "config/quick_connect_rank.hpp"
#include "config/quick_connect_recent.hpp"
#include "config/ssh_config.hpp"

namespace tarnwick::dialogs::quick {

struct Row {
  enum class Kind : std::uint8_t { Saved, Recent, Direct };
  Kind kind = Kind::Saved;
  std::uint64_t id = 0;  // Saved
  std::string text;      // Recent, Direct
  bool alias = false;    // Direct: names (or its host is) an OpenSSH Host alias
  bool operator==(const Row&) const = default;
};

// The palette's reports; `secondary` asks for a new column instead of a new tab.
struct OpenSaved {
  std::uint64_t id = 0;
  bool secondary = false;
  bool operator==(const OpenSaved&) const = default;
};
struct OpenDirect {
  std::string text;
  bool secondary = false;
  bool operator==(const OpenDirect&) const = default;
};
struct SaveDirect {
  bool on = false;
  bool operator==(const SaveDirect&) const = default;
};
struct ForgetRecent {
  std::string text;
  bool operator==(const ForgetRecent&) const = default;
};
struct ClearRecent {
  bool operator==(const ClearRecent&) const = default;
};
struct Close {
  bool operator==(const Close&) const = default;
};
using QuickEvent =
    std::variant<OpenSaved, OpenDirect, SaveDirect, ForgetRecent, ClearRecent, Close>;

// What connecting to a text directly would reach.
struct Target {
  enum class Kind : std::uint8_t { None, Address, NeedsJump };
  Kind kind = Kind::None;
  std::string text;  // Address: "user@host:port" or "telnet://…"; NeedsJump: the jump value
  bool operator==(const Target&) const = default;
};
Target target_of(const config::SshConfig& ssh, std::string_view text);

// The line under a recent or direct row: the target when it differs from the text, or the
// jump-host warning; none otherwise.
struct Note {
  enum class Kind : std::uint8_t { Target, NeedsJump };
  Kind kind = Kind::Target;
  std::string text;
  bool operator==(const Note&) const = default;
};
std::optional<Note> target_note(std::string_view text, Target outcome);

// The label of a direct row: telnet texts as typed, others as the command they stand for.
std::string direct_label(std::string_view text);

class State {
 public:
  State(std::vector<config::Connection> connections, config::Recent recent, config::SshConfig ssh,
        bool save_direct, bool has_workspace);

  // Rebuilds the rows for the whole typed text (untrimmed); the highlight is left alone.
  void refresh(std::string_view typed);
  // A change of the text: new rows, highlight on the first.
  void typed(std::string_view text);
  // Up (-1) and Down (+1), wrapping; nothing without rows.
  void step(int by);
  void select(std::size_t index) { selected_ = index; }
  // A new recent list after a removal: rows again, highlight kept but not past the last row.
  void set_recent(config::Recent recent);
  // The open request of the highlighted row; none when no row is highlighted.
  std::optional<QuickEvent> open(bool secondary) const;
  bool flip_save() { return save_direct_ = !save_direct_; }

  const std::vector<Row>& rows() const { return rows_; }
  const std::string& text() const { return text_; }
  std::size_t selected() const { return selected_; }
  bool save_direct() const { return save_direct_; }
  bool has_workspace() const { return has_workspace_; }
  const config::SshConfig& ssh() const { return ssh_; }
  const config::Recent& recent() const { return recent_; }
  const std::vector<std::string>& aliases() const { return aliases_; }
  const config::Connection* connection(std::uint64_t id) const;

 private:
  std::vector<config::Connection> connections_;
  config::Recent recent_;
  config::SshConfig ssh_;
  std::vector<std::string> aliases_;
  std::vector<Row> rows_;
  std::string text_;
  std::size_t selected_ = 0;
  bool save_direct_ = false;
  bool has_workspace_ = false;
};

}  // namespace tarnwick::dialogs::quick
