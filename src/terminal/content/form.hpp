#pragma once

// A dialog that a layer above made for a tab: the modal view to show (carried untyped, since a
// tab never includes dialogs), its id for closing it, and what keeps its answer coming (the
// subscription to the dialog's events). The tab shows `view` with ContentEvent::ShowModal,
// closes it with ContentEvent::CloseModal{id} once it handled the answer, and keeps `keep`.

#include <cstdint>
#include <memory>

namespace tarnwick::content {

struct Form {
  std::shared_ptr<void> view;
  std::uint64_t id = 0;
  std::shared_ptr<void> keep;

  explicit operator bool() const { return view != nullptr; }
};

}  // namespace tarnwick::content
