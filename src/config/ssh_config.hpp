#pragma once

// The user's OpenSSH client configuration (~/.ssh/config and the files it includes), read for
// host aliases, quick connect, the automatic key choice and the import. Only a subset is
// understood: Host, Match and Include for structure, and six options. Never written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::config {

struct Block {
  // Keywords lower-cased; values raw, quotes included.
  std::vector<std::pair<std::string, std::string>> options;
  // Absent: applies to every host. Empty: never applies (Match, or a Host without words).
  std::optional<std::vector<std::string>> patterns;
};

struct Resolved {
  std::string host_name;
  std::vector<std::filesystem::path> identity_files;
  std::optional<std::string> user;
  std::optional<uint16_t> port;
  std::optional<std::string> proxy;
  bool proxy_is_command = false;
  bool operator==(const Resolved&) const = default;
};

struct SshConfig {
  // In the order met, across the main file and every included one.
  std::vector<Block> blocks;

  // ~/.ssh/config, or no blocks at all when HOME is unset or the file is unreadable.
  static SshConfig load_default();
  // Relative Include paths resolve against `include_dir` at every depth.
  static SshConfig parse(std::string_view text, const std::filesystem::path& include_dir);
  void read(std::string_view text, const std::filesystem::path& include_dir, int depth);

  // What one load has read so far: the files open on the include stack (by device and inode)
  // and how many files were included in all, so that neither a file including itself nor a
  // fan of includes multiplies the work.
  struct Reading {
    std::vector<std::pair<uint64_t, uint64_t>> stack;
    size_t included = 0;
    bool limit_told = false;
  };
  void read(std::string_view text, const std::filesystem::path& include_dir, int depth,
            Reading& reading);

  // Host patterns without wildcards or negation, lower-cased, once each.
  std::vector<std::string> aliases() const;
  // The first applying value of each option wins; every IdentityFile counts.
  Resolved resolve(std::string_view host) const;
};

namespace ssh_config {

// USER, or the empty text when unset or not UTF-8.
std::string local_user();
// $HOME/.ssh, whether or not it exists.
std::optional<std::filesystem::path> ssh_dir();
// "~/x" and "~\x" become $HOME/x and "~" becomes $HOME; "~user" stays as it is.
std::filesystem::path expand_home(std::string_view text);
// %d %h %r %u %% then tilde expansion; other tokens stay as written.
std::filesystem::path expand_tokens(std::string_view text, std::string_view host,
                                    std::string_view remote_user);
// "*" and "?" over characters, case-sensitive; no classes and no escapes.
bool glob(std::string_view pattern, std::string_view text);
// Splits at white space outside double quotes; quotes are dropped, no escapes.
std::vector<std::string> words(std::string_view text);

}  // namespace ssh_config
}  // namespace tarnwick::config
