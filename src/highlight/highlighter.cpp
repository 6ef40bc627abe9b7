/*
 * Runs one worker thread that owns the documents, while open, edit and close only queue commands
 * under `mu_` and wake it. The worker takes the whole queue at once, applies it in order, then
 * parses each dirty text outside the lock and pushes the result to that text's sink unless it was
 * closed meanwhile. The cancel flags are the one thing both sides touch without the lock during a
 * parse, hence the atomic accesses.
 */
#include "highlight/highlighter.hpp"

#include <algorithm>
#include <atomic>
#include <map>

#include "base/thread.hpp"
#include "highlight/document.hpp"
#include "highlight/syntax.hpp"

namespace tarnwick::highlight {

Highlighter::Highlighter() {
  thread_ = base::spawn("highlight", [this] { run(); });
}

Highlighter::~Highlighter() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
    // `stop_` is looked at only between parses, so without these flags the join below would wait
    // out the parse under way.
    for (auto& [id, flag] : cancels_) std::atomic_ref<std::size_t>(*flag).store(1);
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

uint64_t Highlighter::open(std::string_view language, std::u16string text, Sink sink) {
  if (language.empty() || language == "text") return 0;
  const auto& known = languages();
  if (std::find(known.begin(), known.end(), language) == known.end()) return 0;
  uint64_t id = 0;
  {
    std::lock_guard lock(mu_);
    id = next_id_++;
    Command c{Command::Kind::Open, id};
    c.language = std::string(language);
    c.text = std::move(text);
    c.sink = std::move(sink);
    c.cancel = std::make_shared<std::size_t>(0);
    // A second reference to the flag, so that close() can stop a parse before the worker gets to
    // the Close command.
    cancels_[id] = c.cancel;
    commands_.push_back(std::move(c));
  }
  wake_.notify_one();
  return id;
}

void Highlighter::edit(uint64_t id, uint64_t version, uint32_t start, uint32_t removed,
                       std::u16string inserted) {
  if (id == 0) return;
  {
    std::lock_guard lock(mu_);
    Command c{Command::Kind::Edit, id, version};
    c.start = start;
    c.removed = removed;
    c.text = std::move(inserted);
    commands_.push_back(std::move(c));
  }
  wake_.notify_one();
}

void Highlighter::close(uint64_t id) {
  if (id == 0) return;
  {
    std::lock_guard lock(mu_);
    if (auto it = cancels_.find(id); it != cancels_.end()) {
      std::atomic_ref<std::size_t>(*it->second).store(1);
      cancels_.erase(it);
    }
    commands_.push_back(Command{Command::Kind::Close, id});
  }
  wake_.notify_one();
}

void Highlighter::run() {
  struct Kept {
    std::shared_ptr<std::size_t> cancel;  // outlives the document, which points at it
    std::unique_ptr<Document> doc;
    Sink sink;
    uint64_t version = 0;
    bool dirty = true;
  };
  std::map<uint64_t, Kept> docs;
  // Compiled once per language for as long as the thread runs; only this thread uses them.
  std::map<std::string, std::shared_ptr<const Syntax>, std::less<>> syntaxes;
  for (;;) {
    std::deque<Command> batch;
    {
      std::unique_lock lock(mu_);
      wake_.wait(lock, [&] { return stop_ || !commands_.empty(); });
      if (stop_) return;
      batch.swap(commands_);
    }
    // Every edit queued so far goes in before the next parse: a burst of typing costs one.
    for (Command& c : batch) {
      switch (c.kind) {
        case Command::Kind::Open: {
          auto& syntax = syntaxes[c.language];
          if (!syntax) syntax = Syntax::load(c.language);
          // After a failed load no document is kept, and later edits for this id find nothing and
          // are dropped.
          if (!syntax) break;
          auto doc = std::make_unique<Document>(syntax, std::move(c.text), c.cancel.get());
          docs[c.id] = Kept{c.cancel, std::move(doc), std::move(c.sink)};
          break;
        }
        case Command::Kind::Edit: {
          auto it = docs.find(c.id);
          if (it == docs.end()) break;
          it->second.doc->edit(c.start, c.removed, c.text);
          // The next update carries the last version applied: edits 4, 5 and 6 in one batch give a
          // single update with version 6.
          it->second.version = c.version;
          it->second.dirty = true;
          break;
        }
        case Command::Kind::Close: docs.erase(c.id); break;
      }
    }
    for (auto& [id, kept] : docs) {
      if (!kept.dirty) continue;
      {
        // Checked before each parse, so that shutdown does not begin on the remaining dirty texts.
        std::lock_guard lock(mu_);
        if (stop_) return;
      }
      Changes changes = kept.doc->parse();
      kept.dirty = false;
      if (std::atomic_ref<std::size_t>(*kept.cancel).load()) continue;  // closed meanwhile
      kept.sink->push(Update{kept.version, std::move(changes.ranges), std::move(changes.spans)});
    }
  }
}

std::shared_ptr<Highlighter> Highlighter::shared() {
  // The mutex keeps two first callers from starting a thread each; the weak reference lets the
  // highlighter end with its last user.
  static std::mutex mu;
  static std::weak_ptr<Highlighter> current;
  std::lock_guard lock(mu);
  auto h = current.lock();
  if (!h) {
    h = std::make_shared<Highlighter>();
    current = h;
  }
  return h;
}

}  // namespace tarnwick::highlight
