#pragma once

// What the shell keeps about each open window and each workspace inside it.

#include <QPointer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.hpp"
#include "terminal/model/emitter.hpp"

class QWidget;

namespace tarnwick::workspace {
class WorkspaceView;
}

namespace tarnwick::app {

class AppWindow;

// Identifies a shell window for its whole life; never reused within a run.
using WindowId = std::uint64_t;

// What a window background may look like behind native pages and translucent panels.
enum class Backdrop : std::uint8_t { Opaque, Transparent, Blurred };

// Logical pixels, screen coordinates unless said otherwise.
struct Point {
  float x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Bounds {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Bounds&) const = default;
};

namespace windows {

// A workspace view, owned here until the widget that draws it takes it over (that widget owns
// its view); afterwards the handle keeps pointing at the view for as long as its widget lives.
class ViewHandle {
 public:
  ViewHandle() = default;
  explicit ViewHandle(std::unique_ptr<workspace::WorkspaceView> v);
  ViewHandle(ViewHandle&&) noexcept;
  ViewHandle& operator=(ViewHandle&&) noexcept;
  ~ViewHandle();

  workspace::WorkspaceView* get() const { return raw_; }
  workspace::WorkspaceView* operator->() const { return raw_; }
  workspace::WorkspaceView& operator*() const { return *raw_; }
  explicit operator bool() const { return raw_ != nullptr; }
  // Whether a widget owns the view now.
  bool lent() const { return !owned_ && raw_; }
  // The view, for a widget that will own it; the handle keeps the pointer.
  std::unique_ptr<workspace::WorkspaceView> lend();
  // The view itself when no widget owns it yet.
  std::unique_ptr<workspace::WorkspaceView> take();

 private:
  std::unique_ptr<workspace::WorkspaceView> owned_;
  workspace::WorkspaceView* raw_ = nullptr;
};

// One workspace of a window: the view, the widget that draws it (and owns the view once made),
// and what the shell subscribed on it. Dropping the entry ends the subscriptions first, so no
// event reaches a half-destroyed record.
struct Open {
  ViewHandle view;
  QPointer<QWidget> widget;
  std::vector<content::Subscription> subscriptions;

  Open();
  explicit Open(std::unique_ptr<workspace::WorkspaceView> v);
  Open(Open&&) noexcept;
  Open& operator=(Open&&) noexcept;
  ~Open();

  // An entry taken out of a window reads like the view it holds.
  explicit operator bool() const { return static_cast<bool>(view); }
  workspace::WorkspaceView* operator->() const { return view.get(); }
};

}  // namespace windows

// The workspace whose name is being edited in the title bar.
struct Renaming {
  std::size_t index = 0;
  std::string text;
  // Tells one edit from the next, so a late end of a replaced editor changes nothing.
  std::uint64_t serial = 0;
};

// The shell's record of one registered window.
struct Win {
  WindowId id = 0;
  QPointer<AppWindow> handle;
  std::vector<windows::Open> workspaces;   // in the order of their tabs in the title bar
  std::optional<std::size_t> active;       // none: the window shows its connection centre
  std::optional<std::size_t> last_active;  // set with `active`; kept when `active` is cleared
  QPointer<QWidget> center;                // the window's own connection centre
  std::string title;                       // last published; empty before the first frame
  config::settings::UiMode mode = config::settings::UiMode::Workbench;
  std::optional<Renaming> renaming;
  std::optional<Point> bars_menu;  // window coordinates; open while set
  bool icon_menu = false;
  std::optional<std::chrono::steady_clock::time_point> icon_menu_closed;
  std::vector<content::Subscription> subscriptions;

  bool mini() const { return mode == config::settings::UiMode::Mini; }
  // The active workspace's view when `active` names one, else null.
  workspace::WorkspaceView* active_view() const;
};

}  // namespace tarnwick::app
