#pragma once
// The emitter lives in the model now; this path stays for code that still names it here.
#include "terminal/model/emitter.hpp"
