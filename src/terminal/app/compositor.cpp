#include "terminal/app/compositor.hpp"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>

namespace tarnwick::app {

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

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

bool compositor_runs() {
  const QString platform = QGuiApplication::platformName();
  if (platform.startsWith("wayland")) return true;
  if (platform != "xcb") return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return false;
  const char* display = std::getenv("DISPLAY");
  const std::string name = "_NET_WM_CM_S" + std::to_string(x11_screen_of(display ? display : ""));
  Reply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(
          c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr),
      &std::free);
  if (!atom) return false;
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr),
      &std::free);
  return owner && owner->owner != XCB_NONE;
}

}  // namespace tarnwick::app
