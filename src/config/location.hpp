#pragma once

// Which folder holds the program's data for this run, the pointer file that records a user's
// choice, and the planned move of the data to another folder (carried out at the next start).

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "config/io_error.hpp"

namespace tarnwick::config {

namespace fs = std::filesystem;

// The candidate data folders, gathered once at start.
struct Places {
  fs::path default_dir;
  std::optional<fs::path> env;       // TARNWICK_CONFIG_DIR, made absolute; empty counts as unset
  std::optional<fs::path> portable;  // "data" beside the executable

  static Places current();
};

// The default data folder: $XDG_CONFIG_HOME (or ~/.config)/tarnwick/terminal.
fs::path default_dir();

namespace location {

enum class Source { Env, Portable, Custom, Default };
const char* to_string(Source s);

struct Located {
  fs::path dir;
  Source source = Source::Default;
  bool operator==(const Located&) const = default;
};
std::string to_string(const Located& l);

struct Ready {
  Located located;
  bool operator==(const Ready&) const = default;
};
struct Empty {
  Located located;
  bool operator==(const Empty&) const = default;
};
struct Missing {
  fs::path dir;
  bool operator==(const Missing&) const = default;
};
using Found = std::variant<Ready, Empty, Missing>;
std::string to_string(const Found& f);
// What was found, in words for the log: "no data yet in /x (the default folder)".
std::string words(const Found& f);

// The content of "location.toml" in the default folder.
struct Pointer {
  std::optional<fs::path> data_dir;
  std::optional<fs::path> move_from;
  bool operator==(const Pointer&) const = default;

  static Pointer read(const fs::path& folder);
  // Rewrites the file whole; with both fields absent the file is deleted.
  base::Result<void, IoError> write(const fs::path& folder) const;
};

inline constexpr const char* kPointerFile = "location.toml";
inline constexpr const char* kLockFile = "tarnwick-terminal.lock";
inline constexpr const char* kPortFile = "tarnwick-terminal.port";
inline constexpr const char* kMoveSubfolder = "Tarnwick Terminal";
// Left in the new place while a move copies into it: the names that were there before. A move
// cut short (killed, a power cut) leaves it, and the next start takes its copy away first.
inline constexpr const char* kMoveMarker = "tarnwick-terminal.moving";

Found resolve(const Places& places);

// What to store as `data_dir` for a folder: none for the default and the portable folder.
std::optional<fs::path> recorded(const Places& places, const fs::path& folder);
// Use `folder` from the next start on (drops a planned move).
base::Result<void, IoError> choose(const Places& places, const fs::path& folder);

bool has_data(const fs::path& folder);
bool is_empty(const fs::path& folder);
// Whether the first-run window may offer the portable folder. A folder that belongs to another
// user or that everyone may write to is refused, as `resolve` passes it over.
bool portable_free(const fs::path& folder);
// Whether a portable folder that exists is ours to trust (owner and write permission).
bool portable_trusted(const fs::path& folder);

// The absolute form with every link resolved along the part of the path that exists.
fs::path real(const fs::path& path);
bool within(const fs::path& inner, const fs::path& outer);
// Component-wise equality without touching the file system.
bool same_path(const fs::path& a, const fs::path& b);

// An open instance lock file; the advisory lock lasts while it is open.
class LockFile {
 public:
  explicit LockFile(int fd) : fd_(fd) {}
  LockFile(LockFile&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  LockFile& operator=(LockFile&& o) noexcept;
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  ~LockFile();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

struct Hold {
  bool busy = false;
  std::optional<LockFile> file;
};
Hold hold(const fs::path& folder);

// The single-instance guard also locks the data folder's own descriptor, for as long as the
// process runs. A lock another part of this process takes on that folder (known_hosts edits)
// would wait only for the process itself, so it asks here first.
void note_folder_held(int folder_fd);
// The descriptor names the folder noted above.
bool folder_held(int folder_fd);

// --- moving the data directory ---

struct Moved {
  fs::path dir;
  std::optional<IoError> leftover;  // why the old place could not be emptied
};
struct MoveFailed {
  IoError error;
  // The pointer back to the old place could not be written either.
  std::optional<IoError> pointer;
  // For the log.
  std::string text() const {
    return pointer ? error.text() + "; " + pointer->text() : error.text();
  }
};
using MoveOutcome = std::variant<Moved, MoveFailed>;

inline constexpr const char* kInsideMessage = "the new place is inside the data directory";
inline constexpr const char* kDataThereMessage =
    "there is Tarnwick Terminal data at the new place already";
inline constexpr const char* kEnvDecidesMessage =
    "the data directory is set by TARNWICK_CONFIG_DIR";
inline constexpr const char* kUnsafeSourceMessage =
    "the old place is not a folder that can be emptied safely";
inline constexpr const char* kNoDataMessage = "there is no Tarnwick Terminal data at the old place";
// Why a move was refused, for the interface to word: one of the messages above.
enum class Refusal { EnvDecides, Inside, DataThere, UnsafeSource, NoData };
std::optional<Refusal> refusal_of(const IoError& error);

fs::path target_in(const fs::path& place);
base::Result<void, IoError> plan_move(const Places& places, const fs::path& from,
                                      const fs::path& to);
// Carries out a planned move; nothing when none is planned or a folder is in use.
std::optional<MoveOutcome> finish_move(const Places& places);

// Copies `from` into `to`, leaving out the pointer, lock and port files at any depth. Every file
// and folder created is appended to `copied` (relative to `to`), parents before children.
base::Result<void, IoError> copy_dir(const fs::path& from, const fs::path& to,
                                     std::vector<fs::path>* copied = nullptr);
// Removes from `from` what a copy took (the relative paths `copied`) and the port file; never
// anything else, so files that are not ours survive a move.
base::Result<void, IoError> remove_contents(const fs::path& from, const fs::path& default_dir,
                                            const std::vector<fs::path>& copied);

// $HOME, or the password database's home folder when HOME is unset or empty.
std::optional<fs::path> home_dir();

// Creates a folder and its missing parents, private to the user (0700).
base::Result<void, IoError> make_private_dirs(const fs::path& dir);

}  // namespace location

// The data directory of this run, frozen once at start.
void use_location(location::Located located);
const location::Located* current_location();
fs::path config_dir();

}  // namespace tarnwick::config
