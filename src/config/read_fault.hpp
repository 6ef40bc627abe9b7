#pragma once

// Why one of the program's own files was refused once its text was read, or could not be read at
// all: a kind and its data, for the interface to word in its language. The readers keep their
// English message beside it for the log.

#include <cstdint>
#include <string>

namespace tarnwick::config {

struct ReadFault {
  enum class Kind : uint8_t {
    WrongType,    // `key` holds a value of another type
    BadValue,     // `key` holds a value of the right type that is not allowed (a port of 70000)
    Missing,      // `key` is required and absent
    UnknownName,  // `key` names a variant the program does not know
    Newer,        // the file is of format `number`, newer than this program reads
    NotUtf8,      // the bytes are not UTF-8 text
    Unreadable,   // the operating system's error `number` (an errno), or one of read_file's own
  };
  Kind kind = Kind::BadValue;
  std::string key;     // the key path at fault ("connection[2].port"); empty for the whole file
  int64_t number = 0;  // see the kinds
  uint32_t line = 0;   // 1-based where known, else 0

  bool operator==(const ReadFault&) const = default;
};

}  // namespace tarnwick::config
