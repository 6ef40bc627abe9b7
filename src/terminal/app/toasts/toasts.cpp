/*
 * Keeps the list of toasts and tells observers when it changes. show and dismiss alter the list
 * first and then call notify, so an observer reads the new state. A plain toast also gets a timer
 * that later dismisses it by id. Timer callbacks and observation handles hold only a weak
 * reference to alive_, so they do nothing once their list is gone. The free functions at the end
 * share one global list.
 */
#include "terminal/app/toasts/toasts.hpp"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <array>

namespace tarnwick::app::toast {
namespace {

// The first entry is what icon_name falls back to, so its place matters.
constexpr std::array<std::string_view, 35> kIcons{
    "globe",    "home",     "server", "monitor", "cpu",      "gauge",    "chart",
    "activity", "database", "box",    "cloud",   "terminal", "code",     "branch",
    "bug",      "book",     "file",   "folder",  "list",     "calendar", "clock",
    "mail",     "chat",     "bell",   "users",   "link",     "pin",      "shield",
    "key",      "lock",     "star",   "bolt",    "sparkle",  "search",   "image"};

void qt_timer(std::chrono::milliseconds delay, std::function<void()> fn) {
  QTimer::singleShot(delay, QCoreApplication::instance(), std::move(fn));
}

std::unique_ptr<Toasts>& global() {
  static std::unique_ptr<Toasts> list;
  return list;
}

}  // namespace

// The result views a literal of the table, not the argument, so it may outlive `wanted`.
std::string_view icon_name(std::string_view wanted) {
  for (auto name : kIcons) {
    if (name == wanted) return name;
  }
  return kIcons[0];
}

Toasts::Toasts(Timer timer) : timer_(timer ? std::move(timer) : Timer(qt_timer)) {}

std::uint64_t Toasts::show(Notice notice) {
  const std::uint64_t id = ++next_id_;
  // Both flags are read before the notice is moved into the list.
  const bool plain = !notice.action.has_value();
  const bool warning = notice.warning;
  items_.push_back(Toast{std::move(notice), id});
  if (items_.size() > MAX_PLAIN) {
    // Only plain toasts make room, the oldest first; the new one counts, so it can be the one
    // that goes when every other toast waits for a click.
    auto it = std::find_if(items_.begin(), items_.end(),
                           [](const Toast& t) { return !t.notice.action.has_value(); });
    // With five action toasts nothing is erased and the list grows past MAX_PLAIN. With four and a
    // new plain one, the new one goes at once; its id is still returned and its timer later finds
    // nothing to remove.
    if (it != items_.end()) items_.erase(it);
  }
  notify();
  if (plain) {
    std::weak_ptr<bool> alive = alive_;
    timer_(warning ? WARNING_LIFE : PLAIN_LIFE, [this, alive, id] {
      if (alive.lock()) dismiss(id);
    });
  }
  return id;
}

void Toasts::dismiss(std::uint64_t id) {
  std::erase_if(items_, [id](const Toast& t) { return t.id == id; });
  notify();
}

std::vector<const Toast*> Toasts::for_window(std::uint64_t window, bool is_current) const {
  std::vector<const Toast*> out;
  for (const auto& t : items_) {
    // A toast that names window 7 shows only there, whatever is_current says. The pointers last
    // until the list next changes.
    if (t.notice.window ? *t.notice.window == window : is_current) out.push_back(&t);
  }
  return out;
}

Toasts::Observation Toasts::observe(std::function<void()> fn) {
  const std::uint64_t key = next_observer_++;
  observers_.emplace(key, std::move(fn));
  std::weak_ptr<bool> alive = alive_;
  // A shared_ptr runs its deleter even for a null pointer, so dropping the last copy unregisters
  // the observer; the handle itself tests as false.
  return Observation(nullptr, [this, alive, key](void*) {
    if (alive.lock()) observers_.erase(key);
  });
}

void Toasts::notify() {
  // An observer may drop its own observation or show another toast while it is told.
  std::vector<std::uint64_t> keys;
  for (const auto& [k, fn] : observers_) keys.push_back(k);
  for (auto k : keys) {
    auto it = observers_.find(k);
    if (it == observers_.end()) continue;
    // The copy keeps the function alive if it erases its own entry while running.
    auto fn = it->second;
    fn();
  }
}

Toasts& init() {
  auto& list = global();
  if (!list) list = std::make_unique<Toasts>();
  return *list;
}

bool exists() { return global() != nullptr; }

std::uint64_t show(Notice notice) { return init().show(std::move(notice)); }

void take_back(std::uint64_t id) {
  // Without a list there is nothing to take back, so none is made for it.
  if (exists()) global()->dismiss(id);
}

}  // namespace tarnwick::app::toast
