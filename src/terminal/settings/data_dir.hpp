#pragma once

// The data-directory card of the Config & data page: which folder holds the data in this run and
// why, and the checks of a folder the user types to move the data to or to start from next
// time. The card changes nothing itself; the shell records the request for the next start.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <QPointer>

#include "config/location.hpp"
#include "i18n/i18n.hpp"

class QLineEdit;

namespace tarnwick::settings {

// What the card asks of the shell: copy the data to `dir` at the next start and remove it from
// the old place, or start from `dir` next time and leave the data where it is.
struct DataDirAction {
  enum class Kind : std::uint8_t { Move, Use } kind = Kind::Use;
  std::filesystem::path dir;
  bool operator==(const DataDirAction&) const = default;
};

// The card's open form; absent while it is closed.
struct DataForm {
  QPointer<QLineEdit> input;
  // Tells a form apart from one opened after it, for a folder picker that answers late.
  std::uint64_t serial = 0;
};

namespace data_dir {

// The typed folder judged against the data directory of this run.
struct Check {
  std::optional<std::filesystem::path> target;
  bool has_data = false;
  bool same = false;
  bool inside = false;
  // The line under the input; none for a blank input.
  std::optional<std::string> message;
  bool can_use = false;
  bool can_move = false;
};

// `portable`: the data sits next to the program, which always uses it, so it can only move.
// A leading "~" stands for the home folder, as the card writes paths under it.
Check check(std::string_view typed, const std::filesystem::path& data_dir, bool portable);

// Where the data directory of this run came from, in words.
i18n::Key source_text(config::location::Source source);

}  // namespace data_dir
}  // namespace tarnwick::settings
