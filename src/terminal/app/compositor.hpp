#pragma once
// Whether a compositing window manager runs: only one draws what lies beneath a see-through
// window, so only then may windows be transparent.

#include <QObject>
#include <functional>
#include <memory>
#include <string_view>

namespace tarnwick::app {

// Wayland always composites. Under X11 a compositor owns the manager selection _NET_WM_CM_S<n>
// of the screen it composites; the server is asked who owns it.
bool compositor_runs();

// The screen number of an X11 display name (":1.2" gives 2); 0 when it names none.
int x11_screen_of(std::string_view display);

// Tells whenever a compositor starts or stops while the program runs: under X11 the server
// reports each change of the selection's owner (through XFixes), which is what starting or
// ending a compositor is. Elsewhere nothing changes, and it tells nothing. It tells only on the
// UI thread, from the application's event loop, and stops with its end.
class CompositorWatch : public QObject {
 public:
  CompositorWatch(QObject* parent, std::function<void(bool runs)> changed);
  ~CompositorWatch() override;
  // Whether the server reports the changes: false off X11 and without XFixes.
  bool watching() const;

 private:
  struct Filter;
  std::unique_ptr<Filter> filter_;
};

}  // namespace tarnwick::app
