#pragma once

// Where a vault dialog stands on its window's stack, for the flows that act on its events and
// on the results of its jobs.

#include <algorithm>
#include <memory>

#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"

namespace tarnwick::app::vaults {

template <class D>
bool on_top(Shell& shell, const D& dialog, WindowId win) {
  auto* s = shell.find_stack(win);
  return s && s->template is_top<D>(dialog.id());
}

template <class D>
bool on_stack(Shell& shell, const D& dialog, WindowId win) {
  auto* s = shell.find_stack(win);
  if (!s) return false;
  const auto all = s->template of<D>();
  return std::any_of(all.begin(), all.end(), [&](const auto& d) { return d.get() == &dialog; });
}

// A result acts on its dialog wherever it stands: a dialog covered meanwhile (a notice of
// another flow on top) is still the one the user is waiting on. True when it was there.
template <class D>
bool take_off(Shell& shell, const D& dialog, WindowId win) {
  if (!on_stack(shell, dialog, win)) return false;
  shell.close_view(dialog.id(), win);
  return true;
}

template <class T>
std::optional<T> take(const std::shared_ptr<std::optional<T>>& cell) {
  std::optional<T> v = std::move(*cell);
  cell->reset();
  return v;
}

}  // namespace tarnwick::app::vaults
