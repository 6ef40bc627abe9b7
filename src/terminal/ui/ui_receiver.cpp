// Checks that the header stands on its own.
#include "terminal/ui/ui_receiver.hpp"
