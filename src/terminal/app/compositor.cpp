/*
 * Finds out whether a compositor runs and reports when that changes. On X11 both the single
 * question and the watch work on the same manager selection, whose name is built from the screen
 * number in DISPLAY. The question is a blocking round trip to the server, while the watch
 * subscribes to XFixes notices and picks them out of Qt's event stream with a native event filter.
 * Qt's own connection is used throughout and is never closed here.
 */
#include "terminal/app/compositor.hpp"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>

namespace tarnwick::app {

namespace {

// xcb hands out replies allocated with malloc that the caller must free; a null reply means that
// the request failed.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

// The dot is searched from the last colon on, so dots in a host name do not count: "a.b:0.1" gives
// 1. What follows the dot must parse to its end; ":0.", ":0.1x" and a number too large for int
// give 0.
int x11_screen_of(std::string_view display) {
  const auto colon = display.rfind(':');
  if (colon == std::string_view::npos) return 0;
  const auto dot = display.find('.', colon);
  if (dot == std::string_view::npos) return 0;
  int screen = 0;
  const auto digits = display.substr(dot + 1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), screen);
  return ec == std::errc{} && end == digits.data() + digits.size() ? screen : 0;
}

namespace {

// Qt's connection to the X server; none off X11.
xcb_connection_t* x11_connection() {
  if (QGuiApplication::platformName() != "xcb") return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

int screen_number() {
  const char* display = std::getenv("DISPLAY");
  return x11_screen_of(display ? display : "");
}

// The compositing manager's selection of the screen the program shows on.
xcb_atom_t selection_atom(xcb_connection_t* c) {
  // For DISPLAY ":1.2" this is "_NET_WM_CM_S2". The 0 passed to xcb_intern_atom has the server
  // create a missing atom, so the selection can be watched before a compositor has ever claimed
  // it.
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen_number());
  Reply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(
          c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr),
      &std::free);
  return atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

bool compositor_runs() {
  // A prefix test, as Qt has more than one Wayland platform name, such as "wayland-egl".
  if (QGuiApplication::platformName().startsWith("wayland")) return true;
  xcb_connection_t* c = x11_connection();
  if (!c) return false;
  const xcb_atom_t atom = selection_atom(c);
  if (atom == XCB_ATOM_NONE) return false;
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom), nullptr), &std::free);
  return owner && owner->owner != XCB_NONE;
}

struct CompositorWatch::Filter : QAbstractNativeEventFilter {
  std::function<void(bool)> changed;
  xcb_atom_t atom = XCB_ATOM_NONE;
  uint8_t notify_type = 0;  // the response type of XFixes' selection notice on this server

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    if ((e->response_type & 0x7f) != notify_type) return false;
    const auto* n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(e);
    // Qt hears its own selections' notices too: those stay Qt's.
    if (n->selection != atom) return false;
    if (changed) changed(n->owner != XCB_NONE);
    // False lets Qt go on handling the event; the filter only listens.
    return false;
  }
};

// Each early return leaves filter_ null, which is what watching() reports; `changed` is then never
// called.
CompositorWatch::CompositorWatch(QObject* parent, std::function<void(bool)> changed)
    : QObject(parent) {
  xcb_connection_t* c = x11_connection();
  if (!c) return;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
  if (!ext || !ext->present) return;
  // XFixes answers nothing before the client has said which version it speaks.
  Reply<xcb_xfixes_query_version_reply_t> version(
      xcb_xfixes_query_version_reply(
          c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
          nullptr),
      &std::free);
  if (!version) return;
  const xcb_atom_t atom = selection_atom(c);
  if (atom == XCB_ATOM_NONE) return;
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(c));
  // Walks to the root window of the program's screen, but stops at the last one when DISPLAY names
  // a screen the server does not have.
  for (int i = 0; i < screen_number() && roots.rem > 1; ++i) xcb_screen_next(&roots);
  if (!roots.rem) return;
  auto filter = std::make_unique<Filter>();
  filter->changed = std::move(changed);
  filter->atom = atom;
  // The server assigns each extension its event numbers at run time, so the type is computed from
  // first_event.
  filter->notify_type = static_cast<uint8_t>(ext->first_event + XCB_XFIXES_SELECTION_NOTIFY);
  // A new owner, and the old one gone with its window or its connection, which is how a
  // compositor that is killed gives the selection up.
  xcb_xfixes_select_selection_input(c, roots.data->root, atom,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  // xcb buffers requests; without the flush the subscription could wait until something else is
  // sent.
  xcb_flush(c);
  qApp->installNativeEventFilter(filter.get());
  filter_ = std::move(filter);
}

CompositorWatch::~CompositorWatch() {
  // Qt holds a plain pointer to the filter, so it is taken out before the member is freed. qApp is
  // null once the application object is gone.
  if (filter_ && qApp) qApp->removeNativeEventFilter(filter_.get());
}

bool CompositorWatch::watching() const { return filter_ != nullptr; }

}  // namespace tarnwick::app
