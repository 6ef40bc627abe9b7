// The connect steps whose flows live elsewhere: each says at debug level that it was reached and
// lets the program's services see (or take over) the pending connect.

#include "base/log.hpp"
#include "terminal/app/shell.hpp"

namespace tarnwick::app {

void Shell::begin(connect::Pending pending, WindowId win) {
  log::debug("connect: begin {} in window {}", pending.connection.id, win);
  services().seam_begin(*this, pending, win);
}

}  // namespace tarnwick::app
