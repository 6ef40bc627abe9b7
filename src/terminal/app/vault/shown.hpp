#pragma once

// Whether a dialog is still on its window's stack: the answers of the vault and secret dialogs
// count only while their dialog is open there (a late or second answer changes nothing).

#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"

namespace tarnwick::app::vaults {

template <class D>
bool shown(Shell& shell, const D& dialog, WindowId win) {
  if (auto* stack = shell.find_stack(win)) {
    for (const auto& d : stack->template of<D>())
      if (d.get() == &dialog) return true;
  }
  return false;
}

}  // namespace tarnwick::app::vaults
