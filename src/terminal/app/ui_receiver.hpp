#pragma once
// The receiver lives in the kit now; this path and these names stay for code that still uses
// them from here.
#include "terminal/ui/ui_receiver.hpp"

namespace tarnwick::app {
using ui::post_to_ui;
using ui::UiReceiver;
}  // namespace tarnwick::app
