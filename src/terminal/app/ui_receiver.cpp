// The receiver is a template; this unit keeps the terminal library non-empty until the views
// arrive and checks that the header stands on its own.
#include "terminal/app/ui_receiver.hpp"
