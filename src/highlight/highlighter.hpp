#pragma once

// The "highlight" thread: it keeps the text of every highlighted editor, applies the edits the
// editors send, reparses incrementally and posts, per text, the spans of what changed. Parsing
// a large text takes long (a 4 MiB JSON file a second or two); none of it runs where the editor
// lives.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/channel.hpp"
#include "highlight/spans.hpp"

namespace tarnwick::highlight {

// Spans of one text after the edits up to `version` (the editor's count of its edits; 0 for the
// text it opened with), to put in place of what it held inside `ranges`.
struct Update {
  uint64_t version = 0;
  std::vector<Range> ranges;
  std::vector<Span> spans;
};

using Sink = std::shared_ptr<base::Channel<Update>>;

class Highlighter {
 public:
  Highlighter();
  ~Highlighter();  // stops a parse under way and joins the thread
  Highlighter(const Highlighter&) = delete;
  Highlighter& operator=(const Highlighter&) = delete;

  // Starts keeping a text in a language (as `language_for` names it). Zero, and nothing is
  // kept, for a language without a grammar. Its updates are pushed to `sink`.
  uint64_t open(std::string_view language, std::u16string text, Sink sink);
  // The editor's edit number `version` (counted from 1): `removed` units at `start` replaced by
  // `inserted`.
  void edit(uint64_t id, uint64_t version, uint32_t start, uint32_t removed,
            std::u16string inserted);
  void close(uint64_t id);

  // The process's one highlighter, started by its first user and stopped with its last.
  static std::shared_ptr<Highlighter> shared();

 private:
  struct Command {
    enum class Kind { Open, Edit, Close } kind;
    uint64_t id = 0;
    uint64_t version = 0;
    std::string language;
    uint32_t start = 0, removed = 0;
    std::u16string text;
    Sink sink;
    std::shared_ptr<std::size_t> cancel;
  };
  void run();

  std::mutex mu_;
  std::condition_variable wake_;
  std::deque<Command> commands_;
  bool stop_ = false;
  uint64_t next_id_ = 1;
  // Per text, read by tree-sitter while it parses: closing a text stops its parse at once.
  std::map<uint64_t, std::shared_ptr<std::size_t>> cancels_;
  std::thread thread_;
};

}  // namespace tarnwick::highlight
