#pragma once

// Short notices in the bottom-right corner of a window. All toasts of the program live in one
// list; each names its window or none (then the shell's current window shows it). Plain toasts
// expire; toasts with an action stay until clicked or taken back, and never make room for others.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::app::toast {

struct Action {
  std::string label;
  // Called with the window the toast was clicked in.
  std::shared_ptr<std::function<void(std::uint64_t window)>> run;
};

struct Notice {
  std::string icon;
  std::string title;
  std::string body;
  std::optional<Action> action;
  std::optional<std::uint64_t> window;
  bool warning = false;
};

struct Toast {
  Notice notice;
  std::uint64_t id = 0;
};

inline constexpr std::size_t MAX_PLAIN = 4;
inline constexpr std::chrono::milliseconds PLAIN_LIFE{6000};
inline constexpr std::chrono::milliseconds WARNING_LIFE{10000};

// The icon a toast shows: one of the names toasts know, else "globe".
std::string_view icon_name(std::string_view wanted);

class Toasts {
 public:
  // Runs `fn` once after the delay on the UI thread.
  using Timer = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

  explicit Toasts(Timer timer = {});
  Toasts(const Toasts&) = delete;
  Toasts& operator=(const Toasts&) = delete;

  std::uint64_t show(Notice notice);
  // Removes every toast with the id; observers hear of it even when nothing was removed.
  void dismiss(std::uint64_t id);
  const std::vector<Toast>& items() const { return items_; }
  // What one window shows, oldest first.
  std::vector<const Toast*> for_window(std::uint64_t window, bool is_current) const;

  // Observers are told after every change. Dropping the handle ends it.
  using Observation = std::shared_ptr<void>;
  [[nodiscard]] Observation observe(std::function<void()> fn);

 private:
  void notify();

  Timer timer_;
  std::vector<Toast> items_;
  std::uint64_t next_id_ = 0;
  std::map<std::uint64_t, std::function<void()>> observers_;
  std::uint64_t next_observer_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The program's one list, made on first use with a timer on Qt's event loop.
Toasts& init();
bool exists();
std::uint64_t show(Notice notice);
void take_back(std::uint64_t id);

}  // namespace tarnwick::app::toast
