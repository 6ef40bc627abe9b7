#pragma once

// How much a run may hand to the application before the application takes it: log lines wait
// up to 1 MiB (each counted as its length plus 128 bytes), host calls up to 64 at a time.
// Lines beyond that are counted and announced by one notice once there is room again.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarnwick::script {

enum class Level : std::uint8_t { Info = 0, Warn = 1, Error = 2 };

inline constexpr std::size_t LOG_BYTES = 1u << 20;
inline constexpr std::size_t LINE_OVERHEAD = 128;
inline constexpr std::size_t NOTICE_COST = 192;
inline constexpr std::uint64_t MAX_WAITING_CALLS = 64;
// Texts a run hands over (log lines, result, failure) keep at most this many characters.
inline constexpr std::size_t MAX_TEXT_CHARS = 8192;

struct Budget {
  std::atomic<std::size_t> bytes{0};
  std::atomic<std::uint64_t> dropped{0};
  std::atomic<std::uint64_t> calls{0};
};

// One log line, charged to its run's budget until the application takes the text (or drops
// the line); the cost goes back exactly once.
class LogText {
 public:
  LogText(std::string text, std::shared_ptr<Budget> budget, std::size_t cost)
      : text_(std::move(text)), budget_(std::move(budget)), cost_(cost) {}
  LogText(LogText&& other) noexcept
      : text_(std::move(other.text_)), budget_(std::move(other.budget_)), cost_(other.cost_) {}
  LogText& operator=(LogText&& other) noexcept {
    if (this != &other) {
      settle();
      text_ = std::move(other.text_);
      budget_ = std::move(other.budget_);
      cost_ = other.cost_;
    }
    return *this;
  }
  ~LogText() { settle(); }

  const std::string& peek() const { return text_; }
  std::size_t cost() const { return cost_; }
  std::string into_string() {
    settle();
    return std::move(text_);
  }

 private:
  void settle() {
    if (budget_) budget_->bytes.fetch_sub(cost_);
    budget_.reset();
  }
  std::string text_;
  std::shared_ptr<Budget> budget_;
  std::size_t cost_;
};

// Charges and sends one line through `send` (false when the application no longer listens),
// or counts it as dropped when the budget is full.
using LogSend = std::function<bool(LogText, Level)>;
void log(const std::shared_ptr<Budget>& budget, const LogSend& send, Level level, std::string text);

// At most MAX_TEXT_CHARS characters, then "…".
std::string cut(std::string text);

}  // namespace tarnwick::script
