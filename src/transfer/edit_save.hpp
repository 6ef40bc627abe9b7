#pragma once

// One save of an editor tab on the SSH runtime: where the path leads (the file the tab read,
// or else the question where it leads now), who can change its folder (and, where no shell
// guards the save there, the user's leave first), the check that the file on the server is still
// the one the tab read (unless the user chose to overwrite), the write (safe, or in place), and
// the server's entry after it. The answer comes back on a runtime thread; the caller carries it
// to its own. SFTP calls run strictly one after another.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "base/oneshot.hpp"
#include "ssh/sftp/sftp.hpp"
#include "transfer/failure.hpp"
#include "transfer/replace.hpp"

namespace tarnwick::transfer::edit {

using Expected = replace::Expected;

using Pin = replace::Pin;
using Cut = replace::Cut;

// The folder of the file a save writes, and who can change it: another account (`shared`), in
// which case the account's shell writes from inside it where it has one (`inside`).
struct Guard {
  std::string folder;
  bool shared = false;
  bool inside = false;
  bool operator==(const Guard&) const = default;
};

struct Saved {
  ssh::RemoteEntry entry;
  // As found for this save: the next save in the same folder needs not ask again.
  std::optional<Guard> guard;
  // Written into the pinned file, but the path led elsewhere once the write was done: here.
  std::optional<std::string> moved;
};
// Someone changed the file on the server; nothing was written.
struct Changed {
  Expected now;  // the file as the server showed it
};
// Another account can change the file's folder and no shell of the user's writes from inside
// it: nothing was written, and the save goes on only once the user agrees (`unguarded`).
struct Unguarded {
  Guard guard;
};
using SaveOutcome = std::variant<Saved, Changed, Unguarded, Failure>;

struct SaveRequest {
  ssh::Sftp sftp{nullptr};
  std::string path;
  std::string bytes;
  Expected expected;
  bool overwrite = false;  // skip the check for changes
  // With `overwrite`: the file the user chose to overwrite, as the check for changes found it.
  std::optional<Expected> overwritten;
  bool in_place = false;  // write into the file itself
  Pin pin;
  // The owner, group and bits of the file when the tab read or last wrote it: a write in place
  // goes only into a file that still has them.
  replace::Seen seen;
  // What the last save found of the file's folder; found afresh when none, or another folder.
  std::optional<Guard> guard;
  // The folder the user agreed to save in though it cannot be guarded there (`Unguarded`).
  std::optional<std::string> unguarded;
  std::optional<Cut> cut;
};

// The same file by size and time; a time that only one side knows differs.
bool unchanged(const Expected& expected, const ssh::RemoteEntry& now);

base::Answer<SaveOutcome> save(SaveRequest request);

// The pin of a path as it stands, for a tab that opens it.
base::Answer<ssh::sftp::Outcome<Pin>> read_pin(ssh::Sftp sftp, std::string path);

namespace seam {
// Runs on the runtime's strand once `read_pin` has taken its pin: tests stand a co-tenant's
// swap between the pin and the reads that follow it. Empty in the program.
inline std::function<void(const std::string& path)> after_pin;
}  // namespace seam

}  // namespace tarnwick::transfer::edit
